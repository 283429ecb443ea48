// The ERP database (a file, or a PostgreSQL server named by a connection string) as the
// engine behind the library's driver name "ORACLE": a connection opened from a parameter
// list, as the library opens one by itself when it is shown before the host has handed
// over its own.
#include <QFileInfo>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

namespace {

QString parameter(const QStringList& params, const QString& name) {
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1).trimmed();
    }
    return {};
}

[[noreturn]] void unresolved(const QString& server) {
    throw core::Error(
        QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified ('%1')").arg(server));
}

}  // namespace

FileKind inspectFile(const QString& path, QString* reason) {
    const auto say = [reason](FileKind kind, const QString& why) {
        if (reason) *reason = why;
        return kind;
    };
    const QFileInfo fi(path);
    if (!fi.exists()) return say(FileKind::Missing, QStringLiteral("does not exist"));
    if (!fi.isFile()) return say(FileKind::NotAFile, QStringLiteral("is not a file"));
    // Read through the engine: this process may have the database open already.
    QString why;
    const QByteArray header = db::SqliteDriver::fileHeader(fi.absoluteFilePath(), 100, &why);
    if (!why.isEmpty()) return say(FileKind::Unreadable, why);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return say(FileKind::NotADatabase, QStringLiteral("is not a database file"));
    // An ERP database is in WAL mode (write and read versions 2), where its application id
    // (offset 68) may still wait in the log; a database in another journal mode is not one.
    if (header[18] != 2 || header[19] != 2)
        return say(FileKind::OtherDatabase, QStringLiteral("is not a Kavro ERP database"));
    return say(FileKind::Database, {});
}

std::unique_ptr<db::Connection> connect(const QStringList& params) {
    const QString server = parameter(params, QStringLiteral("SERVER NAME"));
    const QString user = parameter(params, QStringLiteral("USER NAME"));
    std::unique_ptr<db::Driver> driver;
    if (db::PostgresDriver::isConnectionString(server)) {
        try {
            driver = db::PostgresDriver::open(server);
        } catch (const core::Error&) {
            unresolved(server);
        }
    } else {
        // Only an ERP database file is a server: opening anything else would create or
        // write to it.
        if (server.isEmpty() || inspectFile(server) != FileKind::Database) unresolved(server);
        try {
            driver = db::SqliteDriver::open(QFileInfo(server).absoluteFilePath());
        } catch (const core::Error&) {
            unresolved(server);
        }
    }
    if (!isErpDatabase(*driver)) unresolved(server);
    auto connection = std::make_unique<db::Connection>(std::move(driver));
    auto session = install(*connection);
    try {
        session->login(user);
    } catch (const core::Error&) {
        throw core::Error(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    }
    return connection;
}

void registerOracleDriver() { db::Database::registerDriver(QStringLiteral("ORACLE"), &connect); }

}  // namespace erpdb
