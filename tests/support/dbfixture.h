#pragma once
// A private SQLite database in native SQL, attached to a "Data_Base" of its own.
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_driver.h"
#include "support/tempdir.h"

struct NativeDb {
    testsupport::TempDir dir;
    db::SqliteDriver* driver = nullptr;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;

    explicit NativeDb(const QString& script, bool onFile = false) {
        auto d = db::SqliteDriver::open(onFile ? dir.path("t.db") : QStringLiteral(":memory:"), true);
        d->setTranslate(db::SqliteDriver::Translate::None);
        driver = d.get();
        conn = std::make_unique<db::Connection>(std::move(d));
        if (!script.isEmpty()) driver->executeScript(script);
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->attach(conn.get());
    }
    QVariant scalar(const QString& sql) { return conn->scalar(sql); }
};

// The first column of the rows a run has left, as texts.
inline QStringList restOf(db::Statement& st) {
    QStringList rows;
    while (st.fetch()) rows << st.value(0).toString();
    return rows;
}

// Runs `st` (one parameter, rows "um", "dois") bound to 1, reads its first row and resets it
// half-way: the run is over.
inline void stopAfterFirstRow(db::Statement& st) {
    st.bind(0, 1);
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("um"));
    st.reset();
    EXPECT_FALSE(st.fetch());
}
