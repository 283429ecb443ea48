/*
 * Lists the rows of kavro_fis.inconsistencia_contabilizacao in a read-only grid with a total and a
 * print button. The constructor builds query, data source and grid, connects the total and calls
 * FormCreate last, which reads the company and period texts and opens the query. Printing hands
 * that same query and both texts to the report. TF_Erro::accountingPath creates the form, reopens
 * its query and shows it only when there are rows.
 */
#include "plugin/inconsistencia.h"

#include <QHeaderView>

#include "session/services.h"
#include "framework/inconsistencyreport.h"
#include "platform/core/datetime.h"
#include "platform/core/numfmt.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"


// Filled through createForm and set back to null by TF_Erro::accountingPath after it releases the
// form.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QObject* owner)
    : TF_Single_Form5(owner) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(UI_TEXT("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    ToolBar1->addSeparator(QStringLiteral("ToolButton1"), true);
    B_Imprime = ToolBar1->addButton(QStringLiteral("B_Imprime"), UI_TEXT("&Imprime"), ui::standardPicture("print"));
    B_Imprime->setToolTip(UI_TEXT("Imprimir o relatório"));
    ui::on(B_Imprime, &QAbstractButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // The alias descricao holds the first 250 characters of the error text and feeds the DESCRICAO
    // column; i.* still brings the full descricao_erro.
    Q_Inconsistencia->sql().setLines({QStringLiteral("select i.*,"),
                                      QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                      QStringLiteral("  from kavro_fis.inconsistencia_contabilizacao i"),
                                      QStringLiteral(" order by i.data, i.especie")});
    DS_Inconsistencia = new db::DataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1 = new ui::DBGrid(ClientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_Inconsistencia);
    cxGrid1->setReadOnly(true);
    // The first name in each entry must match a column of the select above. DESCRICAO has width 0
    // because the last section is stretched over the remaining space.
    cxGrid1->setColumns({{QStringLiteral("CODIGO_EMPRESA"), UI_TEXT("Empresa"), 76, {}, {}, {}, true, true},
                         {QStringLiteral("DATA"), UI_TEXT("Data"), 74, {}, {}, {}, true, true},
                         {QStringLiteral("CHAVE"), UI_TEXT("Chave"), 69, {}, {}, {}, true, true},
                         {QStringLiteral("ESPECIE"), UI_TEXT("Espécie"), 126, {}, {}, {}, true, true},
                         {QStringLiteral("DOCUMENTO"), UI_TEXT("Documento"), 146, {}, {}, {}, true, true},
                         {QStringLiteral("DESCRICAO"), UI_TEXT("Descrição"), 0, {}, {}, {}, true, true}});
    cxGrid1->setTitleAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    lblTotal = new QLabel(ClientArea);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    clientLayout()->setContentsMargins(0, 0, 0, 0);
    clientLayout()->addWidget(cxGrid1, 1);
    clientLayout()->addWidget(lblTotal);
    // An open query without rows still shows a total of 0, while a closed one blanks the label.
    const auto count = [this] {
        lblTotal->setText(Q_Inconsistencia->isActive()
                              ? tr("Total:%1").arg(core::formatFloat(u",0", Q_Inconsistencia->recordCount()))
                              : QString());
    };
    // Connected before FormCreate opens the query, so that first opening is already counted.
    ui::on(DS_Inconsistencia, &db::DataSource::activeChanged, this, count);
    ui::on(DS_Inconsistencia, &db::DataSource::dataChanged, this, count);
    // Has to stay last: it opens the query, and the grid, the label and the connections must exist
    // by then.
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = CompanyName(CurrentCompany().toDouble());
    // Both ends of the period are the server's current date. With a short format of dd/mm/yyyy, 3
    // March 2025 reads "03/03/2025 a 03/03/2025".
    sPeriodoContabil = tr("%1 a %2").arg(core::formatDateTime(core::shortDateFormat(), ServerDateTime()),
                                         core::formatDateTime(core::shortDateFormat(), ServerDateTime()));
    Q_Inconsistencia->open();
}

// The report receives the grid's own query, not a copy, together with the texts that FormCreate
// prepared.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    printInconsistencyReport(Q_Inconsistencia, sEmpresaContabil, sPeriodoContabil, nullptr);
}
