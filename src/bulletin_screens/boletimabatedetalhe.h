#pragma once
// The bulletin detail: the movement of cattle of one bulletin (balance brought forward, the
// day's entries, slaughter and exits, the balance for the next bulletin) and its two lists of
// ICMS credit certificates. Its data controls edit the browse screen's current bulletin.
#include <QGroupBox>
#include <QLabel>

#include "framework/detailgrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

class TF_BoletimAbate;
class TF_BoletimAbateCertificadoII;
class TF_BoletimAbateCertificadoIV;

class TCF_BoletimAbateDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TCF_BoletimAbateDetalhe(QObject* owner = nullptr);

    // "Demonstrativo da Movimentação do Gado"
    QGroupBox* GroupBox1;
    QLabel* lblSaldoAnterior;        // number of the previous bulletin
    QLabel* lblQuantidadeAnterior;   // (A)
    QLabel* lblEntradaMesmaUF;
    QLabel* lblEntradaOutrasUF;
    QLabel* lblEntradaSoma;          // (B)
    QLabel* lblEntradaSubtotal;      // (C) = A + B
    QLabel* lblSaidaAbates;
    ui::DBEdit* DBEdit1;             // QTDE_SAIDA_EMPE
    ui::DBEdit* DBEdit2;             // DESCRICAO_SAIDA1
    ui::DBEdit* DBEdit3;             // QUANTIDADE_SAIDA1
    ui::DBEdit* DBEdit4;             // DESCRICAO_SAIDA2
    ui::DBEdit* DBEdit5;             // QUANTIDADE_SAIDA2
    QLabel* lblSaidasSoma;           // (D)
    ui::DBText* DBText1;             // SALDO_PROXIMO_BOLETIM

    // Certificates II (left) and IV (right).
    QLabel* Label_CertificadoII;
    ui::DBGrid* DBGrid1;
    ui::ToolButton *SpeedButton4, *SpeedButton5, *SpeedButton6;
    QLabel* Label_CertificadoIV;
    ui::DBGrid* DBGrid2;
    ui::ToolButton *SpeedButton2, *SpeedButton3, *SpeedButton7;
    // The grid IV's pop-up menu (PopupMenu2 of the base serves grid II).
    ui::PopupMenu* PopupMenu3;
    ui::MenuItem *Adiciona2, *Modifica2, *Exclui2;
};

class TF_BoletimAbateDetalhe : public TCF_BoletimAbateDetalhe {
    Q_OBJECT
public:
    // `owner` is the browse screen whose current bulletin the controls edit.
    explicit TF_BoletimAbateDetalhe(QObject* owner = nullptr);
    ~TF_BoletimAbateDetalhe() override;

    db::Query* Q_CertificadoII;
    db::DataSource* DS_CertificadoII;
    db::UpdateSql* UPD_CertificadoII;
    db::Query* Q_CertificadoIV;
    db::DataSource* DS_CertificadoIV;
    db::UpdateSql* UPD_CertificadoIV;
    db::Query* Q_BoletimAnterior;
    db::Query* Q_Entradas;

    TF_BoletimAbateCertificadoII* F_BoletimAbateCertificadoII = nullptr;
    TF_BoletimAbateCertificadoIV* F_BoletimAbateCertificadoIV = nullptr;

    // Head of cattle.
    double QtdeAbatida = 0;
    double SubtotalEntradas = 0;
    double SubtotalSaidas = 0;
    // Set while the bulletin shown is the first of its year (number 1 or less).
    bool PrimeiroBoletim = false;

    void FormCreate() override;
    void FormDestroy();
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;

    // Opens Q_BoletimAnterior on the bulletin before `bulletin` in its own series: same company,
    // kind and year (and species group when numbered per group), number - 1.
    void openPreviousBulletin(db::Query& bulletin);

    void Q_CertificadoIIAfterOpen(db::Query& dataSet);
    void Q_CertificadoIVAfterOpen(db::Query& dataSet);
    void Q_CertificadoIIAfterInsert(db::Query& dataSet);
    void Q_CertificadoIVAfterInsert(db::Query& dataSet);
    void DBEdit1Enter();
    void DBEdit3Enter();
    void DBEdit5Enter();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton7Click();
    void DBGrid1DblClick();
    void DBGrid2DblClick();

    TF_BoletimAbate* browse() const;

private:
    void recomputeExits();
    void certificateDefaults(db::Query& q, int tipo);
    db::Query& bulletinList() const;
};
