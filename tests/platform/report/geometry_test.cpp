#include <gtest/gtest.h>

#include "pdfprobe.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "support/tempdir.h"

using namespace report;

TEST(Scratch, Dump) {
    testsupport::TempDir tmp;
    Layout l;
    l.name = "scratch";
    l.page = PageSetup::a4();
    l.page.margins = {10, 10, 20, 10};
    Band b;
    b.kind = BandKind::Title;
    b.height = 50;
    FontSpec f; f.size = 10;
    b.elements.push_back(makeLabel("a", 0, 0, 50, 5, "Hxg left", f));
    b.elements.push_back(makeLabel("b", 0, 10, 50, 5, "Hxg right", f, HAlign::Right));
    FontSpec big; big.size = 20;
    b.elements.push_back(makeLabel("c", 0, 20, 100, 5, "Hxg big", big));
    b.elements.push_back(makeHLine("l", 0, 40, 100));
    l.bands.push_back(b);
    Report r(l);
    const QString path = tmp.path("a.pdf");
    r.exportPdf(path);
    auto t = probe::readPdf(path);
    for (auto& w : t.words) printf("%d %s %.3f %.3f %.3f %.3f\n", w.page, qPrintable(w.text), w.xMin, w.yMin, w.xMax, w.yMax);
    printf("page %.3f x %.3f\n", t.pages[0].width(), t.pages[0].height());
    for (auto f : probe::pdfFonts(path)) printf("%s\n", qPrintable(f));
    QImage img = probe::rasterPage(path, 1, 10);
    for (double y : probe::darkAlongColumn(img, 10, 50, 45, 55)) printf("line y %.2f\n", y);
}
