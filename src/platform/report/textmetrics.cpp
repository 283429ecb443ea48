/*
 * Measures and wraps text for the layout at one fixed resolution, whatever screen or printer is in
 * use. FontTable resolves a requested family to a usable one and keeps a TextMeasure for each
 * style; TextMeasure turns Qt's font metrics into millimetres, and its wrapping compares widths in
 * layout dots. makeFont() builds the fonts for measuring, and the renderer uses it too, so painted
 * text keeps the measured widths.
 */
#include "platform/report/textmetrics.h"

#include <QFontDatabase>
#include <QImage>
#include <QMutex>

namespace report {

// Installed families are returned unchanged, and so are missing ones that have no substitute
// below. The cache is keyed on the exact spelling and keeps its answer for the life of the
// process, so a font added later is not noticed for a family already asked for.
QString resolveFamily(const QString& family) {
    static QMutex mutex;
    static QHash<QString, QString> cache;
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(family);
    if (it != cache.cend()) return it.value();
    QString result = family;
    if (!QFontDatabase::hasFamily(family)) {
        const QString f = family.toLower();
        if (f == QLatin1String("arial") || f == QLatin1String("helvetica") ||
            f == QLatin1String("ms sans serif") || f == QLatin1String("tahoma"))
            result = QStringLiteral("Liberation Sans");
        else if (f == QLatin1String("courier new") || f == QLatin1String("courier"))
            result = QStringLiteral("Liberation Mono");
        else if (f == QLatin1String("times new roman") || f == QLatin1String("times"))
            result = QStringLiteral("Liberation Serif");
        else if (f == QLatin1String("arial narrow"))
            result = QStringLiteral("Liberation Sans Narrow");
    }
    cache.insert(family, result);
    return result;
}

QFont makeFont(const FontStyle& style) {
    QFont f(style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    // width() adds up the advances of single characters; with kerning the painted text would
    // differ from that sum. Likewise, unhinted glyphs keep their proportions at different
    // resolutions.
    f.setKerning(false);
    return f;
}

namespace {
// Font metrics depend on the device's resolution. This one-pixel image is never painted on; it
// just carries kLayoutDpi.
const QImage& layoutDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kLayoutDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}
constexpr double kMmPerDot = 25.4 / kLayoutDpi;
}  // namespace

TextMeasure::TextMeasure(const FontStyle& resolved)
    : font_(makeFont(resolved)), fm_(std::make_unique<QFontMetricsF>(font_, &layoutDevice())) {
    ascent_ = fm_->ascent() * kMmPerDot;
    descent_ = fm_->descent() * kMmPerDot;
    // A negative advance marks a character not measured yet; advance() fills it in on first use.
    advances_.fill(-1);
}

// The character must lie inside the advances_ table; width() and wrapChars() check this before
// calling.
double TextMeasure::advance(char16_t c) const {
    double& a = advances_[c];
    if (a < 0) a = fm_->horizontalAdvance(QChar(c));
    return a;
}

double TextMeasure::width(const QString& text) const {
    double dots = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Other scripts (and combining marks) take the shaping road.
        if (u >= advances_.size()) return fm_->horizontalAdvance(text) * kMmPerDot;
        dots += advance(u);
    }
    return dots * kMmPerDot;
}

QStringList TextMeasure::wrap(const QString& text, double width, WrapMode mode) const {
    QStringList out;
    QString normalized = text;
    // The pair is replaced first, otherwise one Windows line end would count as two breaks. An
    // empty text comes out as one empty line.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paras = normalized.split(QLatin1Char('\n'));
    for (const auto& para : paras) {
        if (para.isEmpty()) {
            out << QString();
            continue;
        }
        if (mode == WrapMode::Words) wrapWords(para, width, out);
        else wrapChars(para, width, out);
    }
    return out;
}

void TextMeasure::wrapChars(const QString& para, double width, QStringList& out) const {
    const double limit = width / kMmPerDot;
    QString line;
    double w = 0;
    for (const QChar c : para) {
        const double cw = c.unicode() < advances_.size() ? advance(c.unicode()) : fm_->horizontalAdvance(c);
        // A line takes at least one character even when the width is too small for it, so the loop
        // moves on. With room for 10 dots and characters 4 dots wide, "abcde" gives "ab", "cd",
        // "e".
        if (!line.isEmpty() && w + cw > limit + 1e-6) {
            out << line;
            line.clear();
            w = 0;
        }
        line += c;
        w += cw;
    }
    out << line;
}

void TextMeasure::wrapWords(const QString& para, double width, QStringList& out) const {
    // The small allowance keeps a text that fits exactly from being broken by rounding between
    // millimetres and dots.
    const double limit = width / kMmPerDot + 1e-6;
    QString line;
    bool firstLine = true;  // leading blanks of a paragraph are kept, blanks at breaks dropped
    int i = 0;
    const int n = para.size();
    while (i < n) {
        int start = i;
        while (i < n && para[i] == QLatin1Char(' ')) ++i;
        const int blanks = i - start;
        start = i;
        while (i < n && para[i] != QLatin1Char(' ')) ++i;
        // A paragraph made of blanks alone also ends here and yields one empty line.
        if (i == start) break;  // trailing blanks
        const QString word = para.mid(start, i - start);
        QString candidate;
        if (line.isEmpty()) candidate = QString(firstLine ? blanks : 0, QLatin1Char(' ')) + word;
        else candidate = line + QString(blanks, QLatin1Char(' ')) + word;
        // With room for five equal characters, "ab cd  efg" first fills the line with "ab cd";
        // adding the next word would need ten, so the line is written, both blanks are dropped and
        // "efg" starts the next one.
        if (!line.isEmpty() && this->width(candidate) / kMmPerDot > limit) {
            out << line;
            firstLine = false;
            line.clear();
            candidate = word;
        }
        // Reached for a first word as well as for one just moved to a new line. With room for
        // five, "abcdefg hi" is cut into "abcde" and "fg", and "hi" still joins the tail as "fg
        // hi".
        if (line.isEmpty() && this->width(candidate) / kMmPerDot > limit) {
            // A word wider than the line is cut at characters; its tail starts the next line.
            QStringList pieces;
            wrapChars(candidate, width, pieces);
            for (int k = 0; k + 1 < pieces.size(); ++k) out << pieces[k];
            firstLine = false;
            // There is a last piece to take, since wrapChars() adds its final line
            // unconditionally.
            line = pieces.last();
            continue;
        }
        line = candidate;
    }
    out << line;
}

int FontTable::indexOf(const FontStyle& style) {
    // Styles are compared as requested, before the family is resolved, so two names with the same
    // substitute get separate entries. The three vectors grow together, and one index serves them
    // all.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == style) return static_cast<int>(i);
    FontStyle resolved = style;
    resolved.family = resolveFamily(style.family);
    keys_.push_back(style);
    fonts_.push_back(resolved);
    measures_.push_back(std::make_unique<TextMeasure>(resolved));
    return static_cast<int>(keys_.size()) - 1;
}

}  // namespace report
