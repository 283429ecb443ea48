/*
 * Turns the syntax tree that the rewrite passes leave behind into SQLite text, appending piece by
 * piece to one output string. The entry points for statements and queries walk the tree
 * recursively: queries print their selects, selects their FROM terms and conditions, and those
 * their expressions, which can hold queries again. Binding strength decides where parentheses go,
 * and the operand types decide where a conversion call such as ORA_NUM is wrapped around a value.
 * Parameters get their numbers in the order in which they are first printed, a state shared by the
 * whole walk. Constructs without a counterpart throw RewriteError, so a partly filled output
 * string must be dropped then. Small methods near the end hold the spellings that depend on the
 * engine.
 */
#include "oradialect/sqlite_printer.h"

#include <algorithm>

#include "oradialect/builtins.h"
#include "oradialect/oraformat.h"
#include "oradialect/rewrite.h"
#include "oradialect/tokenizer.h"

namespace ora {

using namespace ast;

namespace {

// Binds tighter than any operator. Given as the minimum precedence, it puts parentheses around
// each operator expression and leaves columns, literals and calls bare.
constexpr int kAtom = 10;
// SQLite allows 127 arguments per call; longer concatenations are nested.
constexpr size_t kMaxConcatArgs = 100;
// AND/OR chains are printed as a balanced tree so that SQLite's parser stays shallow.
constexpr size_t kFlatLogical = 8;

// Throws the same type as the rewrite passes, so one handler serves both. The noreturn mark lets
// callers go on without a return, as func() does when it uses its builtin pointer after the null
// check.
[[noreturn]] void raise(const char* code, const QString& message, Pos pos) {
    throw RewriteError{QString::fromLatin1(code), message, pos};
}

// The blanks are part of the text, so the caller adds none around the operator.
const char* compareText(CompareOp op) {
    switch (op) {
    case CompareOp::Eq: return " = ";
    case CompareOp::Ne: return " <> ";
    case CompareOp::Lt: return " < ";
    case CompareOp::Le: return " <= ";
    case CompareOp::Gt: return " > ";
    case CompareOp::Ge: return " >= ";
    }
    return " = ";
}

// A value Oracle would convert to a number when it meets one: texts, binds, and values
// whose type only the data tells. Columns keep their own affinity (and their indexes).
bool convertsToNumber(const Expr* e) {
    // A column is wrapped only when it is known to be text; one of Unknown type stays bare, while
    // a bind or a call of Unknown type is converted.
    if (e->kind == ExprKind::Null || e->kind == ExprKind::Number) return false;
    if (e->kind == ExprKind::Column) return e->type == Type::Text;
    return e->type == Type::Text || e->type == Type::Unknown;
}

// A bind counts whatever its type, because its value may arrive as text. Text columns are included
// here too; other values of Unknown type are left alone.
bool convertsToDate(const Expr* e) {
    return e->kind == ExprKind::Param || e->type == Type::Text;
}

}  // namespace

// Precedence of the printed form, from 1 for OR up to 7 for unary minus. A chain is judged by its
// first operator, so a chain must not mix levels: + with - is fine, + with * is not. Concatenation
// counts as an atom because chain() prints it as a function call.
int printPrecedence(const Expr* e) {
    switch (e->kind) {
    case ExprKind::Chain:
        switch (e->ops.front()) {
        case ChainOp::Or: return 1;
        case ChainOp::And: return 2;
        case ChainOp::Add:
        case ChainOp::Sub: return 5;
        case ChainOp::Mul:
        case ChainOp::Div: return 6;
        case ChainOp::Concat: return kAtom;
        }
        return kAtom;
    case ExprKind::Not: return 3;
    case ExprKind::Compare:
    case ExprKind::IsNull:
    case ExprKind::Between:
    case ExprKind::Like:
    case ExprKind::In: return 4;
    case ExprKind::Neg: return 7;
    default: return kAtom;
    }
}

// Gives a 1-based number to each distinct name: :a, :b, :a become 1, 2, 1. params_ keeps the names
// in that order, so the value for number n belongs to the name at position n - 1. Text printed
// into a side string takes numbers as well, so printing something and dropping it would leave an
// unused parameter.
int SqlitePrinter::param(const QString& name) {
    const auto it = paramIndex_.constFind(name);
    if (it != paramIndex_.constEnd()) return it.value();
    params_ << name;
    const int n = static_cast<int>(params_.size());
    paramIndex_.insert(name, n);
    return n;
}

QString SqlitePrinter::query(const Query* q) {
    QString out;
    out.reserve(1024);
    query(q, out);
    return out;
}

// Prints bare values with no FROM and no column aliases, unlike core(). Parameters in them join
// the same numbering.
QString SqlitePrinter::selectList(const std::vector<Expr*>& values) {
    QString out = QStringLiteral("SELECT ");
    list(values, out);
    return out;
}

void SqlitePrinter::list(const std::vector<Expr*>& items, QString& out) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.append(QLatin1String(", "));
        expr(items[i], out);
    }
}

// Clauses go out in the order SQLite's grammar asks for: WITH, the terms, ORDER BY, LIMIT, OFFSET.
// What follows the terms applies to the whole compound, so a limit that belongs to one term has to
// be handled inside queryTerm().
void SqlitePrinter::query(const Query* q, QString& out) {
    if (!q->with.empty()) {
        out.append(QLatin1String("WITH "));
        for (size_t i = 0; i < q->with.size(); ++i) {
            const Cte& c = q->with[i];
            if (i) out.append(QLatin1String(", "));
            appendIdent(out, c.name);
            if (!c.columns.isEmpty()) {
                out.append(QLatin1String(" ("));
                for (int k = 0; k < c.columns.size(); ++k) {
                    if (k) out.append(QLatin1String(", "));
                    appendIdent(out, c.columns[k]);
                }
                out.append(u')');
            }
            out.append(QLatin1String(" AS ("));
            query(c.query, out);
            out.append(u')');
        }
        out.append(u' ');
    }
    // Terms are written flat, with ops[i - 1] standing between terms i - 1 and i. SQLite groups
    // set operators from the left, so any other grouping must come in as a parenthesised term.
    const bool compound = q->terms.size() > 1;
    for (size_t i = 0; i < q->terms.size(); ++i) {
        if (i) {
            switch (q->ops[i - 1]) {
            case SetOp::Union: out.append(QLatin1String(" UNION ")); break;
            case SetOp::UnionAll: out.append(QLatin1String(" UNION ALL ")); break;
            case SetOp::Intersect: out.append(QLatin1String(" INTERSECT ")); break;
            case SetOp::Minus: out.append(QLatin1String(" EXCEPT ")); break;
            }
        }
        queryTerm(q->terms[i], compound, out);
    }
    if (!q->orderBy.empty()) {
        out.append(QLatin1String(" ORDER BY "));
        orderItems(q->orderBy, out);
    }
    // A lone select hands its ROWNUM limit up to become the LIMIT of this query; in a compound,
    // queryTerm() deals with it. The core pointer is null for a parenthesised term, whose own
    // query() call prints the limit inside the parentheses.
    const Expr* rownum = !compound && q->terms.front().core ? q->terms.front().core->rownumLimit : nullptr;
    // Both would need the single LIMIT clause that a SQLite select can have, so the combination is
    // refused.
    if (rownum && q->fetchFirst)
        raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM together with FETCH FIRST"), q->pos);
    if (rownum) {
        out.append(QLatin1String(" LIMIT "));
        expr(rownum, out);
    } else if (q->fetchFirst) {
        out.append(QLatin1String(" LIMIT "));
        // The row count can be any expression, so it passes through a function when the statement
        // runs: FETCH FIRST 5 gives LIMIT ORA_ROWNUM_LIMIT('<=', 5).
        function(out, "ORA_ROWNUM_LIMIT");
        out.append(QLatin1String("('<=', "));
        expr(q->fetchFirst, out);
        out.append(u')');
    } else if (q->offset) {
        // SQLite's grammar has no OFFSET without a LIMIT, so an offset alone needs a limit that
        // does not restrict anything.
        out.append(QLatin1String(" LIMIT "));
        out.append(noLimit());
    }
    if (q->offset) {
        out.append(QLatin1String(" OFFSET "));
        // The cast drops a fraction and the maximum lifts negative values: 2.7 skips 2 rows, -3
        // skips none.
        out.append(maxFunction());
        out.append(QLatin1String("(0, CAST("));
        expr(q->offset, out);
        out.append(QLatin1String(" AS INTEGER))"));
    }
}

// SQLite accepts neither parentheses around a member of a compound nor a LIMIT of its own there.
// Such a term becomes SELECT * FROM (...), which keeps its limit, ordering and grouping to itself.
void SqlitePrinter::queryTerm(const QueryTerm& t, bool compound, QString& out) {
    if (t.core) {
        if (compound && t.core->rownumLimit) {
            out.append(QLatin1String("SELECT * FROM ("));
            core(t.core, out);
            out.append(QLatin1String(" LIMIT "));
            expr(t.core->rownumLimit, out);
            out.append(u')');
            out.append(anonymousAlias());
        } else {
            core(t.core, out);
        }
        return;
    }
    const Query* p = t.paren;
    // A parenthesised plain select inside a compound can drop its parentheses without a change of
    // meaning. With a WITH, several terms, an ordering or a limit it cannot: A UNION (B MINUS C)
    // must print as A UNION SELECT * FROM (B EXCEPT C), or the EXCEPT would apply to the union.
    const bool simple = compound && p->with.empty() && p->terms.size() == 1 && p->terms.front().core &&
                        p->orderBy.empty() && !p->fetchFirst && !p->offset && !p->terms.front().core->rownumLimit;
    if (simple) {
        core(p->terms.front().core, out);
        return;
    }
    out.append(QLatin1String("SELECT * FROM ("));
    query(p, out);
    out.append(u')');
    out.append(anonymousAlias());
}

// Prints one select up to its HAVING. ORDER BY and the row limit are left to query() and
// queryTerm(), which know whether the select stands alone.
void SqlitePrinter::core(const Core* c, QString& out) {
    out.append(c->distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT "));
    for (size_t i = 0; i < c->items.size(); ++i) {
        const SelectItem& item = c->items[i];
        if (i) out.append(QLatin1String(", "));
        if (item.expr->kind == ExprKind::Star) {
            // Only the last part of a qualifier is written, so S.T.* prints as the star of T, the
            // name by which the FROM clause introduces the table.
            if (!item.expr->name.empty()) {
                appendIdent(out, item.expr->name.back().text);
                out.append(u'.');
            }
            out.append(u'*');
            continue;
        }
        expr(item.expr, out);
        // SQLite does not promise a column name for an expression without AS, so each item other
        // than a star carries the name stored with it. item.name must therefore be filled before
        // printing.
        out.append(QLatin1String(" AS "));
        appendIdent(out, item.name);
    }
    // Written unconditionally, so the FROM list must hold at least one term. A select from DUAL
    // meets this through the one-row subselect that fromItem() prints.
    out.append(QLatin1String(" FROM "));
    const QLatin1String separator = fromSeparator(c->from);
    for (size_t i = 0; i < c->from.size(); ++i) {
        if (i) out.append(separator);
        fromTerm(c->from[i], out);
    }
    if (c->where) {
        out.append(QLatin1String(" WHERE "));
        // Printed without outer parentheses although more AND terms may follow. That works because
        // impliedConditions() adds something only when the condition is an AND chain, a single
        // comparison or a single EXISTS; a top-level OR is one term that it ignores.
        expr(c->where, out);
        impliedConditions(c, c->where, out);
    }
    if (!c->groupBy.empty()) {
        out.append(QLatin1String(" GROUP BY "));
        list(c->groupBy, out);
    }
    if (c->having) {
        out.append(QLatin1String(" HAVING "));
        expr(c->having, out);
    }
}

// The terms themselves do not matter here: SQLite takes a comma between any of them.
QLatin1String SqlitePrinter::fromSeparator(const std::vector<FromTerm>&) const { return QLatin1String(", "); }

// Joins are written from left to right, each applying to everything before it in the term. ON wins
// over USING when both are set; natural and cross joins normally have neither.
void SqlitePrinter::fromTerm(const FromTerm& t, QString& out) {
    fromItem(t.base, out);
    for (const JoinStep& j : t.joins) {
        out.append(u' ');
        if (j.natural) out.append(QLatin1String("NATURAL "));
        switch (j.type) {
        case JoinType::Inner: out.append(QLatin1String("JOIN ")); break;
        case JoinType::Left: out.append(QLatin1String("LEFT JOIN ")); break;
        case JoinType::Right: out.append(QLatin1String("RIGHT JOIN ")); break;
        case JoinType::Full: out.append(QLatin1String("FULL JOIN ")); break;
        case JoinType::Cross: out.append(QLatin1String("CROSS JOIN ")); break;
        }
        fromItem(j.item, out);
        if (j.on) {
            out.append(QLatin1String(" ON "));
            expr(j.on, out);
        } else if (!j.usingColumns.isEmpty()) {
            out.append(QLatin1String(" USING ("));
            for (int k = 0; k < j.usingColumns.size(); ++k) {
                if (k) out.append(QLatin1String(", "));
                appendIdent(out, j.usingColumns[k]);
            }
            out.append(u')');
        }
    }
}

void SqlitePrinter::fromItem(const FromItem* it, QString& out) {
    switch (it->kind) {
    case FromKind::Table: tableRef(out, it->table, it->alias); return;
    // DUAL needs no real table: a subselect yields its one row with the value X in DUMMY. The
    // alias is printed without a check, so it must have been set by then.
    case FromKind::Dual:
        out.append(QLatin1String("(SELECT 'X' AS \"DUMMY\") AS "));
        appendIdent(out, it->alias);
        return;
    case FromKind::Subquery:
        out.append(u'(');
        query(it->query, out);
        out.append(u')');
        if (!it->alias.isEmpty()) {
            out.append(QLatin1String(" AS "));
            appendIdent(out, it->alias);
        } else {
            out.append(anonymousAlias());
        }
        return;
    // The parentheses keep a nested join together: in a LEFT JOIN (b JOIN c ON ...) the inner join
    // has to be formed first, otherwise rows of a without a match would be lost.
    case FromKind::Group:
        out.append(u'(');
        fromTerm(*it->group, out);
        out.append(u')');
        return;
    }
}

// Serves both the ORDER BY of a query and that of a window. SQLite takes NULL as the lowest value,
// the reverse of Oracle, so the position of NULLs is spelled out for each item, even when the
// statement leaves it open.
void SqlitePrinter::orderItems(const std::vector<OrderItem>& items, QString& out) {
    for (size_t i = 0; i < items.size(); ++i) {
        const OrderItem& o = items[i];
        if (i) out.append(QLatin1String(", "));
        expr(o.expr, out);
        if (o.desc) out.append(QLatin1String(" DESC"));
        // Oracle sorts NULLs as the highest value: last going up, first going down.
        const bool nullsFirst = o.nulls == OrderItem::Nulls::First ||
                                (o.nulls == OrderItem::Nulls::Default && o.desc);
        out.append(nullsFirst ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST"));
    }
}

// Prints e as one side of an operation whose other side has the type `against`. SQLite would
// compare a text literal with a number by storage class, so that '10' and 10 differ; with a number
// on the other side the text prints as ORA_NUM('10'). minPrec matters only for the unwrapped form,
// since a call needs no parentheses. Against Text or Unknown nothing is converted.
void SqlitePrinter::operand(const Expr* e, Type against, QString& out, int minPrec) {
    if (against == Type::Number && convertsToNumber(e)) {
        function(out, "ORA_NUM");
        out.append(u'(');
        expr(e, out);
        out.append(u')');
    } else if (against == Type::Date && convertsToDate(e)) {
        function(out, "ORA_TO_DATE");
        out.append(u'(');
        expr(e, out);
        out.append(u')');
    } else {
        expr(e, out, minPrec);
    }
}

// minPrec is the weakest binding the surrounding text tolerates without parentheses. In (a + b) *
// c the left factor is asked for with 6, the sum has 5, and so it is wrapped; in a * b + c the
// product has 6 where 5 is enough and stays bare.
void SqlitePrinter::expr(const Expr* e, QString& out, int minPrec) {
    const bool paren = printPrecedence(e) < minPrec;
    if (paren) out.append(u'(');
    switch (e->kind) {
    case ExprKind::Null: out.append(QLatin1String("NULL")); break;
    case ExprKind::Number:
        out.append(e->text);
        // A literal that ends in its decimal point gets a digit after it: 5. prints as 5.0.
        if (e->text.endsWith(u'.')) out.append(u'0');
        break;
    case ExprKind::String: out.append(quoteString(e->text)); break;
    case ExprKind::Param: paramRef(out, param(e->text)); break;
    case ExprKind::Column:
        // rewriteRownum() turns the uses it supports into row limits or ROW_NUMBER(). A ROWNUM
        // that still arrives here has no SQLite form.
        if (e->pseudo == Pseudo::Rownum)
            raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM in this position"), e->pos);
        if (e->pseudo == Pseudo::Rowid) {
            out.append(rowidName());
            break;
        }
        // rewriteOuterJoins() removes the marks it can turn into joins, so a mark left at this
        // point stands where no join can be made of it. Printing the bare column would silently
        // give an inner join.
        if (e->outerMark)
            raise("ORA-01719", QStringLiteral("outer join operator (+) not allowed here"), e->pos);
        for (size_t i = 0; i < e->name.size(); ++i) {
            if (i) out.append(u'.');
            // An unquoted ROWID as the last part of a name is the pseudo-column, as in T.ROWID,
            // and keeps its qualifier. A quoted "ROWID" is an ordinary column and goes through
            // appendIdent().
            if (i + 1 == e->name.size() && e->name[i].text == QLatin1String("ROWID") && !e->name[i].quoted) {
                out.append(rowidName());
            } else {
                appendIdent(out, e->name[i].text);
            }
        }
        break;
    case ExprKind::Star: out.append(u'*'); break;
    case ExprKind::Neg: {
        out.append(u'-');
        const Expr* a = e->args.front();
        if (convertsToNumber(a)) {
            function(out, "ORA_NUM");
            out.append(u'(');
            expr(a, out);
            out.append(u')');
        } else {
            // Asking for an atom also wraps a nested minus: -(-a) keeps its parentheses, because
            // two adjacent minus signs would start an SQL comment.
            expr(a, out, kAtom);
        }
        break;
    }
    case ExprKind::Not:
        out.append(QLatin1String("NOT "));
        // NOT binds more loosely than a comparison, so NOT a = b needs no parentheses, while an
        // AND, an OR or another NOT below it gets them.
        expr(e->args.front(), out, 4);
        break;
    case ExprKind::Chain: chain(e, out); break;
    case ExprKind::Compare: compare(e, out); break;
    case ExprKind::IsNull:
        expr(e->args.front(), out, 5);
        out.append(e->negated ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL"));
        break;
    case ExprKind::Between: {
        const Expr* a = e->args[0];
        const Expr* lo = e->args[1];
        const Expr* hi = e->args[2];
        // Each side is converted by the type of the others. For a bind of Unknown type BETWEEN 1
        // AND '9', t becomes Number from the lower bound, so the bind and '9' are both wrapped in
        // ORA_NUM and the 1 stays bare. When both bounds are typed, the lower one decides for the
        // tested value.
        Type t = a->type;
        if (t == Type::Unknown) t = lo->type != Type::Unknown ? lo->type : hi->type;
        operand(a, lo->type != Type::Unknown ? lo->type : hi->type, out, 5);
        out.append(e->negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN "));
        // Level 5 wraps a comparison or a logical chain inside a bound, so the AND that separates
        // the bounds cannot be mistaken for a logical one.
        operand(lo, t, out, 5);
        out.append(QLatin1String(" AND "));
        operand(hi, t, out, 5);
        break;
    }
    case ExprKind::Like:
        expr(e->args[0], out, 5);
        out.append(e->negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE "));
        expr(e->args[1], out, 5);
        if (e->args.size() > 2) {
            out.append(QLatin1String(" ESCAPE "));
            expr(e->args[2], out, 5);
        }
        break;
    case ExprKind::In: {
        const Expr* lhs = e->args.front();
        // The tested value is args[0] and the list starts at 1. The last list item with a known
        // type decides how the tested value is converted, while each item is converted by the type
        // of the tested value: with a numeric column n, n IN ('1', 2) prints ORA_NUM('1') and a
        // bare 2.
        Type listType = Type::Unknown;
        for (size_t i = 1; i < e->args.size(); ++i)
            if (e->args[i]->type != Type::Unknown) listType = e->args[i]->type;
        operand(lhs, listType, out, 5);
        out.append(e->negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN ("));
        if (e->query) {
            query(e->query, out);
        } else {
            for (size_t i = 1; i < e->args.size(); ++i) {
                if (i > 1) out.append(QLatin1String(", "));
                operand(e->args[i], lhs->type, out, 0);
            }
        }
        out.append(u')');
        break;
    }
    case ExprKind::Exists:
        out.append(QLatin1String("EXISTS ("));
        query(e->query, out);
        out.append(u')');
        break;
    case ExprKind::Subquery:
        out.append(u'(');
        query(e->query, out);
        out.append(u')');
        break;
    case ExprKind::Case:
        out.append(QLatin1String("CASE"));
        if (e->caseOperand) {
            out.append(u' ');
            expr(e->caseOperand, out);
        }
        // WHEN and THEN values alternate in args, so positions 0 and 1 form the first branch.
        // Without caseElse no ELSE is written and SQL yields NULL when no branch matches.
        for (size_t i = 0; i + 1 < e->args.size(); i += 2) {
            out.append(QLatin1String(" WHEN "));
            expr(e->args[i], out);
            out.append(QLatin1String(" THEN "));
            expr(e->args[i + 1], out);
        }
        if (e->caseElse) {
            out.append(QLatin1String(" ELSE "));
            expr(e->caseElse, out);
        }
        out.append(QLatin1String(" END"));
        break;
    case ExprKind::Func: func(e, out); break;
    case ExprKind::Tuple:
        out.append(u'(');
        list(e->args, out);
        out.append(u')');
        break;
    }
    if (paren) out.append(u')');
}

void SqlitePrinter::compare(const Expr* e, QString& out) {
    const Expr* lhs = e->args[0];
    if (e->quant != Quantifier::None) {
        // = ANY is IN, <> ALL is NOT IN; the other forms have no direct equivalent
        const bool in = e->quant == Quantifier::Any && e->cmp == CompareOp::Eq;
        const bool notIn = e->quant == Quantifier::All && e->cmp == CompareOp::Ne;
        // A comparison such as < ANY would need a different query, so it is refused instead of
        // being approximated.
        if (!in && !notIn)
            raise("ORA-03001", QStringLiteral("unimplemented feature: this comparison with ANY/ALL"), e->pos);
        expr(lhs, out, 5);
        out.append(in ? QLatin1String(" IN (") : QLatin1String(" NOT IN ("));
        if (e->query) {
            query(e->query, out);
        } else {
            for (size_t i = 1; i < e->args.size(); ++i) {
                if (i > 1) out.append(QLatin1String(", "));
                operand(e->args[i], lhs->type, out, 0);
            }
        }
        out.append(u')');
        return;
    }
    const Expr* rhs = e->args[1];
    // Each side is printed with the other side's type in view, so the conversion falls on the side
    // that needs it: a numeric column against '5' leaves the column bare, and usable for an index,
    // and wraps the literal. Two sides of Unknown type stay as they are.
    operand(lhs, rhs->type, out, 5);
    out.append(QLatin1String(compareText(e->cmp)));
    operand(rhs, lhs->type, out, 5);
}

// The first operator selects the branch for the whole chain. ops has one entry fewer than args:
// ops[i] stands between args[i] and args[i + 1].
void SqlitePrinter::chain(const Expr* e, QString& out) {
    const ChainOp first = e->ops.front();
    if (first == ChainOp::And || first == ChainOp::Or) {
        logical(e, 0, e->args.size(), out);
        return;
    }
    if (first == ChainOp::Concat) {
        // ORA_CONCAT skips NULLs and prints numbers as Oracle does; dates go through TO_CHAR.
        auto piece = [&](const Expr* a, QString& o) { concatPiece(a, o); };
        // Long chains are split into a shallow tree of calls (SQLite takes 127 arguments
        // per call and only a few dozen nested calls).
        std::vector<QString> level;
        level.reserve(e->args.size());
        for (const Expr* a : e->args) {
            QString p;
            piece(a, p);
            level.push_back(std::move(p));
        }
        // Each round joins runs of up to 100 neighbours into one call, which keeps their order:
        // 250 pieces become three calls with 100, 100 and 50 arguments, and the next round joins
        // those three. The loop body comes before the test so that a short chain also gets its one
        // call.
        do {
            std::vector<QString> next;
            for (size_t i = 0; i < level.size(); i += kMaxConcatArgs) {
                QString call;
                function(call, "ORA_CONCAT");
                call.append(u'(');
                for (size_t k = i; k < std::min(level.size(), i + kMaxConcatArgs); ++k) {
                    if (k > i) call.append(QLatin1String(", "));
                    call.append(level[k]);
                }
                call.append(u')');
                next.push_back(std::move(call));
            }
            level = std::move(next);
        } while (level.size() > 1);
        out.append(level.front());
        return;
    }
    // Holds the text of everything to the left of the current operator. Building it apart from
    // `out` allows a later operator to wrap that whole text in a call, which keeps the evaluation
    // from left to right.
    QString acc;
    if (first == ChainOp::Mul || first == ChainOp::Div) {
        operand(e->args[0], Type::Number, acc, 6);
        for (size_t i = 0; i < e->ops.size(); ++i) {
            const Expr* r = e->args[i + 1];
            if (e->ops[i] == ChainOp::Mul) {
                acc.append(QLatin1String(" * "));
                // The right factor needs a tighter binding than the left, so a * (b * c) keeps its
                // parentheses.
                operand(r, Type::Number, acc, 7);
            } else {
                // SQLite's own / drops the fraction between integers, giving 0 for 1 / 2 where
                // Oracle gives 0.5, so division is a function call. All text so far becomes its
                // first argument: a * b / c * d prints as ORA_DIV(a * b, c) * d.
                QString call;
                function(call, "ORA_DIV");
                call.append(u'(');
                call.append(acc);
                call.append(QLatin1String(", "));
                operand(r, Type::Number, call, 0);
                call.append(u')');
                acc = std::move(call);
            }
        }
        out.append(acc);
        return;
    }
    // + and -: numbers natively, dates through the date functions
    Type accType = e->args[0]->type;
    // accType follows the type of the text in acc, and a date at the start must not be wrapped in
    // ORA_NUM.
    if (accType == Type::Date) {
        expr(e->args[0], acc);
    } else {
        operand(e->args[0], Type::Number, acc, 5);
    }
    // The type of the left side is updated after a step that changes it, so later operators see
    // the right kind. For d2 - d1 + 1 the first step gives ORA_DATE_DIFF(d2, d1) and turns accType
    // into Number, and the second then appends a plain + 1.
    for (size_t i = 0; i < e->ops.size(); ++i) {
        const Expr* r = e->args[i + 1];
        const bool add = e->ops[i] == ChainOp::Add;
        if (accType == Type::Date && r->type == Type::Date && !add) {
            QString call;
            function(call, "ORA_DATE_DIFF");
            call.append(u'(');
            call.append(acc);
            call.append(QLatin1String(", "));
            expr(r, call);
            call.append(u')');
            acc = std::move(call);
            accType = Type::Number;
        } else if (accType == Type::Date) {
            QString call;
            function(call, "ORA_DATE_ADD");
            call.append(u'(');
            call.append(acc);
            // Subtracting days is adding their negative. The parentheses cover the whole operand
            // and keep signs apart: d - -1 prints ORA_DATE_ADD(d, -(-1)) and not two minus signs
            // in a row.
            call.append(add ? QLatin1String(", ") : QLatin1String(", -("));
            operand(r, Type::Number, call, 0);
            if (!add) call.append(u')');
            call.append(u')');
            acc = std::move(call);
        } else if (r->type == Type::Date && add) {
            // A number plus a date: the date has to be the first argument, so the sides swap, and
            // 1 + d becomes ORA_DATE_ADD(d, 1). From here on the sum counts as a date.
            QString call;
            function(call, "ORA_DATE_ADD");
            call.append(u'(');
            expr(r, call);
            call.append(QLatin1String(", "));
            call.append(acc);
            call.append(u')');
            acc = std::move(call);
            accType = Type::Date;
        } else {
            acc.append(add ? QLatin1String(" + ") : QLatin1String(" - "));
            // Level 6 keeps the parentheses of a sum on the right: a - (b - c) must not become a -
            // b - c.
            operand(r, Type::Number, acc, 6);
            accType = Type::Number;
        }
    }
    out.append(acc);
}

// Prints the operands from `from` up to but not including `to`; chain() starts it with the full
// range.
void SqlitePrinter::logical(const Expr* e, size_t from, size_t to, QString& out) {
    const QLatin1String op = e->ops.front() == ChainOp::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
    // One level above the chain's own, so that an OR inside an AND is wrapped, while an AND inside
    // an OR, which binds tighter anyway, stays bare.
    const int childPrec = e->ops.front() == ChainOp::And ? 3 : 2;
    if (to - from <= kFlatLogical) {
        for (size_t i = from; i < to; ++i) {
            if (i > from) out.append(op);
            expr(e->args[i], out, childPrec);
        }
        return;
    }
    // Halving makes the depth grow with the logarithm of the length: 20 terms split into 10 and
    // 10, then each of these into 5 and 5, which are printed flat. AND and OR are associative, so
    // the added parentheses do not change the result.
    const size_t mid = from + (to - from) / 2;
    out.append(u'(');
    logical(e, from, mid, out);
    out.append(u')');
    out.append(op);
    out.append(u'(');
    logical(e, mid, to, out);
    out.append(u')');
}

namespace {

// A value that stays the same for every row of the statement.
bool constantValue(const Expr* e) {
    // Columns, subqueries and registered functions are refused because they may differ from row to
    // row. A scalar builtin qualifies when all its arguments do, which holds for one without
    // arguments too.
    switch (e->kind) {
    case ExprKind::Param:
    case ExprKind::String:
    case ExprKind::Number: return true;
    case ExprKind::Func:
        if (e->funcKind != FuncKind::Builtin || e->over || e->starArg) return false;
        if (const Builtin* b = findBuiltin(e->text); !b || b->kind != Builtin::Kind::Scalar) return false;
        return std::all_of(e->args.begin(), e->args.end(), constantValue);
    default: return false;
    }
}

// TRUNC(date column) with the day's format.
const Expr* truncatedDateColumn(const Expr* e) {
    // Returns the column inside the call, or nullptr when the shape does not fit. Exactly one
    // argument is required: with a second one, such as a month format, the equal values would span
    // more than one day and the range built from them would lose rows.
    if (e->kind != ExprKind::Func || e->funcKind != FuncKind::Builtin || e->args.size() != 1 || e->over) return nullptr;
    const Builtin* b = findBuiltin(e->text);
    if (!b || QLatin1String(b->target) != QLatin1String("ORA_TRUNC")) return nullptr;
    const Expr* c = e->args.front();
    if (c->kind != ExprKind::Column || c->type != Type::Date || c->pseudo != Pseudo::None || c->outerMark)
        return nullptr;
    return c;
}

}  // namespace

namespace {

// Compares by identity, looking at the base and the joined items of each term but not inside
// parenthesised joins. A miss there costs only an additional condition, not a correct result.
bool fromItemOf(const Core* c, const FromItem* item) {
    for (const FromTerm& t : c->from) {
        if (t.base == item) return true;
        for (const JoinStep& j : t.joins)
            if (j.item == item) return true;
    }
    return false;
}

// A condition on the values of the current row of `outer` alone: its columns all come from
// there, and it holds no subquery, aggregate or package call.
bool onlyOuterValues(const Expr* e, const Core* outer) {
    // The optional parts of a CASE may be null, and a part that is not there depends on nothing.
    if (!e) return true;
    switch (e->kind) {
    case ExprKind::Column:
        // qualified, so that it names the same column out there
        return e->source && e->name.size() >= 2 && e->pseudo == Pseudo::None && !e->outerMark &&
               fromItemOf(outer, e->source);
    case ExprKind::Param:
    case ExprKind::String:
    case ExprKind::Number:
    case ExprKind::Null: break;
    case ExprKind::Func: {
        if (e->funcKind != FuncKind::Builtin || e->over || e->starArg) return false;
        const Builtin* b = findBuiltin(e->text);
        if (!b || b->kind != Builtin::Kind::Scalar) return false;
        break;
    }
    case ExprKind::Compare:
        // The query of a quantified comparison is not among the arguments, so it is ruled out here
        // and not by the recursion below.
        if (e->quant != Quantifier::None || e->query) return false;
        break;
    case ExprKind::Chain:
    case ExprKind::Not:
    case ExprKind::Neg:
    case ExprKind::IsNull:
    case ExprKind::Between:
    case ExprKind::Like:
        break;
    case ExprKind::Case:
        // The operand and the ELSE value live outside args, so the check at the end would miss
        // them.
        if (!onlyOuterValues(e->caseOperand, outer) || !onlyOuterValues(e->caseElse, outer)) return false;
        break;
    // Subqueries, IN lists, tuples and stars end here. Refusing a condition that would qualify is
    // harmless, since it stays where it was inside the EXISTS.
    default: return false;
    }
    return std::all_of(e->args.begin(), e->args.end(), [&](const Expr* a) { return onlyOuterValues(a, outer); });
}

// The one plain select of an EXISTS that is true exactly when one of its rows meets its WHERE.
const Core* rowsSelect(const Expr* e) {
    if (e->kind != ExprKind::Exists || e->negated || !e->query) return nullptr;
    const Query* q = e->query;
    if (!q->with.empty() || q->terms.size() != 1 || !q->terms.front().core || q->fetchFirst || q->offset)
        return nullptr;
    const Core* c = q->terms.front().core;
    // An aggregate without GROUP BY returns a row even when no row meets the WHERE, so its EXISTS
    // would say nothing about the condition. Without a WHERE there is nothing to take out.
    if (c->hasAggregate || !c->groupBy.empty() || c->having || c->rownumLimit || !c->where) return nullptr;
    return c;
}

// Flattens nested AND chains: a AND (b AND c) gives the three terms a, b, c. Anything else, an OR
// chain included, is one term.
void andTerms(const Expr* e, std::vector<const Expr*>& out) {
    if (e->kind == ExprKind::Chain && e->ops.front() == ChainOp::And) {
        for (const Expr* a : e->args) andTerms(a, out);
        return;
    }
    out.push_back(e);
}

}  // namespace

// Conditions every row must meet (the top-level AND terms, where a NULL and a false drop the
// row alike) can imply others that SQLite can search an index with: the day's range of a
// TRUNC(date) = day, and what an EXISTS asks of the outer row alone.
void SqlitePrinter::impliedConditions(const Core* c, const Expr* where, QString& out) {
    std::vector<const Expr*> terms;
    andTerms(where, terms);
    for (const Expr* t : terms) {
        // For EXISTS (SELECT 1 FROM d WHERE d.id = t.id AND t.k = 5) the EXISTS can hold only for
        // rows with t.k = 5, so that condition is repeated outside. The term with d.id is skipped
        // because it needs a row of d. The original EXISTS stays in place, and the copy only
        // narrows the search.
        if (const Core* sub = rowsSelect(t)) {
            std::vector<const Expr*> inner;
            andTerms(sub->where, inner);
            for (const Expr* i : inner) {
                if (!onlyOuterValues(i, c)) continue;
                out.append(QLatin1String(" AND "));
                // Level 3 wraps a logical chain, since the text follows an AND. Parameters in the
                // copy keep the numbers they received when the EXISTS was printed.
                expr(i, out, 3);
            }
            continue;
        }
        dayRange(t, out);
    }
}

void SqlitePrinter::dayRange(const Expr* where, QString& out) {
    if (where->kind != ExprKind::Compare || where->cmp != CompareOp::Eq || where->quant != Quantifier::None ||
        where->negated || where->args.size() != 2)
        return;
    // The truncated column may stand on either side of the equals sign; the first side that fits
    // is used and the other is not tried.
    for (int side = 0; side < 2; ++side) {
        const Expr* truncated = where->args[static_cast<size_t>(side)];
        const Expr* day = where->args[static_cast<size_t>(1 - side)];
        const Expr* column = truncatedDateColumn(truncated);
        // The day text is written twice and serves as a bound for an index search, so it must not
        // depend on the row.
        if (!column || !constantValue(day)) continue;
        QString columnText, dayText;
        expr(column, columnText);
        // Converted in the same way as in the comparison itself: if the truncated side is a date,
        // a text or a bind is wrapped in ORA_TO_DATE, so the range starts from a normalised date.
        operand(day, truncated->type, dayText, 0);
        storedDayRange(out, columnText, dayText);
        return;
    }
}

// Leaves the column bare on both sides of the range, since an index on it is of no use once a
// function is applied. For a day ending in -05 the upper bound ends in -05~, which lies above -05
// 23:59:59 and below -06. The range is added to the TRUNC comparison and does not replace it.
void SqlitePrinter::storedDayRange(QString& out, const QString& column, const QString& day) {
    // A stored date starts with its 'YYYY-MM-DD'; whatever follows sorts below '~'.
    out.append(QLatin1String(" AND "));
    out.append(column);
    out.append(QLatin1String(" >= substr("));
    out.append(day);
    out.append(QLatin1String(", 1, 10) AND "));
    out.append(column);
    out.append(QLatin1String(" < substr("));
    out.append(day);
    out.append(QLatin1String(", 1, 10) || '~'"));
}

void SqlitePrinter::decode(const Expr* e, QString& out) {
    // DECODE(x, s1, r1, ..., [default]): x IS s matches NULL with NULL, as DECODE does.
    const Expr* x = e->args.front();
    const size_t n = e->args.size();
    out.append(QLatin1String("CASE"));
    size_t i = 1;
    // Search and result values come in pairs from position 1. With four arguments, the loop takes
    // 1 and 2 and stops at i = 3, which is then the default; with three it also stops at 3,
    // nothing is left, and the CASE yields NULL without a match. x is printed again for each pair,
    // because the type of the search value decides its conversion.
    for (; i + 1 < n; i += 2) {
        const Expr* s = e->args[i];
        out.append(QLatin1String(" WHEN "));
        operand(x, s->type, out, 5);
        out.append(sameOperator());
        operand(s, x->type, out, 5);
        out.append(QLatin1String(" THEN "));
        expr(e->args[i + 1], out);
    }
    if (i < n) {
        out.append(QLatin1String(" ELSE "));
        expr(e->args[i], out);
    }
    out.append(QLatin1String(" END"));
}

// Registered functions go their own way; everything else must be in the table of builtins. There
// `name` identifies the few functions that need special printing, and `target` is the SQLite
// function called for the rest.
void SqlitePrinter::func(const Expr* e, QString& out) {
    if (e->funcKind == FuncKind::Registered) {
        registeredCall(e, out);
        return;
    }
    const Builtin* b = findBuiltin(e->text);
    // Names are checked when printing, so an unknown function is reported with its position in the
    // source and not by SQLite.
    if (!b) raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(e->text), e->pos);
    const QLatin1String name(b->name);
    if (name == QLatin1String("DECODE")) {
        decode(e, out);
        return;
    }
    if (name == QLatin1String("ORA_SYSDATE")) {
        // The constant argument lets the value be computed once per statement.
        function(out, "ORA_SYSDATE");
        out.append(QLatin1String("(0)"));
        return;
    }
    if (name == QLatin1String("ORA_DATE_LITERAL")) {
        QString iso;
        // The literal is checked and normalised while printing, so a malformed one fails before
        // the statement runs, and the printed SQL holds plain text that needs no call for each
        // row.
        if (!normalizeDateLiteral(e->args.front()->text, iso))
            raise("ORA-01861", QStringLiteral("literal does not match format string ('%1')").arg(e->args.front()->text),
                  e->pos);
        dateLiteral(out, iso);
        return;
    }
    function(out, b->target);
    out.append(u'(');
    if (e->distinct) out.append(QLatin1String("DISTINCT "));
    if (e->starArg) {
        out.append(u'*');
    } else {
        list(e->args, out);
    }
    out.append(u')');
    if (e->over) over(e->over, out);
}

void SqlitePrinter::over(const Over* o, QString& out) {
    out.append(QLatin1String(" OVER ("));
    // Set once a part has been written, so that a blank separates the parts that are present and
    // none follows the opening parenthesis.
    bool space = false;
    if (!o->partitionBy.empty()) {
        out.append(QLatin1String("PARTITION BY "));
        list(o->partitionBy, out);
        space = true;
    }
    if (!o->orderBy.empty()) {
        if (space) out.append(u' ');
        out.append(QLatin1String("ORDER BY "));
        orderItems(o->orderBy, out);
        space = true;
    }
    if (o->hasFrame) {
        if (space) out.append(u' ');
        out.append(o->rangeUnits ? QLatin1String("RANGE ") : QLatin1String("ROWS "));
        // Offsets are printed at level 5, so a comparison or a logical chain in one is wrapped;
        // within BETWEEN this keeps its AND distinct.
        auto bound = [&](const FrameBound& b) {
            switch (b.kind) {
            case FrameBound::Kind::UnboundedPreceding: out.append(QLatin1String("UNBOUNDED PRECEDING")); break;
            case FrameBound::Kind::UnboundedFollowing: out.append(QLatin1String("UNBOUNDED FOLLOWING")); break;
            case FrameBound::Kind::CurrentRow: out.append(QLatin1String("CURRENT ROW")); break;
            case FrameBound::Kind::Preceding:
                expr(b.offset, out, 5);
                out.append(QLatin1String(" PRECEDING"));
                break;
            case FrameBound::Kind::Following:
                expr(b.offset, out, 5);
                out.append(QLatin1String(" FOLLOWING"));
                break;
            }
        };
        if (o->between) {
            out.append(QLatin1String("BETWEEN "));
            bound(o->start);
            out.append(QLatin1String(" AND "));
            bound(o->end);
        } else {
            bound(o->start);
        }
    }
    out.append(u')');
}

void SqlitePrinter::constraintDef(const ConstraintDef& c, bool tableLevel, QString& out) {
    // An explicit NULL only states the default, so nothing is written, not even the separating
    // blank.
    if (c.kind == ConstraintDef::Kind::Null) return;
    out.append(u' ');
    if (!c.name.isEmpty()) {
        out.append(QLatin1String("CONSTRAINT "));
        appendIdent(out, c.name);
        out.append(u' ');
    }
    auto columns = [&](const QStringList& cols) {
        out.append(QLatin1String(" ("));
        for (int i = 0; i < cols.size(); ++i) {
            if (i) out.append(QLatin1String(", "));
            appendIdent(out, cols[i]);
        }
        out.append(u')');
    };
    switch (c.kind) {
    case ConstraintDef::Kind::NotNull: out.append(QLatin1String("NOT NULL")); break;
    case ConstraintDef::Kind::Null: break;
    case ConstraintDef::Kind::PrimaryKey:
        out.append(QLatin1String("PRIMARY KEY"));
        // At table level the constraint has to name its columns; at column level it belongs to the
        // column just printed.
        if (tableLevel) columns(c.columns);
        break;
    case ConstraintDef::Kind::Unique:
        out.append(QLatin1String("UNIQUE"));
        if (tableLevel) columns(c.columns);
        break;
    case ConstraintDef::Kind::Check:
        out.append(QLatin1String("CHECK ("));
        expr(c.check, out);
        out.append(u')');
        break;
    case ConstraintDef::Kind::References:
        if (tableLevel) {
            out.append(QLatin1String("FOREIGN KEY"));
            columns(c.columns);
            out.append(u' ');
        }
        out.append(QLatin1String("REFERENCES "));
        tableName(out, c.refTable);
        // Without a column list the reference goes to the primary key of the parent table, in
        // SQLite as in Oracle.
        if (!c.refColumns.isEmpty()) columns(c.refColumns);
        if (!c.onDelete.isEmpty()) {
            out.append(QLatin1String(" ON DELETE "));
            out.append(c.onDelete);
        }
        break;
    }
}

void SqlitePrinter::columnDef(const ColumnDef& c, QString& out) {
    appendIdent(out, c.name);
    out.append(u' ');
    columnType(out, c.type);
    if (c.defaultValue) {
        // SQLite takes an expression as a default only in parentheses. Literals allow them too, so
        // they are written in each case.
        out.append(QLatin1String(" DEFAULT ("));
        expr(c.defaultValue, out);
        out.append(u')');
    }
    for (const ConstraintDef& k : c.constraints) constraintDef(k, false, out);
}

// Each kind reads its own member of the statement, which must be set for that kind.
QString SqlitePrinter::statement(const Statement* s) {
    QString out;
    out.reserve(512);
    switch (s->kind) {
    case StmtKind::Query: query(s->query, out); break;
    case StmtKind::Insert: {
        const Insert* ins = s->insert;
        out.append(QLatin1String("INSERT INTO "));
        tableName(out, ins->table->table);
        if (!ins->columns.isEmpty()) {
            out.append(QLatin1String(" ("));
            for (int i = 0; i < ins->columns.size(); ++i) {
                if (i) out.append(QLatin1String(", "));
                appendIdent(out, ins->columns[i]);
            }
            out.append(u')');
        }
        if (ins->query) {
            out.append(u' ');
            query(ins->query, out);
        } else {
            out.append(QLatin1String(" VALUES ("));
            for (size_t i = 0; i < ins->values.size(); ++i) {
                if (i) out.append(QLatin1String(", "));
                // There can be fewer known column types than values; a missing one counts as
                // Unknown and its value is stored without conversion. A text meant for a numeric
                // column is wrapped in ORA_NUM. Rows from a query are not converted here.
                const Type t = i < ins->columnTypes.size() ? ins->columnTypes[i] : Type::Unknown;
                operand(ins->values[i], t, out, 0);
            }
            out.append(u')');
        }
        break;
    }
    case StmtKind::Update: {
        const Update* up = s->update;
        out.append(QLatin1String("UPDATE "));
        tableRef(out, up->table->table, up->table->alias);
        out.append(QLatin1String(" SET "));
        for (size_t i = 0; i < up->sets.size(); ++i) {
            const Assignment& a = up->sets[i];
            if (i) out.append(QLatin1String(", "));
            // A single column has a type to convert its value to. Several columns take a row
            // value, as in (a, b) = (SELECT ...), which is printed without conversion.
            if (a.columns.size() == 1) {
                appendIdent(out, a.columns.front());
                out.append(QLatin1String(" = "));
                operand(a.value, a.type, out, 0);
            } else {
                out.append(u'(');
                for (int k = 0; k < a.columns.size(); ++k) {
                    if (k) out.append(QLatin1String(", "));
                    appendIdent(out, a.columns[k]);
                }
                out.append(QLatin1String(") = "));
                expr(a.value, out);
            }
        }
        if (up->where) {
            out.append(QLatin1String(" WHERE "));
            // Only core() adds implied conditions, so the WHERE of an UPDATE or a DELETE is
            // printed just as it is.
            expr(up->where, out);
        }
        break;
    }
    case StmtKind::Delete: {
        const Delete* d = s->del;
        out.append(QLatin1String("DELETE FROM "));
        tableRef(out, d->table->table, d->table->alias);
        if (d->where) {
            out.append(QLatin1String(" WHERE "));
            expr(d->where, out);
        }
        break;
    }
    case StmtKind::CreateTable: {
        const CreateTable* ct = s->createTable;
        out.append(QLatin1String("CREATE TABLE "));
        tableName(out, ct->table);
        // A table made from a query takes its columns from the result, so the definitions below
        // are skipped.
        if (ct->asQuery) {
            out.append(QLatin1String(" AS "));
            query(ct->asQuery, out);
            break;
        }
        out.append(QLatin1String(" ("));
        bool first = true;
        for (const ColumnDef& c : ct->columns) {
            if (!first) out.append(QLatin1String(", "));
            first = false;
            columnDef(c, out);
        }
        for (const ConstraintDef& k : ct->tableConstraints) {
            // Just the comma, because constraintDef() begins with a blank of its own.
            out.append(u',');
            constraintDef(k, true, out);
        }
        out.append(u')');
        break;
    }
    case StmtKind::AddColumn:
        out.append(QLatin1String("ALTER TABLE "));
        tableName(out, s->objectName);
        out.append(QLatin1String(" ADD COLUMN "));
        columnDef(*s->addColumn, out);
        break;
    case StmtKind::CreateIndex: {
        const CreateIndex* ci = s->createIndex;
        out.append(ci->unique ? QLatin1String("CREATE UNIQUE INDEX ") : QLatin1String("CREATE INDEX "));
        indexName(out, ci->name);
        out.append(QLatin1String(" ON "));
        tableName(out, ci->table);
        out.append(QLatin1String(" ("));
        for (size_t i = 0; i < ci->columns.size(); ++i) {
            if (i) out.append(QLatin1String(", "));
            const Expr* c = ci->columns[i];
            // A plain column goes by its bare name, without a table part; other index entries are
            // printed as expressions. ci->desc runs parallel to ci->columns.
            if (c->kind == ExprKind::Column) {
                appendIdent(out, c->name.back().text);
            } else {
                expr(c, out);
            }
            if (ci->desc[i]) out.append(QLatin1String(" DESC"));
        }
        out.append(u')');
        break;
    }
    case StmtKind::CreateView: {
        const CreateView* cv = s->createView;
        out.append(QLatin1String("CREATE VIEW "));
        tableName(out, cv->name);
        if (!cv->columns.isEmpty()) {
            out.append(QLatin1String(" ("));
            for (int i = 0; i < cv->columns.size(); ++i) {
                if (i) out.append(QLatin1String(", "));
                appendIdent(out, cv->columns[i]);
            }
            out.append(u')');
        }
        out.append(QLatin1String(" AS "));
        query(cv->query, out);
        break;
    }
    case StmtKind::DropTable:
        out.append(QLatin1String("DROP TABLE "));
        tableName(out, s->objectName);
        break;
    case StmtKind::DropIndex:
        out.append(QLatin1String("DROP INDEX "));
        tableName(out, s->objectName);
        break;
    case StmtKind::DropView:
        out.append(QLatin1String("DROP VIEW "));
        tableName(out, s->objectName);
        break;
    // SQLite has no TRUNCATE; a DELETE without a WHERE empties the table.
    case StmtKind::Truncate:
        out.append(QLatin1String("DELETE FROM "));
        tableName(out, s->objectName);
        break;
    // These kinds have no SQL text of their own here and give an empty string, which the caller
    // has to tell apart from a statement to run.
    case StmtKind::Ignored:
    case StmtKind::Block:
    case StmtKind::CreateSequence:
    case StmtKind::DropSequence:
        break;
    }
    return out;
}

// SQLite spellings of what differs between engines.
void SqlitePrinter::tableName(QString& out, const QString& storageName) { appendIdent(out, storageName); }

void SqlitePrinter::tableRef(QString& out, const QString& storageName, const QString& alias) {
    tableName(out, storageName);
    if (!alias.isEmpty() && alias != storageName) {
        out.append(QLatin1String(" AS "));
        appendIdent(out, alias);
    }
}

// The whole name, dots included, is passed as one identifier, matching the dotted names under
// which the Catalog knows these functions.
void SqlitePrinter::registeredCall(const Expr* e, QString& out) {
    appendIdent(out, e->text);
    out.append(u'(');
    list(e->args, out);
    out.append(u')');
}

void SqlitePrinter::indexName(QString& out, const QString& name) { appendIdent(out, name); }

// Numbered markers let a name that occurs several times share one bound value.
void SqlitePrinter::paramRef(QString& out, int n) {
    out.append(u'?');
    out.append(QString::number(n));
}

void SqlitePrinter::function(QString& out, const char* target) { out.append(QLatin1String(target)); }

// A stored date is text in year-month-day order; without the call that form would end up in the
// result instead of Oracle's.
void SqlitePrinter::concatPiece(const Expr* a, QString& out) {
    if (a->type == Type::Date) {
        function(out, "ORA_TO_CHAR");
        out.append(u'(');
        expr(a, out);
        out.append(u')');
    } else {
        expr(a, out);
    }
}

// A plain string is enough because dates are stored as text that sorts in date order.
void SqlitePrinter::dateLiteral(QString& out, const QString& iso) { out.append(quoteString(iso)); }

// SQLite accepts any type name and derives the affinity from it: VARCHAR2 contains CHAR and gives
// text, NUMBER gives numeric. The declared type can therefore stay as written.
void SqlitePrinter::columnType(QString& out, const QString& oracleType) { out.append(oracleType); }

// IS treats two NULLs as equal and otherwise compares like =, which decode() relies on.
QLatin1String SqlitePrinter::sameOperator() const { return QLatin1String(" IS "); }
// SQLite reads a negative limit as no limit.
QLatin1String SqlitePrinter::noLimit() const { return QLatin1String("-1"); }
// With two arguments max is a scalar function in SQLite; with one it would be the aggregate.
QLatin1String SqlitePrinter::maxFunction() const { return QLatin1String("max"); }
QLatin1String SqlitePrinter::rowidName() const { return QLatin1String("rowid"); }
// SQLite lets a subquery in FROM go without an alias, so there is nothing to add.
QLatin1String SqlitePrinter::anonymousAlias() const { return QLatin1String(""); }

}  // namespace ora
