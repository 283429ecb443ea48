/*
 * Sets up the statement's queries and report once per screen and runs a print on each click. The
 * click checks for a current bulletin, then takes one of two paths: stored rows shown through the
 * report, or text built by printPreprinted. On the report path, missing rows are first generated
 * in the database, then the query behind the pipeline is opened, and the preview runs the report,
 * whose summary band asks back for its foot values. Bulletin and company are read from the screen
 * at each call, so the screen has to outlive this object.
 */
#include "icms_statement/statementprint.h"

#include <QCoreApplication>
#include <memory>

#include "bulletin/boletimabate.h"
#include "frame/services.h"
#include "framework/preview.h"
#include "icms_statement/currentrow.h"
#include "platform/core/datetime.h"
#include "platform/db/query.h"
#include "platform/report/layoutjson.h"
#include "platform/report/querypipeline.h"
#include "platform/ui/msgbox.h"
#include "platform/report/report.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerStatementResources() { Q_INIT_RESOURCE(statement_print); }

namespace icms {

namespace {

// Resolves only after registerStatementResources has run.
const QString kLayout = QStringLiteral(":/icms_statement/layouts/demonstrativo_icms.json");

// The query is taken out of its smart pointer to live on in a plain member; apart from the one
// FormClose deletes, its lifetime is left to the owner.
db::Query* ownedQuery(const char* name, const QStringList& text, QObject* owner) {
    auto* q = LibraryQuery(text, owner).release();
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

}  // namespace

StatementPrint::StatementPrint(TF_BoletimAbate& screen) : QObject(&screen), screen_(screen) {
    // A static local runs the registration once per process, however many screens are made, and
    // before loadLayout below needs the resource.
    static const bool registered = (registerStatementResources(), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("StatementPrint"));

    // Has to exist before the pipeline is built, which keeps this very pointer; replacing the
    // query later would leave the report on the old one.
    Q_For_DemonstrativoCreditoICMS = ownedQuery("Q_For_DemonstrativoCreditoICMS", reportStatement(), this);
    ppReport2 = std::make_unique<report::Report>(report::loadLayout(kLayout));
    // The pipeline walks the query without opening it: the action opens it before the report runs.
    ppReport2->setPipeline(QStringLiteral("ppBDE_DemonstrativoCreditoICMS"),
                           std::make_shared<report::QueryPipeline>(Q_For_DemonstrativoCreditoICMS));
    ppReport2->onBeforePrint(QStringLiteral("ppSummaryBand4"),
                             [this](report::BandEvent& e) { ppSummaryBand4BeforePrint(e); });

    Q_DemonstrativoCreditoICMS = ownedQuery("Q_DemonstrativoCreditoICMS", entryInvoicesStatement(), this);
    Q_Especies = ownedQuery("Q_Especies", speciesStatement(), this);
    Q_EspeciesUF = ownedQuery("Q_EspeciesUF", speciesScheduleStatement(), this);
    Q_ValorNFPs = ownedQuery("Q_ValorNFPs", operationValueStatement(), this);
}

// Defaulted here rather than in the header, where Report is only declared: unique_ptr needs the
// complete type to delete it.
StatementPrint::~StatementPrint() = default;

// Setting null makes a second call harmless and tells printPreprinted to build the query again.
void StatementPrint::FormClose() {
    delete Q_DemonstrativoCreditoICMS;
    Q_DemonstrativoCreditoICMS = nullptr;
}

void StatementPrint::B_ImprimeDemonstrativoClick() {
    // Without a bulletin the official form would go out blank.
    db::Query* bulletin = screen_.MainTable;
    // The order matters: the pointer and the open state are tested before the list is asked
    // whether it is empty.
    if (!bulletin || !bulletin->isActive() || bulletin->isEmpty()) {
        ui::messageDlg(QCoreApplication::translate("StatementPrint", "Não há boletim selecionado para imprimir."),
                       ui::MsgType::Information, ui::MsgButton::Ok);
        return;
    }
    if (screen_.CheckBox1->isChecked())
        printFormLayout();
    else
        printPreprinted();
}

void StatementPrint::printFormLayout() {
    db::Query* bulletin = screen_.MainTable;
    db::Query* company = screen_.Q_Empresa;
    const double id = currentNumber(bulletin, "ID_BOLETIM_ABATE");
    // The rows are computed by the database once per bulletin; stored rows, edited or not,
    // are printed as they are.
    if (!hasRows()) generateRows();
    // Opened after any generation, so that it sees the new rows, and closed first so that a
    // reprint runs again with the current id.
    Q_For_DemonstrativoCreditoICMS->close();
    Q_For_DemonstrativoCreditoICMS->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(id);
    Q_For_DemonstrativoCreditoICMS->open();
    previewReport(*ppReport2, &screen_, [this](TF_Preview& p) {
        p.setPdfFileName(screen_.documentFileName(TF_BoletimAbate::Document::Statement));
    });
}

// Tests for stored rows without touching the report's query.
bool StatementPrint::hasRows() {
    auto q = LibraryQuery(rowsExistStatement());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(currentNumber(screen_.MainTable, "ID_BOLETIM_ABATE"));
    q->open();
    return !q->isEmpty();
}

// Does not look for existing rows itself; printFormLayout calls it only after hasRows has said no,
// which is what keeps edited rows from being computed again.
void StatementPrint::generateRows() {
    db::Query* bulletin = screen_.MainTable;
    db::Query* company = screen_.Q_Empresa;
    auto q = LibraryQuery(generateRowsBlock());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(currentNumber(bulletin, "ID_BOLETIM_ABATE"));
    q->paramByName(QStringLiteral("P_DATA")).setAsDateTime(currentDateTime(bulletin, "DATA"));
    q->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(currentNumber(company, "CODIGO_EMPRESA"));
    q->paramByName(QStringLiteral("P_GRUPO_ESPECIE")).setAsFloat(currentNumber(bulletin, "ID_GRUPO_ESPECIE"));
    q->paramByName(QStringLiteral("P_UF")).setAsString(currentText(company, "UF"));
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(screen_.gerarAgrupadoFlag());
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(screen_.tipoAbateCodigo());
    // A block returns no rows, so it is executed rather than opened.
    q->execSQL();
}

void StatementPrint::ppSummaryBand4BeforePrint(report::BandEvent& event) {
    db::Query* bulletin = screen_.MainTable;
    const QDateTime day = currentDateTime(bulletin, "DATA");
    // An invalid date becomes an empty text, and both date variables get the same one.
    const QString dayText = day.isValid() ? core::formatDateTime(core::shortDateFormat(), day) : QString();
    event.report.setVariable(QStringLiteral("ppVariable208"), currentText(bulletin, "NUMERO_ANO"));
    event.report.setVariable(QStringLiteral("ppVariable209"), dayText);
    event.report.setVariable(QStringLiteral("ppVariable10"), dayText);
}

}  // namespace icms
