/*
 * Turns a printed document, graphical or pre-printed, into plain text with one line per element,
 * so that a line diff points at the element that changed. Both functions write a heading with the
 * title and page count, then walk the pages in order, numbering them from 1. The graphical one
 * first lists fonts and images under their index from 0, and the items on the pages refer to them
 * by that index. Small helpers give measures, colours and pixels one fixed spelling. Nothing is
 * kept between calls, so equal documents give equal text.
 */
#include "printdumpformat.h"

#include <QCryptographicHash>

#include "platform/report/document.h"
#include "platform/textprint/textdocument.h"

namespace printdump {

namespace {

// Three fixed decimals hide floating-point noise below the last digit: 12.5 and 12.50001 both give
// `12.500`. Font sizes go through here too.
QString mm(double v) { return QString::number(v, 'f', 3); }
QString point(const QPointF& p) { return mm(p.x()) + u',' + mm(p.y()); }
QString rect(const QRectF& r) { return point(r.topLeft()) + u' ' + mm(r.width()) + u'x' + mm(r.height()); }
// Alpha comes first, so opaque black is `#ff000000`; an invalid colour gives `none` and stays
// distinct from black.
QString color(const QColor& c) { return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("none"); }

// Pixels are brought to one 32-bit format first, so the same picture stored in another format
// without loss hashes alike. Rows are added one by one, at width times 4 bytes, to keep any
// padding between rows out of the hash.
QString imageHash(const QImage& img) {
    const QImage rgb = img.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < rgb.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 4));
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace

QString reportDocument(const report::Document& doc) {
    QString s;
    s += QStringLiteral("report \"%1\" pages %2 overflow %3\n").arg(doc.title).arg(doc.pageCount()).arg(doc.overflowRows);
    for (size_t i = 0; i < doc.fonts.size(); ++i) {
        const report::FontStyle& f = doc.fonts[i];
        s += QStringLiteral("font %1 %2 %3 b%4 i%5 u%6 s%7 %8\n")
                 .arg(i)
                 .arg(f.family, mm(f.size))
                 .arg(int(f.bold))
                 .arg(int(f.italic))
                 .arg(int(f.underline))
                 .arg(int(f.strikeOut))
                 .arg(color(f.color));
    }
    for (size_t i = 0; i < doc.images.size(); ++i)
        s += QStringLiteral("image %1 %2x%3 %4\n")
                 .arg(i)
                 .arg(doc.images[i].width())
                 .arg(doc.images[i].height())
                 .arg(imageHash(doc.images[i]));
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const report::Page& page = doc.pages[p];
        s += QStringLiteral("page %1 %2x%3 %4\n")
                 .arg(p + 1)
                 .arg(mm(page.size.width()), mm(page.size.height()))
                 .arg(page.orientation == report::Orientation::Portrait ? QStringLiteral("portrait")
                                                                       : QStringLiteral("landscape"));
        // Items are written in their stored order, unsorted, so a change in drawing order shows up
        // as a difference even when the positions are equal.
        for (const report::Item& item : page.items) {
            if (const auto* t = std::get_if<report::TextItem>(&item))
                s += QStringLiteral("  text %1 box %2 clip %3 font %4 %5 \"%6\"\n")
                         .arg(point(t->origin), rect(t->box))
                         .arg(int(t->clip))
                         .arg(t->font)
                         .arg(color(t->color), t->text);
            else if (const auto* l = std::get_if<report::LineItem>(&item))
                s += QStringLiteral("  line %1 %2 pen %3 %4\n").arg(point(l->from), point(l->to), mm(l->penWidth), color(l->color));
            else if (const auto* r = std::get_if<report::RectItem>(&item))
                s += QStringLiteral("  rect %1 radius %2 pen %3 %4 fill %5\n")
                         .arg(rect(r->rect), mm(r->radius), mm(r->penWidth), color(r->penColor), color(r->fill));
            else if (const auto* im = std::get_if<report::ImageItem>(&item))
                s += QStringLiteral("  image %1 clip %2 #%3\n").arg(rect(im->target), rect(im->clip)).arg(im->image);
        }
    }
    return s;
}

QString textDocument(const textprint::TextDocument& doc) {
    QString s;
    s += QStringLiteral("text \"%1\" pages %2 open %3\n").arg(doc.title()).arg(qsizetype(doc.pages().size())).arg(int(doc.isOpen()));
    for (size_t p = 0; p < doc.pages().size(); ++p) {
        const textprint::Page& page = doc.pages()[p];
        const textprint::PageFormat& f = page.format;
        s += QStringLiteral("page %1 lines %2 columns %3 lpi %4 pitch %5 style %6 landscape %7\n")
                 .arg(p + 1)
                 .arg(f.lines)
                 .arg(f.columns)
                 .arg(f.linesPerInch)
                 .arg(f.pitch)
                 .arg(f.defaultStyle.toInt())
                 .arg(int(f.landscape));
        // Runs show what was placed, with position and style; the lines after them show the text
        // that results on the page.
        for (const textprint::Run& r : page.runs)
            s += QStringLiteral("  run %1 %2 style %3 \"%4\"\n").arg(r.line).arg(r.column).arg(r.style.toInt()).arg(r.text);
        const QStringList lines = textprint::textLines(page);
        for (int i = 0; i < lines.size(); ++i)
            if (!lines[i].isEmpty()) s += QStringLiteral("  %1|%2\n").arg(i + 1, 3).arg(lines[i]);
    }
    return s;
}

}  // namespace printdump
