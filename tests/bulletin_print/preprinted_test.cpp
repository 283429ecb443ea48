// The pre-printed bulletin: every value at its line and column in its style, sheets and
// continuation letters, the running credit total, the back page's figures, the two-decimal cut.
#include <algorithm>
#include <iterator>

#include "bulletin_core/readers.h"
#include "bulletin_core/rules.h"
#include "bulletin_print/prints.h"
#include "printtest.h"

namespace {

using textprint::StyleFlag;
using textprint::Styles;

enum class Op { Imp, ImpF, ImpD };

struct Placed {
    int line;
    int column;  // as the form gives it: the start, or for ImpD the column after the text
    Op op;
    Styles style;
    const char* text;
};

const Styles kDefault{};
const Styles kNormal = StyleFlag::Normal;
const Styles kCondensed = StyleFlag::Comp17;

// The run that `p` describes, or a failure naming what is there instead.
void expectPlaced(const textprint::Page& page, const Placed& p) {
    const QString text = QString::fromUtf8(p.text);
    const int start = p.op == Op::ImpD ? p.column - static_cast<int>(text.size()) : p.column;
    QStringList onLine;
    for (const auto& r : page.runs) {
        if (r.line != p.line) continue;
        if (r.column == start && r.text == text) {
            EXPECT_EQ(r.style, p.style) << "line " << p.line << " column " << p.column;
            return;
        }
        onLine << QStringLiteral("%1:'%2'").arg(r.column).arg(r.text);
    }
    ADD_FAILURE() << "line " << p.line << " column " << p.column << ": '" << p.text << "' not placed; the line has "
                  << onLine.join(u' ').toStdString();
}

// The text of the run that starts at (line, column), or a null string.
QString runAt(const textprint::Page& page, int line, int column) {
    for (const auto& r : page.runs)
        if (r.line == line && r.column == column) return r.text;
    return {};
}

QString lineText(const textprint::Page& page, int line) {
    const QStringList lines = textprint::textLines(page);
    return line <= lines.size() ? lines[line - 1] : QString();
}

class PreprintedTest : public PrintTest {};

TEST_F(PreprintedTest, PlacesEveryValueOfTheSheetAndOfTheBackPage) {
    erp->ensureSpeciesCatalogue();
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.ESPECIE_GADO\" SET DESCRICAO = 'VACA DE CORTE PRENHE' WHERE ID_ESPECIE_GADO = 2"));
    const qint64 b = erp->addBulletin({.day = day, .number = 7});
    setExits(b, 1, QStringLiteral("DOAÇÃO"), 2, QStringLiteral("MORTE"), 3);
    // The previous bulletin is number 6 of the bulletin's own year.
    erp->addBulletin({.day = day.addDays(-1), .number = 6, .balance = 12});
    erp->addBulletin({.day = QDate(QDate::currentDate().year() + 1, 1, 2), .number = 6, .balance = 99});
    erp->addPurchase({.day = day, .items = {{.species = Erp::kBoi, .heads = 10, .unitValue = 1234.5, .weight = 2500.25}}});
    erp->addPurchase({.day = day, .items = {{.species = Erp::kVaca, .heads = 4, .unitValue = 0, .weight = 0}}});
    // Another state, special regime: taxed 850 + 150 of producer ICMS, capped at 12 % of it.
    erp->setSchedule(Erp::kBoi, QStringLiteral("MS"), 10);
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .specialRegime = true,
                      .items = {{.species = Erp::kBoi, .heads = 5, .unitValue = 170, .weight = 1000}},
                      .producerRate = 15000.0 / 850});
    erp->addCertificate(b, 1, QStringLiteral("MG"), 55.5, QStringLiteral("C-77"));
    erp->addCertificate(b, 0, QStringLiteral("GO"), 30, QStringLiteral("C-88"));

    openScreen();
    const auto pages = printPreprinted(b);
    ASSERT_EQ(pages.size(), 2u);
    const textprint::Page& sheet = pages[0];
    EXPECT_EQ(sheet.format.lines, 72);
    EXPECT_EQ(sheet.format.columns, 80);
    EXPECT_EQ(sheet.format.pitch, 10);
    EXPECT_EQ(sheet.format.linesPerInch, 6);

    const Placed front[] = {
        {3, 70, Op::Imp, kDefault, "007"},
        {3, 75, Op::Imp, kDefault, "2025"},
        {7, 8, Op::Imp, kDefault, "FRIGORÍFICO UM"},
        {7, 61, Op::Imp, kDefault, "123.456.789.110"},
        {9, 8, Op::Imp, kDefault, "RUA DAS ACÁCIAS 120"},
        {9, 61, Op::Imp, kDefault, "12345678000190"},
        {11, 32, Op::Imp, kDefault, "BARRETOS - SP"},
        {11, 61, Op::Imp, kDefault, "1011-2/01"},
        {13, 52, Op::Imp, kDefault, "BOVINOS"},
        {15, 31, Op::Imp, kDefault, "X"},
        {15, 67, Op::Imp, kDefault, "05"},
        {15, 71, Op::Imp, kDefault, "03"},
        {15, 74, Op::Imp, kDefault, "2025"},
        {19, 28, Op::ImpD, kNormal, "42"},
        {19, 31, Op::Imp, kDefault, "2003"},
        // same-state rows
        {29, 7, Op::ImpF, kCondensed, "BOI"},
        {29, 18, Op::ImpD, kNormal, "10"},
        {29, 28, Op::ImpD, kNormal, "1.234,50"},
        {29, 40, Op::ImpD, kNormal, "12.345,00"},
        {29, 52, Op::ImpD, kNormal, "2.500,3"},
        {29, 75, Op::ImpD, kNormal, "1.481,40"},
        {30, 7, Op::ImpF, kCondensed, "VACA DE CORT"},
        {30, 18, Op::ImpD, kNormal, "4"},
        {30, 40, Op::ImpD, kNormal, "0,00"},
        {30, 75, Op::ImpD, kNormal, "0,00"},
        // certificate II on the next free line
        {31, 56, Op::ImpF, kNormal, "C-77"},
        {31, 64, Op::ImpF, kNormal, "MG"},
        {31, 75, Op::ImpD, kNormal, "55,50"},
        {47, 18, Op::ImpD, kNormal, "14"},
        {47, 40, Op::ImpD, kNormal, "12.345,00"},
        {47, 52, Op::ImpD, kNormal, "2.500,3"},
        {47, 75, Op::ImpD, kNormal, "1.536,90"},
        // other-state row: taxed 1.000,00, unit 200,00, credit capped at 120,00
        {53, 7, Op::ImpF, kCondensed, "BOI"},
        {53, 18, Op::ImpD, kNormal, "5"},
        {53, 28, Op::ImpD, kNormal, "200,00"},
        {53, 40, Op::ImpD, kNormal, "1.000,00"},
        {53, 52, Op::ImpD, kNormal, "1.000,0"},
        {53, 75, Op::ImpD, kNormal, "120,00"},
        {54, 56, Op::ImpF, kNormal, "C-88"},
        {54, 75, Op::ImpD, kNormal, "30,00"},
        {70, 18, Op::ImpD, kNormal, "5"},
        {70, 40, Op::ImpD, kNormal, "1.000,00"},
        {70, 52, Op::ImpD, kNormal, "1.000,0"},
        {70, 75, Op::ImpD, kNormal, "150,00"},
    };
    for (const auto& p : front) expectPlaced(sheet, p);
    // Zero columns stay blank, a single sheet has no letter, third parties are not marked,
    // certificates IV print no state.
    QList<int> row2;
    for (const auto& r : sheet.runs)
        if (r.line == 30) row2 << r.column;
    EXPECT_EQ(row2, (QList<int>{7, 17, 36, 71}));
    EXPECT_TRUE(runAt(sheet, 3, 73).isNull());
    EXPECT_TRUE(runAt(sheet, 15, 48).isNull());
    EXPECT_TRUE(runAt(sheet, 54, 64).isNull());

    // Back page: A 12, entries 14 + 5, C 31, slaughtered 19, exits 1 + 2 + 3, D 25, E 6.
    const Placed back[] = {
        {5, 22, Op::Imp, kDefault, "006"},
        {5, 72, Op::ImpD, kNormal, "012"},
        {7, 61, Op::ImpD, kNormal, "014"},
        {9, 61, Op::ImpD, kNormal, "005"},
        {12, 61, Op::ImpD, kNormal, "019"},
        {14, 73, Op::ImpD, kNormal, "031"},
        {16, 62, Op::ImpD, kNormal, "019"},
        {18, 62, Op::ImpD, kNormal, "001"},
        {20, 20, Op::ImpF, kNormal, "DOAÇÃO"},
        {20, 62, Op::ImpD, kNormal, "002"},
        {21, 20, Op::ImpF, kNormal, "MORTE"},
        {21, 62, Op::ImpD, kNormal, "003"},
        {25, 62, Op::ImpD, kNormal, "025"},
        {27, 72, Op::ImpD, kNormal, "006"},
        {57, 17, Op::Imp, kDefault, "5"},
        {57, 22, Op::ImpF, kNormal, "MARÇO"},
        {57, 34, Op::ImpF, kNormal, "2025"},
    };
    for (const auto& p : back) expectPlaced(pages[1], p);
    EXPECT_EQ(screen->prints->carried.uf, QStringLiteral("MS"));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// A certificate number longer than its columns is cut before the next field, which keeps its
// own columns with a blank between.
TEST_F(PreprintedTest, LongCertificateNumbersStayInTheirColumns) {
    const qint64 b = erp->addBulletin({.day = day, .number = 1});
    erp->addCertificate(b, 1, QStringLiteral("SP"), 1234.56, QStringLiteral("CERT-001234567890123"));
    erp->addCertificate(b, 0, QStringLiteral("GO"), 12345.67, QStringLiteral("CERTIFICADO-IV-99"));
    openScreen();
    const auto pages = printPreprinted(b);
    ASSERT_FALSE(pages.empty());
    const Placed cases[] = {
        {29, 56, Op::ImpF, kNormal, "CERT-00"},
        {29, 64, Op::ImpF, kNormal, "SP"},
        {29, 75, Op::ImpD, kNormal, "1.234,56"},
        {53, 56, Op::ImpF, kNormal, "CERTIFICA"},
        {53, 75, Op::ImpD, kNormal, "12.345,67"},
    };
    for (const auto& p : cases) expectPlaced(pages[0], p);
    // The printed line keeps a blank between the fields.
    EXPECT_TRUE(lineText(pages[0], 29).contains(QStringLiteral("CERT-00 SP 1.234,56"))) << lineText(pages[0], 29).toStdString();
    EXPECT_TRUE(lineText(pages[0], 53).contains(QStringLiteral("CERTIFICA 12.345,67"))) << lineText(pages[0], 53).toStdString();
}

// A credit too wide to keep a blank after the state (II) or the number (IV) is printed condensed,
// whole, ending on its column; one that fits stays in the normal pitch.
TEST_F(PreprintedTest, WideCertificateCreditsGoCondensedAndKeepClearOfTheFieldBefore) {
    const qint64 b = erp->addBulletin({.day = day, .number = 1});
    erp->addCertificate(b, 1, QStringLiteral("SP"), 9999.99, QStringLiteral("C1"));
    erp->addCertificate(b, 1, QStringLiteral("SP"), 10000, QStringLiteral("C2"));
    erp->addCertificate(b, 0, QStringLiteral("GO"), 99999.99, QStringLiteral("CERTIFICA"));
    erp->addCertificate(b, 0, QStringLiteral("GO"), 123456.78, QStringLiteral("CERTIFICA"));
    openScreen();
    const auto pages = printPreprinted(b);
    ASSERT_FALSE(pages.empty());
    struct Case {
        const char* text;
        Styles style;
        int firstFreeColumn;
    };
    const Case cases[] = {
        {"9.999,99", kNormal, 67},
        {"10.000,00", kCondensed, 67},
        {"99.999,99", kNormal, 66},
        {"123.456,78", kCondensed, 66},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto run = std::find_if(pages[0].runs.begin(), pages[0].runs.end(),
                                      [&](const textprint::Run& r) { return r.text == text; });
        ASSERT_NE(run, pages[0].runs.end()) << c.text;
        EXPECT_EQ(run->style, c.style) << c.text;
        EXPECT_GE(run->column, c.firstFreeColumn) << c.text;
        // It ends on column 75 at the latest: its width in the sheet's 10-per-inch columns.
        const double width = static_cast<double>(text.size()) * (c.style == kCondensed ? 10.0 / 17.0 : 1.0);
        EXPECT_LE(run->column + width, 75.0 + 1e-9) << c.text;
        EXPECT_GT(run->column + width, 74.0) << c.text;
    }
}

TEST_F(PreprintedTest, AnEmptyBulletinOfAnotherCompanyPrintsZeroTotalsAndANegativeBalance) {
    erp->addCompany({.code = 3, .uf = QStringLiteral("GO"), .name = QStringLiteral("TERCEIRO")});
    const qint64 b = erp->addBulletin({.company = 3, .day = day, .number = 1});
    setExits(b, 2, QString(), 0, QString(), 0);
    openScreen();
    screen->DBLookupComboBox1->setKeyValue(3);
    const auto pages = printPreprinted(b);
    ASSERT_EQ(pages.size(), 2u);  // one sheet, then the back page on its own
    const Placed cases[] = {
        {3, 70, Op::Imp, kDefault, "001"},
        {15, 48, Op::Imp, kDefault, "X"},  // the selected company is not the session's
        {47, 18, Op::ImpD, kNormal, "0"},
        {47, 40, Op::ImpD, kNormal, "0,00"},
        {47, 52, Op::ImpD, kNormal, "0,0"},
        {47, 75, Op::ImpD, kNormal, "0,00"},
        {70, 75, Op::ImpD, kNormal, "0,00"},
    };
    for (const auto& p : cases) expectPlaced(pages[0], p);
    EXPECT_TRUE(runAt(pages[0], 15, 31).isNull());
    for (int line = 29; line <= 45; ++line) EXPECT_TRUE(lineText(pages[0], line).isEmpty()) << line;
    // No previous bulletin: no balance brought forward; D 2 and E -2.
    EXPECT_TRUE(lineText(pages[1], 5).isEmpty());
    expectPlaced(pages[1], {14, 73, Op::ImpD, kNormal, "000"});
    expectPlaced(pages[1], {25, 62, Op::ImpD, kNormal, "002"});
    expectPlaced(pages[1], {27, 72, Op::ImpD, kNormal, "-002"});
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(PreprintedTest, SheetsCarryContinuationLettersAndEveryRowOnce) {
    struct Case {
        int certII;
        QList<double> certIV;
        QStringList letters;         // per sheet; empty: one sheet without a letter
        QStringList lowerCredit;     // line 70, column 75, per sheet
    };
    QList<double> lower(16, 6.25);
    lower << 50;
    const Case cases[] = {
        {16, {}, {}, {QStringLiteral("0,00")}},
        {17, {}, {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("0,00"), QStringLiteral("0,00")}},
        {40, lower, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         {QStringLiteral("100,00"), QStringLiteral("150,00"), QStringLiteral("150,00")}},
        {1, {}, {}, {QStringLiteral("0,00")}},  // after a print with letters
    };
    QList<qint64> bulletins;
    int number = 10;
    for (const auto& c : cases) {
        const qint64 b = erp->addBulletin({.day = day, .number = number++});
        for (int i = 1; i <= c.certII; ++i)
            erp->addCertificate(b, 1, QStringLiteral("MG"), 1, QStringLiteral("II-%1").arg(i, 2, 10, QLatin1Char('0')));
        for (int i = 0; i < c.certIV.size(); ++i)
            erp->addCertificate(b, 0, QStringLiteral("GO"), c.certIV[i], QStringLiteral("IV-%1").arg(i + 1));
        bulletins << b;
    }
    openScreen();
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.certII);
        const auto pages = printPreprinted(bulletins[k]);
        const int sheets = std::max<int>(1, static_cast<int>(c.letters.size()));
        ASSERT_EQ(static_cast<int>(pages.size()), sheets + 1);
        EXPECT_EQ(runAt(pages[0], 3, 73).isNull(), c.letters.isEmpty());
        QStringList seen;
        for (int s = 0; s < sheets; ++s) {
            const auto& page = pages[static_cast<size_t>(s)];
            EXPECT_EQ(runAt(page, 3, 73), c.letters.isEmpty() ? QString() : c.letters[s]);
            EXPECT_EQ(runAt(page, 70, 75 - static_cast<int>(c.lowerCredit[s].size())), c.lowerCredit[s]);
            for (const auto& r : page.runs)
                if (r.column == 56 && r.line >= 29 && r.line <= 44 && r.text.startsWith(QLatin1String("II-"))) seen << r.text;
            // The upper credit total is of the sheet alone: one per certificate on it.
            const int onSheet = static_cast<int>(std::count_if(page.runs.begin(), page.runs.end(), [](const auto& r) {
                return r.column == 56 && r.line >= 29 && r.line <= 45;
            }));
            const QString upperCredit = QStringLiteral("%1,00").arg(onSheet);
            EXPECT_EQ(runAt(page, 47, 75 - static_cast<int>(upperCredit.size())), upperCredit) << "sheet " << s + 1;
        }
        // Every certificate exactly once, in order, sixteen to a block.
        EXPECT_EQ(seen.size(), c.certII);
        for (int i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], QStringLiteral("II-%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(PreprintedTest, TheProducerInvoiceSummaryFollowsTheSlaughterKind) {
    // Through the database: three consecutive invoices of one order, then a lookup that finds none.
    const auto p = erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .producerInvoices = 3,
                                     .firstInvoiceNumber = 501, .producerSerie = QStringLiteral("U")});
    auto s = bulletincore::readProducerInvoices(nullptr, p.order, p.producer, p.farm, QStringLiteral("P"));
    EXPECT_EQ(s.numbers, QStringLiteral("501 a 503"));
    EXPECT_EQ(s.uf, QStringLiteral("MS"));
    EXPECT_EQ(s.serie, QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(s.totalBase, 10000);
    // "Todos" ("T") looks for orders of others only.
    s = bulletincore::readProducerInvoices(nullptr, p.order, p.producer, p.farm, QStringLiteral("T"));
    EXPECT_EQ(s.numbers, QStringLiteral("0"));
    EXPECT_TRUE(s.uf.isEmpty());
    EXPECT_DOUBLE_EQ(s.totalBase, 0);
    EXPECT_EQ(s.issued.date(), QDate(1899, 12, 30));
}

}  // namespace
