// The preview window: generated once per showing, page box, buttons, keys, zoom list, print
// and save through the dialog hooks.
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include "platform/ui/numedit.h"
#include "framework/preview.h"
#include "platform/report/report.h"
#include "reportstest.h"

using namespace report;

namespace {

// Three A4 pages of numbered boxes; counts its generations.
struct ThreePages {
    MemoryPipeline rows{QStringList{QStringLiteral("N")}};
    // The report is given a pointer to the rows, so they are declared first and outlive it. The
    // layout function is static, as it runs while the object is still being built.
    Report report{layout()};
    int generations = 0;

    ThreePages() {
        for (int i = 1; i <= 6; ++i) rows.addRow(QVariantList{i});
        report.setPipeline(QStringLiteral("P"), &rows);
        // Captures this object, so a ThreePages must stay where it was constructed; a copy would
        // go on counting in the original.
        report.onBeforeGenerate([this](Report&) { ++generations; });
    }
    static Layout layout() {
        Layout l;
        l.name = QStringLiteral("tres");
        l.page = PageSetup::a4();
        l.pipeline = QStringLiteral("P");
        Band detail;
        detail.kind = BandKind::Detail;
        // In millimetres. Two bands take 200 of the 297 and a third does not fit, so six rows make
        // three pages: 1 and 2, 3 and 4, 5 and 6.
        detail.height = 100;
        FontStyle f;
        f.size = 12;
        detail.elements.push_back(makeDataText(QStringLiteral("n"), 10, 10, 40, 5, QStringLiteral("P"),
                                               QStringLiteral("N"), f));
        detail.elements.push_back(makeBox(QStringLiteral("b"), 10, 20, 100, 50, 1, QColor("silver")));
        l.bands = {detail};
        return l;
    }
};

class PreviewTest : public ReportsTest {
protected:
    ThreePages doc;

    // Shows the preview modally and runs `check` inside it; the window closes afterwards.
    void showing(TF_Preview& f, const std::function<void(TF_Preview&)>& check) {
        // Without this flag a preview that never opened would skip the checks and still pass.
        bool ran = false;
        // The handler must be in place before Execute, which blocks until the window closes.
        ui::testing::onNextModal([&](ui::Form&) {
            QApplication::processEvents();  // the first entry into the page box
            check(f);
            ran = true;
            // Reached even when an ASSERT inside the check fails, because that returns from the
            // check alone. The modal loop therefore ends and the test does not hang.
            f.close();
        });
        f.Execute(&doc.report);
        EXPECT_TRUE(ran);
    }
    // The viewer's page and the box's number are read separately, so the tests can catch the two
    // drifting apart.
    static int page(TF_Preview& f) { return f.ppViewer1->currentPage(); }
    static int box(TF_Preview& f) { return static_cast<int>(f.NumEdit1->Value()); }
};

TEST_F(PreviewTest, GeneratesOncePerShowingAndTheBoxFollowsEveryPageChange) {
    TF_Preview f;
    showing(f, [&](TF_Preview& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(f.Executed);
        EXPECT_EQ(doc.generations, 1);
        EXPECT_EQ(f.ppViewer1->pageCount(), 3);
        EXPECT_EQ(f.L_Status->text(), QStringLiteral("Página 1 de 3"));
        // The pages are made on the first entry into the box, which showing() has already let
        // happen.
        f.NumEdit1Enter();  // entering again does not generate again
        EXPECT_EQ(doc.generations, 1);

        struct Step {
            std::function<void()> act;
            int page;
        };
        // Each step starts from the page the one before left, so the order matters: from page 1
        // the buttons go last, previous, first, next. The typed 9 is beyond the end and gives page
        // 3, and the box is corrected to 3 as well.
        const Step steps[] = {
            {[&] { f.SpeedButton6->click(); }, 3},
            {[&] { f.SpeedButton4->click(); }, 2},
            {[&] { f.SpeedButton3->click(); }, 1},
            {[&] { f.SpeedButton5->click(); }, 2},
            {[&] { QTest::keyClick(f.NumEdit1, Qt::Key_End, Qt::ControlModifier); }, 3},
            {[&] { QTest::keyClick(f.NumEdit1, Qt::Key_Home, Qt::ControlModifier); }, 1},
            {[&] { f.NumEdit1->setText(QStringLiteral("2")); QTest::keyClick(f.NumEdit1, Qt::Key_Return); }, 2},
            {[&] { f.NumEdit1->setText(QStringLiteral("9")); QTest::keyClick(f.NumEdit1, Qt::Key_Enter); }, 3},
        };
        int i = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE(++i);
            s.act();
            EXPECT_EQ(page(f), s.page);
            EXPECT_EQ(box(f), s.page);
        }
        EXPECT_EQ(f.L_Status->text(), QStringLiteral("Página 3 de 3"));
    });
    // Closing only hides this window; the same object is shown again below.
    EXPECT_FALSE(f.isVisible());
    // Shown again: generated again, once.
    showing(f, [&](TF_Preview& f) {
        // The count goes from 1 to 2, so a new showing does not reuse the earlier pages.
        EXPECT_EQ(doc.generations, 2);
        EXPECT_EQ(f.MerethComboBox1->currentIndex(), 0);
        EXPECT_EQ(f.ppViewer1->zoomMode(), PageView::ZoomMode::PageWidth);
    });
}

TEST_F(PreviewTest, KeysScrollWithinAPageAndCrossToTheNext) {
    TF_Preview f;
    showing(f, [&](TF_Preview& f) {
        f.ppViewer1->setZoomPercent(150);  // taller than the window: the page scrolls
        QScrollBar* v = f.ppViewer1->verticalScrollBar();
        QScrollBar* h = f.ppViewer1->horizontalScrollBar();
        const int step = v->singleStep();
        // Leaves room for the longest moves, so that a 10-step jump from the top, or one ending at
        // 2 steps from 12, is not cut short at the bottom.
        ASSERT_GT(v->maximum(), 20 * step);
        ASSERT_GT(h->maximum(), 2 * step);
        // Read once and used for all pages, which holds because they share one size and one zoom.
        const int bottom = v->maximum();
        // Markers outside the range of real positions, which start at 0. Top becomes 0 and Bottom
        // the maximum read above.
        enum V { Top = -1, Bottom = -2 };
        struct Case {
            const char* name;
            int page, vBefore;
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int pageAfter, vAfter;
        };
        const Case cases[] = {
            {"PgDn scrolls 10 steps", 1, Top, Qt::Key_PageDown, {}, 1, 10 * step},
            {"PgDn at the bottom: next page, top", 1, Bottom, Qt::Key_PageDown, {}, 2, Top},
            {"PgDn at the bottom of the last page: its top", 3, Bottom, Qt::Key_PageDown, {}, 3, Top},
            {"PgUp scrolls 10 steps", 2, 12 * step, Qt::Key_PageUp, {}, 2, 2 * step},
            {"PgUp at the top: previous page, bottom", 2, Top, Qt::Key_PageUp, {}, 1, Bottom},
            {"Home: top of the page", 2, 5 * step, Qt::Key_Home, {}, 2, Top},
            {"End: bottom of the page", 2, Top, Qt::Key_End, {}, 2, Bottom},
            {"Ctrl+Shift+Home is Home", 3, 5 * step, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 3, Top},
            {"Down one step", 1, 3 * step, Qt::Key_Down, {}, 1, 4 * step},
            {"Up one step", 1, 3 * step, Qt::Key_Up, {}, 1, 2 * step},
        };
        auto resolve = [&](int v) { return v == Top ? 0 : v == Bottom ? bottom : v; };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The page is chosen before the scroll position, because changing page can itself move
            // the scroll bar.
            f.ppViewer1->setCurrentPage(c.page);
            v->setValue(resolve(c.vBefore));
            QTest::keyClick(f.NumEdit1, c.key, c.mods);
            EXPECT_EQ(page(f), c.pageAfter);
            EXPECT_EQ(box(f), c.pageAfter);
            // Worked through for PgUp on page 2: it starts at 12 steps, goes back 10 and ends at 2
            // without leaving the page. Starting at 0 it shows the bottom of page 1 instead.
            EXPECT_EQ(v->value(), resolve(c.vAfter));
        }
        h->setValue(2 * step);
        QTest::keyClick(f.NumEdit1, Qt::Key_Right);
        EXPECT_EQ(h->value(), 3 * step);
        QTest::keyClick(f.NumEdit1, Qt::Key_Left);
        QTest::keyClick(f.NumEdit1, Qt::Key_Left);
        // Right went from 2 steps to 3, and two Lefts bring it back to 1.
        EXPECT_EQ(h->value(), step);
    });
}

TEST_F(PreviewTest, ZoomListSetsTheViewerAndGivesTheFocusBack) {
    TF_Preview f;
    showing(f, [&](TF_Preview& f) {
        struct Case {
            int item;
            PageView::ZoomMode mode;
            double percent;  // 0: a fitting mode
        };
        // Starts away from item 0, the choice of a fresh preview, and no two neighbours are equal,
        // so each case has to change the zoom.
        const Case cases[] = {
            {1, PageView::ZoomMode::WholePage, 0}, {3, PageView::ZoomMode::Percent, 10},
            {5, PageView::ZoomMode::Percent, 50},  {8, PageView::ZoomMode::Percent, 150},
            {2, PageView::ZoomMode::Percent, 100}, {0, PageView::ZoomMode::PageWidth, 0},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            // Moves the focus to the list first; otherwise the check that it returns to the page
            // box would prove nothing.
            f.Zoom1Click();
            EXPECT_EQ(f.focusWidget(), f.MerethComboBox1);
            f.MerethComboBox1->setCurrentIndex(c.item);
            // Setting the index from code does not raise this signal in Qt, which sends it only
            // for a user's choice, so it is emitted by hand.
            emit f.MerethComboBox1->activated(c.item);
            EXPECT_EQ(f.ppViewer1->zoomMode(), c.mode);
            // In the fitting modes the percentage depends on the size of the window, so it is not
            // compared.
            if (c.percent > 0) {
                EXPECT_NEAR(f.ppViewer1->zoomPercent(), c.percent, 1e-9);
            }
            EXPECT_EQ(f.focusWidget(), f.NumEdit1);
        }
        // "Tamanho Normal" and "100%" are the same zoom.
        f.MerethComboBox1->setCurrentIndex(2);
        emit f.MerethComboBox1->activated(2);
        const QImage normal = f.ppViewer1->pagePicture();
        f.MerethComboBox1->setCurrentIndex(7);
        emit f.MerethComboBox1->activated(7);
        EXPECT_EQ(f.ppViewer1->pagePicture().size(), normal.size());
        EXPECT_NEAR(f.ppViewer1->zoomPercent(), 100.0, 1e-9);
    });
}

TEST_F(PreviewTest, PrintsThroughTheDialogAndSavesAsPdf) {
    const QString printed = tmp.path(QStringLiteral("printed.pdf"));
    const QString saved = tmp.path(QStringLiteral("saved.pdf"));
    int dialogs = 0;
    // Installs a hook that accepts the print at once and writes a PDF, counting how often it was
    // asked.
    printToPdf(printed, &dialogs);
    QString suggested;
    reportout::setSaveFileHook([&](const QString& s) {
        suggested = s;
        return saved;
    });
    TF_Preview f;
    // Must come before the showing: the window then opens with this zoom and the list already on
    // item 1.
    f.setInitialZoom(PageView::ZoomMode::WholePage);
    showing(f, [&](TF_Preview& f) {
        EXPECT_EQ(f.MerethComboBox1->currentIndex(), 1);
        EXPECT_EQ(f.ppViewer1->zoomMode(), PageView::ZoomMode::WholePage);
        QTest::keyClick(f.NumEdit1, Qt::Key_P, Qt::ControlModifier);  // the menu's "Imprime"
        QTest::keyClick(f.NumEdit1, Qt::Key_S, Qt::ControlModifier);  // the menu's "Salva PDF"
        if (const QString keep = qEnvironmentVariable("KAVRO_REPORT_KEEP"); !keep.isEmpty())
            f.grab().save(keep + QStringLiteral("/preview_window.png"));
    });
    // One request for the whole three-page document.
    EXPECT_EQ(dialogs, 1);
    // The suggested name comes from the layout's name, "tres".
    EXPECT_EQ(suggested, QStringLiteral("tres.pdf"));
    EXPECT_EQ(doc.generations, 1);  // printing and saving reuse the pages on show
    for (const QString& path : {printed, saved}) {
        SCOPED_TRACE(path.toStdString());
        const auto pdf = read(path);
        ASSERT_EQ(pdf.pages.size(), 3u);
        EXPECT_NEAR(pdf.pages[0].width(), 210, 0.5);
        // Page 2 opens with row 3, as each page holds two rows. Its text element is at 10 mm,
        // which is also where it must land on paper.
        EXPECT_NEAR(pdf.find(QStringLiteral("3"), 2).xMin, 10, kTol);
    }
}

TEST_F(PreviewTest, PreviewReportReleasesTheWindowAndEscCloses) {
    // A QPointer turns null when its object is destroyed, so it can be asked about the window
    // afterwards without keeping it alive.
    QPointer<TF_Preview> seen;
    ui::testing::onNextModal([&](ui::Form& form) {
        QApplication::processEvents();
        seen = qobject_cast<TF_Preview*>(&form);
        ASSERT_TRUE(seen);
        EXPECT_EQ(F_Preview, seen.data());
        EXPECT_TRUE(seen->isMaximized());
        QTest::keyClick(seen->NumEdit1, Qt::Key_Escape);  // the menu's "Sair"
    });
    previewReport(doc.report);
    EXPECT_EQ(F_Preview, nullptr);
    // The window's destruction is put off until the releases run, so the null check has to come
    // after this call.
    ui::testing::runReleases();
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(doc.generations, 1);
}

}  // namespace
