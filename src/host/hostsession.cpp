/*
 * Opens an ERP database from a file or a server and keeps its connection together with the server
 * session installed on it. Both ways in open() follow the same order: open a driver, confirm that
 * the database is an ERP one, wrap the driver in a connection, install the session. Since open()
 * is the way to get an object, the other methods can rely on both being set. Log in before writing
 * the session rows, because they take the user and company from the session.
 */
#include "host/hostsession.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/sqlite_driver.h"

namespace host {

namespace {
// Portuguese like the shell's other texts; the batch commands install the English catalog.
QString text(const char* source) { return QCoreApplication::translate("host::HostSession", source); }
// Shared by the server check, the file inspection and the check after opening, so the three give
// the same message.
QString notErp(const QString& path) {
    return text(QT_TRANSLATE_NOOP("host::HostSession", "'%1' não é um banco de dados do Kavro ERP.")).arg(path);
}
}  // namespace

// Defined here because the header only forward-declares db::Connection, and destroying the
// unique_ptr needs the complete type.
HostSession::~HostSession() = default;

bool HostSession::isServer(const QString& path) { return db::PostgresDriver::isConnectionString(path); }

// The object is held by a local pointer until it is complete, so a throw at any step frees what
// was opened so far.
std::unique_ptr<HostSession> HostSession::open(const QString& path) {
    if (isServer(path)) {
        std::unique_ptr<HostSession> s(new HostSession);
        s->path_ = path;
        std::unique_ptr<db::PostgresDriver> driver;
        try {
            driver = db::PostgresDriver::open(path);
        } catch (const core::Error& e) {
            // The connection string is shown redacted, and section() keeps the first line of the
            // driver's error so that the message stays on one line.
            throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "Não foi possível abrir '%1': %2"))
                                  .arg(db::PostgresDriver::redacted(path), e.message().section(u'\n', 0, 0)));
        }
        // Comes before install(), so that nothing is installed on a database that is not an ERP
        // one.
        if (!erpdb::isErpDatabase(*driver)) throw core::Error(notErp(path));
        s->connection_ = std::make_unique<db::Connection>(std::move(driver));
        s->server_ = erpdb::install(*s->connection_);
        return s;
    }
    // Look before opening: SQLite would take an empty or foreign file as a new database,
    // or switch another database's journal mode.
    QString why;
    // Of the kinds listed, Database alone goes on to the opening below; the others throw.
    switch (erpdb::inspectFile(path, &why)) {
    case erpdb::FileKind::Database:
        break;
    case erpdb::FileKind::Missing:
        throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "O arquivo de banco de dados '%1' não existe.")).arg(path));
    case erpdb::FileKind::NotAFile:
        throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "'%1' não é um arquivo.")).arg(path));
    case erpdb::FileKind::Unreadable:
        throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "Não foi possível ler '%1': %2")).arg(path, why));
    case erpdb::FileKind::NotADatabase:
        throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "'%1' não é um arquivo de banco de dados.")).arg(path));
    case erpdb::FileKind::OtherDatabase:
        throw core::Error(notErp(path));
    }
    const QFileInfo fi(path);
    std::unique_ptr<HostSession> s(new HostSession);
    // Stored as an absolute path, so it stays right if the working directory changes. Messages
    // show the path as the caller gave it.
    s->path_ = fi.absoluteFilePath();
    std::unique_ptr<db::SqliteDriver> driver;
    try {
        driver = db::SqliteDriver::open(s->path_);
    } catch (const core::Error& e) {
        throw core::Error(text(QT_TRANSLATE_NOOP("host::HostSession", "Não foi possível abrir '%1': %2"))
                              .arg(path, e.message().section(u'\n', 0, 0)));
    }
    if (!erpdb::isErpDatabase(*driver))
        throw core::Error(notErp(path));
    s->connection_ = std::make_unique<db::Connection>(std::move(driver));
    s->server_ = erpdb::install(*s->connection_);
    return s;
}

void HostSession::login(const QString& user) { server_->login(user); }

// Built anew on each call, so USER NAME is the session's user at that moment.
QList<QPair<QString, QString>> HostSession::connectionParameters() const {
    return {
        {QStringLiteral("SERVER NAME"), path_},
        {QStringLiteral("USER NAME"), server_->user()},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("ENABLE BCD"), QStringLiteral("FALSE")},
    };
}

void HostSession::writeSessionRows(int language) {
    QList<QPair<QString, QString>> rows = connectionParameters();
    rows.push_back({QStringLiteral("LANGUAGE"), QString::number(language)});
    const QVariant company = server_->currentCompany();
    // Without a current company the row is still written, with a null string as its value.
    rows.push_back({QStringLiteral("DEFAULT COMPANY"),
                    company.isValid() ? QString::number(company.toLongLong()) : QString()});

    db::Driver& d = connection_->driver();
    // If the caller already has a transaction open, the rows join it and its commit or rollback is
    // left to the caller.
    const bool own = !d.inTransaction();
    if (own) d.startTransaction();
    try {
        // In LIKE the asterisks are plain characters and % is the wildcard, so rows with names not
        // starting with *BDE* stay.
        connection_->execute(QStringLiteral("delete kavro.kavro_session where name like '*BDE*%'"));
        // Numbers the rows from 1: the five connection parameters get 1 to 5, LANGUAGE 6 and
        // DEFAULT COMPANY 7.
        int n = 0;
        for (const auto& [name, value] : rows) {
            connection_->execute(
                QStringLiteral("insert into kavro.kavro_session (name, c_value, n_value) "
                               "values (:name, :c_value, :n_value)"),
                {{QStringLiteral("name"), QStringLiteral("*BDE*") + name},
                 {QStringLiteral("c_value"), value},
                 {QStringLiteral("n_value"), ++n}});
        }
    } catch (...) {
        // Brings back the deleted rows, so a failed insert does not leave half a set.
        if (own) d.rollback();
        throw;
    }
    if (own) d.commit();
}

}  // namespace host
