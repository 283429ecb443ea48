#pragma once
// Oracle's conversions between numbers, dates and texts: TO_CHAR number and date masks,
// TO_DATE parsing, the default text of a number. Dates are handled as their parts; the
// database stores them as text 'YYYY-MM-DD HH:MM:SS'.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace ora {

struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct ConversionError {
    QString code;     // "ORA-01843"
    QString message;  // "not a valid month"
};

// 'YYYY-MM-DD HH:MM:SS' (also without the time, or with 'T'); false when not such a text
// or not a valid date.
bool parseIsoDate(QStringView text, DateTime& out);
bool parseIsoDate(QByteArrayView utf8, DateTime& out);
QString isoText(const DateTime& d);
// isoText's characters without a QString; returns their count (19 for years 0 to 9999).
int isoChars(const DateTime& d, char (&out)[32]);
// DATE 'YYYY-MM-DD' / TIMESTAMP 'YYYY-MM-DD HH:MM:SS[.ff]' literals.
bool normalizeDateLiteral(const QString& literal, QString& iso);

// Whole days and seconds of a date, for arithmetic.
qint64 toSeconds(const DateTime& d);  // seconds since 0001-01-01
DateTime fromSeconds(qint64 seconds);
int daysInMonth(int year, int month);

// A number as Oracle prints it without a mask: 2025, .5, -1.25 (15 significant digits).
QString numberText(double v);
QString numberText(qint64 v);

// A number text as Oracle reads it: blanks around, sign, digits, '.', exponent.
// isInt tells whether the value is a whole number written without '.' or exponent.
bool parseNumber(QStringView text, double& value, qint64& intValue, bool& isInt);

// Decimal rounding (half away from zero) and truncation of a number, on its 15 significant
// digits, so that 1.15 truncated to 2 places stays 1.15. Negative places work on the integer part.
double roundDecimal(double v, int decimals);
double truncDecimal(double v, int decimals);

// TO_CHAR(number, mask).
bool formatNumber(double v, QStringView mask, QString& out, ConversionError& err);
// The characters a number mask's D and G elements stand for: '.' and ',' unless an NLS
// parameter text names others ("NLS_NUMERIC_CHARACTERS = ',.'": decimal, then group). The
// mask's own '.' and ',' are literal whatever the parameter says.
struct NumericChars {
    QChar decimal = u'.';
    QChar group = u',';
};
// TO_CHAR's and TO_NUMBER's third argument; false (ORA-12702) for a text that is not one.
bool parseNlsNumericChars(QStringView nls, NumericChars& chars, ConversionError& err);
// A number text written with `chars` where the mask has D and G, rewritten with '.' and ','.
QString toDefaultNumericChars(QStringView text, QStringView mask, NumericChars chars);
// A number formatted with '.' and ',' (formatNumber), with the mask's D and G in `chars`.
QString fromDefaultNumericChars(QStringView formatted, QStringView mask, NumericChars chars);
// TO_CHAR(date, mask).
bool formatDate(const DateTime& d, QStringView mask, QString& out, ConversionError& err);
// TO_DATE(text, mask); an empty mask accepts the stored form and the session's 'DD/MM/YYYY'
// (with or without time) and 'DD-MON-RR'. Elements missing from the text take Oracle's
// defaults: the current year and month, day 1, midnight.
bool parseDate(QStringView text, QStringView mask, const DateTime& now, DateTime& out, ConversionError& err);

// The session's date format for dates shown without a mask.
inline constexpr const char* kSessionDateFormat = "DD/MM/YYYY";

}  // namespace ora
