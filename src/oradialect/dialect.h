#pragma once
// The host's Oracle SQL on an embedded SQLite connection.
//
// One Dialect serves one sqlite3 connection: it installs the SQL functions that give
// Oracle's meaning (NVL, DECODE, TO_CHAR, TO_DATE, TRUNC, division, concatenation,
// sequences ...), translates Oracle statement texts into SQLite texts (cached by text),
// knows the package functions and procedures that the database side registered, and
// turns SQLite errors into Oracle-style messages.
//
// Storage conventions shared with the database side (erpdb) and the driver:
//  * every schema table lives in the one database file as a table named
//    "SCHEMA.TABLE" (upper case, dot included, always quoted in SQLite text);
//    an unaliased schema-qualified table gets its own name as alias, so that
//    BOLETIM_ABATE.DATA keeps working;
//  * dates are stored as text 'YYYY-MM-DD HH:MM:SS' (they compare in order);
//  * '' is NULL: literals translate to NULL, the driver binds empty texts as NULL;
//  * numbers are SQLite INTEGER or REAL; division never truncates.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/export.h"

struct sqlite3;

namespace ora {

// One translated statement.
struct KAVRO_EXPORT Translation {
    enum class Kind {
        Query,    // returns rows
        Dml,      // INSERT / UPDATE / DELETE / MERGE
        Block,    // BEGIN ... END; see steps
        Ddl,      // CREATE / DROP ...
        Ignored,  // accepted and ignored (SET ROLE ..., a text of comments only)
    };
    struct Step;

    Kind kind = Kind::Query;
    QString sql;             // SQLite text; parameters as ?1, ?2 ... in paramNames order
    QStringList paramNames;  // distinct names, upper case, without the colon (":1" -> "1")
    QStringList columnNames; // result columns named as Oracle names them (queries only)
    QString target;          // table written by a DML statement ("KAVRO_PEC.BOLETIM_ABATE")
    std::vector<Step> steps; // blocks only
};

struct KAVRO_EXPORT Translation::Step {
    enum class Kind { Call, Statement, Commit, Rollback, Null };
    Kind kind = Kind::Null;
    QString routine;         // Call: upper-case dotted name, "KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE"
    // Call: a query "SELECT arg1, arg2 ..." giving the argument values in one row
    // (empty when the call has no arguments). Statement: the statement itself.
    std::shared_ptr<const Translation> body;
};

using SqlFunction = std::function<QVariant(const QVariantList& args)>;

class KAVRO_EXPORT Dialect {
public:
    // Installs the Oracle functions on db (which must outlive the Dialect) and sets the
    // connection up as Oracle needs it: LIKE tells capitals apart (case_sensitive_like) and
    // a double-quoted name is always an identifier, never a text (DQS off).
    explicit Dialect(sqlite3* db);
    ~Dialect();
    Dialect(const Dialect&) = delete;
    Dialect& operator=(const Dialect&) = delete;

    // Translates one Oracle statement or anonymous block. Cached by text. Throws
    // core::Error naming the construct and its position when the text cannot be translated;
    // its message is Oracle's ("ORA-00907: missing right parenthesis (line 2, column 9,
    // near \"FROM\")"; a block that cannot be parsed gives "ORA-06550: line L, column C: ...").
    std::shared_ptr<const Translation> translate(const QString& oracleText);

    // A function callable from SQL by its dotted name, with or without parentheses when
    // it takes no arguments: registerFunction("KAVRO.PKG_KAVRO.GET_EMPRESA", 0, fn).
    // nArgs -1 accepts any count. Clears the translation cache.
    void registerFunction(const QString& dottedName, int nArgs, SqlFunction fn);
    bool isFunction(const QString& dottedName) const;

    // The message Oracle would give for a failed SQLite call (extended result code and
    // sqlite3_errmsg text), e.g. "ORA-00001: unique constraint (KAVRO_PEC.X) violated".
    // The translation is the statement that failed, when known (to name its target).
    QString oracleMessage(int extendedCode, const QString& sqliteMessage,
                          const Translation* failed = nullptr) const;

    // The message Oracle gives for a block that calls a procedure nobody registered:
    // "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'X.Y' must be declared".
    static QString undeclaredRoutineMessage(const QString& routine);

    // Sequences: "SCHEMA.NAME.NEXTVAL" hands out increasing values that are never handed
    // out twice by this connection, even when the transaction that took them rolls back.
    // Creating a sequence that exists keeps its counter. Counters live in the table
    // "ORA$SEQUENCES" of the database (created on first use); CREATE SEQUENCE / DROP SEQUENCE
    // statements translate to writes of that table.
    void createSequence(const QString& dottedName, qint64 startWith = 1);

    // The clock behind SYSDATE (tests move it; the default is the local clock).
    void setClock(std::function<QDateTime()> clock);

    // Statistics of the translation cache (for the benchmark and tests). The cache is
    // dropped when a DDL statement is translated and when registerFunction is called;
    // call clearCache() after changing the schema by other means.
    int cacheSize() const;
    void clearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace ora
