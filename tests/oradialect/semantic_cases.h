/*
 * Holds two tables of Oracle expressions, one with the values they must give and one with the
 * error codes they must fail with, and the checks that run them. An engine takes part by passing a
 * callback that runs a statement: expectOracleValues wraps an expression in a SELECT from DUAL and
 * compares the answer through sameValue, while expectOracleErrors looks at the start of the
 * returned message. The callback for values must report failure by throwing core::Error; the one
 * for errors must return the message instead. Mismatches are recorded without stopping the loop,
 * so one run reports them together.
 */
#pragma once
// Oracle's meaning of single expressions, as a table of cases that every engine of the dialect
// must give case for case ("SELECT <expr> FROM DUAL").
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/error.h"

namespace oratest {

// An expression with the value it must give. The C++ type of the wanted value matters, because
// sameValue picks its way of comparing from it: 4 asks for a number, text("4") for a text.
struct Case {
    // UTF-8, as some cases hold accented letters; it is placed as it stands between SELECT and
    // FROM DUAL.
    const char* expr;
    QVariant want;  // a date as its 'YYYY-MM-DD HH:MM:SS' text
};

// An expression that must fail, with the Oracle code its message must begin with.
struct FailureCase {
    const char* expr;
    // Written without the colon, which expectOracleErrors adds when it compares.
    const char* code;
};

// Several cases exist to catch binary arithmetic. As a double, 1.005 lies just under its decimal
// value and would round to 1.00, and 1.15 * 100 falls just under 115, so truncating it would give
// 1.14; the table wants 1.01 and 1.15. In the mask cases blanks count: TO_CHAR(5, '000') is a sign
// position and three digits, " 005", and 1000 in the same mask fills those four places with '#'.
inline const std::vector<Case>& expressionCases() {
    // Wraps a literal as a QString variant, the type sameValue demands for texts, and decodes it
    // as UTF-8 so that 'ação' keeps its four characters.
    auto text = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // An invalid variant is how the table says NULL. A variant holding an empty QString would not
    // do, since sameValue tests the wanted value with isValid.
    const QVariant null;
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later calls cost nothing. The text and null helpers are needed only during
    // that first build.
    static const std::vector<Case> cases = {
        // '' is NULL
        {"NVL('', 'null')", text("null")},
        {"CASE WHEN '' IS NULL THEN 1 ELSE 0 END", 1},
        // || skips NULLs and prints numbers as Oracle does
        {"'a' || NULL || 'b'", text("ab")},
        {"NULL || ''", null},
        {"'Ano ' || 2025", text("Ano 2025")},
        {"0.5 || 'x'", text(".5x")},
        {"-0.25 || ''", text("-.25")},
        {"1.10 || ''", text("1.1")},
        {"0.1 + 0.2 || ''", text(".3")},
        {"CONCAT('a', 7)", text("a7")},
        // division never truncates
        {"1/2", 0.5},
        {"7/7", 1},
        {"(3 + 1) / 8 * 2", 1},
        // LIKE tells capitals apart; UPPER/LOWER fold accents
        {"CASE WHEN 'abc' LIKE 'A%' THEN 1 ELSE 0 END", 0},
        {"CASE WHEN 'abc' LIKE 'a_c' THEN 1 ELSE 0 END", 1},
        {"UPPER('ação é')", text("AÇÃO É")},
        {"LOWER('ÇÃO')", text("ção")},
        {"INITCAP('boi GORDO')", text("Boi Gordo")},
        // ROUND half away from zero on decimals; TRUNC toward zero
        {"ROUND(2.345, 2)", 2.35},
        {"ROUND(1.005, 2)", 1.01},
        {"ROUND(-2.5)", -3},
        {"ROUND(1234.5678, -2)", 1200},
        {"TRUNC(2.789, 1)", 2.7},
        {"TRUNC(1.15, 2)", 1.15},
        {"TRUNC(-2.7)", -2},
        // TO_CHAR with number masks: a sign position, leading zeros, '#' on overflow
        {"TO_CHAR(5, '000')", text(" 005")},
        {"TO_CHAR(1, '09')", text(" 01")},
        {"TO_CHAR(1000, '000')", text("####")},
        {"TO_CHAR(123, '09')", text("###")},
        {"TO_CHAR(-5, '000')", text("-005")},
        {"TO_CHAR(5, '999')", text("   5")},
        {"TO_CHAR(-5, '999')", text("  -5")},
        {"TO_CHAR(0, '999')", text("   0")},
        {"TO_CHAR(1234.5, '9,999.99')", text(" 1,234.50")},
        {"TO_CHAR(0.5, '990.99')", text("   0.50")},
        {"TO_CHAR(0.5, '999.99')", text("    .50")},
        {"TO_CHAR(1.5, 'FM9.99')", text("1.5")},
        {"TO_CHAR(12, 'FM000')", text("012")},
        {"TO_CHAR(2025)", text("2025")},
        {"TO_CHAR(0.5)", text(".5")},
        {"TO_CHAR('7', '00')", text(" 07")},
        // TO_CHAR with date masks
        {"TO_CHAR(DATE '2025-03-05', 'YYYY')", text("2025")},
        {"TO_CHAR(DATE '2025-03-05', 'DD/MM')", text("05/03")},
        {"TO_CHAR(DATE '2025-03-05', 'DD/MM/YYYY')", text("05/03/2025")},
        {"TO_CHAR(DATE '2025-03-05', 'DD-MON-YY')", text("05-MAR-25")},
        {"TO_CHAR(DATE '2025-03-05', 'fmDay, DD \"de\" Month')", text("Wednesday, 5 de March")},
        {"TO_CHAR(TIMESTAMP '2025-03-05 14:07:09', 'HH24:MI:SS HH12 AM')", text("14:07:09 02 PM")},
        {"TO_CHAR(DATE '2025-03-05')", text("05/03/2025")},
        // TO_DATE with and without a mask, lenient on punctuation; '' gives NULL
        {"TO_DATE('25/12/2025', 'DD-MM-YYYY')", text("2025-12-25 00:00:00")},
        {"TO_DATE('25122025', 'DDMMYYYY')", text("2025-12-25 00:00:00")},
        {"TO_DATE('25/12/2025 08:30', 'DD/MM/YYYY HH24:MI')", text("2025-12-25 08:30:00")},
        {"TO_DATE('25/12/2025')", text("2025-12-25 00:00:00")},
        {"TO_DATE('2025-12-25 10:30:00')", text("2025-12-25 10:30:00")},
        {"TO_DATE('05-MAR-99', 'DD-MON-RR')", text("1999-03-05 00:00:00")},
        {"TO_DATE('', 'DD/MM/YYYY')", null},
        {"TO_CHAR(TO_DATE('2025-03-05 10:00:00'), 'YYYY')", text("2025")},
        // TRUNC / ROUND of dates; date arithmetic
        {"TRUNC(TO_DATE('2025-03-05 10:11:12'))", text("2025-03-05 00:00:00")},
        {"TRUNC(DATE '2025-03-17', 'MM')", text("2025-03-01 00:00:00")},
        {"TRUNC(DATE '2025-03-17', 'YYYY')", text("2025-01-01 00:00:00")},
        {"ROUND(TO_DATE('2025-03-05 13:00:00'))", text("2025-03-06 00:00:00")},
        {"DATE '2025-02-28' + 1", text("2025-03-01 00:00:00")},
        {"DATE '2025-03-05' - 0.5", text("2025-03-04 12:00:00")},
        {"DATE '2025-03-05' - DATE '2025-03-01'", 4},
        {"ADD_MONTHS(DATE '2025-01-31', 1)", text("2025-02-28 00:00:00")},
        {"LAST_DAY(DATE '2024-02-10')", text("2024-02-29 00:00:00")},
        {"MONTHS_BETWEEN(DATE '2025-03-31', DATE '2025-01-31')", 2},
        {"EXTRACT(YEAR FROM DATE '2025-03-05')", 2025},
        // NVL, NVL2, DECODE (NULL matches NULL), CASE
        {"NVL(NULL, 3)", 3},
        {"NVL2(NULL, 'a', 'b')", text("b")},
        {"DECODE(NULL, NULL, 'n', 'x')", text("n")},
        {"DECODE(2, 1, 'a', 2, 'b')", text("b")},
        {"DECODE(3, 1, 'a')", null},
        {"DECODE('1', 1, 'number text matches')", text("number text matches")},
        {"CASE 2 WHEN 1 THEN 'a' WHEN 2 THEN 'b' END", text("b")},
        // SUBSTR: position 0 is 1, negative counts from the end, '' is NULL
        {"SUBSTR('abcdef', 0, 2)", text("ab")},
        {"SUBSTR('abcdef', -2)", text("ef")},
        {"SUBSTR('abcdef', 3)", text("cdef")},
        {"SUBSTR('abc', 5)", null},
        {"SUBSTR('abc', 2, 0)", null},
        {"SUBSTR('ação', 2, 2)", text("çã")},
        {"SUBSTR(12345, 2, 3)", text("234")},
        {"SUBSTR('2025', 1, 3) || '/' || SUBSTR('005/2025', 5, 4)", text("202/2025")},
        // TRIM and friends
        {"TRIM('  x  ')", text("x")},
        {"TRIM('   ')", null},
        {"TRIM(LEADING '0' FROM '0012')", text("12")},
        {"TRIM(TRAILING 'x' FROM 'axx')", text("a")},
        {"LTRIM('xxa', 'x')", text("a")},
        {"LPAD('7', 3, '0')", text("007")},
        {"RPAD('ab', 4)", text("ab  ")},
        {"LPAD('abcdef', 3)", text("abc")},
        {"INSTR('a-b-c', '-', 1, 2)", 4},
        {"INSTR('a-b-c', '-', -1)", 4},
        {"LENGTH('ação')", 4},
        {"LENGTH(2025)", 4},
        {"REPLACE('a.b.c', '.')", text("abc")},
        {"TRANSLATE('a-b', '-', '/')", text("a/b")},
        {"CHR(65) || ASCII('A')", text("A65")},
        // numbers and implicit conversion of number texts
        {"'2025' + 1", 2026},
        {"MOD(10, 3)", 1},
        {"MOD(-10, 3)", -1},
        {"MOD(5, 0)", 5},
        {"GREATEST(1, 3, 2)", 3},
        {"LEAST('b', 'a')", text("a")},
        {"GREATEST(1, NULL)", null},
        {"CEIL(1.2) + FLOOR(-1.2)", 0},
        {"POWER(2, 10)", 1024},
        {"ABS(-3)", 3},
        {"SIGN(-0.5)", -1},
        {"TO_NUMBER('1,234.5', '9,999.9')", 1234.5},
        {"TO_NUMBER(' 42 ')", 42},
        // the third argument names the characters of the mask's D and G; '.' and ',' stay literal
        {"TO_NUMBER('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''')", 1234.56},
        {"TO_NUMBER('1,234.5', '9,999.9', 'NLS_NUMERIC_CHARACTERS = '',.''')", 1234.5},
        {"TO_CHAR(1234.5, '9G999D99', 'nls_numeric_characters='',.''')", text(" 1.234,50")},
        {"TO_CHAR(1234.5, '9G999D99')", text(" 1,234.50")},
        {"TO_CHAR(1234.5, '9,999.99', 'NLS_NUMERIC_CHARACTERS = '',.''')", text(" 1,234.50")},
        {"TO_CHAR(0.5, '0D0', 'NLS_CURRENCY = ''R$''')", text(" 0.5")},
        {"CAST('12' AS NUMBER) + 1", 13},
        {"CAST(12 AS VARCHAR2(10)) || 'x'", text("12x")},
        {"COALESCE(NULL, NULL, 'c')", text("c")},
        {"NULLIF(1, 1)", null},
        {"- -5", 5},
        {"-(2 - 5)", 3},
        {"2 * -3", -6},
    };
    return cases;
}

// Near neighbours are listed on purpose, so that an engine cannot pass with one general error.
// With the mask DD/MM/YYYY, '31/02/2025' fails on the day (ORA-01847), '12/13/2025' on the month
// (ORA-01843), a trailing time on the leftover input (ORA-01830) and 'ab' on a missing digit
// (ORA-01858). In the same way NEXTVAL and CURRVAL of one unknown sequence have different codes.
inline const std::vector<FailureCase>& failureCases() {
    static const std::vector<FailureCase> cases = {
        {"1/0", "ORA-01476"},
        {"10 / (2 - 2)", "ORA-01476"},
        {"'abc' + 1", "ORA-01722"},
        {"TO_NUMBER('12a')", "ORA-01722"},
        {"TO_CHAR('x1', '000')", "ORA-01722"},
        {"TO_NUMBER('1', '9', 'NLS_NUMERIC_CHARACTERS = ''..''')", "ORA-12702"},
        {"TO_NUMBER('1 234,5', '9G999D9', 'NLS_NUMERIC_CHARACTERS = '', ''')", "ORA-12702"},
        {"TO_CHAR(1, '9', 'virgula')", "ORA-12702"},
        {"TO_DATE('31/02/2025', 'DD/MM/YYYY')", "ORA-01847"},
        {"TO_DATE('12/13/2025', 'DD/MM/YYYY')", "ORA-01843"},
        {"TO_DATE('25/12/2025 10:00', 'DD/MM/YYYY')", "ORA-01830"},
        {"TO_DATE('ab/12/2025', 'DD/MM/YYYY')", "ORA-01858"},
        {"TO_CHAR(DATE '2025-01-01', 'QQQX')", "ORA-01821"},
        {"TO_CHAR(5, '9X9')", "ORA-01481"},
        {"SQRT(-1)", "ORA-01428"},
        {"TRIM('ab' FROM 'abc')", "ORA-30001"},
        {"KAVRO_PEC.SQ_NADA.NEXTVAL", "ORA-02289"},
        {"KAVRO_PEC.SQ_NADA.CURRVAL", "ORA-08002"},
    };
    return cases;
}

// Numbers compare by value whatever their storage class; dates as their text; texts exactly;
// NULL only with NULL.
inline bool sameValue(const QVariant& got, const QVariant& want) {
    // A wanted NULL is settled first, and the next line then rejects a NULL where a value was
    // wanted, so the code below compares two real values.
    if (!want.isValid()) return !got.isValid() || got.isNull();
    if (!got.isValid() || got.isNull()) return false;
    // The literals in the table arrive as Int or Double: 1 is an Int, 0.5 a Double.
    const bool wantNumber = want.typeId() == QMetaType::Int || want.typeId() == QMetaType::Double ||
                            want.typeId() == QMetaType::LongLong;
    if (wantNumber) {
        if (got.typeId() != QMetaType::LongLong && got.typeId() != QMetaType::Double) return false;
        // The margin absorbs the rounding of doubles and lets an integer 1 equal 1.0, as for 7/7.
        // It is far smaller than the differences the cases look for: 1.00 instead of 1.01 still
        // fails.
        return std::fabs(got.toDouble() - want.toDouble()) < 1e-9;
    }
    // An engine may return a date as a QDateTime or as text already in this form. Formatting the
    // first lets one wanted text, such as '2025-03-01 00:00:00', serve both.
    if (got.typeId() == QMetaType::QDateTime)
        return got.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) == want.toString();
    // The comparison keeps capitals and blanks, so "5" does not pass for "   5". A number is
    // refused where a text was wanted, even if it prints the same.
    return got.typeId() == QMetaType::QString && got.toString() == want.toString();
}

// Describes a value for the failure message. The type name is added because a value can look right
// and still fail: 4 (QString) against 4 (int).
inline QString show(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    return QStringLiteral("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.typeName()));
}

// Every expression case through an engine: `value` runs a statement and returns its one value.
inline void expectOracleValues(const std::function<QVariant(const QString& sql)>& value) {
    for (const Case& c : expressionCases()) {
        QVariant got;
        // Catching per case keeps one failing expression from ending the whole table. Only
        // core::Error is handled; another exception leaves the loop and the test.
        try {
            got = value(QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr)));
        } catch (const core::Error& e) {
            ADD_FAILURE() << c.expr << " failed: " << e.message().toStdString();
            // Without this the empty result would also be compared, adding a misleading second
            // message, or matching a case that wants NULL.
            continue;
        }
        // EXPECT records the mismatch and goes on, and the message carries the expression because
        // the loop gives no other sign of which case it was.
        EXPECT_TRUE(sameValue(got, c.want)) << c.expr << " gave " << show(got).toStdString() << ", wanted "
                                            << show(c.want).toStdString();
    }
}

// Every failure case through an engine: `error` runs a statement and returns its error message.
inline void expectOracleErrors(const std::function<QString(const QString& sql)>& error) {
    for (const FailureCase& c : failureCases()) {
        // An expression that wrongly succeeds is expected to give an empty message, which then
        // fails the prefix check below.
        const QString message = error(QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expr)));
        // The colon closes the code, so the match is on the whole of "ORA-01476:" and not on the
        // beginning of a longer number. The text after it is left free.
        EXPECT_TRUE(message.startsWith(QLatin1String(c.code) + u':')) << c.expr << " gave: " << message.toStdString();
    }
}

}  // namespace oratest
