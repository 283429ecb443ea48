// The page viewer: navigation, signals and zoom.
#include <QScrollBar>
#include <gtest/gtest.h>

#include "support/reportfixture.h"
#include "platform/report/pageview.h"

using namespace report;

namespace {

// Drives the page viewer with a generated document and checks page changes, signals, picture sizes
// and scroll range. The document has six rows in a detail band of 100 mm; an A4 page of 297 mm
// holds two, which gives three pages. It is returned by shared pointer and outlives the report and
// pipeline that made it. The tests connect or show the view first, then set the document and move
// or zoom.
std::shared_ptr<const Document> threePages() {
    Layout l;
    l.name = QStringLiteral("view");
    l.page = PageSetup::a4();
    l.pipeline = QStringLiteral("P");
    Band detail = fixture::band(BandKind::Detail, 100);
    detail.elements.push_back(makeDataText("n", 10, 10, 40, 5, "P", "N", fixture::font(12)));
    detail.elements.push_back(makeBox("b", 10, 20, 100, 50, 1, QColor("silver")));
    l.bands = {detail};
    MemoryPipeline p(QStringList{QStringLiteral("N")});
    for (int i = 1; i <= 6; ++i) p.addRow(QVariantList{i});
    Report r(l);
    r.setPipeline(QStringLiteral("P"), &p);
    return std::make_shared<const Document>(r.generate());
}

TEST(PageView, NavigatesWithinThePagesAndSignalsEachChange) {
    std::vector<int> changes;
    QStringList statuses;
    PageView view;  // after what its signals write to, so it goes first
    // Connected before setDocument, because showing the first page already signals a 1.
    QObject::connect(&view, &PageView::pageChanged, [&](int p) { changes.push_back(p); });
    QObject::connect(&view, &PageView::statusChanged, [&](const QString& s) { statuses << s; });
    view.setDocument(threePages());
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPage(), 1);
    view.nextPage();
    view.lastPage();
    view.nextPage();  // already on the last page: nothing changes
    // Pages below 1 are raised to 1, which is a change from page 3; priorPage then has nowhere to
    // go and stays silent.
    view.setCurrentPage(-4);
    view.priorPage();
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(statuses.last(), QStringLiteral("Página 1 de 3"));
}

TEST(PageView, ZoomsToPageWidthWholePageAndPercent) {
    PageView view;
    view.resize(900, 700);
    view.show();
    const auto doc = threePages();
    view.setDocument(doc);
    view.setCurrentPage(2);
    // Read after resize and show, so that it reflects the laid-out window.
    const QSize vp = view.viewport()->size();
    const int dead = view.deadSpace();
    EXPECT_EQ(dead, 30);

    EXPECT_EQ(view.zoomMode(), PageView::ZoomMode::PageWidth);
    EXPECT_NEAR(view.pagePicture().width(), vp.width() - 2 * dead, 1);

    view.setZoomMode(PageView::ZoomMode::WholePage);
    const QImage whole = view.pagePicture();
    EXPECT_LE(whole.width(), vp.width() - 2 * dead + 1);
    EXPECT_NEAR(whole.height(), vp.height() - 2 * dead, 1);  // A4 upright: the height limits
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);

    view.setZoomPercent(100);
    // At 100 percent a page has its paper size on screen: with 96 dots per inch, 210 mm come to
    // about 794 pixels.
    const double pxPerMm = view.logicalDpiX() / 25.4;
    EXPECT_NEAR(view.zoomPercent(), 100.0, 1e-9);
    EXPECT_NEAR(view.pagePicture().width(), 210 * pxPerMm, 1);
    EXPECT_NEAR(view.pagePicture().height(), 297 * pxPerMm, 1);
    // The scroll range covers the picture and the dead space above and below it, less what the
    // viewport shows.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), view.pagePicture().height() + 2 * dead - vp.height());
    // The view shows the page picture of the display list, nothing of its own.
    EXPECT_EQ(view.pagePicture(), pageImage(*doc, 1, view.logicalDpiX()));

    view.setZoomPercent(50);
    EXPECT_NEAR(view.pagePicture().width(), 105 * pxPerMm, 1);
}

}  // namespace
