#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"

namespace ui {

namespace {

// Deletes a form when its non-widget owner is destroyed (it is the owner's child).
class OwnerLink : public QObject {
public:
    OwnerLink(QObject* owner, Form* form) : QObject(owner), form_(form) {}
    ~OwnerLink() override {
        dying = true;
        delete form_.data();
    }
    bool dying = false;
    void forget() { form_.clear(); }

private:
    QPointer<Form> form_;
};

// Released forms wait here until no handler of the event loop they were released in runs.
struct Pending {
    QPointer<Form> form;
    int loop;
};

std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}

bool reapable(const Pending& p) {
    const int level = QThread::currentThread()->loopLevel();
    return level < p.loop || (level == p.loop && detail::guardDepth() == 0);
}

void scheduleReap(int delayMs);

void reap() {
    auto& list = pending();
    std::vector<QPointer<Form>> now;
    for (auto it = list.begin(); it != list.end();) {
        if (!it->form) {
            it = list.erase(it);
        } else if (reapable(*it)) {
            now.push_back(it->form);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : now) delete f.data();
    // Still inside the handler that released them: look again a little later.
    if (!list.empty()) scheduleReap(10);
}

void scheduleReap(int delayMs) { QTimer::singleShot(delayMs, Application::instance(), [] { reap(); }); }

QWidget* parentWidgetFor(QObject* owner) {
    Application::instance();  // a QApplication must exist before the first widget
    return owner && owner->isWidgetType() ? static_cast<QWidget*>(owner) : nullptr;
}

}  // namespace

Form::Form(QObject* owner, Qt::WindowFlags flags) : QDialog(parentWidgetFor(owner), flags), owner_(owner) {
    if (owner && !owner->isWidgetType()) ownerLink_ = new OwnerLink(owner, this);
    // Every screen follows the language: its first translator shows its controls' texts.
    (new Translator(this))->setObjectName(QStringLiteral("siLang_Form"));
}

Form::~Form() {
    // Destroyed by itself: the link to the owner goes too (not when the link is destroying us).
    auto* link = static_cast<OwnerLink*>(ownerLink_.data());
    if (link && !link->dying) {
        link->forget();
        delete link;
    }
}

void Form::showChecked() {
    showError_ = nullptr;
    inShow_ = true;
    QDialog::show();
    inShow_ = false;
    if (showError_) {
        std::exception_ptr e = showError_;
        showError_ = nullptr;
        hide();
        std::rethrow_exception(e);
    }
}

void Form::show() {
    setWindowModality(Qt::NonModal);
    showChecked();
}

ModalResult Form::showModal() {
    if (loop_) return modalResult_;
    modalResult_ = ModalResult::None;
    setWindowModality(Qt::ApplicationModal);
    try {
        showChecked();
    } catch (...) {
        setWindowModality(Qt::NonModal);
        throw;
    }
    QPointer<Form> self(this);
    QEventLoop loop;
    loop_ = &loop;

    // Timers made here fire only once the loop below runs.
    QTimer hookTimer;
    if (auto hook = testing::takeModalHook()) {
        hookTimer.setSingleShot(true);
        QObject::connect(&hookTimer, &QTimer::timeout, &hookTimer, [self, hook] {
            if (self) runGuarded([&] { hook(*self); });
        });
        hookTimer.start(0);
    }
    QTimer watchdog;
    if (testing::headless()) {
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &watchdog, [self, &loop] {
            if (!self || self->loop_ != &loop) return;
            testing::reportFailure(QStringLiteral("Modal form '%1' (%2) was still open after %3 ms")
                                       .arg(self->objectName(), self->windowTitle())
                                       .arg(testing::modalTimeout()));
            self->modalResult_ = ModalResult::None;
            self->endModal();
        });
        watchdog.start(testing::modalTimeout());
    }

    {
        // Errors of events inside the loop are the loop's own, even inside ui::propagating,
        // and its events are handlers of their own.
        detail::FrameScope barrier(false);
        detail::LoopScope depth;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!self) return ModalResult::None;
    loop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void Form::endModal() {
    hide();
    if (loop_) loop_->exit();
}

bool Form::closeModal() {
    CloseAction action = CloseAction::None;
    const bool ok = runGuarded([&] {
        if (formCloseQuery()) {
            action = CloseAction::Hide;
            formClose(action);
        }
    });
    if (!ok || action == CloseAction::None) {
        modalResult_ = ModalResult::None;
        return false;
    }
    if (action == CloseAction::Free) release();
    endModal();
    return true;
}

void Form::setModalResult(ModalResult r) {
    modalResult_ = r;
    if (loop_ && r != ModalResult::None) closeModal();
}

bool Form::close() { return QWidget::close(); }

void Form::release() {
    if (released_) return;
    released_ = true;
    pending().push_back({this, QThread::currentThread()->loopLevel()});
    scheduleReap(0);
}

void runReleases() { reap(); }

void Form::done(int r) { setModalResult(r == QDialog::Rejected ? ModalResult::Cancel : static_cast<ModalResult>(r)); }

void Form::accept() { setModalResult(ModalResult::Ok); }

void Form::reject() { close(); }

QWidget* Form::activeControl() const {
    QWidget* w = focusWidget();
    return w && w != this ? w : nullptr;
}

void Form::setActiveControl(QWidget* control) {
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* w = focusWidget();
    if (!w || w == this) return;
    propagating([&] {
        w->clearFocus();
        // An inactive window keeps its focus child without focus events: let it go explicitly.
        if (focusWidget() == w) setFocus(Qt::OtherFocusReason);
    });
}

void Form::selectNext(bool forward) { focusNextPrevChild(forward); }

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) runGuarded([&] { formActivate(); });
    return QDialog::event(e);
}

void Form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (inShow_) {
        try {
            formShow();
        } catch (...) {
            // Abort ends the show silently, like any other error of the show step.
            if (!showError_) showError_ = std::current_exception();
        }
    } else {
        runGuarded([&] { formShow(); });
    }
}

void Form::closeEvent(QCloseEvent* e) {
    if (loop_) {
        if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
        if (closeModal())
            e->accept();
        else
            e->ignore();
        return;
    }
    CloseAction action = CloseAction::None;
    const bool ok = runGuarded([&] {
        if (formCloseQuery()) {
            action = CloseAction::Hide;
            formClose(action);
        }
    });
    if (!ok) action = CloseAction::None;
    switch (action) {
    case CloseAction::None:
        e->ignore();
        break;
    case CloseAction::Hide:
        e->accept();
        break;
    case CloseAction::Minimize:
        e->ignore();
        showMinimized();
        break;
    case CloseAction::Free:
        e->accept();
        release();
        break;
    }
}

void Form::keyPressEvent(QKeyEvent* e) {
    // No default button on Enter and no reject on Esc: the screens decide.
    QWidget::keyPressEvent(e);
}

}  // namespace ui
