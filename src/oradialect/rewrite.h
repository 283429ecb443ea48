#pragma once
// Passes over a parsed statement that give it Oracle's meaning independently of the target
// engine: name resolution (schemas, implicit aliases, DUAL, pseudo-columns, result column
// names and types), sequences, package calls without parentheses, old-style outer joins and
// ROWNUM. A printer for an engine then only maps what is left.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "oradialect/ast.h"
#include "oradialect/tokenizer.h"

namespace ora {

// What the passes need to know about the database and the registered functions.
class Catalog {
public:
    struct Table {
        QString name;                   // storage name as the database spells it
        QStringList columns;            // in table order, as stored
        std::vector<ast::Type> types;   // from the declared types
        QHash<QString, int> index;      // upper-case column name -> position
    };
    virtual ~Catalog() = default;
    // A table or view by storage name, any case; nullptr when there is none.
    virtual const Table* table(const QString& storageName) = 0;
    // The storage name of a table written without schema: the name itself when such a table
    // exists, else the one "SCHEMA.NAME" there is; empty when there is none or several.
    virtual QString resolveUnqualified(const QString& name) = 0;
    // A function registered by the database side, by its upper-case (dotted) name.
    virtual bool isFunction(const QString& upperName) const = 0;
};

// A statement that parses but cannot be given a meaning (unknown function, bad use of
// ROWNUM or (+), star over a missing table ...).
struct RewriteError {
    QString code;
    QString message;
    ast::Pos pos;
};

struct PassContext {
    ast::Arena& arena;
    Catalog& catalog;
    QStringView source;
    const std::vector<Token>& tokens;
};

// SCHEMA.SEQ.NEXTVAL / CURRVAL become calls of the sequence functions.
void rewriteSequences(ast::Statement* s, PassContext& ctx);
// Dotted names of registered functions written without parentheses become calls, unless
// their first part is a correlation name of the statement (then they are columns).
void rewritePackageCalls(ast::Statement* s, PassContext& ctx);
// Binds tables and columns; see the file comment. Throws RewriteError.
void resolveNames(ast::Statement* s, PassContext& ctx);
// WHERE conditions with (+) become LEFT JOINs. Throws RewriteError.
void rewriteOuterJoins(ast::Statement* s, PassContext& ctx);
// ROWNUM conditions become row limits, ROWNUM values ROW_NUMBER(). Throws RewriteError.
void rewriteRownum(ast::Statement* s, PassContext& ctx);

// Runs the passes above in order.
void runPasses(ast::Statement* s, PassContext& ctx);

}  // namespace ora
