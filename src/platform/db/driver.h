#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/export.h"
#include "platform/db/types.h"

namespace ora {
struct Translation;
}

namespace db {

// One prepared statement of a driver. Parameters are bound by position in
// parameterNames() (distinct names, upper case). Values: NULL is an invalid QVariant;
// an empty text binds as NULL.
class KAVRO_EXPORT Statement {
public:
    virtual ~Statement();
    virtual const QStringList& parameterNames() const = 0;
    virtual void bind(int index, const QVariant& value) = 0;
    // Runs the statement. A query is then positioned before its first row.
    virtual void execute() = 0;
    virtual bool returnsRows() const = 0;
    virtual int columnCount() const = 0;
    virtual ColumnInfo column(int index) const = 0;
    // Moves to the next row; false after the last.
    virtual bool fetch() = 0;
    virtual QVariant value(int index) const = 0;
    // A cell as value() gives it, for readers that take numbers or only ask for NULL
    // without building a variant.
    virtual bool isNull(int index) const;
    virtual std::optional<double> number(int index) const;  // empty for NULL
    // The whole current row into out[0 .. columnCount()), as value() gives each.
    virtual void readRow(QVariant* out) const;
    virtual qint64 rowsAffected() const = 0;
    // Ends a run before its last row: what the run holds (a read snapshot, a cursor) is
    // released; the bindings stay for the next execute().
    virtual void reset();
};

// A database engine behind a Connection.
class KAVRO_EXPORT Driver {
public:
    virtual ~Driver();
    using Procedure = std::function<void(const QVariantList& args)>;
    virtual QString name() const = 0;
    // Prepares a statement in the host's SQL dialect. Throws core::Error.
    virtual std::unique_ptr<Statement> prepare(const QString& text) = 0;
    // A statement in the engine's own SQL, untranslated, for the database side (schema,
    // routines). Parameters are positional, named "1", "2" ...
    virtual std::unique_ptr<Statement> prepareNative(const QString& text) = 0;
    // Runs script text of the engine's own SQL (several statements).
    virtual void executeScript(const QString& sql) = 0;
    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Nested all-or-nothing sections inside (or outside) a transaction.
    virtual void savepoint(const QString& name) = 0;
    virtual void releaseSavepoint(const QString& name) = 0;
    virtual void rollbackToSavepoint(const QString& name) = 0;

    // A procedure of the database side that the host's PL/SQL blocks call; it runs in this
    // process, inside the block's transaction. One that writes makes a block calling it
    // take the write lock when it starts (where the engine has one).
    enum class Writes { Yes, No };
    void registerProcedure(const QString& dottedName, Procedure proc, Writes writes = Writes::Yes);
    bool hasProcedure(const QString& dottedName) const;

    // What the database side keeps for the life of the connection (its session, holding
    // prepared statements): released before the connection closes. What is registered on
    // the connection must not own it.
    void keepUntilClose(std::shared_ptr<void> owner) { kept_.push_back(std::move(owner)); }

    // Checked before a host statement (not a native one, not a server routine) writes a
    // table; throws core::Error to refuse. Empty: every write is allowed.
    enum class WriteKind { Insert, Update, Delete };
    using WriteCheck = std::function<void(WriteKind kind, const QString& table)>;
    void setWriteCheck(WriteCheck check) { writeCheck_ = std::move(check); }

protected:
    // Drivers call it first when closing: the database side's procedures and statements go
    // before the connection does.
    void releaseKept();
    // The write check for a translated statement, when it is one that writes.
    void checkWrite(const ora::Translation* t) const;
    const QHash<QString, Procedure>* procedures() const { return &procedures_; }
    bool procedureWrites(const QString& routine) const { return !readOnlyProcedures_.contains(routine.toUpper()); }

private:
    std::vector<std::shared_ptr<void>> kept_;
    WriteCheck writeCheck_;
    QHash<QString, Procedure> procedures_;
    QSet<QString> readOnlyProcedures_;
};

}  // namespace db
