/*
 * Formats doubles through numeric masks, rounds them half away from zero, and lays text out in
 * edit masks. formatFloat splits the mask at semicolons, picks a section by the sign of the value,
 * parses it into items, rounds the value to that section's decimals and renders the items in
 * order. roundHalfAway falls back on the same digit routine near a half, so stored and printed
 * values round alike there. The separators come from the caller's FormatSettings; the library-wide
 * settings are one shared object.
 */
#include "platform/core/numfmt.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace core {

FormatSettings FormatSettings::brazil() { return FormatSettings{u',', u'.'}; }

FormatSettings FormatSettings::fromLocale(const QLocale& locale) {
    // The C locale is given the Brazilian separators instead of its own decimal point.
    if (locale.language() == QLocale::C) return brazil();
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().isEmpty() ? u',' : locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().isEmpty() ? u'.' : locale.groupSeparator().at(0);
    return s;
}

namespace {
FormatSettings& librarySettings() {
    // The system locale is read once, on first use. setLibrary overwrites this same object, so
    // references already obtained from library() see the new separators.
    static FormatSettings s = FormatSettings::fromLocale(QLocale::system());
    return s;
}

// A non-negative number as decimal digits rounded to `decimals` places, half away from zero.
struct Decimal {
    QString intDigits;  // no leading zeros; empty for a value below one
    QString decDigits;  // exactly `decimals` digits
    bool isZero = true;
};

// Rounds on decimal text rather than on the binary value. Fifteen significant digits hide the
// binary error: 1.005 is stored slightly low but prints as 1.00500000000000e+00, so two places
// give 1.01. absValue must be finite and not negative.
Decimal toDecimal(double absValue, int decimals) {
    Decimal d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", absValue);
    // buf: "d.dddddddddddddde+XX"
    QByteArray digits;
    const char* p = buf;
    // Taking only the digits also skips the decimal point, whichever character the C locale uses
    // for it.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    int pointPos = exponent + 1;  // digits before the decimal point
    if (absValue == 0) {
        digits = "0";
        pointPos = 1;
    }
    if (pointPos <= 0) {
        // Zeros are added so that the digits start right at the decimal point: 0.05 has exponent
        // -2 and pointPos -1, and becomes "0500..." with pointPos 0.
        digits.prepend(QByteArray(-pointPos, '0'));
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    if (keep < 0) {
        digits = QByteArray(pointPos, '0');
    } else if (keep < digits.size()) {
        const bool roundUp = digits[keep] >= '5';
        digits.truncate(keep);
        if (roundUp) {
            // Carries through nines. 9.99 to one place keeps "99" and rounds up to "00"; the loop
            // runs off the front, so a 1 is added and the point moves right, giving 10.0. With
            // nothing kept, as for 0.5 to no places, the same step yields 1.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
            if (i < 0) {
                digits.prepend('1');
                ++pointPos;
            }
        }
    } else {
        // Places beyond the fifteen significant digits are filled with zeros.
        digits.append(QByteArray(keep - digits.size(), '0'));
    }
    QByteArray intPart = digits.left(pointPos);
    int firstNonZero = 0;
    while (firstNonZero < intPart.size() && intPart[firstNonZero] == '0') ++firstNonZero;
    d.intDigits = QString::fromLatin1(intPart.mid(firstNonZero));
    d.decDigits = QString::fromLatin1(digits.mid(pointPos));
    // Judged on the rounded digits, so 0.004 to two places counts as zero.
    d.isZero = true;
    for (char c : digits)
        if (c != '0') d.isZero = false;
    return d;
}

// One mask section in printable form. The whole integer part is a single item at the first integer
// placeholder, so a value with more digits than placeholders is not cut: "0" prints 1234 in full.
struct Section {
    enum Kind { Literal, IntDigits, DecPoint, DecDigit };
    struct Item {
        Kind kind;
        QString text;  // Literal
        int index = 0;  // DecDigit
    };
    std::vector<Item> items;
    int forcedInt = 0;  // integer digits always shown
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    bool hasPlaceholders = false;
};

Section parseSection(QStringView s) {
    Section sec;
    bool afterPoint = false;
    bool seenIntBlock = false;
    int intPlaceholders = 0;
    int firstZeroAt = -1;  // index among integer placeholders
    auto addLiteral = [&](QChar c) {
        if (!sec.items.empty() && sec.items.back().kind == Section::Literal)
            sec.items.back().text.append(c);
        else
            sec.items.push_back({Section::Literal, QString(c)});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != c) addLiteral(s[j++]);
            // Leaves i on the closing quote, which the loop's own increment then skips.
            i = j;
        } else if (c == u'0' || c == u'#') {
            sec.hasPlaceholders = true;
            if (!afterPoint) {
                if (c == u'0' && firstZeroAt < 0) firstZeroAt = intPlaceholders;
                ++intPlaceholders;
                if (!seenIntBlock) {
                    sec.items.push_back({Section::IntDigits, {}});
                    seenIntBlock = true;
                }
            } else {
                sec.items.push_back({Section::DecDigit, {}, sec.maxDec});
                ++sec.maxDec;
                // The last zero decides: in ".#0" both places are always shown, in ".0#" only the
                // first.
                if (c == u'0') sec.minDec = sec.maxDec;
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                sec.items.push_back({Section::DecPoint, {}});
            }
        } else if (c == u',') {
            if (!afterPoint) sec.grouping = true;
        } else {
            addLiteral(c);
        }
    }
    // Every integer place from the first zero on is forced. "#,##0.00" has four integer
    // placeholders with the zero at index 3, so one digit is forced.
    sec.forcedInt = firstZeroAt < 0 ? 0 : intPlaceholders - firstZeroAt;
    return sec;
}

// Semicolons inside quotes do not split. The result has at least one entry, even for an empty
// mask, so callers may read entry 0. The entries are views into mask and are valid only as long as
// its text.
QList<QStringView> splitSections(QStringView mask) {
    QList<QStringView> out;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out.push_back(mask.mid(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(mask.mid(start));
    return out;
}

QString generalFormat(double value, const FormatSettings& fs) {
    // Fifteen digits keep binary noise out of the text: 0.1 + 0.2 shows as 0.3, with the separator
    // of fs.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) return s.replace(u'.', fs.decimalSeparator);
    return s.replace(u'.', fs.decimalSeparator);
}

QString render(const Section& sec, const Decimal& d, bool minus, const FormatSettings& fs) {
    QString intText = d.intDigits;
    // Padding comes before grouping so that the added zeros are grouped too: 7 under "0,000"
    // becomes 0007, then 0.007 with a point as thousand separator.
    if (intText.size() < sec.forcedInt)
        intText.prepend(QString(sec.forcedInt - intText.size(), u'0'));
    if (sec.grouping && intText.size() > 3) {
        QString grouped;
        const qsizetype n = intText.size();
        for (qsizetype i = 0; i < n; ++i) {
            // Counts the digits still to come: 1234567 gets separators before the digits at index
            // 1 and 4.
            if (i > 0 && (n - i) % 3 == 0) grouped.append(fs.thousandSeparator);
            grouped.append(intText[i]);
        }
        intText = grouped;
    }
    QString dec = d.decDigits;
    while (dec.size() > sec.minDec && dec.endsWith(u'0')) dec.chop(1);

    QString out;
    if (minus) out.append(u'-');
    bool intEmitted = false;
    for (const auto& item : sec.items) {
        switch (item.kind) {
        case Section::Literal:
            out.append(item.text);
            break;
        case Section::IntDigits:
            out.append(intText);
            intEmitted = true;
            break;
        case Section::DecPoint:
            if (!intEmitted) {  // ".00": the integer digits still come before the point
                out.append(intText);
                intEmitted = true;
            }
            // The separator goes when no decimals are left, so 3 under "0.##" prints as 3.
            if (!dec.isEmpty()) out.append(fs.decimalSeparator);
            break;
        case Section::DecDigit:
            if (item.index < dec.size()) out.append(dec[item.index]);
            break;
        }
    }
    return out;
}

}  // namespace

const FormatSettings& FormatSettings::library() { return librarySettings(); }
void FormatSettings::setLibrary(const FormatSettings& settings) { librarySettings() = settings; }

QString formatFloat(QStringView mask, double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return QString::number(value);
    if (mask.isEmpty()) return generalFormat(value, fs);
    const auto sections = splitSections(mask);
    const auto present = [&](int i) { return i < sections.size() && !sections[i].isEmpty(); };

    int chosen = 0;
    bool minus = false;
    if (value < 0) {
        // A negative section carries its own sign, so no minus is added: -5 under "0.00;(0.00)"
        // prints (5,00) with a decimal comma. A missing or empty one falls back to the first
        // section with a minus.
        if (present(1))
            chosen = 1;
        else
            minus = true;
    } else if (value == 0 && present(2)) {
        chosen = 2;
    }
    Section sec = parseSection(sections[chosen]);
    Decimal d = toDecimal(std::fabs(value), sec.maxDec);
    if (d.isZero && chosen != 2) {
        // A value that rounds to zero prints as zero, never as "-0,00".
        minus = false;
        // The section is chosen again after rounding: -0.004 under "0.00;(0.00)" must not print in
        // brackets. The digits are rebuilt as well, because the new section can have a different
        // number of decimals.
        if (present(2)) {
            sec = parseSection(sections[2]);
            d = toDecimal(0, sec.maxDec);
        } else if (chosen == 1) {
            sec = parseSection(sections[0]);
            d = toDecimal(0, sec.maxDec);
        }
    }
    // A section of plain text shows no number, so it gets no sign either.
    if (!sec.hasPlaceholders) minus = false;
    return render(sec, d, minus, fs);
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    // Away from a half, the direction cannot depend on the decimal digits: the scaled
    // value rounds as they would, and dividing the whole number back gives the double
    // nearest to the decimal result, as reading its digits does. The digits are
    // worked out only near a half (2.345 is 234.49999... when scaled).
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (decimals >= 0 && decimals <= 8) {
        const double scaled = value * kPowers[decimals];
        // 2.345 to two places scales to 234.49999999999997, too near a half, so it goes on to the
        // digits and gives 2.35. Large scaled values and more than eight decimals take that way
        // too.
        if (std::fabs(scaled) < 1e7 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 1e-6)
            return std::round(scaled) / kPowers[decimals];
    }
    const Decimal d = toDecimal(std::fabs(value), decimals);
    QString text = d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits;
    if (!d.decDigits.isEmpty()) text += u'.' + d.decDigits;
    const double r = text.toDouble();
    return value < 0 ? -r : r;
}

// Lays value out under the first field of editMask. A second field of "0" means the value holds no
// literals, and the third gives the character for blanks. "000.000;0;_" with 12345 gives 123.45_.
// Characters are placed by position and are not checked against the kind of placeholder.
QString formatMaskText(QStringView editMask, QStringView value) {
    const auto fields = splitSections(editMask);
    const QStringView mask = fields.value(0);
    const bool saveLiterals = fields.size() < 2 || fields[1].trimmed() != u"0";
    const QChar blank = fields.size() >= 3 && !fields[2].isEmpty() ? fields[2][0] : QChar(u'_');

    QString out;
    qsizetype vi = 0;
    enum { Keep, Upper, Lower } caseMode = Keep;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'>' ) { caseMode = Upper; continue; }
        if (c == u'<') {
            // "<>" ends case conversion; a lone "<" starts lower case.
            if (i + 1 < mask.size() && mask[i + 1] == u'>') { caseMode = Keep; ++i; }
            else caseMode = Lower;
            continue;
        }
        if (c == u'!') continue;
        const bool input = QStringView(u"0l9LAaCc#").contains(c);
        if (!input) {
            QChar lit = c;
            // A backslash makes the next mask character a literal, even one that would otherwise
            // take input.
            if (c == u'\\' && i + 1 < mask.size()) lit = mask[++i];
            out.append(lit);
            // When the value includes its literals, its character at this position is skipped
            // without being compared, which keeps the later input characters aligned.
            if (saveLiterals && vi < value.size()) ++vi;
            continue;
        }
        QChar ch = vi < value.size() ? value[vi++] : blank;
        if (ch == u' ' ) ch = blank;
        if (caseMode == Upper) ch = ch.toUpper();
        else if (caseMode == Lower) ch = ch.toLower();
        out.append(ch);
    }
    return out;
}

}  // namespace core
