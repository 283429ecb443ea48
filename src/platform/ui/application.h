#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QApplication;
class QKeyEvent;
class QWidget;

namespace ui {

class Form;

// The library's application object. It makes sure a QApplication runs (the host's, or one of
// its own when the host has none: argc/argv are kept alive for its whole life; the host's is
// never deleted), keeps the hidden window that dialogs may stand on before any screen exists,
// owns forms created through createForm(), and filters key presses for the forms' key preview
// and the pop-up menus' shortcuts.
class Application : public QObject {
    Q_OBJECT
public:
    // The one instance, created on first use (which also creates the QApplication if needed).
    static Application* instance();
    // True once instance() has run and shutdown() has not.
    static bool exists();
    // Destroys the application object and every form it owns; deletes the QApplication only
    // when this object created it.
    static void shutdown();

    bool ownsQApplication() const { return ownApp_ != nullptr; }
    // A hidden top-level window of the library (created on first use).
    QWidget* hiddenWindow();
    // Caption of plain message boxes (errors before a handler is installed).
    QString title() const;
    void setTitle(const QString& t) { title_ = t; }

    // The form-creation service: creates a T owned by `owner` (the application object when
    // omitted) and stores it in `ref` once constructed.
    template <typename T>
    T* createForm(T*& ref, QObject* owner = nullptr) {
        ref = new T(owner ? owner : this);
        return ref;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Application();
    ~Application() override;
    bool handleKeyPress(QWidget* receiver, QKeyEvent* event);

    QApplication* ownApp_ = nullptr;
    QPointer<QWidget> hidden_;
    QString title_;
    // The key press being delivered: Qt hands an unaccepted key event on to the parents; the
    // preview runs once, for the first receiver.
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    // A key event the preview itself sends on (a key changed by a handler).
    const QEvent* resent_ = nullptr;
};

// Lets pending window messages be processed (painting, posted events, timers). A form
// released inside the handler that calls this is not deleted by it: deletion waits until
// that handler's event has finished.
void processMessages();

}  // namespace ui
