// Page flow: bands over pages, growing bands, sub-reports, events and variables.
#include <gtest/gtest.h>

#include "support/reportfixture.h"

using namespace report;
using fixture::band;
using fixture::font;
using fixture::kTol;

namespace {

// A4, margins 10: page header 20, title 15 (first page), column header 8, detail rows of
// 10, summary 12, footer 10 with "N/M" right-aligned. Body space: 22 rows on page 1, 23 after.
Layout listingLayout() {
    Layout l;
    l.name = QStringLiteral("listing");
    l.page = PageSetup::a4();
    l.page.margins = {10, 10, 10, 10};
    l.pipeline = QStringLiteral("ROWS");
    Band head = band(BandKind::PageHeader, 20);
    head.elements.push_back(makeLabel("h", 0, 2, 50, 5, "HEADER", font(10)));
    Band title = band(BandKind::Title, 15);
    title.elements.push_back(makeLabel("t", 0, 0, 50, 5, "TITLE", font(10)));
    Band cols = band(BandKind::ColumnHeader, 8);
    cols.elements.push_back(makeLabel("c", 0, 0, 50, 5, "COLUMN", font(10)));
    Band detail = band(BandKind::Detail, 10);
    detail.elements.push_back(makeDataText("n", 0, 0, 30, 5, "ROWS", "NAME", font(10)));
    Band summary = band(BandKind::Summary, 12);
    summary.elements.push_back(makeLabel("s", 0, 0, 50, 5, "SUMMARY", font(10)));
    Band foot = band(BandKind::PageFooter, 10);
    Element pages = makeSystemValue("p", 100, 1, 90, 5, SystemValueKind::PageNofM, font(10), HAlign::Right);
    pages.format = QStringLiteral("%1/%2");
    foot.elements.push_back(pages);
    foot.elements.push_back(makeLabel("e", 0, 1, 20, 5, QStringLiteral("Emissão:"), font(10)));
    foot.elements.push_back(makeSystemValue("d", 20, 1, 30, 5, SystemValueKind::PrintDate, font(10)));
    l.bands = {head, title, cols, detail, summary, foot};
    return l;
}

MemoryPipeline rows(int n) {
    MemoryPipeline p(QStringList{QStringLiteral("NAME")});
    for (int i = 1; i <= n; ++i) p.addRow(QVariantList{QStringLiteral("row%1").arg(i, 3, 10, QLatin1Char('0'))});
    return p;
}

struct FlowCase {
    int rows;
    int pages;
    double summaryTop;  // on the last page
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.rows << " rows"; }

class ListingFlow : public testing::TestWithParam<FlowCase> {};

TEST_P(ListingFlow, RowsBreakAcrossPagesWithHeadersFootersAndSummary) {
    const FlowCase c = GetParam();
    testsupport::TempDir tmp;
    MemoryPipeline data = rows(c.rows);
    Report r(listingLayout());
    r.setPipeline(QStringLiteral("ROWS"), &data);
    r.setPrintDateTime(QDateTime(QDate(2025, 3, 15), QTime(16, 45)));
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;
    ASSERT_EQ(static_cast<int>(pdf.pages.size()), c.pages);

    for (int p = 1; p <= c.pages; ++p) {
        SCOPED_TRACE(p);
        EXPECT_NEAR(pdf.find("HEADER", p).yMin, 12.0, kTol);
        EXPECT_EQ(pdf.count("TITLE", p), p == 1 ? 1 : 0);
        EXPECT_NEAR(pdf.find("COLUMN", p).yMin, p == 1 ? 45.0 : 30.0, kTol);
        const auto n = pdf.find(QStringLiteral("%1/%2").arg(p).arg(c.pages), p);
        EXPECT_NEAR(n.yMin, 297.0 - 10 - 10 + 1, kTol);
        EXPECT_NEAR(n.xMax, 10 + 190.0, kTol);
        EXPECT_NEAR(pdf.find("Emissão:", p).yMin, n.yMin, kTol);
        EXPECT_NEAR(pdf.find("15/03/2025", p).xMin, 10 + 20.0, kTol);
    }
    // Every row once, in order, ten millimetres apart, the page's rows right under the headers.
    int row = 0;
    for (int p = 1; p <= c.pages; ++p) {
        const double top = p == 1 ? 53.0 : 38.0;
        int k = 0;
        for (const auto& w : pdf.onPage(p)) {
            if (!w.text.startsWith(QLatin1String("row"))) continue;
            ++row;
            EXPECT_EQ(w.text, QStringLiteral("row%1").arg(row, 3, 10, QLatin1Char('0')));
            EXPECT_NEAR(w.yMin, top + 10.0 * k, kTol) << qPrintable(w.text);
            EXPECT_LE(w.yMin + 10.0, 277.0 + kTol);
            ++k;
        }
    }
    EXPECT_EQ(row, c.rows);
    EXPECT_NEAR(pdf.find("SUMMARY", c.pages).yMin, c.summaryTop, kTol);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListingFlow,
                         testing::Values(FlowCase{50, 3, 38.0 + 5 * 10},   // 22 + 23 + 5
                                         FlowCase{45, 3, 38.0},            // pages full: summary alone
                                         FlowCase{44, 2, 38.0 + 22 * 10},  // summary fits under row 44
                                         FlowCase{0, 1, 53.0}));           // no rows: one page

// A detail band whose memo grows: later rows move down, bottom-anchored elements follow the
// last line and stretching frames grow with the band.
TEST(GrowingBand, MemoPushesLaterBandsAndCarriesAnchoredElements) {
    testsupport::TempDir tmp;
    Layout l;
    l.name = QStringLiteral("grow");
    l.page = PageSetup::a4();
    l.page.margins = {10, 10, 10, 10};
    l.pipeline = QStringLiteral("D");
    Band detail = band(BandKind::Detail, 6);
    detail.canGrow = true;
    detail.elements.push_back(makeDataText("id", 0, 0, 20, 4, "D", "ID", font(10)));
    Element memo;
    memo.kind = ElementKind::DataMemo;
    memo.name = QStringLiteral("memo");
    memo.left = 30, memo.top = 1, memo.width = 40, memo.height = 4;
    memo.pipeline = QStringLiteral("D");
    memo.field = QStringLiteral("TEXT");
    memo.font = font(10);
    detail.elements.push_back(memo);
    Element end = makeDataText("end", 80, 1, 30, 4, "D", "ID", font(10));
    end.anchor = Anchor::Bottom;
    detail.elements.push_back(end);
    Element frame = makeBox("frame", 120, 0, 10, 6, 1.0);
    frame.anchor = Anchor::Stretch;
    detail.elements.push_back(frame);
    Band summary = band(BandKind::Summary, 5);
    summary.elements.push_back(makeLabel("s", 0, 0, 40, 5, "SUMMARY", font(10)));
    l.bands = {detail, summary};

    MemoryPipeline data(QStringList{QStringLiteral("ID"), QStringLiteral("TEXT")});
    data.addRow(QVariantList{QStringLiteral("A1"), QStringLiteral("short")});
    // Three paragraphs, the middle one blank: blank lines are kept.
    data.addRow(QVariantList{QStringLiteral("B2"), QStringLiteral("first\n\nthird")});
    data.addRow(QVariantList{QStringLiteral("C3"), QStringLiteral("alpha beta gamma delta epsilon zeta")});
    Report r(l);
    r.setPipeline(QStringLiteral("D"), &data);
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;

    const auto shortWord = pdf.find("short");
    const double lh = shortWord.yMax - shortWord.yMin;  // line height as the PDF shows it
    // Each line past the first grows the band by one line height.
    const double topA = 10, topB = topA + 6;
    EXPECT_NEAR(pdf.find("A1").yMin, topA, kTol);
    EXPECT_NEAR(pdf.find("B2").yMin, topB, kTol);
    EXPECT_NEAR(pdf.find("first").yMin, topB + 1, kTol);
    EXPECT_NEAR(pdf.find("third").yMin, topB + 1 + 2 * lh, kTol);
    const double growB = 2 * lh;
    // The anchored copy of the id sits on the memo's last line.
    EXPECT_EQ(pdf.count("B2"), 2);
    double anchoredB = 0;
    for (const auto& w : pdf.words)
        if (w.text == QLatin1String("B2") && w.xMin > 80) anchoredB = w.yMin;
    EXPECT_NEAR(anchoredB, topB + 1 + growB, kTol);
    const double topC = topB + 6 + growB;
    EXPECT_NEAR(pdf.find("C3").yMin, topC, kTol);
    // Words wrap inside 40 mm: each memo word starts at the memo's left, within its width.
    for (const char* w : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}) {
        const auto word = pdf.find(w);
        EXPECT_GE(word.xMin, 40.0 - kTol) << w;
        EXPECT_LE(word.xMax, 80.0 + kTol) << w;
    }
    const auto zeta = pdf.find("zeta");
    const int linesC = static_cast<int>(std::lround((zeta.yMin - (topC + 1)) / lh)) + 1;
    EXPECT_GE(linesC, 2);
    const double bottomC = topC + 6 + (linesC - 1) * lh;
    EXPECT_NEAR(pdf.find("SUMMARY").yMin, bottomC, kTol);

    // The stretching frame: its top and bottom edges follow each row's grown height.
    const QImage page = probe::rasterPage(out.path, 1, 10);
    const auto edges = probe::darkAlongColumn(page, 10, 10 + 125, 5, bottomC + 3);
    ASSERT_EQ(edges.size(), 4u);  // tops of A, B, C (each the bottom of the one before) and C's bottom
    EXPECT_NEAR(edges[0], topA, kTol);
    EXPECT_NEAR(edges[1], topB, kTol);
    EXPECT_NEAR(edges[2], topC, kTol);
    EXPECT_NEAR(edges[3], bottomC, kTol);
}

// A memo longer than a page continues on the next page, cut between lines, none lost.
TEST(GrowingBand, MemoTallerThanAPageContinuesOverleaf) {
    testsupport::TempDir tmp;
    Layout l;
    l.name = QStringLiteral("long");
    l.page = PageSetup::a4();
    l.page.margins = {10, 10, 10, 10};
    Band head = band(BandKind::PageHeader, 10);
    head.elements.push_back(makeLabel("h", 0, 0, 40, 5, "HEAD", font(10)));
    Band detail = band(BandKind::Detail, 5);
    detail.canGrow = true;
    Element memo;
    memo.kind = ElementKind::DataMemo;
    memo.name = QStringLiteral("memo");
    memo.width = 100, memo.height = 5;
    memo.pipeline = QStringLiteral("D");
    memo.field = QStringLiteral("TEXT");
    memo.font = font(10);
    detail.elements.push_back(memo);
    Band foot = band(BandKind::PageFooter, 10);
    foot.elements.push_back(makeSystemValue("p", 0, 0, 20, 5, SystemValueKind::PageNumber, font(10)));
    l.bands = {head, detail, foot};
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    MemoryPipeline data(QStringList{QStringLiteral("TEXT")});
    data.addRow(QVariantList{lines.join(QLatin1Char('\n'))});
    Report r(l);
    r.setPipeline(QStringLiteral("D"), &data);
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;
    ASSERT_GE(pdf.pages.size(), 2u);
    const double lh = pdf.find("L001").yMax - pdf.find("L001").yMin;
    int seen = 0;
    for (size_t p = 1; p <= pdf.pages.size(); ++p) {
        double expectTop = 20;  // right under the page header
        for (const auto& w : pdf.onPage(static_cast<int>(p))) {
            if (!w.text.startsWith(QLatin1Char('L'))) continue;
            ++seen;
            EXPECT_EQ(w.text, QStringLiteral("L%1").arg(seen, 3, 10, QLatin1Char('0')));
            EXPECT_NEAR(w.yMin, expectTop, kTol) << qPrintable(w.text);
            EXPECT_LE(w.yMax, 297.0 - 20 + kTol) << qPrintable(w.text);  // above the footer
            expectTop += lh;
        }
        EXPECT_EQ(pdf.count(QString::number(p), static_cast<int>(p)), 1);
    }
    EXPECT_EQ(seen, 100);
}

// A child list prints its rows inside a fixed area of the parent band: the area does not
// move what follows, and the parent's later data texts read the pipeline's first row. Rows
// beyond the area go on in the same area when the band prints again on the next page, under
// the page header; the summary follows the last of them.
TEST(SubReports, ChildRowsFillAFixedArea) {
    testsupport::TempDir tmp;
    Layout l;
    l.name = QStringLiteral("child");
    l.page = PageSetup::legal();
    l.page.margins = {12, 8, 15, 13};
    Band detail = band(BandKind::Detail, 100);
    detail.elements.push_back(makeBox("frame", 0, 20, 60, 26));
    Element child;
    child.kind = ElementKind::SubReport;
    child.name = QStringLiteral("list");
    child.mode = SubReportMode::Child;
    child.pipeline = QStringLiteral("LIST");
    child.top = 20;
    child.height = 26;  // room for ten rows of 2.6
    Band row = band(BandKind::Detail, 2.6);
    row.elements.push_back(makeDataText("q", 20, 0, 20, 2.6, "LIST", "QTY", font(7), HAlign::Right, "#,0;-#,0"));
    row.elements.push_back(makeDataText("d", 1, 0, 18, 2.6, "LIST", "NAME", font(6)));
    child.bands.push_back(row);
    detail.elements.push_back(child);
    detail.elements.push_back(makeLabel("after", 0, 50, 30, 5, "AFTER", font(8)));
    detail.elements.push_back(makeDataText("total", 0, 60, 30, 5, "LIST", "NAME", font(8)));
    // A second list that fits: it shows its rows on the first page only.
    Element other = child;
    other.name = QStringLiteral("other");
    other.pipeline = QStringLiteral("OTHER");
    other.top = 70;
    other.height = 10;
    other.bands[0].elements = {makeDataText("o", 1, 0, 18, 2.6, "OTHER", "NAME", font(6))};
    detail.elements.push_back(other);
    Band summary = band(BandKind::Summary, 5);
    summary.elements.push_back(makeLabel("end", 0, 0, 30, 5, "END", font(8)));
    Band head = band(BandKind::PageHeader, 10);
    head.elements.push_back(makeLabel("head", 0, 0, 30, 5, "HEAD", font(8)));
    l.bands = {head, detail, summary};

    MemoryPipeline list(QStringList{QStringLiteral("NAME"), QStringLiteral("QTY")});
    for (int i = 1; i <= 22; ++i) list.addRow(QVariantList{QStringLiteral("item%1").arg(i), 1000 * i});
    MemoryPipeline others(QStringList{QStringLiteral("NAME")});
    for (int i = 1; i <= 3; ++i) others.addRow(QVariantList{QStringLiteral("other%1").arg(i)});
    Report r(l);
    r.setPipeline(QStringLiteral("LIST"), &list);
    r.setPipeline(QStringLiteral("OTHER"), &others);
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;
    ASSERT_EQ(pdf.pages.size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(pdf.count(QStringLiteral("other%1").arg(i)), 1);
        EXPECT_NEAR(pdf.find(QStringLiteral("other%1").arg(i), 1).yMin, 12 + 10 + 70 + 2.6 * (i - 1), kTol);
    }
    EXPECT_NEAR(pdf.pages[0].width(), 215.9, 0.4);
    EXPECT_NEAR(pdf.pages[0].height(), 355.6, 0.4);
    const double areaTop = 12 + 10 + 20;  // margin, page header, the area's top in the band
    for (int i = 1; i <= 22; ++i) {
        SCOPED_TRACE(i);
        const int page = (i - 1) / 10 + 1;
        const auto name = pdf.find(QStringLiteral("item%1").arg(i), page);
        EXPECT_NEAR(name.yMin, areaTop + 2.6 * ((i - 1) % 10), kTol);
        EXPECT_NEAR(name.xMin, 15 + 1, kTol);
        const auto qty = pdf.find(core::formatFloat(u"#,0", 1000.0 * i, r.formatSettings()), page);
        EXPECT_NEAR(qty.xMax, 15 + 40, kTol);
        EXPECT_NEAR(qty.yMin, name.yMin, kTol);
    }
    EXPECT_EQ(out.doc.overflowRows, 0);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(pdf.find("HEAD", page).yMin, 12, kTol);
        EXPECT_NEAR(pdf.find("AFTER", page).yMin, 12 + 10 + 50, kTol);
        EXPECT_EQ(pdf.count("item1", page), page == 1 ? 2 : 1);  // the data text after the list reads row 1
    }
    EXPECT_EQ(pdf.count("END"), 1);
    EXPECT_NEAR(pdf.find("END", 3).yMin, 12 + 10 + 100, kTol);
}

// A section starts on a new page with its own bands; the main report's header and footer do
// not print there; its band event sets variables and hides elements; pages count across both.
TEST(SubReports, SectionStartsOnANewPageWithItsOwnBands) {
    testsupport::TempDir tmp;
    Layout l;
    l.name = QStringLiteral("section");
    l.page = PageSetup::legal();
    l.page.margins = {12, 8, 15, 13};
    Band head = band(BandKind::PageHeader, 20);
    head.elements.push_back(makeLabel("mh", 0, 0, 40, 5, "MAINHEAD", font(9)));
    Band front = band(BandKind::Detail, 30);
    front.elements.push_back(makeLabel("f", 0, 0, 40, 5, "FRONT", font(9)));
    Band summary = band(BandKind::Summary, 5.3);
    Element section;
    section.kind = ElementKind::SubReport;
    section.name = QStringLiteral("back");
    section.mode = SubReportMode::Section;
    Band backTitle = band(BandKind::Title, 40, QStringLiteral("backTitle"));
    backTitle.elements.push_back(makeLabel("b", 0, 0, 40, 5, "BACK", font(9)));
    Element var;
    var.kind = ElementKind::Variable;
    var.name = QStringLiteral("vTotal");
    var.left = 50, var.top = 10, var.width = 30, var.height = 5;
    var.mask = QStringLiteral("#,0;-#,0");
    var.align = HAlign::Right;
    var.font = font(9);
    backTitle.elements.push_back(var);
    backTitle.elements.push_back(makeLabel("hideMe", 0, 20, 40, 5, "HIDDEN", font(9)));
    Band visa = band(BandKind::Detail, 20);
    visa.elements.push_back(makeLabel("v", 0, 0, 40, 5, "VISA", font(9)));
    Band secFoot = band(BandKind::PageFooter, 8);
    secFoot.elements.push_back(makeLabel("sf", 0, 0, 40, 5, "SECFOOT", font(9)));
    Element nOfM = makeSystemValue("sn", 100, 0, 40, 5, SystemValueKind::PageNofM, font(9), HAlign::Right);
    secFoot.elements.push_back(nOfM);
    section.bands = {backTitle, visa, secFoot};
    summary.elements.push_back(section);
    Band foot = band(BandKind::PageFooter, 8);
    foot.elements.push_back(makeLabel("mf", 0, 0, 40, 5, "MAINFOOT", font(9)));
    foot.elements.push_back(nOfM);
    l.bands = {head, front, summary, foot};

    Report r(l);
    int eventPage = 0;
    r.onBeforePrint(QStringLiteral("backTitle"), [&](BandEvent& e) {
        eventPage = e.page;
        e.report.setVariable(QStringLiteral("vTotal"), 1234);
        e.report.element(QStringLiteral("hideMe")).visible = false;
    });
    const auto out = fixture::renderPdf(r, tmp);
    const auto& pdf = out.pdf;
    ASSERT_EQ(pdf.pages.size(), 2u);
    EXPECT_EQ(pdf.pageText(1), QStringLiteral("MAINHEAD FRONT MAINFOOT 1 de 2"));
    EXPECT_EQ(pdf.pageText(2), QStringLiteral("BACK 1.234 VISA SECFOOT 2 de 2"));
    EXPECT_NEAR(pdf.find("BACK", 2).yMin, 12, kTol);
    EXPECT_NEAR(pdf.find("1.234", 2).xMax, 15 + 80, kTol);
    EXPECT_NEAR(pdf.find("VISA", 2).yMin, 12 + 40, kTol);
    EXPECT_NEAR(pdf.find("SECFOOT", 2).yMin, 355.6 - 8 - 8, kTol);
    EXPECT_EQ(eventPage, 2);  // the page the band prints on
}

TEST(Pipelines, UnknownFieldOrPipelineFailsNamingTheElement) {
    Layout l;
    l.name = QStringLiteral("bad");
    Band title = band(BandKind::Title, 10);
    title.elements.push_back(makeDataText("lblValor", 0, 0, 30, 5, "P", "VALOR"));
    l.bands = {title};
    Report r(l);
    try {
        r.generate();
        FAIL() << "no error without a pipeline";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("report 'bad': element 'lblValor': no pipeline 'P' is bound"));
    }
    MemoryPipeline p(QStringList{QStringLiteral("OUTRO")});
    r.setPipeline(QStringLiteral("p"), &p);
    try {
        r.generate();
        FAIL() << "no error for a missing field";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("report 'bad': element 'lblValor': pipeline 'P' has no field 'VALOR'"));
    }
}

}  // namespace
