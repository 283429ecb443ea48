#pragma once
// The host's Oracle SQL on a PostgreSQL server: the same tokenizer, parser and rewrite passes
// as on SQLite, printed by PgPrinter. The functions the printed text calls live on the server
// in schema ORA (serverFunctions(), installed by the driver when the server lacks them).
#include <QHash>
#include <QString>
#include <memory>

#include "oradialect/dialect.h"
#include "platform/core/export.h"

namespace ora {

class Catalog;
namespace ast {
struct Statement;
}

class KAVRO_EXPORT PgDialect {
public:
    // catalog: the server's tables as "SCHEMA.TABLE"; it must outlive the dialect.
    explicit PgDialect(Catalog& catalog);
    ~PgDialect();
    PgDialect(const PgDialect&) = delete;
    PgDialect& operator=(const PgDialect&) = delete;

    // As Dialect::translate. DDL texts may hold several statements (a schema is created with
    // its first table) and take no parameters.
    std::shared_ptr<const Translation> translate(const QString& oracleText);
    void clearCache();
    int cacheSize() const { return static_cast<int>(cache_.size()); }

    // The script that creates schema ORA and its functions; safe to run concurrently.
    static QString serverFunctions();
    static int serverFunctionsVersion();

private:
    std::shared_ptr<const Translation> build(const ast::Statement* s);
    Catalog& catalog_;
    QHash<QString, std::shared_ptr<const Translation>> cache_;
};

}  // namespace ora
