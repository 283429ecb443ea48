#include <gtest/gtest.h>

#include "support/dbfixture.h"
#include "platform/core/error.h"
#include "platform/db/query.h"

TEST(Database, FoundByNameWithoutRegardToCase) {
    NativeDb db("");
    EXPECT_EQ(db::Database::find("data_base"), db.database.get());
    EXPECT_EQ(db::Database::find("DATA_BASE"), db.database.get());
    EXPECT_EQ(db::Database::find("other"), nullptr);
}

TEST(Database, DetachClosesDatasetsButNotTheConnection) {
    NativeDb db("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    db::Query q;
    q.setDatabaseName("Data_base");
    q.sql().add("SELECT A FROM T");
    q.open();
    db.database->detach();
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(db.scalar("SELECT A FROM T").toInt(), 1);  // the host's connection lives on
    EXPECT_THROW(q.open(), core::Error);                    // no connection, no connector
}

TEST(Database, OpensByItselfAndUndoesAFailedAfterConnect) {
    db::Database database("Stand_Alone");
    database.setParams({"DEFAULT COMPANY=3", "USER NAME=x"});
    EXPECT_EQ(database.paramValue("default company"), QString("3"));
    int connects = 0;
    database.connector = [&](const QStringList&) {
        ++connects;
        auto d = db::SqliteDriver::open(":memory:", true);
        d->setTranslate(db::SqliteDriver::Translate::None);
        return std::make_unique<db::Connection>(std::move(d));
    };
    database.afterConnect = [](db::Database&) { throw core::Error("role refused"); };
    EXPECT_THROW(database.open(), core::Error);
    EXPECT_FALSE(database.connected());

    QStringList steps;
    database.afterConnect = [&](db::Database& d) {
        steps << d.paramValue("DEFAULT COMPANY");
        d.connection().execute("CREATE TABLE S (X)");
    };
    database.open();
    EXPECT_TRUE(database.connected());
    EXPECT_EQ(steps, QStringList{"3"});
    EXPECT_EQ(connects, 2);
}

TEST(Database, TransactionsRunOnTheAttachedSession) {
    NativeDb db("CREATE TABLE T (A INTEGER);");
    db.database->startTransaction();
    EXPECT_TRUE(db.database->inTransaction());
    db.conn->execute("INSERT INTO T VALUES (1)");
    db.database->rollback();
    EXPECT_FALSE(db.database->inTransaction());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST(Connection, LiveHandlesAreKnown) {
    auto d = db::SqliteDriver::open(":memory:", true);
    auto* c = new db::Connection(std::move(d));
    EXPECT_TRUE(db::Connection::isLive(c));
    int notAConnection = 0;
    EXPECT_FALSE(db::Connection::isLive(&notAConnection));
    delete c;
    EXPECT_FALSE(db::Connection::isLive(c));
}
