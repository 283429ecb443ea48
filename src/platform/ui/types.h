#pragma once
#include <QFlags>

namespace ui {

// What ended a modal form or a message box. The numbers are the host's (mrOk = 1 ...).
enum class ModalResult {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
};

// Buttons of a message box; each stands for the ModalResult of the same name.
enum class MsgButton {
    Yes = 0x1,
    No = 0x2,
    Ok = 0x4,
    Cancel = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    All = 0x80,
    NoToAll = 0x100,
    YesToAll = 0x200,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// The kind of a message box: its icon and, for messageDlg, its translated caption.
enum class MsgType { Warning, Error, Information, Confirmation, Custom };

ModalResult resultOf(MsgButton b);

}  // namespace ui
