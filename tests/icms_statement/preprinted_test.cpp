// The statement on the pre-printed form: figures computed row by row and placed at the
// form's lines and columns, compared line by line with the page the text sink receives.
#include "statementtest.h"

namespace {

class StatementPreprinted : public StatementTest {
protected:
    static constexpr qint64 kBoi = Erp::kBoi;

    // The footer of bulletin 1 of 05/03/2025 under the total on line `t`.
    static void expectFooter(const QStringList& lines, int t, bool withBulletin = true) {
        FormLine name, numbers;
        name.left(44, QStringLiteral("FRIGORÍFICO UM"));
        if (withBulletin) {
            name.left(134, QStringLiteral("05/03/2025"));
            numbers.right(11, QStringLiteral("001")).left(15, QStringLiteral("2025")).left(23, QStringLiteral("5"));
            numbers.left(30, QStringLiteral("3")).left(35, QStringLiteral("2025"));
        }
        const struct {
            int offset;
            QString text;
        } expected[] = {
            {1, {}},
            {2, {}},
            {3, name.text()},
            {4, numbers.text()},
            {5, FormLine().left(44, QStringLiteral("RUA DAS PALMEIRAS 100")).text()},
            {6, {}},
            {7, FormLine().left(44, QStringLiteral("CIDADE SP")).text()},
            {8, {}},
            {9, FormLine()
                    .left(44, QStringLiteral("1011-2/01"))
                    .left(66, QStringLiteral("12345678000190"))
                    .left(104, QStringLiteral("123.456.789.110"))
                    .text()},
        };
        for (const auto& e : expected) EXPECT_EQ(lines.value(t + e.offset - 1), e.text) << "line " << t + e.offset;
    }

    // The columns from 41 on of a row: municipality, state, base, rate, ICMS paid, entry
    // invoice, value of the operation (blank for a complement), ICMS incident, credit.
    static FormLine& figures(FormLine& l, const QString& city, const QString& uf, const QString& base,
                             const QString& rate, const QString& paid, const QString& nfe, const QString& operation,
                             const QString& incident, const QString& credit) {
        l.left(41, city).left(64, uf).right(91, base).left(95, rate).right(120, paid).left(126, nfe);
        l.left(137, QStringLiteral("NFF2"));
        if (!operation.isEmpty()) l.right(162, operation);
        return l.right(185, incident).right(208, credit);
    }

    // Lines that must be blank: all but those listed.
    static void expectBlankBut(const QStringList& lines, std::initializer_list<int> used) {
        for (int n = 1; n <= lines.size(); ++n) {
            if (std::find(used.begin(), used.end(), n) == used.end()) {
                EXPECT_EQ(lines[n - 1], QString()) << "line " << n;
            }
        }
    }
};

TEST_F(StatementPreprinted, AnOrdinaryASpecialRegimeAndAComplementRowWithTheirTotal) {
    erp->setSchedule(kBoi, QStringLiteral("MS"), 10);
    // Producer invoices worth 10000 at 12 % (ICMS 1200, 1080 after the 10 % discount); the entry
    // invoice at 7 % on a settlement of 12000 (ICMS 840): paid 1080, credit capped at 840.
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .items = {{.species = kBoi, .heads = 10, .unitValue = 1000}},
                      .entryRate = 7, .producerRate = 12, .firstInvoiceNumber = 700, .grossValue = 12000,
                      .entryNumber = 4711});
    // Special regime: the undiscounted 1200 is paid and credited (under the cap of 7 % of 20000).
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .specialRegime = true,
                      .items = {{.species = kBoi, .heads = 10, .unitValue = 1000}}, .entryRate = 7, .producerRate = 12,
                      .producerInvoices = 2, .firstInvoiceNumber = 801, .grossValue = 20000, .entryNumber = 4712});
    erp->addComplement({.day = day, .farmUf = QStringLiteral("MS"), .base = 1000, .rate = 12, .credited = 120,
                        .entryNumber = 4800});
    // Bought in the company's own state, or on another day: not on the statement.
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("SP"), .entryNumber = 4713});
    erp->addPurchase({.day = day.addDays(1), .farmUf = QStringLiteral("MS"), .entryNumber = 4714});
    erp->addBulletin({.day = day});
    openOn(day);

    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    FormLine ordinary, special, complement;
    ordinary.left(5, "04/03").left(15, "NFP").left(22, "A").right(39, "700");
    figures(ordinary, "CIDADE MS", "MS", "10.000,00", "12", "1.080,00", "4711", "12.000,00", "840,00", "840,00");
    special.left(5, "04/03").left(15, "NFP").left(22, "A").right(39, "801 a 802");
    figures(special, "CIDADE MS", "MS", "10.000,00", "12", "1.200,00", "4712", "20.000,00", "1.400,00", "1.200,00");
    figures(complement, "CIDADE MS", "MS", "1.000,00", "12", "120,00", "4800", {}, "120,00", "120,00");
    EXPECT_EQ(lines[2], FormLine().left(9, "2025").text());
    EXPECT_EQ(lines[4], ordinary.text());
    EXPECT_EQ(lines[5], special.text());
    EXPECT_EQ(lines[6], complement.text());
    EXPECT_EQ(lines[36], FormLine().right(208, "2.160,00").text());
    expectFooter(lines, 37);
    expectBlankBut(lines, {3, 5, 6, 7, 37, 40, 41, 42, 44, 46});

    const auto& page = printed.front().pages();
    ASSERT_EQ(page.size(), 2u);  // the form is fed out after the footer
    EXPECT_TRUE(page[1].runs.empty());
    EXPECT_EQ(page[0].format, (textprint::PageFormat{50, 215, 6, 17, {}, true}));
}

TEST_F(StatementPreprinted, ICMSDocumentsWrapInTheNumberBoxAndRowsPushTheTotalDown) {
    const QString document = QStringLiteral("1234 a 1240 e 1250 a 1260 e 99");
    QList<Erp::PurchaseKeys> purchases;
    for (int i = 0; i < 11; ++i)
        purchases << erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .entryNumber = 6000 + i});
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.ACERTO\" SET DOCUMENTO_ICMS = ?1"), {document});
    // The first settlement names its own proof: date, kind, series and municipality.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.ACERTO\" SET DATA_ICMS = ?1, ESPECIE_ICMS = 'GNRE', SERIE_ICMS = 'UNICA',"
                             " CIDADE_ICMS = 'TRÊS LAGOAS' WHERE ID_ACERTO = ?2"),
              {QDate(2025, 2, 20), purchases.first().settlement});
    erp->addBulletin({.day = day});
    openOn(day);

    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    // Each row takes three lines: "1234 a 1240", "e 1250 a", "1260 e 99"; the figures go on the third.
    FormLine first, second, third;
    first.left(5, "20/02").left(15, "GNRE").left(22, "UNI").right(39, "1234 a 1240");
    second.right(39, "e 1250 a");
    third.right(39, "1260 e 99");
    figures(third, QStringLiteral("TRÊS LAGOAS"), "MS", "10.000,00", "12", "0,00", "6000", "10.000,00", "1.200,00",
            "0,00");
    EXPECT_EQ(lines[4], first.text());
    EXPECT_EQ(lines[5], second.text());
    EXPECT_EQ(lines[6], third.text());
    FormLine last;
    last.right(39, "1260 e 99");
    figures(last, "CIDADE MS", "MS", "10.000,00", "12", "0,00", "6010", "10.000,00", "1.200,00", "0,00");
    EXPECT_EQ(lines[35], FormLine().right(39, "e 1250 a").text());
    EXPECT_EQ(lines[36], last.text());
    // No page break: the total follows the last row and the footer follows the total.
    EXPECT_EQ(lines[37], FormLine().right(208, "0,00").text());
    expectFooter(lines, 38);
    EXPECT_EQ(printed.front().pages().size(), 2u);
}

// Rows past the form's last line run on into the next form of the continuous stationery;
// none is lost, and the total and footer follow the last row there.
TEST_F(StatementPreprinted, RowsPastTheFormRunOnIntoTheNextForm) {
    constexpr int kRows = 44;
    for (int i = 0; i < kRows; ++i)
        erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .entryNumber = 7000 + i});
    erp->addBulletin({.day = day});
    openOn(day);

    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 100);  // two forms of 50 lines
    for (int i = 0; i < kRows; ++i)
        EXPECT_TRUE(lines[4 + i].contains(QString::number(7000 + i))) << "line " << 5 + i;
    const int total = 5 + kRows;  // the line after the last row
    EXPECT_EQ(lines[total - 1], FormLine().right(208, "0,00").text());
    expectFooter(lines, total);
    const report::Document pages = textprint::toReportDocument(printed.front(), TextPrintSettings().paper);
    EXPECT_EQ(pages.pageCount(), 3);  // the statement's two forms and the closing blank page
}

TEST_F(StatementPreprinted, SeveralBulletinsInThePeriodTakeTheScheduleBaseAndTheOriginICMS) {
    erp->setSchedule(kBoi, QStringLiteral("MS"), 10);
    // Credit from the settlement's origin ICMS, capped at the entry invoice's 840.
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .entryRate = 7, .firstInvoiceNumber = 701,
                      .icmsOrigem = 555, .grossValue = 12000, .entryNumber = 4711, .scheduleValue = 900});
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .entryRate = 7, .firstInvoiceNumber = 702,
                      .icmsOrigem = 1000, .grossValue = 12000, .entryNumber = 4712, .scheduleValue = 900});
    const qint64 bovinos = erp->addBulletin({.day = day});
    erp->addBulletin({.day = day.addDays(1), .number = 2, .group = Erp::kBubalinos});
    openOn(day, day.addDays(1));
    ASSERT_TRUE(screen->MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {bovinos}));

    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    // Base: 900 a head for the order's 10 heads.
    FormLine a, b;
    a.left(5, "04/03").left(15, "NFP").left(22, "A").right(39, "701");
    figures(a, "CIDADE MS", "MS", "9.000,00", "12", "555,00", "4711", "12.000,00", "840,00", "555,00");
    b.left(5, "04/03").left(15, "NFP").left(22, "A").right(39, "702");
    figures(b, "CIDADE MS", "MS", "9.000,00", "12", "1.000,00", "4712", "12.000,00", "840,00", "840,00");
    EXPECT_EQ(lines[4], a.text());
    EXPECT_EQ(lines[5], b.text());
    EXPECT_EQ(lines[36], FormLine().right(208, "1.395,00").text());
}

TEST_F(StatementPreprinted, ABuffaloStatementLeavesOutTheStateOfTheLastLookup) {
    erp->setSchedule(Erp::kBufalo, QStringLiteral("GO"), 20);
    const Erp::Item buffalo{.species = Erp::kBufalo, .heads = 2, .unitValue = 5000};
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("GO"), .items = {buffalo}, .firstInvoiceNumber = 300,
                      .entryNumber = 4900});
    const auto ms = erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .items = {buffalo}, .entryNumber = 4901});
    erp->addBulletin({.day = day, .group = Erp::kBubalinos});
    openOn(day);

    // Right after the screen opens no lookup has left a state: nothing is listed.
    QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[36], FormLine().right(208, "0,00").text());

    screen->prints->carried = bulletincore::readProducerInvoices(nullptr, ms.order, ms.producer, ms.farm, QStringLiteral("P"));
    ASSERT_EQ(screen->prints->carried.uf, QStringLiteral("MS"));
    lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    // 10000 at 12 %: 1200, 960 after the 20 % discount; the entry invoice's ICMS is 1200.
    FormLine go;
    go.left(5, "04/03").left(15, "NFP").left(22, "A").right(39, "300");
    figures(go, "CIDADE GO", "GO", "10.000,00", "12", "960,00", "4900", "10.000,00", "1.200,00", "960,00");
    EXPECT_EQ(lines[4], go.text());
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[36], FormLine().right(208, "960,00").text());
    EXPECT_EQ(screen->prints->carried.uf, QStringLiteral("GO"));  // left by the row's lookup
}

TEST_F(StatementPreprinted, TodosPrintsOrdersOfOthersOnlyAndAnOrderWithoutProducerInvoicesPrintsZero) {
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .entryNumber = 4711});
    const auto others = erp->addPurchase({.day = day, .kind = QStringLiteral("T"), .farmUf = QStringLiteral("MS"),
                                          .entryNumber = 4712});
    erp->exec(QStringLiteral("DELETE FROM \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" WHERE ID_NOTA_FISCAL_PRODUTOR IN"
                             " (SELECT ID_NOTA_FISCAL_PRODUTOR FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\""
                             " WHERE ID_ORDEM_COMPRA_GADO = ?1)"),
              {others.order});
    erp->exec(QStringLiteral("DELETE FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" WHERE ID_ORDEM_COMPRA_GADO = ?1"),
              {others.order});
    erp->addBulletin({.day = day});
    openScreen();
    screen->RadioGroup1->setItemIndex(2);  // "Todos"
    load(day);

    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    // No producer invoice: the number "0", the zero date's day and month, no state, no base.
    FormLine row;
    row.left(5, "30/12").left(15, "NFP").right(39, "0");
    figures(row, {}, {}, "0,00", "0", "0,00", "4712", "10.000,00", "1.200,00", "0,00");
    EXPECT_EQ(lines[4], row.text());
    EXPECT_EQ(lines[5], QString());
}

TEST_F(StatementPreprinted, TheProducerInvoiceSummaryTakesTheLastInvoiceAndTheSums) {
    const auto p = erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .producerInvoices = 3,
                                     .firstInvoiceNumber = 501});
    // The last invoice by number: another number, series, rate and date.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" SET NUMERO_NOTA_FISCAL_PRODUTOR = 504, SERIE = 'Z',"
                             " ALIQUOTA_ICMS = 7, DATA_EMISSAO = ?1 WHERE ID_NOTA_FISCAL_PRODUTOR = ?2"),
              {QDate(2025, 3, 1), p.producerInvoices.last()});
    bulletincore::ProducerInvoiceSummary s =
        bulletincore::readProducerInvoices(nullptr, p.order, p.producer, p.farm, QStringLiteral("P"));
    EXPECT_EQ(s.numbers, QStringLiteral("501 a 502 e 504"));
    EXPECT_EQ(s.serie, QStringLiteral("Z"));
    EXPECT_EQ(s.city, QStringLiteral("CIDADE MS"));
    EXPECT_EQ(s.uf, QStringLiteral("MS"));
    EXPECT_DOUBLE_EQ(s.totalBase, 10000);  // 3333.33 + 3333.33 + 3333.34
    EXPECT_DOUBLE_EQ(s.totalIcms, 1200);   // 400 each, as stored
    EXPECT_DOUBLE_EQ(s.rate, 7);
    EXPECT_EQ(s.issued.date(), QDate(2025, 3, 1));

    // A failing lookup leaves the summary of the previous one.
    erp->exec(QStringLiteral("ALTER TABLE \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" RENAME TO \"KAVRO_PEC.NFP_X\""));
    EXPECT_THROW(s = bulletincore::readProducerInvoices(nullptr, p.order, p.producer, p.farm, QStringLiteral("P")),
                 core::Error);
    EXPECT_EQ(s.uf, QStringLiteral("MS"));
    EXPECT_DOUBLE_EQ(s.totalIcms, 1200);
}

TEST_F(StatementPreprinted, ADatabaseErrorEndsThePrintWithoutADocument) {
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS")});
    erp->addBulletin({.day = day});
    openOn(day);
    screen->CheckBox1->setChecked(false);
    erp->exec(QStringLiteral("ALTER TABLE \"KAVRO_PEC.PAUTA_COMPRA_GADO\" RENAME TO \"KAVRO_PEC.PAUTA_X\""));
    EXPECT_THROW(screen->B_ImprimeDemonstrativoClick(), core::Error);
    EXPECT_TRUE(printed.empty());

    // The next print starts a new document.
    erp->exec(QStringLiteral("ALTER TABLE \"KAVRO_PEC.PAUTA_X\" RENAME TO \"KAVRO_PEC.PAUTA_COMPRA_GADO\""));
    const QStringList lines = printPreprinted();
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(printed.front().pages().size(), 2u);
    EXPECT_NE(lines[4], QString());
}

}  // namespace
