/*
 * Builds the frame of plain screens and of a small modal dialog, and moves the focus on Enter. The
 * global form lays out the tool-bar band, a one-pixel separator and a client area; the single form
 * adds the exit button and its popup menu. The filter dialog has a similar frame but ends by
 * setting a modal result. Both key handlers pass their key to enterKeyNavigation, which clears it
 * when it has been used up and leaves it untouched otherwise.
 */
#include "framework/forms5.h"

#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"

TF_Global_Form5::TF_Global_Form5(QObject* owner) : ui::Form(owner) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(UI_TEXT("<Inserir um Título>"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel_ToolBar = new QWidget(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    auto* bandLayout = new QVBoxLayout(Panel_ToolBar);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    bandLayout->setSpacing(0);
    // The same widget under a second name: hiding or resizing one changes the other.
    Panel_TopToolBar = Panel_ToolBar;
    ToolBar1 = new ui::ToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    bandLayout->addWidget(ToolBar1);
    Bevel_Panel = ToolBar1;  // the band paints its own bottom line
    Panel_Separator_1 = new QWidget(this);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedHeight(1);
    outer->addWidget(Panel_ToolBar);
    outer->addWidget(Panel_Separator_1);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    // Unlike the outer layout, this one keeps the default margins, so derived controls stand off
    // the window edge.
    clientLayout_ = new QVBoxLayout(ClientArea);
    outer->addWidget(ClientArea, 1);
}

TF_Single_Form5::TF_Single_Form5(QObject* owner) : TF_Global_Form5(owner) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setKeyPreview(true);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    ToolBar1->addSeparator(QStringLiteral("Template_Separator1"), false);
    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), UI_TEXT("&Sair"), ui::standardPicture("exit"));
    B_Sair->setToolTip(UI_TEXT("Fechar a tela"));
    ToolBar1->addStretch();
    PopupMenu3 = new ui::PopupMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), UI_TEXT("&Sair"), QKeySequence(Qt::Key_Escape), B_Sair);
    PopupMenu3->attachTo(this);
    // B_SairClick is virtual, so a derived screen's override runs on the click even though the
    // connection is made here.
    ui::on(B_Sair, &QAbstractButton::clicked, this, &TF_Single_Form5::B_SairClick);
    FormCreate();
}

void TF_Single_Form5::B_SairClick() { close(); }
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }
void TF_Single_Form5::FormCreate() { ui::processMessages(); }

// A memo keeps Enter for its line breaks; elsewhere the key moves the focus on.
void TF_Single_Form5::formKeyPress(QChar& key) { enterKeyNavigation(*this, key, EnterKeeper::MemoOrGrid); }

TFilter5::TFilter5(QObject* owner) : ui::Form(owner) {
    setObjectName(QStringLiteral("Filter5"));
    setWindowTitle(UI_TEXT("Filter5"));
    setKeyPreview(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    ToolBar1 = new ui::ToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton2 = ToolBar1->addButton(QStringLiteral("SpeedButton2"), UI_TEXT("&OK"), ui::standardPicture("ok"));
    SpeedButton1 = ToolBar1->addButton(QStringLiteral("SpeedButton1"), UI_TEXT("&Cancela"),
                                       ui::standardPicture("cancel"));
    ToolBar1->addStretch();
    outer->addWidget(ToolBar1);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(ClientArea);
    outer->addWidget(ClientArea, 1);
    ui::on(SpeedButton2, &QAbstractButton::clicked, this, &TFilter5::SpeedButton2Click);
    ui::on(SpeedButton1, &QAbstractButton::clicked, this, &TFilter5::SpeedButton1Click);
}

void TFilter5::SpeedButton2Click() {
    setActiveControl(nullptr);  // pending input reaches its field
    setModalResult(ui::ModalResult::Ok);
}

void TFilter5::SpeedButton1Click() {
    // Cancel gives up the focus before the result is set too, in the same order as OK.
    setActiveControl(nullptr);
    setModalResult(ui::ModalResult::Cancel);
}

// In this mode a memo does not keep Enter: the key moves the focus on, and is left alone only when
// nothing has the focus.
void TFilter5::formKeyPress(QChar& key) { enterKeyNavigation(*this, key, EnterKeeper::NoControl); }

void enterKeyNavigation(ui::Form& form, QChar& key, EnterKeeper keeps) {
    if (key != QChar(13)) return;
    QWidget* focused = form.activeControl();
    if (keeps == EnterKeeper::NoControl && !focused) return;
    const bool memo = qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused);
    if ((keeps == EnterKeeper::Memo || keeps == EnterKeeper::MemoOrGrid) && memo) return;
    // This step applies to every keeper mode. Only a grid that itself has the focus moves by
    // column; when the focus is on another widget that belongs to the grid, the code falls through
    // and leaves the grid.
    if (ui::DBGrid* grid = ui::DBGrid::ofWidget(focused)) {
        if (grid == focused) {
            grid->selectNextColumn();
            return;  // the key is passed on
        }
    }
    // Cleared before the focus moves, so the key is already used up even if selectNext throws.
    key = QChar();
    if (keeps == EnterKeeper::NoControl) {
        try {
            form.selectNext(true);
        } catch (...) {  // a control refusing to give up the focus is ignored here
        }
    } else {
        // Here an exception from the move reaches the caller, unlike in the NoControl mode.
        form.selectNext(true);
    }
}
