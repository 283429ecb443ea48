// Report engine against a hand-written QPainter loop painting the same listing into QPdfWriter.
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include "harness.h"
#include "platform/core/numfmt.h"
#include "platform/report/pageview.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/report/textmetrics.h"

namespace {

using namespace report;

constexpr int kRows = 2000;
// Millimetres. The page less both margins leaves 190, which is the width of the title, header box
// and footer rule and the point where the last column ends, 159 + 31.
constexpr double kMargin = 10, kTitleH = 12, kHeaderH = 8, kRowH = 5.5, kFooterH = 8;  // 47 pages
constexpr double kPageW = 210, kPageH = 297;

struct Column {
    const char* title;
    const char* field;
    double left, width;
    HAlign align;
    // An empty mask leaves the value to its type: the peer prints dates as dd/MM/yyyy and other
    // values as plain text.
    const char* mask;
};
const Column kColumns[] = {
    {"Código", "CODIGO", 0, 16, HAlign::Right, "0"},
    {"Nome", "NOME", 19, 60, HAlign::Left, ""},
    {"Data", "DATA", 82, 18, HAlign::Left, ""},
    {"Quantidade", "QTDE", 103, 22, HAlign::Right, "#,0;-#,0"},
    {"Valor", "VALOR", 128, 28, HAlign::Right, "#,0.00;-#,0.00"},
    {"Situação", "SITUACAO", 159, 31, HAlign::Left, ""},
};

// The values in addRow follow the order of kColumns, from which the field names are taken, so a
// new column needs a value in the same place. Row i = 3 gets code 4, number 23757, 4 January 2025,
// quantity 111, value -46296.299 and Bloqueado.
MemoryPipeline makeRows() {
    QStringList fields;
    for (const auto& c : kColumns) fields << QString::fromLatin1(c.field);
    MemoryPipeline p(fields);
    const QDate base(2025, 1, 1);
    for (int i = 0; i < kRows; ++i)
        p.addRow(QVariantList{i + 1, QStringLiteral("Produtor rural número %1").arg(i * 7919 % 100000),
                              base.addDays(i % 365), (i * 37) % 5000, (i * 1234.567) - 50000.0,
                              i % 3 ? QStringLiteral("Ativo") : QStringLiteral("Bloqueado")});
    return p;
}

FontStyle font(double size, bool bold = false) {
    FontStyle f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Describes to the report engine the page that paintByHand draws directly. Element positions are
// relative to their band and the left margin, so a change of position or size here needs the same
// change there.
Layout listingLayout() {
    Layout l;
    l.name = QStringLiteral("listing");
    l.page = PageSetup::a4();
    l.page.margins = {kMargin, kMargin, kMargin, kMargin};
    l.pipeline = QStringLiteral("GRID");
    Band title;
    title.kind = BandKind::Title;
    title.height = kTitleH;
    title.elements.push_back(makeLabel("QRLabel1", 0, 2, 190, 6, "Listagem Produtores", font(14, true), HAlign::Right));
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = kHeaderH;
    header.elements.push_back(makeBox("silver", 0, 0, 190, 6, 0, QColor("silver")));
    for (const auto& c : kColumns) {
        Element t = makeLabel(QString::fromLatin1(c.field) + QStringLiteral("_T"), c.left, 1, c.width, 4,
                              QString::fromUtf8(c.title), font(9, true), c.align);
        t.autoSize = false;
        header.elements.push_back(t);
    }
    Band detail;
    detail.kind = BandKind::Detail;
    detail.height = kRowH;
    for (const auto& c : kColumns)
        detail.elements.push_back(makeDataText(QString::fromLatin1(c.field), c.left, 0.4, c.width, 3.7, "GRID",
                                               QString::fromLatin1(c.field), font(8), c.align,
                                               QString::fromLatin1(c.mask)));
    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.height = kFooterH;
    footer.elements.push_back(makeHLine("rule", 0, 0.5, 190));
    footer.elements.push_back(makeLabel("emissao", 100, 2, 15, 4, "Emissão:", font(8)));
    footer.elements.push_back(makeSystemValue("data", 116, 2, 30, 4, SystemValueKind::PrintDateTime, font(8)));
    footer.elements.push_back(makeLabel("pagina", 160, 2, 12, 4, "Página:", font(8)));
    footer.elements.push_back(makeSystemValue("num", 172, 2, 18, 4, SystemValueKind::PageNumber, font(8), HAlign::Right));
    l.bands = {title, header, detail, footer};
    return l;
}

// The same listing as a person would paint it by hand: fixed row height, new page when full.
void paintByHand(MemoryPipeline& rows, QIODevice* out) {
    QPdfWriter writer(out);
    writer.setResolution(kLayoutDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    const double s = kLayoutDpi / 25.4;
    // Millimetres from the corner of the sheet to device dots; the writer has no margins of its
    // own, so callers add kMargin.
    auto rect = [&](double x, double y, double w, double h) { return QRectF(x * s, y * s, w * s, h * s); };
    auto flags = [](HAlign a) { return (a == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop; };
    QFont title = makeFont({resolveFamily("Arial"), 14, true}), head = makeFont({resolveFamily("Arial"), 9, true}),
          body = makeFont({resolveFamily("Arial"), 8});
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const double bottom = kPageH - kMargin - kFooterH;
    int page = 0;
    double y = 0;
    auto header = [&] {
        p.fillRect(rect(kMargin, y, 190, 6), QColor("silver"));
        p.setFont(head);
        for (const auto& c : kColumns)
            p.drawText(rect(kMargin + c.left, y + 1, c.width, 4), flags(c.align), QString::fromUtf8(c.title));
        y += kHeaderH;
    };
    auto footer = [&] {
        const double fy = kPageH - kMargin - kFooterH;
        // 0.75 points are about 0.26 mm, then scaled to dots. The flat cap ends the rule exactly
        // at 190 mm instead of half a pen width beyond.
        p.setPen(QPen(Qt::black, 0.75 * 25.4 / 72 * s, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(kMargin * s, (fy + 0.5) * s), QPointF((kMargin + 190) * s, (fy + 0.5) * s));
        p.setFont(body);
        p.drawText(rect(kMargin + 100, fy + 2, 15, 4), Qt::AlignLeft, QStringLiteral("Emissão:"));
        p.drawText(rect(kMargin + 116, fy + 2, 30, 4), Qt::AlignLeft, printed);
        p.drawText(rect(kMargin + 160, fy + 2, 12, 4), Qt::AlignLeft, QStringLiteral("Página:"));
        p.drawText(rect(kMargin + 172, fy + 2, 18, 4), Qt::AlignRight, QString::number(page));
    };
    // The footer goes first, while page still has the number of the sheet being left. header()
    // then moves y from 10 to 18, where the rows of later pages begin, and leaves the bold heading
    // font selected.
    auto newPage = [&] {
        if (page > 0) {
            footer();
            writer.newPage();
        }
        ++page;
        y = kMargin;
        header();
    };
    // The title appears on the first page only, under the column heads, and takes y from 18 to 30.
    newPage();
    p.setFont(title);
    p.drawText(rect(kMargin, y + 2, 190, 6), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Listagem Produtores"));
    y += kTitleH;
    const auto& fmt = core::FormatSettings::library();
    // The pipeline is shared with the engine's runs, so each pass begins by going back to the
    // first row.
    for (rows.first(); !rows.eof(); rows.next()) {
        // With bottom at 279, the first page holds 45 rows (30 + 45 * 5.5 = 277.5) and later ones
        // 47 (18 + 47 * 5.5 = 276.5), which makes 43 pages here.
        if (y + kRowH > bottom) newPage();
        // Set for each row because newPage() may have just switched to the heading font and the
        // footer to its own pen.
        p.setFont(body);
        p.setPen(Qt::black);
        for (const auto& c : kColumns) {
            const QVariant v = rows.value(QString::fromLatin1(c.field));
            QString text;
            if (*c.mask) text = core::formatFloat(QString::fromLatin1(c.mask), v.toDouble(), fmt);
            else if (v.typeId() == QMetaType::QDate) text = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else text = v.toString();
            p.drawText(rect(kMargin + c.left, y + 0.4, c.width, 3.7), flags(c.align), text);
        }
        y += kRowH;
    }
    footer();
    p.end();
}

// Measures two things: the whole listing against the peer, then page switching in the preview
// alone. Rows and layout are built once; each run constructs its own Report, so that cost is
// counted.
void runListing(bench::Reporter& r) {
    MemoryPipeline rows = makeRows();
    const Layout layout = listingLayout();
    QByteArray ours, peer;
    r.compare(
        QStringLiteral("render_listing_2000"),
        [&] {
            Report report(layout);
            report.setPipeline(QStringLiteral("GRID"), &rows);
            ours.clear();
            QBuffer buf(&ours);
            buf.open(QIODevice::WriteOnly);
            writePdf(report.generate(), &buf);
        },
        [&] {
            peer.clear();
            QBuffer buf(&peer);
            buf.open(QIODevice::WriteOnly);
            paintByHand(rows, &buf);
        });

    // KAVRO_BENCH_KEEP=<folder> keeps both PDFs, to see that they show the same listing.
    const QString keep = qEnvironmentVariable("KAVRO_BENCH_KEEP");
    if (!keep.isEmpty()) {
        for (const auto& [name, bytes] : {std::pair{"listing_ours.pdf", &ours}, std::pair{"listing_peer.pdf", &peer}}) {
            QFile f(keep + QLatin1Char('/') + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly)) f.write(*bytes);
        }
    }

    Report report(layout);
    report.setPipeline(QStringLiteral("GRID"), &rows);
    auto doc = std::make_shared<const Document>(report.generate());
    PageView view;
    view.resize(1000, 800);
    view.setDocument(doc);
    view.setZoomPercent(100);
    view.pagePicture();
    int page = 1;
    // Each run switches between page 1 and page 40 and produces the new page's picture.
    r.measure(QStringLiteral("preview_page_switch"), [&] {
        // The warm-up goes to page 40, so with 5 runs the timed switches are to 1, 40, 1, 40, 1.
        // Toggling means that no call asks for the page already shown.
        page = page == 40 ? 1 : 40;
        view.setCurrentPage(page);
        view.pagePicture();
    });
}

}  // namespace

// --filter sees this name only: preview_page_switch is measured by the same function and has no
// entry of its own.
KAVRO_BENCHMARK("render_listing_2000", runListing);
