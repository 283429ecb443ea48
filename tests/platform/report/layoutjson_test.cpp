// Layouts written as JSON: loading, checking and printing.
#include <QBuffer>
#include <QDate>
#include <gtest/gtest.h>

#include "support/reportfixture.h"
#include "platform/report/layoutjson.h"

using namespace report;
using fixture::kTol;

namespace {

// Follows layouts written as JSON from parsing to the finished page. A table of faulty texts must
// make parseLayout throw a core::Error that says where the fault is; good layouts are parsed or
// loaded from disk, given to a Report with their pipelines, and then rendered to a PDF or
// generated as a display list whose texts are compared. One layout parses well but is refused when
// generated. A second table runs single values through display and edit masks. Pipelines have to
// be attached before generating, and each case builds its own.
struct BadLayout {
    const char* json;
    const char* message;
};

// Returns l1 to l11 joined by commas with none at the end, so the text fits into a JSON array as
// it stands. Placed before another element, it makes that one number 12.
QString elevenLabels() {
    QStringList els;
    for (int i = 1; i <= 11; ++i)
        els << QStringLiteral(R"({"kind":"label","name":"l%1","width":5,"height":3,"text":"x"})").arg(i);
    return els.join(QLatin1Char(','));
}

// GoogleTest finds this overload through the namespace of BadLayout, so the two must stay
// together. It makes a failing case show its expected message instead of raw bytes.
void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.message; }

class LayoutErrors : public testing::TestWithParam<BadLayout> {};

TEST_P(LayoutErrors, NameTheLayoutTheElementAndTheFault) {
    const BadLayout c = GetParam();
    QString json = QString::fromUtf8(c.json);
    // Rows without the placeholder pass through unchanged.
    json.replace(QLatin1String("$ELEVEN"), elevenLabels());
    try {
        // The name given here is the fallback: messages say 't' unless the JSON carries its own
        // name, as the 'boletim' row does.
        parseLayout(json.toUtf8(), QStringLiteral("t"));
        FAIL() << "accepted: " << c.json;
    } catch (const core::Error& e) {
        // Only the start is compared, because the invalid JSON row leaves out the offset that
        // follows its text.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
    }
}

// Each row should hold a single fault, or the message would depend on the order of the checks. The
// element count also goes down into sub-reports: 's' is 1 and the 'q' inside it is 2. Bands have a
// count of their own, and one without a name is reported by number alone. The nested section sits
// in a detail band, where a section is otherwise allowed, so that just the nesting can be refused.
INSTANTIATE_TEST_SUITE_P(
    Json, LayoutErrors,
    testing::Values(
        // Elements are counted across bands in file order.
        BadLayout{R"({"name":"boletim","bands":[{"kind":"title","height":10,"elements":[$ELEVEN]},
                  {"kind":"detail","height":5,"elements":[{"kind":"label","name":"lblTitulo","width":5,
                  "height":3,"colour":"red"}]}]})",
                  "layout 'boletim': element 12 ('lblTitulo'): unknown field 'colour'"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"lable","name":"x","width":1,"height":1}]}]})",
                  "layout 't': element 1 ('x'): unknown kind 'lable'"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"subReport","name":"s","height":9,
                  "bands":[{"kind":"detail","height":2,"elements":[{"kind":"dataText","name":"q","width":1,
                  "height":1,"field":"F","mascara":"#,0"}]}]}]}]})",
                  "layout 't': element 2 ('q'): unknown field 'mascara'"},
        BadLayout{R"({"bands":[{"kind":"title","name":"b1","heigth":10}]})",
                  "layout 't': band 1 ('b1'): unknown field 'heigth'"},
        BadLayout{R"({"pages":{},"bands":[]})", "layout 't': unknown field 'pages'"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"label","name":"x","top":"5","width":1,"height":1}]}]})",
                  "layout 't': element 1 ('x'): field 'top' must be a number"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"label","name":"x","align":"justify","width":1,"height":1}]}]})",
                  "layout 't': element 1 ('x'): field 'align' must be one of left, center, right"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"label","name":"x","height":1}]}]})",
                  "layout 't': element 1 ('x'): missing field 'width'"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"dataText","name":"x","width":1,"height":1}]}]})",
                  "layout 't': element 1 ('x'): missing field 'field'"},
        BadLayout{R"({"bands":[{"kind":"title","height":10,"elements":[{"kind":"box","name":"x","width":1,"height":1,"fill":"prata"}]}]})",
                  "layout 't': element 1 ('x'): field 'fill': unknown colour 'prata'"},
        BadLayout{R"({"page":{"size":"A5"},"bands":[]})", "layout 't': page: unknown paper size 'A5'"},
        BadLayout{R"({"page":{"size":"Custom","width":100},"bands":[]})", "layout 't': page: a custom paper needs width and height"},
        BadLayout{R"({"bands":[{"kind":"detail","height":1},{"kind":"detail","height":2}]})",
                  "layout 't': band 2: a second 'detail' band"},
        BadLayout{R"({"bands":[{"kind":"detail","height":1,"elements":[{"kind":"subReport","name":"c","height":9,
                  "bands":[{"kind":"detail","height":2,"elements":[{"kind":"subReport","name":"s","mode":"section"}]}]}]}]})",
                  "layout 't': element 2 ('s'): a section cannot sit inside a sub-report"},
        BadLayout{R"({"bands":[{"kind":"title","height":1,"elements":[{"kind":"subReport","name":"s","mode":"section"}]}]})",
                  "layout 't': element 1 ('s'): a section can only sit in a detail or summary band"},
        BadLayout{R"({"bands":[{"kind":"detail","height":1,)", "layout 't': invalid JSON at offset"}));

// A statement-like layout from a file: a child list whose row grows when its document
// number wraps at any character, with the amounts anchored to the row's last line.
TEST(LayoutFile, StatementRowsGrowAndCarryAnchoredAmounts) {
    // REPORT_TEST_LAYOUTS has to be a string literal, since it is joined to the file name at
    // compile time.
    const Layout layout = loadLayout(QStringLiteral(REPORT_TEST_LAYOUTS "/statement_rows.json"));
    EXPECT_EQ(layout.name, QStringLiteral("statement_rows"));
    // addRow takes its values by position, so the rows below must follow this column order.
    MemoryPipeline rows(QStringList{QStringLiteral("DATA_ICMS"), QStringLiteral("DOCUMENTO_ICMS"),
                                    QStringLiteral("CIDADE_ICMS"), QStringLiteral("ALIQUOTA_ICMS"),
                                    QStringLiteral("CONTA_GRAFICA"), QStringLiteral("TOTAL_CONTA_GRAFICA")});
    // The last column repeats the total in each row: 1000.00 - 1500.50 + 4000.75 = 3500.25.
    rows.addRow(QVariantList{QDate(2025, 3, 15), QStringLiteral("123"), QStringLiteral("Bauru"), 7.5, 1000.0, 3500.25});
    rows.addRow(QVariantList{QDate(2025, 3, 16), QStringLiteral("99999999999999999999999999999999"),
                             QStringLiteral("Marília"), 12.0, -1500.5, 3500.25});
    rows.addRow(QVariantList{QDate(2025, 3, 17), QStringLiteral("7"), QStringLiteral("Tupã"), 4.0, 4000.75, 3500.25});
    Report r(layout);
    r.setPipeline(QStringLiteral("BDE_Demo"), &rows);
    // Runs while the report is being generated, just before the 'foot' band prints, so the
    // variable must still reach that same band.
    r.onBeforePrint(QStringLiteral("foot"), [](BandEvent& e) {
        e.report.setVariable(QStringLiteral("ppVariable208"), QStringLiteral("012/2025"));
    });
    testsupport::TempDir tmp;
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width(), 355.6, 0.4);

    // x0 and y0 are the left and top page margins; the list starts at 1.3 + 2.9 = 4.2 mm.
    const double x0 = 0.4, y0 = 1.3, listTop = y0 + 2.9;
    EXPECT_NEAR(pdf.find("15/03").yMin, listTop, kTol);
    EXPECT_NEAR(pdf.find("15/03").xMin, x0 + 6.9, kTol);
    EXPECT_NEAR(pdf.find("%").xMax, x0 + 140.5 + 8.5, kTol);  // "8 %": 7.5 rounds half away from zero
    EXPECT_EQ(pdf.count("8"), 1);
    // Row 2: the number wraps at characters inside its 29.6 mm and grows the row.
    const double row2 = listTop + 4.2;
    std::vector<probe::Word> pieces;
    for (const auto& w : pdf.words)
        if (w.text.startsWith(QLatin1String("999"))) pieces.push_back(w);
    // At least two pieces are needed, as the line height is measured between the first two.
    ASSERT_GE(pieces.size(), 2u);
    QString joined;
    for (const auto& w : pieces) {
        joined += w.text;
        EXPECT_NEAR(w.xMax, x0 + 41.5 + 29.6, kTol);  // right-aligned
        EXPECT_GE(w.xMin, x0 + 41.5 - kTol);
    }
    // All 32 digits must come back in order, with nothing lost or added at the breaks.
    EXPECT_EQ(joined, QString(32, QLatin1Char('9')));
    EXPECT_NEAR(pieces.front().yMin, row2, kTol);
    // Measured rather than fixed, so the checks do not depend on the font's exact line spacing.
    // With three pieces the last one must lie 2 * lh below the first.
    const double lh = pieces[1].yMin - pieces[0].yMin;
    const double lastLine = pieces.back().yMin;
    EXPECT_NEAR(lastLine, row2 + (pieces.size() - 1) * lh, kTol);
    EXPECT_NEAR(pdf.find("Marília").yMin, lastLine, kTol);
    EXPECT_NEAR(pdf.find("-1.500,50").yMin, lastLine, kTol);
    EXPECT_NEAR(pdf.find("-1.500,50").xMax, x0 + 270.4 + 29.4, kTol);
    EXPECT_NEAR(pdf.find("16/03").yMin, row2, kTol);  // not anchored: stays on the first line
    // A row of n lines grows by n - 1 line heights, since its 4.2 mm already hold the first. The
    // third row therefore starts at 8.4 + 4.2 + grown.
    const double grown = (pieces.size() - 1) * lh;
    EXPECT_NEAR(pdf.find("17/03").yMin, row2 + 4.2 + grown, kTol);
    // The total's fixed place does not move with the list.
    EXPECT_NEAR(pdf.find("3.500,25").yMin, y0 + 136.3, kTol);
    EXPECT_NEAR(pdf.find("3.500,25").xMax, x0 + 273.6 + 25.7, kTol);
    // Summary: the variable set by the band's event, memo lines centred one under the other.
    const double summaryTop = y0 + 141.023;
    EXPECT_NEAR(pdf.find("012/2025").yMin, summaryTop + 9.0, kTol);
    const auto first = pdf.find("DEMONSTRATIVO"), second = pdf.find("GADO");
    EXPECT_NEAR(first.yMin, summaryTop + 30.4, kTol);
    // The second memo line starts one word height below the first, so the lines follow without a
    // gap.
    EXPECT_NEAR(second.yMin, summaryTop + 30.4 + (first.yMax - first.yMin), kTol);
    const auto crédito = pdf.find("CRÉDITO");
    // This line holds several words, so its middle is taken between the left edge of its first and
    // the right edge of its last: 0.4 + 12.7 + 21.45 = 34.55 mm.
    EXPECT_NEAR((crédito.xMin + second.xMax) / 2, x0 + 12.7 + 42.9 / 2, kTol);
    // The emblem, read from beside the layout file, stretched over its 11.9 x 12.2 mm.
    const QImage page = probe::rasterPage(out.path, 1, 10);
    // Takes millimetres inside the summary band, adds the band's place on the page and cuts to
    // whole pixels: x 6.8 gives (0.4 + 6.8) * 10 = 72.
    auto at = [&](double x, double y) { return page.pixel(static_cast<int>((x0 + x) * 10), static_cast<int>((summaryTop + y) * 10)); };
    EXPECT_GT(qBlue(at(6.8, 17.4)), 200);   // blue border, top-left
    EXPECT_LT(qRed(at(6.8, 17.4)), 60);
    EXPECT_GT(qBlue(at(18.3, 29.2)), 200);  // bottom-right
    EXPECT_GT(qRed(at(12.5, 23.3)), 200);   // yellow middle
    EXPECT_LT(qBlue(at(12.5, 23.3)), 60);
    EXPECT_GT(qGray(at(18.8, 23.3)), 250);  // right of the box
}

TEST(LayoutFile, PicturesComeFromBase64Data) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray png;
    // QBuffer writes straight into png, so the bytes are complete once save returns and the buffer
    // need not be closed first.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Base64 has no quotes or backslashes, so the data can go into the JSON string without
    // escaping.
    const QString json = QStringLiteral(R"({"bands":[{"kind":"title","height":10,"elements":[)"
                                        R"({"kind":"image","name":"logo","width":5,"height":5,"data":"%1"}]}]})")
                             .arg(QString::fromLatin1(png.toBase64()));
    const Layout l = parseLayout(json.toUtf8(), QStringLiteral("logo"));
    // The picture is already decoded by parseLayout; no Report is involved. PNG is lossless, so
    // the colour can be compared exactly.
    const QImage loaded = l.bands.at(0).elements.at(0).image;
    EXPECT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.pixel(1, 1), QColor(Qt::green).rgb());
}

// A child list on the pipeline that drives its own band would loop for ever: refused.
TEST(Pipelines, ChildOnTheDrivingPipelineIsRefused) {
    // Stands outside the try block because this layout has to parse; the refusal is expected from
    // generate().
    const Layout l = parseLayout(R"({"pipeline":"P","bands":[{"kind":"detail","height":10,"elements":[
        {"kind":"subReport","name":"lista","pipeline":"P","top":0,"height":9,
         "bands":[{"kind":"detail","height":3}]}]}]})", QStringLiteral("loop"));
    MemoryPipeline p(QStringList{QStringLiteral("A")});
    p.addRow(QVariantList{1});
    Report r(l);
    r.setPipeline(QStringLiteral("P"), &p);
    try {
        r.generate();
        FAIL() << "accepted";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("report 'loop': sub-report 'lista' reads pipeline 'P', which drives its parent band"));
    }
}

// One value and the text it must print as. At most one of the two masks is filled in each row;
// with both empty the default format for the value's type applies.
struct MaskCase {
    QVariant value;
    const char* mask;
    const char* editMask;
    const char* expected;
};

// Writes the two masks side by side, which stays readable because no row fills both.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << '"' << c.mask << c.editMask << "\" -> " << c.expected; }

class DataTextFormats : public testing::TestWithParam<MaskCase> {};

TEST_P(DataTextFormats, PrintValuesThroughTheirMasks) {
    const MaskCase& c = GetParam();
    Layout l;
    l.name = QStringLiteral("mask");
    Band title = fixture::band(BandKind::Title, 10);
    Element dt = makeDataText("v", 0, 0, 50, 5, "P", "V");
    dt.mask = QString::fromUtf8(c.mask);
    dt.editMask = QString::fromUtf8(c.editMask);
    title.elements.push_back(dt);
    // The copy keeps both masks but reads the variable 'vv' instead of the pipeline field, so each
    // value is formatted along both routes.
    Element var = dt;
    var.kind = ElementKind::Variable;
    var.name = QStringLiteral("vv");
    var.top = 5;
    title.elements.push_back(var);
    l.bands = {title};
    MemoryPipeline p(QStringList{QStringLiteral("V")});
    p.addRow(QVariantList{c.value});
    Report r(l);
    // Gives the decimal comma, the thousands point and the day-first date that the table expects.
    r.setFormatSettings(core::FormatSettings::brazil());
    r.setPipeline(QStringLiteral("P"), &p);
    r.setVariable(QStringLiteral("vv"), c.value);
    const Document doc = r.generate();
    QStringList texts;
    for (const auto& item : doc.pages.at(0).items)
        if (const auto* t = std::get_if<TextItem>(&item)) texts << t->text;
    // Both elements must give the same text. A null value still has to yield two text items, both
    // empty.
    EXPECT_EQ(texts, QStringList({QString::fromUtf8(c.expected), QString::fromUtf8(c.expected)}));
}

// In a mask the comma stands for grouping and the point for decimals, while the output follows the
// format settings: 1234.5 becomes 1.234,50. A second section after the semicolon is used for
// negative numbers, so -1234.5 can print in brackets. Text that is no number, such as BAURU,
// passes a numeric mask unchanged. The edit mask spreads 14 digits over its places and keeps its
// own separators.
INSTANTIATE_TEST_SUITE_P(
    Masks, DataTextFormats,
    testing::Values(MaskCase{1234.5, "#,0.00;-#,0.00", "", "1.234,50"},
                    MaskCase{-1234.5, "#,0.00;(#,0.00)", "", "(1.234,50)"},
                    MaskCase{-1234.5, "#,0.00;-#,0.00", "", "-1.234,50"},
                    MaskCase{7.5, "0 %", "", "8 %"},
                    MaskCase{0, "#,0;-#,0", "", "0"},
                    MaskCase{QVariant(), "#,0.00;-#,0.00", "", ""},
                    MaskCase{12.0, "", "", "12"},
                    MaskCase{2.5, "", "", "2,5"},
                    MaskCase{QDate(2025, 3, 15), "", "", "15/03/2025"},
                    MaskCase{QStringLiteral("12345678000195"), "", "00.000.000/0000-00;0;", "12.345.678/0001-95"},
                    MaskCase{QStringLiteral("BAURU"), "#,0.00", "", "BAURU"}));

}  // namespace
