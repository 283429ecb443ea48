#pragma once
// The screens of one ICMS credit certificate of a bulletin: certificate II (always of "SP")
// and certificate IV (of any other state). The detail screen creates both and hands each its
// certificate list through the detail base's modes.
#include <QLabel>

#include "framework/detailgrid5.h"
#include "platform/ui/dbcontrols.h"

class TCF_BoletimAbateCertificado : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TCF_BoletimAbateCertificado(QObject* owner = nullptr);

    QLabel* Label1;  // "Número Certificado"
    ui::DBEdit* DBEdit1;
    QLabel* Label2;  // "U.F."
    ui::DBComboBox* DBComboBox1;
    QLabel* Label3;  // "Valor do Crédito"
    ui::DBEdit* DBEdit3;

protected:
    // Binds the three controls to a certificate list and offers `states` in the state box.
    void bindCertificate(db::DataSource* source, const QStringList& states);
};

class TF_BoletimAbateCertificadoII : public TCF_BoletimAbateCertificado {
    Q_OBJECT
public:
    // `owner` is the detail screen whose DS_CertificadoII the controls edit.
    explicit TF_BoletimAbateCertificadoII(QObject* owner = nullptr);
    // The base's show step, then the only state offered ("SP") is chosen.
    void FormShow() override;
};

class TF_BoletimAbateCertificadoIV : public TCF_BoletimAbateCertificado {
    Q_OBJECT
public:
    // `owner` is the detail screen whose DS_CertificadoIV the controls edit.
    explicit TF_BoletimAbateCertificadoIV(QObject* owner = nullptr);
};
