#include "platform/ui/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/toolbar.h"

namespace ui {

namespace {

Application* g_app = nullptr;

// A QApplication of our own keeps its argc/argv for its whole life.
int g_argc = 1;
char g_arg0[] = "kavro";
char* g_argv[] = {g_arg0, nullptr};

// The character a key press stands for in a key-press handler: Enter is '\r', Esc '\x1b'.
QChar charOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Escape:
        return QChar(u'\x1b');
    case Qt::Key_Backspace:
        return QChar(u'\b');
    case Qt::Key_Tab:
        return QChar(u'\t');
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint()) return t[0];
    return QChar();
}

QString textOf(QChar c) {
    if (c == u'\r' || c == u'\x1b' || c == u'\b' || c == u'\t') return QString(c);
    return c.isNull() ? QString() : QString(c);
}

int keyOfChar(QChar c) {
    switch (c.unicode()) {
    case u'\r':
        return Qt::Key_Return;
    case u'\x1b':
        return Qt::Key_Escape;
    case u'\b':
        return Qt::Key_Backspace;
    case u'\t':
        return Qt::Key_Tab;
    default:
        return c.toUpper().unicode();
    }
}

}  // namespace

Application::Application() {
    if (QCoreApplication::instance() && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw core::Error(QStringLiteral("The host runs a QCoreApplication; screens need a QApplication"));
    if (!QCoreApplication::instance()) ownApp_ = new QApplication(g_argc, g_argv);
    qApp->installEventFilter(this);
}

Application::~Application() {
    if (qApp) qApp->removeEventFilter(this);
    // Owned forms go first (their owner links are our children), then the hidden window,
    // and the QApplication last.
    while (!children().isEmpty()) delete children().first();
    delete hidden_.data();
    delete ownApp_;
}

Application* Application::instance() {
    if (!g_app) g_app = new Application();
    return g_app;
}

bool Application::exists() { return g_app != nullptr; }

void Application::shutdown() {
    Application* a = g_app;
    g_app = nullptr;
    delete a;
}

QWidget* Application::hiddenWindow() {
    if (!hidden_) {
        hidden_ = new QWidget(nullptr, Qt::Tool);
        hidden_->setObjectName(QStringLiteral("ApplicationWindow"));
        hidden_->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return hidden_;
}

QString Application::title() const {
    if (!title_.isEmpty()) return title_;
    return QCoreApplication::applicationName();
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        // A new key press follows: forget the one whose delivery has ended.
        lastKey_ = nullptr;
        break;
    case QEvent::KeyPress:
        if (watched->isWidgetType() && event != resent_)
            return handleKeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

bool Application::handleKeyPress(QWidget* receiver, QKeyEvent* e) {
    // Qt offers an unaccepted key to each parent in turn; only the first receiver counts.
    if (lastKey_ == e && lastKeyReceiver_ && lastKeyReceiver_ != receiver &&
        receiver->isAncestorOf(lastKeyReceiver_))
        return false;
    lastKey_ = e;
    lastKeyReceiver_ = receiver;

    // 0. Esc in a grid's open cell editor ends that edit; it does not close the window.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        DBGrid* grid = DBGrid::ofWidget(receiver);
        if (grid && grid != receiver && grid->isEditingCell()) return false;
    }

    // 1. Shortcuts of the pop-up menus of the control and its parents.
    const QKeySequence seq(e->keyCombination());
    if (PopupMenu::dispatchShortcut(receiver, seq)) return true;

    // 2. Key preview of the form.
    Form* form = qobject_cast<Form*>(receiver->window());
    if (!form || !form->keyPreview()) return false;
    QPointer<QWidget> target = receiver;
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    runGuarded([&] { form->formKeyDown(key, mods); });
    if (key == 0) return true;
    if (!target) return true;
    if (key != e->key()) {
        // The handler turned the key into another one: deliver that one instead.
        QKeyEvent other(QEvent::KeyPress, key, mods, QString());
        const QEvent* outer = resent_;
        resent_ = &other;
        QCoreApplication::sendEvent(target, &other);
        resent_ = outer;
        return true;
    }
    const QChar original = charOf(e);
    if (original.isNull()) return false;
    QChar ch = original;
    runGuarded([&] { form->formKeyPress(ch); });
    if (ch.isNull()) return true;
    if (!target) return true;
    if (ch != original) {
        QKeyEvent other(QEvent::KeyPress, keyOfChar(ch), mods, textOf(ch));
        const QEvent* outer = resent_;
        resent_ = &other;
        QCoreApplication::sendEvent(target, &other);
        resent_ = outer;
        return true;
    }
    return false;
}

void processMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

}  // namespace ui
