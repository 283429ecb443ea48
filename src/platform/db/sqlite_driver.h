#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/export.h"
#include "platform/db/driver.h"

struct sqlite3;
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
    using Procedure = std::function<void(const QVariantList& args)>;

    // Opens (creating when asked) a database file in WAL mode with foreign keys on.
    // ":memory:" gives a private in-memory database. Throws core::Error.
    static std::unique_ptr<SqliteDriver> open(const QString& path, bool create = false);
    ~SqliteDriver() override;

    QString name() const override { return QStringLiteral("SQLITE"); }
    std::unique_ptr<Statement> prepare(const QString& text) override;
    // A statement in SQLite's own SQL, for the database side (schema, routines).
    std::unique_ptr<Statement> prepareNative(const QString& text);
    // Runs SQLite script text (several statements) natively.
    void executeScript(const QString& sql);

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

    void registerProcedure(const QString& dottedName, Procedure proc);
    bool hasProcedure(const QString& dottedName) const;

    sqlite3* handle() const { return db_; }
    QString path() const { return path_; }
    // The message of the engine's last error, in the host's terms.
    QString lastError(const ora::Translation* failed = nullptr) const;

private:
    SqliteDriver(sqlite3* db, QString path);
    friend class SqliteStatement;
    friend class BlockStatement;
    void exec(const char* sql);
    void checkAlive() const;
    void runBlockCommit(bool commit);

    sqlite3* db_ = nullptr;
    QString path_;
    std::unique_ptr<ora::Dialect> dialect_;
    Translate translate_ = Translate::Oracle;
    QHash<QString, Procedure> procedures_;
    bool explicitTx_ = false;
    int blockDepth_ = 0;
};

}  // namespace db
