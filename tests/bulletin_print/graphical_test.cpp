// The graphical bulletin: printed rows generated once, the layout chosen by the company's
// parameter, the marks of the slaughter kind, and where the key values land on the pages.
#include <cmath>

#include "bulletin_core/statements.h"
#include "bulletin_print/prints.h"
#include "support/pdfprobe.h"
#include "platform/report/report.h"
#include "printtest.h"

namespace {

constexpr double kTol = 0.2;     // mm
constexpr double kLeft = 10.5;   // page margins of both layouts
constexpr double kTop = 12.0;

class GraphicalTest : public PrintTest {
protected:
    void addRow(qint64 bulletin, const char* uf, const char* species, double heads, double value, double weight,
                double credit) {
        static qint64 next = 1;
        erp->insert(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"),
                    {{"ID_REL_BOLETIM_ABATE", next++},
                     {"ID_BOLETIM_ABATE", bulletin},
                     {"LOCALIDADE_UF", QString::fromLatin1(uf)},
                     {"DESCRICAO_ESPECIE_GRUPO", QStringLiteral("BOVINOS")},
                     {"DESCRICAO_ESPECIE_GADO", QString::fromLatin1(species)},
                     {"QUANTIDADE", heads},
                     {"VALOR_UNITARIO", heads ? value / heads : 0},
                     {"VALOR_TOTAL", value},
                     {"PESO", weight},
                     {"VALOR_CREDITO", credit}});
    }
    qint64 rowsOf(qint64 bulletin) {
        return erp->count(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"), QStringLiteral("ID_BOLETIM_ABATE = ?1"), {bulletin});
    }
};

// A word's box against an element's: left-aligned words start at the element's left,
// right-aligned ones end at its right edge; tops at the element's top.
struct At {
    const char* word;
    int page;
    double bandTop;  // from the paper's top
    double left, top, width;
    bool right;
};

// Some word of the page equal to a.word must sit where the element puts it.
void expectAt(const probe::PdfText& pdf, const At& a) {
    const QString text = QString::fromUtf8(a.word);
    const double top = a.bandTop + a.top;
    const double x = kLeft + a.left + (a.right ? a.width : 0);
    double best = 1e9;
    QString seen;
    for (const probe::Word& w : pdf.onPage(a.page)) {
        if (w.text != text) continue;
        const double dx = (a.right ? w.xMax : w.xMin) - x, dy = w.yMin - top;
        if (std::abs(dx) <= kTol && std::abs(dy) <= kTol) return;
        if (std::hypot(dx, dy) < best) {
            best = std::hypot(dx, dy);
            seen = QStringLiteral("(%1, %2)").arg(a.right ? w.xMax : w.xMin).arg(w.yMin);
        }
    }
    ADD_FAILURE() << a.word << " on page " << a.page << " expected at (" << x << ", " << top << "), nearest "
                  << (seen.isEmpty() ? std::string("none") : seen.toStdString());
}

TEST_F(GraphicalTest, GeneratesThePrintedRowsOnceAndChoosesTheLayout) {
    const qint64 b = erp->addBulletin({.day = day, .number = 7});
    erp->addPurchase({.day = day, .items = {{.species = Erp::kBoi, .heads = 10, .unitValue = 1000}}});
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .items = {{.species = Erp::kVaca, .heads = 3}}});
    openScreen();

    ASSERT_EQ(rowsOf(b), 0);
    Graphical g = printGraphical(b, QStringLiteral("padrao"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport1"));
    EXPECT_EQ(g.pages, 2);
    const qint64 generated = rowsOf(b);
    EXPECT_EQ(generated, 2);
    EXPECT_EQ(screen->prints->bulletinForm.standard().variable(QStringLiteral("myCheckBox1")), QVariant(true));
    EXPECT_EQ(screen->prints->bulletinForm.standard().variable(QStringLiteral("myCheckBox2")), QVariant(false));

    // An edit of the maintenance grid survives the next print.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.REL_BOLETIM_ABATE\" SET QUANTIDADE = 77 WHERE LOCALIDADE_UF = 'DE'"));
    g = printGraphical(b, QStringLiteral("padrao2"));
    EXPECT_EQ(rowsOf(b), generated);
    const probe::PdfText pdf = probe::readPdf(g.pdf);
    EXPECT_EQ(pdf.count(QStringLiteral("77"), 1), 2);  // the row and its sum

    // The company's parameter set: the variant on one page; "Todos" marks neither box.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.PARAMETROS\" SET PORTARIA_BOLETIM_ABATE = 1, "
                             "BOLETIM_ABATE_PORTARIA_CAT = 88 WHERE CODIGO_EMPRESA = 1"));
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET TIPO_ABATE = 'T' WHERE ID_BOLETIM_ABATE = ?1"), {b});
    screen->RadioGroup1->setItemIndex(2);
    g = printGraphical(b, QStringLiteral("variante"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport3"));
    EXPECT_EQ(g.pages, 1);
    for (const char* box : {"myCheckBox3", "myCheckBox4"})
        EXPECT_EQ(screen->prints->bulletinForm.variant().variable(QString::fromLatin1(box)), QVariant(false)) << box;
    const probe::PdfText variant = probe::readPdf(g.pdf);
    // The ordinance of PARAMETROS before the company's own; its year falls back to the company's.
    expectAt(variant, {"88", 1, kTop, 60.3, 43.1, 6.3, true});
    expectAt(variant, {"2003", 1, kTop, 69.8, 43.1, 11.6, false});
    expectAt(variant, {"CONTRIBUINTE", 1, kTop, 17.7, 6.6, 27.6, false});
    expectAt(variant, {"BOI", 1, kTop + 48.7, 18.5, 18.0, 22.8, false});
    expectAt(variant, {"Declaramos,", 1, kTop + 48.7 + 188.4, 16.9, 81.2, 140, false});
    probe::expectInsideThePaper(g.pdf, 4.0);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// More same-state rows than the front's list holds: the front prints again with the rows that
// follow (its header repeated, the other lists done), then the back page; no row is lost.
TEST_F(GraphicalTest, RowsBeyondTheFrontsListGoOnAnotherFront) {
    const qint64 b = erp->addBulletin({.day = day, .number = 7});
    for (int i = 1; i <= 30; ++i)
        addRow(b, "DE", qPrintable(QStringLiteral("RACA%1").arg(i, 2, 10, QLatin1Char('0'))), 1, 100, 10, 1);
    addRow(b, "FE", "VACA", 3, 300, 30, 3);
    openScreen();
    const Graphical g = printGraphical(b, QStringLiteral("longo"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport1"));
    ASSERT_EQ(g.pages, 3);
    const probe::PdfText pdf = probe::readPdf(g.pdf);
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(pdf.count(QStringLiteral("RACA%1").arg(i, 2, 10, QLatin1Char('0')), i <= 27 ? 1 : 2), 1) << i;
    EXPECT_EQ(pdf.count(QStringLiteral("VACA")), 1);
    EXPECT_EQ(pdf.count(QStringLiteral("VACA"), 1), 1);
    for (int page : {1, 2}) EXPECT_EQ(pdf.count(QStringLiteral("007/2025"), page), 1) << page;
    EXPECT_GE(pdf.count(QStringLiteral("CONTROLADORES"), 3), 1);  // the back page comes last
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(GraphicalTest, PlacesTheBulletinAndComputesTheMovement) {
    // The previous bulletin of the company and group carries 5 heads forward.
    erp->addBulletin({.day = day.addDays(-1), .number = 6, .balance = 5});
    const qint64 b = erp->addBulletin({.day = day, .number = 7});
    setExits(b, 1, QStringLiteral("DOAÇÃO"), 0, QString(), 0);
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET OBSERVACAO = 'LOTE CONFERIDO' WHERE ID_BOLETIM_ABATE = ?1"), {b});
    // Entries: 40 heads from this state, 10 from another.
    erp->addPurchase({.day = day, .items = {{.species = Erp::kBoi, .heads = 40}}});
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .items = {{.species = Erp::kBoi, .heads = 10}}});
    // Printed rows as the maintenance grid left them: 48 slaughtered, negative weight sums.
    addRow(b, "DE", "BOI", 30, 30000, -10.5, 3600);
    addRow(b, "DE", "VACA", 8, 8000, 0, 960);
    addRow(b, "FE", "BOI", 10, 10000, -3, 1200);
    openScreen();
    const Graphical g = printGraphical(b, QStringLiteral("movimento"));
    ASSERT_EQ(g.pages, 2);
    const probe::PdfText pdf = probe::readPdf(g.pdf);
    ASSERT_EQ(pdf.pages.size(), 2u);
    EXPECT_NEAR(pdf.pages[0].width(), 215.9, 0.4);
    EXPECT_NEAR(pdf.pages[0].height(), 355.6, 0.4);

    const double detail = kTop + 90.2;
    // The first row of each list starts clear of the rule under the column heads (19.3, 118.0).
    const double sameRows = detail + 19.5, otherRows = detail + 118.1;
    const At front[] = {
        {"BOLETIM", 1, kTop, 49.5, 9.0, 54.5, false},
        {"FRIGORÍFICO", 1, kTop, 24.3, 27.0, 121.4, false},
        {"05/03/2025", 1, kTop, 156.4, 55.8, 17.2, false},
        {"42", 1, kTop, 60.3, 69.6, 6.1, true},
        {"30", 1, sameRows, 36.0, 0, 13.0, true},
        {"30.000,00", 1, sameRows, 83.9, 0, 19.6, true},
        {"3.600,00", 1, sameRows, 179.4, 0, 18.5, true},
        {"VACA", 1, sameRows + 2.6, 15.1, 0, 17.5, false},
        {"960,00", 1, sameRows + 2.6, 179.4, 0, 18.5, true},
        {"38", 1, detail, 33.9, 92.3, 15.1, true},             // same-state sums
        {"(10,50)", 1, detail, 108.2, 92.3, 28.0, true},       // negative: in parentheses
        {"4.560,00", 1, detail, 164.3, 92.3, 34.4, true},
        {"10.000,00", 1, otherRows, 86.0, 0, 18.0, true},
        {"-3,00", 1, detail, 107.2, 198.4, 29.1, true},         // negative: with a minus sign
    };
    for (const auto& a : front) expectAt(pdf, a);

    // Back page: A 5, B 40 + 10 = 50, C 55, slaughtered 48, live exit 1, D 49, E 6.
    const At back[] = {
        {"006/2025", 2, kTop, 45.0, 16.9, 17.2, false},
        {"5", 2, kTop, 160.6, 16.7, 12.2, true},
        {"40", 2, kTop, 138.9, 27.5, 12.2, true},
        {"50", 2, kTop, 138.9, 41.8, 12.2, true},
        {"55", 2, kTop, 160.3, 50.0, 12.2, true},
        {"48", 2, kTop, 138.9, 59.5, 12.2, true},
        {"DOAÇÃO", 2, kTop, 46.3, 74.9, 35.7, false},
        {"49", 2, kTop, 138.9, 97.4, 12.2, true},
        {"6", 2, kTop, 160.3, 106.1, 12.2, true},
        {"LOTE", 2, kTop, 25.1, 159.3, 172.8, false},
        {"VISTO", 2, kTop + 243.7, 88.6, 1.1, 40, false},
    };
    for (const auto& a : back) expectAt(pdf, a);
    // The front's header does not repeat on the back.
    EXPECT_EQ(pdf.count(QStringLiteral("ESTABELECIMENTO"), 2), 0);
    probe::expectInsideThePaper(g.pdf, 4.0);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// The balance brought forward comes from number - 1 of the same series, also when bulletins of
// other kinds, companies or groups were made in between; both layouts take it.
TEST_F(GraphicalTest, ThePreviousBulletinIsOfTheSameSeries) {
    erp->addBulletin({.day = day.addDays(-1), .number = 6, .balance = 5});
    erp->addBulletin({.day = day.addDays(-1), .number = 19, .kind = QStringLiteral("T"), .balance = 3});
    erp->addBulletin({.company = 2, .day = day.addDays(-1), .number = 6, .balance = 70});
    erp->addBulletin({.day = day.addDays(-1), .number = 6, .group = Erp::kBubalinos, .balance = 60});
    const qint64 b = erp->addBulletin({.day = day, .number = 7});
    openScreen();
    Graphical g = printGraphical(b, QStringLiteral("serie"));
    ASSERT_EQ(g.pages, 2);
    probe::PdfText pdf = probe::readPdf(g.pdf);
    expectAt(pdf, {"006/2025", 2, kTop, 45.0, 16.9, 17.2, false});
    EXPECT_EQ(screen->prints->bulletinForm.standard().variable(QStringLiteral("ppVariable1")).toInt(), 5);

    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.PARAMETROS\" SET PORTARIA_BOLETIM_ABATE = 1 WHERE CODIGO_EMPRESA = 1"));
    g = printGraphical(b, QStringLiteral("serievariante"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport3"));
    EXPECT_EQ(screen->prints->bulletinForm.variant().variable(QStringLiteral("ppVariable29")).toInt(), 5);
    EXPECT_EQ(probe::readPdf(g.pdf).count(QStringLiteral("006/2025"), 1), 1);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// "This state" of the movement is the company's own state, not a fixed one.
TEST_F(GraphicalTest, EntriesOfTheCompanysOwnStateCountAsThisState) {
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.PARAMETROS\" SET PORTARIA_BOLETIM_ABATE = 1 WHERE CODIGO_EMPRESA = 2"));
    const qint64 b = erp->addBulletin({.company = 2, .day = day, .number = 1});
    erp->addPurchase({.company = 2, .day = day, .farmUf = QStringLiteral("MS"), .items = {{.heads = 19}}});
    erp->addPurchase({.company = 2, .day = day, .farmUf = QStringLiteral("SP"), .items = {{.heads = 4}}});
    openScreen();
    screen->DBLookupComboBox1->setKeyValue(2);
    const Graphical g = printGraphical(b, QStringLiteral("desteestado"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport3"));
    EXPECT_EQ(screen->prints->bulletinForm.variant().variable(QStringLiteral("ppVariable30")).toInt(), 19);
    EXPECT_EQ(screen->prints->bulletinForm.variant().variable(QStringLiteral("ppVariable31")).toInt(), 4);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(GraphicalTest, ACompanyWithoutParametersPrintsTheStandardWithItsData) {
    erp->addCompany({.code = 4, .uf = QStringLiteral("SP"), .name = QStringLiteral("SEM PARAMETROS"), .parameters = false});
    const qint64 b = erp->addBulletin({.company = 4, .day = day, .number = 3});
    openScreen();
    screen->DBLookupComboBox1->setKeyValue(4);
    screen->RadioGroup1->setItemIndex(1);
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET TIPO_ABATE = 'T' WHERE ID_BOLETIM_ABATE = ?1"), {b});
    const Graphical g = printGraphical(b, QStringLiteral("semparametros"));
    EXPECT_EQ(g.report, QStringLiteral("ppReport1"));
    EXPECT_EQ(g.pages, 2);
    EXPECT_EQ(screen->prints->bulletinForm.standard().variable(QStringLiteral("myCheckBox2")), QVariant(true));
    const probe::PdfText pdf = probe::readPdf(g.pdf);
    EXPECT_EQ(pdf.count(QStringLiteral("PARAMETROS"), 1), 1);
    EXPECT_EQ(pdf.count(QStringLiteral("003/2025"), 1), 1);
    // No printed rows at all: the species group is the bulletin's; the back page's figures are zeros.
    expectAt(pdf, {"BOVINOS", 1, kTop, 127.8, 49.7, 27.0, false});
    expectAt(pdf, {"0", 2, kTop, 160.3, 106.1, 12.2, true});
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(GraphicalTest, EveryQueryCarriesTheProgramTagAfterItsFirstKeyword) {
    const QStringList queries[] = {
        bulletincore::forEmpresaStatement(),        bulletincore::forOutraUFStatement(),
        bulletincore::bulletinRowsExistStatement(), bulletincore::reportChoiceStatement(),
        bulletincore::movementStatement(),          bulletincore::speciesIcmsStatement(),
        bulletincore::producerInvoicesStatement(),
    };
    for (const QStringList& q : queries) EXPECT_TRUE(q.first().startsWith(QLatin1String("SELECT /*PRG# 3287*/ "))) << q.first().toStdString();
    // The generation block carries none.
    EXPECT_FALSE(bulletincore::generateBulletinRowsBlock().join(u' ').contains(QLatin1String("PRG#")));
}

TEST_F(GraphicalTest, WithoutABulletinNothingIsPrinted) {
    openScreen();
    load(day);
    ASSERT_TRUE(screen->MainTable->isEmpty());
    int closed = 0;
    setTextDocumentSink([&](const textprint::TextDocument&) { ++closed; });
    for (bool graphical : {true, false}) {
        screen->CheckBox1->setChecked(graphical);
        screen->B_ImprimeBoletim->click();  // a preview would be reported as waiting for a person
    }
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(erp->count(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE")), 0);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

}  // namespace
