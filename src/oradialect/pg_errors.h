#pragma once
// Oracle-style messages for PostgreSQL failures, from the fields of the server's error report.
#include <QString>

namespace ora {

struct Translation;

struct PgErrorReport {
    QString sqlstate;    // "23505"
    QString message;     // primary message
    QString detail;
    QString schema;      // object names the server reports, when it does
    QString table;
    QString column;
    QString constraint;
};

// The "ORA-nnnnn: ..." text of a failure; failed is the statement that failed, when known.
QString pgOracleMessage(const PgErrorReport& e, const Translation* failed = nullptr);

}  // namespace ora
