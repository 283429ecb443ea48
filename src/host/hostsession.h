#pragma once
// What the host does with its ERP database before and around the plug-in: open it with
// the server routines registered, log the user in, and leave the session parameters in
// the session table for DBSync.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace db {
class Connection;
}  // namespace db
namespace erpdb {
class Session;
}

namespace host {

class HostSession {
public:
    // Opens an existing ERP database: a file, or a PostgreSQL server given as a libpq
    // connection string ("postgresql://user@host/db", "host=... dbname=..."; the password
    // only from PGPASSWORD or ~/.pgpass). Throws core::Error with a one-line message when
    // the file is missing or unreadable, is not an SQLite database, the server cannot be
    // reached, or the database is not an ERP database.
    static std::unique_ptr<HostSession> open(const QString& path);
    // True for a text open() takes as a server rather than a file.
    static bool isServer(const QString& path);
    ~HostSession();

    // The connection the host hands to the plug-in (DBSync's handle).
    db::Connection& connection() { return *connection_; }
    erpdb::Session& server() { return *server_; }
    const QString& path() const { return path_; }

    // Logs the user in (throws core::Error for an unknown or inactive user).
    void login(const QString& user);

    // The connection parameters the host passes on: name and value, in order.
    QList<QPair<QString, QString>> connectionParameters() const;

    // Replaces the "*BDE*" rows of KAVRO.KAVRO_SESSION: "*BDE*" + each connection
    // parameter, then "*BDE*LANGUAGE" (1 Portuguese, 2 Spanish, 3 English) and
    // "*BDE*DEFAULT COMPANY" (the session's current company), N_VALUE 1, 2, 3 ... in that
    // order. Written through the connection in the host's SQL, in one transaction.
    void writeSessionRows(int language = 1);

private:
    HostSession() = default;
    QString path_;
    std::unique_ptr<db::Connection> connection_;
    std::shared_ptr<erpdb::Session> server_;
};

}  // namespace host
