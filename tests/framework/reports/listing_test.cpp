// The grid listing: columns from the grid, where they land on the page, the landscape switch,
// columns left out, the logo asked for once, and the preview around it.
#include <QComboBox>

#include "framework/listing.h"
#include "platform/ui/numedit.h"
#include "framework/preview.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "reportstest.h"

namespace {

// Millimetres, like the positions read back from the PDF. A4 portrait leaves a band of 210 - 20 =
// 190 mm, about 718 design pixels; landscape leaves 277 mm, about 1047.
constexpr double kMargin = 10;
constexpr double kHeader = 66, kTitles = 20, kFooter = 33;  // band heights, design pixels

QString rowsScript(int rows) {
    QString s = QStringLiteral(
        "CREATE TABLE PROD (CODIGO NUMBER, NOME VARCHAR2(40), VALOR NUMBER, A VARCHAR2(10), B VARCHAR2(10),"
        " C VARCHAR2(10), D VARCHAR2(10), E VARCHAR2(10));");
    for (int i = 1; i <= rows; ++i)
        s += QStringLiteral("INSERT INTO PROD VALUES (%1, 'Nome%1', %2, 'a%1', 'b%1', 'c%1', 'd%1', 'e%1');")
                 .arg(100 + i)
                 .arg(i * 10.5);
    return s;
}

class ListingTest : public ReportsTest {
protected:
    // Declared before the query, source and grid, so it is destroyed after them and the database
    // outlives what reads from it.
    std::unique_ptr<NativeDb> data;
    db::Query q;
    db::DataSource ds;
    ui::DBGrid grid;

    void SetUp() override {
        ReportsTest::SetUp();
        reportout::setProductNameLine(QStringLiteral("Produto Teste"));
    }
    void TearDown() override {
        // The product line is not part of the fixture and would otherwise carry over into later
        // tests.
        reportout::setProductNameLine({});
        ReportsTest::TearDown();
    }
    void open(int rows, const std::vector<db::GridColumn>& cols) {
        // The old database goes before the new one is built; a plain assignment would construct
        // the second while the first was still alive.
        data.reset();
        data = std::make_unique<NativeDb>(rowsScript(rows));
        // Appends to the SQL, so the query must be closed and its text empty on entry. A test that
        // calls open() again has to clear both first.
        q.sql().add(QStringLiteral("SELECT * FROM PROD ORDER BY CODIGO"));
        q.open();
        ds.setDataSet(&q);
        grid.setDataSource(&ds);
        grid.setColumns(cols);
    }
    // Prints the grid as it stands and reads the words back with their positions. The file name is
    // fixed, so a second call in one test replaces the first PDF.
    probe::PdfText listing(const QString& title = QStringLiteral("Listagem Produtores")) {
        const QString path = tmp.path(QStringLiteral("listagem.pdf"));
        printGridListingToPdf(&grid, title, path);
        return read(path);
    }
};

TEST_F(ListingTest, ColumnsHeaderAndFooterLandWhereTheDesignPutsThem) {
    // Columns start at 1 and leave 10 pixels between them: CODIGO takes 1 to 101, NOME 111 to 311,
    // VALOR 321 to 441. The last edge is well below 718, so the page stays portrait.
    open(3, {gridColumn("CODIGO", "Código", 100), gridColumn("NOME", "Nome", 200), gridColumn("VALOR", "Valor", 120)});
    const auto pdf = listing();
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_NEAR(pdf.pages[0].width(), 210, 0.5);  // portrait
    // The bands stack down from the top margin: 10 + 17.46 = 27.46 mm for the titles, and 5.29 mm
    // more puts the first row at 32.75 mm.
    const double titles = kMargin + px(kHeader), row1 = titles + px(kTitles);
    // Measured up from the bottom of the page, since the footer does not follow the last row: 297
    // - 10 - 8.73 = 278.27 mm.
    const double footer = 297 - kMargin - px(kFooter);
    struct Where {
        const char* word;
        // In millimetres from the left of the page; a negative value leaves the horizontal
        // position unchecked.
        double x;  // left edge, or right edge when right-aligned
        bool right;
        double y;
    };
    const Where cases[] = {
        {"Produtores", 200, true, kMargin + px(40)},            // title, right-aligned to the band
        {"Código", kMargin + px(101), true, titles + px(2)},   // first column at 1, a number
        {"Nome", kMargin + px(111), false, titles + px(2)},    // 10 to the right of the previous
        {"Valor", kMargin + px(441), true, titles + px(2)},     // numbers right-justified
        {"101", kMargin + px(101), true, row1 + px(1)},
        {"Nome101", kMargin + px(111), false, row1 + px(1)},
        {"Nome102", kMargin + px(111), false, row1 + px(18)},     // rows 17 apart
        {"Produto", -1, false, footer + px(4)},                 // the product line
        {"Emissão:", kMargin + px(393), false, footer + px(4)},
        {"Página:", kMargin + px(624), false, footer + px(4)},
        {"1", 200, true, footer + px(4)},                       // page number, right-aligned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto w = pdf.find(QString::fromUtf8(c.word), 1);
        if (c.x >= 0) {
            // Right-aligned text is compared by its right edge, because its left edge depends on
            // the width of the glyphs.
            EXPECT_NEAR(c.right ? w.xMax : w.xMin, c.x, kTol);
        }
        EXPECT_NEAR(w.yMin, c.y, kTol);
    }
    // The issue date-time follows "Emissão:" at 451.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_NEAR(pdf.find(today, 1).xMin, kMargin + px(451), kTol);
    EXPECT_EQ(pdf.count(QStringLiteral("Listagem"), 1), 1);
}

TEST_F(ListingTest, TurnsLandscapeOnceAndLeavesOutColumnsThatFitNoPage) {
    struct Case {
        const char* name;
        // The widths sit on both sides of the limit. 300, 300, 97 end at 301, 611 and 718, the
        // last pixel of the portrait band; 98 ends at 719 and turns the page.
        std::vector<int> widths;  // columns A, B, C, D, E in order
        bool landscape;
        QStringList printed;
    };
    const Case cases[] = {
        {"fits portrait", {300, 300, 90}, false, {"A", "B", "C"}},
        {"last pixel of the band", {300, 300, 97}, false, {"A", "B", "C"}},
        {"one pixel over: landscape", {300, 300, 98}, true, {"A", "B", "C"}},
        {"too wide dropped, narrower after it kept", {300, 300, 200, 400, 100}, true, {"A", "B", "C", "E"}},
        {"no columns", {}, false, {}},
    };
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<db::GridColumn> cols;
        for (size_t i = 0; i < c.widths.size(); ++i) cols.push_back(gridColumn(names[i], names[i], c.widths[i]));
        // Hidden columns are not printed (and a grid of hidden columns only prints none).
        cols.push_back(gridColumn("D", "D", 50));
        // Applies to the extra D just added, not to a visible D from the case's widths. In the
        // case without widths it is the grid's only column.
        cols.back().visible = false;
        open(2, cols);
        TF_Listagem5 l;
        l.logoSource = [] { return std::nullopt; };
        l.CriaRelatorio(&grid);
        // Orientation and column choice are settled by CriaRelatorio, so they can be read before
        // anything is generated.
        EXPECT_EQ(l.isLandscape(), c.landscape);
        EXPECT_EQ(l.printedFields(), c.printed);
        l.setTitle(QStringLiteral("Listagem Teste"));
        const QString path = tmp.path(QStringLiteral("l.pdf"));
        l.exportPdf(path);
        const auto pdf = read(path);
        ASSERT_EQ(pdf.pages.size(), 1u);
        // Landscape widens the band by 87 mm, about 328 pixels, and the footer's date and page
        // labels move right by that amount.
        const double width = c.landscape ? 297 : 210, shift = c.landscape ? 328 : 0;
        EXPECT_NEAR(pdf.pages[0].width(), width, 0.5);
        EXPECT_NEAR(pdf.find(QStringLiteral("Teste")).xMax, width - kMargin, kTol);
        EXPECT_NEAR(pdf.find(QStringLiteral("Emissão:")).xMin, kMargin + px(393 + shift), kTol);
        EXPECT_NEAR(pdf.find(QStringLiteral("Página:")).xMin, kMargin + px(624 + shift), kTol);
        EXPECT_NEAR(pdf.find(QStringLiteral("1")).xMax, width - kMargin, kTol);
        for (const char* n : names) {
            const bool shown = c.printed.contains(QString::fromLatin1(n));
            // Titles are upper case and the data lower case, so 'c101' counts only the first row's
            // value. A column left out must print no data either.
            EXPECT_EQ(pdf.count(QString::fromLatin1(n).toLower() + QStringLiteral("101")), shown ? 1 : 0) << n;
        }
        // C ends at 821, so the next column starts at 831. D would reach 1231, past the 1047 of
        // the landscape band, and is dropped without using up its place; E then takes 831 to 931.
        if (c.printed.contains(QStringLiteral("E"))) {  // placed after C, where D would have been
            EXPECT_NEAR(pdf.find(QStringLiteral("E")).xMin, kMargin + px(831), kTol);
        }
        // Undoes open() for the next case: the grid lets go of the source, the query closes, and
        // the text is emptied so that the next SELECT is not appended to this one.
        grid.setDataSource(nullptr);
        q.close();
        q.sql().clear();
    }
}

TEST_F(ListingTest, AGridWithoutDataPrintsHeaderAndFooterOnly) {
    TF_Listagem5 l;
    l.logoSource = [] { return std::nullopt; };
    // open() was not called, so the grid has no columns either. The report must still give one
    // page.
    l.CriaRelatorio(&grid);  // no data source
    EXPECT_TRUE(l.printedFields().isEmpty());
    l.setTitle(QStringLiteral("Listagem Vazia"));
    const auto doc = l.generate();
    EXPECT_EQ(doc.pageCount(), 1);
    const QString path = tmp.path(QStringLiteral("vazia.pdf"));
    l.exportPdf(path);
    QStringList words;
    for (const auto& w : read(path).onPage(1)) words << w.text;
    // Stops the test here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(words.size(), 9) << words.join(u' ').toStdString();
    // The issue date and time change with each run, so their two words are replaced before the
    // whole list is compared.
    words[5] = QStringLiteral("<data>");
    words[6] = QStringLiteral("<hora>");
    EXPECT_EQ(words, (QStringList{"Listagem", "Vazia", "Produto", "Teste", "Emissão:", "<data>", "<hora>",
                                  "Página:", "1"}));
}

TEST_F(ListingTest, TheCompanyLogoIsAskedForOncePerReport) {
    // About 54 rows of 17 pixels fit between the bands of a portrait page, so 150 rows need three
    // pages.
    open(150, {gridColumn("CODIGO", "Código", 100), gridColumn("NOME", "Nome", 200)});
    QImage red(100, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct Case {
        const char* name;
        std::function<std::optional<QImage>()> source;
        bool red;
    };
    const Case cases[] = {
        {"company logo", [&] { return std::optional<QImage>(red); }, true},
        {"no logo: the default stays", [] { return std::nullopt; }, false},
        {"failure ignored", []() -> std::optional<QImage> { throw core::Error(QStringLiteral("sem logo")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Listagem5 l;
        int calls = 0;
        l.logoSource = [&] {
            // Counted before the source runs, so that the source that throws is counted too.
            ++calls;
            return c.source();
        };
        l.CriaRelatorio(&grid);
        l.setTitle(QStringLiteral("Listagem Logo"));
        const QString path = tmp.path(QStringLiteral("logo.pdf"));
        l.exportPdf(path);
        l.exportPdf(path);  // a second output of the same report does not ask again
        // One call covers two outputs of three pages each. A missing logo or a failure also counts
        // as an answer and is not tried again.
        EXPECT_EQ(calls, 1);
        // Set to 1 in all three cases, so it tells that the logo was asked for, not that one was
        // found.
        EXPECT_EQ(l.QRImage1Tag, 1);
        const auto pdf = read(path);
        ASSERT_EQ(pdf.pages.size(), 3u);
        // The logo's middle, on the last page.
        const QImage page = probe::rasterPage(path, 3, 4);
        // The raster has 4 pixels per millimetre. The logo's middle lies 76 design pixels across
        // and 32 down from the margins: 30.1 mm and 18.5 mm, which is pixel (120, 73).
        const QColor mid = page.pixelColor(static_cast<int>((kMargin + px(4 + 72)) * 4),
                                           static_cast<int>((kMargin + px(2 + 30)) * 4));
        // Compares two booleans, so the cases without a company logo also prove that the spot is
        // not red.
        EXPECT_EQ(mid.red() > 200 && mid.green() < 60, c.red) << mid.name().toStdString();
        if (!c.red) {
            EXPECT_EQ(l.QRImage1().image, TF_Relatorio_Default5::defaultLogo());
        }
    }
}

TEST_F(ListingTest, PrintGridListingShowsItsPreviewAndDestroysTheListing) {
    open(80, {gridColumn("CODIGO", "Código", 100), gridColumn("NOME", "Nome", 200)});
    auto* app = ui::Application::instance();
    const QString saved = tmp.path(QStringLiteral("salvo.pdf"));
    QString suggested;
    reportout::setSaveFileHook([&](const QString& s) {
        suggested = s;
        return saved;
    });
    bool shown = false;
    // Registered before printGridListing, which does not return until the preview closes; the
    // checks on the open window have to run from inside it.
    ui::testing::onNextModal([&](ui::Form& form) {
        QApplication::processEvents();
        auto* p = qobject_cast<TF_Preview*>(&form);
        ASSERT_TRUE(p);
        // Set only after the cast has succeeded, so the check after the call fails if the handler
        // never ran or met another form.
        shown = true;
        EXPECT_EQ(F_Preview, p);
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(p->isMaximized());
        EXPECT_EQ(p->ppViewer1->zoomMode(), report::PageView::ZoomMode::WholePage);
        EXPECT_EQ(p->MerethComboBox1->currentIndex(), 1);
        // 80 rows at about 54 to a page.
        EXPECT_EQ(p->ppViewer1->pageCount(), 2);
        // The listing has to stay alive as long as the preview shows it, and is found as a child
        // of the application.
        const auto listings = app->findChildren<TF_Listagem5*>();
        EXPECT_EQ(listings.size(), 1);
        if (!listings.isEmpty()) {
            EXPECT_EQ(listings[0]->title(), QStringLiteral("Listagem Produtores"));
        }
        QTest::keyClick(p->NumEdit1, Qt::Key_S, Qt::ControlModifier);
        if (const QString keep = qEnvironmentVariable("KAVRO_REPORT_KEEP"); !keep.isEmpty())
            p->grab().save(keep + QStringLiteral("/listing_preview.png"));
        // Closes the preview, which lets printGridListing return. It must come after the save key.
        QTest::keyClick(p->NumEdit1, Qt::Key_Escape);
    });
    printGridListing(&grid, QStringLiteral("Listagem Produtores"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(app->findChildren<TF_Listagem5*>().isEmpty());
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(suggested, QStringLiteral("Listagem Produtores.pdf"));
    EXPECT_EQ(read(saved).pages.size(), 2u);
}

}  // namespace
