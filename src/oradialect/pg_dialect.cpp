/*
 * Translates Oracle texts to PostgreSQL and keeps the results in a cache keyed by the exact source
 * string. On a miss, translate() passes build() to parseAndBuild as the callback that turns the
 * parsed statement into a Translation. build() writes sequence DDL itself and leaves other
 * statements to buildTranslation with a PgPrinter. A DDL result is not stored and empties the
 * cache, because the entries were built with the catalog as it stood before.
 */
#include "oradialect/pg_dialect.h"

#include "oradialect/pg_printer.h"
#include "oradialect/tokenizer.h"
#include "oradialect/translate.h"
#include "platform/core/error.h"

namespace ora {

namespace {

constexpr int kMaxCachedTranslations = 4096;

// "CREATE SCHEMA IF NOT EXISTS "S"; " for an object named "S.NAME".
QString schemaFor(const QString& storageName) {
    // A name without a dot gives an empty string, so callers can prepend the result
    // unconditionally.
    const qsizetype dot = storageName.indexOf(u'.');
    if (dot < 0) return QString();
    return QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1; ").arg(quoteIdent(QStringView(storageName).left(dot)));
}

// Quotes each side of the first dot separately: HR.EMP becomes "HR"."EMP", while quoting it whole
// would name a single object with a dot in it.
QString qualified(const QString& storageName) {
    const qsizetype dot = storageName.indexOf(u'.');
    if (dot < 0) return quoteIdent(storageName);
    return quoteIdent(QStringView(storageName).left(dot)) + u'.' + quoteIdent(QStringView(storageName).mid(dot + 1));
}

}  // namespace

PgDialect::PgDialect(Catalog& catalog) : catalog_(catalog) {}
PgDialect::~PgDialect() = default;

std::shared_ptr<const Translation> PgDialect::build(const ast::Statement* s) {
    auto t = std::make_shared<Translation>();
    switch (s->kind) {
    case ast::StmtKind::CreateSequence: {
        const ast::CreateSequence* cs = s->createSequence;
        t->kind = Translation::Kind::Ddl;
        t->target = cs->name;
        t->sql = schemaFor(cs->name) + QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY %3")
                                           .arg(qualified(cs->name))
                                           .arg(cs->start)
                                           .arg(cs->increment);
        return t;
    }
    case ast::StmtKind::DropSequence:
        t->kind = Translation::Kind::Ddl;
        t->target = s->objectName;
        t->sql = QStringLiteral("DROP SEQUENCE %1").arg(qualified(s->objectName));
        return t;
    default: break;
    }
    auto built = buildTranslation(s, [] { return std::make_unique<PgPrinter>(); });
    if (built->kind == Translation::Kind::Ddl) {
        // PostgreSQL accepts no parameters in DDL, so the text is refused here, before it reaches
        // the server.
        if (!built->paramNames.isEmpty())
            throw core::Error(QStringLiteral("ORA-01027: bind variables not allowed for data definition operations"));
        if (s->kind == ast::StmtKind::CreateTable) built->sql.prepend(schemaFor(s->createTable->table));
        if (s->kind == ast::StmtKind::CreateView) built->sql.prepend(schemaFor(s->createView->name));
    }
    return built;
}

std::shared_ptr<const Translation> PgDialect::translate(const QString& oracleText) {
    const auto hit = cache_.constFind(oracleText);
    if (hit != cache_.constEnd()) return hit.value();
    // If parsing or build() throws, nothing is stored and the same text is parsed again next time.
    std::shared_ptr<const Translation> result =
        parseAndBuild(oracleText, catalog_, [this](const ast::Statement* st) { return build(st); });
    if (result->kind == Translation::Kind::Ddl) {
        cache_.clear();
        return result;
    }
    // There is no eviction by age: the 4097th distinct text empties the cache and is then stored
    // alone. Callers still holding a Translation keep it through their shared_ptr.
    if (cache_.size() >= kMaxCachedTranslations) cache_.clear();
    cache_.insert(oracleText, result);
    return result;
}

void PgDialect::clearCache() { cache_.clear(); }

}  // namespace ora
