#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/types.h"

// Services that let tests (and headless runs) drive what would otherwise wait for a person:
// message boxes answer from a queue, modal forms run a hook once shown. In a headless run (the
// offscreen or minimal platform) nobody can answer, so a box without a queued answer and a
// modal form still open after the modal timeout are reported to the failure handler at once
// instead of hanging.
namespace ui {
class Form;
}

namespace ui::testing {

struct MessageBoxRecord {
    QString text;
    QString caption;
    MsgType type = MsgType::Custom;
    MsgButtons buttons;
    QStringList buttonTexts;  // as shown, in order, translated
    ModalResult answer = ModalResult::None;
};

// The next message box returns `answer` without showing a window.
void queueAnswer(ModalResult answer);
int pendingAnswers();
// Message boxes shown (or answered from the queue) since the last call.
QList<MessageBoxRecord> takeMessageBoxes();

// Runs `hook` once the next form shown modally is up and its modal loop runs; the hook
// typically types into the form and closes it (form.close() or setModalResult()).
void onNextModal(std::function<void(Form&)> hook);
int pendingModalHooks();
// Milliseconds a headless modal loop may run before it is reported and ended (default 5000).
void setModalTimeout(int ms);
int modalTimeout();

// Headless: nobody can answer a window. By default true on the offscreen and minimal platforms.
bool headless();
void setHeadless(bool on);
void clearHeadlessOverride();

// What a headless run calls when a window would wait for a person (default: qFatal).
using FailureHandler = std::function<void(const QString& what)>;
void setFailureHandler(FailureHandler handler);
void reportFailure(const QString& what);

// Deletes the forms released at the top level (what the next turn of the event loop does).
void runReleases();

// Forgets queued answers, hooks and records.
void reset();

// For the library itself.
bool takeAnswer(ModalResult& answer);
void recordMessageBox(const MessageBoxRecord& r);
std::function<void(Form&)> takeModalHook();

}  // namespace ui::testing
