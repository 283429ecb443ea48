#pragma once
// Oracle-style messages for SQLite failures.
#include <QString>

struct sqlite3;

namespace ora {

struct Translation;

// See Dialect::oracleMessage. db is used to name the constraints and tables involved.
QString oracleMessageFor(sqlite3* db, int extendedCode, const QString& sqliteMessage, const Translation* failed);

}  // namespace ora
