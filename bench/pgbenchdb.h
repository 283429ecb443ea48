/*
 * Creates a database named after the process id and connects to it for the lifetime of one object.
 * An admin connection to the postgres database issues the CREATE and DROP, while a second
 * connection works inside the new one. admin stays open throughout because the destructor still
 * needs it.
 */
#pragma once
// A PostgreSQL database of its own for a benchmark run (the server from the PG* variables),
// dropped afterwards.
#include <QCoreApplication>
#include <QString>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/postgres_driver.h"

namespace bench {

inline bool haveServer() { return !qEnvironmentVariableIsEmpty("PGHOST") || !qEnvironmentVariableIsEmpty("PGPORT"); }

struct PgBenchDb {
    QString name = QStringLiteral("kavro_bench_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<db::PostgresDriver> admin;
    db::PostgresDriver* driver = nullptr;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;

    PgBenchDb() {
        admin = db::PostgresDriver::open(QStringLiteral("dbname=postgres"));
        admin->setTranslate(db::PostgresDriver::Translate::None);
        admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin->executeScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
        auto d = db::PostgresDriver::open(QStringLiteral("dbname=%1").arg(name));
        // Taken before d moves into conn, which then owns the driver; the pointer is valid only as
        // long as conn.
        driver = d.get();
        conn = std::make_unique<db::Connection>(std::move(d));
        database = std::make_unique<db::Database>("Data_Base");
        database->attach(conn.get());
    }
    ~PgBenchDb() {
        // The working connection has to close before the DROP, and database goes before the conn
        // attached to it.
        database.reset();
        conn.reset();
        admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
};

}  // namespace bench
