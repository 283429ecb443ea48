#pragma once
// The tables and columns of a SQLite connection, as the rewrite passes see them. Cached;
// refresh() drops the cache when the schema changed since the last look.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "oradialect/rewrite.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ora {

class SqliteCatalog : public Catalog {
public:
    SqliteCatalog(sqlite3* db, std::function<bool(const QString&)> isFunction);
    ~SqliteCatalog() override;

    const Table* table(const QString& storageName) override;
    QString resolveUnqualified(const QString& name) override;
    bool isFunction(const QString& upperName) const override { return isFunction_(upperName); }

    // Checks the schema version; returns true when the cache was dropped.
    bool refresh();
    void invalidate();

private:
    void loadNames();

    sqlite3* db_;
    std::function<bool(const QString&)> isFunction_;
    sqlite3_stmt* version_ = nullptr;
    int schemaVersion_ = -1;
    bool namesLoaded_ = false;
    QHash<QString, QString> byUpperName_;       // "KAVRO_PEC.BOLETIM_ABATE" -> stored name
    QHash<QString, QStringList> byShortName_;   // "BOLETIM_ABATE" -> stored names
    QHash<QString, std::shared_ptr<Table>> tables_;  // upper name -> info (nullptr: absent)
};

// The value type of a declared column type ("NUMBER(10)", "VARCHAR2(30)", "DATE" ...).
ast::Type typeOfDeclared(const QString& declared);

}  // namespace ora
