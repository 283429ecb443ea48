// A month of a busy company printed to files (both documents, both layouts, as PDF) by the
// print objects, against the same pages painted straight to PDF with QPainter.
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

#include "bulletin_core/statements.h"
#include "bulletin_print/prints.h"
#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "harness.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/report/render.h"
#include "platform/textprint/pagepicture.h"

namespace {

// The hand-written peer: every primitive of every page drawn directly, one PDF per document.
void paintByHand(const report::Document& doc, const QString& path) {
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    // Item coordinates are in millimetres; this factor turns them into dots, so 25.4 mm become
    // 300. Pen widths are in points and use 300 / 72 instead.
    const double px = 300 / 25.4;
    bool first = true;
    QPainter p;
    for (const report::Page& page : doc.pages) {
        // QPdfWriter applies a size to pages begun after the call, so it is set before the painter
        // begins on the first page and before newPage() for the later ones. Starting the painter
        // earlier would give page one the default size.
        pdf.setPageSize(QPageSize(page.size, QPageSize::Millimeter));
        if (first) {
            p.begin(&pdf);
            first = false;
        } else {
            pdf.newPage();
        }
        for (const report::Item& item : page.items) {
            if (const auto* t = std::get_if<report::TextItem>(&item)) {
                // The painter keeps its state between items, so the font and pen are set again for
                // each text. origin is the left end of the baseline, as drawText takes a point.
                const report::FontStyle& f = doc.fonts[static_cast<size_t>(t->font)];
                QFont font(f.family);
                font.setPointSizeF(f.size);
                font.setBold(f.bold);
                font.setItalic(f.italic);
                p.setFont(font);
                p.setPen(t->color);
                p.drawText(t->origin * px, t->text);
            } else if (const auto* l = std::get_if<report::LineItem>(&item)) {
                p.setPen(QPen(l->color, l->penWidth * 300 / 72));
                p.drawLine(l->from * px, l->to * px);
            } else if (const auto* r = std::get_if<report::RectItem>(&item)) {
                // A width of 0 means no outline, and an invalid fill gives a default QBrush, which
                // paints nothing inside. Both are set each time so that one box does not inherit
                // from the one before.
                p.setPen(r->penWidth > 0 ? QPen(r->penColor, r->penWidth * 300 / 72) : QPen(Qt::NoPen));
                p.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush());
                const QRectF box(r->rect.topLeft() * px, r->rect.size() * px);
                p.drawRect(box);
            } else if (const auto* im = std::get_if<report::ImageItem>(&item)) {
                p.drawImage(QRectF(im->target.topLeft() * px, im->target.size() * px),
                            doc.images[static_cast<size_t>(im->image)]);
            }
        }
    }
    // A document without pages never starts the painter.
    if (p.isActive()) p.end();
}

// Prepares the database, session and requests once, untimed. The timed ours prints the documents
// and writes them, leaving them in pages; the peer paints what the latest ours call left there, so
// its time covers the painting and not the production of the documents.
void printMonth(bench::Reporter& r) {
    // Declared first so that it is destroyed last: the connection closes the database file before
    // the folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("erp.db"));
    erpdb::DemoOptions options;
    options.days = 31;
    options.invoicesPerDay = 60;
    const erpdb::DemoSummary summary = erpdb::createDatabaseFile(path, &options, true);
    auto conn = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
    auto session = erpdb::install(*conn);
    session->login(erpdb::kAdminUser);
    session->setCurrentCompany(erpdb::demo::kPlantCompany);
    db::Database database(QStringLiteral("Data_Base"));
    database.attach(conn.get());

    // The month's bulletins of the plant, as requests of both layouts.
    auto list = bulletincore::queryOn(&database, bulletincore::bulletinListStatement());
    list->paramByName(QStringLiteral("EMPRESA")).setAsFloat(erpdb::demo::kPlantCompany);
    list->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(summary.from);
    list->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(summary.until);
    list->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(QStringLiteral("P"));
    list->open();
    // The list is copied into requests, so the timed code walks a plain vector and the list query
    // is not read again.
    std::vector<bulletincore::PrintRequest> requests;
    for (list->first(); !list->eof(); list->next()) {
        bulletincore::PrintRequest q;
        q.company = erpdb::demo::kPlantCompany;
        q.companyUf = QStringLiteral("SP");
        q.from = summary.from;
        q.to = summary.until;
        q.bulletinId = list->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
        q.day = list->fieldByName(QStringLiteral("DATA")).asDateTime();
        q.speciesGroup = list->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat();
        q.grouped = 1;
        q.ownCompany = true;
        requests.push_back(q);
    }

    bulletinprint::Prints prints(&database);
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    std::vector<report::Document> pages;  // what ours printed, for the peer
    int files = 0, pageCount = 0;
    const auto ours = [&] {
        pages.clear();
        // Reset on each call; otherwise the totals would add up over the warm-up and all runs.
        files = pageCount = 0;
        for (const auto& q : requests) {
            const QString stem = out + QStringLiteral("/%1_").arg(static_cast<qint64>(q.bulletinId));
            pages.push_back(prints.bulletinForm.print(q));
            report::writePdf(pages.back(), stem + QStringLiteral("boletim_form.pdf"));
            pages.push_back(prints.statementForm.print(q));
            report::writePdf(pages.back(), stem + QStringLiteral("demonstrativo_form.pdf"));
            // The preprinted layouts are converted to report documents, so writePdf and the peer
            // handle them like the forms.
            pages.push_back(textprint::toReportDocument(prints.bulletinPreprinted.print(q, prints.carried)));
            report::writePdf(pages.back(), stem + QStringLiteral("boletim_preprinted.pdf"));
            pages.push_back(textprint::toReportDocument(prints.statementPreprinted.print(q, prints.carried)));
            report::writePdf(pages.back(), stem + QStringLiteral("demonstrativo_preprinted.pdf"));
            files += 4;
        }
        for (const auto& d : pages) pageCount += d.pageCount();
    };
    ours();  // the printed rows are generated once, before any measurement
    r.compare(QStringLiteral("print_month"), ours, [&] {
        // Numbering restarts on each run, so the peer overwrites peer_0.pdf, peer_1.pdf and so on.
        int n = 0;
        for (const auto& d : pages) paintByHand(d, out + QStringLiteral("/peer_%1.pdf").arg(n++));
    });
    // The counts are those of the last ours call: 10 bulletins would give 40 files.
    std::printf("  (%d bulletins of the plant in %d days: %d files, %d pages)\n", static_cast<int>(requests.size()),
                options.days, files, pageCount);
}

}  // namespace

KAVRO_BENCHMARK("print_month", printMonth);
