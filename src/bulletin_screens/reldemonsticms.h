#pragma once
// The lines of the selected bulletin's ICMS credit statement, editable between prints:
// each posted line is written at once; a double click on the document number shows the
// whole document in a dialog.
#include <QLabel>
#include <QToolButton>

#include "bulletin_screens/companion.h"
#include "framework/forms5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbgrid.h"

class TF_RelDemonstICMS : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RelDemonstICMS(QObject* owner = nullptr);

    db::Query* Q_RelDemonstICMS;
    db::DataSource* DS_RelDemonstICMS;
    db::UpdateSql* Upd_RelDemonstICMS;
    QLabel* Label1;
    ui::DBGrid* DBGrid1;
    QToolButton* B_Inserir;
    QToolButton* B_Deletar;
    // The session user's rights, read on each show.
    RowRights rights;

    void FormShow();
    void FormClose(ui::CloseAction& action);
    void Q_RelDemonstICMSAfterOpen(db::Query& dataSet);
    void Q_RelDemonstICMSAfterInsert(db::Query& dataSet);
    void Q_RelDemonstICMSBeforePost(db::Query& dataSet);
    void Q_RelDemonstICMSAfterPost(db::Query& dataSet);
    void DBGrid1Enter();
    void DBGrid1KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void DBGrid1DblClick();
    void B_InserirClick();
    void B_DeletarClick();

protected:
    void formShow() override { FormShow(); }
    void formClose(ui::CloseAction& action) override { FormClose(action); }

private:
    bool syncingDocument_ = false;
};

extern TF_RelDemonstICMS* F_RelDemonstICMS;

// "Manutenção Demonstrativo" of the browse screen: creates the screen, shows it modally and
// releases it (also when showing fails).
void openRelDemonstICMS();
