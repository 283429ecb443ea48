/*
 * Shows modal message boxes, or answers them from a test's queue without showing anything.
 * showMessage() and messageDlg() choose a caption and pass on to messageBox(), which fixes the
 * button order, fills a record of the box and takes one of three ways: queued answer, headless run
 * or real QMessageBox. Each way stores its answer in the record before handing it over and
 * returning. The helpers derive the default button and the Esc result from the button set alone,
 * so the headless answer equals what Esc gives in a real box.
 */
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"

namespace ui {

// Maps a button to the result the caller receives; a value outside the enumerators gives None.
ModalResult resultOf(MsgButton b) {
    switch (b) {
    case MsgButton::Yes:
        return ModalResult::Yes;
    case MsgButton::No:
        return ModalResult::No;
    case MsgButton::Ok:
        return ModalResult::Ok;
    case MsgButton::Cancel:
        return ModalResult::Cancel;
    case MsgButton::Abort:
        return ModalResult::Abort;
    case MsgButton::Retry:
        return ModalResult::Retry;
    case MsgButton::Ignore:
        return ModalResult::Ignore;
    case MsgButton::All:
        return ModalResult::All;
    case MsgButton::NoToAll:
        return ModalResult::NoToAll;
    case MsgButton::YesToAll:
        return ModalResult::YesToAll;
    }
    return ModalResult::None;
}

// The order comes from the fixed list here, not from how the caller combined the flags: Cancel |
// Yes gives Yes, Cancel.
QList<MsgButton> orderedButtons(MsgButtons buttons) {
    QList<MsgButton> out;
    for (MsgButton b : {MsgButton::Yes, MsgButton::No, MsgButton::Ok, MsgButton::Cancel, MsgButton::Abort,
                        MsgButton::Retry, MsgButton::Ignore, MsgButton::All, MsgButton::NoToAll,
                        MsgButton::YesToAll})
        if (buttons.testFlag(b)) out.push_back(b);
    return out;
}

namespace {

// The button Esc stands for: Cancel, else No, else OK (else the only button there is).
ModalResult escapeResult(MsgButtons buttons) {
    if (buttons.testFlag(MsgButton::Cancel)) return ModalResult::Cancel;
    if (buttons.testFlag(MsgButton::No)) return ModalResult::No;
    if (buttons.testFlag(MsgButton::Ok)) return ModalResult::Ok;
    // Without Cancel, No and OK the last button in display order is taken: Abort, Retry and Ignore
    // together give Ignore.
    const auto list = orderedButtons(buttons);
    return list.isEmpty() ? ModalResult::None : resultOf(list.last());
}

// The button Enter presses at first: OK, else Yes, else the first in display order. Retry with
// Cancel therefore gives Cancel, which precedes it in that order.
MsgButton defaultButton(MsgButtons buttons) {
    if (buttons.testFlag(MsgButton::Ok)) return MsgButton::Ok;
    if (buttons.testFlag(MsgButton::Yes)) return MsgButton::Yes;
    return orderedButtons(buttons).value(0, MsgButton::Ok);
}

QMessageBox::Icon iconOf(MsgType t) {
    switch (t) {
    case MsgType::Warning:
        return QMessageBox::Warning;
    case MsgType::Error:
        return QMessageBox::Critical;
    case MsgType::Information:
        return QMessageBox::Information;
    case MsgType::Confirmation:
        return QMessageBox::Question;
    case MsgType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

ModalResult messageBox(const QString& text, const QString& caption, MsgButtons buttons, MsgType type) {
    Application::instance();
    // An empty set becomes OK, so the box has a button and Esc has a result.
    if (!buttons) buttons = MsgButton::Ok;
    LangDispatcher* lang = LangDispatcher::main();
    const QList<MsgButton> order = orderedButtons(buttons);

    testing::MessageBoxRecord rec;
    rec.text = text;
    rec.caption = caption;
    rec.type = type;
    rec.buttons = buttons;
    for (MsgButton b : order) rec.buttonTexts.push_back(lang->buttonText(b));

    ModalResult answer = ModalResult::None;
    // A queued answer wins over both the headless and the real way. It is returned even if the box
    // has no such button; the mismatch is only reported as a failure.
    if (testing::takeAnswer(answer)) {
        rec.answer = answer;
        testing::recordMessageBox(rec);
        bool offered = false;
        for (MsgButton b : order) offered = offered || resultOf(b) == answer;
        if (!offered)
            testing::reportFailure(QStringLiteral("Queued answer %1 is not a button of the box '%2': %3")
                                       .arg(static_cast<int>(answer))
                                       .arg(caption, text));
        return answer;
    }
    // Nobody could close a box here, so it counts as dismissed with Esc and the missing answer is
    // reported.
    if (testing::headless()) {
        rec.answer = escapeResult(buttons);
        testing::recordMessageBox(rec);
        testing::reportFailure(QStringLiteral("Message box with no queued answer: '%1': %2").arg(caption, text));
        return rec.answer;
    }

    QWidget* parent = QApplication::activeWindow();
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, parent);
    // The buttons are made from text and role, so exec() returns no ModalResult for them; the
    // pressed one is looked up by its pointer.
    QHash<QAbstractButton*, ModalResult> results;
    for (MsgButton b : order) {
        const ModalResult r = resultOf(b);
        // OK, Retry, Ignore and All keep the accept role.
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (r == ModalResult::No || r == ModalResult::NoToAll) role = QMessageBox::NoRole;
        else if (r == ModalResult::Yes || r == ModalResult::YesToAll) role = QMessageBox::YesRole;
        else if (r == ModalResult::Cancel || r == ModalResult::Abort) role = QMessageBox::RejectRole;
        QPushButton* pb = box.addButton(lang->buttonText(b), role);
        results.insert(pb, r);
        if (b == defaultButton(buttons)) box.setDefaultButton(pb);
        // Set explicitly because Qt finds an Esc button by itself only in clear cases; two buttons
        // with the No role, for instance, leave it undecided.
        if (r == escapeResult(buttons)) box.setEscapeButton(pb);
    }
    {
        // Both scope objects live just as long as the modal loop and end before the answer is
        // recorded.
        detail::FrameScope barrier(false);
        detail::LoopScope depth;
        box.exec();
    }
    // If no known button was clicked, the Esc result stands in.
    rec.answer = results.value(box.clickedButton(), escapeResult(buttons));
    testing::recordMessageBox(rec);
    return rec.answer;
}

// The argument order differs from messageBox(): here the type comes before the buttons.
ModalResult messageDlg(const QString& text, MsgType type, MsgButtons buttons) {
    const QString caption =
        type == MsgType::Custom ? Application::instance()->title() : LangDispatcher::main()->caption(type);
    return messageBox(text, caption, buttons, type);
}

void showMessage(const QString& text) {
    messageBox(text, Application::instance()->title(), MsgButton::Ok, MsgType::Custom);
}

}  // namespace ui
