#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/export.h"
#include "platform/db/driver.h"

struct pg_conn;
struct pg_result;
namespace ora {
class PgDialect;
struct Translation;
}

namespace db {

class PgPrepared;

// The multi-user engine: one session on a PostgreSQL server spoken to in the host's Oracle
// dialect. Statements are translated (cached by text) and prepared on the server once per
// session. Outside an explicit transaction each statement commits on its own; inside one, a
// failing statement undoes only itself, as on the host's server. A connection that drops is
// reported ("ORA-03113") and never reopened behind the caller's back.
class KAVRO_EXPORT PostgresDriver : public Driver {
public:
    enum class Translate { Oracle, None };

    // Connects with a libpq connection string: "postgresql://user@host:port/db",
    // "host=... dbname=...", or "" for the PG* environment variables alone. A password in the
    // string is refused: it comes from PGPASSWORD or ~/.pgpass only. Throws core::Error.
    static std::unique_ptr<PostgresDriver> open(const QString& connectionString);
    // True for the texts open() takes as a server address rather than a database file.
    static bool isConnectionString(const QString& text);
    // A connection string fit to show or log: a password in it reads "***".
    static QString redacted(const QString& connectionString);
    ~PostgresDriver() override;

    QString name() const override { return QStringLiteral("POSTGRESQL"); }
    std::unique_ptr<Statement> prepare(const QString& text) override;
    // A statement in PostgreSQL's own SQL ($1, $2 ... parameters named "1", "2" ...).
    std::unique_ptr<Statement> prepareNative(const QString& text) override;
    // Runs PostgreSQL script text (several statements) natively.
    void executeScript(const QString& sql) override;

    bool inTransaction() const override { return explicitTx_; }
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;

    void setTranslate(Translate mode) { translate_ = mode; }
    Translate translateMode() const { return translate_; }
    ora::PgDialect& dialect() { return *dialect_; }

    // What the server says beside a statement's result (RAISE NOTICE, warnings): reaches
    // the client even when the statement then fails and is undone. Without a handler it
    // is dropped. The handler must not use the connection.
    using NoticeHandler = std::function<void(const QString& text)>;
    void setNoticeHandler(NoticeHandler handler) { noticeHandler_ = std::move(handler); }

    pg_conn* handle() const { return conn_; }
    // Server-side prepared statements this session holds.
    int cachedStatements() const { return static_cast<int>(cache_.size()); }
    void clearStatementCache();

private:
    explicit PostgresDriver(pg_conn* conn);
    friend class PgStatement;
    friend class PgBlockStatement;
    friend class PgPrepared;
    class Catalog;

    std::shared_ptr<PgPrepared> prepared(const QString& key, const QString& sql,
                                         std::shared_ptr<const ora::Translation> t, bool typedText);
    // Runs one command natively; throws the Oracle message.
    void exec(const QString& sql);
    // Before a statement of an explicit transaction: a savepoint it alone rolls back to.
    void beginStatement();
    void failStatement();
    void settleStatementSavepoint();
    void runBlockCommit(bool commit);
    [[noreturn]] void raise(void* result, const ora::Translation* failed);
    void checkOpen() const;
    static void receiveNotice(void* self, const pg_result* result);

    pg_conn* conn_ = nullptr;
    bool lost_ = false;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<ora::PgDialect> dialect_;
    Translate translate_ = Translate::Oracle;
    QHash<QString, std::shared_ptr<PgPrepared>> cache_;
    NoticeHandler noticeHandler_;
    quint64 nextName_ = 0;
    bool explicitTx_ = false;
    bool implicitTx_ = false;     // a savepoint outside a transaction opened one
    bool stmtSavepoint_ = false;  // the per-statement savepoint is set
    int savepointDepth_ = 0;
    int blockDepth_ = 0;
};

}  // namespace db
