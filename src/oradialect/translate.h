#pragma once
// The engine-independent half of a translation: tokenizer, parser and rewrite passes, then a
// printer of the target engine. Errors come out as the Oracle messages Dialect documents.
#include <functional>
#include <memory>

#include "oradialect/ast.h"
#include "oradialect/dialect.h"
#include "oradialect/rewrite.h"
#include "oradialect/sqlite_printer.h"

namespace ora {

using PrinterMaker = std::function<std::unique_ptr<SqlitePrinter>()>;

// Queries, DML, blocks and DDL (sequences are the caller's) printed by make()'s printers.
std::shared_ptr<Translation> buildTranslation(const ast::Statement* s, const PrinterMaker& make);

// Parses oracleText, resolves it against catalog and hands the statement to build.
std::shared_ptr<const Translation> parseAndBuild(
    const QString& oracleText, Catalog& catalog,
    const std::function<std::shared_ptr<const Translation>(const ast::Statement*)>& build);

}  // namespace ora
