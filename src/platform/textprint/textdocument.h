#pragma once
// A document for pre-printed stationery: pages of a fixed grid of lines and columns on which
// texts are placed, each in a style (pitch and attributes). Columns are counted in the page's
// default pitch, lines and columns from 1 at the top left of the printable area. The renderers
// (text lines, printer bytes, page pictures and PDF) read the placed runs and nothing else.
#include <QFlags>
#include <QString>
#include <QStringList>
#include <vector>

namespace textprint {

// The style set of a placed text. The pitch members choose characters per inch; none of them
// means the page's default pitch.
enum class StyleFlag : unsigned {
    Bold = 0x1,       // "negrito"
    Italic = 0x2,     // "italico"
    Underline = 0x4,  // "sublinhado"
    Expanded = 0x8,   // "expandido": double width
    Normal = 0x10,    // "normal": 10 cpi
    Comp12 = 0x20,    // "comp12"
    Comp17 = 0x40,    // "comp17"
    Comp20 = 0x80,    // "comp20"
    Comp15 = 0x100,   // "comp15"
};
Q_DECLARE_FLAGS(Styles, StyleFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(Styles)

// Characters per inch of a style, given the page's default pitch.
int pitchOf(Styles style, int defaultPitch);
// Width of one character of a style in 1/1020 inch (1020 is divisible by every pitch used:
// 10, 12, 15, 17 and 20 characters per inch).
inline constexpr int kUnitsPerInch = 1020;
int charUnits(Styles style, int defaultPitch);

struct PageFormat {
    int lines = 66;
    int columns = 80;
    int linesPerInch = 6;  // 6 or 8
    int pitch = 10;        // default characters per inch: 10, 12, 15, 17 or 20
    Styles defaultStyle;   // attributes of Imp
    bool landscape = false;

    bool operator==(const PageFormat&) const = default;
};

struct Run {
    int line = 1;
    int column = 1;  // start, in default-pitch columns
    QString text;
    Styles style;
};

struct Page {
    PageFormat format;
    std::vector<Run> runs;  // in placing order
};

class TextDocument {
public:
    // The format of the pages started from now on; the current page takes it too while it is
    // still empty (a form sets its format at the top of every sheet).
    void setFormat(const PageFormat& format);
    const PageFormat& format() const { return format_; }

    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

    // Starts a document with one empty page, dropping a previous one.
    void open();
    // Ends the current page and starts an empty one.
    void newPage();
    // Ends the document; placing afterwards fails until the next open().
    void close();
    bool isOpen() const { return open_; }

    // Text starting at the column, in the default style.
    void imp(int line, int column, const QString& text);
    // Text starting at the column, in the given style.
    void impF(int line, int column, const QString& text, Styles style);
    // Text right-aligned against the column: it ends on the column just before the given one
    // (its width measured in its own pitch, in default-pitch columns).
    void impD(int line, int column, const QString& text, Styles style);

    const std::vector<Page>& pages() const { return pages_; }

private:
    void place(int line, int column, const QString& text, Styles style);

    PageFormat format_;
    QString title_;
    std::vector<Page> pages_;
    bool open_ = false;
};

// One line of a page as the print head travels it: blanks in the default pitch up to each
// run, then the run. A run that starts before the head (it overlaps the previous one) follows
// it directly; what passes the page's right edge is cut, and so is a run's part that lies
// before column 1. Runs come out sorted by column.
struct Segment {
    int blanks = 0;  // default-pitch blanks before the text
    QString text;
    Styles style;
    // Where the text starts exactly, in units from the left edge: its column, or right after
    // the previous run. A character grid can only approach it with whole blanks (after
    // condensed text they land up to one column late); a picture of the page places it here,
    // and so does a printer with an absolute horizontal position (to its 1/60 inch).
    int at = 0;
};
std::vector<Segment> lineSegments(const Page& page, int line);

// The lines a page takes on continuous stationery: its format's lines, or as many whole forms
// as its last placed line needs. Placing past the form's end makes no page break: the paper
// runs on into the next form, and the next page starts at the top of the form after that.
int sheetLines(const Page& page);

// The page as plain text: `sheetLines` lines, each the segments' blanks and texts with
// trailing blanks removed. This is what the printer receives without its control codes.
QStringList textLines(const Page& page);

}  // namespace textprint
