#pragma once
// The whole ICMS document of the statement line being edited, in a memo.
#include "framework/forms5.h"
#include "platform/ui/dbcontrols.h"

class TF_DocumentoICMS : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_DocumentoICMS(QObject* owner = nullptr);

    ui::DBMemo* DBMemo1;

    // "&Cancela": closes and drops what was typed into the line since its last post.
    void SpeedButton1Click() override;
};

extern TF_DocumentoICMS* F_DocumentoICMS;
