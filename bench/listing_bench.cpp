// The grid listing as a browse screen prints it (a listing built from a grid over a query of
// 2,000 rows, to PDF) against a hand-written QPainter loop painting the same page header,
// column titles, rows and footer from the same query into QPdfWriter.
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include "framework/listing.h"
#include "framework/reportoutput.h"
#include "harness.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/report/render.h"
#include "platform/report/textmetrics.h"
#include "platform/ui/dbgrid.h"

namespace {

constexpr int kRows = 2000;

// One table drives both sides: the grid takes its columns from it and the painter derives its
// positions from it. Order matters, because paintByHand treats index 4 as VALOR when it applies
// the money format.
struct Column {
    const char* field;
    const char* title;
    int width;  // pixels, as the grid shows it
    bool right;
};
// Fits a portrait page: the last column ends at 701 of the band's 718 pixels.
const Column kColumns[] = {{"CODIGO", "Código", 70, true},   {"NOME", "Nome", 240, false},
                           {"DATA", "Data", 90, false},      {"QTDE", "Quantidade", 80, true},
                           {"VALOR", "Valor", 110, true},    {"SITUACAO", "Situação", 60, false}};

// Holds the table and the chain that leads to the grid: connection, database, query, data source,
// grid. Members are destroyed in reverse order, so the grid goes before the source and query it
// reads, and the connection goes last.
struct ListingData {
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;
    db::Query query;
    db::DataSource source;
    ui::DBGrid grid;

    ListingData() {
        auto d = db::SqliteDriver::open(QStringLiteral(":memory:"), true);
        d->setTranslate(db::SqliteDriver::Translate::None);
        d->executeScript(QStringLiteral("CREATE TABLE PROD (CODIGO NUMBER, NOME VARCHAR2(40), DATA DATE, QTDE NUMBER,"
                                        " VALOR NUMBER, SITUACAO VARCHAR2(10))"));
        // One transaction around all the inserts; without it SQLite would commit each of the 2,000
        // rows separately.
        d->startTransaction();
        auto st = d->prepareNative(QStringLiteral("INSERT INTO PROD VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        for (int i = 0; i < kRows; ++i) {
            // Values come from i alone, so each run builds the same rows. Bind positions count
            // from 0 while the SQL counts from ?1. Row i = 1 gets code 2, number 7919, 2 January
            // 2025, quantity 37, value -48765.433 and Ativo.
            st->bind(0, i + 1);
            st->bind(1, QStringLiteral("Produtor rural número %1").arg(i * 7919 % 100000));
            st->bind(2, QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime(0, 0)));
            st->bind(3, (i * 37) % 5000);
            st->bind(4, i * 1234.567 - 50000.0);
            st->bind(5, i % 3 ? QStringLiteral("Ativo") : QStringLiteral("Bloqueado"));
            st->execute();
        }
        d->commit();
        conn = std::make_unique<db::Connection>(std::move(d));
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->attach(conn.get());
        query.sql().add(QStringLiteral("SELECT * FROM PROD ORDER BY CODIGO"));
        query.open();
        source.setDataSet(&query);
        grid.setDataSource(&source);
        std::vector<db::GridColumn> cols;
        for (const auto& c : kColumns) {
            db::GridColumn g;
            g.fieldName = QString::fromLatin1(c.field);
            g.title = QString::fromUtf8(c.title);
            g.width = c.width;
            if (QLatin1String(c.field) == QLatin1String("VALOR")) g.displayFormat = QStringLiteral("#,##0.00");
            cols.push_back(g);
        }
        grid.setColumns(cols);
    }
};

// Converts grid pixels at 96 to the inch into millimetres: mm(96) is 25.4, and the 701 pixels the
// columns reach come to about 185.5, inside the 190 of the band.
double mm(double px) { return px * 25.4 / 96.0; }

// The listing's design painted by hand: 10 mm margins, header 66 px (logo, title at 40),
// silver column titles 20 px, rows 17 px, footer 33 px with its texts at 4.
void paintByHand(db::Query& q, const QString& title, QIODevice* out) {
    QPdfWriter writer(out);
    writer.setResolution(report::kLayoutDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    const double s = report::kLayoutDpi / 25.4, m = 10, band = 190;
    // Takes millimetres and returns device dots. Only x has the margin added; y is measured from
    // the top of the sheet, which is why newPage starts it at m.
    auto rect = [&](double x, double y, double w, double h) { return QRectF((m + x) * s, y * s, w * s, h * s); };
    const QString family = report::resolveFamily(QStringLiteral("Arial"));
    const QFont big = report::makeFont({family, 14}), bold = report::makeFont({family, 10, true}),
                body = report::makeFont({family, 10});
    const QImage logo = TF_Relatorio_Default5::defaultLogo();
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString product = QStringLiteral(" ") + reportout::productNameLine();
    std::vector<int> fields;
    std::vector<double> lefts;
    double left = 1;
    for (const auto& c : kColumns) {
        // Field positions are looked up once here and the row loop then uses indexes. The lefts
        // run 1, 81, 331, 431, 521, 641: each step is a column's width plus a gap of 10 pixels.
        fields.push_back(q.fieldByName(QString::fromLatin1(c.field)).index());
        lefts.push_back(left);
        left += c.width + 10;
    }
    const double bottom = 297 - m - mm(33);
    int page = 0;
    double y = 0;
    auto footer = [&] {
        const double fy = bottom + mm(4);
        p.setFont(body);
        p.drawText(rect(0, fy, mm(380), mm(17)), Qt::AlignLeft, product);
        p.drawText(rect(mm(393), fy, mm(56), mm(17)), Qt::AlignLeft, QStringLiteral("Emissão:"));
        p.drawText(rect(mm(451), fy, mm(165), mm(17)), Qt::AlignLeft, printed);
        p.drawText(rect(mm(624), fy, mm(52), mm(17)), Qt::AlignLeft, QStringLiteral("Página:"));
        p.drawText(rect(0, fy, band, mm(17)), Qt::AlignRight, QString::number(page));
    };
    // Closes the page in progress before opening the next: the footer must be painted while page
    // still holds the old number and the writer is still on that sheet. On the first call there is
    // nothing to close. It leaves the body font set, which the row loop relies on.
    auto newPage = [&] {
        if (page > 0) {
            footer();
            writer.newPage();
        }
        ++page;
        y = m;
        p.drawImage(rect(mm(4), y + mm(2), mm(145), mm(61)), logo);
        p.setFont(big);
        p.drawText(rect(0, y + mm(40), band, mm(22)), Qt::AlignRight | Qt::AlignTop, title);
        y += mm(66);
        p.fillRect(rect(0, y, band, mm(20)), QColor(192, 192, 192));
        p.setFont(bold);
        for (size_t i = 0; i < std::size(kColumns); ++i)
            p.drawText(rect(mm(lefts[i]), y + mm(2), mm(kColumns[i].width), mm(16)),
                       (kColumns[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                       QString::fromUtf8(kColumns[i].title));
        y += mm(20);
        p.setFont(body);
    };
    // A copy, so the money format does not touch the settings of the query's own field, which the
    // grid side also uses.
    db::FieldSettings money = q.field(fields[4]).settings();
    money.displayFormat = QStringLiteral("#,##0.00");
    newPage();
    for (int row = 0; row < q.recordCount(); ++row) {
        // Breaks before a row that would cross into the footer at about 278.27 mm. Rows start at
        // about 32.75 mm and take 4.5 mm each, so 54 fit and 2,000 rows need 38 pages, the last
        // holding 2.
        if (y + mm(17) > bottom) newPage();
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            const db::Field& f = q.field(fields[i]);
            const QString text = db::Field::displayTextOf(q.valueAt(row, fields[i]), f.kind(), i == 4 ? money : f.settings());
            p.drawText(rect(mm(lefts[i]), y + mm(1), mm(kColumns[i].width), mm(15)),
                       (kColumns[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text);
        }
        y += mm(17);
    }
    // newPage only paints the footer of the page it leaves, so the last page needs its own.
    footer();
    p.end();
}

// The data is built once, outside the timed functions, and both read the same open query. Creating
// the listing or the writer is inside the timing, as is writing the PDF into memory.
void runGridListing(bench::Reporter& r) {
    ListingData data;
    const QString title = QStringLiteral("Listagem Produtores");
    QByteArray ours, peer;
    r.compare(
        QStringLiteral("listing_grid_2000"),
        [&] {
            TF_Listagem5 listing;
            listing.logoSource = [] { return std::nullopt; };
            listing.CriaRelatorio(&data.grid);
            listing.setTitle(title);
            ours.clear();
            QBuffer buf(&ours);
            buf.open(QIODevice::WriteOnly);
            report::writePdf(listing.generate(), &buf);
        },
        [&] {
            peer.clear();
            QBuffer buf(&peer);
            buf.open(QIODevice::WriteOnly);
            paintByHand(data.query, title, &buf);
        });
    // KAVRO_BENCH_KEEP=<folder> keeps both PDFs, to see that they show the same listing.
    const QString keep = qEnvironmentVariable("KAVRO_BENCH_KEEP");
    if (!keep.isEmpty()) {
        for (const auto& [name, bytes] : {std::pair{"grid_ours.pdf", &ours}, std::pair{"grid_peer.pdf", &peer}}) {
            QFile f(keep + QLatin1Char('/') + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly)) f.write(*bytes);
        }
    }
}

}  // namespace

KAVRO_BENCHMARK("listing_grid_2000", runGridListing);
