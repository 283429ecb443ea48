#pragma once
// The ERP database's own objects on a PostgreSQL server (see server.cpp); not installed.
#include <QString>
#include <QStringList>

namespace db {
class Driver;
}

namespace erpdb {

// The unforeseen-error sentence of kavro.pkg_erro.mensagem_erro ("%1": the message's first
// line), in Portuguese.
extern const char* const kUnforeseenError;

// Creates the schemas and their tables (tablesDdl: the file's table definitions), the
// messages' translations (of `messages`, from the catalogs this program carries), the
// server functions, the accounting triggers and the version mark. Runs in the caller's
// transaction.
void createServerSchema(db::Driver& driver, const QString& tablesDdl, const QStringList& messages);
// The version in the mark of schema KAVRO, 0 without one.
int serverSchemaVersion(db::Driver& driver);
// The ERP's schemas, and whether the database holds any of them.
const QStringList& serverSchemas();
bool hasServerSchemas(db::Driver& driver);
void dropServerSchemas(db::Driver& driver);

}  // namespace erpdb
