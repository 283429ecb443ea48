/*
 * Runs Oracle statements on an in-memory SQLite database. The run method translates the text
 * through the dialect, then either executes one translated statement or walks the steps of a block
 * in order; runTranslation does the SQLite work for both: prepare, bind, step, finalize. A SQLite
 * failure there is reworded by the dialect and thrown as core::Error, which value lets through and
 * error turns into a returned string. A procedure must be registered before a block that calls it
 * is run.
 */
#include "oradb.h"

#include <sqlite3.h>

#include "platform/core/error.h"

namespace oratest {

OraDb::OraDb() {
    sqlite3_open(":memory:", &db_);
    // SQLite leaves foreign keys unenforced by default, and the setting belongs to the connection,
    // so it is made right after opening.
    sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    dialect_ = std::make_unique<ora::Dialect>(db_);
}

OraDb::~OraDb() {
    // The dialect was built over db_, so it must go first. Left to the unique_ptr it would be
    // destroyed after this body, with the connection already closed.
    dialect_.reset();
    sqlite3_close(db_);
}

void OraDb::exec(const char* sqliteSql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sqliteSql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases it. It stays in SQLite's own words,
        // unlike the messages of runTranslation.
        const QString m = QString::fromUtf8(msg);
        sqlite3_free(msg);
        throw core::Error(m);
    }
}

namespace {

QVariant lookup(const Params& params, const QString& name) {
    // The map's own find is case-sensitive, hence the scan: a key "v" serves the parameter V. A
    // name that is not found gives an invalid QVariant, which bind turns into NULL.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QVariant();
}

void bind(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_bind_int64(st, index, v.toLongLong()); return;
    case QMetaType::Double: sqlite3_bind_double(st, index, v.toDouble()); return;
    case QMetaType::QDate: {
        // A date without a time is written with midnight, so that 5 March 2025 binds as
        // '2025-03-05 00:00:00'. SQLITE_TRANSIENT makes SQLite copy the bytes, as t dies at the
        // end of this scope.
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        // An empty QString is still a valid variant and passes the first check, so Oracle's rule
        // that '' is NULL is applied here.
        if (t.isEmpty()) {
            sqlite3_bind_null(st, index);
        } else {
            sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    }
}

QVariant column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        // The text is copied into a QString because SQLite's pointer lasts only until the next
        // step or finalize.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: return QVariant();
    }
}

}  // namespace

Result OraDb::runTranslation(const ora::Translation& t, const Params& params) {
    Result r;
    r.columns = t.columnNames;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = t.sql.toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        // The error code and text are read before finalize, since later calls on the connection
        // can replace them. Passing &t lets the dialect word the message for this statement.
        const QString m = dialect_->oracleMessage(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), &t);
        sqlite3_finalize(st);
        throw core::Error(m);
    }
    // SQLite numbers parameters from 1 and paramNames from 0.
    for (int i = 0; i < t.paramNames.size(); ++i) bind(st, i + 1, lookup(params, t.paramNames[i]));
    while (true) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            const QString m =
                dialect_->oracleMessage(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), &t);
            sqlite3_finalize(st);
            throw core::Error(m);
        }
        Row row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) row << column(st, i);
        r.rows.push_back(row);
    }
    sqlite3_finalize(st);
    return r;
}

Result OraDb::run(const QString& oracleSql, const Params& params) {
    const auto t = dialect_->translate(oracleSql);
    switch (t->kind) {
    case ora::Translation::Kind::Ignored: return {};
    case ora::Translation::Kind::Block:
        // The results of the steps are dropped. An error leaves the loop at once, and nothing here
        // rolls back what earlier steps did.
        for (const auto& step : t->steps) {
            switch (step.kind) {
            case ora::Translation::Step::Kind::Call: {
                QVariantList args;
                // The arguments are computed as a select whose first row is the argument list.
                // This comes before the routine is looked up, so a failing argument is reported
                // ahead of an undeclared routine.
                if (step.body) args = runTranslation(*step.body, params).rows.front();
                // Keys were put in capitals by addProcedure and this search is exact, so
                // step.routine has to be in capitals too.
                const auto p = procedures_.constFind(step.routine);
                if (p == procedures_.constEnd()) throw core::Error(ora::Dialect::undeclaredRoutineMessage(step.routine));
                p.value()(args);
                break;
            }
            case ora::Translation::Step::Kind::Statement: runTranslation(*step.body, params); break;
            case ora::Translation::Step::Kind::Commit:
                // SQLite refuses COMMIT and ROLLBACK outside a transaction, so in autocommit mode
                // the step does nothing.
                if (!sqlite3_get_autocommit(db_)) exec("COMMIT");
                break;
            case ora::Translation::Step::Kind::Rollback:
                if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
                break;
            case ora::Translation::Step::Kind::Null: break;
            }
        }
        return {};
    default: return runTranslation(*t, params);
    }
}

QVariant OraDb::value(const QString& oracleSql, const Params& params) {
    const Result r = run(oracleSql, params);
    // No row at all is an error here, while one row holding NULL is a valid answer and returns an
    // invalid QVariant.
    if (r.rows.size() != 1 || r.rows.front().size() != 1)
        throw core::Error(QStringLiteral("expected one value from: %1").arg(oracleSql));
    return r.rows.front().front();
}

QString OraDb::error(const QString& oracleSql, const Params& params) {
    try {
        run(oracleSql, params);
    } catch (const core::Error& e) {
        return e.message();
    }
    return QString();
}

}  // namespace oratest
