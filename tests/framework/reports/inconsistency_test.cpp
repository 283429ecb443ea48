// The accounting-inconsistency report: its layout read back from the PDF, descriptions that
// grow their row, and printing on a given printer or through the print dialog.
#include <set>

#include "framework/inconsistencyreport.h"
#include "platform/db/query.h"
#include "reportstest.h"

namespace {

// Prints the report from a small database to PDF, reads the words back and compares their
// positions in millimetres from the page's top left corner, with these two offsets added to the
// layout's own coordinates. SetUp fills two rows and opens the query that the tests hand to the
// print functions; the first row has a long description with a blank line, the second a single
// word. The tests cover the fixed layout, the growth of the long row, and the choice between a
// given printer and the dialog.
constexpr double kLeft = 6.35, kTop = 6.35;

class InconsistencyTest : public ReportsTest {
protected:
    // Declared before q on purpose: members are destroyed in reverse order, so the query goes
    // before the database it reads.
    std::unique_ptr<NativeDb> data;
    db::Query q;

    void SetUp() override {
        ReportsTest::SetUp();
        // This is global state printed in the footer, where the layout test looks for "Produto";
        // TearDown empties it so that it does not reach other tests.
        reportout::setProductNameLine(QStringLiteral("Produto Teste"));
        // A description longer than the grid's 250 characters, with a blank line kept.
        QString words;
        // The words conta0 to conta39 with their spaces take 310 characters. With "Começo " in
        // front, ÚLTIMA starts after 317 characters, well past the 250 of the short description.
        for (int i = 0; i < 40; ++i) words += QStringLiteral("conta%1 ").arg(i);
        words += QStringLiteral("ÚLTIMA");
        data = std::make_unique<NativeDb>(
            QStringLiteral("CREATE TABLE INCONSISTENCIA (CODIGO_EMPRESA NUMBER, DATA DATE, CHAVE NUMBER,"
                           " ESPECIE VARCHAR2(30), DOCUMENTO VARCHAR2(30), DESCRICAO_ERRO VARCHAR2(4000));"
                           "INSERT INTO INCONSISTENCIA VALUES (12, '2025-03-15 00:00:00', 4711, 'Entrada', 'DOC-123',"
                           " 'Começo %1' || char(10) || char(10) || 'Fim');"
                           "INSERT INTO INCONSISTENCIA VALUES (12, '2025-03-15 00:00:00', 4712, 'Pagamento', 'DUP-9',"
                           " 'Marcador');")
                .arg(words));
        // i.* brings the full DESCRICAO_ERRO along with the shortened DESCRICAO. The dates are
        // equal, so ESPECIE decides the order and Entrada (4711) comes before Pagamento (4712).
        q.sql().add(QStringLiteral("SELECT i.*, substr(i.descricao_erro, 1, 250) descricao"));
        q.sql().add(QStringLiteral("FROM INCONSISTENCIA i ORDER BY i.data, i.especie"));
        q.open();
    }
    void TearDown() override {
        reportout::setProductNameLine({});
        ReportsTest::TearDown();
    }
};

TEST_F(InconsistencyTest, LayoutLandsAtItsMillimetres) {
    const QString path = tmp.path(QStringLiteral("inconsistencias.pdf"));
    printInconsistencyReportToPdf(&q, QStringLiteral("FRIGORÍFICO MODELO"), QStringLiteral("15/03/2025 a 15/03/2025"),
                                  path);
    const auto pdf = read(path);
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width(), 210.079, 0.4);
    EXPECT_NEAR(pdf.pages[0].height(), 296.863, 0.4);
    // The first row is placed from the top, 6.35 + 38.1 = 44.45, and the footer from the bottom
    // edge of the page, at 272.786.
    const double row1 = kTop + 38.1, footer = 296.863 - 19.05 - 5.027;
    // When right is true, x is the word's right edge, as the left edge of right-aligned text moves
    // with its width. "12", for example, must end at 6.35 + 0.529 + 11.113 = 17.992. y is the top
    // of the word.
    struct Where {
        const char* word;
        double x;
        bool right;
        double y;
    };
    const Where cases[] = {
        {"Contabilização", kLeft + 99.748 + 97.102, true, kTop + 11.377},
        {"Empresa:", kLeft + 0.794, false, kTop + 20.638},
        {"FRIGORÍFICO", kLeft + 15.610, false, kTop + 20.638},
        {"Período:", kLeft + 2.117, false, kTop + 25.400},
        {"Empresa", kLeft + 0.794, false, kTop + 33.338},
        {"Data", kLeft + 13.229, false, kTop + 33.338},
        {"Chave", kLeft + 40.217, false, kTop + 33.338},
        {"Espécie", kLeft + 49.477, false, kTop + 33.338},
        {"Documento", kLeft + 86.519, false, kTop + 33.338},
        {"Descrição", kLeft + 107.950, false, kTop + 33.338},
        {"12", kLeft + 0.529 + 11.113, true, row1},
        {"4711", kLeft + 30.956 + 17.463, true, row1},
        {"Entrada", kLeft + 49.213, false, row1},
        {"DOC-123", kLeft + 86.519, false, row1},
        {"Começo", kLeft + 107.950, false, row1},
        {"Produto", kLeft, false, footer + 0.529},
        {"Emissão:", kLeft + 138.377, false, footer + 0.529},
        {"Pag.:", kLeft + 178.859, false, footer + 0.529},
        {"1", kLeft + 194.998 + 7.144, true, footer + 0.529},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto w = pdf.find(QString::fromUtf8(c.word));
        EXPECT_NEAR(c.right ? w.xMax : w.xMin, c.x, kTol);
        EXPECT_NEAR(w.yMin, c.y, kTol);
    }
    // The period's two dates, then the rows' dates.
    std::vector<probe::Word> dates;
    // The same date is printed several times, so the matches are collected in the order of the
    // word list: 0 and 1 belong to the period, 2 and 3 to the rows.
    for (const auto& w : pdf.words)
        if (w.text == QStringLiteral("15/03/2025")) dates.push_back(w);
    ASSERT_EQ(dates.size(), 4u);
    EXPECT_NEAR(dates[0].xMin, kLeft + 15.610, kTol);
    EXPECT_NEAR(dates[2].xMin, kLeft + 13.229, kTol);
    EXPECT_NEAR(dates[2].yMin, row1, kTol);
    // The footer carries the day of printing, so the expected text is computed at run time.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_NEAR(pdf.find(today).xMin, kLeft + 153.723, kTol);
    EXPECT_NEAR(pdf.find(today).yMin, footer + 0.529, kTol);
}

TEST_F(InconsistencyTest, TheWholeDescriptionGrowsItsRowAndKeepsBlankLines) {
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).asString().size(), 250);  // what the grid shows
    const QString path = tmp.path(QStringLiteral("longa.pdf"));
    printInconsistencyReportToPdf(&q, QStringLiteral("EMPRESA"), QStringLiteral("x"), path);
    const auto pdf = read(path);
    const auto first = pdf.find(QStringLiteral("Começo"));
    const auto second = pdf.find(QStringLiteral("conta0"));
    const auto last = pdf.find(QStringLiteral("ÚLTIMA"));  // past the grid's 250 characters
    const auto end = pdf.find(QStringLiteral("Fim"));
    const auto next = pdf.find(QStringLiteral("Marcador"));
    // Distinct tops of the conta words, one per printed line. Rounding to 0.1 mm keeps tiny
    // differences within a line from counting as two lines.
    std::set<double> lines;
    for (const auto& w : pdf.words)
        if (w.text.startsWith(QStringLiteral("conta"))) {
            lines.insert(std::round(w.yMin * 10) / 10);
            // Wrapped words must stay inside the description column, from 114.3 to 199.761 mm plus
            // or minus the tolerance.
            EXPECT_GE(w.xMin, kLeft + 107.950 - kTol);
            EXPECT_LE(w.xMax, kLeft + 107.950 + 85.461 + kTol);
        }
    ASSERT_GE(lines.size(), 3u);  // several lines
    // The set is sorted, so the first two tops give the line height; the assertion above
    // guarantees that both exist.
    const double line = *std::next(lines.begin()) - *lines.begin();
    EXPECT_NEAR(second.yMin, first.yMin, kTol);
    // The two line feeds before "Fim" put it two line heights below ÚLTIMA; if the empty line were
    // dropped, the distance would be one.
    EXPECT_NEAR(end.yMin - last.yMin, 2 * line, kTol);  // the blank line stays
    EXPECT_NEAR(next.yMin - end.yMin, 3.704, kTol);     // the next row follows the grown one
    // The other columns of the second row have to move down together with its description.
    EXPECT_NEAR(pdf.find(QStringLiteral("4712")).yMin, next.yMin, kTol);
}

TEST_F(InconsistencyTest, PrintsOnTheGivenPrinterOrTheOneChosenInTheDialog) {
    // dialogAnswers is what the print dialog returns; it has no effect when a printer is given,
    // since the dialog must not appear then.
    struct Case {
        const char* name;
        bool givenPrinter;
        bool dialogAnswers;
        bool printed;
    };
    const Case cases[] = {
        {"given printer, no dialog", true, false, true},
        {"dialog", false, true, true},
        {"dialog cancelled", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file name of its own for each case, so that the existence check cannot be satisfied by
        // the PDF of an earlier one.
        const QString path = tmp.path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        int dialogs = 0;
        // Takes the place of the print dialog: it counts the calls and sends the output to the
        // file. The path is set even when the answer is a cancel, so a report printed in spite of
        // it would show up as a file.
        reportout::setPrinterHook([&](QPrinter& p) {
            ++dialogs;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return c.dialogAnswers;
        });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        const bool ok = printInconsistencyReport(&q, QStringLiteral("EMPRESA"), QStringLiteral("periodo"),
                                                 c.givenPrinter ? &printer : nullptr);
        EXPECT_EQ(ok, c.printed);
        EXPECT_EQ(dialogs, c.givenPrinter ? 0 : 1);
        EXPECT_EQ(QFile::exists(path), c.printed);
        if (c.printed) {
            const auto pdf = read(path);
            EXPECT_EQ(pdf.count(QStringLiteral("Contabilização")), 1);
            EXPECT_NEAR(pdf.find(QStringLiteral("Começo")).xMin, kLeft + 107.950, kTol);
        }
    }
}

}  // namespace
