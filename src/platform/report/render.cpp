/*
 * Replays the display list of a generated document on a PDF writer, a printer, an image or a
 * painter given by the caller. Item positions are in millimetres and go through one
 * pixels-per-millimetre factor, while pen widths and font sizes are in points and are converted
 * separately. The PDF and printer paths set resolution or page layout before the painter begins,
 * then paint page after page with one PagePainter, changing the layout just before a new page that
 * needs it. A painter that cannot start there raises core::Error.
 */
#include "platform/report/render.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

#include "platform/core/error.h"
#include "platform/report/textmetrics.h"

namespace report {

namespace {

constexpr double kMmPerPt = 25.4 / 72.0;

// Paints pages of one document on one device; fonts are built once.
class PagePainter {
public:
    PagePainter(QPainter& p, const Document& doc, double pxPerMm) : p_(p), doc_(doc), s_(pxPerMm) {
        // Font sizes are in points of the page; the device may count its own points.
        const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
        // Qt turns points into pixels with the device's own dpi, so the size is corrected by the
        // ratio of the wanted scale to that dpi. Painting at 192 dots per inch on a device that
        // reports 96 gives a scale of 2, and a 10 point font is set as 20.
        const double scale = s_ * 25.4 / dpi;
        // The order of doc.fonts is kept, because a text item names its font by its index in that
        // table.
        fonts_.reserve(doc.fonts.size());
        for (const auto& style : doc.fonts) {
            FontStyle scaled = style;
            scaled.size = style.size * scale;
            fonts_.push_back(makeFont(scaled));
        }
    }

    void paint(const Page& page) {
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.setRenderHint(QPainter::TextAntialiasing, true);
        p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // No font index is -1, so the first text with content sets its font; later texts set it
        // again when the index changes.
        int currentFont = -1;
        for (const Item& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                if (t->text.isEmpty()) continue;
                if (t->font != currentFont) {
                    currentFont = t->font;
                    p_.setFont(fonts_[static_cast<size_t>(currentFont)]);
                }
                p_.setPen(t->color);
                if (t->clip) {
                    // The clip is set between save() and restore() so that it ends with this text
                    // and does not cut the items painted after it.
                    p_.save();
                    p_.setClipRect(px(t->box));
                    p_.drawText(QPointF(t->origin.x() * s_, t->origin.y() * s_), t->text);
                    p_.restore();
                    p_.setFont(fonts_[static_cast<size_t>(currentFont)]);
                } else {
                    p_.drawText(QPointF(t->origin.x() * s_, t->origin.y() * s_), t->text);
                }
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                // Qt draws a pen of width 0 as a hairline one pixel wide, so a line without width
                // has to be skipped rather than painted.
                if (l->penWidth <= 0) continue;
                // The width goes from points to millimetres to pixels: 1 point at 300 dots per
                // inch is about 4.17 pixels. Flat caps end the line exactly at its two points.
                QPen pen(l->color, l->penWidth * kMmPerPt * s_, Qt::SolidLine, Qt::FlatCap);
                p_.setPen(pen);
                p_.drawLine(QPointF(l->from.x() * s_, l->from.y() * s_),
                            QPointF(l->to.x() * s_, l->to.y() * s_));
            } else if (const auto* r = std::get_if<RectItem>(&item)) {
                // As with lines, width 0 would still give a hairline border; NoPen leaves the fill
                // alone. An invalid fill colour in turn means a border without filling.
                if (r->penWidth > 0)
                    p_.setPen(QPen(r->penColor, r->penWidth * kMmPerPt * s_, Qt::SolidLine,
                                   Qt::SquareCap, Qt::MiterJoin));
                else p_.setPen(Qt::NoPen);
                p_.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
                if (r->radius > 0)
                    p_.drawRoundedRect(px(r->rect), r->radius * s_, r->radius * s_);
                else p_.drawRect(px(r->rect));
                p_.setBrush(Qt::NoBrush);
            } else if (const auto* im = std::get_if<ImageItem>(&item)) {
                p_.save();
                // The target may reach beyond the clip; the picture keeps its scale and the part
                // outside is cut away.
                p_.setClipRect(px(im->clip));
                p_.drawImage(px(im->target), doc_.images[static_cast<size_t>(im->image)]);
                p_.restore();
                if (currentFont >= 0) p_.setFont(fonts_[static_cast<size_t>(currentFont)]);
            }
        }
    }

private:
    QRectF px(const QRectF& r) const { return QRectF(r.x() * s_, r.y() * s_, r.width() * s_, r.height() * s_); }

    QPainter& p_;
    const Document& doc_;
    double s_;
    std::vector<QFont> fonts_;
};

QPageLayout layoutOf(const Page& page) {
    // The page size is given upright; the orientation turns it.
    QSizeF upright = page.size;
    // A landscape page of 297 x 210 mm becomes 210 x 297 here, and QPageLayout turns it back.
    // Without this step it would be turned twice.
    if (page.orientation == Orientation::Landscape) upright.transpose();
    // Zero margins keep the painter's origin at the corner of the paper, which the item positions
    // count from.
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), 
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPdf(const Document& doc, QPdfWriter& writer) {
    writer.setResolution(kLayoutDpi);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("kavro report"));
    if (doc.pages.empty()) return;
    // The first page takes the layout in force when the painter begins, so it is set before
    // begin().
    writer.setPageLayout(layoutOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) throw core::Error(QStringLiteral("cannot start the PDF writer"));
    PagePainter pp(painter, doc, kLayoutDpi / 25.4);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            const QPageLayout next = layoutOf(doc.pages[i]);
            // A new layout takes effect with the next page, hence the order: setPageLayout(), then
            // newPage(), then paint.
            if (!(next.pageSize().isEquivalentTo(writer.pageLayout().pageSize())) ||
                next.orientation() != writer.pageLayout().orientation())
                writer.setPageLayout(next);
            writer.newPage();
        }
        pp.paint(doc.pages[i]);
    }
    painter.end();
}

}  // namespace

// An index outside the document makes at() throw std::out_of_range. The fonts are built anew on
// each call.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double pxPerMm) {
    PagePainter pp(painter, doc, pxPerMm);
    pp.paint(doc.pages.at(static_cast<size_t>(pageIndex)));
}

void writePdf(const Document& doc, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw core::Error(QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    writePdf(doc, &file);
}

void writePdf(const Document& doc, QIODevice* device) {
    QPdfWriter writer(device);
    paintPdf(doc, writer);
}

void print(const Document& doc, QPrinter& printer, int fromPage, int toPage) {
    if (doc.pages.empty()) return;
    // With 10 pages, 3 to 0 prints 3..10, 3 to 20 also prints 3..10, and 12 to 0 prints nothing.
    const int last = toPage <= 0 ? doc.pageCount() : std::min(toPage, doc.pageCount());
    const int first = std::max(1, fromPage);
    if (first > last) return;
    // Full page mode puts the origin at the paper's corner instead of the corner of the printable
    // area.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(doc.pages[static_cast<size_t>(first - 1)]));
    QPainter painter;
    if (!painter.begin(&printer)) throw core::Error(QStringLiteral("cannot start printing"));
    const double pxPerMm = printer.resolution() / 25.4;
    PagePainter pp(painter, doc, pxPerMm);
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            const QPageLayout next = layoutOf(doc.pages[static_cast<size_t>(i - 1)]);
            if (!next.pageSize().isEquivalentTo(printer.pageLayout().pageSize()) ||
                next.orientation() != printer.pageLayout().orientation())
                printer.setPageLayout(next);
            printer.newPage();
        }
        pp.paint(doc.pages[static_cast<size_t>(i - 1)]);
    }
    painter.end();
}

QImage pageImage(const Document& doc, int pageIndex, double dpi) {
    const Page& page = doc.pages.at(static_cast<size_t>(pageIndex));
    const double s = dpi / 25.4;
    // The small deduction keeps rounding noise from adding a pixel: 25.4 mm at 100 dpi must give
    // 100, not 101. The floor of 1 avoids a null image, on which no painter can start.
    QImage img(std::max(1, static_cast<int>(std::ceil(page.size.width() * s - 1e-6))),
               std::max(1, static_cast<int>(std::ceil(page.size.height() * s - 1e-6))),
               QImage::Format_RGB32);
    // QImage stores its resolution per metre: 96 dpi becomes 3780. PagePainter reads it back as
    // the device's dpi, so its font scale comes out near 1.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter painter(&img);
    PagePainter pp(painter, doc, s);
    pp.paint(page);
    return img;
}

}  // namespace report
