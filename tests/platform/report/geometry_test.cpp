// Where things land, read back from the PDF itself (word boxes and rendered pixels).
#include <QFontDatabase>
#include <QPrinter>
#include <gtest/gtest.h>

#include "support/reportfixture.h"
#include "platform/report/textmetrics.h"

using namespace report;
using fixture::band;
using fixture::font;
using fixture::kTol;

namespace {

// Builds small layouts in code, renders them and checks the result in millimetres: word boxes for
// text, pixels of a rendered page for lines, fills and pictures. Each test fills one title band,
// hands the layout to a Report, sets the variables or pipeline it needs and then calls
// fixture::renderPdf, whose result gives the display list, the file path and the words read back.
// Expected places are page margin plus element position. The tests share no state, and each writes
// into its own temporary directory.
struct LabelCase {
    const char* text;
    double left, top, width, size;
    bool bold;
    HAlign align;
};

// Legal paper turned to landscape with the statement's narrow margins.
TEST(Geometry, TextLandsWhereTheLayoutPutsIt) {
    const LabelCase cases[] = {
        {"DEMONSTRATIVO", 12.7, 30.4, 42.9, 8, false, HAlign::Center},
        {"TOTAL", 273.6, 132.8, 20, 6, false, HAlign::Left},
        {"1.234,56", 273.6, 136.3, 25.7, 9, false, HAlign::Right},
        {"BOLETIM", 49.5, 9.0, 54.5, 16, true, HAlign::Left},
        {"NÚMERO", 13.5, 4.5, 10, 7, false, HAlign::Left},
        {"CRÉDITO", 268.8, 19.3, 30, 4, false, HAlign::Right},
    };
    Layout l;
    l.name = QStringLiteral("geometry");
    l.page = PageSetup::legal(Orientation::Landscape);
    // The first margin is the top one and the left one is 0.4, as the sums below show: a label at
    // top 30.4 must appear at 1.3 + 30.4 = 31.7 mm.
    l.page.margins = {1.3, 6.35, 0.4, 0.4};
    Band title = band(BandKind::Title, 150);
    int i = 0;
    for (const auto& c : cases)
        title.elements.push_back(makeLabel(QStringLiteral("l%1").arg(++i), c.left, c.top, c.width, 5,
                                           QString::fromUtf8(c.text), font(c.size, c.bold), c.align));
    l.bands = {title};
    testsupport::TempDir tmp;
    Report r(l);
    const auto out = fixture::renderPdf(r, tmp);
    // Stops the test on a wrong page count, since the next lines index pages[0].
    ASSERT_EQ(out.pdf.pages.size(), 1u);
    // Legal paper is 215.9 x 355.6 mm upright, so landscape has to swap the two.
    EXPECT_NEAR(out.pdf.pages[0].width(), 355.6, 0.4);
    EXPECT_NEAR(out.pdf.pages[0].height(), 215.9, 0.4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto w = out.pdf.find(QString::fromUtf8(c.text));
        const double left = 0.4 + c.left, right = left + c.width;
        EXPECT_NEAR(w.yMin, 1.3 + c.top, kTol);
        // The word box is as tall as the font's ascent plus descent.
        EXPECT_NEAR(w.yMax - w.yMin, c.size * 25.4 / 72 * 1.117, 0.1);
        // Only the edge or middle that the alignment fixes is checked, because the text's own
        // width depends on the font. DEMONSTRATIVO has a box from 13.1 to 56.0 mm, so its word
        // must be centred on 34.55.
        if (c.align == HAlign::Left) {
            EXPECT_NEAR(w.xMin, left, kTol);
        } else if (c.align == HAlign::Right) {
            EXPECT_NEAR(w.xMax, right, kTol);
        } else {
            EXPECT_NEAR((w.xMin + w.xMax) / 2, (left + right) / 2, kTol);
        }
    }
}

// Rules, frames, fills, check boxes and pictures, probed on the PDF rendered at 10 px/mm.
TEST(Geometry, FramesRulesFillsCheckBoxesAndImages) {
    Layout l;
    l.name = QStringLiteral("frames");
    l.page = PageSetup::a4();
    l.page.margins = {10, 10, 10, 10};
    Band title = band(BandKind::Title, 200);
    // With 10 mm margins this line runs from 10 to 60 mm across at 20 mm down, so the scan at x 30
    // meets it and the one at x 65 does not.
    title.elements.push_back(makeHLine("h", 0, 10, 50));
    title.elements.push_back(makeVLine("v", 90, 20, 40));
    title.elements.push_back(makeBox("plain", 10, 50, 40, 20));
    title.elements.push_back(makeBox("rounded", 70, 50, 40, 20, 0.75, {}, 4));
    title.elements.push_back(makeBox("silver", 120, 50, 30, 20, 0, QColor("silver")));
    Element on;
    on.kind = ElementKind::CheckBox;
    on.name = QStringLiteral("myCheckBox1");
    on.left = 10, on.top = 90, on.width = 6.3, on.height = 6.3;
    // Copies kind, top and size, so both check boxes sit on the same row and differ just in name
    // and left.
    Element off = on;
    off.name = QStringLiteral("myCheckBox2");
    off.left = 30;
    title.elements.push_back(on);
    title.elements.push_back(off);
    Element pic;
    pic.kind = ElementKind::Image;
    pic.name = QStringLiteral("pic");
    pic.left = 50, pic.top = 110, pic.width = 30, pic.height = 10;
    // The picture is 2:1 but its box is 3:1. With its proportions kept it would be 20 mm wide, and
    // the probe near the right edge would hit white paper.
    pic.image = QImage(4, 2, QImage::Format_RGB32);
    pic.image.fill(Qt::red);
    title.elements.push_back(pic);
    l.bands = {title};
    testsupport::TempDir tmp;
    Report r(l);
    // A check box takes its state from the variable that bears its name; a bool and a plain number
    // are both tried.
    r.setVariable(QStringLiteral("myCheckBox1"), true);
    r.setVariable(QStringLiteral("myCheckBox2"), 0);
    const auto out = fixture::renderPdf(r, tmp);
    const int s = 10;
    const QImage page = probe::rasterPage(out.path, 1, s);

    EXPECT_EQ(probe::darkAlongColumn(page, s, 30, 15, 25), std::vector<double>{20.0});
    EXPECT_EQ(probe::darkAlongColumn(page, s, 65, 15, 25), std::vector<double>{});  // past its end
    const auto v = probe::darkAlongRow(page, s, 50, 95, 105);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0], 100, kTol);
    // Box edges on the mm, the rounded box's corner left open.
    auto across = probe::darkAlongRow(page, s, 70, 15, 125);
    // The row at 70 mm cuts the plain box at 20 and 60 and the rounded one at 80 and 120. The scan
    // stops at 125, before the silver box begins at 130.
    ASSERT_EQ(across.size(), 4u);
    EXPECT_NEAR(across[0], 20, kTol);
    EXPECT_NEAR(across[1], 60, kTol);
    EXPECT_NEAR(across[2], 80, kTol);
    EXPECT_NEAR(across[3], 120, kTol);
    // x 95 cuts the rounded box while staying clear of the vertical line at 100.
    auto down = probe::darkAlongColumn(page, s, 95, 55, 85);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_NEAR(down[0], 60, kTol);
    EXPECT_NEAR(down[1], 80, kTol);
    EXPECT_GT(qGray(page.pixel(80 * s, 60 * s)), 200);  // rounded corner
    EXPECT_LT(qGray(page.pixel(20 * s, 60 * s)), 128);  // square corner
    const QRgb silver = page.pixel(145 * s, 70 * s);
    EXPECT_NEAR(qRed(silver), 192, 3);
    EXPECT_NEAR(qBlue(silver), 192, 3);
    EXPECT_GT(qGray(page.pixel(129 * s, 70 * s)), 250);  // outside the fill
    // Check boxes: both framed, only the checked one crossed.
    EXPECT_LT(qGray(page.pixel(static_cast<int>(23.15 * s), static_cast<int>(103.15 * s))), 128);
    // Centre of the unchecked box: 10 + 30 + 6.3 / 2 = 43.15 across and 10 + 90 + 6.3 / 2 = 103.15
    // down. A cross would darken this pixel.
    EXPECT_GT(qGray(page.pixel(static_cast<int>(43.15 * s), static_cast<int>(103.15 * s))), 200);
    // The same box spans 40 to 46.3 mm, so a row through its middle meets just the left and right
    // sides of the frame.
    EXPECT_EQ(probe::darkAlongRow(page, s, 103.15, 38, 48).size(), 2u);
    // The picture is stretched over its box.
    const QRgb inside = page.pixel(61 * s, 121 * s), corner = page.pixel(static_cast<int>(89.8 * s), static_cast<int>(129.8 * s));
    EXPECT_GT(qRed(inside), 200);
    EXPECT_LT(qGreen(inside), 60);
    EXPECT_GT(qRed(corner), 200);
    // Just past the box's right edge at 90 mm, so a picture that spills over would show here.
    EXPECT_GT(qGray(page.pixel(static_cast<int>(90.4 * s), 125 * s)), 250);
}

// Data texts are cut at their width; labels size themselves to their text.
TEST(Geometry, DataTextIsCutAtItsWidthLabelsAreNot) {
    Layout l;
    l.name = QStringLiteral("clip");
    l.page = PageSetup::a4();
    Band title = band(BandKind::Title, 50);
    // Has to be much wider than the 20 mm given to both elements, or uncut text would not reach
    // past x 30.
    const QString longText = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    title.elements.push_back(makeLabel("lbl", 10, 10, 20, 5, longText, font(10)));
    title.elements.push_back(makeDataText("dt", 10, 30, 20, 5, "P", "T", font(10)));
    l.bands = {title};
    MemoryPipeline p(QStringList{QStringLiteral("T")});
    p.addRow(QVariantList{longText});
    Report r(l);
    // The pipeline is handed over by pointer and read while rendering, so it must stay alive until
    // renderPdf returns.
    r.setPipeline(QStringLiteral("P"), &p);
    testsupport::TempDir tmp;
    const auto out = fixture::renderPdf(r, tmp);
    const QImage page = probe::rasterPage(out.path, 1, 10);
    // No margins are set here, so element positions serve as page positions: both texts start at
    // 10 and are 20 wide, and the scan starts just beyond, at 30.3.
    EXPECT_FALSE(probe::darkAlongRow(page, 10, 12, 30.3, 60).empty());
    EXPECT_TRUE(probe::darkAlongRow(page, 10, 32, 30.3, 60).empty());
    // Shows that the data text was drawn at all; without this the empty scan above would prove
    // nothing.
    EXPECT_FALSE(probe::darkAlongRow(page, 10, 32, 10, 29.9).empty());
}

// The printer path and the page pictures paint the same display list as the PDF.
TEST(Geometry, PrinterAndPagePicturesMatchThePdf) {
    Layout l;
    l.name = QStringLiteral("devices");
    l.page = PageSetup::legal();
    l.page.margins = {12, 8, 15, 13};
    Band title = band(BandKind::Title, 100);
    title.elements.push_back(makeLabel("a", 49.5, 9, 54.5, 6, "BOLETIM DE ABATE", font(16, true)));
    title.elements.push_back(makeLabel("b", 150, 80, 37.2, 4, "direita", font(8), HAlign::Right));
    title.elements.push_back(makeBox("box", 0, 60, 185.2, 13, 0.75, QColor("silver"), 2));
    l.bands = {title};
    testsupport::TempDir tmp;
    Report r(l);
    const auto out = fixture::renderPdf(r, tmp);

    // No paper size is set on the printer, so the legal height checked below has to come from the
    // document through print().
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.path(QStringLiteral("printer.pdf")));
    print(out.doc, printer);
    // The printer object is still alive here, so print() must have finished the file by the time
    // it returns.
    const auto printed = probe::readPdf(tmp.path(QStringLiteral("printer.pdf")));
    // Guards the loop below, which pairs the words of the two files by index.
    ASSERT_EQ(printed.words.size(), out.pdf.words.size());
    EXPECT_NEAR(printed.pages[0].height(), 355.6, 0.4);
    for (size_t i = 0; i < printed.words.size(); ++i) {
        SCOPED_TRACE(printed.words[i].text.toStdString());
        EXPECT_EQ(printed.words[i].text, out.pdf.words[i].text);
        EXPECT_NEAR(printed.words[i].xMin, out.pdf.words[i].xMin, kTol);
        EXPECT_NEAR(printed.words[i].yMin, out.pdf.words[i].yMin, kTol);
        EXPECT_NEAR(printed.words[i].xMax, out.pdf.words[i].xMax, kTol);
    }

    // pageImage counts pages from 0 and takes dots per inch, whereas rasterPage counts from 1 and
    // takes pixels per mm. 254 / 25.4 = 10, so both pictures have the same scale.
    const QImage pic = pageImage(out.doc, 0, 254);  // 10 px/mm
    EXPECT_EQ(pic.width(), 2159);
    EXPECT_EQ(pic.height(), 3556);
    const QImage fromPdf = probe::rasterPage(out.path, 1, 10);
    // The box spans 72 to 85 mm down the page, so a column scanned from 60 to 100 crosses its top
    // and bottom edges.
    for (double x : {20.0, 100.0, 190.0}) {
        const auto a = probe::darkAlongColumn(pic, 10, x, 60, 100);
        const auto b = probe::darkAlongColumn(fromPdf, 10, x, 60, 100);
        ASSERT_EQ(a.size(), b.size()) << x;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], kTol) << x;
    }
    const QRgb silver = pic.pixel(100 * 10, 78 * 10);
    EXPECT_NEAR(qGreen(silver), 192, 3);
}

TEST(Fonts, ArialAndCourierNewMapToLiberationAndAreEmbedded) {
    // The mapping is checked only where the real family is not installed.
    if (!QFontDatabase::hasFamily(QStringLiteral("Arial"))) {
        EXPECT_EQ(resolveFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    }
    if (!QFontDatabase::hasFamily(QStringLiteral("Courier New"))) {
        EXPECT_EQ(resolveFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    }
    EXPECT_EQ(resolveFamily(QStringLiteral("Liberation Serif")), QStringLiteral("Liberation Serif"));

    Layout l;
    l.name = QStringLiteral("fonts");
    Band title = band(BandKind::Title, 50);
    title.elements.push_back(makeLabel("a", 0, 0, 50, 5, "Arial", font(9, true)));
    FontStyle mono = font(9);
    mono.family = QStringLiteral("Courier New");
    title.elements.push_back(makeLabel("c", 0, 10, 50, 5, "Courier", mono));
    l.bands = {title};
    testsupport::TempDir tmp;
    Report r(l);
    const auto out = fixture::renderPdf(r, tmp);
    const QStringList fonts = probe::pdfFonts(out.path);
    // One font per label is expected: the bold sans for the first and the mono for the second.
    ASSERT_EQ(fonts.size(), 2) << fonts.join(QLatin1Char(',')).toStdString();
    // Each entry is a line of text whose last word tells whether the font is embedded.
    for (const auto& f : fonts) EXPECT_TRUE(f.endsWith(QLatin1String(" yes"))) << f.toStdString();
    EXPECT_TRUE(fonts.join(QLatin1Char(',')).contains(QLatin1String("LiberationSans-Bold")));
    EXPECT_TRUE(fonts.join(QLatin1Char(',')).contains(QLatin1String("LiberationMono")));
}

}  // namespace
