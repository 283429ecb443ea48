#include <gtest/gtest.h>

#include "support/dbfixture.h"
#include "platform/db/query.h"

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Rows read one after another: repeated dates and texts, then ones that differ by little,
// must each come back as stored, whatever the rows before them held.
TEST(SqliteDriver, ReadsEachRowsDatesAndTextsAsStored) {
    struct Case {
        const char* day;
        const char* text;
        QVariant expectedDay;
    };
    const std::vector<Case> cases = {
        {"2025-03-14 08:30:00", "SP", at(2025, 3, 14, 8, 30)},
        {"2025-03-14 08:30:00", "SP", at(2025, 3, 14, 8, 30)},
        {"2025-03-14", "SÃO", at(2025, 3, 14)},
        {"2025-03-14 00:00:00", "SAO", at(2025, 3, 14)},
        {"2025-03-14 08:30:01", "SÃO", at(2025, 3, 14, 8, 30, 1)},
        {"2025-02-30 00:00:00", "SÃO", QString("2025-02-30 00:00:00")},  // no such day: a text
        {"2025-03-14 24:00:00", "SP ", QString("2025-03-14 24:00:00")},
        {"14/03/2025", "Sp", QString("14/03/2025")},
        {"2025-03-14 08:30:00", "SP", at(2025, 3, 14, 8, 30)},
        {"2025-03-14 08:30:00", "Ã©", at(2025, 3, 14, 8, 30)},  // two characters...
        {"2025-03-14 08:30:00", "é", at(2025, 3, 14, 8, 30)},   // ...whose codes are its bytes
    };
    NativeDb db("CREATE TABLE T (N INTEGER, D DATE, S VARCHAR2(20));");
    for (size_t i = 0; i < cases.size(); ++i)
        db.conn->execute(QStringLiteral("INSERT INTO T VALUES (%1, '%2', '%3')")
                             .arg(i)
                             .arg(QString::fromUtf8(cases[i].day), QString::fromUtf8(cases[i].text)));
    db::Query q;
    q.sql().add("SELECT D, S FROM T ORDER BY N");
    q.open();
    ASSERT_EQ(q.recordCount(), static_cast<int>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i, q.next()) {
        SCOPED_TRACE(cases[i].day);
        EXPECT_EQ(q.field(0).value(), cases[i].expectedDay);
        EXPECT_EQ(q.field(1).value(), QVariant(QString::fromUtf8(cases[i].text)));
    }
}

// Texts, dates and bytes bound to a statement are stored as given, and stay bound for a
// run that binds nothing new.
TEST(SqliteDriver, StoresBoundValuesAndKeepsThemForTheNextRun) {
    const QString longAscii(300, u'a');
    const QString longAccented(300, u'ç');
    struct Case {
        QVariant value;
        QString stored;  // quote() of the stored value
    };
    const std::vector<Case> cases = {
        {QString("SP"), "'SP'"},
        {QString::fromUtf8("observação"), QString::fromUtf8("'observação'")},
        {longAscii, "'" + longAscii + "'"},
        {longAccented, "'" + longAccented + "'"},
        {QString(""), "NULL"},  // an empty text is NULL
        {at(2025, 1, 2, 3, 4, 5), "'2025-01-02 03:04:05'"},
        {at(999, 12, 31, 23, 59, 59), "'0999-12-31 23:59:59'"},
        {QDate(2025, 12, 31), "'2025-12-31 00:00:00'"},
        {QByteArray("\x01\x02", 2), "X'0102'"},
        {QString("after the bytes"), "'after the bytes'"},
    };
    NativeDb db("CREATE TABLE T (K INTEGER, V);");  // V keeps what it is given
    auto st = db.driver->prepareNative("INSERT INTO T VALUES (?1, ?2)");
    QStringList expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        st->bind(0, static_cast<int>(i));
        st->bind(1, cases[i].value);
        st->execute();
        expected << cases[i].stored;
    }
    st->execute();  // nothing bound again: the same values once more
    expected << cases.back().stored;
    EXPECT_EQ(db.scalar("SELECT group_concat(quote(V), '|') FROM (SELECT V FROM T ORDER BY rowid)").toString(),
              expected.join(u'|'));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T WHERE K = 9").toInt(), 2);
}

// The engine keeps a closed statement to run the same text again: the next run starts from its
// own values, a half-read one leaves no lock behind, and a changed table shows its new columns.
TEST(SqliteDriver, AStatementRunAgainStartsFreshAndSeesTheTableAsItIsNow) {
    NativeDb db("CREATE TABLE T (ID NUMBER, NAME VARCHAR2(10));"
                "INSERT INTO T VALUES (1, 'um'); INSERT INTO T VALUES (2, 'dois');",
                true);
    db.driver->setTranslate(db::SqliteDriver::Translate::Oracle);
    const QString select = QStringLiteral("SELECT * FROM T WHERE ID = :ID");
    for (const auto& [id, name] : std::vector<std::pair<int, QString>>{{1, "um"}, {2, "dois"}, {3, ""}, {1, "um"}}) {
        auto st = db.driver->prepare(select);
        st->bind(0, id);
        st->execute();
        EXPECT_EQ(st->fetch() ? st->value(1).toString() : QString(), name) << id;
    }
    {
        auto half = db.driver->prepare(QStringLiteral("SELECT NAME FROM T ORDER BY ID"));
        half->execute();
        ASSERT_TRUE(half->fetch());
    }
    auto other = db::SqliteDriver::open(db.dir.path("t.db"), false);
    other->setBusyTimeout(100);
    other->setTranslate(db::SqliteDriver::Translate::None);
    other->executeScript(QStringLiteral("UPDATE T SET NAME = 'three' WHERE ID = 2"));

    db.conn->execute(QStringLiteral("ALTER TABLE T ADD (EXTRA NUMBER)"));
    auto st = db.driver->prepare(select);
    st->bind(0, 2);
    st->execute();
    ASSERT_EQ(st->columnCount(), 3);
    EXPECT_EQ(st->column(2).name, QStringLiteral("EXTRA"));
    ASSERT_TRUE(st->fetch());
    EXPECT_EQ(st->value(1).toString(), QStringLiteral("three"));
}

// A query stopped after its first row and reset leaves no read snapshot behind: the
// connection then sees what another session committed, and the same statement runs again
// from its first row with the bindings it had.
TEST(SqliteDriver, AQueryResetHalfWayHoldsNoSnapshotAndRunsAgainFromItsStart) {
    NativeDb db("CREATE TABLE T (ID NUMBER, NAME VARCHAR2(10));"
                "INSERT INTO T VALUES (1, 'um'); INSERT INTO T VALUES (2, 'dois');",
                true);
    auto half = db.driver->prepareNative(QStringLiteral("SELECT NAME FROM T WHERE ID >= ?1 ORDER BY ID"));
    stopAfterFirstRow(*half);
    if (HasFatalFailure()) return;

    auto other = db::SqliteDriver::open(db.dir.path("t.db"), false);
    other->setBusyTimeout(100);
    other->setTranslate(db::SqliteDriver::Translate::None);
    other->executeScript(QStringLiteral("UPDATE T SET NAME = 'one' WHERE ID = 1"));

    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NAME FROM T WHERE ID = 1")).toString(), QStringLiteral("one"));
    half->execute();
    EXPECT_EQ(restOf(*half), (QStringList{QStringLiteral("one"), QStringLiteral("dois")}));
}

// Savepoints nest and undo by name however many names a session makes up (the driver keeps
// the statements of the first ones prepared), and the outermost release commits.
TEST(SqliteDriver, SavepointsOfManyNamesNestUndoAndCommit) {
    NativeDb db("CREATE TABLE T (ID NUMBER);", true);
    auto insert = db.driver->prepareNative(QStringLiteral("INSERT INTO T VALUES (?1)"));
    auto name = [](int round, int i) { return QStringLiteral("sp_%1_%2").arg(i).arg(round % 2 ? "b" : "a"); };
    for (int round = 0; round < 3; ++round) {  // names new, then others, then the first ones again
        SCOPED_TRACE(round);
        db.driver->executeScript(QStringLiteral("DELETE FROM T"));
        for (int i = 0; i < 40; ++i) {
            db.driver->savepoint(name(round, i));
            insert->bind(0, i);
            insert->execute();
        }
        const int undoFrom = round == 0 ? 20 : 35;  // a name kept prepared, then one that is not
        for (int i = 39; i >= 0; --i) {  // inner first, as scopes end; one of them fails
            if (i == undoFrom) db.driver->rollbackToSavepoint(name(round, i));
            db.driver->releaseSavepoint(name(round, i));
        }

        auto other = db::SqliteDriver::open(db.dir.path("t.db"), false);
        other->setTranslate(db::SqliteDriver::Translate::None);
        auto count = other->prepareNative(QStringLiteral("SELECT COUNT(*), MAX(ID) FROM T"));
        count->execute();
        ASSERT_TRUE(count->fetch());
        EXPECT_EQ(count->value(0).toInt(), undoFrom);
        EXPECT_EQ(count->value(1).toInt(), undoFrom - 1);
    }
}

}  // namespace
