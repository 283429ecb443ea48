/*
 * Names and titles the screen; its global reference is null at start.
 */
#include "bulletin/boletimabate.h"

TF_BoletimAbate* F_BoletimAbate = nullptr;

TF_BoletimAbate::TF_BoletimAbate(QObject* owner) : TF_EntryGrid5(owner) {
    setObjectName(QStringLiteral("F_BoletimAbate"));
    setWindowTitle(QStringLiteral("Boletim Abate"));
}
