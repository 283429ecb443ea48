#pragma once
// Fonts and text measurement. Text is measured once, when pages are built, at the PDF
// writer's resolution with hinting off, so that widths do not depend on the output device.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "platform/report/layout.h"

namespace report {

// The family to use for a layout's family: itself when installed, else a metric-compatible
// substitute ("Arial" -> "Liberation Sans", "Courier New" -> "Liberation Mono",
// "Times New Roman" -> "Liberation Serif").
QString resolveFamily(const QString& family);

// A QFont for a style whose family is already resolved; the size is in points.
QFont makeFont(const FontStyle& style);

// The device resolution at which text is measured and PDFs are written.
inline constexpr int kLayoutDpi = 1200;

class TextMeasure {
public:
    explicit TextMeasure(const FontStyle& resolved);
    double width(const QString& text) const;  // mm
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double lineHeight() const { return ascent_ + descent_; }
    // Lines of `text` within `width` mm; '\n' starts a new line and blank lines are kept.
    // Words longer than the width are cut at characters.
    QStringList wrap(const QString& text, double width, WrapMode mode) const;

private:
    void wrapWords(const QString& para, double width, QStringList& out) const;
    void wrapChars(const QString& para, double width, QStringList& out) const;

    double advance(char16_t c) const;

    QFont font_;
    std::unique_ptr<QFontMetricsF> fm_;
    double ascent_ = 0, descent_ = 0;
    // Advances of the Latin characters, in device dots, filled on first use (-1 = not yet).
    // Kerning is off, so a Latin text is as wide as the sum of its characters.
    mutable std::array<double, 0x250> advances_;
};

// Fonts of one document: each distinct style gets an index and a measure.
class FontTable {
public:
    int indexOf(const FontStyle& style);
    const TextMeasure& measure(int index) const { return *measures_[static_cast<size_t>(index)]; }
    const std::vector<FontStyle>& fonts() const { return fonts_; }

private:
    std::vector<FontStyle> fonts_;  // resolved
    std::vector<std::unique_ptr<TextMeasure>> measures_;
    std::vector<FontStyle> keys_;   // as asked
};

}  // namespace report
