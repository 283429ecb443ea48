#pragma once
// The slaughter-bulletin browse screen, the hub of the library.
#include "framework/entrygrid5.h"

class TF_BoletimAbate : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_BoletimAbate(QObject* owner = nullptr);
};

extern TF_BoletimAbate* F_BoletimAbate;
