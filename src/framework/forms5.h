#pragma once
// The plain window bases: a form with the white tool-bar band, the single-purpose screen
// with its exit button and Enter-key navigation, and the small OK/Cancel parameter dialog.
#include <QPointer>
#include <QVBoxLayout>

#include "platform/ui/form.h"
#include "platform/ui/toolbar.h"

class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QObject* owner = nullptr);

    QWidget* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* Bevel_Panel;
    ui::ToolBar* ToolBar1;
    QWidget* Panel_Separator_1;
    // Where a derived screen puts its controls, under the tool bar.
    QWidget* ClientArea;
    QVBoxLayout* clientLayout() const { return clientLayout_; }

private:
    QVBoxLayout* clientLayout_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QObject* owner = nullptr);

    ui::ToolButton* B_Sair;
    ui::PopupMenu* PopupMenu3;
    ui::MenuItem* Sair1;

    virtual void B_SairClick();
    void Sair1Click();
    // Lets pending window messages be processed (the derived screen's creation runs after).
    void FormCreate();

protected:
    void formKeyPress(QChar& key) override;
};

class TFilter5 : public ui::Form {
    Q_OBJECT
public:
    explicit TFilter5(QObject* owner = nullptr);

    ui::ToolBar* ToolBar1;
    ui::ToolButton* SpeedButton2;  // "&OK"
    ui::ToolButton* SpeedButton1;  // "&Cancela"
    QWidget* ClientArea;
    QVBoxLayout* clientLayout() const { return clientLayout_; }

    // Virtual: a derived dialog adds its own step after the base's.
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    void formKeyPress(QChar& key) override;

private:
    QVBoxLayout* clientLayout_;
};

// Enter-key navigation shared by the bases: the focused control either keeps the key, or a
// data grid moves to its next column, or the key is swallowed and the focus moves on.
enum class EnterKeeper { Memo, MemoOrGrid, NoControl };
void enterKeyNavigation(ui::Form& form, QChar& key, EnterKeeper keeps);
