/*
 * Tells whether an Oracle function name is emulated and what type a call to it returns. A constant
 * table gives each function its argument limits, kind, result rule and SQLite target, and a hash
 * built from it on first use serves the lookups. A caller finds the row with findBuiltin, then
 * passes it with the parsed call to builtinResultType, which derives the type from the row and,
 * for some rules, from the first argument. The argument limits are only stored here; neither
 * function compares them with a call.
 */
#include "oradialect/builtins.h"

#include <QHash>

namespace ora {

namespace {

using K = Builtin::Kind;
using R = Builtin::Result;

// Functions with the ORA_ prefix are ours (functions.cpp); the others are SQLite's own,
// whose meaning already matches Oracle's.
const Builtin kBuiltins[] = {
    {"NVL", 2, 2, K::Scalar, R::FirstArg, "ORA_NVL"},
    {"NVL2", 3, 3, K::Scalar, R::Unknown, "ORA_NVL2"},
    {"DECODE", 3, -1, K::Special, R::Unknown, ""},
    {"COALESCE", 2, -1, K::Scalar, R::FirstArg, "coalesce"},
    {"NULLIF", 2, 2, K::Scalar, R::FirstArg, "nullif"},
    {"GREATEST", 1, -1, K::Scalar, R::FirstArg, "ORA_GREATEST"},
    {"LEAST", 1, -1, K::Scalar, R::FirstArg, "ORA_LEAST"},
    {"TO_CHAR", 1, 3, K::Scalar, R::Text, "ORA_TO_CHAR"},
    {"TO_DATE", 1, 3, K::Scalar, R::Date, "ORA_TO_DATE"},
    {"TO_NUMBER", 1, 3, K::Scalar, R::Number, "ORA_TO_NUMBER"},
    {"TRUNC", 1, 2, K::Scalar, R::DateOrNumber, "ORA_TRUNC"},
    {"ROUND", 1, 2, K::Scalar, R::DateOrNumber, "ORA_ROUND"},
    {"MOD", 2, 2, K::Scalar, R::Number, "ORA_MOD"},
    {"CEIL", 1, 1, K::Scalar, R::Number, "ORA_CEIL"},
    {"FLOOR", 1, 1, K::Scalar, R::Number, "ORA_FLOOR"},
    {"ABS", 1, 1, K::Scalar, R::Number, "ORA_ABS"},
    {"SIGN", 1, 1, K::Scalar, R::Number, "ORA_SIGN"},
    {"POWER", 2, 2, K::Scalar, R::Number, "ORA_POWER"},
    {"SQRT", 1, 1, K::Scalar, R::Number, "ORA_SQRT"},
    {"EXP", 1, 1, K::Scalar, R::Number, "ORA_EXP"},
    {"LN", 1, 1, K::Scalar, R::Number, "ORA_LN"},
    {"LOG", 2, 2, K::Scalar, R::Number, "ORA_LOG"},
    {"SUBSTR", 2, 3, K::Scalar, R::Text, "ORA_SUBSTR"},
    {"INSTR", 2, 4, K::Scalar, R::Number, "ORA_INSTR"},
    {"LENGTH", 1, 1, K::Scalar, R::Number, "ORA_LENGTH"},
    {"UPPER", 1, 1, K::Scalar, R::Text, "ORA_UPPER"},
    {"LOWER", 1, 1, K::Scalar, R::Text, "ORA_LOWER"},
    {"INITCAP", 1, 1, K::Scalar, R::Text, "ORA_INITCAP"},
    {"LPAD", 2, 3, K::Scalar, R::Text, "ORA_LPAD"},
    {"RPAD", 2, 3, K::Scalar, R::Text, "ORA_RPAD"},
    {"LTRIM", 1, 2, K::Scalar, R::Text, "ORA_LTRIM"},
    {"RTRIM", 1, 2, K::Scalar, R::Text, "ORA_RTRIM"},
    {"REPLACE", 2, 3, K::Scalar, R::Text, "ORA_REPLACE"},
    {"TRANSLATE", 3, 3, K::Scalar, R::Text, "ORA_TRANSLATE"},
    {"CHR", 1, 1, K::Scalar, R::Text, "ORA_CHR"},
    {"ASCII", 1, 1, K::Scalar, R::Number, "ORA_ASCII"},
    {"CONCAT", 2, 2, K::Scalar, R::Text, "ORA_CONCAT"},
    {"ADD_MONTHS", 2, 2, K::Scalar, R::Date, "ORA_ADD_MONTHS"},
    {"LAST_DAY", 1, 1, K::Scalar, R::Date, "ORA_LAST_DAY"},
    {"MONTHS_BETWEEN", 2, 2, K::Scalar, R::Number, "ORA_MONTHS_BETWEEN"},
    {"COUNT", 0, 1, K::Aggregate, R::Number, "count"},
    {"SUM", 1, 1, K::Aggregate, R::Number, "sum"},
    {"AVG", 1, 1, K::Aggregate, R::Number, "avg"},
    {"MIN", 1, 1, K::Aggregate, R::FirstArg, "min"},
    {"MAX", 1, 1, K::Aggregate, R::FirstArg, "max"},
    {"ROW_NUMBER", 0, 0, K::Window, R::Number, "row_number"},
    {"RANK", 0, 0, K::Window, R::Number, "rank"},
    {"DENSE_RANK", 0, 0, K::Window, R::Number, "dense_rank"},
    {"PERCENT_RANK", 0, 0, K::Window, R::Number, "percent_rank"},
    {"CUME_DIST", 0, 0, K::Window, R::Number, "cume_dist"},
    {"NTILE", 1, 1, K::Window, R::Number, "ntile"},
    {"LAG", 1, 3, K::Window, R::FirstArg, "lag"},
    {"LEAD", 1, 3, K::Window, R::FirstArg, "lead"},
    {"FIRST_VALUE", 1, 1, K::Window, R::FirstArg, "first_value"},
    {"LAST_VALUE", 1, 1, K::Window, R::FirstArg, "last_value"},
    // Introduced by the parser and the rewrite passes.
    {"ORA_TRIM", 3, 3, K::Scalar, R::Text, "ORA_TRIM"},
    {"ORA_EXTRACT", 2, 2, K::Scalar, R::Number, "ORA_EXTRACT"},
    {"ORA_DATE_LITERAL", 1, 1, K::Special, R::Date, ""},
    {"ORA_SYSDATE", 0, 0, K::Special, R::Date, "ORA_SYSDATE"},
    {"ORA_NEXTVAL", 1, 1, K::Scalar, R::Number, "ORA_NEXTVAL"},
    {"ORA_CURRVAL", 1, 1, K::Scalar, R::Number, "ORA_CURRVAL"},
    {"ORA_ROWNUM_LIMIT", 2, 2, K::Scalar, R::Number, "ORA_ROWNUM_LIMIT"},
};

// The hash holds pointers into kBuiltins, which has static storage, so a returned row stays valid
// for the whole run and must not be deleted.
const QHash<QString, const Builtin*>& table() {
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static const QHash<QString, const Builtin*> t = [] {
        QHash<QString, const Builtin*> h;
        // insert() replaces an existing key, so a name listed twice in kBuiltins would silently
        // lose its earlier row.
        for (const Builtin& b : kBuiltins) h.insert(QString::fromLatin1(b.name), &b);
        return h;
    }();
    return t;
}

}  // namespace

// The match is exact: NVL is found, nvl gives nullptr, so the caller must fold the name to upper
// case first.
const Builtin* findBuiltin(const QString& upperName) { return table().value(upperName, nullptr); }

// Reads the types already stored in the argument nodes, so arguments must be typed before the call
// around them; nested calls are worked from the inside out.
ast::Type builtinResultType(const Builtin& b, const ast::Expr& call) {
    switch (b.result) {
    case R::Number: return ast::Type::Number;
    case R::Text: return ast::Type::Text;
    case R::Date: return ast::Type::Date;
    case R::Unknown: return ast::Type::Unknown;
    // The empty test guards front(), which is undefined on an empty vector; a first argument of
    // Unknown type makes the call Unknown too.
    case R::FirstArg:
        // as Oracle: NVL(a, b), GREATEST(a, ...) take the type of a
        return call.args.empty() ? ast::Type::Unknown : call.args.front()->type;
    // TRUNC of a Date is a Date; of an Unknown it stays Unknown, since the value may still turn
    // out to be a date; of a Number or Text it is a Number.
    case R::DateOrNumber:
        if (!call.args.empty() && call.args.front()->type == ast::Type::Date) return ast::Type::Date;
        if (!call.args.empty() && call.args.front()->type == ast::Type::Unknown) return ast::Type::Unknown;
        return ast::Type::Number;
    }
    return ast::Type::Unknown;
}

}  // namespace ora
