#pragma once
// A private database on the test server for each test, dropped afterwards. The server comes
// from the PG* environment variables, as pg_virtualenv sets them (scripts/test runs the suites
// under it; by hand: `pg_virtualenv -t ctest -R Postgres`). Without a server the test fails: a
// missing server must never pass as a skipped test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>
#include <atomic>
#include <memory>

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/postgres_driver.h"

namespace pgtest {

// "host=... port=... dbname=NAME" from the environment; fails the test when none is set.
inline QString serverFor(const QString& dbname) {
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT"))
        throw core::Error(QStringLiteral(
            "No PostgreSQL server for the tests: PGHOST/PGPORT are unset. Run the suites under "
            "pg_virtualenv (scripts/test does: `pg_virtualenv -t ctest ...`)."));
    return dbname.isEmpty() ? QString() : QStringLiteral("dbname=%1").arg(dbname);
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        name_ = QStringLiteral("kavro_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        try {
            admin_ = db::PostgresDriver::open(serverFor(QStringLiteral("postgres")));
            admin_->setTranslate(db::PostgresDriver::Translate::None);
            admin_->executeScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
            created_ = true;
            driver = open();
            conn = std::make_unique<db::Connection>(std::move(driver));
        } catch (const core::Error& e) {
            FAIL() << e.message().toStdString();
        }
    }

    void TearDown() override {
        conn.reset();
        driver.reset();
        if (created_ && admin_)
            admin_->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }

    // Another session on the test's database.
    std::unique_ptr<db::PostgresDriver> open() { return db::PostgresDriver::open(serverFor(name_)); }
    db::PostgresDriver& session() { return static_cast<db::PostgresDriver&>(conn->driver()); }
    db::PostgresDriver& admin() { return *admin_; }
    const QString& databaseName() const { return name_; }

    // The Oracle message a statement fails with; empty when it succeeds.
    static QString errorOf(db::Connection& c, const QString& sql, const QVariantMap& params = {}) {
        try {
            c.execute(sql, params);
        } catch (const core::Error& e) {
            return e.message();
        }
        return QString();
    }

    std::unique_ptr<db::PostgresDriver> driver;  // handed to conn in SetUp
    std::unique_ptr<db::Connection> conn;

private:
    QString name_;
    bool created_ = false;
    std::unique_ptr<db::PostgresDriver> admin_;
};

}  // namespace pgtest
