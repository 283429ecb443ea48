// Oracle's meaning of single expressions and clauses, each checked once on a tiny database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>

#include "oradb.h"
#include "semantic_cases.h"
#include "platform/core/error.h"

using oratest::OraDb;

TEST(OracleExpressions, GiveOracleValues) {
    OraDb db;
    oratest::expectOracleValues([&](const QString& sql) { return db.value(sql); });
}

TEST(OracleExpressions, FailWithOracleErrors) {
    OraDb db;
    oratest::expectOracleErrors([&](const QString& sql) { return db.error(sql); });
}

TEST(OracleExpressions, NumberTextsMeetNumbersAsNumbers) {
    OraDb db;
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (N NUMBER, S VARCHAR2(10), D DATE)"));
    db.run(QStringLiteral("INSERT INTO KAVRO.T (N, S, D) VALUES ('5', '07', '2025-03-05 00:00:00')"));
    // a number text stored into a number column is a number
    EXPECT_EQ(db.value(QStringLiteral("SELECT N + 1 FROM KAVRO.T")).toLongLong(), 6);
    // compared with a number column, a bound number text converts
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE N = :V"), {{"v", "5"}}).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE N = '5.0'")).toInt(), 1);
    // a text column compared with a number is read as a number ('07' = 7)
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE S = 7")).toInt(), 1);
    // a bound flag compared with a number literal
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE :F = 0"), {{"F", "0"}}).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE :F = 0"), {{"F", 0.0}}).toInt(), 1);
    EXPECT_TRUE(db.error(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE N = :V"), {{"V", "cinco"}})
                    .startsWith(QLatin1String("ORA-01722")));
    // a date column compared with a date text in the session format
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE D = :D"), {{"D", "05/03/2025"}}).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE D = :D"), {{"D", QDate(2025, 3, 5)}}).toInt(), 1);
    // a date column plus a number is a later date
    EXPECT_EQ(db.value(QStringLiteral("SELECT D + 1 FROM KAVRO.T")).toString(), QStringLiteral("2025-03-06 00:00:00"));
    // an empty bind is NULL: comparisons are unknown
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T WHERE S <> :UF"), {{"UF", ""}}).toInt(), 0);
}

TEST(OracleOrdering, NullsSortAsTheHighestValue) {
    OraDb db;
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (N NUMBER, S VARCHAR2(10))"));
    for (const char* row : {"1, 'b'", "NULL, 'n'", "2, NULL"})
        db.run(QStringLiteral("INSERT INTO KAVRO.T VALUES (%1)").arg(QLatin1String(row)));
    auto column = [&](const QString& sql) {
        QStringList out;
        for (const auto& r : db.run(sql).rows) out << (r.front().isNull() ? QStringLiteral("~") : r.front().toString());
        return out.join(u',');
    };
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N")), QStringLiteral("1,2,~"));
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N DESC")), QStringLiteral("~,2,1"));
    EXPECT_EQ(column(QStringLiteral("SELECT N FROM KAVRO.T ORDER BY N NULLS FIRST")), QStringLiteral("~,1,2"));
    EXPECT_EQ(column(QStringLiteral("SELECT S FROM KAVRO.T ORDER BY \"S\" ASC /* ORDER ASC */")), QStringLiteral("b,n,~"));
    // analytic ordering follows the same rule
    EXPECT_EQ(column(QStringLiteral("SELECT ROW_NUMBER() OVER (ORDER BY N) FROM KAVRO.T ORDER BY N NULLS FIRST")),
              QStringLiteral("3,1,2"));
}

TEST(OracleDates, StoredDateTextsOfEveryShapeTruncAndRound) {
    OraDb db;
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (K NUMBER, D DATE)"));
    // Each shape a stored date can have, at the ends of the four-digit years.
    const struct {
        const char* stored;
        const char* trunc;
        const char* round;
    } cases[] = {
        {"2025-03-05", "2025-03-05 00:00:00", "2025-03-05 00:00:00"},
        {"2025-03-05 12:11", "2025-03-05 00:00:00", "2025-03-06 00:00:00"},
        {"2025-03-05T23:59:59", "2025-03-05 00:00:00", "2025-03-06 00:00:00"},
        {"0001-01-01 00:00:01", "0001-01-01 00:00:00", "0001-01-01 00:00:00"},
        {"9999-12-31 11:59:59", "9999-12-31 00:00:00", "9999-12-31 00:00:00"},
        {"2024-02-29 08:00:00", "2024-02-29 00:00:00", "2024-02-29 00:00:00"},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written around the dialect, as another program may have stored it.
        db.exec(QStringLiteral("INSERT INTO \"KAVRO.T\" VALUES (%1, '%2')")
                    .arg(++k)
                    .arg(QLatin1String(c.stored))
                    .toUtf8()
                    .constData());
        const QString where = QStringLiteral(" FROM KAVRO.T WHERE K = %1").arg(k);
        EXPECT_EQ(db.value(QStringLiteral("SELECT TRUNC(D)") + where).toString(), QLatin1String(c.trunc));
        EXPECT_EQ(db.value(QStringLiteral("SELECT ROUND(D)") + where).toString(), QLatin1String(c.round));
        EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND TRUNC(D) = TO_DATE(:D)"),
                           {{"D", QString::fromLatin1(c.trunc)}})
                      .toInt(),
                  1);
    }
}

namespace {
QString queryPlan(OraDb& db, const QString& oracleSql) {
    const auto t = db.dialect().translate(oracleSql);
    const QByteArray plan = "EXPLAIN QUERY PLAN " + t->sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), plan.constData(), static_cast<int>(plan.size()), &st, nullptr) != SQLITE_OK)
        return QStringLiteral("no plan: ") + t->sql;
    QStringList steps;
    while (sqlite3_step(st) == SQLITE_ROW) steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return steps.join(u'\n');
}
}  // namespace

// TRUNC(date column) = day finds the day's rows through an index on the column, and only
// where every row must hold the condition; the rows found are those TRUNC alone finds.
TEST(OracleDates, TruncOfAnIndexedDateFindsTheDaysRows) {
    OraDb db;
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (K NUMBER, D DATE)"));
    db.run(QStringLiteral("CREATE INDEX KAVRO.IX_T_D ON KAVRO.T (D)"));
    const char* const stored[] = {"2025-03-04 23:59:59", "2025-03-05", "2025-03-05 00:00:00", "2025-03-05 12:30",
                                  "2025-03-05T23:59:59", "2025-03-06 00:00:00", ""};
    int k = 0;
    for (const char* d : stored)
        db.exec(QStringLiteral("INSERT INTO \"KAVRO.T\" VALUES (%1, '%2')")
                    .arg(++k)
                    .arg(QLatin1String(d))
                    .toUtf8()
                    .constData());
    db.exec("INSERT INTO \"KAVRO.T\" VALUES (8, NULL)");
    auto keys = [&](const QString& where, const oratest::Params& p) {
        QStringList out;
        for (const auto& r : db.run(QStringLiteral("SELECT K FROM KAVRO.T WHERE ") + where + QStringLiteral(" ORDER BY K"), p).rows)
            out << r.front().toString();
        return out.join(u',');
    };
    const oratest::Params day{{"D", QDate(2025, 3, 5)}};
    EXPECT_EQ(keys(QStringLiteral("TRUNC(D) = :D"), day), QStringLiteral("2,3,4,5"));
    EXPECT_EQ(keys(QStringLiteral(":D = TRUNC(D) AND K > 2"), day), QStringLiteral("3,4,5"));
    EXPECT_EQ(keys(QStringLiteral("TRUNC(D) = TO_DATE('05/03/2025', 'DD/MM/YYYY')"), {}), QStringLiteral("2,3,4,5"));
    // a day with a time matches nothing; an empty day is NULL
    EXPECT_EQ(keys(QStringLiteral("TRUNC(D) = :D"), {{"D", QDateTime(QDate(2025, 3, 5), QTime(0, 0, 1))}}), QString());
    EXPECT_EQ(keys(QStringLiteral("TRUNC(D) = :D"), {{"D", QString()}}), QString());
    // under NOT and OR the condition keeps its own meaning, unknowns included
    EXPECT_EQ(keys(QStringLiteral("NOT (TRUNC(D) = :D)"), day), QStringLiteral("1,6"));
    EXPECT_EQ(keys(QStringLiteral("TRUNC(D) = :D OR K = 1"), day), QStringLiteral("1,2,3,4,5"));

    // The day's range is what SQLite searches the index with.
    const QString plan = queryPlan(db, QStringLiteral("SELECT K FROM KAVRO.T WHERE TRUNC(D) = :D"));
    EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX")) && plan.contains(QLatin1String("D>?"))) << qPrintable(plan);
}


// What an EXISTS asks of the outer row alone also narrows the outer rows, through an index
// when there is one; the rows found stay those the EXISTS alone finds.
TEST(OracleExists, OuterConditionsOfAnExistsNarrowTheOuterRows) {
    OraDb db;
    db.run(QStringLiteral("CREATE TABLE KAVRO.O (ID NUMBER PRIMARY KEY, DIA DATE, GRUPO NUMBER)"));
    db.run(QStringLiteral("CREATE INDEX KAVRO.IX_O_DIA ON KAVRO.O (DIA)"));
    db.run(QStringLiteral("CREATE TABLE KAVRO.R (ID_O NUMBER)"));
    const char* const rows[] = {"1, DATE '2025-03-05', 1", "2, DATE '2025-03-05', 2", "3, DATE '2025-03-06', 1",
                                "4, NULL, 1", "5, DATE '2025-03-05', 1"};
    for (const char* r : rows) db.run(QStringLiteral("INSERT INTO KAVRO.O VALUES (%1)").arg(QLatin1String(r)));
    for (int id : {1, 2, 3, 4}) db.run(QStringLiteral("INSERT INTO KAVRO.R VALUES (%1)").arg(id));
    auto ids = [&](const QString& where) {
        QStringList out;
        const oratest::Params p{{"D", QDate(2025, 3, 5)}};
        for (const auto& r : db.run(QStringLiteral("SELECT O.ID FROM KAVRO.O O WHERE ") + where + QStringLiteral(" ORDER BY O.ID"), p).rows)
            out << r.front().toString();
        return out.join(u',');
    };
    const QString exists = QStringLiteral("EXISTS (SELECT 1 FROM KAVRO.R WHERE R.ID_O = O.ID AND O.DIA = :D)");
    EXPECT_EQ(ids(exists), QStringLiteral("1,2"));
    EXPECT_EQ(ids(exists + QStringLiteral(" AND O.GRUPO = 1")), QStringLiteral("1"));
    // negated, or beside an OR, the EXISTS keeps its own meaning (NULL days included)
    EXPECT_EQ(ids(QStringLiteral("NOT ") + exists), QStringLiteral("3,4,5"));
    EXPECT_EQ(ids(exists + QStringLiteral(" OR O.ID = 5")), QStringLiteral("1,2,5"));
    // an aggregate select always has its row: its condition says nothing of the outer row
    EXPECT_EQ(ids(QStringLiteral("EXISTS (SELECT COUNT(*) FROM KAVRO.R WHERE R.ID_O = O.ID AND O.DIA = :D)")),
              QStringLiteral("1,2,3,4,5"));

    const QString plan = queryPlan(db, QStringLiteral("SELECT O.ID FROM KAVRO.O O WHERE ") + exists);
    EXPECT_TRUE(plan.contains(QLatin1String("IX_O_DIA"))) << qPrintable(plan);
}

TEST(OracleClock, SysdateComesFromTheClockOncePerStatement) {
    OraDb db;
    int calls = 0;
    db.dialect().setClock([&] {
        ++calls;
        return QDateTime(QDate(2025, 3, 5), QTime(10, 11, 12)).addSecs(calls);
    });
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (N NUMBER)"));
    for (int i = 0; i < 5; ++i) db.run(QStringLiteral("INSERT INTO KAVRO.T VALUES (%1)").arg(i));
    const auto r = db.run(QStringLiteral("SELECT SYSDATE \"Data\", TRUNC(SYSDATE) D FROM KAVRO.T"));
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("Data"), QStringLiteral("D")}));
    for (const auto& row : r.rows) {
        EXPECT_EQ(row[0].toString(), QStringLiteral("2025-03-05 10:11:13"));
        EXPECT_EQ(row[1].toString(), QStringLiteral("2025-03-05 00:00:00"));
    }
}
