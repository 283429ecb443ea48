#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/export.h"
#include "platform/db/driver.h"

struct sqlite3;
struct sqlite3_stmt;
namespace ora {
class Dialect;
struct Translation;
}

namespace db {

// The embedded engine: one SQLite database file spoken to in the host's Oracle dialect.
// Every statement is translated (cached by text); PL/SQL blocks run their steps here,
// calling the C++ procedures the database side registered. Outside an explicit
// transaction each statement commits on its own, as the host's connection does.
class KAVRO_EXPORT SqliteDriver : public Driver {
public:
    enum class Translate { Oracle, None };

    // Wal puts the file in WAL mode for good; AsIs leaves a foreign file's journal mode.
    enum class Journal { Wal, AsIs };
    // Opens (creating when asked) a database file with foreign keys on.
    // ":memory:" gives a private in-memory database. Throws core::Error.
    static std::unique_ptr<SqliteDriver> open(const QString& path, bool create = false,
                                              Journal journal = Journal::Wal);
    // The first n bytes of a file (fewer when it is shorter), read without changing it and
    // through the engine's own file layer: closing a descriptor of a database file any
    // other way drops the locks this process's connections hold on it (they belong to the
    // process), after which another process takes itself for the last user and removes
    // the log under them. An error sets `error`.
    static QByteArray fileHeader(const QString& path, int n, QString* error);
    // Finalises every statement the connection still owns, checkpoints and closes: the
    // database file alone then holds every committed row.
    ~SqliteDriver() override;

    QString name() const override { return QStringLiteral("SQLITE"); }
    std::unique_ptr<Statement> prepare(const QString& text) override;
    // A statement in SQLite's own SQL, for the database side (schema, routines).
    std::unique_ptr<Statement> prepareNative(const QString& text) override;
    // Runs SQLite script text (several statements) natively.
    void executeScript(const QString& sql) override;

    // How long a statement waits for another session's write lock before ORA-00054
    // (10 s unless set).
    void setBusyTimeout(int milliseconds);

    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString& name) override;
    void releaseSavepoint(const QString& name) override;
    void rollbackToSavepoint(const QString& name) override;

    // Statement translation; Oracle by default. None passes texts unchanged.
    void setTranslate(Translate mode) { translate_ = mode; }
    Translate translateMode() const { return translate_; }
    ora::Dialect& dialect() { return *dialect_; }

    // Rows this connection has changed since it opened (rolled-back changes count too), and
    // whether no transaction of any kind is open: what tells the database side that rows it
    // read earlier may have changed.
    qint64 totalChanges() const;
    bool autocommit() const;

    sqlite3* handle() const { return db_; }
    QString path() const { return path_; }
    // The message of the engine's last error, in the host's terms.
    QString lastError(const ora::Translation* failed = nullptr) const;

private:
    SqliteDriver(sqlite3* db, QString path);
    friend class SqliteStatement;
    friend class BlockStatement;
    void exec(const char* sql);
    // A transaction statement (BEGIN, COMMIT, SAVEPOINT ...), kept prepared: a routine runs
    // four of them, and parsing them each time cost more than the routine's own lookups.
    void control(const QByteArray& sql);
    void checkAlive() const;
    void runBlockCommit(bool commit);
    void beginSavepoint(const QString& name, bool forWriting);
    quint64 walInode() const;
    // A statement of the Oracle path that was closed, kept to run the same translation again:
    // a report opens the same few statements hundreds of times.
    sqlite3_stmt* takeIdle(const ora::Translation* t);
    void keepIdle(sqlite3_stmt* stmt, const std::shared_ptr<const ora::Translation>& t);
    void finalizeIdle();

    sqlite3* db_ = nullptr;
    QString path_;
    std::unique_ptr<ora::Dialect> dialect_;
    Translate translate_ = Translate::Oracle;
    bool explicitTx_ = false;
    int blockDepth_ = 0;
    // Savepoints open through this driver, and the level of the one that began the write
    // transaction (its release commits; 0: none).
    int savepoints_ = 0;
    int implicitLevel_ = 0;
    // The log file this connection writes, as it was at open (0: not in WAL mode).
    quint64 walInode_ = 0;
    QByteArray walPath_;  // the log's file name, as the system takes it
    // Idle statements by translation (which they keep alive, so a key is never reused while
    // they wait); a schema change makes new translations, and the old ones age out.
    struct Idle {
        std::shared_ptr<const ora::Translation> translation;
        std::vector<sqlite3_stmt*> statements;
    };
    std::unordered_map<const ora::Translation*, Idle> idle_;
    int idleCount_ = 0;
    QHash<QByteArray, sqlite3_stmt*> controls_;
};

}  // namespace db
