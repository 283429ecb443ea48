// The dialect's table of Oracle semantics on the server engine, case for case as on SQLite,
// plus the clauses whose meaning the server would otherwise change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>

#include "support/pgfixture.h"
#include "semantic_cases.h"

namespace {

using PostgresSemantics = pgtest::ServerTest;

// The cases live in a table shared with the SQLite test, so a case added or changed there must
// hold on this engine as well.
TEST_F(PostgresSemantics, ExpressionsGiveOracleValues) {
    oratest::expectOracleValues([&](const QString& sql) { return conn->scalar(sql); });
}

// The helper is given the message of the failed statement and compares its leading ORA code, so
// the wording after the code may vary.
TEST_F(PostgresSemantics, ExpressionsFailWithOracleErrors) {
    oratest::expectOracleErrors([&](const QString& sql) { return errorOf(*conn, sql); });
}

// One row is probed with many conditions: a count of 1 means the values met after conversion, 0
// that they did not.
TEST_F(PostgresSemantics, NumberTextsMeetNumbersAsNumbers) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (N NUMBER, S VARCHAR2(10), D DATE)"));
    // The number and the date are deliberately given as texts, so storing them already relies on
    // conversion.
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T (N, S, D) VALUES ('5', '07', '2025-03-05 00:00:00')"));
    auto count = [&](const char* where, const QVariantMap& p = {}) {
        return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE %1").arg(QLatin1String(where)), p).toInt();
    };
    // Getting 6 shows that the text '5' was stored as a number.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT N + 1 FROM KAVRO.T")).toDouble(), 6.0);
    // The bind is named "v" and the parameter :V, so this also checks that names match in any
    // case.
    EXPECT_EQ(count("N = :V", {{"v", "5"}}), 1);
    // As texts '5' and '5.0' differ; they are equal only when compared as numbers.
    EXPECT_EQ(count("N = '5.0'"), 1);
    // Here the column is the text side: '07' has to be read as 7 to match.
    EXPECT_EQ(count("S = 7"), 1);
    // There is no column to give the parameter a type, so the literal 0 must decide it, for a
    // bound text and then for a bound double.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE :F = 0"), {{"F", "0"}}).toInt(), 1);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE :F = 0"), {{"F", 0.0}}).toInt(), 1);
    // A text that is no number has to fail the statement; a count of 0 would hide the bad value.
    EXPECT_TRUE(errorOf(*conn, QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE N = :V"), {{"V", "cinco"}})
                    .startsWith(QLatin1String("ORA-01722")));
    // The text is read day first, as 5 March; read month first it would be 3 May and the count 0.
    EXPECT_EQ(count("D = :D", {{"D", "05/03/2025"}}), 1);
    EXPECT_EQ(count("D = :D", {{"D", QDate(2025, 3, 5)}}), 1);
    // The server returns a QDateTime where SQLite returns text, so the expected value differs in
    // type from that of the SQLite test.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT D + 1 FROM KAVRO.T")), QVariant(QDateTime(QDate(2025, 3, 6), QTime(0, 0))));
    // The empty bind becomes NULL, and '07' <> NULL is unknown, so the row is not counted although
    // '07' is not empty.
    EXPECT_EQ(count("S <> :UF", {{"UF", ""}}), 0);
}

TEST_F(PostgresSemantics, NullsSortAsTheHighestValue) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (N NUMBER, S VARCHAR2(10))"));
    for (const char* row : {"1, 'b'", "NULL, 'n'", "2, NULL"})
        conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (%1)").arg(QLatin1String(row)));
    // Joins the first column of the rows in fetch order, with ~ for NULL, so one string shows
    // where the NULL was sorted.
    auto column = [&](const QString& sql) {
        auto st = conn->driver().prepare(sql);
        st->execute();
        QStringList out;
        while (st->fetch()) out << (st->value(0).isValid() ? st->value(0).toString() : QStringLiteral("~"));
        return out.join(u',');
    };
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N")), QStringLiteral("1,2,~"));
    // Being the highest value, NULL moves to the front when the order is descending, without any
    // NULLS clause.
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N DESC")), QStringLiteral("~,2,1"));
    // An explicit NULLS FIRST must win over the default placement.
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N NULLS FIRST")), QStringLiteral("~,1,2"));
    // The quoted name and the words ORDER ASC inside the comment must not mislead the handling of
    // the real ORDER BY.
    EXPECT_EQ(column(QStringLiteral("SELECT S FROM KAVRO.T ORDER BY \"S\" ASC /* ORDER ASC */")), QStringLiteral("b,n,~"));
    // The window numbers 1, 2, NULL as 1, 2, 3; the outer order then puts the NULL row first,
    // giving 3,1,2.
    EXPECT_EQ(column(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY N) FROM KAVRO.T ORDER BY N NULLS FIRST")),
              QStringLiteral("3,1,2"));
}

// Sequences, old-style outer joins, ROWNUM and result column names on the server.
TEST_F(PostgresSemantics, SequencesJoinsRownumAndColumnNames) {
    conn->execute(QStringLiteral("CREATE SEQUENCE KAVRO.SQ_T START WITH 10"));
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.A (ID NUMBER, NOME VARCHAR2(10))"));
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.B (ID_A NUMBER, V NUMBER)"));
    for (const char* n : {"um", "dois", "tres"})
        conn->execute(QStringLiteral("INSERT INTO KAVRO.A (ID, NOME) VALUES (KAVRO.SQ_T.NEXTVAL, :N)"), {{"N", n}});
    // The three inserts took 10, 11 and 12, and CURRVAL repeats the last without advancing.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT KAVRO.SQ_T.CURRVAL FROM DUAL")).toInt(), 12);
    conn->execute(QStringLiteral("INSERT INTO KAVRO.B VALUES (10, 5)"));
    // Only ID 10 has a row in B, so "dois" survives through the (+) with V as NULL, shown as 0.
    // ROWNUM leaves out "tres".
    auto st = conn->driver().prepare(QStringLiteral(
        "SELECT a.nome, NVL(b.v, 0) valor, a.id FROM kavro.a a, kavro.b b WHERE b.id_a (+) = a.id AND ROWNUM <= 2 "
        "ORDER BY a.id"));
    st->execute();
    // Names written in small letters come back in capitals, for a plain column and for an alias
    // given without AS.
    EXPECT_EQ(st->column(0).name, QStringLiteral("NOME"));
    EXPECT_EQ(st->column(1).name, QStringLiteral("VALOR"));
    QStringList rows;
    while (st->fetch()) rows << st->value(0).toString() + u'=' + st->value(1).toString();
    EXPECT_EQ(rows.join(u','), QStringLiteral("um=5,dois=0"));
    // an outer join on a table listed before the one it follows (the server only lets a
    // join's condition name its own term unless the list is a chain)
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.C (ID_A NUMBER, W NUMBER)"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.C VALUES (11, 7)"));
    // C2 stands between A and B and is held to its single row, so it multiplies nothing. The sums
    // are 5 + 0 for ID 10, 0 + 7 for ID 11 and 0 + 0 for ID 12.
    auto three = conn->driver().prepare(QStringLiteral(
        "SELECT a.nome, NVL(b.v, 0) + NVL(c.w, 0) s FROM kavro.a a, kavro.c c2, kavro.b b, kavro.c c"
        " WHERE b.id_a (+) = a.id AND c.id_a (+) = a.id AND c2.id_a = 11 ORDER BY a.id"));
    three->execute();
    rows.clear();
    while (three->fetch()) rows << three->value(0).toString() + u'=' + three->value(1).toString();
    EXPECT_EQ(rows.join(u','), QStringLiteral("um=5,dois=7,tres=0"));
    EXPECT_TRUE(errorOf(*conn, QStringLiteral("CREATE SEQUENCE KAVRO.SQ_T")).startsWith(QLatin1String("ORA-00955")));
}

}  // namespace
