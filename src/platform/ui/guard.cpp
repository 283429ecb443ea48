#include "platform/ui/guard.h"

#include <QCoreApplication>
#include <QDebug>

#include "platform/core/error.h"
#include "platform/ui/application.h"
#include "platform/ui/msgbox.h"

namespace ui {

namespace {

ExceptionHandler& handlerSlot() {
    static ExceptionHandler h;
    return h;
}

thread_local detail::CaptureFrame* g_frame = nullptr;
thread_local int g_guardDepth = 0;

QString messageOf(const std::exception& e) {
    if (const auto* err = dynamic_cast<const core::Error*>(&e)) return err->message();
    return QString::fromUtf8(e.what());
}

// The last resort: a plain box with the text. Never throws.
void plainBox(const QString& text) noexcept {
    try {
        showMessage(text);
    } catch (...) {
        qCritical("Unreported error: %s", qUtf8Printable(text));
    }
}

}  // namespace

void setExceptionHandler(ExceptionHandler handler) { handlerSlot() = std::move(handler); }

bool hasExceptionHandler() { return static_cast<bool>(handlerSlot()); }

void showException(const std::exception& e) noexcept {
    // The handler shows a modal dialog: errors inside it are its own, not the caller's.
    detail::FrameScope barrier(false);
    const ExceptionHandler h = handlerSlot();
    if (!h) {
        plainBox(messageOf(e));
        return;
    }
    try {
        h(e);
    } catch (const core::Abort&) {
    } catch (const std::exception& second) {
        // The handler itself failed (its own database work, say): nothing can carry the error
        // further from inside the event loop, so it shows plainly.
        plainBox(messageOf(second));
    } catch (...) {
        plainBox(QStringLiteral("Unknown exception"));
    }
}

void dispatchCurrentException() noexcept {
    const std::exception_ptr ep = std::current_exception();
    if (!ep) return;
    try {
        std::rethrow_exception(ep);
    } catch (const core::Abort&) {
        return;
    } catch (...) {
    }
    if (g_frame && g_frame->capture) {
        if (!g_frame->error) g_frame->error = ep;
        return;
    }
    try {
        std::rethrow_exception(ep);
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        plainBox(QStringLiteral("Unknown exception"));
    }
}

void propagating(const std::function<void()>& fn) {
    std::exception_ptr error;
    {
        detail::FrameScope scope(true);
        fn();
        error = scope.frame().error;
    }
    if (error) std::rethrow_exception(error);
}

namespace detail {

int guardDepth() { return g_guardDepth; }
GuardScope::GuardScope() { ++g_guardDepth; }
GuardScope::~GuardScope() { --g_guardDepth; }
LoopScope::LoopScope() : saved_(g_guardDepth) { g_guardDepth = 0; }
LoopScope::~LoopScope() { g_guardDepth = saved_; }

FrameScope::FrameScope(bool capture) {
    frame_.capture = capture;
    frame_.outer = g_frame;
    g_frame = &frame_;
}

FrameScope::~FrameScope() { g_frame = frame_.outer; }

}  // namespace detail
}  // namespace ui
