/*
 * Turns Oracle statement text into SQL that SQLite can run, and lets C++ functions be called from
 * that SQL. On a cache miss, translate() sends the text through tokenizer, parser, rewrite passes
 * and printer, and keeps the resulting Translation under the exact text. The cache depends on the
 * schema and on the registered functions, so DDL, a changed schema version and registerFunction
 * each empty it. Failures in tokenizing, parsing and rewriting leave as core::Error with
 * Oracle-style codes and positions. Registered functions run through one C callback that converts
 * arguments, results and exceptions.
 */
#include "oradialect/dialect.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

#include "oradialect/catalog.h"
#include "oradialect/errors.h"
#include "oradialect/functions.h"
#include "oradialect/oraformat.h"
#include "oradialect/parser.h"
#include "oradialect/rewrite.h"
#include "oradialect/sqlite_printer.h"
#include "oradialect/tokenizer.h"
#include "oradialect/translate.h"
#include "platform/core/error.h"

namespace ora {

namespace {

// Statement texts are few in practice; a runaway producer of texts only costs a refill.
constexpr int kMaxCachedTranslations = 4096;

// Lives on the heap as the user data of a SQLite function; SQLite frees it through the destructor
// callback given at registration.
struct RegisteredFunction {
    SqlFunction fn;
};

// Converts one argument for a registered function. Integers keep 64 bits, blobs are copied into
// the QByteArray, and SQL NULL falls to the default as an invalid QVariant.
QVariant toVariant(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const QString s =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        // Oracle treats an empty string as NULL, so '' reaches the function as an invalid
        // QVariant.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

// The way back from toVariant. SQLite has no date type, so dates go out as fixed-width text, which
// compares in time order: 5 March 2024 becomes 2024-03-05 00:00:00.
void setResult(sqlite3_context* ctx, const QVariant& r) {
    if (!r.isValid() || r.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (r.typeId()) {
    case QMetaType::Bool: sqlite3_result_int(ctx, r.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong: sqlite3_result_int64(ctx, r.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_result_double(ctx, r.toDouble()); return;
    case QMetaType::QDate: {
        const QDate d = r.toDate();
        const QByteArray t = d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local QByteArray is gone when
        // this function returns.
        sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        // The format has no fraction or zone, so milliseconds and the time zone are dropped.
        const QByteArray t = r.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = r.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = r.toString().toUtf8();
        // Same rule as for arguments: an empty text leaves as NULL. Types without a case of their
        // own go through toString(), and those it cannot convert come out empty and so become NULL
        // too.
        if (t.isEmpty()) {
            sqlite3_result_null(ctx);
        } else {
            sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        return;
    }
    }
}

// A message that already carries an ORA- code passes unchanged; others get ORA-20000, the start of
// Oracle's range for application errors, so "no stock" becomes "ORA-20000: no stock". SQLite
// copies the text, so the local buffer may go.
void failWith(sqlite3_context* ctx, const QString& message) {
    const QString text = message.startsWith(QLatin1String("ORA-")) ? message : QStringLiteral("ORA-20000: ") + message;
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
}

// SQLite calls this from C code, which a C++ exception must not cross, so everything thrown is
// caught here and turned into an SQL error.
void callRegistered(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* f = static_cast<RegisteredFunction*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i) args << toVariant(argv[i]);
    try {
        setResult(ctx, f->fn(args));
    } catch (const core::Error& e) {
        failWith(ctx, e.message());
    } catch (const std::exception& e) {
        failWith(ctx, QString::fromUtf8(e.what()));
    } catch (...) {
        failWith(ctx, QStringLiteral("unknown error"));
    }
}

QString position(int line, int column) { return QStringLiteral("line %1, column %2").arg(line).arg(column); }

QString blockError(int line, int column, const QString& code, const QString& message) {
    return QStringLiteral("ORA-06550: %1:\n%2: %3").arg(position(line, column), code, message);
}

// A text that does not even tokenise is judged by its first word.
bool looksLikeBlock(const QString& text) {
    // Sixteen characters are enough for the longer keyword, DECLARE with seven, and spare
    // upper-casing a long text.
    const QString head = text.trimmed().left(16).toUpper();
    return head.startsWith(QLatin1String("BEGIN")) || head.startsWith(QLatin1String("DECLARE"));
}

}  // namespace

// The connection is borrowed: nothing here closes it, and it must outlive this object because the
// catalog finalizes a statement on it when destroyed. Cached translations are shared, so one
// handed to a caller survives a cleared cache.
struct Dialect::Impl {
    sqlite3* db = nullptr;
    std::unique_ptr<OracleFunctions> functions;
    std::unique_ptr<SqliteCatalog> catalog;
    QHash<QString, std::shared_ptr<const Translation>> cache;
    QHash<QString, int> registered;  // upper-case dotted name -> argument count

    std::shared_ptr<const Translation> build(const ast::Statement* s);
};

Dialect::Dialect(sqlite3* db) : d(std::make_unique<Impl>()) {
    d->db = db;
    d->functions = std::make_unique<OracleFunctions>(db);
    // The lambda captures the Impl, not the Dialect. The Impl owns the catalog that stores the
    // lambda, so the pointer is valid for as long as the catalog exists.
    Impl* impl = d.get();
    d->catalog = std::make_unique<SqliteCatalog>(db, [impl](const QString& name) { return impl->registered.contains(name); });
    // Oracle's LIKE tells capitals from small letters.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    // "NAME" is always an identifier: an unknown column must fail, not turn into a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // DML and DDL have separate switches, so both are turned off; the null argument means the
    // resulting setting is not read back.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

Dialect::~Dialect() = default;

// Serves top-level data changes, TRUNCATE and the statements inside a block. The target comes from
// the storage name the resolver fills in, so the rewrite passes must have run first.
std::shared_ptr<Translation> buildDml(const ast::Statement* s, const PrinterMaker& make) {
    auto t = std::make_shared<Translation>();
    auto printer = make();
    t->kind = Translation::Kind::Dml;
    t->sql = printer->statement(s);
    // Read after statement(), from the same printer, so that the names belong to the SQL just
    // printed.
    t->paramNames = printer->params();
    switch (s->kind) {
    case ast::StmtKind::Insert: t->target = s->insert->table->table; break;
    case ast::StmtKind::Update: t->target = s->update->table->table; break;
    case ast::StmtKind::Delete: t->target = s->del->table->table; break;
    // TRUNCATE has no table node and keeps its storage name in objectName.
    default: t->target = s->objectName; break;
    }
    return t;
}

// Maps each statement kind to a Translation, taking a maker instead of a printer because a block
// needs a new one for each step. CREATE and DROP SEQUENCE are handled earlier, in Impl::build;
// here they would fall to the default.
std::shared_ptr<Translation> buildTranslation(const ast::Statement* s, const PrinterMaker& make) {
    auto t = std::make_shared<Translation>();
    switch (s->kind) {
    case ast::StmtKind::Ignored: t->kind = Translation::Kind::Ignored; return t;
    case ast::StmtKind::Query: {
        auto printer = make();
        t->kind = Translation::Kind::Query;
        t->sql = printer->statement(s);
        t->paramNames = printer->params();
        t->columnNames = s->query->columnNames;
        return t;
    }
    case ast::StmtKind::Insert:
    case ast::StmtKind::Update:
    case ast::StmtKind::Delete:
    case ast::StmtKind::Truncate: return buildDml(s, make);
    case ast::StmtKind::Block: {
        t->kind = Translation::Kind::Block;
        for (const ast::BlockStep& step : s->steps) {
            Translation::Step out;
            switch (step.kind) {
            case ast::BlockStep::Kind::Call: {
                out.kind = Translation::Step::Kind::Call;
                out.routine = ast::joinName(step.routine);
                // The arguments are evaluated by a query of their own, whose single select list
                // gives one column per argument. A call without arguments leaves body null, which
                // whoever runs the steps has to allow for.
                if (!step.args.empty()) {
                    auto body = std::make_shared<Translation>();
                    auto printer = make();
                    body->kind = Translation::Kind::Query;
                    body->sql = printer->selectList(step.args);
                    body->paramNames = printer->params();
                    // Columns are named by position from 1, so a call with three arguments gets 1,
                    // 2 and 3.
                    for (size_t i = 0; i < step.args.size(); ++i) body->columnNames << QString::number(i + 1);
                    out.body = body;
                }
                break;
            }
            case ast::BlockStep::Kind::Statement:
                out.kind = Translation::Step::Kind::Statement;
                out.body = buildDml(step.statement, make);
                break;
            case ast::BlockStep::Kind::Commit: out.kind = Translation::Step::Kind::Commit; break;
            case ast::BlockStep::Kind::Rollback: out.kind = Translation::Step::Kind::Rollback; break;
            case ast::BlockStep::Kind::Null: out.kind = Translation::Step::Kind::Null; break;
            }
            // The block lists each parameter once, in order of first use: steps using (A, B) and
            // (B, C) give A, B, C. Each step body keeps its own list for binding.
            if (out.body)
                for (const QString& p : out.body->paramNames)
                    if (!t->paramNames.contains(p)) t->paramNames << p;
            t->steps.push_back(std::move(out));
        }
        return t;
    }
    default: {
        auto printer = make();
        t->kind = Translation::Kind::Ddl;
        t->sql = printer->statement(s);
        t->paramNames = printer->params();
        // Among the statements that end here only CREATE TABLE sets a target; for the others it
        // keeps its default.
        if (s->createTable) t->target = s->createTable->table;
        return t;
    }
    }
}

// Runs the whole pipeline for one text. The tokens and the arena with its syntax tree are local,
// so the Translation returned by build must not keep pointers to nodes.
std::shared_ptr<const Translation> parseAndBuild(const QString& oracleText, Catalog& catalog,
                                                 const std::function<std::shared_ptr<const Translation>(const ast::Statement*)>& build) {
    std::vector<Token> tokens;
    LexError lexError;
    if (!tokenize(oracleText, tokens, lexError)) {
        // SET ROLE ... IDENTIFIED BY <password>: whatever characters the password has, the
        // statement is accepted and ignored (the tokens read before the failure tell)
        if (tokens.size() >= 2 && tokens[0].kw == Kw::Set && tokens[1].kw == Kw::Role) {
            auto ignored = std::make_shared<Translation>();
            ignored->kind = Translation::Kind::Ignored;
            return ignored;
        }
        // No statement exists yet, so the text itself decides between the ORA-06550 form and the
        // plain one-line form.
        if (looksLikeBlock(oracleText))
            throw core::Error(blockError(lexError.line, lexError.column, lexError.code, lexError.message));
        throw core::Error(QStringLiteral("%1: %2 (%3)")
                              .arg(lexError.code, lexError.message, position(lexError.line, lexError.column)));
    }
    ast::Arena arena;
    Parser parser(oracleText, tokens, arena);
    ast::Statement* statement = nullptr;
    try {
        statement = parser.parseStatement();
    } catch (const SyntaxError& e) {
        const QString near = e.near.isEmpty() ? QStringLiteral("at the end of the text")
                                              : QStringLiteral("near \"%1\"").arg(e.near);
        // The parser has to say whether it was inside a block, because statement is still null
        // when it throws and its kind cannot be asked.
        if (e.inBlock)
            throw core::Error(blockError(e.line, e.column, e.code, QStringLiteral("%1 (%2)").arg(e.message, near)));
        throw core::Error(QStringLiteral("%1: %2 (%3, %4)").arg(e.code, e.message, position(e.line, e.column), near));
    }
    try {
        PassContext ctx{arena, catalog, oracleText, tokens};
        runPasses(statement, ctx);
        // build runs inside the try, so a RewriteError thrown while printing is reported with its
        // position just like one from the passes.
        return build(statement);
    } catch (const RewriteError& e) {
        if (statement->kind == ast::StmtKind::Block)
            throw core::Error(blockError(e.pos.line, e.pos.column, e.code, e.message));
        throw core::Error(QStringLiteral("%1: %2 (%3)").arg(e.code, e.message, position(e.pos.line, e.pos.column)));
    }
}

// Sequences are rows in a helper table here, so creating or dropping one becomes an INSERT or
// DELETE. Both are still marked Ddl, which keeps them out of the cache. Everything else goes to
// buildTranslation.
std::shared_ptr<const Translation> Dialect::Impl::build(const ast::Statement* s) {
    auto t = std::make_shared<Translation>();
    switch (s->kind) {
    case ast::StmtKind::CreateSequence: {
        QString error;
        // The table is created now, during translation, because the INSERT below is only returned
        // as text and needs the table when the caller runs it.
        if (!functions->ensureSequenceTable(error))
            throw core::Error(QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(error));
        const ast::CreateSequence* cs = s->createSequence;
        t->kind = Translation::Kind::Ddl;
        t->target = QLatin1String(kSequenceTable);
        // LAST_NUMBER holds the value before the first one: start 100 with increment 10 stores 90,
        // and adding one increment gives 100.
        t->sql = QStringLiteral("INSERT INTO %1 (NAME, LAST_NUMBER, INCREMENT_BY) VALUES (%2, %3, %4)")
                     .arg(quoteIdent(QString::fromLatin1(kSequenceTable)), quoteString(cs->name))
                     .arg(cs->start - cs->increment)
                     .arg(cs->increment);
        return t;
    }
    case ast::StmtKind::DropSequence:
        t->kind = Translation::Kind::Ddl;
        t->target = QLatin1String(kSequenceTable);
        t->sql = QStringLiteral("DELETE FROM %1 WHERE NAME = %2")
                     .arg(quoteIdent(QString::fromLatin1(kSequenceTable)), quoteString(s->objectName));
        return t;
    default: return buildTranslation(s, [] { return std::make_unique<SqlitePrinter>(); });
    }
}

// The key is the exact text, so a change in spacing or case makes a new entry. A hit returns
// before the schema version is read; only a miss calls refresh(). A text that fails throws before
// the insert and is parsed again next time.
std::shared_ptr<const Translation> Dialect::translate(const QString& oracleText) {
    const auto hit = d->cache.constFind(oracleText);
    if (hit != d->cache.constEnd()) return hit.value();
    // Must come before parsing, since the passes resolve names through the catalog and would
    // otherwise work with the old schema.
    if (d->catalog->refresh()) d->cache.clear();

    std::shared_ptr<const Translation> result =
        parseAndBuild(oracleText, *d->catalog, [this](const ast::Statement* st) { return d->build(st); });
    if (result->kind == Translation::Kind::Ddl) {
        // the schema is about to change: names and columns seen so far may go stale
        d->cache.clear();
        // The DDL runs only after this returns. Invalidating also resets the remembered version,
        // so the next miss finds a change and reloads.
        d->catalog->invalidate();
        return result;
    }
    // The whole cache is dropped instead of picking entries to evict: the text that finds 4096
    // entries becomes the only one left.
    if (d->cache.size() >= kMaxCachedTranslations) d->cache.clear();
    d->cache.insert(oracleText, result);
    return result;
}

// The dotted name becomes one SQLite function name, stored in upper case so that isFunction() and
// the catalog find it.
void Dialect::registerFunction(const QString& dottedName, int nArgs, SqlFunction fn) {
    const QString name = dottedName.trimmed().toUpper();
    const QByteArray utf8 = name.toUtf8();
    auto* holder = new RegisteredFunction{std::move(fn)};
    // SQLite calls the destructor callback even when registration fails, so holder must not be
    // deleted on the error path; that would free it twice.
    const int rc = sqlite3_create_function_v2(
        d->db, utf8.constData(), nArgs, SQLITE_UTF8, holder, callRegistered, nullptr, nullptr,
        [](void* p) { delete static_cast<RegisteredFunction*>(p); });
    if (rc != SQLITE_OK) {
        throw core::Error(QStringLiteral("ORA-00904: \"%1\": invalid identifier (%2)")
                              .arg(name, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    d->registered.insert(name, nArgs);
    // Texts translated earlier were resolved without this function, so they have to be built
    // again.
    d->cache.clear();
}

// Folds the name just as registerFunction does, so spacing at the ends and case do not matter.
bool Dialect::isFunction(const QString& dottedName) const {
    return d->registered.contains(dottedName.trimmed().toUpper());
}

QString Dialect::oracleMessage(int extendedCode, const QString& sqliteMessage, const Translation* failed) const {
    return oracleMessageFor(d->db, extendedCode, sqliteMessage, failed);
}

// The position is fixed: in a text such as "BEGIN PKG.P; END;" the six characters of "BEGIN " put
// the routine at column 7.
QString Dialect::undeclaredRoutineMessage(const QString& routine) {
    return QStringLiteral("ORA-06550: line 1, column 7:\nPLS-00201: identifier '%1' must be declared").arg(routine);
}

// Acts on the database at once, with an increment of 1, unlike a translated CREATE SEQUENCE, which
// the caller still has to run. Any failure is reported as ORA-00955 with the cause in brackets.
void Dialect::createSequence(const QString& dottedName, qint64 startWith) {
    QString error;
    if (!d->functions->createSequence(dottedName.trimmed().toUpper(), startWith, 1, error))
        throw core::Error(QStringLiteral("ORA-00955: sequence %1 cannot be created (%2)").arg(dottedName, error));
}

void Dialect::setClock(std::function<QDateTime()> clock) { d->functions->setClock(std::move(clock)); }

// Ddl translations are not counted because they are never stored; ignored statements are stored
// unless translate() throws.
int Dialect::cacheSize() const { return static_cast<int>(d->cache.size()); }

void Dialect::clearCache() {
    // the catalog notices schema changes by itself (schema version) on the next translation
    d->cache.clear();
}

}  // namespace ora
