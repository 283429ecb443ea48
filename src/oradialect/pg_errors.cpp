/*
 * Rewrites a PostgreSQL error report as an Oracle message, chosen mainly by SQLSTATE. The tests
 * run from top to bottom and the first match returns, so a state without a test falls through to
 * ORA-00600. Constraint and column names come from the report's own fields. Where Oracle's text
 * alone would lose detail, the server's message is added in parentheses. The failed translation
 * matters only for NOT NULL violations.
 */
#include "oradialect/pg_errors.h"

#include "oradialect/dialect.h"

namespace ora {

namespace {

// The schema public is PostgreSQL's default and is left out: HR and PK_EMP give HR.PK_EMP, public
// and PK_EMP give PK_EMP.
QString dotted(const QString& schema, const QString& name) {
    if (schema.isEmpty() || schema == QLatin1String("public")) return name;
    return schema + u'.' + name;
}

// Empty schema and table parts are skipped, but the column is always appended: HR, EMP, NAME give
// "HR"."EMP"."NAME".
QString quotedPath(const PgErrorReport& e) {
    QStringList parts;
    if (!e.schema.isEmpty() && e.schema != QLatin1String("public")) parts << u'"' + e.schema + u'"';
    if (!e.table.isEmpty()) parts << u'"' + e.table + u'"';
    parts << u'"' + e.column + u'"';
    return parts.join(u'.');
}

// Tests the printed PostgreSQL text, not the Oracle source. A null translation counts as not an
// update, so the caller then reports the insert form.
bool isUpdate(const Translation* t) {
    return t && t->sql.startsWith(QLatin1String("UPDATE"));
}

}  // namespace

QString pgOracleMessage(const PgErrorReport& e, const Translation* failed) {
    // our server functions raise Oracle's own texts
    if (e.message.startsWith(QLatin1String("ORA-"))) return e.message;
    // Those texts have to return before the state is examined: RAISE EXCEPTION without an explicit
    // code reports P0001, which would end as ORA-00600 below.
    const QString& s = e.sqlstate;
    if (s == QLatin1String("23505"))
        return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(dotted(e.schema, e.constraint));
    if (s == QLatin1String("23503")) {
        const QString name = dotted(e.schema, e.constraint);
        // PostgreSQL uses 23503 for both directions of a foreign key, and only the detail tells
        // them apart. "Key (id)=(5) is still referenced from table ..." means a parent row has
        // children; other details are taken as a missing parent. The match relies on English
        // server messages.
        if (e.detail.contains(QLatin1String("still referenced")))
            return QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found").arg(name);
        return QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found").arg(name);
    }
    if (s == QLatin1String("23502")) {
        if (isUpdate(failed)) return QStringLiteral("ORA-01407: cannot update (%1) to NULL").arg(quotedPath(e));
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(quotedPath(e));
    }
    if (s == QLatin1String("23514"))
        return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(dotted(e.schema, e.constraint));
    // For an overlong value the server names the type, not the column, so its message fills the
    // parentheses where Oracle puts the column.
    if (s == QLatin1String("22001"))
        return QStringLiteral("ORA-12899: value too large for column (%1)").arg(e.message);
    if (s == QLatin1String("22003"))
        return QStringLiteral("ORA-01438: value larger than specified precision allowed for this column (%1)")
            .arg(e.message);
    if (s == QLatin1String("22012")) return QStringLiteral("ORA-01476: divisor is equal to zero");
    if (s == QLatin1String("22P02")) return QStringLiteral("ORA-01722: invalid number (%1)").arg(e.message);
    if (s == QLatin1String("22007") || s == QLatin1String("22008"))
        return QStringLiteral("ORA-01861: literal does not match format string (%1)").arg(e.message);
    if (s == QLatin1String("40P01")) return QStringLiteral("ORA-00060: deadlock detected while waiting for resource");
    if (s == QLatin1String("55P03"))
        return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    if (s == QLatin1String("40001"))
        return QStringLiteral("ORA-08177: can't serialize access for this transaction");
    if (s == QLatin1String("57014")) return QStringLiteral("ORA-01013: user requested cancel of current operation");
    // Class 08 is matched by prefix since all of it concerns connections. Class 57 also contains
    // the cancel code 57014, so its shutdown and startup codes are listed singly.
    if (s.startsWith(QLatin1String("08")) || s == QLatin1String("57P01") || s == QLatin1String("57P02") ||
        s == QLatin1String("57P03"))
        return QStringLiteral("ORA-03113: end-of-file on communication channel (%1)").arg(e.message);
    if (s == QLatin1String("42P01")) return QStringLiteral("ORA-00942: table or view does not exist (%1)").arg(e.message);
    // Oracle reports an unknown function as an invalid identifier too, so undefined column and
    // undefined function share one message.
    if (s == QLatin1String("42703") || s == QLatin1String("42883"))
        return QStringLiteral("ORA-00904: invalid identifier (%1)").arg(e.message);
    if (s == QLatin1String("42702")) return QStringLiteral("ORA-00918: column ambiguously defined (%1)").arg(e.message);
    if (s == QLatin1String("42P07") || s == QLatin1String("42710"))
        return QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(e.message);
    if (s == QLatin1String("42601")) return QStringLiteral("ORA-00900: invalid SQL statement (%1)").arg(e.message);
    if (s == QLatin1String("42501")) return QStringLiteral("ORA-01031: insufficient privileges (%1)").arg(e.message);
    if (s == QLatin1String("3B001"))
        return QStringLiteral("ORA-01086: savepoint never established in this session (%1)").arg(e.message);
    if (s == QLatin1String("42804") || s == QLatin1String("42846"))
        return QStringLiteral("ORA-00932: inconsistent datatypes (%1)").arg(e.message);
    if (s == QLatin1String("21000")) return QStringLiteral("ORA-01427: single-row subquery returns more than one row");
    if (s == QLatin1String("42803")) return QStringLiteral("ORA-00979: not a GROUP BY expression (%1)").arg(e.message);
    // The two-argument arg() substitutes in one pass, so a %1 or %2 inside the server's message
    // stays literal. State 0A000, for example, gives arguments: [0A000], [message].
    return QStringLiteral("ORA-00600: internal error code, arguments: [%1], [%2]").arg(s, e.message);
}

}  // namespace ora
