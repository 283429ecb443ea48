#pragma once
#include <QDialog>
#include <QPointer>
#include <exception>

#include "platform/ui/types.h"

class QEventLoop;

namespace ui {

// What closing a form does; a close handler may change it (None refuses closing).
enum class CloseAction { None, Hide, Free, Minimize };

// The base of every screen: a QDialog with the host's form behaviour.
//
// * showModal() runs the form's own modal loop and returns its modal result; setting a
//   modal result other than None while it runs closes the form (the close handlers may refuse,
//   which resets the result to None). show() shows it modelessly.
// * close() (also the window's close button) asks formCloseQuery(), then formClose() with the
//   action Hide; None refuses, Free releases the form, Minimize minimises it.
// * Esc and Enter have no built-in meaning (no default button, no reject); a screen that wants
//   Esc to close says so (a pop-up menu item with the shortcut Esc, or its key handler).
// * With key preview on, formKeyDown() and then formKeyPress() see every key before the
//   focused control; setting the key to 0 (the character to null) swallows it, changing it
//   delivers the other key instead.
// * An error thrown by formShow() ends show()/showModal() with that error (the form is hidden
//   again); errors of the other handlers go to the application's exception handler.
// * The owner: a widget owner is the form's parent widget (the form stands on it); any other
//   QObject owner (the application object, a data module) deletes the form when it is destroyed.
// * Its texts follow the active language: the form carries a translator (ui::Translator).
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QObject* owner = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    ModalResult showModal();
    void show();
    bool close();
    // Destroys the form once the current event has finished (safe inside its own handlers).
    void release();
    bool isReleased() const { return released_; }

    bool isShowingModal() const { return loop_ != nullptr; }
    ModalResult modalResult() const { return modalResult_; }
    void setModalResult(ModalResult r);

    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    QObject* owner() const { return owner_; }

    // The control with the focus inside this form (also while the window is inactive).
    QWidget* activeControl() const;
    // Focuses a control; nullptr takes the focus away from every control, so that an edit
    // still being typed in finishes (writes its field; its error, if any, is rethrown here).
    void setActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) control in tab order.
    void selectNext(bool forward = true);

public slots:
    void done(int r) override;
    void accept() override;
    void reject() override;

protected:
    virtual void formShow() {}
    virtual void formActivate() {}
    virtual bool formCloseQuery() { return true; }
    virtual void formClose(CloseAction& action) { Q_UNUSED(action); }
    virtual void formKeyDown(int& key, Qt::KeyboardModifiers modifiers) { Q_UNUSED(key); Q_UNUSED(modifiers); }
    virtual void formKeyPress(QChar& key) { Q_UNUSED(key); }

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class Application;
    bool closeModal();
    void endModal();
    void showChecked();

    QPointer<QObject> owner_;
    QPointer<QObject> ownerLink_;
    QEventLoop* loop_ = nullptr;
    ModalResult modalResult_ = ModalResult::None;
    bool keyPreview_ = false;
    bool released_ = false;
    bool inShow_ = false;
    std::exception_ptr showError_;
};

// Deletes the released forms whose handlers have all finished (the event loop does this by
// itself; tests call it at their top level).
void runReleases();

}  // namespace ui
