#include "platform/db/sqlite_driver.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <QDateTime>
#include <algorithm>
#include <ctime>
#include <QFileInfo>
#include <QRegularExpression>

#include "oradialect/dialect.h"
#include "platform/core/error.h"
#include "platform/db/block_steps.h"
#include "platform/db/date_text.h"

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
        lastText_.resize(cols);
        for (int i = 0; i < cols; ++i) {
            ColumnInfo& c = columns_[i];
            if (translation_ && i < translation_->columnNames.size())
                c.name = translation_->columnNames[i];
            else
                c.name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
            const char* decl = sqlite3_column_decltype(stmt_, i);
            c.kind = kindFromDecl(decl, &c.size);
            inferred_[i] = decl == nullptr;  // an expression: its kind shows in its values
            uninferred_ += inferred_[i];
        }
        advancesSequence_ = translation_ && translation_->kind == ora::Translation::Kind::Query &&
                            translation_->sql.contains(QLatin1String("ORA_NEXTVAL("));
    }
    ~SqliteStatement() override {
        try {
            finishOwnTransaction(true);
        } catch (...) {  // nothing to report to from a destructor; the engine rolls back
        }
        // A data definition's translation is never cached: its statement would not be reused.
        if (translation_ && translation_->kind != ora::Translation::Kind::Ddl)
            driver_->keepIdle(stmt_, translation_);
        else
            sqlite3_finalize(stmt_);
    }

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
                rc = sqlite3_bind_double(stmt_, i, *static_cast<const double*>(v.constData()));
                break;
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
            case QMetaType::QDateTime:
                rc = bindDate(i, *static_cast<const QDateTime*>(v.constData()));
                break;
            case QMetaType::QDate:
                rc = bindDate(i, v.toDate().startOfDay());
                break;
            case QMetaType::QString:
                rc = bindText(i, *static_cast<const QString*>(v.constData()));
                break;
            case QMetaType::QByteArray: {
                QByteArray& b = heldFor(i);
                b = v.toByteArray();
                rc = b.isEmpty() ? sqlite3_bind_null(stmt_, i)
                                 : sqlite3_bind_blob(stmt_, i, b.constData(), static_cast<int>(b.size()),
                                                     SQLITE_STATIC);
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

    // The bytes of a text, date or blob parameter stay here, bound without a copy by the
    // engine, until the parameter is bound again or the statement goes.
    QByteArray& heldFor(int i) {
        if (static_cast<size_t>(i) > held_.size()) held_.resize(i);
        return held_[i - 1];
    }

    int bindDate(int i, const QDateTime& dt) {
        QByteArray& b = heldFor(i);
        b.resize(19);
        if (!datetext::storedText(dt, b.data())) b = datetext::storedText(dt).toLatin1();
        return sqlite3_bind_text(stmt_, i, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
    }

    // Oracle: an empty text is NULL. ASCII texts (codes, flags, most names) are narrowed
    // in place rather than encoded.
    int bindText(int i, const QString& text) {
        const qsizetype n = text.size();
        if (n == 0) return sqlite3_bind_null(stmt_, i);
        QByteArray& b = heldFor(i);
        b.resize(n);
        char* out = b.data();
        const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
        qsizetype k = 0;
        for (; k < n && u[k] < 0x80; ++k) out[k] = static_cast<char>(u[k]);
        if (k < n) b = text.toUtf8();
        return sqlite3_bind_text(stmt_, i, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
    }

    void execute() override {
        if (sqlite3_get_autocommit(driver_->db_)) driver_->checkAlive();  // a transaction is checked at its start
        driver_->checkWrite(translation_.get());
        finishOwnTransaction(true);
        sqlite3_reset(stmt_);
        // A query that advances a sequence writes after it has started reading: alone, it
        // takes the write lock first (waiting its turn) instead of failing on a newer snapshot.
        if (advancesSequence_ && sqlite3_get_autocommit(driver_->db_)) {
            driver_->control("BEGIN IMMEDIATE");
            ownTx_ = true;
        }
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
            finishOwnTransaction(true);
        } else {
            const QString msg = driver_->lastError(translation_.get());
            sqlite3_reset(stmt_);
            finishOwnTransaction(false);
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
            sqlite3_reset(stmt_);
            finishOwnTransaction(true);
            return false;
        }
        const QString msg = driver_->lastError(translation_.get());
        sqlite3_reset(stmt_);
        done_ = true;
        finishOwnTransaction(false);
        throw core::Error(msg);
    }

    QVariant value(int index) const override { return cell(index); }

    bool isNull(int index) const override { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

    std::optional<double> number(int index) const override {
        if (isNull(index)) return std::nullopt;
        double d = 0;
        return storedNumber(index, &d) ? d : cell(index).toDouble();
    }

    void readRow(QVariant* out) const override {
        for (int i = 0, n = static_cast<int>(columns_.size()); i < n; ++i) out[i] = cell(i);
    }

    qint64 rowsAffected() const override { return rowsAffected_; }

    void reset() override {
        sqlite3_reset(stmt_);
        pending_ = false;
        done_ = true;
        finishOwnTransaction(true);
    }

private:
    void finishOwnTransaction(bool commit) {
        if (!ownTx_) return;
        ownTx_ = false;
        sqlite3_reset(stmt_);
        driver_->control(commit ? "COMMIT" : "ROLLBACK");
    }

    // A value the engine holds as a number (integer or real), as the double the host reads.
    bool storedNumber(int index, double* out) const {
        const int type = sqlite3_column_type(stmt_, index);
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
        infer(index, FieldKind::Number);
        *out = type == SQLITE_INTEGER ? static_cast<double>(sqlite3_column_int64(stmt_, index))
                                      : sqlite3_column_double(stmt_, index);
        return true;
    }

    QVariant cell(int index) const {
        if (double d = 0; storedNumber(index, &d)) return d;
        switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_BLOB: {
            infer(index, FieldKind::Blob);
            const int n = sqlite3_column_bytes(stmt_, index);
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)), n);
        }
        default: {
            const auto* s = sqlite3_column_text(stmt_, index);
            const int n = sqlite3_column_bytes(stmt_, index);
            const ColumnInfo& c = columns_[index];
            quint64 key;
            if ((c.kind == FieldKind::DateTime || inferred_[index]) && datetext::storedDateKey(s, n, &key)) {
                const auto known = dates_.constFind(key);
                if (known != dates_.cend()) {
                    infer(index, FieldKind::DateTime);
                    return *known;
                }
                QDateTime dt;
                if (datetext::dateTimeOfKey(key, &dt)) {
                    infer(index, FieldKind::DateTime);
                    if (dates_.size() < kDatesKept) dates_.insert(key, dt);
                    return dt;
                }
            }
            if (c.kind == FieldKind::Number) {  // a number column holding text: Oracle converts
                bool ok = false;
                const double d = QByteArray::fromRawData(reinterpret_cast<const char*>(s), n).toDouble(&ok);
                if (ok) return d;
            }
            infer(index, FieldKind::Text);
            QString& last = lastText_[index];
            if (!sameAscii(s, n, last)) last = QString::fromUtf8(reinterpret_cast<const char*>(s), n);
            return last;
        }
        }
    }

    // An ASCII text equal to a non-empty `text` (a text with other characters never compares
    // equal, which only costs a conversion).
    static bool sameAscii(const unsigned char* s, int n, const QString& text) {
        if (text.size() != n || n == 0) return false;
        const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
        for (int i = 0; i < n; ++i)
            if (s[i] >= 0x80 || s[i] != t[i]) return false;
        return true;
    }

    // The first non-null value of an expression column fixes its kind.
    void infer(int index, FieldKind kind) const {
        if (uninferred_ == 0 || !inferred_[index]) return;
        inferred_[index] = false;
        --uninferred_;
        columns_[index].kind = kind;
    }

    SqliteDriver* driver_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<const ora::Translation> translation_;
    QStringList names_;
    mutable QVector<ColumnInfo> columns_;
    std::vector<QByteArray> held_;
    mutable std::vector<char> inferred_;
    mutable int uninferred_ = 0;
    // The text last read from each column: a row repeating it (a flag, a state) shares it.
    mutable std::vector<QString> lastText_;
    // The date-times this statement has met, each converted once: rows repeat their days, and
    // the local time conversion is the dearest part of reading a row.
    static constexpr qsizetype kDatesKept = 4096;
    mutable QHash<quint64, QDateTime> dates_;
    qint64 rowsAffected_ = 0;
    bool pending_ = false;
    bool done_ = false;
    bool executed_ = false;
    bool advancesSequence_ = false;
    bool ownTx_ = false;  // the write transaction this query began for its sequence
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
        driver_->beginSavepoint(kBlockSavepoint, writes());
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
    // Whether any step may write: then the block waits for the write lock when it starts,
    // instead of failing half-way when another session committed after its first read.
    bool writes() const {
        using Kind = ora::Translation::Step::Kind;
        for (const auto& step : translation_->steps) {
            if (step.kind == Kind::Statement &&
                (step.body->kind != ora::Translation::Kind::Query || step.body->sql.contains(QLatin1String("ORA_NEXTVAL("))))
                return true;
            if (step.kind == Kind::Call && driver_->procedureWrites(step.routine)) return true;
        }
        return false;
    }

    std::unique_ptr<Statement> prepareBody(const ora::Translation& body) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = body.sql.toUtf8();
        if (sqlite3_prepare_v2(driver_->db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK)
            throw core::Error(driver_->lastError(&body));
        std::shared_ptr<const ora::Translation> keep(translation_, &body);
        auto st = std::make_unique<SqliteStatement>(driver_, stmt, keep);
        bindBlockValues(*st, translation_->paramNames, values_);
        return st;
    }

    void runStep(const ora::Translation::Step& step) {
        const BlockEngine engine{[this](const ora::Translation& b) { return prepareBody(b); },
                                 [this](bool commit) { driver_->runBlockCommit(commit); }, driver_->procedures()};
        rowsAffected_ += runBlockStep(step, engine);
    }

    SqliteDriver* driver_;
    std::shared_ptr<const ora::Translation> translation_;
    QVariantList values_;
    qint64 rowsAffected_ = 0;
};

// ---------------------------------------------------------------------------------------

SqliteDriver::SqliteDriver(sqlite3* db, QString path)
    : db_(db), path_(std::move(path)), walPath_((path_ + QStringLiteral("-wal")).toLocal8Bit()) {}

std::unique_ptr<SqliteDriver> SqliteDriver::open(const QString& path, bool create, Journal journal) {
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
        if (journal == Journal::Wal) {
            d->exec("PRAGMA journal_mode=WAL");
            d->exec("PRAGMA synchronous=NORMAL");
        }
        d->exec("SELECT count(*) FROM sqlite_master");  // opens the log, if any, for good
        d->walInode_ = d->walInode();
    }
    d->exec("PRAGMA foreign_keys=ON");
    d->exec("PRAGMA temp_store=MEMORY");
    d->dialect_ = std::make_unique<ora::Dialect>(db);
    return d;
}

SqliteDriver::~SqliteDriver() {
    // The database side's statements first: a statement left open keeps the connection
    // half-closed, and its log files beside the database.
    releaseKept();
    finalizeIdle();
    for (sqlite3_stmt* stmt : std::as_const(controls_)) sqlite3_finalize(stmt);
    controls_.clear();
    dialect_.reset();
    if (sqlite3_close(db_) != SQLITE_OK) sqlite3_close_v2(db_);  // a statement still held elsewhere
}

QByteArray SqliteDriver::fileHeader(const QString& path, int n, QString* error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_file* file = nullptr;
    if (rc != SQLITE_OK || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        sqlite3_close(db);
        return {};
    }
    sqlite3_int64 size = 0;
    QByteArray bytes;
    if (file->pMethods->xFileSize(file, &size) == SQLITE_OK) {
        bytes.resize(static_cast<qsizetype>(std::min<sqlite3_int64>(size, n)));
        if (file->pMethods->xRead(file, bytes.data(), static_cast<int>(bytes.size()), 0) != SQLITE_OK) bytes.clear();
    }
    sqlite3_close(db);
    return bytes;
}

qint64 SqliteDriver::totalChanges() const { return sqlite3_total_changes64(db_); }

bool SqliteDriver::autocommit() const { return sqlite3_get_autocommit(db_) != 0; }

void SqliteDriver::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

// The inode of the connection's write-ahead log, 0 without one.
quint64 SqliteDriver::walInode() const {
    struct stat st;
    if (::stat(walPath_.constData(), &st) != 0) return 0;
    return static_cast<quint64>(st.st_ino);
}

QString SqliteDriver::lastError(const ora::Translation* failed) const {
    QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    // A check constraint named after the Oracle error it stands for raises that error.
    static const QLatin1String checkFailed("CHECK constraint failed: ");
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_CHECK && msg.startsWith(checkFailed) &&
        QStringView(msg).mid(checkFailed.size()).startsWith(QLatin1String("ORA-")))
        msg.remove(0, checkFailed.size());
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
    // The log stays while this connection is open, unless another process took itself for
    // the last user (its locks were dropped by someone closing the file): what this
    // connection wrote then would go into a log nobody reads.
    if (walInode_ != 0 && walInode() != walInode_)
        throw core::Error(QStringLiteral("ORA-03113: end-of-file on communication channel "
                                         "(the write-ahead log of '%1' was removed by another process; "
                                         "nothing was saved, open the database again)")
                              .arg(path_));
}

void SqliteDriver::exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw core::Error(lastError());
}

void SqliteDriver::control(const QByteArray& sql) {
    if (controls_.size() >= 32 && !controls_.contains(sql)) {  // names made up on the fly: not kept
        exec(sql.constData());
        return;
    }
    sqlite3_stmt*& stmt = controls_[sql];
    if (!stmt && sqlite3_prepare_v3(db_, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, nullptr) != SQLITE_OK) {
        const QString msg = lastError();
        controls_.remove(sql);
        throw core::Error(msg);
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = lastError();
        sqlite3_reset(stmt);
        throw core::Error(msg);
    }
    sqlite3_reset(stmt);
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
    sqlite3_stmt* stmt = takeIdle(t.get());
    if (!stmt) {
        const QByteArray sql = t->sql.toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK)
            throw core::Error(lastError(t.get()));
        if (!stmt) return std::make_unique<IgnoredStatement>();
    }
    return std::make_unique<SqliteStatement>(this, stmt, std::move(t));
}

namespace {
constexpr int kMaxIdleStatements = 64;
}

sqlite3_stmt* SqliteDriver::takeIdle(const ora::Translation* t) {
    auto it = idle_.find(t);
    if (it == idle_.end()) return nullptr;
    sqlite3_stmt* stmt = it->second.statements.back();
    it->second.statements.pop_back();
    if (it->second.statements.empty()) idle_.erase(it);
    --idleCount_;
    return stmt;
}

void SqliteDriver::keepIdle(sqlite3_stmt* stmt, const std::shared_ptr<const ora::Translation>& t) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idleCount_ >= kMaxIdleStatements) finalizeIdle();
    Idle& idle = idle_[t.get()];
    if (!idle.translation) idle.translation = t;
    idle.statements.push_back(stmt);
    ++idleCount_;
}

void SqliteDriver::finalizeIdle() {
    for (auto& [key, idle] : idle_)
        for (sqlite3_stmt* stmt : idle.statements) sqlite3_finalize(stmt);
    idle_.clear();
    idleCount_ = 0;
}

bool SqliteDriver::inTransaction() const { return explicitTx_; }

void SqliteDriver::startTransaction() {
    checkAlive();
    if (explicitTx_) throw core::Error(QStringLiteral("A transaction is already active"));
    control("BEGIN IMMEDIATE");
    explicitTx_ = true;
    savepoints_ = implicitLevel_ = 0;
}

void SqliteDriver::commit() {
    if (blockDepth_ > 0) {  // a routine committing the session from inside a block
        runBlockCommit(true);
        return;
    }
    if (!explicitTx_) return;
    checkAlive();
    control("COMMIT");
    explicitTx_ = false;
    savepoints_ = implicitLevel_ = 0;
}

void SqliteDriver::rollback() {
    if (blockDepth_ > 0) {
        runBlockCommit(false);
        return;
    }
    if (!explicitTx_) return;
    explicitTx_ = false;
    savepoints_ = implicitLevel_ = 0;
    control("ROLLBACK");
}

// COMMIT or ROLLBACK inside a block ends the whole session transaction, as on the server;
// the block then goes on in a fresh one, holding the write lock again (and an explicit
// transaction stays explicit).
void SqliteDriver::runBlockCommit(bool commitWork) {
    if (commitWork) {
        checkAlive();
        control("COMMIT");
    } else {
        control("ROLLBACK");
    }
    control("BEGIN IMMEDIATE");
    control(("SAVEPOINT " + kBlockSavepoint).toUtf8());
    implicitLevel_ = explicitTx_ ? 0 : savepoints_;
}

// A savepoint outside a transaction starts one; for writing it takes the write lock at
// once (waiting within the busy timeout), so that nothing it reads first can go stale.
void SqliteDriver::beginSavepoint(const QString& name, bool forWriting) {
    const bool outer = sqlite3_get_autocommit(db_) != 0;
    if (outer) checkAlive();
    if (outer && forWriting) control("BEGIN IMMEDIATE");
    try {
        control(("SAVEPOINT \"" + name + "\"").toUtf8());
    } catch (...) {
        if (outer && forWriting) control("ROLLBACK");
        throw;
    }
    if (outer) savepoints_ = implicitLevel_ = 0;
    ++savepoints_;
    if (outer && forWriting) implicitLevel_ = savepoints_;
}

void SqliteDriver::savepoint(const QString& name) { beginSavepoint(name, true); }

void SqliteDriver::releaseSavepoint(const QString& name) {
    control(("RELEASE \"" + name + "\"").toUtf8());
    if (savepoints_ > 0) --savepoints_;
    if (implicitLevel_ > savepoints_ && !explicitTx_) {
        implicitLevel_ = 0;
        try {
            checkAlive();
            control("COMMIT");
        } catch (...) {
            control("ROLLBACK");
            throw;
        }
    }
}

void SqliteDriver::rollbackToSavepoint(const QString& name) {
    control(("ROLLBACK TO \"" + name + "\"").toUtf8());
}

}  // namespace db
