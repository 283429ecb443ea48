#pragma once
// The base of every browse (list) screen: a tool bar of standard actions over a grid that
// shows the rows of one main query.
#include <QPointer>

#include "framework/forms5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/lang.h"

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QObject* owner = nullptr);
    ~TF_EntryGrid5() override;

    ui::PopupMenu* PopupMenu1;
    ui::MenuItem *Novo1, *Altera1, *Exclui1, *N1, *Filtro1, *Imprime1, *N2, *Sair1;
    db::Query* MainTable;
    db::DataSource* DS_MainTable;
    db::UpdateSql* UPD_MainTable;
    db::Query* Q_Criterio_Filtro2;
    db::UpdateSql* Upd_Criterio;
    ui::ToolButton *B_Novo, *B_Altera, *B_Exclui, *B_Localiza, *B_Pesquisa_Principal, *B_Filtro, *B_Print, *B_Sair;
    QWidget *Template_Separator1, *Template_Separator2, *Template_Separator3;
    ui::Translator* siLang_F_EntryGrid5;

    // What the print button prints (a derived screen sets one).
    ui::DBGrid* Grid = nullptr;
    ui::DBGrid* cxGridTV = nullptr;
    ui::DBGrid* cxGridBandTV = nullptr;

    bool NO_Insert = false, NO_Update = false, NO_Delete = false;

    virtual void FormShow();
    virtual void FormClose(ui::CloseAction& action);
    virtual void FormDestroy();
    virtual void FormKeyPress(QChar& key);
    void Ativa_Desativa_Botoes();
    void CliqueTitulo(ui::DBGrid* grid, int column);
    void CliqueTituloCxGrid(ui::DBGrid* view);

    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();

    // Copies every row of one criteria table into another (emptied first).
    static void copyCriteria(db::Query& from, db::Query& to);

protected:
    void formShow() override { FormShow(); }
    void formClose(ui::CloseAction& action) override { FormClose(action); }
    void formKeyPress(QChar& key) override { FormKeyPress(key); }
    // Connects a grid's title clicks to the browse sort.
    void wireTitleSort(ui::DBGrid* grid);

private:
    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;
};

// The permission flags of the session's user (1 forbids).
struct Permissions {
    bool noInsert = false, noUpdate = false, noDelete = false;
};
Permissions readPermissions();
