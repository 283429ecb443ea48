/*
 * Implements Oracle's scalar functions, sequences and ROWNUM limits as SQL functions on a SQLite
 * connection. OracleFunctions registers each callback under an ORA_ name with itself as user data,
 * so a callback that needs the clock or the sequences gets back to the object through state(). A
 * callback typically tests for NULL, converts its arguments through number(), date() or text(),
 * and hands back its value through one of the result helpers. A failed conversion puts an ORA-
 * error on the context, after which the callback must return without setting a result. Sequence
 * numbers live in a table, while the object remembers what this session has taken.
 */
#include "oradialect/functions.h"

#include <sqlite3.h>

#include <QDate>
#include <cmath>
#include <limits>
#include <string>

#include "oradialect/tokenizer.h"
#include "platform/core/numfmt.h"
#include "platform/core/text.h"

namespace ora {

namespace {

// Valid only inside callbacks registered by install(), which passes the OracleFunctions object as
// the user data of each function.
OracleFunctions* state(sqlite3_context* ctx) { return static_cast<OracleFunctions*>(sqlite3_user_data(ctx)); }

// Sets the error of the running SQL function. SQLite copies the message, so the local buffer may
// go out of scope. The caller has to return afterwards, because a later result call would replace
// the error.
void fail(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

void fail(sqlite3_context* ctx, const ConversionError& err) { fail(ctx, err.code + QLatin1String(": ") + err.message); }

// NULL, or a text of length zero (which Oracle does not have).
bool isNull(sqlite3_value* v) {
    // A text of length zero counts as NULL here, while a BLOB of length zero does not. Callbacks
    // use this test instead of comparing with SQLITE_NULL alone, so that '' and NULL behave alike.
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// Numbers are written by numberText rather than by SQLite, so they look the same wherever a
// callback turns one into text. NULL gives an empty string, which fnReplace relies on for a NULL
// replacement.
QString text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return numberText(static_cast<qint64>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_NULL: return QString();
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// The output side of isNull: an empty string leaves as NULL, so a callback that cuts a text down
// to nothing needs no test of its own. SQLITE_TRANSIENT makes SQLite copy the bytes before the
// local buffer is destroyed.
void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// The same rule as resultText for text that is already UTF-8, without a detour through QString.
void resultUtf8(sqlite3_context* ctx, const std::string& s) {
    if (s.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Whole values leave as integers (Oracle has one NUMBER type; 3.0 is 3).
void resultNumber(sqlite3_context* ctx, double d) {
    // Below 9.0e15 a double still holds each whole number exactly, so the cast loses nothing.
    // Larger values, fractions, infinities and NaN stay doubles; the finite test comes first to
    // keep the last two away from the cast.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    } else {
        sqlite3_result_double(ctx, d);
    }
}

// A converted numeric argument. d is filled for integers and fractions alike, but i has a meaning
// only when isInt is set. Integer paths must therefore test isInt before they read i, which they
// do to avoid the rounding of large values in a double.
struct Num {
    bool isInt = false;
    qint64 i = 0;
    double d = 0;
};

// The numeric value of an argument; a text that is no number fails with ORA-01722.
bool number(sqlite3_context* ctx, sqlite3_value* v, Num& n) {
    // On false the error is already set on the context, so callers just return. Callers test for
    // NULL beforehand, because a NULL would reach the default branch as an empty text and be
    // parsed like any other.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        n.isInt = true;
        n.i = sqlite3_value_int64(v);
        n.d = static_cast<double>(n.i);
        return true;
    case SQLITE_FLOAT:
        n.isInt = false;
        n.d = sqlite3_value_double(v);
        return true;
    default: {
        const QString t = text(v);
        if (!parseNumber(t, n.d, n.i, n.isInt)) {
            // Only the first 60 characters go into the message, which keeps it short when a long
            // text is passed by mistake.
            fail(ctx, QStringLiteral("ORA-01722: invalid number ('%1')").arg(t.left(60)));
            return false;
        }
        return true;
    }
    }
}

// The date of an argument: the stored text, or a text in the session's format.
bool date(sqlite3_context* ctx, sqlite3_value* v, DateTime& d) {
    const int t = sqlite3_value_type(v);
    // A number is never read as a date, not even one whose digits would look like one.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        fail(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        return false;
    }
    const QString s = text(v);
    // The stored form is tried first; only a text that is not in it goes to parseDate, where the
    // empty mask stands for the session's format. If both fail, the error reported is the one from
    // parseDate.
    if (parseIsoDate(s, d)) return true;
    ConversionError err;
    if (parseDate(s, QStringView(), state(ctx)->now(), d, err)) return true;
    fail(ctx, err);
    return false;
}

// A text that is a stored date (for functions that take dates or numbers).
bool looksLikeDate(sqlite3_value* v, DateTime& d) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const int n = sqlite3_value_bytes(v);
    // The byte length is a cheap filter, so most ordinary texts are turned away without parsing.
    // Unlike date(), this sets no error: false just means that the caller should try another
    // reading of the value.
    if (n != 10 && n != 19 && n != 16) return false;
    return parseIsoDate(QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), n), d);
}

void resultDate(sqlite3_context* ctx, const DateTime& d) {
    char iso[32];
    const int n = isoChars(d, iso);
    sqlite3_result_text(ctx, iso, n, SQLITE_TRANSIENT);
}

// For functions whose result is NULL as soon as one argument is. It also guarantees to the code
// after it that no argument is an empty text.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

// Drops the fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The clamp comes first
// because casting a double outside the range of int is undefined.
int intArg(const Num& n) { return static_cast<int>(std::trunc(std::clamp(n.d, -1.0e9, 1.0e9))); }

// In pure ASCII each byte is one character, which lets fnSubstr work with byte offsets directly.
bool isAscii(const unsigned char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80) return false;
    return true;
}

// ---------------------------------------------------------------- conversions

void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    // Stored numbers pass through with their own type. Only a text is parsed, and only a parsed
    // value goes through the integer-or-double choice below.
    case SQLITE_FLOAT: sqlite3_result_value(ctx, v); return;
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    default: {
        if (isNull(v)) {
            sqlite3_result_null(ctx);
            return;
        }
        Num n;
        if (!number(ctx, v, n)) return;
        if (n.isInt) {
            sqlite3_result_int64(ctx, n.i);
        } else {
            resultNumber(ctx, n.d);
        }
    }
    }
}

void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The mask matters only for a text argument. A number, or a call whose mask is NULL, falls
    // through to fnNum, so a NULL mask is ignored here although it makes fnToChar return NULL.
    if (argc >= 2 && !isNull(argv[1]) && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // a mask: drop its group separators and currency signs from the text
        const QString mask = text(argv[1]).toUpper();
        QString t = text(argv[0]).trimmed();
        // The text is brought to the default decimal and group characters before anything is
        // removed. The steps below look for ',' as the group separator, so this conversion has to
        // come first.
        if (argc == 3 && !isNull(argv[2])) {
            NumericChars chars;
            ConversionError err;
            if (!parseNlsNumericChars(text(argv[2]), chars, err)) {
                fail(ctx, err);
                return;
            }
            t = toDefaultNumericChars(t, mask, chars);
        }
        // Characters are dropped only if the mask announces them, so '1,234' with the mask '9999'
        // keeps its comma for parseNumber to judge. With '$9,999.99MI' the text '$1,234.50-'
        // becomes '1234.50-' here.
        if (mask.contains(u',') || mask.contains(u'G')) t.remove(u',');
        if (mask.contains(u'$')) t.remove(u'$');
        // A trailing minus moves to the front, where parseNumber can read it as a sign: '1234.50-'
        // becomes '-1234.50'. The mask must end in MI for this, and the text was trimmed earlier
        // so that the minus really is its last character.
        if (t.endsWith(u'-') && mask.endsWith(QLatin1String("MI"))) t = u'-' + t.chopped(1);
        Num n;
        if (!parseNumber(t, n.d, n.i, n.isInt)) {
            fail(ctx, QStringLiteral("ORA-01722: invalid number ('%1')").arg(t.left(60)));
            return;
        }
        n.isInt ? sqlite3_result_int64(ctx, n.i) : resultNumber(ctx, n.d);
        return;
    }
    fnNum(ctx, 1, argv);
}

// TO_CHAR's third argument on a formatted number: the mask's D and G in the characters it names.
bool withNls(int argc, sqlite3_value** argv, QString& formatted, ConversionError& err) {
    // A missing or NULL third argument leaves the formatted text as it is and counts as success.
    // On false err is filled and the caller has to report it.
    if (argc < 3 || isNull(argv[2])) return true;
    NumericChars chars;
    if (!parseNlsNumericChars(text(argv[2]), chars, err)) return false;
    formatted = fromDefaultNumericChars(formatted, text(argv[1]), chars);
    return true;
}

// The readings are tried in a fixed order: a stored number, a stored date, then a text that holds
// a number, and last a text in the session's date format. The order decides the outcome for texts
// that more than one reading would accept, so it must not be changed lightly.
void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    if (isNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool haveMask = argc >= 2 && !isNull(argv[1]);
    // A mask that was passed but is NULL gives NULL, which differs from a call without a mask;
    // that one uses the default form.
    if (argc >= 2 && !haveMask) {
        sqlite3_result_null(ctx);
        return;
    }
    const int type = sqlite3_value_type(v);
    DateTime d;
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (!haveMask) {
            resultText(ctx, text(v));
            return;
        }
        QString out;
        ConversionError err;
        // withNls runs only after formatNumber has succeeded, as it rewrites the finished text.
        // Either call may fill err, so one failure branch serves both.
        if (!formatNumber(sqlite3_value_double(v), text(argv[1]), out, err) || !withNls(argc, argv, out, err)) {
            fail(ctx, err);
            return;
        }
        resultText(ctx, out);
        return;
    }
    // This comes before the test for a missing mask, so a stored date without a mask is still
    // turned into the session's format and not returned in its stored form.
    if (looksLikeDate(v, d)) {
        QString out;
        ConversionError err;
        if (!formatDate(d, haveMask ? text(argv[1]) : QString::fromLatin1(kSessionDateFormat), out, err)) {
            fail(ctx, err);
            return;
        }
        resultText(ctx, out);
        return;
    }
    if (!haveMask) {
        sqlite3_result_value(ctx, v);
        return;
    }
    // A text with a mask: a number text for a number mask, else a date in the session format.
    Num n;
    const QString s = text(v);
    if (parseNumber(s, n.d, n.i, n.isInt)) {
        QString out;
        ConversionError err;
        if (!formatNumber(n.d, text(argv[1]), out, err) || !withNls(argc, argv, out, err)) {
            fail(ctx, err);
            return;
        }
        resultText(ctx, out);
        return;
    }
    ConversionError err;
    if (!parseDate(s, QStringView(), state(ctx)->now(), d, err)) {
        // If the text is neither a number nor a date, the error speaks of an invalid number and
        // the message from parseDate is dropped.
        fail(ctx, QStringLiteral("ORA-01722: invalid number ('%1')").arg(s.left(60)));
        return;
    }
    QString out;
    if (!formatDate(d, text(argv[1]), out, err)) {
        fail(ctx, err);
        return;
    }
    resultText(ctx, out);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A mask that was passed but is NULL gives NULL. A third argument is accepted by the
    // registration but is not read.
    if (isNull(argv[0]) || (argc >= 2 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    DateTime d;
    ConversionError err;
    // The stored form is tried only without a mask. With a mask the text has to match that mask,
    // even if it happens to be a stored date.
    if (argc < 2 && parseIsoDate(s, d)) {
        resultDate(ctx, d);
        return;
    }
    // The current time is passed along for the parts of a date that the text does not give, such
    // as the year. The empty mask of a one-argument call means the session's format.
    if (!parseDate(s, argc >= 2 ? text(argv[1]) : QString(), state(ctx)->now(), d, err)) {
        fail(ctx, err);
        return;
    }
    resultDate(ctx, d);
}

// ---------------------------------------------------------------- NULL handling

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The chosen argument is passed on unchanged with its own type. An empty text counts as NULL,
    // so ORA_NVL('', 5) gives 5.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// The type of the first argument decides how all are compared. ORA_GREATEST(9, '10') compares
// numbers and gives 10, while ORA_GREATEST('9', '10') compares texts and gives '9'.
void greatestLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int t0 = sqlite3_value_type(argv[0]);
    if (t0 == SQLITE_INTEGER || t0 == SQLITE_FLOAT) {
        // compared as numbers, as the first argument is one
        int best = 0;
        Num bestN;
        if (!number(ctx, argv[0], bestN)) return;
        for (int i = 1; i < argc; ++i) {
            Num n;
            if (!number(ctx, argv[i], n)) return;
            // The comparison is strict, so among equal values the earliest argument wins and
            // decides the type of the result.
            if (greatest ? n.d > bestN.d : n.d < bestN.d) {
                bestN = n;
                best = i;
            }
        }
        // A winner that came as text is returned as the number it was parsed to, so that a numeric
        // comparison yields a number. Other winners keep their stored type.
        if (sqlite3_value_type(argv[best]) == SQLITE_TEXT) {
            bestN.isInt ? sqlite3_result_int64(ctx, bestN.i) : resultNumber(ctx, bestN.d);
        } else {
            sqlite3_result_value(ctx, argv[best]);
        }
        return;
    }
    int best = 0;
    QString bestS = text(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QString s = text(argv[i]);
        // Compares character codes without regard to a locale, so capital ASCII letters sort
        // before small ones.
        const int c = s.compare(bestS);
        if (greatest ? c > 0 : c < 0) {
            best = i;
            bestS = s;
        }
    }
    resultText(ctx, bestS);
    Q_UNUSED(best);
}

void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) { greatestLeast(ctx, argc, argv, true); }
void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv) { greatestLeast(ctx, argc, argv, false); }

// ---------------------------------------------------------------- arithmetic

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a, b;
    if (!number(ctx, argv[0], a) || !number(ctx, argv[1], b)) return;
    if (b.d == 0) {
        fail(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
        return;
    }
    // The smallest 64-bit integer divided by -1 does not fit the type, and the remainder is just
    // as undefined. That pair is therefore excluded before % is evaluated, and it goes through the
    // double division instead.
    if (a.isInt && b.isInt && !(a.i == std::numeric_limits<qint64>::min() && b.i == -1) && a.i % b.i == 0) {
        sqlite3_result_int64(ctx, a.i / b.i);
        return;
    }
    sqlite3_result_double(ctx, a.d / b.d);
}

// The remainder takes the sign of the dividend in both paths. For integers -7 and 3 give -1; for
// doubles -7.5 and 3 give -7.5 - 3 * -2 = -1.5.
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a, b;
    if (!number(ctx, argv[0], a) || !number(ctx, argv[1], b)) return;
    // A zero divisor is no error here, in contrast to fnDiv: the dividend itself is returned.
    if (b.d == 0) {
        a.isInt ? sqlite3_result_int64(ctx, a.i) : sqlite3_result_double(ctx, a.d);
        return;
    }
    // A divisor of -1 is left to the double path, because the smallest 64-bit integer % -1
    // overflows.
    if (a.isInt && b.isInt && b.i != -1) {
        sqlite3_result_int64(ctx, a.i % b.i);
        return;
    }
    resultNumber(ctx, a.d - b.d * std::trunc(a.d / b.d));
}

// An integer is its own result and returns early, which spares large values the trip through a
// double. Of -2.5 the ceiling is -2 and the floor -3.
void ceilFloor(sqlite3_context* ctx, sqlite3_value** argv, bool ceil) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    if (a.isInt) {
        sqlite3_result_int64(ctx, a.i);
        return;
    }
    resultNumber(ctx, ceil ? std::ceil(a.d) : std::floor(a.d));
}

void fnCeil(sqlite3_context* ctx, int, sqlite3_value** argv) { ceilFloor(ctx, argv, true); }
void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv) { ceilFloor(ctx, argv, false); }

void fnAbs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    // The smallest 64-bit integer has no positive counterpart in that type, so negating it would
    // overflow. It is handled as a double instead.
    if (a.isInt && a.i != std::numeric_limits<qint64>::min()) {
        sqlite3_result_int64(ctx, a.i < 0 ? -a.i : a.i);
        return;
    }
    resultNumber(ctx, std::fabs(a.d));
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    sqlite3_result_int(ctx, a.d > 0 ? 1 : a.d < 0 ? -1 : 0);
}

void fnPower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a, b;
    if (!number(ctx, argv[0], a) || !number(ctx, argv[1], b)) return;
    // A negative base with a fractional exponent has no real result; std::pow would return NaN.
    // Whole exponents are allowed, so -2 to the power 3 gives -8.
    if (a.d < 0 && b.d != std::trunc(b.d)) {
        fail(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(numberText(a.d)));
        return;
    }
    resultNumber(ctx, std::pow(a.d, b.d));
}

void fnSqrt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    if (a.d < 0) {
        fail(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(numberText(a.d)));
        return;
    }
    resultNumber(ctx, std::sqrt(a.d));
}

void fnExp(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    resultNumber(ctx, std::exp(a.d));
}

void fnLn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num a;
    if (!number(ctx, argv[0], a)) return;
    // Zero is refused together with the negative values, as its logarithm would be minus infinity.
    if (a.d <= 0) {
        fail(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(numberText(a.d)));
        return;
    }
    resultNumber(ctx, std::log(a.d));
}

void fnLog(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The base is the first argument and the value the second, so ORA_LOG(10, 100) gives 2.
    Num b, a;
    if (!number(ctx, argv[0], b) || !number(ctx, argv[1], a)) return;
    // Base 1 is excluded because its logarithm is 0 and would be the divisor below. The message
    // names the value if that is out of range, and otherwise the base.
    if (a.d <= 0 || b.d <= 0 || b.d == 1) {
        fail(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(numberText(a.d <= 0 ? a.d : b.d)));
        return;
    }
    resultNumber(ctx, std::log(a.d) / std::log(b.d));
}

// ROUND and TRUNC of numbers and of dates.
void roundTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round) {
    // The first argument decides between the date and the number branch. A text is tried as a
    // stored date, then as a number, then in the session's date format; the second argument is a
    // format for dates and a count of places for numbers.
    sqlite3_value* v = argv[0];
    if (isNull(v) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    const int type = sqlite3_value_type(v);
    bool isDate = looksLikeDate(v, d);
    Num n;
    if (!isDate && type == SQLITE_TEXT) {
        if (!parseNumber(text(v), n.d, n.i, n.isInt)) {
            ConversionError err;
            if (parseDate(text(v), QStringView(), state(ctx)->now(), d, err)) {
                isDate = true;
            } else {
                fail(ctx, QStringLiteral("ORA-01722: invalid number ('%1')").arg(text(v).left(60)));
                return;
            }
        }
    } else if (!isDate && !number(ctx, v, n)) {
        return;
    }
    if (isDate) {
        const QString fmt = argc > 1 ? text(argv[1]).toUpper().trimmed() : QStringLiteral("DD");
        QDate date(d.year, d.month, d.day);
        DateTime r = d;
        // The seconds are cleared for the HH and MI units, which keep the rest of r. Those
        // branches therefore look at d when they decide on rounding. The other units replace r by
        // a date at midnight.
        r.second = 0;
        auto day = [&](const QDate& q) {
            DateTime x;
            x.year = q.year();
            x.month = q.month();
            x.day = q.day();
            return x;
        };
        if (fmt == QLatin1String("DD") || fmt == QLatin1String("DDD") || fmt == QLatin1String("J")) {
            // Rounding goes by the hour alone, from noon onwards to the next day.
            r = day(round && d.hour >= 12 ? date.addDays(1) : date);
        } else if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH") ||
                   fmt == QLatin1String("RM")) {
            QDate first(d.year, d.month, 1);
            // The 16th is the first day that rounds up to the next month, whatever the length of
            // the month. The step starts from day 1, so addMonths never has to shorten the day.
            if (round && d.day >= 16) first = first.addMonths(1);
            r = day(first);
        } else if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YEAR") || fmt == QLatin1String("YYY") ||
                   fmt == QLatin1String("YY") || fmt == QLatin1String("Y") || fmt == QLatin1String("SYYYY") ||
                   fmt == QLatin1String("RRRR") || fmt == QLatin1String("RR")) {
            QDate first(d.year, 1, 1);
            if (round && d.month >= 7) first = first.addYears(1);
            r = day(first);
        } else if (fmt == QLatin1String("Q")) {
            // The integer division finds the first month of the quarter: for August (8 - 1) / 3 *
            // 3 + 1 = 7, so the quarter begins in July.
            QDate first(d.year, (d.month - 1) / 3 * 3 + 1, 1);
            // Rounds up from the 16th of the quarter's middle month, where the sum is 1 * 31 + 16
            // = 47. The first month reaches at most 31 and stays below, and the third starts at 2
            // * 31 + 1 = 63 and is above throughout.
            if (round && (d.month - 1) % 3 * 31 + d.day >= 47) first = first.addMonths(3);
            r = day(first);
        } else if (fmt == QLatin1String("D") || fmt == QLatin1String("DY") || fmt == QLatin1String("DAY")) {
            // Qt counts Monday as 1 and Sunday as 7, so % 7 turns Sunday into 0 and the
            // subtraction leads to the Sunday on or before the date. Rounding moves on to the next
            // Sunday from Thursday, which is 4.
            QDate first = date.addDays(-(date.dayOfWeek() % 7));
            if (round && date.dayOfWeek() % 7 >= 4) first = first.addDays(7);
            r = day(first);
        } else if (fmt == QLatin1String("IW")) {
            // This week begins on Monday, so the offset is dayOfWeek() - 1. Rounding goes up from
            // Friday, which is 5.
            QDate first = date.addDays(-(date.dayOfWeek() - 1));
            if (round && date.dayOfWeek() >= 5) first = first.addDays(7);
            r = day(first);
        } else if (fmt == QLatin1String("HH") || fmt == QLatin1String("HH12") || fmt == QLatin1String("HH24")) {
            r.minute = 0;
            // Adding through seconds carries into the day, month and year where needed: 23:30
            // rounds to 00:00 of the next day.
            if (round && d.minute >= 30) r = fromSeconds(toSeconds(r) + 3600);
        } else if (fmt == QLatin1String("MI")) {
            if (round && d.second >= 30) r = fromSeconds(toSeconds(r) + 60);
        } else {
            fail(ctx, QStringLiteral("ORA-01821: date format not recognized (%1)").arg(fmt));
            return;
        }
        resultDate(ctx, r);
        return;
    }
    int places = 0;
    if (argc > 1) {
        Num p;
        if (!number(ctx, argv[1], p)) return;
        places = intArg(p);
    }
    // A whole number has no decimals to drop, so it is returned exactly. Only negative places
    // change it: 1250 truncated to -2 places gives 1200.
    if (n.isInt && places >= 0) {
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    const double r = round ? roundDecimal(n.d, places) : truncDecimal(n.d, places);
    resultNumber(ctx, r == 0 ? 0.0 : r);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundTrunc(ctx, argc, argv, true); }
void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundTrunc(ctx, argc, argv, false); }

// ---------------------------------------------------------------- texts

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: out += std::to_string(sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: out += numberText(sqlite3_value_double(v)).toStdString(); break;
        default:
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                       static_cast<size_t>(sqlite3_value_bytes(v)));
            break;
        }
    }
    resultUtf8(ctx, out);
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Num p, l;
    if (!number(ctx, argv[1], p)) return;
    if (argc > 2 && !number(ctx, argv[2], l)) return;
    qint64 pos = static_cast<qint64>(std::trunc(std::clamp(p.d, -4.0e9, 4.0e9)));
    // A length of -1 marks a call without a third argument and means up to the end. A given length
    // below 1 returns NULL just below, so the two cannot be confused.
    qint64 len = argc > 2 ? static_cast<qint64>(std::trunc(std::clamp(l.d, -4.0e9, 4.0e9))) : -1;
    if (argc > 2 && len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    // Turns the 1-based position into a 0-based start and cuts the count at the end of the text.
    // With size 5, position -2 starts at index 3, and a length of 10 shrinks to 2. Position 0
    // counts as 1. A start outside the text gives false, which the callers turn into NULL.
    auto slice = [&](qint64 size, qint64& from, qint64& count) {
        if (pos == 0) pos = 1;
        from = pos > 0 ? pos - 1 : size + pos;
        if (from < 0 || from >= size) return false;
        count = len < 0 ? size - from : std::min(len, size - from);
        return true;
    };
    qint64 from = 0, count = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto* s = sqlite3_value_text(argv[0]);
        const int n = sqlite3_value_bytes(argv[0]);
        // ASCII text is cut in place by bytes, without a conversion to QString and back. Text with
        // other characters takes the slower path below.
        if (isAscii(s, n)) {
            if (!slice(n, from, count)) {
                sqlite3_result_null(ctx);
                return;
            }
            sqlite3_result_text(ctx, reinterpret_cast<const char*>(s) + from, static_cast<int>(count), SQLITE_TRANSIENT);
            return;
        }
    }
    const QString s = text(argv[0]);
    // Counting in code points keeps a character outside the basic plane whole, where counting in
    // QString's UTF-16 units could split it in two.
    const QList<uint> cps = s.toUcs4();
    if (!slice(cps.size(), from, count)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + from, count));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString sub = text(argv[1]);
    Num p, o;
    // Num starts at 0, which would mean something else for both arguments, so the defaults of
    // position 1 and first occurrence are set here.
    p.d = 1;
    o.d = 1;
    if (argc > 2 && !number(ctx, argv[2], p)) return;
    if (argc > 3 && !number(ctx, argv[3], o)) return;
    const qint64 pos = static_cast<qint64>(std::trunc(std::clamp(p.d, -4.0e9, 4.0e9)));
    const qint64 occurrence = static_cast<qint64>(std::trunc(std::clamp(o.d, -4.0e9, 4.0e9)));
    if (occurrence < 1) {
        fail(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
        return;
    }
    if (pos == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    qint64 found = 0;
    qsizetype at = -1;
    if (pos > 0) {
        qsizetype from = static_cast<qsizetype>(pos - 1);
        while (found < occurrence) {
            at = s.indexOf(sub, from);
            if (at < 0) break;
            ++found;
            // The search resumes one character after the last hit, so matches may overlap: the
            // third 'AA' in 'AAAA' is found at position 3.
            from = at + 1;
        }
    } else {
        // A negative position counts from the end and searches backwards. For 'ABCABC' and -1 the
        // search starts at index 5; 'BC' is found at index 4, giving 5, and a second occurrence at
        // index 1, giving 2.
        qsizetype from = s.size() + static_cast<qsizetype>(pos);
        if (from < 0) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        while (found < occurrence) {
            at = s.lastIndexOf(sub, from);
            if (at < 0) break;
            ++found;
            from = at - 1;
            // QString::lastIndexOf takes a negative start as counted from the end, so searching on
            // would begin again at the back of the text. The loop ends here with no match instead.
            if (from < 0 && found < occurrence) {
                at = -1;
                break;
            }
        }
    }
    // Turns the 0-based index into a 1-based position. Fewer hits than asked for give 0.
    sqlite3_result_int64(ctx, found == occurrence && at >= 0 ? at + 1 : 0);
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A BLOB is measured in bytes, other values in code points of their text form. For a number
    // that is the length of its digits and signs as written by text().
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
        sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
        return;
    }
    sqlite3_result_int64(ctx, text(argv[0]).toUcs4().size());
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, core::upperCase(text(argv[0])));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, core::lowerCase(text(argv[0])));
}

// A word is a run of letters and digits; anything else starts a new one, so 'foo_bar' becomes
// 'Foo_Bar'. A leading digit uses up the start of the word, so '2nd' stays '2nd'.
void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    bool start = true;
    for (QChar& c : s) {
        if (c.isLetterOrNumber()) {
            c = start ? c.toUpper() : c.toLower();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(ctx, s);
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    // This also rules out an empty filler, as that counts as NULL. The filling loop below depends
    // on it: with an empty filler it would never end.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    Num w;
    if (!number(ctx, argv[1], w)) return;
    // The upper bound limits how much text one call can build; a greater width is treated as
    // 32767.
    const qint64 width = static_cast<qint64>(std::trunc(std::clamp(w.d, -1.0, 32767.0)));
    if (width < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    const QString filler = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
    if (s.size() >= width) {
        // A text that is too long is cut at its right end even when padding on the left, so
        // 'abcdef' at width 4 gives 'abcd' in both cases.
        resultText(ctx, s.left(width));
        return;
    }
    QString fill;
    while (fill.size() < width - s.size()) fill += filler;
    // The filler is repeated past the needed length and then cut. To bring 'abc' to width 6 with
    // 'xy' the fill grows to 'xyxy' and is cut to 'xyx'.
    fill.truncate(width - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

// set is a collection of single characters, not a prefix or suffix: 'xyxabc' trimmed on the left
// with 'xy' gives 'abc'. The bounds never cross, so a text made only of such characters gives an
// empty string, which the callers' resultText turns into NULL.
QString trimSet(const QString& s, const QString& set, bool leading, bool trailing) {
    qsizetype from = 0, to = s.size();
    if (leading)
        while (from < to && set.contains(s[from])) ++from;
    if (trailing)
        while (to > from && set.contains(s[to - 1])) --to;
    return s.mid(from, to - from);
}

void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, trimSet(text(argv[0]), argc > 1 ? text(argv[1]) : QStringLiteral(" "), true, false));
}

void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, trimSet(text(argv[0]), argc > 1 ? text(argv[1]) : QStringLiteral(" "), false, true));
}

// ORA_TRIM(mode 'B'/'L'/'T', character, source)
void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString set = text(argv[1]);
    if (set.size() != 1) {
        fail(ctx, QStringLiteral("ORA-30001: trim set should have only one character"));
        return;
    }
    const QString mode = text(argv[0]);
    // Each side is trimmed unless the mode names the other one, so a mode that is neither 'L' nor
    // 'T' trims both.
    resultText(ctx, trimSet(text(argv[2]), set, mode != QLatin1String("T"), mode != QLatin1String("L")));
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    // With nothing to search for the text comes back as it is. A missing or NULL replacement, in
    // contrast, becomes an empty string and removes the matches.
    if (isNull(argv[1])) {
        resultText(ctx, s);
        return;
    }
    const QString to = argc > 2 ? text(argv[2]) : QString();
    resultText(ctx, s.replace(text(argv[1]), to));
}

void fnTranslate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString from = text(argv[1]);
    const QString to = text(argv[2]);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // indexOf finds the first place of the character in from, so a repeated character there
        // uses its first counterpart. Characters without a counterpart in to are dropped: 'a-b'
        // with 'ab-' and 'xy' gives 'xy'.
        const qsizetype i = from.indexOf(c);
        if (i < 0) {
            out.append(c);
        } else if (i < to.size()) {
            out.append(to[i]);
        }
    }
    resultText(ctx, out);
}

void fnChr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    Num n;
    if (!number(ctx, argv[0], n)) return;
    const qint64 code = static_cast<qint64>(n.d);
    if (code < 0 || code > 0x10FFFF) {
        sqlite3_result_null(ctx);
        return;
    }
    const char32_t cp = static_cast<char32_t>(code);
    // Code 0 becomes a text of one character, which is not empty, so resultText does not turn it
    // into NULL.
    resultText(ctx, code == 0 ? QString(QChar(0)) : QString::fromUcs4(&cp, 1));
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QList<uint> cps = text(argv[0]).toUcs4();
    sqlite3_result_int64(ctx, cps.isEmpty() ? 0 : cps.front());
}

// ---------------------------------------------------------------- dates

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    // One value per statement, as Oracle's SYSDATE: kept with the constant argument.
    if (auto* cached = static_cast<QByteArray*>(sqlite3_get_auxdata(ctx, 0))) {
        sqlite3_result_text(ctx, cached->constData(), static_cast<int>(cached->size()), SQLITE_TRANSIENT);
        return;
    }
    auto* value = new QByteArray(isoText(state(ctx)->now()).toLatin1());
    sqlite3_result_text(ctx, value->constData(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
    // The result is set before the value is handed over, because SQLite may run the destructor as
    // early as this call. From here on SQLite owns the value.
    sqlite3_set_auxdata(ctx, 0, value, [](void* p) { delete static_cast<QByteArray*>(p); });
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    Num n;
    if (!date(ctx, argv[0], d) || !number(ctx, argv[1], n)) return;
    // Days become seconds, rounded to the nearest one. A fraction such as 1/24 is not exact in a
    // double, and cutting it off instead could lose a second.
    const qint64 s = toSeconds(d) + static_cast<qint64>(std::llround(n.d * 86400.0));
    const DateTime r = fromSeconds(s);
    if (r.year < 1 || r.year > 9999) {
        fail(ctx, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
        return;
    }
    resultDate(ctx, r);
}

void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime a, b;
    if (!date(ctx, argv[0], a) || !date(ctx, argv[1], b)) return;
    // The difference is taken in whole seconds, so full days come out as exact integers. Twelve
    // hours are 43200 seconds and give 0.5.
    const qint64 secs = toSeconds(a) - toSeconds(b);
    if (secs % 86400 == 0) {
        sqlite3_result_int64(ctx, secs / 86400);
    } else {
        sqlite3_result_double(ctx, static_cast<double>(secs) / 86400.0);
    }
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    Num n;
    if (!date(ctx, argv[0], d) || !number(ctx, argv[1], n)) return;
    // The clamp keeps the sum below within int. It does not change a valid result: 120000 months
    // are 10000 years, which lead out of the range 1 to 9999 from any year in it.
    const int months = static_cast<int>(std::trunc(std::clamp(n.d, -120000.0, 120000.0)));
    const bool lastDay = d.day == daysInMonth(d.year, d.month);
    // Counts months from year 0 with January as 0, so that division and remainder give the new
    // year and month. For January 2024 plus 1 this is 2024 * 12 + 0 + 1 = 24289, which is year
    // 2024 and month 2.
    int total = d.year * 12 + (d.month - 1) + months;
    DateTime r = d;
    r.year = total / 12;
    r.month = total % 12 + 1;
    // This has to come before daysInMonth, as a negative total would also give a month below 1.
    if (r.year < 1 || r.year > 9999) {
        fail(ctx, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
        return;
    }
    const int dim = daysInMonth(r.year, r.month);
    // The last day of a month leads to the last day of the target month, in either direction: 31
    // January 2024 plus one month is 29 February, and 28 February 2023 plus one month is 31 March.
    r.day = lastDay || d.day > dim ? dim : d.day;
    resultDate(ctx, r);
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    if (!date(ctx, argv[0], d)) return;
    d.day = daysInMonth(d.year, d.month);
    resultDate(ctx, d);
}

void fnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime a, b;
    if (!date(ctx, argv[0], a) || !date(ctx, argv[1], b)) return;
    const int months = (a.year - b.year) * 12 + (a.month - b.month);
    const bool aLast = a.day == daysInMonth(a.year, a.month);
    const bool bLast = b.day == daysInMonth(b.year, b.month);
    // Equal days, or two last days of a month, give a whole number and the time of day is ignored.
    // 31 March and 29 February 2024 are therefore exactly one month apart.
    if (a.day == b.day || (aLast && bLast)) {
        sqlite3_result_int(ctx, months);
        return;
    }
    const double secsA = a.day * 86400.0 + a.hour * 3600 + a.minute * 60 + a.second;
    const double secsB = b.day * 86400.0 + b.hour * 3600 + b.minute * 60 + b.second;
    // The remaining days count as parts of a 31-day month, whatever the months involved. From 10
    // February to 15 March, both at midnight, this is 1 + 5 / 31. The difference may be negative
    // and then reduces the whole months.
    sqlite3_result_double(ctx, months + (secsA - secsB) / (31.0 * 86400.0));
}

void fnExtract(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime d;
    if (!date(ctx, argv[1], d)) return;
    const QString field = text(argv[0]);
    int v = 0;
    // The field names are compared as they come, in capitals. Anything that is not one of the five
    // tested names yields the seconds.
    if (field == QLatin1String("YEAR")) v = d.year;
    else if (field == QLatin1String("MONTH")) v = d.month;
    else if (field == QLatin1String("DAY")) v = d.day;
    else if (field == QLatin1String("HOUR")) v = d.hour;
    else if (field == QLatin1String("MINUTE")) v = d.minute;
    else v = d.second;
    sqlite3_result_int(ctx, v);
}

// ---------------------------------------------------------------- sequences and ROWNUM

// ORA_NEXTVAL(name[, count]): with a count, the first of that many values taken at once.
void fnNextval(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    qint64 v = 0;
    QString err;
    const qint64 count = argc > 1 ? sqlite3_value_int64(argv[1]) : 1;
    // Checked before the sequence is touched, so a bad count takes no values.
    if (count < 1) {
        fail(ctx, QStringLiteral("ORA-08004: sequence %1.NEXTVAL: %2 values cannot be taken")
                      .arg(text(argv[0]).trimmed().toUpper())
                      .arg(count));
        return;
    }
    if (!state(ctx)->nextValue(text(argv[0]), v, err, count)) {
        fail(ctx, err);
        return;
    }
    sqlite3_result_int64(ctx, v);
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 v = 0;
    QString err;
    if (!state(ctx)->currentValue(text(argv[0]), v, err)) {
        fail(ctx, err);
        return;
    }
    sqlite3_result_int64(ctx, v);
}

// The LIMIT that a condition "ROWNUM op n" amounts to (-1: no limit).
void fnRownumLimit(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // A comparison with NULL is never true, so no row passes and the limit is 0.
    if (isNull(argv[1])) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    Num n;
    if (!number(ctx, argv[1], n)) return;
    const QString op = text(argv[0]);
    // The clamp keeps the casts below within 64 bits.
    const double v = std::clamp(n.d, -1.0e15, 1.0e15);
    const bool whole = v == std::trunc(v);
    qint64 limit = 0;
    if (op == QLatin1String("=")) {
        // ROWNUM gives 1 to the first row that passes and moves on only when a row is accepted. A
        // condition that refuses 1 therefore accepts no row at all, which is why '=' with another
        // number, or '>' with 1 or more, gives 0.
        limit = v == 1 ? 1 : 0;
    } else if (op == QLatin1String("<=")) {
        limit = std::max<qint64>(0, static_cast<qint64>(std::floor(v)));
    } else if (op == QLatin1String("<")) {
        // Rounding up first handles fractions as well: below 3 leaves 2 rows, and below 3.5 leaves
        // ceil(3.5) - 1 = 3.
        limit = std::max<qint64>(0, static_cast<qint64>(std::ceil(v)) - 1);
    } else if (op == QLatin1String(">")) {
        limit = v < 1 ? -1 : 0;
    } else if (op == QLatin1String(">=")) {
        limit = v <= 1 ? -1 : 0;
    } else {  // <>
        // With '<> 3' rows 1 and 2 pass, and the next candidate would again and again be number 3,
        // so the limit is 2. A fraction or a number below 1 is never met by ROWNUM and sets no
        // limit.
        limit = whole && v >= 1 ? static_cast<qint64>(v) - 1 : -1;
    }
    sqlite3_result_int64(ctx, limit);
}

}  // namespace

// The connection is used but not owned. It has to stay open for as long as this object lives,
// because the destructor still calls into it.
OracleFunctions::OracleFunctions(sqlite3* db) : db_(db) { install(); }

// The functions are removed from the connection because each holds a pointer to this object as its
// user data. Registering the same name, argument count and encoding with null callbacks deletes an
// entry. Finalizing a statement that was never prepared does nothing.
OracleFunctions::~OracleFunctions() {
    sqlite3_finalize(select_);
    sqlite3_finalize(update_);
    for (const Registered& r : registered_)
        sqlite3_create_function_v2(db_, r.name, r.nArg, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void OracleFunctions::install() {
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    // One entry per name and argument count, so SQLite itself rejects a call with another number
    // of arguments. An nArg of -1 accepts a varying number. A callback listed with several counts
    // tells them apart by argc.
    struct Def {
        const char* name;
        int nArg;
        Fn fn;
        bool deterministic;
    };
    static const Def defs[] = {
        {"ORA_NUM", 1, fnNum, true},
        {"ORA_DIV", 2, fnDiv, true},
        {"ORA_CONCAT", -1, fnConcat, true},
        {"ORA_NVL", 2, fnNvl, true},
        {"ORA_NVL2", 3, fnNvl2, true},
        {"ORA_GREATEST", -1, fnGreatest, true},
        {"ORA_LEAST", -1, fnLeast, true},
        {"ORA_TO_CHAR", 1, fnToChar, true},
        {"ORA_TO_CHAR", 2, fnToChar, true},
        {"ORA_TO_CHAR", 3, fnToChar, true},
        // deterministic within a statement (a mask without year takes the clock's), so that
        // a converted bind still counts as a constant and columns keep their indexes
        {"ORA_TO_DATE", 1, fnToDate, true},
        {"ORA_TO_DATE", 2, fnToDate, true},
        {"ORA_TO_DATE", 3, fnToDate, true},
        {"ORA_TO_NUMBER", 1, fnToNumber, true},
        {"ORA_TO_NUMBER", 2, fnToNumber, true},
        {"ORA_TO_NUMBER", 3, fnToNumber, true},
        {"ORA_TRUNC", 1, fnTrunc, true},
        {"ORA_TRUNC", 2, fnTrunc, true},
        {"ORA_ROUND", 1, fnRound, true},
        {"ORA_ROUND", 2, fnRound, true},
        {"ORA_MOD", 2, fnMod, true},
        {"ORA_CEIL", 1, fnCeil, true},
        {"ORA_FLOOR", 1, fnFloor, true},
        {"ORA_ABS", 1, fnAbs, true},
        {"ORA_SIGN", 1, fnSign, true},
        {"ORA_POWER", 2, fnPower, true},
        {"ORA_SQRT", 1, fnSqrt, true},
        {"ORA_EXP", 1, fnExp, true},
        {"ORA_LN", 1, fnLn, true},
        {"ORA_LOG", 2, fnLog, true},
        {"ORA_SUBSTR", 2, fnSubstr, true},
        {"ORA_SUBSTR", 3, fnSubstr, true},
        {"ORA_INSTR", 2, fnInstr, true},
        {"ORA_INSTR", 3, fnInstr, true},
        {"ORA_INSTR", 4, fnInstr, true},
        {"ORA_LENGTH", 1, fnLength, true},
        {"ORA_UPPER", 1, fnUpper, true},
        {"ORA_LOWER", 1, fnLower, true},
        {"ORA_INITCAP", 1, fnInitcap, true},
        {"ORA_LPAD", 2, fnLpad, true},
        {"ORA_LPAD", 3, fnLpad, true},
        {"ORA_RPAD", 2, fnRpad, true},
        {"ORA_RPAD", 3, fnRpad, true},
        {"ORA_LTRIM", 1, fnLtrim, true},
        {"ORA_LTRIM", 2, fnLtrim, true},
        {"ORA_RTRIM", 1, fnRtrim, true},
        {"ORA_RTRIM", 2, fnRtrim, true},
        {"ORA_TRIM", 3, fnTrim, true},
        {"ORA_REPLACE", 2, fnReplace, true},
        {"ORA_REPLACE", 3, fnReplace, true},
        {"ORA_TRANSLATE", 3, fnTranslate, true},
        {"ORA_CHR", 1, fnChr, true},
        {"ORA_ASCII", 1, fnAscii, true},
        {"ORA_ADD_MONTHS", 2, fnAddMonths, true},
        {"ORA_LAST_DAY", 1, fnLastDay, true},
        {"ORA_MONTHS_BETWEEN", 2, fnMonthsBetween, true},
        {"ORA_EXTRACT", 2, fnExtract, true},
        {"ORA_DATE_ADD", 2, fnDateAdd, true},
        {"ORA_DATE_DIFF", 2, fnDateDiff, true},
        {"ORA_SYSDATE", 1, fnSysdate, false},
        {"ORA_NEXTVAL", 1, fnNextval, false},
        {"ORA_NEXTVAL", 2, fnNextval, false},
        {"ORA_CURRVAL", 1, fnCurrval, false},
        {"ORA_ROWNUM_LIMIT", 2, fnRownumLimit, true},
    };
    for (const Def& d : defs) {
        // The flag lets SQLite evaluate a call with constant arguments once and reuse the result.
        // Functions that change or read session state must stay without it; a NEXTVAL marked so
        // could give several rows the same number.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db_, d.name, d.nArg, flags, this, d.fn, nullptr, nullptr, nullptr);
        // Keeps the exact name and argument count for the destructor. The name pointer stays valid
        // because it points to a string literal.
        registered_.push_back(Registered{d.name, d.nArg});
    }
}

// The source of the current time for the callbacks. A clock that has been set takes precedence
// over the system's local time. Milliseconds are dropped, as the finest unit filled in here is the
// second.
DateTime OracleFunctions::now() const {
    const QDateTime t = clock_ ? clock_() : QDateTime::currentDateTime();
    DateTime d;
    d.year = t.date().year();
    d.month = t.date().month();
    d.day = t.date().day();
    d.hour = t.time().hour();
    d.minute = t.time().minute();
    d.second = t.time().second();
    return d;
}

bool OracleFunctions::ensureSequenceTable(QString& error) {
    const QByteArray sql = QStringLiteral(
                               "CREATE TABLE IF NOT EXISTS %1 (NAME TEXT PRIMARY KEY, LAST_NUMBER INTEGER NOT NULL, "
                               "INCREMENT_BY INTEGER NOT NULL DEFAULT 1)")
                               .arg(quoteIdent(QString::fromLatin1(kSequenceTable)))
                               .toUtf8();
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        // The message is copied into the QString before SQLite's buffer is released. msg may be
        // null, for which the fixed text stands in.
        error = QString::fromUtf8(msg ? msg : "cannot create the sequence table");
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// A sequence that already exists is left alone: the insert is ignored, its number and increment
// stay, and the call still returns true. It can therefore be repeated without setting a sequence
// back.
bool OracleFunctions::createSequence(const QString& name, qint64 startWith, qint64 increment, QString& error) {
    if (!ensureSequenceTable(error)) return false;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("INSERT OR IGNORE INTO %1 (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (?1, ?2, ?3)")
                               .arg(quoteIdent(QString::fromLatin1(kSequenceTable)))
                               .toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    // Names are stored in capitals because resolveSequence looks them up that way.
    const QByteArray n = name.toUpper().toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    // The table holds the last number taken, not the next one. Starting at 100 in steps of 5
    // stores 95, so that the first nextValue gives 100.
    sqlite3_bind_int64(st, 2, startWith - increment);
    sqlite3_bind_int64(st, 3, increment);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

QString OracleFunctions::resolveSequence(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    // A name with a schema is taken literally, without a look at the table.
    if (upper.contains(u'.')) return upper;
    // a sequence named without its schema: the only one of that name
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT NAME FROM %1 WHERE NAME = ?1 OR substr(NAME, -length(?2)) = ?2")
                               .arg(quoteIdent(QString::fromLatin1(kSequenceTable)))
                               .toUtf8();
    // Without a usable table the name is returned as given, and nextValue then reports the missing
    // sequence.
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return upper;
    const QByteArray exact = upper.toUtf8();
    // The leading dot makes sure that a whole name is compared: 'ORDER_SEQ' finds 'SHOP.ORDER_SEQ'
    // but not 'SHOP.MYORDER_SEQ'.
    const QByteArray suffix = (u'.' + upper).toUtf8();
    sqlite3_bind_text(st, 1, exact.constData(), static_cast<int>(exact.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, suffix.constData(), static_cast<int>(suffix.size()), SQLITE_TRANSIENT);
    QStringList found;
    while (sqlite3_step(st) == SQLITE_ROW)
        found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    // An exact match wins over those with a schema. If there are several candidates and no exact
    // one, the bare name is returned; no row has it, so nextValue reports the sequence as missing
    // instead of picking one.
    if (found.contains(upper)) return upper;
    return found.size() == 1 ? found.front() : upper;
}

// Takes count values in one step and returns the first of them. The row is read, moved on by count
// increments and written back, and the session's maps are updated only once the write has
// succeeded.
bool OracleFunctions::nextValue(const QString& rawName, qint64& value, QString& error, qint64 count) {
    const QString name = resolveSequence(rawName);
    const auto missing = [&] {
        return QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(rawName.trimmed().toUpper());
    };
    // Both statements are prepared on first use and kept until the destructor. Only select_ is
    // tested, so the two have to exist together or not at all.
    if (!select_) {
        const QByteArray sql = QStringLiteral("SELECT LAST_NUMBER, INCREMENT_BY FROM %1 WHERE NAME = ?1")
                                   .arg(quoteIdent(QString::fromLatin1(kSequenceTable)))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &select_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select_);
            select_ = nullptr;
            error = missing();
            return false;
        }
        const QByteArray upd = QStringLiteral("UPDATE %1 SET LAST_NUMBER = ?2 WHERE NAME = ?1")
                                   .arg(quoteIdent(QString::fromLatin1(kSequenceTable)))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, upd.constData(), -1, &update_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select_);
            sqlite3_finalize(update_);
            // Both go back to null, so the next call prepares them again. That allows for a
            // sequence table that is created after a failed attempt.
            select_ = update_ = nullptr;
            error = missing();
            return false;
        }
    }
    const QByteArray n = name.toUtf8();
    // SQLite refuses to bind to a statement that has been stepped and not reset, so each use
    // begins with a reset.
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select_) != SQLITE_ROW) {
        sqlite3_reset(select_);
        error = missing();
        return false;
    }
    qint64 last = sqlite3_column_int64(select_, 0);
    const qint64 increment = sqlite3_column_int64(select_, 1);
    // Ends the read before the row is updated. The two columns have to be fetched before this, as
    // they are gone after the reset.
    sqlite3_reset(select_);
    const auto hw = highWater_.constFind(name);
    // The table can fall behind what was handed out, for instance when a rollback undoes the
    // update. With 10 in the table and 15 remembered, counting goes on from 15, so this session
    // does not get a number twice. A descending sequence takes the smaller of the two for the same
    // reason.
    if (hw != highWater_.constEnd()) last = increment > 0 ? std::max(last, hw.value()) : std::min(last, hw.value());
    // The last value of the batch. With 10 as the last number, increment 1 and count 5, the table
    // gets 15 and the caller gets 11, so the values 11 to 15 are its own.
    const qint64 next = last + increment * count;
    sqlite3_reset(update_);
    sqlite3_bind_text(update_, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(update_, 2, next);
    const int rc = sqlite3_step(update_);
    sqlite3_reset(update_);
    if (rc != SQLITE_DONE) {
        error = QStringLiteral("ORA-08004: sequence %1.NEXTVAL cannot be instantiated (%2)")
                    .arg(name, QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    highWater_.insert(name, next);
    current_.insert(name, next);
    // Stored under the name as the caller wrote it too, because currentValue looks that name up
    // without resolving it. After a batch both entries hold its last value, not the first one that
    // is returned.
    current_.insert(rawName.trimmed().toUpper(), next);
    value = last + increment;
    return true;
}

// Answers from memory alone and never reads the table. A sequence from which this object has not
// yet taken a value is an error, even if it exists.
bool OracleFunctions::currentValue(const QString& rawName, qint64& value, QString& error) const {
    const QString name = rawName.trimmed().toUpper();
    const auto it = current_.constFind(name);
    if (it == current_.constEnd()) {
        error = QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name);
        return false;
    }
    value = it.value();
    return true;
}

}  // namespace ora
