#pragma once
// The free-text observation of the selected bulletin, saved when the user confirms.
#include "framework/forms5.h"
#include "platform/ui/dbcontrols.h"

class TF_ObservacaoBoletim : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ObservacaoBoletim(QObject* owner = nullptr);

    ui::DBMemo* DBMemo1;

    // "&Gravar" (and Esc): save the bulletin, then close. A user without the right to change
    // sees the text read-only, and closing saves nothing.
    void B_SairClick() override;

private:
    bool mayChange_ = true;
};

extern TF_ObservacaoBoletim* F_ObservacaoBoletim;

// "Observação Boletim" of the browse screen (which puts the current bulletin into editing
// first): creates the dialog, shows it modally and releases it (also when showing fails).
void openObservacaoBoletim();
