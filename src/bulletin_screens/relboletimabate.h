#pragma once
// The rows that the bulletin print shows for the selected bulletin, editable before
// printing: each posted row is written at once.
#include <QToolButton>

#include "bulletin_screens/companion.h"
#include "framework/forms5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbgrid.h"

class TF_RelBoletimAbate : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RelBoletimAbate(QObject* owner = nullptr);

    db::Query* Q_RelBoletimAbate;
    db::DataSource* DS_RelBoletimAbate;
    db::UpdateSql* Upd_RelBoletimAbate;
    db::Query* Query1;  // the localities "DE" and "FE"
    db::Query* Query2;  // the species descriptions
    ui::DBGrid* DBGrid1;
    QToolButton* B_Inserir;
    QToolButton* B_Deletar;
    // The session user's rights, read on each show.
    RowRights rights;

    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void Q_RelBoletimAbateAfterOpen(db::Query& dataSet);
    void Q_RelBoletimAbateAfterInsert(db::Query& dataSet);
    void Q_RelBoletimAbateBeforePost(db::Query& dataSet);
    void Q_RelBoletimAbateAfterPost(db::Query& dataSet);
    void DBGrid1Enter();
    void DBGrid1KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void B_InserirClick();
    void B_DeletarClick();

protected:
    void formShow() override { FormShow(); }
    void formClose(ui::CloseAction& action) override { FormClose(action); }
};

extern TF_RelBoletimAbate* F_RelBoletimAbate;

// "Manutenção Boletim" of the browse screen: creates the screen, shows it modally and
// releases it (also when showing fails).
void openRelBoletimAbate();
