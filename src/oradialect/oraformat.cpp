/*
 * Converts between values and Oracle-style text: ISO dates, plain numbers, number masks and date
 * masks. Dates travel as a DateTime of separate fields, and both date directions first run
 * parseDateMask, whose list of elements is then printed by formatDate or read against the text by
 * parseWithMask. Number masks and decimal truncation go through toDigits, so rounding is decided
 * on decimal digits and not on the binary double. Functions that take a ConversionError return
 * false on failure and put the ORA- code and message there. No state is kept between calls beyond
 * constant tables and compiled patterns, so the current date used to fill gaps is passed in as
 * now.
 */
#include "oradialect/oraformat.h"

#include "platform/core/numfmt.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ora {

namespace {

// Indexed by month - 1. The three-letter English forms are cut from the front of these names, so a
// name must keep its usual abbreviation as its first three letters.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Used when reading dates, not when printing them. MARÇO is not ASCII, which is why matchMonth
// decodes this table as UTF-8 while the other tables go through fromLatin1.
const char* const kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                 "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const char* const kMonthsPtAbbr[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                     "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Starts on Sunday to fit QDate::dayOfWeek() % 7: Qt numbers Monday 1 to Sunday 7, so the
// remainder is 0 for Sunday and 6 for Saturday.
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

ConversionError error(const char* code, const QString& message) {
    return ConversionError{QString::fromLatin1(code), message};
}

// |v| as decimal digits, first cut to 15 significant digits, then rounded half away from
// zero to `decimals` places.
struct Digits {
    std::string intPart;   // no leading zeros; empty below one
    std::string fracPart;  // exactly `decimals` digits
    // Judged after rounding, so 0.004 at two decimals counts as zero. formatNumber relies on this
    // to drop the minus sign and to apply the B flag.
    bool zero = true;
};

// Works on one string of digits plus pointPos, the number of digits that stand before the decimal
// point. Expects a finite value that is not negative and decimals of zero or more; callers put the
// sign back themselves.
Digits toDigits(double absValue, int decimals) {
    Digits d;
    std::string digits;
    int pointPos = 1;
    if (absValue != 0) {
        char buf[64];
        // Fifteen significant digits hide binary noise before the real rounding. 1.005 is stored
        // slightly below its decimal value but prints here as 1.00500000000000e+00, so at two
        // decimals it becomes 1.01 and not 1.00.
        std::snprintf(buf, sizeof buf, "%.14e", absValue);
        const char* p = buf;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits.push_back(*p);
        // The exponent is one less than the count of integer digits: 123.456 prints with e+02, so
        // pointPos is 3.
        pointPos = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    } else {
        digits = "0";
    }
    // Below 0.1 the zeros after the point are missing from the digits. 0.05 gives 5 with pointPos
    // -1, so one zero is put in front and the point moves to position 0, which reads as .05.
    if (pointPos <= 0) {
        digits.insert(0, static_cast<size_t>(-pointPos), '0');
        pointPos = 0;
    }
    // Number of digits that survive. For 123.456 at two decimals keep is 3 + 2 = 5, the sixth
    // digit is 6, so 12345 becomes 12346 and splits into 123 and 46.
    const int keep = pointPos + decimals;
    if (keep < static_cast<int>(digits.size())) {
        // The deciding digit must be read before the resize below cuts it off. Looking at this one
        // digit is enough, since 5 or more rounds away from zero whatever follows it.
        const bool roundUp = keep >= 0 && digits[static_cast<size_t>(std::max(keep, 0))] >= '5';
        digits.resize(static_cast<size_t>(std::max(keep, 0)));
        if (roundUp) {
            int i = keep - 1;
            // Carries to the left: each 9 turns into 0 and the first digit that is not 9 takes the
            // one and ends the loop.
            for (; i >= 0; --i) {
                char& c = digits[static_cast<size_t>(i)];
                if (c == '9') {
                    c = '0';
                } else {
                    ++c;
                    break;
                }
            }
            // The carry ran past the first digit, so the number gains an integer digit. 9.99 at
            // one decimal keeps 99, which turns into 00 and then 100 with the point after two
            // digits: 10.0. With keep at 0, as for 0.5 without decimals, the loop does not run and
            // the result is just 1.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    } else {
        // Fewer digits than asked for: zeros fill the string up to keep, which also guarantees
        // that the two substr calls below stay in range.
        digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    }
    std::string intPart = digits.substr(0, static_cast<size_t>(pointPos));
    const size_t nz = intPart.find_first_not_of('0');
    d.intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
    d.fracPart = digits.substr(static_cast<size_t>(pointPos));
    d.zero = digits.find_first_not_of('0') == std::string::npos;
    return d;
}

// Accepts ASCII digits only. QChar::isDigit would also take digits of other scripts, and the
// arithmetic on u'0' in readNumber would give wrong values for them.
bool isDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// ---------------------------------------------------------------- dates

int daysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

namespace {

// One parser for UTF-16 texts and for the bytes the database hands over.
template <typename Ch>
bool parseIso(const Ch* t, qsizetype size, DateTime& out) {
    // The accepted forms are the date alone (10), the date with hours and minutes (16) and with
    // seconds (19). Checking the length first keeps all the fixed indexes below within the text.
    if (size != 10 && size != 19 && size != 16) return false;
    // Demands exactly len digits, so signs and blanks inside a field are refused and a field must
    // keep its leading zero.
    auto num = [&](int from, int len, int& v) {
        v = 0;
        for (int i = from; i < from + len; ++i) {
            const auto c = static_cast<char16_t>(t[i]);
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return true;
    };
    auto is = [&](int at, char16_t c) { return static_cast<char16_t>(t[at]) == c; };
    DateTime d;
    if (!num(0, 4, d.year) || !is(4, u'-') || !num(5, 2, d.month) || !is(7, u'-') || !num(8, 2, d.day)) return false;
    if (size > 10) {
        if (!is(10, u' ') && !is(10, u'T')) return false;
        if (!num(11, 2, d.hour) || !is(13, u':') || !num(14, 2, d.minute)) return false;
        if (size == 19 && (!is(16, u':') || !num(17, 2, d.second))) return false;
    }
    // The order matters: the month is known to be 1 to 12 before daysInMonth is asked, because it
    // builds a QDate from it. 2023-02-29 passes the layout checks and is refused here.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return false;
    // Written only after all checks, so a failed parse leaves the caller's value untouched.
    // parseDate depends on this when it goes on to try its masks.
    out = d;
    return true;
}

}  // namespace

bool parseIsoDate(QStringView t, DateTime& out) {
    return parseIso(reinterpret_cast<const char16_t*>(t.utf16()), t.size(), out);
}

bool parseIsoDate(QByteArrayView t, DateTime& out) {
    return parseIso(reinterpret_cast<const unsigned char*>(t.data()), t.size(), out);
}

// Writes YYYY-MM-DD HH:MM:SS with a closing zero and returns the length without it. The fields are
// not checked as a date; they only choose between the fast path and snprintf.
int isoChars(const DateTime& d, char (&out)[32]) {
    const int parts[] = {d.month, d.day, d.hour, d.minute, d.second};
    // The fast path writes exactly four year digits and two for each other field, so a value
    // outside these ranges would produce characters that are not digits.
    bool plain = d.year >= 0 && d.year <= 9999;
    for (int v : parts) plain = plain && v >= 0 && v <= 99;
    if (!plain) {
        const int n = std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                                    d.minute, d.second);
        // snprintf returns the length the full text would have had, which can exceed the buffer,
        // so the result is capped at the 31 characters that fit.
        return std::min(n, static_cast<int>(sizeof out) - 1);
    }
    // Written digit by digit: this runs for every row a date function reads.
    out[0] = static_cast<char>('0' + d.year / 1000);
    out[1] = static_cast<char>('0' + d.year / 100 % 10);
    out[2] = static_cast<char>('0' + d.year / 10 % 10);
    out[3] = static_cast<char>('0' + d.year % 10);
    const char separators[] = {'-', '-', ' ', ':', ':'};
    for (int i = 0; i < 5; ++i) {
        // Each field takes three characters, a separator and two digits, after the four of the
        // year: the month starts at 4, the day at 7, the hour at 10 and the second at 16, ending
        // at 18.
        char* at = out + 4 + 3 * i;
        at[0] = separators[i];
        at[1] = static_cast<char>('0' + parts[i] / 10);
        at[2] = static_cast<char>('0' + parts[i] % 10);
    }
    out[19] = '\0';
    return 19;
}

QString isoText(const DateTime& d) {
    char buf[32];
    const int n = isoChars(d, buf);
    return QString::fromLatin1(buf, n);
}

// Brings the body of a date literal to the full 19-character form; a time that was not written
// comes out as the DateTime defaults. iso is left alone when the text is not a valid date.
bool normalizeDateLiteral(const QString& literal, QString& iso) {
    QString t = literal.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    // Drops fractional seconds, since parseIso takes fixed lengths only: 2024-01-05 10:20:30.123
    // is 23 characters long and becomes the accepted 19.
    if (dot > 0) t.truncate(dot);
    DateTime d;
    if (!parseIsoDate(t, d)) return false;
    iso = isoText(d);
    return true;
}

// Counts from Julian day 0 and not from 1970, so the result fits fromSeconds and differences
// between two such values, but is not a Unix time. The day count is 64-bit, which keeps the
// product from overflowing an int.
qint64 toSeconds(const DateTime& d) {
    const qint64 days = QDate(d.year, d.month, d.day).toJulianDay();
    return days * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
}

DateTime fromSeconds(qint64 seconds) {
    qint64 days = seconds / 86400;
    qint64 rest = seconds % 86400;
    // C++ division cuts toward zero, so a negative count needs moving to the day before. For -1
    // the quotient is 0 and the rest -1, which becomes day -1 with 86399 seconds, that is
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days);
    DateTime d;
    d.year = date.year();
    d.month = date.month();
    d.day = date.day();
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

// ---------------------------------------------------------------- numbers as text

QString numberText(qint64 v) { return QString::number(v); }

QString numberText(double v) {
    if (std::isnan(v)) return QStringLiteral("Nan");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-~") : QStringLiteral("~");
    // Also catches negative zero, which would otherwise be compared and printed further down with
    // no sense to its sign.
    if (v == 0) return QStringLiteral("0");
    // Whole numbers below 1e15 are exact in a double and fit qint64, so they need no trip through
    // the digit string.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) return QString::number(static_cast<qint64>(v));
    char buf[64];
    // Fifteen significant digits with trailing zeros removed: 0.1 + 0.2 comes out as .3 and not
    // with the binary tail. What is left is a digit string with an exponent that places the point.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (v < 0) out.push_back('-');
    if (exp >= 40 || exp < -30) {
        // Oracle switches to scientific notation for very large and very small numbers.
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits.substr(1));
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out.append(e);
    } else if (exp >= 0) {
        // 1234.5 has digits 12345 and exponent 3, so four digits go before the point. 1e20 has the
        // single digit 1 and gets 20 zeros appended instead.
        const size_t intLen = static_cast<size_t>(exp) + 1;
        if (digits.size() <= intLen) {
            out.append(digits);
            out.append(intLen - digits.size(), '0');
        } else {
            out.append(digits.substr(0, intLen));
            out.push_back('.');
            out.append(digits.substr(intLen));
        }
    } else {
        // No zero is written before the point, as Oracle does: 0.05 has exponent -2, so one zero
        // follows the point and the result is .05.
        out.push_back('.');
        out.append(static_cast<size_t>(-exp - 1), '0');
        out.append(digits);
    }
    return QString::fromLatin1(out);
}

// Checks the whole text against a simple number grammar before strtod sees it, because strtod
// alone would stop quietly at trailing text and also accept words such as inf or hexadecimal.
// intValue is meaningful only when isInt is true.
bool parseNumber(QStringView text, double& value, qint64& intValue, bool& isInt) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return false;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-') ++i;
    bool anyDigit = false;
    while (i < t.size() && isDigitChar(t[i])) {
        ++i;
        anyDigit = true;
    }
    bool fraction = false;
    if (i < t.size() && t[i] == u'.') {
        fraction = true;
        ++i;
        while (i < t.size() && isDigitChar(t[i])) {
            ++i;
            anyDigit = true;
        }
    }
    // At least one digit must stand on either side of the point: 5. and .5 pass, while a lone
    // point or sign does not.
    if (!anyDigit) return false;
    bool exponent = false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        exponent = true;
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (i >= t.size() || !isDigitChar(t[i])) return false;
        while (i < t.size() && isDigitChar(t[i])) ++i;
    }
    if (i != t.size()) return false;
    const QByteArray latin = t.toLatin1();
    value = std::strtod(latin.constData(), nullptr);
    isInt = false;
    if (!fraction && !exponent) {
        bool ok = false;
        // A whole number too long for 64 bits is still accepted: ok turns false, isInt stays false
        // and the caller has the approximate double in value.
        intValue = t.toLongLong(&ok);
        isInt = ok;
    }
    // Text such as 1e999 has a correct form but overflows to infinity and is refused. value has
    // already been written by then, so it must not be used after a false result.
    return std::isfinite(value);
}

double truncDecimal(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    if (decimals < 0) {
        // Negative decimals cut digits left of the point: 1234.5 with -2 is first cut to 1234,
        // then divided by 100, cut to 12 and scaled back to 1200.
        const double scale = std::pow(10.0, -decimals);
        return std::trunc(truncDecimal(v, 0) / scale) * scale;
    }
    // Cutting decimal text avoids errors from scaling. 0.29 * 100 is 28.999999999999996 as a
    // double, so multiplying and cutting would give 0.28, while the text .29 keeps both digits.
    // Thirty places are requested so that, for values of usual size, toDigits does not round where
    // this function should cut.
    const Digits d = toDigits(std::fabs(v), 30);
    std::string text = d.intPart.empty() ? std::string("0") : d.intPart;
    if (decimals > 0) {
        text.push_back('.');
        text.append(d.fracPart.substr(0, static_cast<size_t>(decimals)));
    }
    const double r = std::strtod(text.c_str(), nullptr);
    // The cut was made on the absolute value, so restoring the sign here makes it go toward zero:
    // -1.29 at one decimal gives -1.2.
    return v < 0 ? -r : r;
}

double roundDecimal(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    if (decimals < 0) {
        // The position to round is moved to the units: 1250 with -2 is rounded as 12.5 to a whole
        // number, then multiplied by 100 again.
        const double scale = std::pow(10.0, -decimals);
        return roundDecimal(v / scale, 0) * scale;
    }
    return core::roundHalfAway(v, decimals);
}

// ---------------------------------------------------------------- TO_CHAR(number, mask)

bool parseNlsNumericChars(QStringView nls, NumericChars& chars, ConversionError& err) {
    // The whole string must be made of NAME = 'value' settings, so stray text makes it invalid
    // even when a correct NLS_NUMERIC_CHARACTERS is among them. Other NLS_ settings are accepted
    // and have no effect here.
    static const QRegularExpression params(QStringLiteral("^\\s*(NLS_[A-Z_]+\\s*=\\s*'[^']*'\\s*)+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(QStringLiteral("NLS_NUMERIC_CHARACTERS\\s*=\\s*'([^']*)'"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = nls.toString();
    const auto invalid = [&] {
        err = error("ORA-12702", QStringLiteral("invalid NLS parameter string used in SQL function"));
        return false;
    };
    if (!params.match(text).hasMatch()) return invalid();
    // Starts from the defaults, so a string without NLS_NUMERIC_CHARACTERS succeeds with them and
    // nothing from an earlier call remains.
    chars = NumericChars();
    const QRegularExpressionMatch m = numeric.match(text);
    if (!m.hasMatch()) return true;
    const QString dg = m.captured(1);
    // Two different characters, neither a digit nor one that a number text uses for its sign.
    const auto usable = [](QChar c) {
        return !c.isDigit() && c != u'+' && c != u'-' && c != u'<' && c != u'>' && !c.isSpace();
    };
    // The value is the decimal character followed by the group character: ',.' means a decimal
    // comma and a grouping point. If both were equal, the two roles could not be told apart in a
    // text.
    if (dg.size() != 2 || dg[0] == dg[1] || !usable(dg[0]) || !usable(dg[1])) return invalid();
    chars.decimal = dg[0];
    chars.group = dg[1];
    return true;
}

namespace {
// Tells which of the letters D and G a mask uses. Only these follow the session's characters; a
// literal point or comma in the mask stands for itself, so the two converters below leave it
// alone.
struct MaskSeparators {
    bool d = false, g = false;
};
MaskSeparators separatorsOf(QStringView mask) {
    MaskSeparators s;
    for (const QChar c : mask) {
        const QChar u = c.toUpper();
        if (u == u'D') s.d = true;
        if (u == u'G') s.g = true;
    }
    return s;
}
}  // namespace

// Turns a text into the form with point and comma before it is read. With decimal ',' and group
// '.', 1.234,50 under 9G999D99 becomes 1,234.50. Going through it once, character by character,
// lets the two characters swap places; two replace calls in a row would merge them.
QString toDefaultNumericChars(QStringView text, QStringView mask, NumericChars chars) {
    const MaskSeparators m = separatorsOf(mask);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (m.d && c == chars.decimal)
            out += u'.';
        else if (m.g && c == chars.group)
            out += u',';
        else
            out += c;
    }
    return out;
}

// The reverse step, applied to a text that formatNumber has produced: 1,234.50 under 9G999D99
// becomes 1.234,50 when the decimal character is a comma and the group character a point.
QString fromDefaultNumericChars(QStringView formatted, QStringView mask, NumericChars chars) {
    const MaskSeparators m = separatorsOf(mask);
    // A mask that mixes G with literal commas keeps commas: the two cannot be told apart here.
    const bool groups = m.g && !mask.contains(u',');
    QString out;
    out.reserve(formatted.size());
    for (const QChar c : formatted) {
        if (m.d && c == u'.')
            out += chars.decimal;
        else if (groups && c == u',')
            out += chars.group;
        else
            out += c;
    }
    return out;
}

// Peels the flags off the ends of the mask, splits the rest into integer and decimal parts, lays
// the digits out on the mask positions and adds currency and sign last. Returns false only for a
// bad mask; a number too large for the mask is a normal result made of # signs.
bool formatNumber(double v, QStringView rawMask, QString& out, ConversionError& err) {
    QString mask = rawMask.toString().toUpper();
    bool fm = false;
    while (mask.startsWith(QLatin1String("FM"))) {
        fm = true;
        mask.remove(0, 2);
    }
    if (mask.startsWith(QLatin1String("TM"))) {
        out = numberText(v);
        return true;
    }
    // Slot is a mask without a sign element, which reserves one place for a blank or a minus.
    // Leading and Trailing print a plus as well, Minus puts a minus or a blank at the end, and
    // Brackets encloses negative values in < and >.
    enum class Sign { Slot, Leading, Trailing, Minus, Brackets } sign = Sign::Slot;
    if (mask.startsWith(u'S')) {
        sign = Sign::Leading;
        mask.remove(0, 1);
    } else if (mask.endsWith(u'S')) {
        sign = Sign::Trailing;
        mask.chop(1);
    } else if (mask.endsWith(QLatin1String("MI"))) {
        sign = Sign::Minus;
        mask.chop(2);
    } else if (mask.endsWith(QLatin1String("PR"))) {
        sign = Sign::Brackets;
        mask.chop(2);
    }
    bool blankZero = false;
    // The flags are removed in a fixed order, sign, then B, then $, so S$999 is understood while
    // $S999 leaves an S behind that the loop below refuses.
    if (mask.startsWith(u'B')) {
        blankZero = true;
        mask.remove(0, 1);
    }
    bool dollar = false;
    if (mask.startsWith(u'$')) {
        dollar = true;
        mask.remove(0, 1);
    }
    bool sci = false;
    if (mask.endsWith(QLatin1String("EEEE"))) {
        sci = true;
        mask.chop(4);
    }
    // Prepared once for the several places that reject the mask, and built from rawMask so that
    // the message shows the mask as the user wrote it.
    const ConversionError badMask = error("ORA-01481", QStringLiteral("invalid number format model (%1)").arg(rawMask));
    // integer part, decimal part
    QString intMask, decMask;
    bool point = false;
    for (const QChar c : mask) {
        if (c == u'.' || c == u'D') {
            if (point) {
                err = badMask;
                return false;
            }
            point = true;
        } else if (c == u'9' || c == u'0') {
            (point ? decMask : intMask).append(c);
        } else if (c == u',' || c == u'G') {
            // A group separator needs a digit position before it and may not follow the point. G
            // is stored as a comma, so the layout code has one kind of separator to handle.
            if (point || intMask.isEmpty()) {
                err = badMask;
                return false;
            }
            intMask.append(u',');
        } else {
            err = badMask;
            return false;
        }
    }
    const int intPositions = static_cast<int>(intMask.count(u'9') + intMask.count(u'0'));
    const int decimals = static_cast<int>(decMask.size());
    const bool negative = v < 0;
    const int signWidth = sign == Sign::Slot || sign == Sign::Leading || sign == Sign::Trailing || sign == Sign::Minus ? 1
                          : sign == Sign::Brackets                                                                   ? 2
                                                                                                                     : 0;
    // Full printed width, including sign and currency places. It sizes the # filling and the blank
    // result for B, so both line up with ordinary output.
    const int width = static_cast<int>(intMask.size()) + (point ? 1 : 0) + decimals + signWidth + (dollar ? 1 : 0);

    if (sci) {
        if (intPositions < 1) {
            err = badMask;
            return false;
        }
        double a = std::fabs(v);
        // Zero has no logarithm and is given exponent 0. For 12345 the exponent is 4, the mantissa
        // 1.2345, and 9.99EEEE prints 1.23E+04 after the sign place.
        int exp = a == 0 ? 0 : static_cast<int>(std::floor(std::log10(a)));
        Digits d = toDigits(a / std::pow(10.0, exp), decimals);
        if (d.intPart.size() > 1) {  // 9.99 rounded up to 10.0
            ++exp;
            // Dividing by the next power brings the mantissa back to one digit: 999.9 at two
            // decimals first gives 10.00 with exponent 2, then 0.9999 with exponent 3, which
            // rounds to 1.00E+03.
            d = toDigits(a / std::pow(10.0, exp), decimals);
        }
        QString body = QString::fromLatin1(d.intPart.empty() ? "0" : d.intPart.c_str());
        if (decimals > 0) body += u'.' + QString::fromLatin1(d.fracPart.c_str());
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        body += QString::fromLatin1(e);
        out = (negative ? QStringLiteral("-") : (fm ? QString() : QStringLiteral(" "))) + body;
        return true;
    }

    const Digits d = toDigits(std::fabs(v), decimals);
    // A negative value that rounds to zero prints without a minus: -0.4 under 99 shows 0.
    const bool isNegative = negative && !d.zero;
    std::string intDigits = d.intPart;
    // Compared after rounding, so 999.6 under 999 counts as 1000 and does not fit. The result is
    // four # signs, three for the digits and one for the sign place.
    if (static_cast<int>(intDigits.size()) > intPositions) {
        out = QString(width, u'#');
        return true;
    }
    if (blankZero && d.zero) {
        out = fm ? QString() : QString(width, u' ');
        return true;
    }
    // The first forced digit: the first '0' of the integer mask.
    int firstZero = intPositions;
    {
        int k = 0;
        for (const QChar c : intMask) {
            if (c == u',') continue;
            if (c == u'0') {
                firstZero = k;
                break;
            }
            ++k;
        }
    }
    // Keeps zero visible under a mask without a point, where 999 prints 0. With a point the
    // integer side stays empty, so 0.5 under 99.9 prints .5.
    if (intDigits.empty() && decimals == 0 && !point && intPositions > 0) intDigits = "0";
    // First position that prints a digit: the first forced 0 of the mask or the number's own first
    // digit, whichever is further left. 12 under 0999 has firstZero 0 and its own start at 2, so
    // leftmost is 0 and the result 0012.
    const int leftmost = std::min(firstZero, intPositions - static_cast<int>(intDigits.size()));
    QString body;
    body.reserve(width);
    {
        int digitIndex = 0;  // from the left, among digit positions
        for (const QChar c : intMask) {
            if (c == u',') {
                // A comma shows only once a digit stands to its left. 1234 under 9,999,999 has
                // leftmost 3: the first comma, met at index 1, turns blank, and the second, at
                // index 4, is printed.
                body.append(digitIndex > leftmost ? u',' : u' ');
                continue;
            }
            if (digitIndex < leftmost) {
                body.append(u' ');
            } else {
                // Digits are matched to positions from the right, so the units digit lands on the
                // last position. Positions past the number's own digits were forced by a 0 in the
                // mask and get a zero.
                const int fromRight = intPositions - 1 - digitIndex;
                if (fromRight < static_cast<int>(intDigits.size())) {
                    body.append(QChar::fromLatin1(intDigits[intDigits.size() - 1 - static_cast<size_t>(fromRight)]));
                } else {
                    body.append(u'0');
                }
            }
            ++digitIndex;
        }
    }
    if (point) {
        // The point stays even when FM then removes all decimals: 1 under FM9.99 gives 1. with the
        // point, while 1.5 under FM9.90 keeps its last zero because the mask forces it.
        body.append(u'.');
        QString frac = QString::fromLatin1(d.fracPart.c_str());
        if (fm) {
            // fill mode drops trailing zeros standing on '9' positions
            int k = static_cast<int>(frac.size()) - 1;
            while (k >= 0 && decMask[k] == u'9' && frac[k] == u'0') --k;
            frac.truncate(k + 1);
        }
        body.append(frac);
    }
    // the sign and the currency float just before the first printed character
    int blanks = 0;
    while (blanks < body.size() && body[blanks] == u' ') ++blanks;
    QString lead = body.left(blanks);
    QString rest = body.mid(blanks);
    // The currency goes on first and the sign in front of it, after the blanks: -5 under $999
    // gives two blanks and then -$5, which fills the width of five.
    if (dollar) rest.prepend(u'$');
    switch (sign) {
    case Sign::Slot: out = lead + (isNegative ? QStringLiteral("-") : QStringLiteral(" ")) + rest; break;
    case Sign::Leading: out = lead + (isNegative ? u'-' : u'+') + rest; break;
    case Sign::Trailing: out = lead + rest + (isNegative ? u'-' : u'+'); break;
    case Sign::Minus: out = lead + rest + (isNegative ? u'-' : u' '); break;
    case Sign::Brackets:
        // Positive values get blanks in place of the brackets, so columns of mixed signs stay
        // aligned.
        out = isNegative ? lead + u'<' + rest + u'>' : lead + u' ' + rest + u' ';
        break;
    }
    // Without fill, blanks are removed at both ends, which covers the left padding as well as the
    // blank left by MI or PR for positive values.
    if (fm) out = out.trimmed();
    return true;
}

// ---------------------------------------------------------------- date masks

namespace {

// AM stands for both AM and PM in a mask, and AMDOT for A.M. and P.M., because which of the two is
// written in the mask does not matter: the hour or the text decides.
enum class DE {
    Literal, YYYY, SYYYY, YYY, YY, Y, RRRR, RR, CC, MM, MON, MONTH, DD, DDD, D, DY, DAY,
    HH, HH12, HH24, MI, SS, SSSSS, AM, AMDOT, Q, WW, W, J, FM, FX,
};

// One piece of a parsed mask. For a Literal the text is what has to appear; for other kinds it
// keeps the element as written, which parseWithMask quotes in its ORA-01820 message.
struct DateElem {
    DE kind = DE::Literal;
    QString literal;
    int caseStyle = 0;  // 0 upper, 1 capitalised, 2 lower (text elements)
};

bool parseDateMask(QStringView mask, std::vector<DateElem>& out, ConversionError& err) {
    // The search takes the first entry that fits, so a longer element must come before its own
    // prefixes: DDD before DD before D, MONTH before MON, HH24 before HH, SSSSS before SS.
    // Otherwise YYYY would be split into shorter elements.
    static const struct {
        const char* text;
        DE kind;
    } table[] = {
        {"SYYYY", DE::SYYYY}, {"YYYY", DE::YYYY}, {"YYY", DE::YYY},     {"YY", DE::YY},     {"Y", DE::Y},
        {"RRRR", DE::RRRR},   {"RR", DE::RR},     {"CC", DE::CC},       {"MONTH", DE::MONTH}, {"MON", DE::MON},
        {"MM", DE::MM},       {"MI", DE::MI},     {"DDD", DE::DDD},     {"DD", DE::DD},     {"DAY", DE::DAY},
        {"DY", DE::DY},       {"D", DE::D},       {"HH24", DE::HH24},   {"HH12", DE::HH12}, {"HH", DE::HH},
        {"SSSSS", DE::SSSSS}, {"SS", DE::SS},     {"A.M.", DE::AMDOT},  {"P.M.", DE::AMDOT}, {"AM", DE::AM},
        {"PM", DE::AM},       {"Q", DE::Q},       {"WW", DE::WW},       {"W", DE::W},       {"J", DE::J},
        {"FM", DE::FM},       {"FX", DE::FX},
    };
    qsizetype i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        // Text in double quotes is taken as it stands, which is how letters such as the T of an
        // ISO time get into a mask. Outside quotes, letters that start no element make the mask
        // invalid.
        if (c == u'"') {
            const qsizetype end = mask.indexOf(u'"', i + 1);
            if (end < 0) {
                err = error("ORA-01821", QStringLiteral("date format not recognized (%1)").arg(mask));
                return false;
            }
            out.push_back(DateElem{DE::Literal, mask.mid(i + 1, end - i - 1).toString(), 0});
            i = end + 1;
            continue;
        }
        if (c == u'-' || c == u'/' || c == u',' || c == u'.' || c == u';' || c == u':' || c == u' ') {
            out.push_back(DateElem{DE::Literal, QString(c), 0});
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto& e : table) {
            const QLatin1String text(e.text);
            if (mask.mid(i, text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                DateElem el;
                el.kind = e.kind;
                const QStringView written = mask.mid(i, text.size());
                // The case of the written element sets the case of the output: MONTH gives MARCH,
                // Month gives March and month gives march. The first letter being lower decides
                // alone; otherwise the second letter is looked at.
                if (written[0].isLower()) {
                    el.caseStyle = 2;
                } else if (written.size() > 1 && written[1].isLower()) {
                    el.caseStyle = 1;
                }
                el.literal = written.toString();
                out.push_back(el);
                i += text.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            err = error("ORA-01821", QStringLiteral("date format not recognized (%1)").arg(mask));
            return false;
        }
    }
    return true;
}

QString applyCase(const QString& upper, int style) {
    if (style == 2) return upper.toLower();
    if (style == 1) return upper.left(1) + upper.mid(1).toLower();
    return upper;
}

// FM turns zero padding off, so March under MM is 03 normally and 3 after FM.
QString padded(int value, int width, bool fm) {
    if (fm) return QString::number(value);
    return QString::number(value).rightJustified(width, u'0');
}

}  // namespace

// Needs a valid date: month and weekday index the name tables directly, without a check. Names are
// printed in English whatever language a text was read in. out is cleared only once the mask has
// been accepted.
bool formatDate(const DateTime& d, QStringView mask, QString& out, ConversionError& err) {
    std::vector<DateElem> elems;
    if (!parseDateMask(mask, elems, err)) return false;
    out.clear();
    bool fm = false;
    const QDate date(d.year, d.month, d.day);
    for (const DateElem& e : elems) {
        switch (e.kind) {
        case DE::Literal: out += e.literal; break;
        // FM is a switch and not a one-way flag: in FMDD MMFM YYYY the padding is off for the day
        // and month and on again for the year.
        case DE::FM: fm = !fm; break;
        case DE::FX: break;
        case DE::YYYY:
        case DE::SYYYY:
        case DE::RRRR: out += padded(d.year, 4, fm); break;
        case DE::YYY: out += padded(d.year % 1000, 3, fm); break;
        case DE::YY:
        case DE::RR: out += padded(d.year % 100, 2, fm); break;
        case DE::Y: out += QString::number(d.year % 10); break;
        // The century ends with its round year: 2000 gives 2099 / 100 = 20 and 2001 gives 2100 /
        // 100 = 21.
        case DE::CC: out += padded((d.year + 99) / 100, 2, fm); break;
        case DE::MM: out += padded(d.month, 2, fm); break;
        case DE::MON: out += applyCase(QString::fromLatin1(kMonths[d.month - 1]).left(3), e.caseStyle); break;
        case DE::MONTH: {
            QString m = applyCase(QString::fromLatin1(kMonths[d.month - 1]), e.caseStyle);
            // Padded to nine characters, the length of SEPTEMBER and WEDNESDAY, so the text after
            // a name lines up from row to row unless FM is on.
            out += fm ? m : m.leftJustified(9, u' ');
            break;
        }
        case DE::DD: out += padded(d.day, 2, fm); break;
        case DE::DDD: out += padded(date.dayOfYear(), 3, fm); break;
        // Numbers the week from Sunday: Qt's 7 for Sunday becomes 0 and then 1, and Saturday, 6 in
        // Qt, becomes 7.
        case DE::D: out += QString::number(date.dayOfWeek() % 7 + 1); break;
        case DE::DY:
            out += applyCase(QString::fromLatin1(kDays[date.dayOfWeek() % 7]).left(3), e.caseStyle);
            break;
        case DE::DAY: {
            QString n = applyCase(QString::fromLatin1(kDays[date.dayOfWeek() % 7]), e.caseStyle);
            out += fm ? n : n.leftJustified(9, u' ');
            break;
        }
        case DE::HH:
        // Midnight and noon both have remainder 0 and must show as 12; hour 13 shows as 01.
        case DE::HH12: out += padded(d.hour % 12 == 0 ? 12 : d.hour % 12, 2, fm); break;
        case DE::HH24: out += padded(d.hour, 2, fm); break;
        case DE::MI: out += padded(d.minute, 2, fm); break;
        case DE::SS: out += padded(d.second, 2, fm); break;
        case DE::SSSSS: out += padded(d.hour * 3600 + d.minute * 60 + d.second, 5, fm); break;
        case DE::AM: out += applyCase(d.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), e.caseStyle); break;
        case DE::AMDOT:
            out += applyCase(d.hour < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), e.caseStyle);
            break;
        case DE::Q: out += QString::number((d.month - 1) / 3 + 1); break;
        // Weeks are counted from 1 January whatever its weekday, so day 7 is still week 1 and day
        // 8 is week 2. These are not ISO weeks. W below counts in the same way from the first of
        // the month.
        case DE::WW: out += padded((date.dayOfYear() - 1) / 7 + 1, 2, fm); break;
        case DE::W: out += QString::number((d.day - 1) / 7 + 1); break;
        case DE::J: out += QString::number(date.toJulianDay()); break;
        }
    }
    return true;
}

namespace {

bool isPunct(QChar c) { return !c.isLetterOrNumber(); }

// Matches a month name at text[pos]; returns its number or 0.
int matchMonth(QStringView text, qsizetype& pos, bool abbreviatedOnly) {
    const QString rest = text.mid(pos).toString().toUpper();
    int best = 0;
    qsizetype bestLen = 0;
    // The longest name wins, so MARCH is consumed whole and not as MAR with CH left over. Names
    // are tried in English and Portuguese, and the strict comparison keeps the first match when
    // lengths are equal.
    auto tryName = [&](const QString& name, int month) {
        if (name.size() > bestLen && rest.startsWith(name)) {
            best = month;
            bestLen = name.size();
        }
    };
    for (int m = 0; m < 12; ++m) {
        const QString en = QString::fromLatin1(kMonths[m]);
        tryName(en.left(3), m + 1);
        tryName(QString::fromLatin1(kMonthsPtAbbr[m]), m + 1);
        if (!abbreviatedOnly) {
            tryName(en, m + 1);
            tryName(QString::fromUtf8(kMonthsPt[m]), m + 1);
        }
    }
    // With no match bestLen is 0 and the position stays where it was, while the returned 0 makes
    // the caller report ORA-01843.
    pos += bestLen;
    return best;
}

bool matchDayName(QStringView text, qsizetype& pos) {
    const QString rest = text.mid(pos).toString().toUpper();
    qsizetype bestLen = 0;
    for (const char* day : kDays) {
        const QString full = QString::fromLatin1(day);
        if (rest.startsWith(full) && full.size() > bestLen) bestLen = full.size();
        if (rest.startsWith(full.left(3)) && 3 > bestLen) bestLen = 3;
    }
    pos += bestLen;
    return bestLen > 0;
}

// Walks through the mask elements while pos moves along the text, collecting raw fields, and only
// then combines and checks them. The split is needed because elements can come in any order: the
// AM mark may stand before the hour, and a day of the year needs the final year.
bool parseWithMask(QStringView text, QStringView mask, const DateTime& now, DateTime& out, ConversionError& err) {
    std::vector<DateElem> elems;
    if (!parseDateMask(mask, elems, err)) return false;
    // -1 marks a field that was not read, which differs from a zero that was. Missing fields are
    // filled in after the loop.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int yearDigits = 0;
    bool twoDigitYear = false, rrYear = false;
    bool pm = false, meridian = false, twelveHour = false;
    int dayOfYear = -1;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&]() {
        while (pos < n && text[pos].isSpace()) ++pos;
    };
    // Returns the number of digits read and not the value, so a read 0 is told apart from no
    // digits at all. The limit lets fields stand without separators: 20240105 under YYYYMMDD
    // splits into 2024, 01 and 05.
    auto readNumber = [&](int maxDigits, int& value) -> int {
        skipBlanks();
        int digits = 0;
        value = 0;
        bool negative = false;
        if (pos < n && text[pos] == u'-' && maxDigits == 4) {
            negative = true;
            ++pos;
        }
        while (pos < n && digits < maxDigits && isDigitChar(text[pos])) {
            value = value * 10 + (text[pos].unicode() - u'0');
            ++pos;
            ++digits;
        }
        if (negative) value = -value;
        return digits;
    };
    const ConversionError nonNumeric =
        error("ORA-01858", QStringLiteral("a non-numeric character was found where a numeric was expected"));
    for (const DateElem& e : elems) {
        if (e.kind == DE::FM || e.kind == DE::FX) continue;
        if (e.kind == DE::Literal) {
            // Oracle is lenient: any punctuation (or none) stands for the mask's punctuation.
            if (e.literal.size() > 1 || e.literal.front().isLetterOrNumber()) {
                skipBlanks();
                if (text.mid(pos).startsWith(e.literal, Qt::CaseInsensitive)) pos += e.literal.size();
            } else {
                while (pos < n && isPunct(text[pos])) ++pos;
            }
            continue;
        }
        skipBlanks();
        // This leaves the loop over the mask, so 05/03/2024 is accepted under DD/MM/YYYY
        // HH24:MI:SS and the time becomes midnight.
        if (pos >= n) break;  // the text may stop before the mask does
        int v = 0;
        switch (e.kind) {
        case DE::YYYY:
        case DE::SYYYY:
        case DE::RRRR:
            yearDigits = readNumber(4, v);
            if (!yearDigits) {
                err = nonNumeric;
                return false;
            }
            year = v;
            // Only RRRR completes a short year. Under YYYY the text 24 means the year 24.
            twoDigitYear = yearDigits <= 2 && e.kind == DE::RRRR;
            rrYear = twoDigitYear;
            break;
        case DE::YYY:
        case DE::YY:
        case DE::Y:
        case DE::RR: {
            // RR takes up to four digits, so a full 2024 is read whole; with more than two digits
            // twoDigitYear stays false and no century is added.
            const int maxDigits = e.kind == DE::RR ? 4 : e.kind == DE::YYY ? 3 : e.kind == DE::YY ? 2 : 1;
            yearDigits = readNumber(maxDigits, v);
            if (!yearDigits) {
                err = nonNumeric;
                return false;
            }
            year = v;
            twoDigitYear = yearDigits <= 2;
            rrYear = e.kind == DE::RR;
            if (e.kind == DE::YYY || e.kind == DE::Y) {
                const int mod = e.kind == DE::YYY ? 1000 : 10;
                // The missing front digits come from the current year: in 2024, Y reading 9 gives
                // 2029 and YYY reading 998 gives 2998. The year is complete then, so the century
                // step must not run.
                year = now.year - now.year % mod + v;
                twoDigitYear = false;
            }
            break;
        }
        case DE::MM:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            month = v;
            break;
        case DE::MON:
        case DE::MONTH:
            month = matchMonth(text, pos, false);
            if (!month) {
                err = error("ORA-01843", QStringLiteral("not a valid month"));
                return false;
            }
            break;
        case DE::DD:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            day = v;
            break;
        case DE::DDD:
            if (!readNumber(3, v)) {
                err = nonNumeric;
                return false;
            }
            dayOfYear = v;
            break;
        // The weekday number is consumed so that the text stays in step with the mask, but it is
        // neither stored nor compared with the date. Weekday names below are treated alike, except
        // that they must be a known English name.
        case DE::D:
            if (!readNumber(1, v)) {
                err = nonNumeric;
                return false;
            }
            break;
        case DE::DY:
        case DE::DAY:
            if (!matchDayName(text, pos)) {
                err = error("ORA-01846", QStringLiteral("not a valid day of the week"));
                return false;
            }
            break;
        case DE::HH:
        case DE::HH12:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            hour = v;
            twelveHour = true;
            break;
        case DE::HH24:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            hour = v;
            break;
        case DE::MI:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            minute = v;
            break;
        case DE::SS:
            if (!readNumber(2, v)) {
                err = nonNumeric;
                return false;
            }
            second = v;
            break;
        case DE::SSSSS:
            if (!readNumber(5, v)) {
                err = nonNumeric;
                return false;
            }
            // 3661 becomes 01:01:01. Five digits can exceed a day, but 86400 or more gives an hour
            // of at least 24, which the hour check after the loop refuses.
            hour = v / 3600;
            minute = v / 60 % 60;
            second = v % 60;
            break;
        case DE::AM:
        case DE::AMDOT: {
            const QString rest = text.mid(pos, 4).toString().toUpper();
            meridian = true;
            if (rest.startsWith(QLatin1String("A.M.")) || rest.startsWith(QLatin1String("P.M."))) {
                pm = rest.front() == u'P';
                pos += 4;
            } else if (rest.startsWith(QLatin1String("AM")) || rest.startsWith(QLatin1String("PM"))) {
                pm = rest.front() == u'P';
                pos += 2;
            } else {
                err = error("ORA-01855", QStringLiteral("AM/A.M. or PM/P.M. required"));
                return false;
            }
            break;
        }
        case DE::J:
            if (!readNumber(7, v)) {
                err = nonNumeric;
                return false;
            }
            {
                const QDate jd = QDate::fromJulianDay(v);
                year = jd.year();
                month = jd.month();
                day = jd.day();
            }
            break;
        case DE::CC:
        case DE::Q:
        case DE::WW:
        case DE::W:
            err = error("ORA-01820", QStringLiteral("format code cannot appear in date input format (%1)").arg(e.literal));
            return false;
        case DE::Literal:
        case DE::FM:
        case DE::FX: break;
        }
    }
    skipBlanks();
    // Text left over after the last mask element is an error, while a mask left over after the
    // text is not.
    if (pos < n) {
        err = error("ORA-01830", QStringLiteral("date format picture ends before converting entire input string"));
        return false;
    }
    DateTime r;
    r.year = year < 0 ? now.year : year;
    if (year >= 0 && twoDigitYear) {
        if (rrYear) {
            // RR picks the century nearest by halves. In 2024, 49 gives 2049 and 50 gives 1950; in
            // 2060, 10 gives 2110 and 99 gives 2099. YY in the other branch stays in the current
            // century, so 99 in 2024 is 2099.
            const int cy = now.year % 100;
            int century = now.year - cy;
            if (year < 50 && cy >= 50) century += 100;
            if (year >= 50 && cy < 50) century -= 100;
            r.year = century + year;
        } else {
            r.year = now.year - now.year % 100 + year;
        }
    }
    if (r.year < 1 || r.year > 9999) {
        err = error("ORA-01841", QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
        return false;
    }
    // Runs after the year is settled and checked, since the year's length decides both the limit
    // and the date: day 60 is 29 February in 2024 and 1 March in 2023. It replaces a month and day
    // read by other elements.
    if (dayOfYear >= 0) {
        const QDate jan1(r.year, 1, 1);
        if (dayOfYear < 1 || dayOfYear > jan1.daysInYear()) {
            err = error("ORA-01848", QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
            return false;
        }
        const QDate dd = jan1.addDays(dayOfYear - 1);
        month = dd.month();
        day = dd.day();
    }
    // A missing month becomes the current one, while a missing day becomes the first and not
    // today. The month is checked before the day because daysInMonth needs a valid one.
    r.month = month < 0 ? now.month : month;
    if (r.month < 1 || r.month > 12) {
        err = error("ORA-01843", QStringLiteral("not a valid month"));
        return false;
    }
    r.day = day < 0 ? 1 : day;
    if (r.day < 1 || r.day > daysInMonth(r.year, r.month)) {
        err = error("ORA-01847", QStringLiteral("day of month must be between 1 and last day of month"));
        return false;
    }
    r.hour = hour < 0 ? 0 : hour;
    // An AM or PM mark in the text forces the 12-hour range even when the mask says HH24, so 13 PM
    // is refused.
    if (twelveHour || meridian) {
        if (hour >= 0 && (hour < 1 || hour > 12)) {
            err = error("ORA-01849", QStringLiteral("hour must be between 1 and 12"));
            return false;
        }
        // The remainder turns 12 into 0 before the afternoon offset: 12 AM is 0, 12 PM is 12 and 1
        // PM is 13. Without a mark pm stays false, so a lone 12 under HH12 is midnight.
        if (hour >= 0) r.hour = hour % 12 + (pm ? 12 : 0);
    } else if (r.hour > 23) {
        err = error("ORA-01850", QStringLiteral("hour must be between 0 and 23"));
        return false;
    }
    r.minute = minute < 0 ? 0 : minute;
    if (r.minute > 59) {
        err = error("ORA-01851", QStringLiteral("minutes must be between 0 and 59"));
        return false;
    }
    r.second = second < 0 ? 0 : second;
    if (r.second > 59) {
        err = error("ORA-01852", QStringLiteral("seconds must be between 0 and 59"));
        return false;
    }
    out = r;
    return true;
}

}  // namespace

// With a mask, that mask alone decides. Without one, the ISO form is tried first, then
// day/month/year, then day-month name-year; the order matters because the first success wins.
bool parseDate(QStringView text, QStringView mask, const DateTime& now, DateTime& out, ConversionError& err) {
    if (!mask.isEmpty()) return parseWithMask(text, mask, now, out, err);
    const QStringView t = text.trimmed();
    if (parseIsoDate(t, out)) return true;
    ConversionError first;
    if (parseWithMask(t, u"DD/MM/YYYY HH24:MI:SS", now, out, first)) return true;
    ConversionError second;
    if (parseWithMask(t, u"DD-MON-RR HH24:MI:SS", now, out, second)) return true;
    // Reports the failure of the numeric mask and not the one from the month-name mask. For a text
    // that fits neither, such as 32/01/2024, this gives the message about the day instead of one
    // about a month name.
    err = first;
    return false;
}

}  // namespace ora
