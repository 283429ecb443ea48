#pragma once
// An in-memory SQLite database speaking Oracle through ora::Dialect, run the way the driver
// runs statements: translate, bind by name (an empty text binds as NULL, dates as the stored
// text), step; blocks step by step; failures as the Oracle message.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "oradialect/dialect.h"

struct sqlite3;

namespace oratest {

using Row = QVariantList;
using Params = QVariantMap;  // names in any case

struct Result {
    QStringList columns;
    std::vector<Row> rows;
};

class OraDb {
public:
    OraDb();
    ~OraDb();

    ora::Dialect& dialect() { return *dialect_; }
    sqlite3* handle() const { return db_; }

    // Runs an Oracle statement or block; throws core::Error with the Oracle message.
    Result run(const QString& oracleSql, const Params& params = {});
    // The only value of a one-row, one-column query.
    QVariant value(const QString& oracleSql, const Params& params = {});
    // The Oracle message a statement fails with (empty when it succeeds).
    QString error(const QString& oracleSql, const Params& params = {});

    // Procedures called from blocks.
    using Procedure = std::function<void(const QVariantList& args)>;
    void addProcedure(const QString& dottedName, Procedure p) { procedures_.insert(dottedName.toUpper(), std::move(p)); }

    // Raw SQLite, for checks below the dialect.
    void exec(const char* sqliteSql);

private:
    Result runTranslation(const ora::Translation& t, const Params& params);

    sqlite3* db_ = nullptr;
    std::unique_ptr<ora::Dialect> dialect_;
    QHash<QString, Procedure> procedures_;
};

}  // namespace oratest
