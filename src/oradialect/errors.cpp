#include "oradialect/errors.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>

#include "oradialect/dialect.h"
#include "oradialect/functions.h"
#include "oradialect/tokenizer.h"

namespace ora {

namespace {

// A named constraint found in a table's CREATE TABLE text.
struct NamedConstraint {
    // Key stands for both PRIMARY KEY and UNIQUE, since a violation of either is reported as
    // ORA-00001.
    enum class Kind { Key, Foreign, Check } kind = Kind::Key;
    QString name;
    // Stays empty for a Check; SQLite's own message identifies that one, so no column match is
    // needed.
    QStringList columns;
    QString refTable;
};

// Cuts at the first dot: "KAVRO_PEC.BOLETIM_ABATE" gives "KAVRO_PEC", and a name without a dot
// gives an empty schema.
QString schemaOf(const QString& table) {
    const qsizetype dot = table.indexOf(u'.');
    return dot < 0 ? QString() : table.left(dot);
}

// "S.NAME" for a constraint of table S.T written without schema.
QString qualified(const QString& table, const QString& name) {
    // A dot means the name already carries its schema; adding another would double it.
    if (name.contains(u'.')) return name;
    const QString schema = schemaOf(table);
    return schema.isEmpty() ? name : schema + u'.' + name;
}

// Gives an empty text when the table is not found or the query cannot be prepared. constraintsOf
// then reports no constraints, and the callers fall back to names built from table and columns.
QString tableSql(sqlite3* db, const QString& table) {
    sqlite3_stmt* st = nullptr;
    QString sql;
    if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1,
                           &st, nullptr) == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    // Finalizing a null statement does nothing, so a failed prepare can take the same way out.
    sqlite3_finalize(st);
    return sql;
}

// Reads the CONSTRAINT clauses of a CREATE TABLE text (ours or any other) with our tokenizer.
std::vector<NamedConstraint> constraintsOf(sqlite3* db, const QString& table) {
    // Only constraints written with the word CONSTRAINT are collected. An unreadable or missing
    // table text gives an empty list, not an error, because this runs while another error is being
    // reported.
    std::vector<NamedConstraint> out;
    const QString sql = tableSql(db, table);
    std::vector<Token> toks;
    LexError err;
    if (sql.isEmpty() || !tokenize(sql, toks, err)) return out;
    // The first parenthesis opens the list of columns and constraints. If there is none, i ends
    // past the last token and the loop below does not run.
    size_t i = 0;
    while (i < toks.size() && !(toks[i].kind == TokKind::Op && toks[i].op == Op::LParen)) ++i;
    ++i;
    // These helpers check the index themselves, so the code below may look ahead past the last
    // token and simply get false or an empty name.
    auto isOp = [&](size_t k, Op op) { return k < toks.size() && toks[k].kind == TokKind::Op && toks[k].op == op; };
    auto isWord = [&](size_t k, const char* w) {
        // Quoted identifiers do not match, so a column named "CHECK" in quotes is not taken for
        // the keyword. The comparison is exact, with the words given in capitals.
        return k < toks.size() && toks[k].kind == TokKind::Ident && toks[k].text == QLatin1String(w);
    };
    auto nameAt = [&](size_t k) {
        return k < toks.size() && (toks[k].kind == TokKind::Ident || toks[k].kind == TokKind::QuotedIdent)
                   ? toks[k].text
                   : QString();
    };
    // Moves k just past the closing parenthesis, so the caller can go on with the next clause,
    // such as REFERENCES. Without an opening parenthesis k stays where it is and the list is
    // empty.
    auto columnList = [&](size_t& k) {
        QStringList cols;
        if (!isOp(k, Op::LParen)) return cols;
        ++k;
        while (k < toks.size() && !isOp(k, Op::RParen)) {
            if (!isOp(k, Op::Comma)) {
                const QString n = nameAt(k);
                // ASC and DESC may follow a column inside a key and are not columns.
                if (!n.isEmpty() && n != QLatin1String("ASC") && n != QLatin1String("DESC")) cols << n;
            }
            ++k;
        }
        ++k;
        return cols;
    };
    // one element of the table (a column or a table constraint), up to its comma
    while (i < toks.size() && toks[i].kind != TokKind::End) {
        // Finds the comma or closing parenthesis that ends this element. Depth keeps inner commas
        // from splitting it: in "PESO NUMBER(10,2), ..." the comma after 10 is at depth 1 and is
        // passed, the one after the parenthesis is at depth 0 and stops the scan.
        size_t end = i;
        int depth = 0;
        while (end < toks.size() && toks[end].kind != TokKind::End) {
            if (isOp(end, Op::LParen)) ++depth;
            if (isOp(end, Op::RParen)) {
                // A closing parenthesis at depth 0 belongs to the table's own list, so the last
                // element ends here.
                if (depth == 0) break;
                --depth;
            }
            if (depth == 0 && isOp(end, Op::Comma)) break;
            ++end;
        }
        // An element that starts with one of these words constrains the table and lists its
        // columns; otherwise its first token is a column name, and constraints written behind it
        // apply to that column.
        const bool tableLevel = isWord(i, "CONSTRAINT") || isWord(i, "PRIMARY") || isWord(i, "UNIQUE") ||
                                isWord(i, "FOREIGN") || isWord(i, "CHECK");
        const QString column = tableLevel ? QString() : nameAt(i);
        size_t k = tableLevel ? i : i + 1;
        while (k < end) {
            // Types, defaults, expressions and unnamed constraints are stepped over one token at a
            // time.
            if (!isWord(k, "CONSTRAINT")) {
                ++k;
                continue;
            }
            NamedConstraint c;
            c.name = nameAt(k + 1);
            k += 2;
            if (isWord(k, "PRIMARY") || isWord(k, "UNIQUE")) {
                c.kind = NamedConstraint::Kind::Key;
                // PRIMARY KEY takes two tokens and UNIQUE one; afterwards k must stand on the
                // parenthesis for columnList to read it.
                k += isWord(k, "PRIMARY") ? 2 : 1;
                c.columns = tableLevel ? columnList(k) : QStringList{column};
            } else if (isWord(k, "FOREIGN") || isWord(k, "REFERENCES")) {
                c.kind = NamedConstraint::Kind::Foreign;
                if (isWord(k, "FOREIGN")) {
                    k += 2;
                    c.columns = columnList(k);
                } else {
                    c.columns = {column};
                }
                if (isWord(k, "REFERENCES")) c.refTable = nameAt(k + 1);
            } else if (isWord(k, "CHECK")) {
                c.kind = NamedConstraint::Kind::Check;
            } else {
                // A named constraint of another sort, such as NOT NULL, is dropped. k has already
                // moved past the name, so the loop still advances.
                continue;
            }
            out.push_back(c);
        }
        i = end + 1;
        // What follows the closing parenthesis are table options, which hold no constraints.
        if (end < toks.size() && isOp(end, Op::RParen)) break;
    }
    return out;
}

// Makes column lists comparable without regard to case or order: (a, B) and (B, A) both become {A,
// B}.
QSet<QString> upperSet(const QStringList& list) {
    QSet<QString> s;
    for (const QString& x : list) s.insert(x.toUpper());
    return s;
}

// The name of the unique key over `columns` of `table`: a named constraint, a named
// unique index, or the table and columns themselves.
QString uniqueKeyName(sqlite3* db, const QString& table, const QStringList& columns) {
    // Constraints are tried before indexes, and the last resort is a made-up name such as
    // "S.T.A,B", so the message still says which columns clashed.
    const QSet<QString> wanted = upperSet(columns);
    for (const NamedConstraint& c : constraintsOf(db, table))
        if (c.kind == NamedConstraint::Kind::Key && upperSet(c.columns) == wanted) return qualified(table, c.name);
    sqlite3_stmt* st = nullptr;
    QString found;
    // Indexes that SQLite creates itself for a key have a NULL sql; leaving them out keeps their
    // internal names from the user. Grouping by index gives one row per index with its columns
    // joined by commas.
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, group_concat(i.name, ',') FROM sqlite_master m, pragma_index_info(m.name) i "
                           "WHERE m.type = 'index' AND m.tbl_name = ?1 COLLATE NOCASE AND m.sql IS NOT NULL "
                           "GROUP BY m.name",
                           -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString cols = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            if (upperSet(cols.split(u',')) == wanted) {
                found = qualified(table, name);
                break;
            }
        }
    }
    sqlite3_finalize(st);
    if (!found.isEmpty()) return found;
    return table + u'.' + columns.join(u',');
}

// One foreign key; columns are those of the child table, which holds the reference.
struct ForeignKey {
    QString child;
    QString parent;
    QStringList columns;
};

// Lists foreign keys by either end: an empty child or parent means no restriction on that side.
// constraintMessage uses it both ways, for the keys a table has and for the keys that point at it.
std::vector<ForeignKey> foreignKeys(sqlite3* db, const QString& child, const QString& parent) {
    std::vector<ForeignKey> out;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT m.name, f.\"table\", f.id, group_concat(f.\"from\", ',') "
        "FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table' "
        "AND (?1 IS NULL OR m.name = ?1 COLLATE NOCASE) AND (?2 IS NULL OR f.\"table\" = ?2 COLLATE NOCASE) "
        "GROUP BY m.name, f.id ORDER BY m.name, f.id";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray c = child.toUtf8();
        const QByteArray p = parent.toUtf8();
        // A parameter left unbound is NULL in SQLite, which switches off its condition through "IS
        // NULL OR".
        if (!child.isEmpty()) sqlite3_bind_text(st, 1, c.constData(), static_cast<int>(c.size()), SQLITE_TRANSIENT);
        if (!parent.isEmpty()) sqlite3_bind_text(st, 2, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ForeignKey fk;
            fk.child = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            fk.parent = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            fk.columns = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))).split(u',');
            out.push_back(fk);
        }
    }
    sqlite3_finalize(st);
    return out;
}

// Child tables that hold rows pointing anywhere; those are the ones a failed delete met.
std::vector<ForeignKey> withReferences(sqlite3* db, const std::vector<ForeignKey>& fks) {
    std::vector<ForeignKey> out;
    for (const ForeignKey& fk : fks) {
        QStringList conditions;
        // A composite key with a NULL in one of its columns refers to no parent row, so the
        // columns must be non-null together.
        for (const QString& c : fk.columns) conditions << quoteIdent(c) + QStringLiteral(" IS NOT NULL");
        // Both values go into one arg() call, so a percent sign with a digit in a table name is
        // not taken for the next placeholder.
        const QByteArray sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                   .arg(quoteIdent(fk.child), conditions.join(QLatin1String(" AND ")))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out.push_back(fk);
        sqlite3_finalize(st);
    }
    // When no table passes the test, the full list is better than an empty one: the message can
    // still name the keys involved.
    return out.empty() ? fks : out;
}

// Matches the key by its column set against the named constraints of the child table. An unnamed
// key is described instead, as in "S.CHILD.A,B -> S.PARENT".
QString foreignKeyName(sqlite3* db, const ForeignKey& fk) {
    const QSet<QString> cols = upperSet(fk.columns);
    for (const NamedConstraint& c : constraintsOf(db, fk.child))
        if (c.kind == NamedConstraint::Kind::Foreign && upperSet(c.columns) == cols && !c.name.isEmpty())
            return qualified(fk.child, c.name);
    return QStringLiteral("%1.%2 -> %3").arg(fk.child, fk.columns.join(u','), fk.parent);
}

// SQLite does not say which foreign key failed, so a message may have to list several candidates.
QString namesOf(sqlite3* db, const std::vector<ForeignKey>& fks) {
    QStringList names;
    for (const ForeignKey& fk : fks) names << foreignKeyName(db, fk);
    return names.join(QLatin1String(", "));
}

// "KAVRO_PEC.BOLETIM_ABATE.CODIGO_EMPRESA" -> table and column (the table name has a dot)
void splitColumn(const QString& full, QString& table, QString& column) {
    // Without a dot the whole text is taken as the column and the table becomes empty.
    const qsizetype dot = full.lastIndexOf(u'.');
    table = dot < 0 ? QString() : full.left(dot);
    column = dot < 0 ? full : full.mid(dot + 1);
}

// Writes the path as Oracle does: "S.T" and "C" become "S"."T"."C". Skipping empty parts means an
// unknown table leaves just the quoted column.
QString quotedPath(const QString& table, const QString& column) {
    QStringList parts;
    for (const QString& p : table.split(u'.', Qt::SkipEmptyParts)) parts << u'"' + p + u'"';
    parts << u'"' + column + u'"';
    return parts.join(u'.');
}

QString dottedQuoted(const QString& name) {
    QStringList parts;
    for (const QString& p : name.split(u'.')) parts << u'"' + p + u'"';
    return parts.join(u'.');
}

// SQLite puts the names it complains about after the first colon: "UNIQUE constraint failed:
// S.T.A, S.T.B" gives "S.T.A, S.T.B". Without a colon the result is empty.
QString afterColon(const QString& msg) {
    const qsizetype colon = msg.indexOf(QLatin1String(": "));
    return colon < 0 ? QString() : msg.mid(colon + 2).trimmed();
}

// False for an unknown statement, so callers then take their default wording. The verb is compared
// in capitals with the very start of the translated text.
bool isStatement(const Translation* t, const char* verb) {
    return t && t->sql.startsWith(QLatin1String(verb));
}

QString constraintMessage(sqlite3* db, int ext, const QString& msg, const Translation* failed) {
    // Needs the extended code; the plain SQLITE_CONSTRAINT does not tell the cases apart and ends
    // in the default branch.
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        QString table;
        QStringList cols;
        // The items name columns of one table, so it does no harm that table is set again by each
        // of them. "S.T.A, S.T.B" ends as table "S.T" with columns A and B.
        for (const QString& item : afterColon(msg).split(QLatin1String(", "))) {
            QString col;
            splitColumn(item, table, col);
            cols << col;
        }
        // CREATE SEQUENCE is a write to this table, so a duplicate row there means that the
        // sequence exists, not that user data clashed.
        if (table.compare(QLatin1String(kSequenceTable), Qt::CaseInsensitive) == 0)
            return QStringLiteral("ORA-00955: name is already used by an existing object");
        return QStringLiteral("ORA-00001: unique constraint (%1) violated").arg(uniqueKeyName(db, table, cols));
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        QString table, col;
        splitColumn(afterColon(msg), table, col);
        // Oracle has separate errors for updating to NULL and inserting NULL; an unknown statement
        // is reported as an insert.
        if (isStatement(failed, "UPDATE"))
            return QStringLiteral("ORA-01407: cannot update (%1) to NULL").arg(quotedPath(table, col));
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(quotedPath(table, col));
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString name = afterColon(msg);
        // SQLite's text for a check names no table, so the schema comes from the statement's
        // target. Without a target the name is left unqualified.
        const QString table = failed ? failed->target : QString();
        return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(qualified(table, name));
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        // The text for a foreign key failure names neither table nor key; without a target only
        // the general message is possible.
        const QString target = failed ? failed->target : QString();
        if (target.isEmpty())
            return QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
        // own holds the keys by which the target refers to others, children the keys by which
        // others refer to it.
        const std::vector<ForeignKey> own = foreignKeys(db, target, QString());
        const std::vector<ForeignKey> children = withReferences(db, foreignKeys(db, QString(), target));
        // A DELETE can fail only because of child rows, while an UPDATE can break either side. It
        // counts as the parent side just when the target has no foreign keys itself: an UPDATE of
        // a table with one own key and two children is reported as ORA-02291.
        const bool parentSide = isStatement(failed, "DELETE") || (isStatement(failed, "UPDATE") && own.empty());
        if (parentSide && !children.empty())
            return QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
                .arg(namesOf(db, children));
        if (!own.empty())
            return QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
                .arg(namesOf(db, own));
        // Reached when the target has no foreign keys of its own; if nothing refers to it either,
        // the table itself is named.
        return QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
            .arg(children.empty() ? target : namesOf(db, children));
    }
    default:
        return QStringLiteral("ORA-02290: check constraint violated (%1)").arg(msg);
    }
}

// SQLITE_ERROR covers many causes, so the wording is what tells them apart. An empty result means
// that the text was not recognised, and oracleMessageFor then uses its general message.
QString errorMessage(const QString& msg) {
    struct Pattern {
        const char* prefix;
        const char* format;
    };
    // The prefixes include the colon and space, so what remains after them is the bare name that
    // fills %1.
    static const Pattern patterns[] = {
        {"no such table: ", "ORA-00942: table or view does not exist (%1)"},
        {"no such view: ", "ORA-00942: table or view does not exist (%1)"},
        {"ambiguous column name: ", "ORA-00918: column ambiguously defined (%1)"},
        {"no such index: ", "ORA-01418: specified index does not exist (%1)"},
        {"no such savepoint: ", "ORA-01086: savepoint '%1' never established in this session"},
    };
    for (const Pattern& p : patterns)
        if (msg.startsWith(QLatin1String(p.prefix))) return QString::fromUtf8(p.format).arg(msg.mid(qstrlen(p.prefix)));
    // Oracle quotes each part of the identifier: "no such column: B.PESO" becomes ORA-00904:
    // "B"."PESO": invalid identifier.
    if (msg.startsWith(QLatin1String("no such column: ")) || msg.startsWith(QLatin1String("no such function: ")))
        return QStringLiteral("ORA-00904: %1: invalid identifier").arg(dottedQuoted(afterColon(msg)));
    // Static, so the expression is built once, at the first call that gets this far.
    static const QRegularExpression exists(QStringLiteral("^(table|index|view) (.+) already exists$"));
    if (const auto m = exists.match(msg); m.hasMatch())
        return QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(m.captured(2));
    static const QRegularExpression wrongArgs(QStringLiteral("^wrong number of arguments to function (.+)\\(\\)$"));
    if (const auto m = wrongArgs.match(msg); m.hasMatch())
        return QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call to '%1'").arg(m.captured(1));
    if (msg.contains(QLatin1String("do not have the same number of result columns")))
        return QStringLiteral("ORA-01789: query block has incorrect number of result columns");
    if (msg.startsWith(QLatin1String("sub-select returns")))
        return QStringLiteral("ORA-00913: too many values (%1)").arg(msg);
    if (msg.contains(QLatin1String("misuse of aggregate")) || msg.contains(QLatin1String("aggregate functions are not allowed")))
        return QStringLiteral("ORA-00934: group function is not allowed here (%1)").arg(msg);
    if (msg == QLatin1String("integer overflow")) return QStringLiteral("ORA-01426: numeric overflow");
    if (msg.startsWith(QLatin1String("too many columns")))
        return QStringLiteral("ORA-01792: maximum number of columns in a table or view is exceeded (%1)").arg(msg);
    if (msg.startsWith(QLatin1String("too many terms")) || msg.startsWith(QLatin1String("too many SQL variables")) ||
        msg.startsWith(QLatin1String("too many arguments")))
        return QStringLiteral("ORA-03001: unimplemented feature: statement too large for the database engine (%1)").arg(msg);
    if (msg == QLatin1String("parser stack overflow") || msg.startsWith(QLatin1String("Expression tree is too large")))
        return QStringLiteral("ORA-03001: unimplemented feature: statement nested too deeply for the database engine (%1)")
            .arg(msg);
    if (msg == QLatin1String("datatype mismatch")) return QStringLiteral("ORA-00932: inconsistent datatypes");
    // SQLite puts the place first, as in near "FROM": syntax error, so the end of the text is
    // tested.
    if (msg.endsWith(QLatin1String("syntax error")))
        return QStringLiteral("ORA-00900: invalid SQL statement (%1)").arg(msg);
    return QString();
}

}  // namespace

QString oracleMessageFor(sqlite3* db, int ext, const QString& msg, const Translation* failed) {
    // Tested before the code, so that a text already in Oracle's form passes through whatever code
    // came with it.
    if (msg.startsWith(QLatin1String("ORA-"))) return msg;
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT. The full code is still passed on, because
    // constraintMessage needs the detail.
    switch (ext & 0xff) {
    case SQLITE_CONSTRAINT: return constraintMessage(db, ext, msg, failed);
    case SQLITE_ERROR: {
        const QString m = errorMessage(msg);
        if (!m.isEmpty()) return m;
        break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // The engine locks the whole database for writing: another session is writing.
        return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired "
                              "(database busy: another session is writing, try again)");
    case SQLITE_READONLY: return QStringLiteral("ORA-16000: database open for read-only access (%1)").arg(msg);
    case SQLITE_FULL: return QStringLiteral("ORA-01653: unable to extend table (%1)").arg(msg);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("ORA-01578: ORACLE data block corrupted (%1)").arg(msg);
    case SQLITE_TOOBIG: return QStringLiteral("ORA-01489: result of string concatenation is too long");
    case SQLITE_MISMATCH: return QStringLiteral("ORA-00932: inconsistent datatypes (%1)").arg(msg);
    case SQLITE_RANGE: return QStringLiteral("ORA-01006: bind variable does not exist");
    case SQLITE_NOMEM: return QStringLiteral("ORA-04030: out of process memory");
    case SQLITE_INTERRUPT: return QStringLiteral("ORA-01013: user requested cancel of current operation");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: return QStringLiteral("ORA-01114: IO error writing block to file (%1)").arg(msg);
    default: break;
    }
    // Keeps the extended code and SQLite's own text, so an unmapped error can still be traced. The
    // text is filled in last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("ORA-00600: internal error code, arguments: [%1], [%2]").arg(ext).arg(msg);
}

}  // namespace ora
