/*
 * Edits the OBSERVACAO column of the browse screen's current bulletin in a memo bound directly to
 * that screen's data source. The dialog holds no copy of the text: the exit button posts and
 * writes the browse list itself, or cancels its edit when the user may not change it.
 */
#include "bulletin_screens/observacao.h"

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/companion.h"
#include "framework/entrygrid5.h"
#include "platform/db/query.h"
#include "platform/ui/lang.h"

TF_ObservacaoBoletim* F_ObservacaoBoletim = nullptr;

TF_ObservacaoBoletim::TF_ObservacaoBoletim(QObject* owner) : TF_Single_Form5(owner) {
    setObjectName(QStringLiteral("F_ObservacaoBoletim"));
    setWindowTitle(UI_TEXT("Observação Boletim"));
    resize(460, 260);
    B_Sair->setText(UI_TEXT("&Gravar"));

    DBMemo1 = new ui::DBMemo(ClientArea);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    if (F_BoletimAbate) DBMemo1->setDataSource(F_BoletimAbate->DS_MainTable);
    DBMemo1->setDataField(QStringLiteral("OBSERVACAO"));
    clientLayout()->setContentsMargins(0, 0, 0, 0);
    clientLayout()->addWidget(DBMemo1, 1);
    mayChange_ = !readPermissions().noUpdate;
    DBMemo1->setReadOnly(!mayChange_);
}

void TF_ObservacaoBoletim::B_SairClick() {
    // Saved before closing: when the database refuses, the dialog stays open with the text.
    if (F_BoletimAbate && F_BoletimAbate->MainTable->isActive()) {
        db::Query& list = *F_BoletimAbate->MainTable;
        if (mayChange_) {
            // The post must come first, since writeHeldChanges sends changes the query already
            // holds.
            list.post();
            writeHeldChanges(list);
        } else {
            // Takes the list out of any editing state it was put into before the dialog opened.
            list.cancel();
        }
    }
    // An exception from the post or the write skips this call, which is what keeps the dialog
    // open.
    TF_Single_Form5::B_SairClick();
}

void openObservacaoBoletim() { showCompanion(F_ObservacaoBoletim); }
