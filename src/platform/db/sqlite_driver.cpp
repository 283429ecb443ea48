#include "platform/db/sqlite_driver.h"

#include <sqlite3.h>

#include <QDateTime>
#include <ctime>
#include <QFileInfo>
#include <QRegularExpression>

#include "oradialect/dialect.h"
#include "platform/core/error.h"

namespace db {

namespace {

const QString kBlockSavepoint = QStringLiteral("ora_block");

FieldKind kindFromDecl(const char* decl, int* size) {
    *size = 0;
    if (!decl) return FieldKind::Text;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.startsWith("DATE") || t.startsWith("TIMESTAMP")) return FieldKind::DateTime;
    if (t.startsWith("CLOB") || t.startsWith("NCLOB") || t == "LONG") return FieldKind::Memo;
    if (t.startsWith("BLOB") || t.startsWith("LONG RAW") || t.startsWith("RAW")) return FieldKind::Blob;
    if (t.startsWith("NUMBER") || t.startsWith("INT") || t.startsWith("REAL") ||
        t.startsWith("NUMERIC") || t.startsWith("FLOAT") || t.startsWith("DECIMAL") ||
        t.startsWith("DOUBLE") || t.startsWith("SMALLINT") || t.startsWith("BIGINT"))
        return FieldKind::Number;
    const int open = t.indexOf('(');
    if (open > 0) *size = t.mid(open + 1, t.indexOf(')') - open - 1).trimmed().toInt();
    return FieldKind::Text;
}

inline int digit(const unsigned char* p) { return *p - '0'; }
inline bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD'; anything else is not a stored date.
bool parseStoredDate(const unsigned char* s, int n, QDateTime* out) {
    if (n != 10 && n != 19) return false;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd";
    for (int i = 0; i < n; ++i) {
        if (pattern[i] == 'd' ? !isDigit(s[i]) : s[i] != static_cast<unsigned char>(pattern[i]))
            return false;
    }
    const QDate date(digit(s) * 1000 + digit(s + 1) * 100 + digit(s + 2) * 10 + digit(s + 3),
                     digit(s + 5) * 10 + digit(s + 6), digit(s + 8) * 10 + digit(s + 9));
    if (!date.isValid()) return false;
    QTime time(0, 0);
    if (n == 19) {
        time = QTime(digit(s + 11) * 10 + digit(s + 12), digit(s + 14) * 10 + digit(s + 15),
                     digit(s + 17) * 10 + digit(s + 18));
        if (!time.isValid()) return false;
    }
    *out = QDateTime(date, time);
    return true;
}

QByteArray storedDate(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
}

}  // namespace

// ---------------------------------------------------------------------------------------

class SqliteStatement : public Statement {
public:
    SqliteStatement(SqliteDriver* driver, sqlite3_stmt* stmt,
                    std::shared_ptr<const ora::Translation> translation)
        : driver_(driver), stmt_(stmt), translation_(std::move(translation)) {
        if (translation_) {
            names_ = translation_->paramNames;
        } else {
            const int n = sqlite3_bind_parameter_count(stmt_);
            for (int i = 1; i <= n; ++i) {
                const char* nm = sqlite3_bind_parameter_name(stmt_, i);
                names_.push_back(nm ? QString::fromUtf8(nm + 1).toUpper() : QString::number(i));
            }
        }
        const int cols = sqlite3_column_count(stmt_);
        columns_.resize(cols);
        inferred_.resize(cols);
        for (int i = 0; i < cols; ++i) {
            ColumnInfo& c = columns_[i];
            if (translation_ && i < translation_->columnNames.size())
                c.name = translation_->columnNames[i];
            else
                c.name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
            const char* decl = sqlite3_column_decltype(stmt_, i);
            c.kind = kindFromDecl(decl, &c.size);
            inferred_[i] = decl == nullptr;  // an expression: its kind shows in its values
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    const QStringList& parameterNames() const override { return names_; }

    void bind(int index, const QVariant& v) override {
        if (executed_) {  // binding again for the next run
            sqlite3_reset(stmt_);
            executed_ = false;
        }
        const int i = index + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i);
        } else {
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i, v.toDouble());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
                break;
            case QMetaType::QDateTime: {
                const QByteArray t = storedDate(v.toDateTime());
                rc = sqlite3_bind_text(stmt_, i, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate: {
                const QByteArray t = storedDate(v.toDate().startOfDay());
                rc = sqlite3_bind_text(stmt_, i, t.constData(), t.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = b.isEmpty() ? sqlite3_bind_null(stmt_, i)
                                 : sqlite3_bind_blob(stmt_, i, b.constData(), b.size(),
                                                     SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                // Oracle: an empty text is NULL.
                rc = t.isEmpty() ? sqlite3_bind_null(stmt_, i)
                                 : sqlite3_bind_text(stmt_, i, t.constData(), t.size(),
                                                     SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) throw core::Error(driver_->lastError(translation_.get()));
    }

    void execute() override {
        if (!driver_->explicitTx_) driver_->checkAlive();  // a transaction checked at its start
        sqlite3_reset(stmt_);
        executed_ = true;
        rowsAffected_ = 0;
        pending_ = false;
        done_ = false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            pending_ = true;
        } else if (rc == SQLITE_DONE) {
            done_ = true;
            rowsAffected_ = sqlite3_changes64(driver_->db_);
        } else {
            const QString msg = driver_->lastError(translation_.get());
            sqlite3_reset(stmt_);
            throw core::Error(msg);
        }
    }

    bool returnsRows() const override { return !columns_.isEmpty(); }
    int columnCount() const override { return static_cast<int>(columns_.size()); }
    ColumnInfo column(int index) const override { return columns_.at(index); }

    bool fetch() override {
        if (pending_) {
            pending_ = false;
            return true;
        }
        if (done_) return false;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            done_ = true;
            return false;
        }
        const QString msg = driver_->lastError(translation_.get());
        sqlite3_reset(stmt_);
        done_ = true;
        throw core::Error(msg);
    }

    QVariant value(int index) const override {
        switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            infer(index, FieldKind::Number);
            return static_cast<double>(sqlite3_column_int64(stmt_, index));
        case SQLITE_FLOAT:
            infer(index, FieldKind::Number);
            return sqlite3_column_double(stmt_, index);
        case SQLITE_BLOB: {
            infer(index, FieldKind::Blob);
            const int n = sqlite3_column_bytes(stmt_, index);
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)), n);
        }
        default: {
            const auto* s = sqlite3_column_text(stmt_, index);
            const int n = sqlite3_column_bytes(stmt_, index);
            const ColumnInfo& c = columns_[index];
            if (c.kind == FieldKind::DateTime || inferred_[index]) {
                QDateTime dt;
                if (parseStoredDate(s, n, &dt)) {
                    infer(index, FieldKind::DateTime);
                    return dt;
                }
            }
            if (c.kind == FieldKind::Number) {  // a number column holding text: Oracle converts
                bool ok = false;
                const double d = QByteArray::fromRawData(reinterpret_cast<const char*>(s), n).toDouble(&ok);
                if (ok) return d;
            }
            infer(index, FieldKind::Text);
            return QString::fromUtf8(reinterpret_cast<const char*>(s), n);
        }
        }
    }

    qint64 rowsAffected() const override { return rowsAffected_; }

private:
    // The first non-null value of an expression column fixes its kind.
    void infer(int index, FieldKind kind) const {
        if (!inferred_[index]) return;
        inferred_[index] = false;
        columns_[index].kind = kind;
    }

    SqliteDriver* driver_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<const ora::Translation> translation_;
    QStringList names_;
    mutable QVector<ColumnInfo> columns_;
    mutable QVector<bool> inferred_;
    qint64 rowsAffected_ = 0;
    bool pending_ = false;
    bool done_ = false;
    bool executed_ = false;
};

// ---------------------------------------------------------------------------------------

// An anonymous PL/SQL block: its steps run in order as one all-or-nothing unit, except
// that a COMMIT step makes everything before it durable, as on the server.
class BlockStatement : public Statement {
public:
    BlockStatement(SqliteDriver* driver, std::shared_ptr<const ora::Translation> t)
        : driver_(driver), translation_(std::move(t)) {
        values_.resize(translation_->paramNames.size());
    }
    const QStringList& parameterNames() const override { return translation_->paramNames; }
    void bind(int index, const QVariant& value) override { values_[index] = value; }
    bool returnsRows() const override { return false; }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    bool fetch() override { return false; }
    QVariant value(int) const override { return {}; }
    qint64 rowsAffected() const override { return rowsAffected_; }

    void execute() override {
        rowsAffected_ = 0;
        driver_->checkAlive();
        driver_->savepoint(kBlockSavepoint);
        ++driver_->blockDepth_;
        try {
            for (const auto& step : translation_->steps) runStep(step);
        } catch (...) {
            --driver_->blockDepth_;
            driver_->rollbackToSavepoint(kBlockSavepoint);
            driver_->releaseSavepoint(kBlockSavepoint);
            throw;
        }
        --driver_->blockDepth_;
        driver_->releaseSavepoint(kBlockSavepoint);
    }

private:
    std::unique_ptr<SqliteStatement> prepareBody(const ora::Translation& body) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = body.sql.toUtf8();
        if (sqlite3_prepare_v2(driver_->db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK)
            throw core::Error(driver_->lastError(&body));
        std::shared_ptr<const ora::Translation> keep(translation_, &body);
        auto st = std::make_unique<SqliteStatement>(driver_, stmt, keep);
        const QStringList& names = st->parameterNames();
        for (int i = 0; i < names.size(); ++i) {
            const int at = translation_->paramNames.indexOf(names[i]);
            st->bind(i, at >= 0 ? values_[at] : QVariant());
        }
        return st;
    }

    void runStep(const ora::Translation::Step& step) {
        using Kind = ora::Translation::Step::Kind;
        switch (step.kind) {
        case Kind::Null:
            return;
        case Kind::Commit:
            driver_->runBlockCommit(true);
            return;
        case Kind::Rollback:
            driver_->runBlockCommit(false);
            return;
        case Kind::Statement: {
            auto st = prepareBody(*step.body);
            st->execute();
            while (st->fetch()) {
            }
            rowsAffected_ += st->rowsAffected();
            return;
        }
        case Kind::Call: {
            auto it = driver_->procedures_.constFind(step.routine);
            if (it == driver_->procedures_.constEnd())
                throw core::Error(ora::Dialect::undeclaredRoutineMessage(step.routine));
            QVariantList args;
            if (step.body) {
                auto st = prepareBody(*step.body);
                st->execute();
                if (st->fetch())
                    for (int i = 0; i < st->columnCount(); ++i) args.push_back(st->value(i));
            }
            it.value()(args);
            return;
        }
        }
    }

    SqliteDriver* driver_;
    std::shared_ptr<const ora::Translation> translation_;
    QVariantList values_;
    qint64 rowsAffected_ = 0;
};

// An accepted statement that runs nothing (SET ROLE, a text of comments only).
class IgnoredStatement : public Statement {
public:
    const QStringList& parameterNames() const override { return names_; }
    void bind(int, const QVariant&) override {}
    void execute() override {}
    bool returnsRows() const override { return false; }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    bool fetch() override { return false; }
    QVariant value(int) const override { return {}; }
    qint64 rowsAffected() const override { return 0; }

private:
    QStringList names_;
};

// ---------------------------------------------------------------------------------------

SqliteDriver::SqliteDriver(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

std::unique_ptr<SqliteDriver> SqliteDriver::open(const QString& path, bool create) {
    // Dates are local wall times; without TZ set, the C library re-reads the zone file on
    // every conversion, which made date columns cost ten times the rest of a fetch.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    if (!create && path != QLatin1String(":memory:") && !QFileInfo::exists(path))
        throw core::Error(QStringLiteral("Database file '%1' does not exist").arg(path));
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create) flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw core::Error(QStringLiteral("Cannot open database '%1': %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<SqliteDriver> d(new SqliteDriver(db, path));
    sqlite3_busy_timeout(db, 10000);
    if (path != QLatin1String(":memory:")) {
        // A file that is not a database fails here, with the engine's own words.
        d->exec("PRAGMA journal_mode=WAL");
        d->exec("PRAGMA synchronous=NORMAL");
    }
    d->exec("PRAGMA foreign_keys=ON");
    d->dialect_ = std::make_unique<ora::Dialect>(db);
    return d;
}

SqliteDriver::~SqliteDriver() {
    dialect_.reset();
    sqlite3_close_v2(db_);
}

QString SqliteDriver::lastError(const ora::Translation* failed) const {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    if (msg.startsWith(QLatin1String("ORA-")) || !dialect_ || translate_ == Translate::None)
        return msg;
    return dialect_->oracleMessage(sqlite3_extended_errcode(db_), msg, failed);
}

// The file under an open connection can be deleted or replaced; SQLite would then go on
// writing into a file nobody will ever open again. Report it as a lost connection instead.
void SqliteDriver::checkAlive() const {
    if (path_ == QLatin1String(":memory:")) return;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        throw core::Error(QStringLiteral("ORA-03113: end-of-file on communication channel "
                                         "(database file '%1' was removed or replaced)")
                              .arg(path_));
}

void SqliteDriver::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : lastError();
        sqlite3_free(err);
        throw core::Error(msg);
    }
}

void SqliteDriver::executeScript(const QString& sql) { exec(sql.toUtf8().constData()); }

std::unique_ptr<Statement> SqliteDriver::prepareNative(const QString& text) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = text.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &stmt, &tail) != SQLITE_OK)
        throw core::Error(QString::fromUtf8(sqlite3_errmsg(db_)));
    if (!stmt) return std::make_unique<IgnoredStatement>();  // only comments or blanks
    return std::make_unique<SqliteStatement>(this, stmt, nullptr);
}

std::unique_ptr<Statement> SqliteDriver::prepare(const QString& text) {
    if (translate_ == Translate::None) return prepareNative(text);
    auto t = dialect_->translate(text);
    using Kind = ora::Translation::Kind;
    if (t->kind == Kind::Ignored) return std::make_unique<IgnoredStatement>();
    if (t->kind == Kind::Block) return std::make_unique<BlockStatement>(this, t);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = t->sql.toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK)
        throw core::Error(lastError(t.get()));
    if (!stmt) return std::make_unique<IgnoredStatement>();
    return std::make_unique<SqliteStatement>(this, stmt, std::move(t));
}

bool SqliteDriver::inTransaction() const { return explicitTx_; }

void SqliteDriver::startTransaction() {
    checkAlive();
    if (explicitTx_) throw core::Error(QStringLiteral("A transaction is already active"));
    exec("BEGIN IMMEDIATE");
    explicitTx_ = true;
}

void SqliteDriver::commit() {
    if (blockDepth_ > 0) {  // a routine committing the session from inside a block
        runBlockCommit(true);
        return;
    }
    if (!explicitTx_) return;
    checkAlive();
    exec("COMMIT");
    explicitTx_ = false;
}

void SqliteDriver::rollback() {
    if (blockDepth_ > 0) {
        runBlockCommit(false);
        return;
    }
    if (!explicitTx_) return;
    explicitTx_ = false;
    exec("ROLLBACK");
}

// COMMIT or ROLLBACK inside a block ends the whole session transaction, as on the server;
// the block then goes on in a fresh one (and an explicit transaction stays explicit).
void SqliteDriver::runBlockCommit(bool commitWork) {
    if (commitWork) {
        exec("COMMIT");
    } else {
        exec("ROLLBACK");
    }
    if (explicitTx_) exec("BEGIN IMMEDIATE");
    exec(("SAVEPOINT " + kBlockSavepoint).toUtf8().constData());
}

void SqliteDriver::savepoint(const QString& name) {
    exec(("SAVEPOINT \"" + name + "\"").toUtf8().constData());
}
void SqliteDriver::releaseSavepoint(const QString& name) {
    exec(("RELEASE \"" + name + "\"").toUtf8().constData());
}
void SqliteDriver::rollbackToSavepoint(const QString& name) {
    exec(("ROLLBACK TO \"" + name + "\"").toUtf8().constData());
}

void SqliteDriver::registerProcedure(const QString& dottedName, Procedure proc) {
    procedures_.insert(dottedName.toUpper(), std::move(proc));
}

bool SqliteDriver::hasProcedure(const QString& dottedName) const {
    return procedures_.contains(dottedName.toUpper());
}

}  // namespace db
