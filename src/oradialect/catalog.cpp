/*
 * Answers questions about the tables, views and columns of a SQLite connection from a cache filled
 * on demand. The name list is read in one go by loadNames, while column details are read table by
 * table in table(). Both live until invalidate() drops them, which refresh() does when the schema
 * version has moved, so a caller should run refresh() before a round of lookups and keep no Table
 * pointer across it.
 */
#include "oradialect/catalog.h"

#include <sqlite3.h>

#include "oradialect/tokenizer.h"

namespace ora {

// The first matching group wins, by substring: VARCHAR2(30) contains CHAR and is Text, TIMESTAMP
// contains TIME and is Date, NUMBER(10) contains NUM and is Number.
ast::Type typeOfDeclared(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ast::Type::Text;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return ast::Type::Date;
    if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("INT")) || t.contains(QLatin1String("REAL")) ||
        t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("DEC")))
        return ast::Type::Number;
    return ast::Type::Unknown;
}

SqliteCatalog::SqliteCatalog(sqlite3* db, std::function<bool(const QString&)> isFunction)
    : db_(db), isFunction_(std::move(isFunction)) {}

SqliteCatalog::~SqliteCatalog() { sqlite3_finalize(version_); }

// Setting the version to -1 makes the next refresh() report a change whatever it reads. Table
// pointers handed out earlier dangle after this.
void SqliteCatalog::invalidate() {
    namesLoaded_ = false;
    byUpperName_.clear();
    byShortName_.clear();
    tables_.clear();
    schemaVersion_ = -1;
}

bool SqliteCatalog::refresh() {
    // The statement is prepared once and kept for reuse. If that fails, the cache counts as stale
    // on every call and preparation is tried again next time.
    if (!version_ && sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &version_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(version_);
        version_ = nullptr;
        invalidate();
        return true;
    }
    int v = -1;
    if (sqlite3_step(version_) == SQLITE_ROW) v = sqlite3_column_int(version_, 0);
    // Without the reset the statement would stay active and keep its read transaction open.
    sqlite3_reset(version_);
    if (v == schemaVersion_ && v != -1) return false;
    invalidate();
    schemaVersion_ = v;
    return true;
}

void SqliteCatalog::loadNames() {
    // Set before the query, so a failed read leaves the maps empty and is not repeated until
    // invalidate().
    namesLoaded_ = true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", -1, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString upper = name.toUpper();
        byUpperName_.insert(upper, name);
        const qsizetype dot = upper.lastIndexOf(u'.');
        // The owner is part of the stored name: KAVRO_PEC.BOLETIM_ABATE is filed under
        // BOLETIM_ABATE, next to any same-named table of another owner.
        byShortName_[dot < 0 ? upper : upper.mid(dot + 1)].append(name);
    }
    sqlite3_finalize(st);
}

QString SqliteCatalog::resolveUnqualified(const QString& name) {
    if (!namesLoaded_) loadNames();
    const QString upper = name.toUpper();
    const auto exact = byUpperName_.constFind(upper);
    if (exact != byUpperName_.constEnd()) return exact.value();
    const QStringList candidates = byShortName_.value(upper);
    // A short name shared by two owners is ambiguous and gives an empty string, just like an
    // unknown one.
    return candidates.size() == 1 ? candidates.front() : QString();
}

const Catalog::Table* SqliteCatalog::table(const QString& storageName) {
    const auto direct = tables_.constFind(storageName);
    if (direct != tables_.constEnd()) return direct.value().get();
    const QString upper = storageName.toUpper();
    const auto cached = tables_.constFind(upper);
    if (cached != tables_.constEnd()) return cached.value().get();
    std::shared_ptr<Table> info;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = (QStringLiteral("PRAGMA table_info(") + quoteIdent(storageName) + u')').toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // An unknown table yields no rows, so info stays null, and that null is what marks the
            // table as absent.
            if (!info) {
                info = std::make_shared<Table>();
                info->name = storageName;
            }
            const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            // The size before the append is the zero-based position of this column.
            info->index.insert(col.toUpper(), static_cast<int>(info->columns.size()));
            info->columns << col;
            info->types.push_back(typeOfDeclared(QString::fromUtf8(declared ? declared : "")));
        }
    }
    sqlite3_finalize(st);
    if (info) {
        if (!namesLoaded_) loadNames();
        info->name = byUpperName_.value(upper, storageName);
    }
    // Absent tables are cached too, which spares repeated queries; the stored shared_ptr keeps the
    // returned pointer alive.
    tables_.insert(upper, info);
    return info.get();
}

}  // namespace ora
