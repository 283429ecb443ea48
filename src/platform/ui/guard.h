#pragma once
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// Every signal-to-handler connection of the library goes through ui::on, and every event
// override runs its body through ui::runGuarded: no exception ever crosses Qt's event loop.
// core::Abort is dropped silently; anything else reaches the application-wide handler
// (ui::setExceptionHandler), or a plain message box before one is installed.

namespace ui {

// The application-wide exception handler (the error dialog installs its Translate here).
using ExceptionHandler = std::function<void(const std::exception&)>;
void setExceptionHandler(ExceptionHandler handler);
bool hasExceptionHandler();

// Hands the exception being handled (call inside a catch block) to the handler, or to the
// innermost ui::propagating() scope. Never throws.
void dispatchCurrentException() noexcept;
// Hands an exception to the application handler directly (no propagating scope).
void showException(const std::exception& e) noexcept;

namespace detail {
// How many guarded handlers are running in the current event loop (a modal loop counts from
// zero again): a released form is deleted only when none is.
int guardDepth();
class GuardScope {
public:
    GuardScope();
    ~GuardScope();
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;
};
// Sets the depth to zero for a modal loop and restores it afterwards.
class LoopScope {
public:
    LoopScope();
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    int saved_;
};
}  // namespace detail

// Runs fn; whatever it throws is dispatched as above. True when fn finished normally.
template <typename Fn>
bool runGuarded(Fn&& fn) noexcept {
    detail::GuardScope depth;
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        dispatchCurrentException();
        return false;
    }
}

// Runs fn so that an error raised by a guarded handler it triggers synchronously (a control's
// exit handler, an edit writing its field when it loses the focus) is rethrown here, after fn,
// instead of going to the application handler. Only the first such error is kept. Modal loops
// started inside fn (message boxes, modal forms) report their own errors as usual.
void propagating(const std::function<void()>& fn);

namespace detail {

// A scope that keeps errors of guarded handlers (propagating) or lets them through to the
// handler (barrier: a modal loop inside a propagating scope).
struct CaptureFrame {
    bool capture = true;
    std::exception_ptr error;
    CaptureFrame* outer = nullptr;
};
class FrameScope {
public:
    explicit FrameScope(bool capture);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    CaptureFrame& frame() { return frame_; }

private:
    CaptureFrame frame_;
};

template <typename R, typename H>
struct BoundMember {
    QPointer<R> receiver;
    H handler;
    template <typename... A>
    auto operator()(A&&... a) -> decltype(std::invoke(handler, static_cast<R*>(nullptr), std::forward<A>(a)...)) {
        return std::invoke(handler, receiver.data(), std::forward<A>(a)...);
    }
};

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

// The most leading signal arguments the handler accepts (Qt lets a slot take fewer).
template <typename F, typename Tuple, std::size_t N>
constexpr std::size_t bestArity() {
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        return N;
    else if constexpr (N == 0)
        return static_cast<std::size_t>(-1);
    else
        return bestArity<F, Tuple, N - 1>();
}

template <typename F, typename Tuple, std::size_t... I>
void callPrefix(F& f, Tuple& t, std::index_sequence<I...>) {
    std::invoke(f, std::get<I>(t)...);
}

template <typename F, typename... A>
void invokePrefix(F& f, A&&... args) {
    auto t = std::forward_as_tuple(std::forward<A>(args)...);
    using Tuple = decltype(t);
    constexpr std::size_t n = bestArity<F, Tuple, sizeof...(A)>();
    static_assert(n != static_cast<std::size_t>(-1), "handler cannot take the signal's arguments");
    callPrefix(f, t, std::make_index_sequence<n>{});
}

}  // namespace detail

// Connects a signal to a handler through the guard. `handler` is a member function of
// `receiver` or any callable; it may take fewer arguments than the signal has. The receiver
// is the connection's context: the connection ends when it is destroyed.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler,
                           Qt::ConnectionType type = Qt::AutoConnection) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        detail::BoundMember<Receiver, Handler> bound{receiver, handler};
        return QObject::connect(
            sender, signal, receiver,
            [bound](auto&&... args) mutable {
                if (!bound.receiver) return;
                runGuarded([&] { detail::invokePrefix(bound, std::forward<decltype(args)>(args)...); });
            },
            type);
    } else {
        return QObject::connect(
            sender, signal, receiver,
            [handler](auto&&... args) mutable {
                runGuarded([&] { detail::invokePrefix(handler, std::forward<decltype(args)>(args)...); });
            },
            type);
    }
}

// The same with the sender as context (the handler lives as long as the sender).
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Handler handler) {
    static_assert(!std::is_member_function_pointer_v<Handler>, "name the receiver of a member handler");
    return on(sender, signal, sender, std::move(handler));
}

}  // namespace ui
