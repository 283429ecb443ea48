#include "bulletin_screens/documentoicms.h"

#include "bulletin_screens/reldemonsticms.h"
#include "platform/ui/lang.h"

TF_DocumentoICMS* F_DocumentoICMS = nullptr;

TF_DocumentoICMS::TF_DocumentoICMS(QObject* owner) : TFilter5(owner) {
    setObjectName(QStringLiteral("F_DocumentoICMS"));
    setWindowTitle(UI_TEXT("Número"));
    resize(420, 240);
    DBMemo1 = new ui::DBMemo(ClientArea);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    if (F_RelDemonstICMS) DBMemo1->setDataSource(F_RelDemonstICMS->DS_RelDemonstICMS);
    DBMemo1->setDataField(QStringLiteral("DOCUMENTO_ICMS"));
    // A line the user may not change is shown, not edited.
    if (F_RelDemonstICMS && !F_RelDemonstICMS->DBGrid1->mayChangeCurrentRow()) DBMemo1->setReadOnly(true);
    clientLayout()->setContentsMargins(0, 0, 0, 0);
    clientLayout()->addWidget(DBMemo1, 1);
}

void TF_DocumentoICMS::SpeedButton1Click() {
    TFilter5::SpeedButton1Click();
    // Only the current line's unposted edit goes: lines the database refused earlier stay
    // held for their next write.
    if (F_RelDemonstICMS && F_RelDemonstICMS->Q_RelDemonstICMS->isActive())
        F_RelDemonstICMS->Q_RelDemonstICMS->cancel();
}
