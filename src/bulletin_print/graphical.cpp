// The bulletin print's driver and its graphical path: the printed rows made sure of, the
// report data opened, the layout chosen by the company's parameter and shown in the preview.
#include <cmath>

#include "bulletin/boletimabate.h"
#include "bulletin_print/bulletinprint.h"
#include "frame/services.h"
#include "framework/preview.h"
#include "platform/db/query.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"

namespace {

// Rounds to the nearest whole head, halves away from zero.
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

// The values are matched to the fields by position, and the numbering does not follow it: exits 1
// and 2 are variables 11 and 12, while D and E are 8 and 9.
constexpr MovementVariables kStandardMovement{"ppVariable1", "ppVariable2", "ppVariable3", "ppVariable4",
                                              "ppVariable5", "ppVariable6", "ppVariable7", "ppVariable11",
                                              "ppVariable12", "ppVariable8", "ppVariable9"};
constexpr MovementVariables kVariantMovement{"ppVariable29", "ppVariable30", "ppVariable31", "ppVariable32",
                                             "ppVariable33", "ppVariable34", "ppVariable35", "ppVariable38",
                                             "ppVariable39", "ppVariable36", "ppVariable37"};

}  // namespace

// Has to run before the other print methods that use the two queries and two reports made here.
// The queries are not opened yet; printGraphicalBulletin() does that for each print.
void TF_BoletimAbate::createBulletinPrint() {
    Q_For_Empresa = new db::Query(this);
    Q_For_Empresa->setObjectName(QStringLiteral("Q_For_Empresa"));
    Q_For_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_For_Empresa->sql().setLines(bulletinprint::forEmpresaStatement());
    Q_For_OutraUF = new db::Query(this);
    Q_For_OutraUF->setObjectName(QStringLiteral("Q_For_OutraUF"));
    Q_For_OutraUF->setDatabaseName(QStringLiteral("Data_Base"));
    Q_For_OutraUF->sql().setLines(bulletinprint::forOutraUFStatement());

    // The holder is a child of the form and owns both reports, so ppReport1 and ppReport3 are
    // plain pointers that stay good as long as the holder does.
    auto* holder = new bulletinprint::ReportHolder(this);
    holder->standard = std::make_unique<report::Report>(bulletinprint::standardLayout());
    holder->variant = std::make_unique<report::Report>(bulletinprint::variantLayout());
    ppReport1 = holder->standard.get();
    ppReport3 = holder->variant.get();
    // Both reports get the same two pipelines, so one opening of the queries feeds whichever
    // layout is chosen.
    const auto empresa = std::make_shared<report::QueryPipeline>(Q_For_Empresa);
    const auto outraUF = std::make_shared<report::QueryPipeline>(Q_For_OutraUF);
    for (report::Report* r : {ppReport1, ppReport3}) {
        r->setPipeline(QStringLiteral("ppBDE_Empresa"), empresa);
        r->setPipeline(QStringLiteral("ppBDE_OutraUF"), outraUF);
    }
    ppReport1->element(QStringLiteral("ppImage1")).image = bulletinprint::copyMarking();
    // Each layout fills its movement figures from one band of its own; the handlers hold this, so
    // the form must outlive any printing of the reports.
    ppReport1->onBeforePrint(QStringLiteral("ppTitleBand2"), [this](report::BandEvent& e) { ppTitleBand2BeforePrint(e); });
    ppReport3->onBeforePrint(QStringLiteral("ppDetailBand7"), [this](report::BandEvent& e) { ppDetailBand7BeforePrint(e); });
}

// One row is enough: the answer is whether the statement returns anything for the current
// bulletin.
bool TF_BoletimAbate::hasPrintedRows() {
    auto q = LibraryQuery(bulletinprint::rowsExistStatement());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat());
    q->open();
    return !q->isEmpty();
}

// Hands the server the current bulletin's keys and the form's two choices, grouping and slaughter
// kind. It does not look for existing rows, so the caller asks hasPrintedRows() first.
void TF_BoletimAbate::generatePrintedRows() {
    auto q = LibraryQuery(bulletinprint::generateRowsBlock());
    q->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat());
    q->paramByName(QStringLiteral("P_DATA")).setAsDateTime(MainTable->fieldByName(QStringLiteral("DATA")).asDateTime());
    q->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    q->paramByName(QStringLiteral("P_GRUPO_ESPECIE")).setAsFloat(MainTable->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat());
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(gerarAgrupadoFlag());
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(tipoAbateCodigo());
    q->execSQL();
}

void TF_BoletimAbate::printGraphicalBulletin() {
    // The layout is not chosen yet, so both reports get their boxes. Item 0 ticks the first box
    // and item 1 the second; any other index ticks neither.
    const int kind = RadioGroup1->itemIndex();
    ppReport1->setVariable(QStringLiteral("myCheckBox1"), kind == 0);
    ppReport3->setVariable(QStringLiteral("myCheckBox3"), kind == 0);
    ppReport1->setVariable(QStringLiteral("myCheckBox2"), kind == 1);
    ppReport3->setVariable(QStringLiteral("myCheckBox4"), kind == 1);

    const double bulletin = MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
    const double company = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();

    // The printed rows are generated once; later prints show them as the maintenance grid left them.
    if (!hasPrintedRows()) generatePrintedRows();

    // Opened only after the check for printed rows, and closed first so that an earlier print's
    // result is not shown again. Both lists must be open before the preview, because the band
    // events read the company's state and the totals from them.
    Q_For_Empresa->close();
    Q_For_Empresa->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(bulletin);
    Q_For_Empresa->open();
    Q_For_OutraUF->close();
    Q_For_OutraUF->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(bulletin);
    Q_For_OutraUF->open();

    auto choice = LibraryQuery(bulletinprint::reportChoiceStatement());
    choice->paramByName(QStringLiteral("P_CODIGO_EMPRESA")).setAsFloat(company);
    choice->open();
    // A company without a row, or with 0 in the field, gets the standard layout; any other value
    // selects the variant.
    const bool variant = !choice->isEmpty() && choice->fieldByName(QStringLiteral("PORTARIA_BOLETIM_ABATE")).asFloat() != 0;
    previewReport(variant ? *ppReport3 : *ppReport1, this,
                  [this](TF_Preview& p) { p.setPdfFileName(documentFileName(Document::Bulletin)); });
}

namespace {

// Sets nine of the eleven figures; the entries from this and other states are set by
// movementEvent() itself.
void setMovement(report::Report& r, const MovementVariables& names, const bulletinprint::Movement& m) {
    const std::pair<const char*, double> values[] = {
        {names.a, m.a},           {names.b, m.b},           {names.c, m.c},
        {names.abates, m.abates}, {names.emPe, m.emPe},     {names.saida1, m.saida1},
        {names.saida2, m.saida2}, {names.d, m.d},           {names.e, m.e},
    };
    for (const auto& [name, v] : values) r.setVariable(QString::fromLatin1(name), whole(v));
}

}  // namespace

// Both band events: the day's entries by state from the producer invoices, then the figures.
static void movementEvent(TF_BoletimAbate& s, report::Report& r, const MovementVariables& names) {
    auto q = LibraryQuery(bulletinprint::movementStatement());
    q->paramByName(QStringLiteral("DATA_ABATE")).setAsDateTime(s.MainTable->fieldByName(QStringLiteral("DATA")).asDateTime());
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(s.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    q->paramByName(QStringLiteral("ID_GRUPO_ESPECIE"))
        .setAsFloat(s.MainTable->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat());
    q->paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(s.gerarAgrupadoFlag());
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(s.tipoAbateCodigo());
    // "This state" is the company's own state, as in the printed lists.
    db::Query& company = *s.Q_For_Empresa;
    // With the list closed or empty there is no company state to compare with, and an empty text
    // is passed.
    q->paramByName(QStringLiteral("UF")).setAsString(
        company.isActive() && !company.isEmpty() ? company.fieldByName(QStringLiteral("UF")).asString() : QString());
    q->open();

    bulletinprint::Movement m;
    // Figures are rounded before any sum is made, so the printed lines agree with their totals:
    // entries of 10.4 and 10.4 print as 10 and 10 with B as 20, where rounding the sum would give
    // 21.
    if (!q->isEmpty()) {
        m.deste = whole(q->fieldByName(QStringLiteral("DESTE_ESTADO")).asFloat());
        m.outro = whole(q->fieldByName(QStringLiteral("OUTRO_ESTADO")).asFloat());
    }
    // Set even without a row, so that no figure of an earlier print stays.
    r.setVariable(QString::fromLatin1(names.deste), whole(m.deste));
    r.setVariable(QString::fromLatin1(names.outro), whole(m.outro));
    db::Query& e = *s.Q_For_Empresa;
    // A list that is closed or empty counts as 0, so a bulletin with rows from one side only still
    // gets its slaughter total. Otherwise the field is taken from the current row.
    const auto read = [](db::Query& q, const char* field) {
        if (!q.isActive() || q.isEmpty()) return 0.0;
        return static_cast<double>(whole(q.fieldByName(QString::fromLatin1(field)).asFloat()));
    };
    m.a = read(e, "SALDO_BOLETIM_ANTERIOR");
    m.abates = read(e, "TOTAL_QUANTIDADE") + read(*s.Q_For_OutraUF, "TOTAL_QUANTIDADE");
    m.emPe = read(e, "QTDE_SAIDA_EMPE");
    m.saida1 = read(e, "QUANTIDADE_SAIDA1");
    m.saida2 = read(e, "QUANTIDADE_SAIDA2");
    // Comes last, since B, C, D and E are derived from the figures set above.
    setMovement(r, names, bulletinprint::completeMovement(m));
}

void TF_BoletimAbate::ppTitleBand2BeforePrint(report::BandEvent& event) { movementEvent(*this, event.report, kStandardMovement); }

void TF_BoletimAbate::ppDetailBand7BeforePrint(report::BandEvent& event) { movementEvent(*this, event.report, kVariantMovement); }
