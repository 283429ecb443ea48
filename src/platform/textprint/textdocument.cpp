/*
 * Keeps texts as they were placed and works out the layout only when asked. TextDocument checks
 * formats and collects runs on its last page, which needs open() first; the free functions then
 * read a page without changing it. lineSegments does the main work, turning the runs of one line
 * into sorted, clipped pieces, and sheetLines says how many lines to go through. Positions are
 * whole units of 1/1020 inch, so mixed pitches add up without rounding.
 */
#include "platform/textprint/textdocument.h"

#include <algorithm>

#include "platform/core/error.h"

namespace textprint {

// When several pitch flags are set the narrowest wins. Normal forces 10 cpi even on a page with
// another default.
int pitchOf(Styles style, int defaultPitch) {
    if (style & StyleFlag::Comp20) return 20;
    if (style & StyleFlag::Comp17) return 17;
    if (style & StyleFlag::Comp15) return 15;
    if (style & StyleFlag::Comp12) return 12;
    if (style & StyleFlag::Normal) return 10;
    return defaultPitch;
}

// A character is 102 units at 10 cpi and 60 at 17; expanded doubles these to 204 and 120.
int charUnits(Styles style, int defaultPitch) {
    const int units = kUnitsPerInch / pitchOf(style, defaultPitch);
    return style & StyleFlag::Expanded ? 2 * units : units;
}

void TextDocument::setFormat(const PageFormat& format) {
    // The checks come before any assignment, so a refused format leaves the document as it was. A
    // pitch of 16 fails because 1020 / 16 is not whole.
    if (format.lines < 1 || format.columns < 1 || (format.linesPerInch != 6 && format.linesPerInch != 8) ||
        kUnitsPerInch % format.pitch != 0 || pitchOf({}, format.pitch) != format.pitch)
        throw core::Error(QStringLiteral("Formato de página inválido: %1 linhas, %2 colunas, %3 lpp, %4 cpp")
                              .arg(format.lines)
                              .arg(format.columns)
                              .arg(format.linesPerInch)
                              .arg(format.pitch));
    format_ = format;
    // A page that already holds runs keeps its format, since their columns were counted in its
    // pitch.
    if (open_ && pages_.back().runs.empty()) pages_.back().format = format;
}

// The format and title set earlier survive; only the pages are dropped.
void TextDocument::open() {
    pages_.clear();
    pages_.push_back(Page{format_, {}});
    open_ = true;
}

void TextDocument::newPage() {
    if (!open_) throw core::Error(QStringLiteral("Documento de impressão não aberto"));
    pages_.push_back(Page{format_, {}});
}

// The pages stay, so a closed document can still be rendered.
void TextDocument::close() { open_ = false; }

void TextDocument::place(int line, int column, const QString& text, Styles style) {
    if (!open_) throw core::Error(QStringLiteral("Documento de impressão não aberto"));
    pages_.back().runs.push_back(Run{line, column, text, style});
}

void TextDocument::imp(int line, int column, const QString& text) { place(line, column, text, format_.defaultStyle); }

void TextDocument::impF(int line, int column, const QString& text, Styles style) { place(line, column, text, style); }

void TextDocument::impD(int line, int column, const QString& text, Styles style) {
    // The current page may still have an older format than `format_`, and the column is counted in
    // the page's own pitch.
    const PageFormat& f = open_ ? pages_.back().format : format_;
    const int unit = kUnitsPerInch / f.pitch;
    // Width in default columns, rounded up so that the text never reaches the column.
    const int width = (static_cast<int>(text.size()) * charUnits(style, f.pitch) + unit - 1) / unit;
    // Five characters at 17 cpi on a 10 cpi page take 300 units, rounded up to 3 columns; against
    // column 20 they start at 17.
    place(line, column - width, text, style);
}

std::vector<Segment> lineSegments(const Page& page, int line) {
    std::vector<const Run*> runs;
    for (const Run& r : page.runs)
        if (r.line == line && !r.text.isEmpty()) runs.push_back(&r);
    // Stability matters for runs at the same column: the one placed first prints first and the
    // other follows it.
    std::stable_sort(runs.begin(), runs.end(), [](const Run* a, const Run* b) { return a->column < b->column; });

    const int pitch = page.format.pitch;
    const int unit = kUnitsPerInch / pitch;
    const int right = page.format.columns * unit;  // the page's width in units
    std::vector<Segment> out;
    int head = 0;  // units from the left edge
    for (const Run* r : runs) {
        const int cu = charUnits(r->style, pitch);
        QString text = r->text;
        int start = (r->column - 1) * unit;
        if (start < 0) {  // the part before column 1 is cut
            // Whole characters are dropped, rounding up. A 17 cpi run at column 0 of a 10 cpi page
            // starts at -102, loses 2 characters and begins at 18.
            const int drop = (-start + cu - 1) / cu;
            text = text.mid(drop);
            start += drop * cu;
        }
        Segment s;
        // Must be taken before the blanks move `head`: with the head at 300 and a start of 408,
        // `at` is 408 while two blanks of 102 carry the head to 504.
        s.at = std::max(start, head);
        if (start > head) {
            s.blanks = (start - head + unit - 1) / unit;
            head += s.blanks * unit;
        }
        // Counts whole characters up to the right edge; the rounded blanks may have carried the
        // head beyond it, hence the floor of 0.
        const int fits = std::max(0, (right - head) / cu);
        if (fits == 0) break;
        s.text = text.left(fits);
        s.style = r->style;
        head += static_cast<int>(s.text.size()) * cu;
        if (!s.text.isEmpty()) out.push_back(std::move(s));
    }
    return out;
}

int sheetLines(const Page& page) {
    const int form = page.format.lines;
    int last = form;
    for (const Run& r : page.runs)
        if (!r.text.isEmpty()) last = std::max(last, r.line);
    // Rounds up to whole forms: on a 66-line form, a last line of 70 gives (70 + 65) / 66 = 2
    // forms, 132 lines.
    return (last + form - 1) / form * form;
}

QStringList textLines(const Page& page) {
    QStringList lines;
    for (int n = 1, end = sheetLines(page); n <= end; ++n) {
        QString line;
        for (const Segment& s : lineSegments(page, n)) line += QString(s.blanks, u' ') + s.text;
        while (line.endsWith(u' ')) line.chop(1);
        // An empty line is kept as an empty string, so entry n - 1 is line n of the page.
        lines << line;
    }
    return lines;
}

}  // namespace textprint
