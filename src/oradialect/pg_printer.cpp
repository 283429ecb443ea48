#include "oradialect/pg_printer.h"

#include <QRegularExpression>

#include "oradialect/tokenizer.h"

namespace ora {

using namespace ast;

void PgPrinter::tableName(QString& out, const QString& storageName) { appendQualifiedIdent(out, storageName); }

void PgPrinter::tableRef(QString& out, const QString& storageName, const QString& alias) {
    tableName(out, storageName);
    // "S.T" stays the correlation name of an unaliased table, as on SQLite
    const QString& as = alias.isEmpty() ? storageName : alias;
    if (as != storageName || storageName.contains(u'.')) {
        out.append(QLatin1String(" AS "));
        appendIdent(out, as);
    }
}

void PgPrinter::indexName(QString& out, const QString& name) {
    // an index lives in its table's schema and is named without it
    const qsizetype dot = name.lastIndexOf(u'.');
    appendIdent(out, dot < 0 ? QStringView(name) : QStringView(name).mid(dot + 1));
}

void PgPrinter::registeredCall(const Expr* e, QString& out) {
    // A server function lives in its schema, a package's function named "PACKAGE.FUNCTION"
    // there. Its arguments arrive as texts, which it reads as Oracle would convert them.
    appendQualifiedIdent(out, e->text);
    out.append(u'(');
    for (size_t i = 0; i < e->args.size(); ++i) {
        if (i) out.append(QLatin1String(", "));
        out.append(QLatin1String("CAST("));
        expr(e->args[i], out);
        out.append(QLatin1String(" AS text)"));
    }
    out.append(u')');
}

void PgPrinter::paramRef(QString& out, int n) {
    out.append(u'$');
    out.append(QString::number(n));
}

void PgPrinter::function(QString& out, const char* target) {
    if (qstrcmp(target, "ORA_NVL") == 0) {
        out.append(QLatin1String("coalesce"));
        return;
    }
    if (qstrncmp(target, "ORA_", 4) == 0) out.append(QLatin1String("ora."));
    out.append(QLatin1String(target));
}

void PgPrinter::concatPiece(const Expr* e, QString& out) {
    // every piece as Oracle prints it in a text: numbers without trailing zeros, dates
    // in the session format, NULL as nothing
    if (e->kind == ExprKind::Null) {
        out.append(QLatin1String("NULL::text"));
        return;
    }
    out.append(QLatin1String("ora.ORA_STR("));
    expr(e, out);
    out.append(u')');
}

void PgPrinter::dateLiteral(QString& out, const QString& iso) {
    out.append(QLatin1String("TIMESTAMP "));
    out.append(quoteString(iso));
}

void PgPrinter::columnType(QString& out, const QString& oracleType) { out.append(pgColumnType(oracleType)); }
// Dates are timestamps there, not texts.
void PgPrinter::storedDayRange(QString&, const QString&, const QString&) {}

QLatin1String PgPrinter::fromSeparator(const std::vector<FromTerm>& terms) const {
    // An outer join of a list ("A, B LEFT JOIN C ON C.X = A.X", as the (+) joins become)
    // may name every table before it on SQLite, but only its own term here: the list as a
    // chain of cross joins lets it. Equal for inner and left joins; a right or full join
    // keeps the list.
    bool joined = false;
    for (const FromTerm& t : terms)
        for (const JoinStep& j : t.joins) {
            if (j.type == JoinType::Right || j.type == JoinType::Full) return QLatin1String(", ");
            joined = true;
        }
    return joined ? QLatin1String(" CROSS JOIN ") : QLatin1String(", ");
}

QLatin1String PgPrinter::sameOperator() const { return QLatin1String(" IS NOT DISTINCT FROM "); }
QLatin1String PgPrinter::noLimit() const { return QLatin1String("ALL"); }
QLatin1String PgPrinter::maxFunction() const { return QLatin1String("greatest"); }
QLatin1String PgPrinter::rowidName() const { return QLatin1String("ctid"); }
QLatin1String PgPrinter::anonymousAlias() const { return QLatin1String(" AS \"ORA$SUBQUERY\""); }

QString pgColumnType(const QString& oracleType) {
    const QString t = oracleType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^(\\w+(?: \\w+)?)\\s*(\\(([^)]*)\\))?"));
    const auto m = sized.match(t);
    const QString base = m.captured(1);
    QString args = m.captured(3);
    args.remove(QLatin1String(" BYTE")).remove(QLatin1String(" CHAR"));
    const QString sizedArgs = args.isEmpty() ? QString() : u'(' + args.trimmed() + u')';
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC") || base == QLatin1String("DECIMAL")) {
        // NUMBER(*, 0) and the like
        if (args.startsWith(u'*')) return QStringLiteral("NUMERIC");
        return QStringLiteral("NUMERIC") + sizedArgs;
    }
    if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") || base == QLatin1String("SMALLINT"))
        return QStringLiteral("NUMERIC(38)");
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")) ||
        base.startsWith(QLatin1String("BINARY_")))
        return QStringLiteral("DOUBLE PRECISION");
    if (base == QLatin1String("VARCHAR2") || base == QLatin1String("VARCHAR") || base == QLatin1String("NVARCHAR2"))
        return QStringLiteral("VARCHAR") + sizedArgs;
    if (base == QLatin1String("CHAR") || base == QLatin1String("NCHAR")) return QStringLiteral("CHAR") + sizedArgs;
    if (base == QLatin1String("DATE") || base == QLatin1String("TIMESTAMP")) return QStringLiteral("TIMESTAMP(0)");
    if (base == QLatin1String("CLOB") || base == QLatin1String("NCLOB") || base == QLatin1String("LONG"))
        return QStringLiteral("TEXT");
    if (base == QLatin1String("BLOB") || base == QLatin1String("RAW") || base == QLatin1String("LONG RAW"))
        return QStringLiteral("BYTEA");
    return oracleType;
}

}  // namespace ora
