#pragma once
// The Oracle functions the translator accepts, with their arity and result type.
#include <QString>

#include "oradialect/ast.h"

namespace ora {

struct Builtin {
    enum class Kind : std::uint8_t { Scalar, Aggregate, Window, Special };
    enum class Result : std::uint8_t {
        Number, Text, Date, Unknown,
        FirstArg,      // MIN, MAX, NVL: the type of the first argument
        DateOrNumber,  // TRUNC, ROUND: a date for a date argument, else a number
    };
    const char* name;    // Oracle name, upper case
    int minArgs;
    int maxArgs;         // -1: any number
    Kind kind;
    Result result;
    const char* target;  // function that carries it out in SQLite
};

// nullptr when the name is not an Oracle function we emulate.
const Builtin* findBuiltin(const QString& upperName);

// The type a call returns, given its argument types.
ast::Type builtinResultType(const Builtin& b, const ast::Expr& call);

}  // namespace ora
