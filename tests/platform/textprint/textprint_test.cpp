#include <gtest/gtest.h>

#include "support/pdfprobe.h"
#include "platform/core/error.h"
#include "platform/report/render.h"
#include "platform/textprint/escp.h"
#include "platform/textprint/pagepicture.h"
#include "platform/textprint/textdocument.h"
#include "support/tempdir.h"

using namespace textprint;

namespace {

PageFormat form72x80() {
    PageFormat f;
    f.lines = 72;
    f.columns = 80;
    f.pitch = 10;
    return f;
}

TextDocument openDocument(const PageFormat& f = form72x80()) {
    TextDocument d;
    d.setFormat(f);
    d.open();
    return d;
}

TEST(TextPlacing, ImpStartsAtTheColumnAndImpDEndsJustBeforeIt) {
    TextDocument d = openDocument();
    d.imp(3, 70, "007");
    d.imp(3, 73, "A");
    d.imp(3, 75, "2025");
    d.impD(19, 28, "12", StyleFlag::Normal);
    d.impD(20, 28, "7", StyleFlag::Normal);  // one character: on the column before
    d.impD(47, 40, "1.234,50", StyleFlag::Normal);
    d.impF(29, 56, "123456", StyleFlag::Normal);
    const QStringList lines = textLines(d.pages().front());
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[2], QString(69, ' ') + "007A 2025");  // columns 70-72, 73, 75-78
    EXPECT_EQ(lines[18].indexOf("12"), 25);  // columns 26 and 27
    EXPECT_EQ(lines[19].indexOf("7"), 26);   // column 27
    EXPECT_EQ(lines[46], QString(31, ' ') + "1.234,50");  // columns 32..39
    EXPECT_EQ(lines[28].indexOf("123456"), 55);
}

TEST(TextPlacing, CondensedTextTakesItsOwnWidthAndEdgesCut) {
    TextDocument d = openDocument();
    // Twelve characters at 17 cpi take a little over seven columns: the quantity right-aligned
    // at column 18 still starts on its own column.
    d.impF(29, 7, "NOVILHA PRECOCE", StyleFlag::Comp17);
    d.impD(29, 18, "10", StyleFlag::Normal);
    d.imp(30, 78, "ABCDEF");    // past the right edge: cut at column 80
    d.impD(31, 3, "ABCDE", {});  // starts before column 1: its head is cut
    d.imp(0, 1, "NOWHERE");      // above the first line: not printed
    const Page& p = d.pages().front();
    const auto segs = lineSegments(p, 29);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].blanks, 6);
    EXPECT_EQ(segs[0].text, QString("NOVILHA PRECOCE"));  // the form cuts names, not the printer
    // 6 columns + 15 condensed characters = 6 * 102 + 15 * 60 units; column 16 is at 1530.
    EXPECT_EQ(segs[1].blanks, 1);
    EXPECT_EQ(segs[1].text, QString("10"));
    const QStringList lines = textLines(p);
    EXPECT_EQ(lines[29], QString(77, ' ') + "ABC");
    EXPECT_EQ(lines[30], QString("DE"));
    EXPECT_FALSE(lines.join("").contains("NOWHERE"));
}

TEST(TextPlacing, FormatsPagesAndRefusesWhatCannotPrint) {
    TextDocument d;
    EXPECT_THROW(d.imp(1, 1, "x"), core::Error);  // not opened
    PageFormat bad = form72x80();
    bad.pitch = 11;
    EXPECT_THROW(d.setFormat(bad), core::Error);
    bad = form72x80();
    bad.linesPerInch = 7;
    EXPECT_THROW(d.setFormat(bad), core::Error);

    d = openDocument();
    d.imp(1, 1, "FRENTE");
    PageFormat landscape = form72x80();
    landscape.lines = 50;
    landscape.columns = 215;
    landscape.pitch = 17;
    landscape.landscape = true;
    d.setFormat(landscape);  // the filled page keeps its format
    d.newPage();
    d.impD(10, 215, "1.000,00", StyleFlag::Comp17);
    d.close();
    EXPECT_THROW(d.imp(1, 1, "x"), core::Error);
    ASSERT_EQ(d.pages().size(), 2u);
    EXPECT_EQ(d.pages()[0].format.lines, 72);
    EXPECT_EQ(d.pages()[1].format.columns, 215);
    EXPECT_EQ(textLines(d.pages()[1])[9], QString(206, ' ') + "1.000,00");
}

TEST(PrinterBytes, StylesAreSwitchedOnAndResetAroundTheirText) {
    TextDocument d = openDocument();
    PageFormat f = form72x80();
    f.lines = 2;
    d.setFormat(f);
    d.imp(1, 3, "São");
    d.impF(2, 1, "Boi", StyleFlag::Comp17 | StyleFlag::Bold);
    d.imp(2, 10, "x");
    d.close();
    EscapeTable t = EscapeTable::customEpson();
    t.absolutePosition.clear();  // a model that reaches its runs with blanks only
    QByteArray expected;
    expected += "\x1b@";                // initialise
    expected += "\x1b" "2";             // 1/6 inch
    expected += "\x12\x1bP";            // 10 cpi
    expected += "  Sao\r\n";
    expected += "\x1bP\x1b\x0f";        // 17 cpi
    expected += "\x1b" "E";             // bold
    expected += "Boi";
    expected += escapeBytes(t.reset);   // everything off
    // 3 condensed characters = 180 units; column 10 is at 918: 8 blanks of 102.
    expected += QByteArray(8, ' ') + "x\r\n";
    EXPECT_EQ(encode(d, t), expected);
}

// Where whole blanks cannot land on a run's column (after condensed or expanded text), the
// Epson model moves the head with ESC $ nL nH (1/60 inch from the left margin, nearest).
TEST(PrinterBytes, RunsOffTheBlankGridArePlacedWithTheAbsolutePosition) {
    const QByteArray esc = "\x1b$";
    const struct {
        const char* what;
        int pitch;
        std::vector<textprint::Run> runs;
        QByteArray line;  // the bytes of line 1 between the page set-up and its CR LF
    } cases[] = {
        {"whole blanks land on the column: no position",
         10, {{1, 1, "AB", {}}, {1, 5, "C", {}}}, "AB  C"},
        {"after condensed text: 3 x 60 units, column 10 at 918 = 54/60",
         10, {{1, 1, "Boi", StyleFlag::Comp17}, {1, 10, "x", {}}},
         "\x1bP\x1b\x0f" "Boi" "\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0" + esc + QByteArray("\x36\x00", 2) + "x"},
        {"past 255/60 inch: column 70 at 7038 = 414/60",
         10, {{1, 1, "A", StyleFlag::Comp17}, {1, 70, "9", {}}},
         "\x1bP\x1b\x0f" "A" "\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0" + esc + QByteArray("\x9e\x01", 2) + "9"},
        {"after a position the next run is measured from where the head stands",
         10, {{1, 1, "A", StyleFlag::Comp17}, {1, 3, "B", {}}, {1, 5, "C", {}}},
         "\x1bP\x1b\x0f" "A" "\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0" + esc + QByteArray("\x0c\x00", 2) + "B C"},
        {"a position between sixtieths goes to the nearest: 17 cpi column 5 at 240 = 14/60",
         17, {{1, 1, "AB", StyleFlag::Normal}, {1, 5, "C", {}}},
         "\x12\x1bP" "AB" "\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0\x1bP\x1b\x0f" + esc + QByteArray("\x0e\x00", 2) + "C"},
    };
    const EscapeTable t = EscapeTable::customEpson();
    ASSERT_EQ(escapeBytes(t.reset), QByteArray("\x1bP\x12\x14\x1b" "5\x1b" "F\x1b-0"));
    for (const auto& c : cases) {
        PageFormat f = form72x80();
        f.lines = 1;
        f.pitch = c.pitch;
        TextDocument d = openDocument(f);
        for (const textprint::Run& r : c.runs) d.impF(r.line, r.column, r.text, r.style);
        d.close();
        const QByteArray bytes = encode(d, t);
        const QByteArray setUp = escapeBytes(t.initialize) + escapeBytes(t.sixthsSpacing) +
                                 escapeBytes(c.pitch == 17 ? t.pitch17 : t.pitch10);
        EXPECT_EQ(bytes, setUp + c.line + "\r\n") << c.what;
    }
}

TEST(PrinterBytes, EveryPageTakesItsFullLineCount) {
    TextDocument d = openDocument();
    d.imp(72, 1, "fim");
    d.newPage();
    d.newPage();
    const QByteArray bytes = encode(d, EscapeTable::customEpson());
    EXPECT_EQ(bytes.count("\r\n"), 3 * 72);
    EXPECT_TRUE(bytes.contains("fim\r\n"));
}

// Continuous stationery: text placed past the form's last line makes no page break; it runs
// on into the next form, and the next page starts on the form after that one.
TEST(PrinterBytes, APageRunsOnIntoTheNextForm) {
    TextDocument d = openDocument();
    d.imp(70, 1, "antes");
    d.imp(75, 1, "depois");
    d.newPage();
    d.imp(1, 1, "seguinte");
    d.close();
    const Page& first = d.pages().front();
    EXPECT_EQ(sheetLines(first), 2 * 72);
    const QStringList lines = textLines(first);
    ASSERT_EQ(lines.size(), 2 * 72);
    EXPECT_EQ(lines[69], QStringLiteral("antes"));
    EXPECT_EQ(lines[74], QStringLiteral("depois"));
    EXPECT_EQ(sheetLines(d.pages().back()), 72);

    const QByteArray bytes = encode(d, EscapeTable::customEpson());
    EXPECT_EQ(bytes.count("\r\n"), 3 * 72);
    EXPECT_EQ(bytes.indexOf("seguinte") - bytes.indexOf("depois"), QByteArray("depois").size() + 69 * 2 + 2);

    testsupport::TempDir dir;
    const QString pdf = dir.path("runs-on.pdf");
    report::writePdf(toReportDocument(d, Paper()), pdf);
    const probe::PdfText text = probe::readPdf(pdf);
    ASSERT_EQ(text.pages.size(), 3u);
    EXPECT_EQ(text.count(QStringLiteral("antes"), 1), 1);
    EXPECT_EQ(text.count(QStringLiteral("depois"), 2), 1);
    EXPECT_EQ(text.count(QStringLiteral("seguinte"), 3), 1);
    const double line = 25.4 / 6 * gridScale(first.format, Paper());
    EXPECT_NEAR(text.find(QStringLiteral("depois"), 2).yMin, text.find(QStringLiteral("seguinte"), 3).yMin + 2 * line, 0.3);
}

TEST(PrinterBytes, SequencesAndTransliteration) {
    EXPECT_EQ(escapeBytes("27 80 18 20"), QByteArray("\x1bP\x12\x14"));
    EXPECT_TRUE(escapeBytes("").isEmpty());
    for (const char* bad : {"27 256", "27 x", "-1"}) EXPECT_THROW(escapeBytes(bad), core::Error) << bad;
    EXPECT_EQ(transliterate(QString::fromUtf8("AÇÃO São Paulo, Goiânia, nº 1, ÀÉÍÓÚÜ àéíóúü ñ €")),
              QByteArray("ACAO Sao Paulo, Goiania, no 1, AEIOUU aeiouu n ?"));
}

TEST(PrinterBytes, PrinterNamesPickTheDriverFamily) {
    const struct {
        const char* name;
        PrinterFamily family;
    } cases[] = {
        {"HP LaserJet 1020", PrinterFamily::Graphic},
        {"Epson LX-300+", PrinterFamily::EpsonDotMatrix},
        {"EPSON Stylus C45", PrinterFamily::Graphic},  // the graphic markers come first
        {"Epson LX-300 USB", PrinterFamily::Graphic},
        {"okidata 320", PrinterFamily::EpsonDotMatrix},
        {"Rima XT-180", PrinterFamily::Rima},
        {"Emilia PS", PrinterFamily::Rima},
        {"Generic PCL 6", PrinterFamily::HpPcl},
        {"Bematech MP-4200", PrinterFamily::Roll40},
        {"Impressora do escritório", PrinterFamily::Graphic},
    };
    for (const auto& c : cases) EXPECT_EQ(printerFamily(c.name), c.family) << c.name;
}

TEST(PagePicture, RunsLandOnTheirLineAndColumnInThePdf) {
    TextDocument d = openDocument();
    d.imp(3, 70, "007");
    d.impD(47, 40, "1.234,50", StyleFlag::Normal);
    d.impF(57, 22, "MARÇO", StyleFlag::Normal);
    // After condensed text the next run still starts on its own column in the picture (a
    // character grid would round the gap up to whole blanks and let "10" cross column 18).
    d.impF(29, 7, "BOI", StyleFlag::Comp17);
    d.impD(29, 18, "10", StyleFlag::Normal);
    d.close();
    Paper paper;  // A4, 10 mm margins: 8 x 12 inches shrink to fit 277 mm
    const double scale = gridScale(d.pages().front().format, paper);
    EXPECT_NEAR(scale, 277.0 / (12 * 25.4), 1e-9);

    testsupport::TempDir dir;
    const QString pdf = dir.path("form.pdf");
    report::writePdf(toReportDocument(d, paper), pdf);
    const probe::PdfText text = probe::readPdf(pdf);
    ASSERT_EQ(text.pages.size(), 1u);
    EXPECT_NEAR(text.pages[0].width(), 210.0, 0.5);
    const double column = 2.54 * scale, line = 25.4 / 6 * scale;
    const struct {
        const char* word;
        int line, column;
    } cases[] = {{"007", 3, 70}, {"1.234,50", 47, 32}, {"MARÇO", 57, 22}, {"10", 29, 16}};
    for (const auto& c : cases) {
        const probe::Word w = text.find(QString::fromUtf8(c.word));
        EXPECT_NEAR(w.xMin, 10.0 + (c.column - 1) * column, 0.2) << c.word;
        EXPECT_NEAR(w.xMax - w.xMin, QString::fromUtf8(c.word).size() * column, 0.2) << c.word;
        EXPECT_GT(w.yMax, 10.0 + (c.line - 1) * line) << c.word;
        EXPECT_LT(w.yMin, 10.0 + c.line * line) << c.word;
    }
}

}  // namespace
