#include "bulletin_print/statementform.h"

#include "bulletin_core/readers.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/layouts.h"
#include "bulletin_print/printrows.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"

namespace bulletinprint {

StatementFormPrint::StatementFormPrint(db::Database* database) : database_(database) {
    rows_ = bulletincore::queryOn(database, bulletincore::statementReportStatement());
    rows_->setObjectName(QStringLiteral("Q_For_DemonstrativoCreditoICMS"));
    report_ = std::make_unique<report::Report>(statementLayout());
    // The pipeline walks the query without opening it: the print opens it before the report runs.
    report_->setPipeline(QStringLiteral("ppBDE_DemonstrativoCreditoICMS"),
                         std::make_shared<report::QueryPipeline>(rows_.get()));
    // The annex number and dates at the foot of the form, from the bulletin.
    report_->onBeforePrint(QStringLiteral("ppSummaryBand4"), [this](report::BandEvent& event) {
        const QString dayText = day_.isValid() ? core::formatDateTime(core::shortDateFormat(), day_) : QString();
        event.report.setVariable(QStringLiteral("ppVariable208"), number_);
        event.report.setVariable(QStringLiteral("ppVariable209"), dayText);
        event.report.setVariable(QStringLiteral("ppVariable10"), dayText);
    });
}

StatementFormPrint::~StatementFormPrint() = default;

report::Document StatementFormPrint::print(const bulletincore::PrintRequest& request) {
    // The company's code and state come with the request: the rows are generated and kept
    // even when the report's own reading fails afterwards.
    PrintRows rows(database_, request, false);
    const double id = currentNumber(rows.bulletin.get(), "ID_BOLETIM_ABATE");
    number_ = currentText(rows.bulletin.get(), "NUMERO_ANO");
    day_ = currentDateTime(rows.bulletin.get(), "DATA");
    // The rows are computed by the database once per bulletin; stored rows, edited or not,
    // are printed as they are.
    if (!hasRows(id)) generateRows(id, day_, currentNumber(rows.bulletin.get(), "ID_GRUPO_ESPECIE"), request);
    rows_->close();
    rows_->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(id);
    rows_->open();
    return report_->generate();
}

bool StatementFormPrint::hasRows(const bulletincore::PrintRequest& request) { return hasRows(request.bulletinId); }

void StatementFormPrint::generateRows(const bulletincore::PrintRequest& request) {
    generateRows(request.bulletinId, request.day, request.speciesGroup, request);
}

bool StatementFormPrint::hasRows(double bulletinId) {
    auto q = bulletincore::queryOn(database_, bulletincore::statementRowsExistStatement());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(bulletinId);
    q->open();
    return !q->isEmpty();
}

void StatementFormPrint::generateRows(double bulletinId, const QDateTime& day, double speciesGroup,
                                      const bulletincore::PrintRequest& request) {
    auto q = bulletincore::queryOn(database_, bulletincore::generateStatementRowsBlock());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(bulletinId);
    q->paramByName(QStringLiteral("P_DATA")).setAsDateTime(day);
    q->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(request.company);
    q->paramByName(QStringLiteral("P_GRUPO_ESPECIE")).setAsFloat(speciesGroup);
    q->paramByName(QStringLiteral("P_UF")).setAsString(request.companyUf);
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(request.grouped);
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request.kindCode());
    q->execSQL();
}

}  // namespace bulletinprint
