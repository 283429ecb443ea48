/*
 * Draws a text document's grid as positioned text items in a report document. For each page the
 * paper and the grid's scale are settled first, then each segment from lineSegments becomes one or
 * more items, placed by its exact start in units and its line number. Fonts are collected along
 * the way and shared by all pages through an index into the document's font list. The scale goes
 * into font size, column step and line height alike, so the picture keeps its proportions.
 */
#include "platform/textprint/pagepicture.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/report/textmetrics.h"

namespace textprint {

namespace {

constexpr double kMmPerInch = 25.4;
// A monospaced face's advance is 0.6 of its size: at p characters per inch the size is
// 1 / (0.6 p) inch, that is 120 / p points.
double pointSize(int pitch) { return 120.0 / pitch; }

QSizeF paperOf(const PageFormat& f, const Paper& paper) {
    // The default format, 80 columns at 10 cpi and 66 lines at 6 per inch, gives a sheet of 203.2
    // by 279.4 mm.
    if (paper.formSized) return {f.columns * kMmPerInch / f.pitch, f.lines * kMmPerInch / f.linesPerInch};
    const QSizeF s = paper.size;
    // Swaps the sides only when the paper's shape disagrees with the page's orientation, so a size
    // given in landscape works too.
    return f.landscape == (s.width() > s.height()) ? s : s.transposed();
}

double marginOf(const Paper& paper) { return paper.formSized ? 0.0 : paper.margin; }

}  // namespace

double gridScale(const PageFormat& f, const Paper& paper) {
    if (!paper.shrinkToFit || paper.formSized) return 1.0;
    const QSizeF size = paperOf(f, paper);
    const double width = f.columns * kMmPerInch / f.pitch;
    const double height = f.lines * kMmPerInch / f.linesPerInch;
    // The tighter direction decides: the default grid on A4 with 10 mm margins gets min(1, 190 /
    // 203.2, 277 / 279.4), about 0.935. The 1.0 keeps a small grid from being enlarged.
    return std::min({1.0, (size.width() - 2 * paper.margin) / width, (size.height() - 2 * paper.margin) / height});
}

report::Document toReportDocument(const TextDocument& document, const Paper& paper) {
    report::Document doc;
    doc.title = document.title();
    const QString family = report::resolveFamily(paper.family);
    // Scale is part of the key because pages of different formats may shrink differently. Expanded
    // is not, since it changes the spacing of the characters and not the face.
    std::map<std::tuple<int, bool, bool, bool, double>, int> fontIndex;
    auto fontFor = [&](int pitch, Styles style, double scale) {
        const auto key = std::make_tuple(pitch, bool(style & StyleFlag::Bold), bool(style & StyleFlag::Italic),
                                         bool(style & StyleFlag::Underline), scale);
        auto it = fontIndex.find(key);
        if (it != fontIndex.end()) return it->second;
        report::FontStyle fs;
        fs.family = family;
        fs.size = pointSize(pitch) * scale;
        fs.bold = std::get<1>(key);
        fs.italic = std::get<2>(key);
        fs.underline = std::get<3>(key);
        doc.fonts.push_back(fs);
        // Fonts are only appended, so indexes already stored in items stay valid.
        const int index = static_cast<int>(doc.fonts.size()) - 1;
        fontIndex.emplace(key, index);
        return index;
    };

    for (const Page& page : document.pages()) {
        const PageFormat& f = page.format;
        const double scale = gridScale(f, paper);
        const double mmPerUnit = kMmPerInch / kUnitsPerInch * scale;
        const double lineHeight = kMmPerInch / f.linesPerInch * scale;
        report::Page out;
        out.size = paperOf(f, paper);
        out.orientation = f.landscape ? report::Orientation::Landscape : report::Orientation::Portrait;
        // A page that runs past its form goes on at the top of the next sheet.
        for (int n = 1, end = sheetLines(page); n <= end; ++n) {
            if (n > 1 && (n - 1) % f.lines == 0) {
                doc.pages.push_back(out);
                out.items.clear();
            }
            const double top = marginOf(paper) + ((n - 1) % f.lines) * lineHeight;
            // The baseline lies 78 % down the line, about 3.3 mm below the top at 6 lines per
            // inch, which leaves room for descenders.
            const double baseline = top + 0.78 * lineHeight;
            for (const Segment& s : lineSegments(page, n)) {
                // The exact start is used instead of the segment's blanks, which may land up to a
                // column late.
                const int head = s.at;
                const int pitch = pitchOf(s.style, f.pitch);
                const int font = fontFor(pitch, s.style, scale);
                const int cu = charUnits(s.style, f.pitch);
                // An expanded text is drawn a character at a time at its double width.
                const bool each = s.style & StyleFlag::Expanded;
                const int pieces = each ? static_cast<int>(s.text.size()) : 1;
                for (int i = 0; i < pieces; ++i) {
                    report::TextItem t;
                    t.font = font;
                    t.text = each ? s.text.mid(i, 1) : s.text;
                    // An expanded character at 10 cpi is 204 units wide, so unscaled pieces stand
                    // 5.08 mm apart.
                    const double x = marginOf(paper) + (head + i * cu) * mmPerUnit;
                    t.origin = QPointF(x, baseline);
                    t.box = QRectF(x, top, static_cast<int>(t.text.size()) * cu * mmPerUnit, lineHeight);
                    out.items.emplace_back(std::move(t));
                }
            }
        }
        // Stores the page's last or only sheet, even with no items, so blank pages keep their
        // place.
        doc.pages.push_back(std::move(out));
    }
    if (doc.pages.empty()) {  // an unopened document still prints one blank page
        report::Page blank;
        blank.size = paperOf(PageFormat{}, paper);
        doc.pages.push_back(blank);
    }
    return doc;
}

}  // namespace textprint
