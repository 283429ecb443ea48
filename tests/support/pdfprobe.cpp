/*
 * Lets tests examine a printed PDF by running the command-line tools pdftotext, pdftoppm and
 * pdffonts and parsing what they give back. Text comes back as words with page numbers and boxes,
 * drawings as a raster in which dark strokes or the extent of the ink are measured. Positions are
 * in millimetres throughout, so both views can be compared with each other and with the paper
 * size. A failing tool is recorded as a test failure and yields an empty result, so callers carry
 * on without exceptions.
 */
#include "support/pdfprobe.h"

#include <QFile>
#include <algorithm>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace probe {

namespace {
// A point is 1/72 inch: a page 595.28 pt wide comes out as 210 mm.
constexpr double kMmPerPt = 25.4 / 72.0;

// Waits up to 60 seconds. A program that cannot start, runs too long or exits with a nonzero code
// adds a failure with its error output, and the caller gets an empty array.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The ampersand must come last: "&amp;lt;" stands for the text "&lt;" and would otherwise be
// decoded twice into "<".
QString unescape(QString s) {
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s;
}
}  // namespace

// The tool writes markup to standard output, with sizes and boxes in points. Empty output leaves
// both pages and words empty.
PdfText readPdf(const QString& pdfPath) {
    PdfText out;
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}));
    static const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordRe(QStringLiteral(
        R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    // Walk pages and words in document order.
    int page = 0;
    // Both patterns search from the same position and the nearer match is consumed, so a word
    // belongs to the last page tag before it. Pages count from 1.
    qsizetype pos = 0;
    while (true) {
        const auto pm = pageRe.match(html, pos);
        const auto wm = wordRe.match(html, pos);
        if (!pm.hasMatch() && !wm.hasMatch()) break;
        if (pm.hasMatch() && (!wm.hasMatch() || pm.capturedStart() < wm.capturedStart())) {
            ++page;
            out.pages.emplace_back(pm.captured(1).toDouble() * kMmPerPt, pm.captured(2).toDouble() * kMmPerPt);
            pos = pm.capturedEnd();
        } else {
            Word w;
            w.page = page;
            w.xMin = wm.captured(1).toDouble() * kMmPerPt;
            w.yMin = wm.captured(2).toDouble() * kMmPerPt;
            w.xMax = wm.captured(3).toDouble() * kMmPerPt;
            w.yMax = wm.captured(4).toDouble() * kMmPerPt;
            w.text = unescape(wm.captured(5));
            out.words.push_back(w);
            pos = wm.capturedEnd();
        }
    }
    return out;
}

std::vector<Word> PdfText::onPage(int page) const {
    std::vector<Word> r;
    for (const auto& w : words)
        if (w.page == page) r.push_back(w);
    return r;
}

// Needs the exact word and returns the first in document order; page 0 searches all pages. A
// missing word fails the test without stopping it, and the empty Word returned has no meaningful
// position.
Word PdfText::find(const QString& text, int page) const {
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page)) return w;
    ADD_FAILURE() << "word '" << text.toStdString() << "' not found on page " << page;
    return {};
}

// Page 0 counts over the whole document. Unlike find(), no match is a valid answer, so this suits
// checks that a word is absent.
int PdfText::count(const QString& text, int page) const {
    int n = 0;
    for (const auto& w : words)
        if (w.text == text && (page == 0 || w.page == page)) ++n;
    return n;
}

// Joins words in the tool's order with single spaces, so original spacing and line breaks are
// lost. Page 0 is no wildcard here.
QString PdfText::pageText(int page) const {
    QStringList parts;
    for (const auto& w : words)
        if (w.page == page) parts << w.text;
    return parts.join(QLatin1Char(' '));
}

// The picture is loaded into memory before the temporary directory goes away on return. Resolution
// follows from the scale: 4 pixels per mm are 101.6 dpi.
QImage rasterPage(const QString& pdfPath, int page, int pxPerMm) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("p"));
    const QString dpi = QString::number(pxPerMm * 25.4);
    // With -singlefile the tool adds no page number to the name, so the result is exactly prefix
    // plus ".png".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), dpi,
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdfPath, prefix});
    QImage img(prefix + QStringLiteral(".png"));
    if (img.isNull()) ADD_FAILURE() << "pdftoppm gave no picture";
    return img;
}

namespace {
// Turns each unbroken dark stretch into its centre in mm, from being the pixel where the scan
// began. With from 40 and 4 pixels per mm, dark pixels 8 and 9 give (40 + 9) / 4 = 12.25.
std::vector<double> runs(const std::vector<bool>& dark, int from, int pxPerMm) {
    std::vector<double> centres;
    int start = -1;
    // Goes one step past the end, where d is false, to close a stretch that reaches the last
    // pixel.
    for (int i = 0; i <= static_cast<int>(dark.size()); ++i) {
        const bool d = i < static_cast<int>(dark.size()) && dark[static_cast<size_t>(i)];
        if (d && start < 0) start = i;
        if (!d && start >= 0) {
            centres.push_back((from + (start + i) / 2.0) / pxPerMm);
            start = -1;
        }
    }
    return centres;
}
bool isDark(QRgb c) { return qGray(c) < 128; }
}  // namespace

// Finds vertical rules crossed by a horizontal scan at yMm. The far end is cut at the picture's
// width, while yMm and fromMm must lie on the picture.
std::vector<double> darkAlongRow(const QImage& img, int pxPerMm, double yMm, double fromMm, double toMm) {
    const int y = static_cast<int>(yMm * pxPerMm);
    const int from = static_cast<int>(fromMm * pxPerMm), to = static_cast<int>(toMm * pxPerMm);
    std::vector<bool> dark;
    for (int x = from; x < to && x < img.width(); ++x) dark.push_back(isDark(img.pixel(x, y)));
    return runs(dark, from, pxPerMm);
}

// The same scan turned by 90 degrees, finding horizontal rules at the given xMm.
std::vector<double> darkAlongColumn(const QImage& img, int pxPerMm, double xMm, double fromMm, double toMm) {
    const int x = static_cast<int>(xMm * pxPerMm);
    const int from = static_cast<int>(fromMm * pxPerMm), to = static_cast<int>(toMm * pxPerMm);
    std::vector<bool> dark;
    for (int y = from; y < to && y < img.height(); ++y) dark.push_back(isDark(img.pixel(x, y)));
    return runs(dark, from, pxPerMm);
}

// The threshold of 250 counts even faint grey as ink, stricter than the 128 used for rules. Last
// pixels are included, hence the + 1: columns 40 to 399 at 4 pixels per mm are 90 mm wide. A blank
// page gives an empty rectangle.
QRectF inkBox(const QImage& img, int pxPerMm) {
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) >= 250) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return QRectF(double(left) / pxPerMm, double(top) / pxPerMm, double(right - left + 1) / pxPerMm,
                  double(bottom - top + 1) / pxPerMm);
}

// At 4 pixels per mm the edges are known to a quarter of a millimetre. A blank page ends the check
// at once, leaving later pages unexamined, whereas a crossed border is recorded and the loop
// continues.
void expectInsideThePaper(const QString& pdfPath, double border) {
    const PdfText text = readPdf(pdfPath);
    for (int page = 1; page <= static_cast<int>(text.pages.size()); ++page) {
        const QRectF ink = inkBox(rasterPage(pdfPath, page, 4), 4);
        const QSizeF paper = text.pages[page - 1];
        ASSERT_FALSE(ink.isEmpty()) << "page " << page;
        EXPECT_GE(ink.left(), border) << "page " << page;
        EXPECT_GE(ink.top(), border) << "page " << page;
        EXPECT_LE(ink.right(), paper.width() - border) << "page " << page;
        EXPECT_LE(ink.bottom(), paper.height() - border) << "page " << page;
    }
}

QStringList pdfFonts(const QString& pdfPath) {
    const QString out = QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdfPath}));
    QStringList fonts;
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Skips the two heading lines. The empty piece after the last newline has too few columns and
    // is dropped below.
    for (int i = 2; i < lines.size(); ++i) {
        // Columns are counted from the end because a type such as "CID TrueType" spans two words.
        // An entry reads like "Name yes", the second part telling whether the font is embedded.
        const QStringList cols = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() < 5) continue;
        // name type... emb sub uni object ID: "emb" is the fifth column from the end.
        fonts << cols.first() + QLatin1Char(' ') + cols[cols.size() - 5];
    }
    return fonts;
}

}  // namespace probe
