#pragma once
// The base of the record screens: edits the current record of a query handed over by a
// browse screen in one of four modes (new, change, consult, delete), saving inside the
// connection's transaction and asking before unsaved changes are lost.
#include <QPointer>
#include <functional>
#include <vector>

#include "framework/forms5.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/freeze.h"
#include "platform/ui/lang.h"

class TF_DetailGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QObject* owner = nullptr);

    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *Novo1, *Grava1, *N1, *Sair1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem *Adiciona1, *Modifica1, *Exclui1;
    ui::ToolButton *B_Novo, *B_Grava, *B_Sair;
    QWidget *Template_Separator1, *Template_Separator2;
    ui::Translator* siLang_F_DetailGrid5;

    // The frozen state: entry 0 stands for the detached show handler, the rest for the
    // controls a freeze changed.
    std::vector<ui::SavedControl> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    QPointer<db::Query> MainTable;
    QPointer<QWidget> FirstTabField;
    std::function<void(bool afterDelete)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;

    void NovoRegistro(db::Query* MTable);
    void AlteraRegistro(db::Query* MTable);
    void ConsultaRegistro(db::Query* MTable);
    void ExcluiRegistro(db::Query* MTable, bool Pergunta, ui::ModalResult Retorno);
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(ui::DBGrid* grid, int column);

    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void FormCreate();
    // The screen's show handler; derived screens extend it and call the base.
    virtual void FormShow();
    virtual void FormActivate();
    virtual void FormClose(ui::CloseAction& action);

    bool showHandlerAttached() const { return showAttached_; }

protected:
    void formShow() override {
        if (showAttached_) {
            FormShow();
            rememberNewRecord();
        }
    }
    void formActivate() override { FormActivate(); }
    void formClose(ui::CloseAction& action) override { FormClose(action); }
    void formKeyPress(QChar& key) override { enterKeyNavigation(*this, key, EnterKeeper::Memo); }
    void wireTitleSort(ui::DBGrid* grid);

private:
    void readPermissionFlags();
    // A new record as the screen filled it (keys, defaults): closing it unchanged asks nothing.
    void rememberNewRecord();
    bool newRecordUntouched() const;
    QVariantList newRecord_;
    void thaw();
    void afterModal();
    db::Database& database();
    bool showAttached_ = true;
};
