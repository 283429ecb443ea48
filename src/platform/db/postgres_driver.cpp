/*
 * Runs the host's statements on a PostgreSQL server through libpq and reports failures as
 * Oracle-style errors. prepare() translates a text and picks a statement class by the
 * translation's kind; plain statements are prepared on the server and cached by text, blocks run
 * step by step, and data definition empties the caches. Inside a transaction a savepoint guards
 * the current statement: beginStatement() comes before the server call, and failStatement() before
 * raise(), which throws. The transaction flags and savepoint depth mirror the server's state and
 * must change in step with the commands sent.
 */
#include "platform/db/postgres_driver.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "oradialect/catalog.h"
#include "oradialect/dialect.h"
#include "oradialect/pg_dialect.h"
#include "oradialect/pg_errors.h"
#include "oradialect/rewrite.h"
#include "platform/core/error.h"
#include "platform/db/block_steps.h"
#include "platform/db/date_text.h"

namespace db {

namespace {

// Type OIDs of the server's built-in types (pg_type.h).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// Savepoint guarding a single statement. failStatement() spells this name out in its SQL, so the
// two must change together.
const char* const kStatementSavepoint = "ora_statement";
// Savepoint around a running block. runBlockCommit() sets it again after ending a transaction, so
// that the block's final release still finds it.
const QString kBlockSavepoint = QStringLiteral("ora_block");
// On reaching this count the cache is emptied whole, not entry by entry.
constexpr int kMaxCachedStatements = 512;

// Maps a server type to the field kind and, for texts of limited length, to a size; size stays 0
// where no limit is known.
FieldKind kindOf(Oid type, int mod, bool tableColumn, int* size) {
    *size = 0;
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric: return FieldKind::Number;
    case kDate:
    case kTimestamp:
    case kTimestampTz: return FieldKind::DateTime;
    case kBytea: return FieldKind::Blob;
    case kVarchar:
    case kBpchar:
        // The modifier is the declared length plus 4: varchar(30) reports 34 and gives 30. Without
        // a declared length it is -1 and the size stays 0.
        if (mod > 4) *size = mod - 4;
        return FieldKind::Text;
    case kText:
        // a table column of unbounded text is a long text (CLOB); an expression is a text
        return tableColumn ? FieldKind::Memo : FieldKind::Text;
    default: return FieldKind::Text;
    }
}

QString diag(const PGresult* r, int field) {
    const char* s = PQresultErrorField(r, field);
    return s ? QString::fromUtf8(s) : QString();
}

// A number as the server reads it: the shortest text that reads back as the same double, so
// that 0.1 is stored as 0.1 in a NUMERIC column.
QByteArray numberText(double d) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the result code needs no test.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    return QByteArray(buf, static_cast<qsizetype>(res.ptr - buf));
}

}  // namespace

// ---------------------------------------------------------------------------------------

// One statement prepared on the server, shared by every Statement of its text.
class PgPrepared {
public:
    // Set once the server has accepted and described the statement; while null, the destructor
    // sends nothing.
    PostgresDriver* driver = nullptr;
    QByteArray name;
    // Null for a native statement.
    std::shared_ptr<const ora::Translation> translation;
    QStringList paramNames;
    QVector<ColumnInfo> columns;
    // Runs parallel to columns: the server type by which a cell's text is converted.
    std::vector<Oid> types;
    bool returnsRows = false;

    // Runs when the cache and the last statement using it have let go. PQexec() is called directly
    // because exec() throws on an error, which a destructor must not do.
    ~PgPrepared() {
        if (driver && !driver->lost_ && driver->conn_)
            PQclear(PQexec(driver->conn_, ("DEALLOCATE " + name).constData()));
    }
};

// One use of a prepared statement, with its own bindings and result. It shares ownership of the
// PgPrepared, so emptying the cache does not deallocate a statement still in use.
class PgStatement : public Statement {
public:
    PgStatement(PostgresDriver* driver, std::shared_ptr<PgPrepared> p) : driver_(driver), p_(std::move(p)) {
        // values_, isNull_ and formats_ run parallel to the parameter names. All start as NULL, so
        // a parameter that was never bound is sent as NULL.
        values_.resize(p_->paramNames.size());
        isNull_.assign(p_->paramNames.size(), true);
        formats_.assign(p_->paramNames.size(), 0);
        columns_ = p_->columns;
        dates_.resize(columns_.size());
    }
    ~PgStatement() override { PQclear(result_); }

    const QStringList& parameterNames() const override { return p_->paramNames; }

    // Converts the value to the form that is sent at once, so execute() only has to collect
    // pointers and can run again with the same bindings.
    void bind(int index, const QVariant& v) override {
        QByteArray& b = values_[index];
        // 0 is text and 1 is binary. Reset here because the previous value at this position may
        // have been a byte array.
        formats_[index] = 0;
        isNull_[index] = false;
        if (!v.isValid() || v.isNull()) {
            // Bytes of an earlier value may stay in values_; execute() does not send them while
            // this flag is set.
            isNull_[index] = true;
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: b = numberText(v.toDouble()); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short: b = QByteArray::number(v.toLongLong()); break;
        // A truth value travels as a number, matching cell(), which reads a server boolean as 1.0
        // or 0.0.
        case QMetaType::Bool: b = v.toBool() ? "1" : "0"; break;
        // Fractions of a second are dropped: 14:30:05.750 is sent as 14:30:05.
        case QMetaType::QDateTime: b = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1(); break;
        case QMetaType::QDate: b = v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1(); break;
        case QMetaType::QByteArray:
            b = v.toByteArray();
            // Raw bytes go in binary with their length, because a text value would end at the
            // first zero byte.
            formats_[index] = 1;
            break;
        default: b = v.toString().toUtf8(); break;
        }
        // Oracle: an empty text (or blob) is NULL
        if (b.isEmpty()) isNull_[index] = true;
    }

    void execute() override {
        // The old result goes first and the counters are reset, so if anything below throws,
        // fetch() finds no rows and the destructor does not free the result twice.
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        rows_ = 0;
        rowsAffected_ = 0;
        const int n = static_cast<int>(values_.size());
        // Plain arrays as libpq takes them. The pointers lead into values_, which must not change
        // until the call returns.
        std::vector<const char*> values(n);
        std::vector<int> lengths(n);
        for (int i = 0; i < n; ++i) {
            // A null pointer is how libpq takes NULL.
            values[i] = isNull_[i] ? nullptr : values_[i].constData();
            lengths[i] = static_cast<int>(values_[i].size());
        }
        // The check comes before the savepoint and the run, so a refused write sends nothing to
        // the server.
        driver_->checkWrite(p_->translation.get());
        driver_->beginStatement();
        PGresult* r = PQexecPrepared(driver_->conn_, p_->name.constData(), n, values.data(), lengths.data(),
                                     formats_.data(), 0);
        // No result at all (out of memory, or the command could not be sent) is treated as a fatal
        // error.
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
            // The transaction has to be usable again before raise(), since that call does not
            // return. raise() also frees r.
            driver_->failStatement();
            driver_->raise(r, p_->translation.get());
        }
        result_ = r;
        rows_ = PQntuples(r);
        // The text is empty for a command that has no row count; rowsAffected_ then stays 0.
        const char* affected = PQcmdTuples(r);
        if (affected && *affected) rowsAffected_ = std::strtoll(affected, nullptr, 10);
    }

    bool returnsRows() const override { return p_->returnsRows; }
    int columnCount() const override { return static_cast<int>(columns_.size()); }
    ColumnInfo column(int index) const override { return columns_.at(index); }

    // row_ starts at -1, before the first row. With two rows it goes to 0 and 1; the third call
    // returns false and parks it at 2, where cell() gives NULL.
    bool fetch() override {
        if (!result_ || row_ + 1 >= rows_) {
            row_ = rows_;
            return false;
        }
        ++row_;
        return true;
    }

    // The rows came whole with the result: ending the run early only lets them go.
    void reset() override {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        rows_ = 0;
    }

    QVariant value(int index) const override { return cell(index); }
    void readRow(QVariant* out) const override {
        for (int i = 0, n = static_cast<int>(columns_.size()); i < n; ++i) out[i] = cell(i);
    }
    qint64 rowsAffected() const override { return rowsAffected_; }

private:
    // Converts the server's text form of a cell by its column type. Outside a row it gives NULL
    // instead of failing.
    QVariant cell(int index) const {
        if (!result_ || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, index)) return {};
        const char* s = PQgetvalue(result_, row_, index);
        const int n = PQgetlength(result_, row_, index);
        switch (p_->types[index]) {
        case kBool: return s[0] == 't' ? 1.0 : 0.0;
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
        case kFloat4:
        case kFloat8:
        case kNumeric: {
            double d = 0;
            // from_chars takes no notice of the locale, so the decimal point is read the same
            // everywhere. A NUMERIC with more digits than a double holds is rounded.
            const auto res = std::from_chars(s, s + n, d);
            if (res.ec == std::errc()) return d;
            return QString::fromLatin1(s, n);  // NaN, Infinity
        }
        case kDate:
        case kTimestamp:
        case kTimestampTz: {
            // Packs the date text into one number that serves as the cache key. "2024-03-05
            // 14:30:05.75" has 22 characters with a point at position 19, so only the first 19 are
            // used.
            quint64 key;
            // fractions of a second are not kept (DATE has none)
            const int len = n > 19 && s[19] == '.' ? 19 : n;
            // A date seen before costs one hash lookup instead of a conversion. If the text gives
            // no key, or the key no date, the cell is returned as text.
            if (datetext::storedDateKey(reinterpret_cast<const unsigned char*>(s), len, &key)) {
                auto& known = dates_[index];
                const auto it = known.constFind(key);
                if (it != known.cend()) return *it;
                QDateTime dt;
                if (datetext::dateTimeOfKey(key, &dt)) {
                    // Once the table is full, further new dates are still converted but no longer
                    // kept, which bounds the memory of a long result.
                    if (known.size() < kDatesKept) known.insert(key, dt);
                    return dt;
                }
            }
            return QString::fromLatin1(s, n);
        }
        case kBytea: {
            size_t len = 0;
            // libpq allocates the decoded bytes; they are copied into the QByteArray before
            // PQfreemem() releases them.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &len);
            QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(len));
            PQfreemem(bytes);
            // An empty binary value reads as NULL, as it does when bound.
            if (out.isEmpty()) return {};
            return out;
        }
        default:
            if (n == 0) return {};  // Oracle has no empty text
            return QString::fromUtf8(s, n);
        }
    }

    PostgresDriver* driver_;
    // Keeps the server's statement allocated for as long as this object lives.
    std::shared_ptr<PgPrepared> p_;
    QVector<ColumnInfo> columns_;
    std::vector<QByteArray> values_;
    std::vector<char> isNull_;
    std::vector<int> formats_;
    // Owned: released by the next execute(), by reset() or by the destructor.
    PGresult* result_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
    qint64 rowsAffected_ = 0;
    // each date-time converted once per statement: rows repeat their days
    static constexpr qsizetype kDatesKept = 4096;
    // One table per column, mutable because the const readers fill it. The entries survive a new
    // execute().
    mutable std::vector<QHash<quint64, QDateTime>> dates_;
};

// ---------------------------------------------------------------------------------------

// An anonymous PL/SQL block: its steps as one all-or-nothing unit; a COMMIT step makes
// everything before it durable. Calls go to the procedures registered with the driver.
class PgBlockStatement : public Statement {
public:
    PgBlockStatement(PostgresDriver* driver, std::shared_ptr<const ora::Translation> t)
        : driver_(driver), t_(std::move(t)) {
        values_.resize(t_->paramNames.size());
    }
    const QStringList& parameterNames() const override { return t_->paramNames; }
    // Kept as a variant; the conversion happens when a step's statement binds it.
    void bind(int index, const QVariant& value) override { values_[index] = value; }
    bool returnsRows() const override { return false; }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    bool fetch() override { return false; }
    QVariant value(int) const override { return {}; }
    qint64 rowsAffected() const override { return rowsAffected_; }

    // Runs the steps between a savepoint and its release. Without an open transaction, savepoint()
    // opens one and the release commits it.
    void execute() override {
        rowsAffected_ = 0;
        driver_->savepoint(kBlockSavepoint);
        // While this is above zero, commit() and rollback() called by a procedure go to
        // runBlockCommit(), which keeps the block's savepoint in place. Both ways out must lower
        // it again.
        ++driver_->blockDepth_;
        try {
            for (const auto& step : t_->steps) runStep(step);
        } catch (...) {
            --driver_->blockDepth_;
            try {
                // Rolling back to a savepoint leaves it standing, so the release must follow. In a
                // transaction opened for the block, that release also sends the COMMIT that ends
                // it, after the block's work has been undone.
                driver_->rollbackToSavepoint(kBlockSavepoint);
                driver_->releaseSavepoint(kBlockSavepoint);
            } catch (const core::Error&) {
                // the connection is gone: the first error tells
            }
            // Rethrows the step's own error, not one from the clean-up.
            throw;
        }
        --driver_->blockDepth_;
        driver_->releaseSavepoint(kBlockSavepoint);
    }

private:
    // Makes the statement for one translated SQL text inside the block, bound with the block's
    // current values.
    std::unique_ptr<Statement> body(const ora::Translation& b) {
        // Points at the inner translation but shares ownership of the whole block's, so a cached
        // statement keeps b alive after the block is gone.
        std::shared_ptr<const ora::Translation> keep(t_, &b);
        // The "\x01" prefix keeps block bodies apart in the cache from host texts and from native
        // ones, which carry "\x02". Equal SQL could otherwise hit an entry with another
        // translation.
        auto st = std::make_unique<PgStatement>(
            driver_, driver_->prepared(QStringLiteral("\x01") + b.sql, b.sql, keep, true));
        bindBlockValues(*st, t_->paramNames, values_);
        return st;
    }

    void runStep(const ora::Translation::Step& step) {
        // Supplies the shared step runner with what is specific to this driver: making a
        // statement, ending the transaction and finding procedures.
        const BlockEngine engine{[this](const ora::Translation& b) { return body(b); },
                                 [this](bool commit) { driver_->runBlockCommit(commit); }, driver_->procedures()};
        // The counts add up over the steps: 3 rows and then 2 give 5.
        rowsAffected_ += runBlockStep(step, engine);
    }

    PostgresDriver* driver_;
    std::shared_ptr<const ora::Translation> t_;
    QVariantList values_;
    qint64 rowsAffected_ = 0;
};

// Data definition: run as script text (a schema comes with its first object), after which
// every prepared statement and every table seen may be stale.
class PgDdlStatement : public IgnoredStatement {
public:
    PgDdlStatement(PostgresDriver* driver, QString sql) : driver_(driver), sql_(std::move(sql)) {}
    // executeScript() also drops the caches once the script has succeeded.
    void execute() override { driver_->executeScript(sql_); }

private:
    PostgresDriver* driver_;
    QString sql_;
};

// ---------------------------------------------------------------------------------------

// The tables of the server as the rewrite passes see them: "SCHEMA.TABLE" for a table of a
// schema, the bare name for one of public. Cached until the schema changes.
class PostgresDriver::Catalog : public ora::Catalog {
public:
    Catalog(PostgresDriver* d) : d_(d) {}

    // The table is owned by tables_, so the returned pointer is valid only until invalidate().
    // Null means that no such table was found.
    const Table* table(const QString& storageName) override {
        const QString key = storageName.toUpper();
        const auto it = tables_.constFind(key);
        // A miss is kept too, as a null entry, so a missing name is asked for once until the
        // schema changes.
        if (it != tables_.cend()) return it->get();
        // "SALES.ORDERS" splits into schema SALES and table ORDERS; a name without a dot is looked
        // up in public.
        const qsizetype dot = storageName.indexOf(u'.');
        const QByteArray schema = dot < 0 ? QByteArray("public") : storageName.left(dot).toUtf8();
        const QByteArray name = (dot < 0 ? storageName : storageName.mid(dot + 1)).toUtf8();
        const char* values[2] = {schema.constData(), name.constData()};
        // The names go as parameters and need no quoting. Both sides are compared in upper case,
        // and columns come in their declared order.
        PGresult* r = PQexecParams(
            d_->conn_,
            "SELECT n.nspname, c.relname, a.attname, format_type(a.atttypid, a.atttypmod) "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE upper(n.nspname) = upper($1) AND upper(c.relname) = upper($2) AND c.relkind IN ('r', 'v', 'p') "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            2, nullptr, values, nullptr, nullptr, 0);
        std::shared_ptr<Table> t;
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            t = std::make_shared<Table>();
            const QString nsp = QString::fromUtf8(PQgetvalue(r, 0, 0));
            const QString rel = QString::fromUtf8(PQgetvalue(r, 0, 1));
            // Uses the server's own spelling, which can differ in case from the name asked for.
            t->name = nsp == QLatin1String("public") ? rel : nsp + u'.' + rel;
            for (int i = 0; i < PQntuples(r); ++i) {
                const QString col = QString::fromUtf8(PQgetvalue(r, i, 2));
                // The index is keyed by upper case and holds the position in columns, so it must
                // be filled before the column is appended.
                t->index.insert(col.toUpper(), static_cast<int>(t->columns.size()));
                t->columns << col;
                t->types.push_back(ora::typeOfDeclared(QString::fromUtf8(PQgetvalue(r, i, 3))));
            }
        }
        PQclear(r);
        tables_.insert(key, t);
        return t.get();
    }

    // Finds the schema of a bare table name; an empty result means unknown or ambiguous.
    QString resolveUnqualified(const QString& name) override {
        const QByteArray n = name.toUtf8();
        const char* values[1] = {n.constData()};
        PGresult* r = PQexecParams(d_->conn_,
                                   "SELECT n.nspname, c.relname FROM pg_class c "
                                   "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE upper(c.relname) = upper($1) AND c.relkind IN ('r', 'v', 'p') "
                                   "AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                                   "ORDER BY n.nspname <> 'public'",
                                   1, nullptr, values, nullptr, nullptr, 0);
        QString out;
        if (r && PQresultStatus(r) == PGRES_TUPLES_OK) {
            const int rows = PQntuples(r);
            // The query sorts public first, so a table there wins over those of the same name
            // elsewhere. Otherwise the name must be unique: one match in SALES gives "SALES.name",
            // matches in two schemas give nothing.
            if (rows > 0 && QLatin1String(PQgetvalue(r, 0, 0)) == QLatin1String("public"))
                out = QString::fromUtf8(PQgetvalue(r, 0, 1));
            else if (rows == 1)
                out = QString::fromUtf8(PQgetvalue(r, 0, 0)) + u'.' + QString::fromUtf8(PQgetvalue(r, 0, 1));
        }
        PQclear(r);
        return out;
    }

    // The database side's server functions: "SCHEMA.NAME", a package's function named
    // "PACKAGE.FUNCTION" in its schema.
    bool isFunction(const QString& upperName) const override {
        // All function names are read at the first question. The flag is set before the query, so
        // a failed read is not repeated until invalidate().
        if (!functionsRead_) {
            functionsRead_ = true;
            PGresult* r = PQexec(d_->conn_,
                                 "SELECT upper(n.nspname) || '.' || upper(p.proname) FROM pg_proc p "
                                 "JOIN pg_namespace n ON n.oid = p.pronamespace "
                                 "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'ora') "
                                 "AND n.nspname NOT LIKE 'pg\\_%'");
            if (r && PQresultStatus(r) == PGRES_TUPLES_OK)
                for (int i = 0; i < PQntuples(r); ++i) functions_.insert(QString::fromUtf8(PQgetvalue(r, i, 0)));
            PQclear(r);
        }
        return functions_.contains(upperName);
    }

    // Frees the tables handed out by table(), so callers must not hold such pointers across a
    // schema change.
    void invalidate() {
        tables_.clear();
        functions_.clear();
        functionsRead_ = false;
    }

private:
    PostgresDriver* d_;
    QHash<QString, std::shared_ptr<Table>> tables_;
    mutable QSet<QString> functions_;
    mutable bool functionsRead_ = false;
};

// ---------------------------------------------------------------------------------------

PostgresDriver::PostgresDriver(pg_conn* conn) : conn_(conn) {}

PostgresDriver::~PostgresDriver() {
    // Kept objects may hold prepared statements, so they go while the connection still works.
    releaseKept();
    lost_ = true;  // the session's statements go with it, no DEALLOCATE each
    cache_.clear();
    // The dialect was built on the catalog and must not outlive it.
    dialect_.reset();
    // Last, because everything released above may still refer to the connection.
    PQfinish(conn_);
}

// Accepts a URI, or key=value pairs. The pairs are recognized by "=" without any "/", so a path
// that contains "=" is not taken for a connection string.
bool PostgresDriver::isConnectionString(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")) ||
           (text.contains(u'=') && !text.contains(u'/'));
}

// Replaces the password by *** for display. A URI can carry it after the user name or as a query
// option, so both patterns run; key=value pairs use the third.
QString PostgresDriver::redacted(const QString& connectionString) {
    static const QRegularExpression inUri(QStringLiteral("^(postgres(?:ql)?://[^:/@?]*):[^@/?]*@"));
    // The value is either quoted, with backslash escapes inside, or runs to the next blank.
    static const QRegularExpression inPairs(QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S+)"));
    static const QRegularExpression inQuery(QStringLiteral("([?&]password=)[^&]*"));
    QString out = connectionString;
    if (out.contains(QLatin1String("://")))
        out.replace(inUri, QStringLiteral("\\1:***@")).replace(inQuery, QStringLiteral("\\1***"));
    else
        out.replace(inPairs, QStringLiteral("\\1***"));
    return out;
}

// Checks the string, connects, sets up the session and makes sure the server functions are
// current. A failure in any of these steps throws, and no driver is returned.
std::unique_ptr<PostgresDriver> PostgresDriver::open(const QString& connectionString) {
    const QByteArray info = connectionString.toUtf8();
    char* parseError = nullptr;
    // Parses only the given string, without the environment, so a password from PGPASSWORD does
    // not show up in these options.
    PQconninfoOption* options = PQconninfoParse(info.constData(), &parseError);
    if (!options) {
        const QString why = parseError ? QString::fromUtf8(parseError).trimmed() : QStringLiteral("out of memory");
        PQfreemem(parseError);
        throw core::Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier (%1)").arg(why));
    }
    bool hasPassword = false;
    // An entry with a null keyword ends the array. An empty password does not count as one.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) hasPassword = true;
    // Freed before the throw below, which would otherwise leak the options.
    PQconninfoFree(options);
    if (hasPassword)
        throw core::Error(QStringLiteral(
            "ORA-01017: a password in the connection string is refused (it would show in process lists "
            "and logs); give it in PGPASSWORD or ~/.pgpass"));

    PGconn* conn = PQconnectdb(info.constData());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish().
        const QString why = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        PQfinish(conn);
        // A failed connection gives no result with an SQLSTATE to test, so the wording of the
        // message decides between a refused logon and an unreachable server.
        if (why.contains(QLatin1String("password authentication failed")) ||
            why.contains(QLatin1String("no password supplied")))
            throw core::Error(QStringLiteral("ORA-01017: invalid username/password; logon denied (%1)").arg(why));
        throw core::Error(QStringLiteral("ORA-12541: TNS:no listener (%1)").arg(why));
    }
    // From here the driver owns the connection, and an exception during the setup closes it.
    std::unique_ptr<PostgresDriver> d(new PostgresDriver(conn));
    // Text results in the forms the conversions read; a lock waits as long as on the file,
    // unless the server's or the user's settings (PGOPTIONS) say how long.
    d->exec(QStringLiteral("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; "
                           "SET extra_float_digits = 3; SET client_min_messages = notice; "
                           "SELECT set_config('lock_timeout', '10s', false) "
                           "WHERE current_setting('lock_timeout') IN ('0', '0ms'); "
                           // a client that is gone (a killed clerk) frees what it held at once
                           "SELECT set_config('client_connection_check_interval', '1s', false) "
                           "WHERE current_setting('server_version_num')::int >= 140000"));
    // libpq keeps the raw pointer. It stays valid because the driver lives on the heap and closes
    // the connection itself.
    PQsetNoticeReceiver(conn, &PostgresDriver::receiveNotice, d.get());
    // Must exist before the dialect, which takes a reference to it.
    d->catalog_ = std::make_unique<Catalog>(d.get());
    d->dialect_ = std::make_unique<ora::PgDialect>(*d->catalog_);
    // the dialect's server functions, installed once per server (or when they changed)
    PGresult* r = PQexec(conn, "SELECT ora.ora_version()");
    // On a server without these functions the query fails, which counts as not current. No
    // transaction is open yet, so the failure aborts nothing.
    const bool current = r && PQresultStatus(r) == PGRES_TUPLES_OK &&
                         std::atoi(PQgetvalue(r, 0, 0)) == ora::PgDialect::serverFunctionsVersion();
    PQclear(r);
    if (!current) d->exec(ora::PgDialect::serverFunctions());
    return d;
}

// lost_ is set when raise() finds the connection broken; later calls then stop here without trying
// the server.
void PostgresDriver::checkOpen() const {
    if (lost_)
        throw core::Error(QStringLiteral("ORA-03114: not connected to ORACLE (the server connection was lost)"));
}

// Frees the result and throws in every case, so callers need no return after it. The result may be
// null.
void PostgresDriver::raise(void* result, const ora::Translation* failed) {
    auto* r = static_cast<PGresult*>(result);
    // Tested first, because the server's transaction died with the connection: the flags are
    // cleared so that no later call tries to end it. blockDepth_ is left to the running block,
    // which lowers it itself.
    if (PQstatus(conn_) == CONNECTION_BAD) {
        lost_ = true;
        explicitTx_ = false;
        implicitTx_ = false;
        savepointDepth_ = 0;
        stmtSavepoint_ = false;
        const QString why = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQclear(r);
        throw core::Error(QStringLiteral("ORA-03113: end-of-file on communication channel (%1)").arg(why));
    }
    ora::PgErrorReport e;
    if (r) {
        e.sqlstate = diag(r, PG_DIAG_SQLSTATE);
        e.message = diag(r, PG_DIAG_MESSAGE_PRIMARY);
        e.detail = diag(r, PG_DIAG_MESSAGE_DETAIL);
        e.schema = diag(r, PG_DIAG_SCHEMA_NAME);
        e.table = diag(r, PG_DIAG_TABLE_NAME);
        e.column = diag(r, PG_DIAG_COLUMN_NAME);
        e.constraint = diag(r, PG_DIAG_CONSTRAINT_NAME);
    }
    // Without a result, or with one that has no message, the connection's last error text has to
    // do.
    if (e.message.isEmpty()) e.message = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    // The report holds copies, so the result can go before the throw.
    PQclear(r);
    throw core::Error(ora::pgOracleMessage(e, failed));
}

// Runs text without parameters, possibly several statements in one round trip, and discards any
// rows. It sets no savepoint; that is up to the caller.
void PostgresDriver::exec(const QString& sql) {
    checkOpen();
    PGresult* r = PQexec(conn_, sql.toUtf8().constData());
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // An empty text is no error, so a blank script passes.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) raise(r, nullptr);
    PQclear(r);
}

void PostgresDriver::executeScript(const QString& sql) {
    // One savepoint covers the whole script: inside a transaction a failure in its third statement
    // undoes the first two as well.
    beginStatement();
    try {
        exec(sql);
    } catch (...) {
        failStatement();
        throw;
    }
    // Reached only on success; after a failure the caches stay.
    clearStatementCache();
}

void PostgresDriver::clearStatementCache() {
    // Statements still in use keep their PgPrepared; the others are deallocated on the server
    // here.
    cache_.clear();
    catalog_->invalidate();
    dialect_->clearCache();
}

// Returns the cached statement for key, or prepares sql on the server, reads its parameters and
// columns, and caches it. The key is apart from sql because the cache goes by host text or
// prefixed text.
std::shared_ptr<PgPrepared> PostgresDriver::prepared(const QString& key, const QString& sql,
                                                     std::shared_ptr<const ora::Translation> t, bool typedText) {
    const auto hit = cache_.constFind(key);
    if (hit != cache_.cend()) return hit.value();
    checkOpen();
    auto p = std::make_shared<PgPrepared>();
    // The counter only grows, so a name is not reused while an older statement still holds its
    // own.
    p->name = "ora_" + QByteArray::number(++nextName_);
    p->translation = std::move(t);
    const QByteArray text = sql.toUtf8();
    // Oracle binds carry no type: as texts, the statement converts them where it needs to
    std::vector<Oid> paramTypes;
    int nParams = 0;
    if (typedText && p->translation) {
        nParams = static_cast<int>(p->translation->paramNames.size());
        paramTypes.assign(nParams, kText);
    }
    // a statement the server refuses must not abort the transaction around it
    beginStatement();
    PGresult* r = PQprepare(conn_, p->name.constData(), text.constData(), nParams,
                            paramTypes.empty() ? nullptr : paramTypes.data());
    if (r && PQresultStatus(r) != PGRES_COMMAND_OK && !paramTypes.empty() &&
        qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "42804") == 0) {
        // a bind written straight into a column that takes no text (a BLOB): the server
        // infers the types instead
        PQclear(r);
        // The refused PREPARE has aborted the transaction, so the savepoint is rolled back and set
        // anew; without that the second attempt would be refused too.
        failStatement();
        beginStatement();
        r = PQprepare(conn_, p->name.constData(), text.constData(), nParams, nullptr);
    }
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
        failStatement();
        raise(r, p->translation.get());
    }
    PQclear(r);
    // Describing gives the parameter count and the columns before any run, so column() answers
    // without execute().
    r = PQdescribePrepared(conn_, p->name.constData());
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) raise(r, p->translation.get());
    p->driver = this;
    const int nparams = PQnparams(r);
    if (p->translation) {
        p->paramNames = p->translation->paramNames;
    } else {
        // Native parameters are named by position: two of them give "1" and "2".
        for (int i = 1; i <= nparams; ++i) p->paramNames << QString::number(i);
    }
    const int cols = PQnfields(r);
    p->returnsRows = cols > 0;
    p->columns.resize(cols);
    p->types.resize(cols);
    for (int i = 0; i < cols; ++i) {
        ColumnInfo& c = p->columns[i];
        // Names from the translation come first; the server's own name fills in where it has none.
        if (p->translation && i < p->translation->columnNames.size())
            c.name = p->translation->columnNames[i];
        else
            c.name = QString::fromUtf8(PQfname(r, i));
        p->types[i] = PQftype(r, i);
        // An expression has no table behind it, and kindOf() uses that to tell a long text column
        // from a plain text.
        c.kind = kindOf(p->types[i], PQfmod(r, i), PQftable(r, i) != InvalidOid, &c.size);
    }
    PQclear(r);
    // Emptied before the insert, so the new entry stays. Statements in use live on through their
    // shared pointers.
    if (cache_.size() >= kMaxCachedStatements) cache_.clear();
    cache_.insert(key, p);
    return p;
}

// There is no translation, so columns keep the server's names and parameter types are left to the
// server.
std::unique_ptr<Statement> PostgresDriver::prepareNative(const QString& text) {
    return std::make_unique<PgStatement>(this, prepared(QStringLiteral("\x02") + text, text, nullptr, false));
}

std::unique_ptr<Statement> PostgresDriver::prepare(const QString& text) {
    if (translate_ == Translate::None) return prepareNative(text);
    checkOpen();
    // Looked up by the host's text before translating. Blocks and data definition are not stored
    // under their own text, so a hit is a plain statement.
    const auto hit = cache_.constFind(text);
    if (hit != cache_.cend()) return std::make_unique<PgStatement>(this, hit.value());
    auto t = dialect_->translate(text);
    using Kind = ora::Translation::Kind;
    if (t->kind == Kind::Ignored) return std::make_unique<IgnoredStatement>();
    if (t->kind == Kind::Block) return std::make_unique<PgBlockStatement>(this, t);
    if (t->kind == Kind::Ddl) return std::make_unique<PgDdlStatement>(this, t->sql);
    // Cached under the host's text, not the translated one, so the lookup above finds it next
    // time.
    return std::make_unique<PgStatement>(this, prepared(text, t->sql, t, true));
}

// Inside an explicit transaction a failed statement would abort the whole transaction; each
// statement gets a savepoint of its own instead, released when the next one starts.
void PostgresDriver::beginStatement() {
    checkOpen();
    // Outside a transaction a failed statement undoes only itself, so no savepoint is needed.
    if (!explicitTx_ && !implicitTx_) return;
    if (stmtSavepoint_) {
        // Releasing keeps the previous statement's work and only removes the way back to it. Both
        // commands go in one round trip.
        exec(QStringLiteral("RELEASE SAVEPOINT %1; SAVEPOINT %1").arg(QLatin1String(kStatementSavepoint)));
    } else {
        exec(QStringLiteral("SAVEPOINT %1").arg(QLatin1String(kStatementSavepoint)));
        // Set only after the server has accepted the savepoint.
        stmtSavepoint_ = true;
    }
}

// Undoes just the failed statement and leaves the transaction usable. It does nothing without a
// statement savepoint or a working connection.
void PostgresDriver::failStatement() {
    if (!stmtSavepoint_ || lost_ || PQstatus(conn_) == CONNECTION_BAD) return;
    // Sent directly, since exec() could throw and hide the error the caller is about to report.
    PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT ora_statement; RELEASE SAVEPOINT ora_statement"));
    stmtSavepoint_ = false;
}

// Before the caller's own savepoints and transaction ends, the statement savepoint goes so
// that it never sits between them.
void PostgresDriver::settleStatementSavepoint() {
    if (!stmtSavepoint_) return;
    stmtSavepoint_ = false;
    exec(QStringLiteral("RELEASE SAVEPOINT %1").arg(QLatin1String(kStatementSavepoint)));
}

void PostgresDriver::startTransaction() {
    checkOpen();
    if (explicitTx_) throw core::Error(QStringLiteral("A transaction is already active"));
    exec(QStringLiteral("BEGIN"));
    // Set after BEGIN has succeeded, so a failure leaves the driver outside a transaction.
    explicitTx_ = true;
}

void PostgresDriver::commit() {
    // A procedure called by a block ends the transaction this way, so that the block gets a new
    // one with its savepoint.
    if (blockDepth_ > 0) {
        runBlockCommit(true);
        return;
    }
    // Without an explicit transaction there is nothing to commit, and the call returns quietly.
    if (!explicitTx_) return;
    checkOpen();
    stmtSavepoint_ = false;
    // Cleared before the command: when COMMIT fails, the server has ended the transaction too, so
    // the flag is right even if exec() throws.
    explicitTx_ = false;
    exec(QStringLiteral("COMMIT"));
}

void PostgresDriver::rollback() {
    if (blockDepth_ > 0) {
        runBlockCommit(false);
        return;
    }
    // raise() clears the flag on a lost connection, so a rollback after that returns here instead
    // of throwing again.
    if (!explicitTx_) return;
    stmtSavepoint_ = false;
    explicitTx_ = false;
    exec(QStringLiteral("ROLLBACK"));
}

// COMMIT or ROLLBACK inside a block ends the whole session transaction (and every savepoint);
// the block goes on in a fresh one.
void PostgresDriver::runBlockCommit(bool commitWork) {
    stmtSavepoint_ = false;
    exec(commitWork ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    exec(QStringLiteral("BEGIN"));
    // An explicit transaction stays explicit, and the caller still ends it. Otherwise the new one
    // is marked as opened for the block, whose final release commits it.
    if (!explicitTx_) implicitTx_ = true;
    // Ending the transaction removed this savepoint, but execute() will still release it or roll
    // back to it. Its lower-case name matches with or without quotes.
    exec(QStringLiteral("SAVEPOINT ") + kBlockSavepoint);
    // Only the block's savepoint is left, whatever the depth was before.
    savepointDepth_ = 1;
}

void PostgresDriver::savepoint(const QString& name) {
    checkOpen();
    // Must come before the new savepoint. Otherwise the statement savepoint would lie beneath it,
    // and releasing that later would remove the caller's savepoint too.
    settleStatementSavepoint();
    if (!explicitTx_ && !implicitTx_) {
        // outside a transaction a savepoint opens one that its release commits
        exec(QStringLiteral("BEGIN"));
        implicitTx_ = true;
    }
    // Quoted, so the name keeps its case; release and rollback quote it the same way.
    exec(QStringLiteral("SAVEPOINT \"%1\"").arg(name));
    ++savepointDepth_;
}

void PostgresDriver::releaseSavepoint(const QString& name) {
    settleStatementSavepoint();
    exec(QStringLiteral("RELEASE SAVEPOINT \"%1\"").arg(name));
    if (savepointDepth_ > 0) --savepointDepth_;
    // The outermost release ends a transaction that savepoint() opened. Two nested savepoints give
    // depth 2; the first release leaves 1, the second reaches 0 and commits.
    if (savepointDepth_ == 0 && implicitTx_) {
        // Cleared before the COMMIT, which ends the transaction even when it fails.
        implicitTx_ = false;
        exec(QStringLiteral("COMMIT"));
    }
}

void PostgresDriver::rollbackToSavepoint(const QString& name) {
    // Only the flag is dropped. The rollback removes the statement savepoint along with all others
    // set after the named one, and a RELEASE would fail in an aborted transaction.
    stmtSavepoint_ = false;
    // The named savepoint survives, so the depth stays and the caller still has to release it.
    exec(QStringLiteral("ROLLBACK TO SAVEPOINT \"%1\"").arg(name));
}

// Called by libpq with the pointer given in open(). The result belongs to libpq, so the text is
// copied for the handler and nothing is freed.
void PostgresDriver::receiveNotice(void* self, const pg_result* result) {
    auto* d = static_cast<PostgresDriver*>(self);
    if (!d->noticeHandler_) return;
    const char* text = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (text) d->noticeHandler_(QString::fromUtf8(text));
}

}  // namespace db
