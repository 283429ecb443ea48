/*
 * Prints one bulletin through one of two report layouts. print() makes sure the bulletin's rows
 * exist, opens the two row lists, picks the layout from the company's setting and generates it.
 * During generation a band event calls back into movementEvent, which queries the day's entries
 * and sets the movement figures. Both layouts read the same two queries, and the events depend on
 * the request and the open lists that print() left behind.
 */
#include "bulletin_print/bulletinform.h"

#include <cmath>

#include "bulletin_core/readers.h"
#include "bulletin_core/rules.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/layouts.h"
#include "bulletin_print/printrows.h"
#include "platform/db/query.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"

namespace bulletinprint {

namespace {

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
qint64 whole(double v) { return std::llround(v); }

// The movement variables of one report, in the order A, entries here, entries elsewhere, B,
// C, slaughters, live exits, exit 1, exit 2, D, E.
struct MovementVariables {
    const char* a;
    const char* deste;
    const char* outro;
    const char* b;
    const char* c;
    const char* abates;
    const char* emPe;
    const char* saida1;
    const char* saida2;
    const char* d;
    const char* e;
};

// Filled by position in the order of the fields, not of the variable numbers: saida1 and saida2
// take 11 and 12, then d and e take 8 and 9.
constexpr MovementVariables kStandardMovement{"ppVariable1", "ppVariable2", "ppVariable3", "ppVariable4",
                                              "ppVariable5", "ppVariable6", "ppVariable7", "ppVariable11",
                                              "ppVariable12", "ppVariable8", "ppVariable9"};
constexpr MovementVariables kVariantMovement{"ppVariable29", "ppVariable30", "ppVariable31", "ppVariable32",
                                             "ppVariable33", "ppVariable34", "ppVariable35", "ppVariable38",
                                             "ppVariable39", "ppVariable36", "ppVariable37"};

// Sets nine of the eleven figures; deste and outro are left out because movementEvent has set them
// already.
void setMovement(report::Report& r, const MovementVariables& names, const bulletincore::Movement& m) {
    const std::pair<const char*, double> values[] = {
        {names.a, m.a},           {names.b, m.b},           {names.c, m.c},
        {names.abates, m.abates}, {names.emPe, m.emPe},     {names.saida1, m.saida1},
        {names.saida2, m.saida2}, {names.d, m.d},           {names.e, m.e},
    };
    for (const auto& [name, v] : values) r.setVariable(QString::fromLatin1(name), whole(v));
}

}  // namespace

BulletinFormPrint::BulletinFormPrint(db::Database* database) : database_(database) {
    forEmpresa_ = bulletincore::queryOn(database, bulletincore::forEmpresaStatement());
    forEmpresa_->setObjectName(QStringLiteral("Q_For_Empresa"));
    forOutraUF_ = bulletincore::queryOn(database, bulletincore::forOutraUFStatement());
    forOutraUF_->setObjectName(QStringLiteral("Q_For_OutraUF"));
    standard_ = std::make_unique<report::Report>(standardLayout());
    variant_ = std::make_unique<report::Report>(variantLayout());
    // Gives last_ a valid report before the first print() chooses one.
    last_ = standard_.get();
    // One pipeline per list is shared by both reports, so print() opens each query once whichever
    // layout is chosen.
    const auto empresa = std::make_shared<report::QueryPipeline>(forEmpresa_.get());
    const auto outraUF = std::make_shared<report::QueryPipeline>(forOutraUF_.get());
    for (report::Report* r : {standard_.get(), variant_.get()}) {
        r->setPipeline(QStringLiteral("ppBDE_Empresa"), empresa);
        r->setPipeline(QStringLiteral("ppBDE_OutraUF"), outraUF);
    }
    standard_->element(QStringLiteral("ppImage1")).image = copyMarking();
    // The handlers capture this, so the object must stay at its address while the reports are in
    // use. The flag tells movementEvent which set of variable names belongs to the layout.
    standard_->onBeforePrint(QStringLiteral("ppTitleBand2"), [this](report::BandEvent& e) { movementEvent(e.report, false); });
    variant_->onBeforePrint(QStringLiteral("ppDetailBand7"), [this](report::BandEvent& e) { movementEvent(e.report, true); });
}

BulletinFormPrint::~BulletinFormPrint() = default;

report::Document BulletinFormPrint::print(const bulletincore::PrintRequest& request) {
    // Kept as a member because the band events run inside generate() and read the day, company and
    // grouping from it.
    request_ = request;
    const int kind = static_cast<int>(request.kind);
    // Both reports are set, as the layout is not chosen yet. Kind All (2) leaves both boxes
    // unticked.
    standard_->setVariable(QStringLiteral("myCheckBox1"), kind == 0);
    variant_->setVariable(QStringLiteral("myCheckBox3"), kind == 0);
    standard_->setVariable(QStringLiteral("myCheckBox2"), kind == 1);
    variant_->setVariable(QStringLiteral("myCheckBox4"), kind == 1);

    // The printed rows are generated once; later prints show them as the maintenance grid left them.
    if (!hasRows(request)) generateRows(request);

    // Opened only after the rows are there, and closed first so that the rows of an earlier
    // bulletin are not kept.
    forEmpresa_->close();
    forEmpresa_->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(request.bulletinId);
    forEmpresa_->open();
    forOutraUF_->close();
    forOutraUF_->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(request.bulletinId);
    forOutraUF_->open();

    auto choice = bulletincore::queryOn(database_, bulletincore::reportChoiceStatement());
    choice->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(request.company);
    choice->open();
    // No row or a PORTARIA_BOLETIM_ABATE of 0 selects the standard layout; any other value selects
    // the variant.
    const bool variant = !choice->isEmpty() && choice->fieldByName(QStringLiteral("PORTARIA_BOLETIM_ABATE")).asFloat() != 0;
    last_ = variant ? variant_.get() : standard_.get();
    return last_->generate();
}

bool BulletinFormPrint::hasRows(const bulletincore::PrintRequest& request) {
    auto q = bulletincore::queryOn(database_, bulletincore::bulletinRowsExistStatement());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(request.bulletinId);
    q->open();
    return !q->isEmpty();
}

void BulletinFormPrint::generateRows(const bulletincore::PrintRequest& request) {
    auto q = bulletincore::queryOn(database_, bulletincore::generateBulletinRowsBlock());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(request.bulletinId);
    q->paramByName(QStringLiteral("P_DATA")).setAsDateTime(request.day);
    q->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(request.company);
    q->paramByName(QStringLiteral("P_GRUPO_ESPECIE")).setAsFloat(request.speciesGroup);
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(request.grouped);
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request.kindCode());
    // The block is run for its effect on the server and yields no rows to read, so it is executed
    // rather than opened.
    q->execSQL();
}

// Both band events: the day's entries by state from the producer invoices, then the figures.
void BulletinFormPrint::movementEvent(report::Report& r, bool variant) {
    const MovementVariables& names = variant ? kVariantMovement : kStandardMovement;
    auto q = bulletincore::queryOn(database_, bulletincore::movementStatement());
    q->paramByName(QStringLiteral("DATA_ABATE")).setAsDateTime(request_.day);
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(request_.company);
    q->paramByName(QStringLiteral("ID_GRUPO_ESPECIE")).setAsFloat(request_.speciesGroup);
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(request_.grouped);
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request_.kindCode());
    // "This state" is the company's own state, as in the printed lists.
    db::Query& company = *forEmpresa_;
    // UF comes from the open company list, which is why print() opens it before generating. When
    // that list is closed or empty, an empty string is bound.
    q->paramByName(QStringLiteral("UF")).setAsString(
        company.isActive() && !company.isEmpty() ? company.fieldByName(QStringLiteral("UF")).asString() : QString());
    q->open();

    bulletincore::Movement m;
    if (!q->isEmpty()) {
        m.deste = whole(q->fieldByName(QStringLiteral("DESTE_ESTADO")).asFloat());
        m.outro = whole(q->fieldByName(QStringLiteral("OUTRO_ESTADO")).asFloat());
    }
    // Set even without a row, so that no figure of an earlier print stays.
    r.setVariable(QString::fromLatin1(names.deste), whole(m.deste));
    r.setVariable(QString::fromLatin1(names.outro), whole(m.outro));
    // A closed or empty list counts as 0, so one missing list does not stop the sums below.
    const auto read = [](db::Query& q, const char* field) {
        if (!q.isActive() || q.isEmpty()) return 0.0;
        return static_cast<double>(whole(q.fieldByName(QString::fromLatin1(field)).asFloat()));
    };
    db::Query& e = *forEmpresa_;
    m.a = read(e, "SALDO_BOLETIM_ANTERIOR");
    // Slaughters add both lists: 40 from one and 25 from the other give 65.
    m.abates = read(e, "TOTAL_QUANTIDADE") + read(*forOutraUF_, "TOTAL_QUANTIDADE");
    m.emPe = read(e, "QTDE_SAIDA_EMPE");
    m.saida1 = read(e, "QUANTIDADE_SAIDA1");
    m.saida2 = read(e, "QUANTIDADE_SAIDA2");
    // Each figure is rounded before the sums, so the printed lines add up. With a at 100 and
    // entries of 40 and 25, b is 65 and c 165; with slaughters of 60 and live exits of 5, d is 65
    // and e 100.
    setMovement(r, names, bulletincore::completeMovement(m));
}

}  // namespace bulletinprint
