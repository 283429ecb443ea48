#pragma once
#include <QString>

#include "platform/ui/types.h"

namespace ui {

// A message box with the given caption; button texts follow the active language. Returns the
// button pressed (Esc gives the cancel button: Cancel, else No, else OK). Tests answer it
// through ui::testing::queueAnswer.
ModalResult messageBox(const QString& text, const QString& caption, MsgButtons buttons,
                       MsgType type = MsgType::Custom);
// The same with the caption of its type in the active language ("Confirmação", "Erro",
// "Informação", "Advertência"); a Custom box takes the application's title.
ModalResult messageDlg(const QString& text, MsgType type, MsgButtons buttons);
// A plain box with the application's title and OK.
void showMessage(const QString& text);

// The buttons of a box in the order they are shown.
QList<MsgButton> orderedButtons(MsgButtons buttons);

}  // namespace ui
