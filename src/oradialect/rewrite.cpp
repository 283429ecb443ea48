/*
 * Rewrites a parsed Oracle statement in place, in five passes that runPasses starts in a fixed
 * order. Sequence references and package functions written without parentheses become calls first;
 * then names are bound to FROM items and expressions get types; then (+) conditions become LEFT
 * JOINs and ROWNUM tests become a row limit. Four passes walk the tree through Traversal, while
 * Resolver walks it itself because it must carry the scope along. The later passes read what
 * Resolver stored in the nodes, such as source, pseudo and hasAggregate. Errors are thrown as
 * RewriteError, which can leave the statement partly rewritten.
 */
#include "oradialect/rewrite.h"

#include <QSet>

#include "oradialect/builtins.h"
#include "oradialect/parser.h"

namespace ora {

using namespace ast;

namespace {

// Ends the running pass with the Oracle code, the message and the source position in one
// exception. Being noreturn, it can stand as a guard: code after a failed check may rely on the
// condition that was tested.
[[noreturn]] void raise(const char* code, const QString& message, Pos pos) {
    throw RewriteError{QString::fromLatin1(code), message, pos};
}

// Visits every expression of a statement, sub-queries included. Overrides may replace the
// node they are given.
class Traversal {
public:
    virtual ~Traversal() = default;

    // The parameter refers to the parent's own pointer, so an override swaps a node by assigning
    // to e. An override that returns without calling children() ends the walk at that node.
    virtual void expr(Expr*& e) { children(e); }

    // Entries of args may be null and the other parts are optional, hence the tests. A sub-query
    // is entered from here, so an override of core() also sees the selects nested inside
    // expressions.
    void children(Expr* e) {
        for (Expr*& a : e->args)
            if (a) expr(a);
        if (e->caseOperand) expr(e->caseOperand);
        if (e->caseElse) expr(e->caseElse);
        if (e->query) query(e->query);
        if (e->over) {
            for (Expr*& p : e->over->partitionBy) expr(p);
            for (OrderItem& o : e->over->orderBy) expr(o.expr);
            if (e->over->start.offset) expr(e->over->start.offset);
            if (e->over->end.offset) expr(e->over->end.offset);
        }
    }

    virtual void query(Query* q) {
        for (Cte& c : q->with) query(c.query);
        // A term of a set operation holds either a plain select or a parenthesized query; the
        // latter recurses with its own WITH list and ORDER BY.
        for (QueryTerm& t : q->terms) {
            if (t.core) core(t.core);
            if (t.paren) query(t.paren);
        }
        for (OrderItem& o : q->orderBy) expr(o.expr);
        if (q->fetchFirst) expr(q->fetchFirst);
        if (q->offset) expr(q->offset);
    }

    virtual void core(Core* c) {
        for (SelectItem& i : c->items) expr(i.expr);
        for (FromTerm& t : c->from) fromTerm(t);
        if (c->where) expr(c->where);
        for (Expr*& g : c->groupBy) expr(g);
        if (c->having) expr(c->having);
    }

    void fromTerm(FromTerm& t) {
        fromItem(t.base);
        for (JoinStep& j : t.joins) {
            fromItem(j.item);
            if (j.on) expr(j.on);
        }
    }

    virtual void fromItem(FromItem* it) {
        if (it->query) query(it->query);
        if (it->group) fromTerm(*it->group);
    }

    // Walks expressions and queries, but not the target table of INSERT, UPDATE, DELETE or CREATE
    // INDEX. A pass that needs a target must fetch it itself, as AliasCollector::collectDml does.
    // Statement kinds without a case are left as they are.
    void statement(Statement* s) {
        switch (s->kind) {
        case StmtKind::Query: query(s->query); break;
        case StmtKind::Insert:
            for (Expr*& v : s->insert->values) expr(v);
            if (s->insert->query) query(s->insert->query);
            break;
        case StmtKind::Update:
            for (Assignment& a : s->update->sets) expr(a.value);
            if (s->update->where) expr(s->update->where);
            break;
        case StmtKind::Delete:
            if (s->del->where) expr(s->del->where);
            break;
        case StmtKind::Block:
            // A step may carry call arguments, a nested statement or both. The statement is walked
            // by recursion, so one call on the block covers its whole body.
            for (BlockStep& step : s->steps) {
                for (Expr*& a : step.args) expr(a);
                if (step.statement) statement(step.statement);
            }
            break;
        case StmtKind::CreateTable:
            if (s->createTable->asQuery) query(s->createTable->asQuery);
            for (ColumnDef& c : s->createTable->columns) columnDef(c);
            for (ConstraintDef& c : s->createTable->tableConstraints)
                if (c.check) expr(c.check);
            break;
        case StmtKind::AddColumn: columnDef(*s->addColumn); break;
        case StmtKind::CreateIndex:
            for (Expr*& c : s->createIndex->columns) expr(c);
            break;
        case StmtKind::CreateView: query(s->createView->query); break;
        default: break;
        }
    }

    void columnDef(ColumnDef& c) {
        if (c.defaultValue) expr(c.defaultValue);
        for (ConstraintDef& k : c.constraints)
            if (k.check) expr(k.check);
    }
};

// Builds a string literal that borrows the position and token span of the node it is made for, so
// it still maps to a place in the source text.
Expr* makeString(Arena& arena, const QString& text, const Expr* at) {
    Expr* s = arena.make<Expr>();
    s->kind = ExprKind::String;
    s->text = text;
    s->type = Type::Text;
    s->pos = at->pos;
    s->tokFirst = at->tokFirst;
    s->tokLast = at->tokLast;
    return s;
}

// Turns a column reference into a call without arguments (the node keeps its span).
void toCall(Expr* e, const QString& name, FuncKind kind) {
    // The name parts stay as written. Resolver::function does not judge the node by them, because
    // its tests on the name apply to the Builtin kind, and callers pass Internal or Registered.
    e->kind = ExprKind::Func;
    e->text = name;
    e->funcKind = kind;
    e->args.clear();
    e->outerMark = false;
}

// ---------------------------------------------------------------- sequences

class SequencePass : public Traversal {
public:
    explicit SequencePass(PassContext& ctx) : ctx_(ctx) {}
    void expr(Expr*& e) override {
        // Needs at least a sequence name before the last part, and an unquoted last part: a quoted
        // "NEXTVAL" remains an ordinary column.
        if (e->kind == ExprKind::Column && e->name.size() >= 2 && !e->name.back().quoted) {
            const QString& last = e->name.back().text;
            if (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")) {
                // Everything before the last part names the sequence: HR.SEQ.NEXTVAL becomes
                // ORA_NEXTVAL('HR.SEQ').
                Name seq(e->name.begin(), e->name.end() - 1);
                const QString seqName = joinName(seq);
                toCall(e, last == QLatin1String("NEXTVAL") ? QStringLiteral("ORA_NEXTVAL") : QStringLiteral("ORA_CURRVAL"),
                       FuncKind::Internal);
                // Must follow toCall, which empties the argument list.
                e->args.push_back(makeString(ctx_.arena, seqName, e));
                e->type = Type::Number;
                return;
            }
        }
        children(e);
    }

private:
    PassContext& ctx_;
};

// ---------------------------------------------------------------- package calls

class AliasCollector : public Traversal {
public:
    // One flat set for the whole statement, not one per query. A name used as a table or alias
    // anywhere therefore keeps PackageCallPass from reading it as a package everywhere in that
    // statement.
    QSet<QString> names;
    // Stores the last part of the table name even when an alias is present, then lets the base
    // class descend into inline views and join groups.
    void fromItem(FromItem* it) override {
        if (it->hasAlias) names.insert(it->alias);
        if (!it->tableName.empty()) names.insert(it->tableName.back().text);
        Traversal::fromItem(it);
    }
    // Adds the target tables that Traversal::statement passes by. Without them, a column written
    // as TABLE.COLUMN in an UPDATE or DELETE could be taken for a package function.
    void collectDml(Statement* s) {
        FromItem* t = nullptr;
        if (s->kind == StmtKind::Update) t = s->update->table;
        if (s->kind == StmtKind::Delete) t = s->del->table;
        if (s->kind == StmtKind::Insert) t = s->insert->table;
        if (t) fromItem(t);
        if (s->kind == StmtKind::Block)
            for (BlockStep& step : s->steps)
                if (step.statement) collectDml(step.statement);
    }
};

class PackageCallPass : public Traversal {
public:
    PackageCallPass(PassContext& ctx, const QSet<QString>& aliases) : ctx_(ctx), aliases_(aliases) {}
    void expr(Expr*& e) override {
        // A dotted name without parentheses arrives as a column. It becomes a call when its first
        // part is no known table or alias and the catalog lists the full dotted name as a
        // function; otherwise it is left for Resolver to bind.
        if (e->kind == ExprKind::Column && e->name.size() >= 2 && !aliases_.contains(e->name.front().text)) {
            const QString dotted = joinName(e->name);
            if (ctx_.catalog.isFunction(dotted)) {
                toCall(e, dotted, FuncKind::Registered);
                return;
            }
        }
        children(e);
    }

private:
    PassContext& ctx_;
    // Held by reference, so the set must outlive the pass; rewritePackageCalls keeps both on its
    // stack.
    const QSet<QString>& aliases_;
};

// ---------------------------------------------------------------- name resolution

struct Source {
    QString alias;
    FromItem* item = nullptr;
    const Catalog::Table* table = nullptr;
    Query* query = nullptr;  // inline view or common table expression
    const Cte* cte = nullptr;
    bool dual = false;
    QStringList skipInStar;  // USING / NATURAL join columns shown once

    // An explicit column list on a common table expression replaces the names of its query: WITH C
    // (A, B) AS (SELECT X, Y ...) yields A and B. Types still come from the query by position, see
    // typeAt. A table the catalog does not know yields an empty list.
    QStringList columns() const {
        if (dual) return {QStringLiteral("DUMMY")};
        if (table) return table->columns;
        if (cte && !cte->columns.isEmpty()) return cte->columns;
        if (query) return query->columnNames;
        return {};
    }
    // Separates a source with no known columns from one whose list can be expanded; appendColumns
    // relies on it before it expands a star.
    bool columnsKnown() const { return dual || table || query; }
    // Position of a column, -1 when unknown.
    int find(const QString& name) const {
        if (dual) return name == QLatin1String("DUMMY") ? 0 : -1;
        if (table) {
            auto it = table->index.constFind(name);
            // Tries the spelling as given, then its upper-case form. A name that is already upper
            // case gives up at once, since the second lookup would be the same.
            if (it == table->index.constEnd()) {
                const QString upper = name.toUpper();
                if (upper == name) return -1;
                it = table->index.constFind(upper);
            }
            return it == table->index.constEnd() ? -1 : it.value();
        }
        const QStringList cols = columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i] == name) return i;
        return -1;
    }
    // Accepts the -1 that find returns, and positions past the end of the type list, and answers
    // Unknown for both. Callers can thus chain typeAt(find(name)) without a check.
    Type typeAt(int i) const {
        if (i < 0) return Type::Unknown;
        if (dual) return Type::Text;
        if (table) return i < static_cast<int>(table->types.size()) ? table->types[static_cast<size_t>(i)] : Type::Unknown;
        if (query) return i < static_cast<int>(query->columnTypes.size()) ? query->columnTypes[static_cast<size_t>(i)] : Type::Unknown;
        return Type::Unknown;
    }
};

struct Scope {
    // Kept in FROM order, which decides both the column order of an unqualified star and which
    // source wins when several have a matching column.
    std::vector<Source> sources;
    Scope* parent = nullptr;
};

// One link per visible common table expression, innermost first. The links live in a vector local
// to Resolver::query and are valid while that call runs.
struct CteEnv {
    const Cte* cte = nullptr;
    const CteEnv* parent = nullptr;
};

// An aggregate with an OVER clause does not count, as it works on a window and does not collapse
// rows. The test depends on funcKind, which Resolver::function may still change, so it is
// meaningful after the call has been resolved.
bool isAggregateCall(const Expr* e) {
    if (e->kind != ExprKind::Func || e->funcKind != FuncKind::Builtin || e->over) return false;
    const Builtin* b = findBuiltin(e->text);
    return b && b->kind == Builtin::Kind::Aggregate;
}

class Resolver {
public:
    explicit Resolver(PassContext& ctx) : ctx_(ctx) {}

    void statement(Statement* s) {
        switch (s->kind) {
        case StmtKind::Query: query(s->query, nullptr, nullptr); break;
        case StmtKind::Insert: {
            Scope target;
            dmlTarget(s->insert->table, target);
            // dmlTarget adds exactly one source, so front() is valid here and in the UPDATE case.
            const Source& t = target.sources.front();
            if (t.table) {
                // Without a column list, the values line up with the table's columns in catalog
                // order. A listed column that the table lacks gets Unknown, which keeps the
                // positions aligned. For an unknown table columnTypes is not filled.
                const QStringList cols = s->insert->columns.isEmpty() ? t.table->columns : s->insert->columns;
                for (const QString& c : cols) s->insert->columnTypes.push_back(t.typeAt(t.find(c)));
            }
            // VALUES expressions get an empty scope, so they cannot bind to columns of the target
            // table.
            Scope none;
            for (Expr*& v : s->insert->values) expr(v, &none);
            if (s->insert->query) query(s->insert->query, nullptr, nullptr);
            break;
        }
        case StmtKind::Update: {
            Scope scope;
            dmlTarget(s->update->table, scope);
            for (Assignment& a : s->update->sets) {
                expr(a.value, &scope);
                // An assignment to several columns at once has no single type, so its type is left
                // untouched.
                if (a.columns.size() == 1) {
                    const Source& t = scope.sources.front();
                    a.type = t.typeAt(t.find(a.columns.front()));
                }
            }
            if (s->update->where) expr(s->update->where, &scope);
            break;
        }
        case StmtKind::Delete: {
            Scope scope;
            dmlTarget(s->del->table, scope);
            if (s->del->where) expr(s->del->where, &scope);
            break;
        }
        case StmtKind::Block:
            for (BlockStep& step : s->steps) {
                Scope none;
                for (Expr*& a : step.args) expr(a, &none);
                if (step.statement) statement(step.statement);
            }
            break;
        case StmtKind::CreateTable: {
            Scope none;
            if (s->createTable->asQuery) query(s->createTable->asQuery, nullptr, nullptr);
            for (ColumnDef& c : s->createTable->columns) columnDef(c, &none);
            for (ConstraintDef& c : s->createTable->tableConstraints)
                if (c.check) expr(c.check, &none);
            break;
        }
        case StmtKind::AddColumn: {
            Scope none;
            columnDef(*s->addColumn, &none);
            break;
        }
        case StmtKind::CreateIndex: {
            Scope scope;
            dmlTarget(s->createIndex->scope, scope);
            for (Expr*& c : s->createIndex->columns) expr(c, &scope);
            break;
        }
        case StmtKind::CreateView: query(s->createView->query, nullptr, nullptr); break;
        default: break;
        }
    }

private:
    void columnDef(ColumnDef& c, Scope* scope) {
        if (c.defaultValue) expr(c.defaultValue, scope);
        for (ConstraintDef& k : c.constraints)
            if (k.check) expr(k.check, scope);
    }

    // The table of an INSERT/UPDATE/DELETE/CREATE INDEX.
    void dmlTarget(FromItem* it, Scope& scope) {
        // Passes no common table expressions: the target is looked up as DUAL or as a stored
        // table.
        Source src;
        tableSource(it, nullptr, src);
        scope.sources.push_back(src);
    }

    void tableSource(FromItem* it, const CteEnv* env, Source& src) {
        src.item = it;
        const Name& n = it->tableName;
        if (n.size() == 1) {
            const QString& name = n.front().text;
            // DUAL is tested before common table expressions and the catalog, so it takes
            // precedence over both for a one-part name. The item's kind changes from Table to
            // Dual, which also keeps findStorage from matching it.
            if (name == QLatin1String("DUAL")) {
                it->kind = FromKind::Dual;
                src.dual = true;
                it->table = name;
                if (!it->hasAlias) it->alias = name;
                src.alias = it->alias;
                return;
            }
            // Walks from the nearest WITH entry outwards, so an inner definition hides an outer
            // one of the same name, and both hide a stored table. A schema-qualified name does not
            // reach this loop.
            for (const CteEnv* e = env; e; e = e->parent) {
                if (e->cte->name == name) {
                    it->isCte = true;
                    it->table = name;
                    if (!it->hasAlias) it->alias = name;
                    src.alias = it->alias;
                    src.cte = e->cte;
                    src.query = e->cte->query;
                    return;
                }
            }
            // A quoted name is taken literally. An unquoted one goes through the catalog; when
            // that finds nothing, the written name is kept and the source ends up without column
            // information.
            QString storage = n.front().quoted ? name : ctx_.catalog.resolveUnqualified(name);
            if (storage.isEmpty()) storage = name;
            it->table = storage;
        } else {
            it->table = joinName(n);
        }
        if (!it->hasAlias) it->alias = n.back().text;
        src.alias = it->alias;
        // Null for a table the catalog does not know. Columns qualified with its alias still bind,
        // with type Unknown, but a star over it is an error.
        src.table = ctx_.catalog.table(it->table);
    }

    void fromItem(FromItem* it, const CteEnv* env, std::vector<Source>& out, const QStringList& skip) {
        switch (it->kind) {
        case FromKind::Table:
        case FromKind::Dual: {
            Source src;
            tableSource(it, env, src);
            src.skipInStar = skip;
            out.push_back(src);
            break;
        }
        case FromKind::Subquery: {
            // An inline view is resolved before its source is built, because columnNames and
            // columnTypes are filled by that call. The null outer scope means it cannot see the
            // other tables of the FROM clause; WITH names stay visible through env.
            query(it->query, nullptr, env);
            Source src;
            src.item = it;
            src.alias = it->alias;
            src.query = it->query;
            src.skipInStar = skip;
            out.push_back(src);
            break;
        }
        case FromKind::Group: fromTerm(*it->group, env, out); break;
        }
    }

    void fromTerm(FromTerm& t, const CteEnv* env, std::vector<Source>& out) {
        fromItem(t.base, env, out, {});
        for (JoinStep& j : t.joins) {
            // Shared columns are left out on the joined side, so the first occurrence is the one a
            // star shows. For A(ID, X) NATURAL JOIN B(ID, Y), skip becomes ID for B, and * gives
            // ID, X, Y.
            QStringList skip = j.usingColumns;
            const size_t before = out.size();
            fromItem(j.item, env, out, {});
            if (j.natural) {
                // columns the right side shares with the left
                for (size_t k = before; k < out.size(); ++k)
                    for (const QString& c : out[k].columns())
                        for (size_t l = 0; l < before; ++l)
                            if (out[l].find(c) >= 0 && !skip.contains(c)) skip << c;
            }
            // Set after the join item has been expanded, since a group can add several sources and
            // each must omit the shared columns.
            for (size_t k = before; k < out.size(); ++k) out[k].skipInStar = skip;
        }
    }

    // Resolves the WITH entries, then the terms, then whatever of ORDER BY, FETCH and OFFSET lies
    // outside a single select. On return columnNames and columnTypes are filled, and enclosing
    // queries read them. outer is the scope for correlated references, or null.
    void query(Query* q, Scope* outer, const CteEnv* env) {
        const CteEnv* saved = env_;
        // Puts env_ back on each way out, exceptions included. It would otherwise keep pointing
        // into chain, which is destroyed when this call ends.
        struct Restore {
            const CteEnv*& ref;
            const CteEnv* value;
            ~Restore() { ref = value; }
        } restore{env_, saved};
        std::vector<CteEnv> chain;
        // The links point at one another inside this vector. Reserving the full size first
        // prevents a reallocation that would leave those parent pointers dangling.
        chain.reserve(q->with.size());
        for (Cte& c : q->with) {
            // The entry is resolved before its own link is added, so it sees the entries written
            // before it but not itself or later ones. It gets no outer scope either.
            query(c.query, nullptr, chain.empty() ? env : &chain.back());
            chain.push_back(CteEnv{&c, chain.empty() ? env : &chain.back()});
        }
        const CteEnv* inner = chain.empty() ? env : &chain.back();
        env_ = inner;
        // With one plain select, ORDER BY may use the columns of its FROM clause and is handed to
        // core(). After a set operation or a parenthesized query those tables are out of reach, so
        // it is resolved against the empty scope below.
        const bool single = q->terms.size() == 1 && q->terms.front().core;
        for (QueryTerm& t : q->terms) {
            if (t.core) {
                core(t.core, outer, inner, single ? &q->orderBy : nullptr);
            } else {
                query(t.paren, outer, inner);
            }
        }
        // The first term names the result columns, so terms must not be empty.
        const QueryTerm& first = q->terms.front();
        q->columnNames = first.core ? first.core->columnNames : first.paren->columnNames;
        q->columnTypes = first.core ? first.core->columnTypes : first.paren->columnTypes;
        for (size_t i = 1; i < q->terms.size(); ++i) {
            // Later terms fill in types the first left open: Unknown in the first and Number in
            // the second give Number. A known type is not overwritten, and terms with differing
            // column counts are compared up to the shorter one.
            const auto& types = q->terms[i].core ? q->terms[i].core->columnTypes : q->terms[i].paren->columnTypes;
            for (size_t k = 0; k < q->columnTypes.size() && k < types.size(); ++k)
                if (q->columnTypes[k] == Type::Unknown) q->columnTypes[k] = types[k];
        }
        // Has no sources of its own but still reaches the enclosing query, so a correlated name in
        // FETCH or OFFSET can be bound while this query's own columns cannot.
        Scope empty;
        empty.parent = outer;
        if (!single)
            for (OrderItem& o : q->orderBy) expr(o.expr, &empty);
        if (q->fetchFirst) expr(q->fetchFirst, &empty);
        if (q->offset) expr(q->offset, &empty);
    }

    void core(Core* c, Scope* outer, const CteEnv* env, std::vector<OrderItem>* orderBy) {
        Scope scope;
        scope.parent = outer;
        // The FROM clause comes first because every later step looks names up in scope.sources.
        // Once it is built the vector no longer grows, so pointers to its elements hold for the
        // rest of the call.
        for (FromTerm& t : c->from) fromTerm(t, env, scope.sources);
        // Correlation names must be unique within one FROM clause; give an implicit one
        // that clashes (two schemas' tables of one name) its storage name instead.
        for (size_t i = 0; i < scope.sources.size(); ++i) {
            // With S1.EMP and S2.EMP, the second gets the alias S2.EMP. An alias the user wrote is
            // left alone. Item and source change together, and before any column is bound, because
            // column() copies the alias into three-part names.
            Source& s = scope.sources[i];
            if (s.item->hasAlias || s.alias.isEmpty()) continue;
            for (size_t j = 0; j < i; ++j) {
                if (scope.sources[j].alias == s.alias) {
                    s.item->alias = s.item->table;
                    s.alias = s.item->table;
                    break;
                }
            }
        }
        // A star is not an expression to bind; names() expands it.
        for (SelectItem& item : c->items)
            if (item.expr->kind != ExprKind::Star) expr(item.expr, &scope);
        for (FromTerm& t : c->from)
            for (JoinStep& j : t.joins)
                if (j.on) expr(j.on, &scope);
        if (c->where) expr(c->where, &scope);
        for (Expr*& g : c->groupBy) expr(g, &scope);
        if (c->having) expr(c->having, &scope);
        if (orderBy)
            for (OrderItem& o : *orderBy) expr(o.expr, &scope);
        // Runs after the select items are resolved, since it copies their types.
        names(c, scope);
        // RownumPass reads this flag to refuse a row limit on grouped results. HAVING sets it too,
        // as it makes the select a grouped one even without an aggregate in the select list.
        c->hasAggregate = false;
        for (const SelectItem& item : c->items)
            if (containsAggregate(item.expr)) c->hasAggregate = true;
        if (c->having) c->hasAggregate = true;
    }

    // Stays within the expression: an aggregate in a sub-query belongs to that query, and the
    // PARTITION BY or ORDER BY of a window is not searched.
    bool containsAggregate(const Expr* e) const {
        if (isAggregateCall(e)) return true;
        for (const Expr* a : e->args)
            if (a && containsAggregate(a)) return true;
        if (e->caseOperand && containsAggregate(e->caseOperand)) return true;
        if (e->caseElse && containsAggregate(e->caseElse)) return true;
        return false;
    }

    // Searches from the innermost scope outwards, so an inner alias hides an equal one of an
    // enclosing query. The pointer refers into a scope's vector and must not be kept beyond it.
    static const Source* findAlias(Scope* scope, const QString& alias) {
        for (Scope* s = scope; s; s = s->parent)
            for (const Source& src : s->sources)
                if (src.alias == alias) return &src;
        return nullptr;
    }

    // Finds a table by its schema-qualified storage name, ignoring case, for references such as
    // HR.EMP.ID. Inline views, DUAL and groups cannot match, as the item must be of kind Table.
    static const Source* findStorage(Scope* scope, const QString& storage) {
        for (Scope* s = scope; s; s = s->parent)
            for (const Source& src : s->sources)
                if (!src.dual && src.item && src.item->kind == FromKind::Table &&
                    src.item->table.compare(storage, Qt::CaseInsensitive) == 0)
                    return &src;
        return nullptr;
    }

    void names(Core* c, Scope& scope) {
        // Rebuilds the result columns in output order. The two lists grow in step, so one index
        // fits both, but a star can add many entries; positions therefore do not match those of
        // c->items.
        c->columnNames.clear();
        c->columnTypes.clear();
        for (SelectItem& item : c->items) {
            Expr* e = item.expr;
            if (e->kind == ExprKind::Star) {
                if (e->name.empty()) {
                    for (const Source& src : scope.sources) appendColumns(c, src, true, e->pos);
                } else {
                    const Source* src = nullptr;
                    for (const Source& s : scope.sources) {
                        if ((e->name.size() == 1 && s.alias == e->name.front().text) ||
                            (e->name.size() == 2 && s.item->kind == FromKind::Table &&
                             s.item->table.compare(joinName(e->name), Qt::CaseInsensitive) == 0)) {
                            src = &s;
                            break;
                        }
                    }
                    // A qualified star needs a source in this very select; enclosing scopes are
                    // not searched.
                    if (!src) raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(joinName(e->name)), e->pos);
                    if (e->name.size() == 2) {
                        // schema.table.* : print with the correlation name
                        e->name = {NamePart{src->alias, true}};
                    }
                    // A qualified star shows the source's full column list, while the plain star
                    // above drops columns shared by USING or NATURAL.
                    appendColumns(c, *src, false, e->pos);
                }
                continue;
            }
            QString name;
            if (item.hasAlias) {
                name = item.alias;
            } else if (e->kind == ExprKind::Column && e->pseudo == Pseudo::None) {
                name = e->name.back().text;
            } else {
                // Without an alias, an expression is named by its source text, as is ROWNUM. This
                // must happen before RownumPass replaces the node, after which the name remains as
                // taken here.
                name = Parser::spanText(ctx_.source, ctx_.tokens, item.tokFirst, item.tokLast);
            }
            item.name = name;
            c->columnNames << name;
            c->columnTypes.push_back(e->type);
        }
    }

    void appendColumns(Core* c, const Source& src, bool skipShared, Pos pos) {
        // Expanding a star needs the real column list, so an unknown table is an error here
        // although single columns of it are let through.
        if (!src.columnsKnown()) {
            raise("ORA-00942", QStringLiteral("table or view does not exist (%1)").arg(src.item->table), pos);
        }
        const QStringList cols = src.columns();
        for (int i = 0; i < cols.size(); ++i) {
            if (skipShared && src.skipInStar.contains(cols[i])) continue;
            c->columnNames << cols[i];
            c->columnTypes.push_back(src.typeAt(i));
        }
    }

    // Marks the column as belonging to src. The stored item is what OuterJoinPass uses later to
    // tell the two sides of a condition apart. An index of -1 means the source is certain but the
    // column is not known.
    void bind(Expr* e, const Source& src, int index) {
        e->resolved = true;
        e->source = src.item;
        e->type = index >= 0 ? src.typeAt(index) : Type::Unknown;
    }

    void column(Expr* e, Scope* scope) {
        Name& n = e->name;
        if (n.size() == 1) {
            const QString& c = n.front().text;
            // These words take effect before any table column of that name, but quoted they are
            // looked up like other columns.
            if (!n.front().quoted) {
                if (c == QLatin1String("ROWNUM")) {
                    e->pseudo = Pseudo::Rownum;
                    e->type = Type::Number;
                    return;
                }
                if (c == QLatin1String("ROWID")) {
                    e->pseudo = Pseudo::Rowid;
                    return;
                }
                if (c == QLatin1String("SYSDATE") || c == QLatin1String("SYSTIMESTAMP") ||
                    c == QLatin1String("CURRENT_DATE") || c == QLatin1String("CURRENT_TIMESTAMP")) {
                    // expr() sees that the node has become a call and passes it on to function(),
                    // which looks ORA_SYSDATE up among the builtins.
                    toCall(e, QStringLiteral("ORA_SYSDATE"), FuncKind::Internal);
                    e->type = Type::Date;
                    return;
                }
                if (c == QLatin1String("LEVEL")) raise("ORA-03001", QStringLiteral("unimplemented feature: LEVEL (CONNECT BY)"), e->pos);
            }
            // The inner scope is searched completely before the enclosing one, and within a scope
            // the first source that has the column wins. Ambiguity is not reported.
            for (Scope* s = scope; s; s = s->parent) {
                for (const Source& src : s->sources) {
                    const int i = src.find(c);
                    if (i >= 0) {
                        bind(e, src, i);
                        return;
                    }
                }
            }
            // Reached after no table offered the column, so a column takes precedence over a
            // function called without parentheses.
            if (!n.front().quoted && ctx_.catalog.isFunction(c)) {
                toCall(e, c, FuncKind::Registered);
                return;
            }
            if (e->outerMark) {
                // an unqualified column of a table we know nothing about: the only source
                if (scope && scope->sources.size() == 1) bind(e, scope->sources.front(), -1);
            }
            return;
        }
        if (n.size() == 2) {
            // A matching alias settles the source even when the column is not found in it; the
            // type is then Unknown. With no match, the name stays unbound unless it carries a (+),
            // which cannot be placed without a source.
            if (const Source* src = findAlias(scope, n.front().text)) {
                bind(e, *src, src->find(n.back().text));
                return;
            }
            if (e->outerMark)
                raise("ORA-00904", QStringLiteral("\"%1\".\"%2\": invalid identifier").arg(n[0].text, n[1].text), e->pos);
            return;
        }
        if (n.size() == 3) {
            // HR.EMP.ID is shortened to alias and column, because the table is known by its
            // correlation name inside the statement. With FROM HR.EMP E it becomes E.ID.
            if (const Source* src = findStorage(scope, n[0].text + u'.' + n[1].text)) {
                const NamePart col = n.back();
                n = {NamePart{src->alias, true}, col};
                bind(e, *src, src->find(col.text));
                return;
            }
        }
        if (e->outerMark)
            raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(joinName(n)), e->pos);
    }

    // Decides whether a call is a builtin or a registered function, checks its form and sets its
    // type. Arguments must be resolved first, since builtinResultType receives the whole node.
    // Registered calls return early and keep the type they had.
    void function(Expr* e) {
        if (e->funcKind == FuncKind::Registered) {
            if (e->over) raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(e->text), e->pos);
            return;
        }
        // A dotted call cannot be a builtin. It is taken as registered without asking the catalog,
        // and DISTINCT, OVER and (*) are refused for it.
        if (e->funcKind == FuncKind::Builtin && e->name.size() != 1) {
            if (e->over || e->distinct || e->starArg)
                raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(e->text), e->pos);
            e->funcKind = FuncKind::Registered;
            return;
        }
        const Builtin* b = findBuiltin(e->text);
        // A quoted function name does not match a builtin, and the catalog test below also wants
        // it unquoted, so it ends in ORA-00904.
        if (e->funcKind == FuncKind::Builtin && e->name.size() == 1 && e->name.front().quoted) b = nullptr;
        // For ordinary names the builtin wins and the catalog is asked when there is none. For
        // names beginning with ORA_ the order is reversed, so a registered function of that name
        // takes precedence. Internal calls made by the passes skip the catalog and must exist as
        // builtins.
        if (!b || (e->funcKind == FuncKind::Builtin && e->text.startsWith(QLatin1String("ORA_")))) {
            if (e->funcKind == FuncKind::Builtin && !e->name.front().quoted && ctx_.catalog.isFunction(e->text)) {
                if (e->over || e->distinct || e->starArg)
                    raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(e->text), e->pos);
                e->funcKind = FuncKind::Registered;
                return;
            }
            if (!b) raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(e->text), e->pos);
        }
        const int n = static_cast<int>(e->args.size());
        if (e->starArg && b->kind != Builtin::Kind::Aggregate)
            raise("ORA-00936", QStringLiteral("missing expression (%1(*))").arg(e->text), e->pos);
        // A negative maxArgs means no upper limit. With (*) the argument count is not checked, as
        // there are no arguments to count.
        if (!e->starArg && (n < b->minArgs || (b->maxArgs >= 0 && n > b->maxArgs)))
            raise("ORA-00909", QStringLiteral("invalid number of arguments (%1)").arg(e->text), e->pos);
        if (QLatin1String(b->name) == QLatin1String("COUNT") && n == 0 && !e->starArg)
            raise("ORA-00909", QStringLiteral("invalid number of arguments (COUNT)"), e->pos);
        // The next checks pair the call with its clauses: a pure window function needs OVER, OVER
        // is allowed on window and aggregate functions, and DISTINCT on aggregates.
        if (b->kind == Builtin::Kind::Window && !e->over)
            raise("ORA-30484", QStringLiteral("missing window clause (OVER) for this function (%1)").arg(e->text), e->pos);
        if (e->over && b->kind != Builtin::Kind::Window && b->kind != Builtin::Kind::Aggregate)
            raise("ORA-00923", QStringLiteral("FROM keyword not found where expected (OVER after %1)").arg(e->text), e->pos);
        if (e->distinct && b->kind != Builtin::Kind::Aggregate)
            raise("ORA-30482", QStringLiteral("DISTINCT option not allowed for this function (%1)").arg(e->text), e->pos);
        e->type = builtinResultType(*b, *e);
    }

    // Works from the bottom up: operands are resolved first, because the type of a call, chain or
    // CASE is derived from theirs.
    void expr(Expr*& e, Scope* scope) {
        switch (e->kind) {
        case ExprKind::Column:
            column(e, scope);
            // A real column has nothing below it. One that column() turned into a call goes on, so
            // that function() can check it.
            if (e->kind != ExprKind::Func) return;
            break;
        case ExprKind::Subquery:
        case ExprKind::Exists:
            break;
        default:
            break;
        }
        for (Expr*& a : e->args)
            if (a) expr(a, scope);
        if (e->caseOperand) expr(e->caseOperand, scope);
        if (e->caseElse) expr(e->caseElse, scope);
        // The current scope becomes the outer one, which makes correlated references work. env_
        // supplies the WITH names visible here, as expressions do not carry them along.
        if (e->query) query(e->query, scope, env_);
        if (e->over) {
            for (Expr*& p : e->over->partitionBy) expr(p, scope);
            for (OrderItem& o : e->over->orderBy) expr(o.expr, scope);
            if (e->over->start.offset) expr(e->over->start.offset, scope);
            if (e->over->end.offset) expr(e->over->end.offset, scope);
        }
        switch (e->kind) {
        case ExprKind::Func: function(e); break;
        case ExprKind::Neg: e->type = Type::Number; break;
        case ExprKind::Chain: e->type = chainType(e); break;
        case ExprKind::Case: {
            e->type = Type::Unknown;
            // The args of a CASE alternate between condition and result, so results sit at the odd
            // indexes. The first one with a known type decides; with results Unknown and Number,
            // the CASE is Number. ELSE is asked last.
            for (size_t i = 1; i < e->args.size(); i += 2)
                if (e->args[i]->type != Type::Unknown) {
                    e->type = e->args[i]->type;
                    break;
                }
            if (e->type == Type::Unknown && e->caseElse) e->type = e->caseElse->type;
            break;
        }
        case ExprKind::Subquery:
            // A scalar sub-query takes the type of its one column. The column count is checked for
            // this kind but not for EXISTS, where the select list has no influence.
            e->type = e->query->columnTypes.empty() ? Type::Unknown : e->query->columnTypes.front();
            if (e->query->columnNames.size() > 1)
                raise("ORA-00913", QStringLiteral("too many values"), e->pos);
            break;
        default: break;
        }
    }

    // The first operator decides the family, so a chain must hold at least one operator and does
    // not mix families, apart from Add with Sub and Mul with Div.
    static Type chainType(const Expr* e) {
        switch (e->ops.front()) {
        case ChainOp::Concat: return Type::Text;
        case ChainOp::And:
        case ChainOp::Or: return Type::Unknown;
        case ChainOp::Mul:
        case ChainOp::Div: return Type::Number;
        case ChainOp::Add:
        case ChainOp::Sub: {
            // Folds from the left; ops[i - 1] stands between args[i - 1] and args[i]. For dates D1
            // - D2 + D3, the first step gives Number and the second, a number plus a date, gives
            // Date. A date plus or minus a number stays Date.
            Type t = e->args.front()->type;
            for (size_t i = 1; i < e->args.size(); ++i) {
                const Type r = e->args[i]->type;
                if (t == Type::Date && r == Type::Date && e->ops[i - 1] == ChainOp::Sub) {
                    t = Type::Number;
                } else if (t == Type::Date || (r == Type::Date && e->ops[i - 1] == ChainOp::Add)) {
                    t = Type::Date;
                } else {
                    t = Type::Number;
                }
            }
            return t;
        }
        }
        return Type::Unknown;
    }

    PassContext& ctx_;
    const CteEnv* env_ = nullptr;
};

// ---------------------------------------------------------------- outer joins (+)

bool hasOuterMark(const Expr* e) {
    // Sub-queries are not entered; their own core() call deals with the marks in them.
    if (e->kind == ExprKind::Column && e->outerMark) return true;
    for (const Expr* a : e->args)
        if (a && hasOuterMark(a)) return true;
    if (e->caseOperand && hasOuterMark(e->caseOperand)) return true;
    if (e->caseElse && hasOuterMark(e->caseElse)) return true;
    return false;
}

// Collects the FROM items of marked and unmarked columns of one condition (sub-queries are
// not entered) and clears the marks.
void collectSides(Expr* e, std::vector<const FromItem*>& marked, std::vector<const FromItem*>& plain,
                  bool underOr, Arena& arena) {
    if (e->kind == ExprKind::Column) {
        auto& list = e->outerMark ? marked : plain;
        if (e->outerMark) {
            // Checked before the mark is cleared. underOr is inherited by everything below an OR
            // or IN, so a mark nested deeper in a function call is caught as well.
            if (underOr)
                raise("ORA-01719", QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"), e->pos);
            if (!e->source)
                raise("ORA-00904", QStringLiteral("\"%1\": invalid identifier").arg(joinName(e->name)), e->pos);
            e->outerMark = false;
        }
        // Lists each FROM item once, so several marked columns of one table count as one. Columns
        // that were not bound are left out of the plain list.
        if (e->source && std::find(list.begin(), list.end(), e->source) == list.end()) list.push_back(e->source);
        return;
    }
    const bool orHere = underOr || (e->kind == ExprKind::Chain && e->ops.front() == ChainOp::Or) ||
                        e->kind == ExprKind::In;
    for (Expr* a : e->args)
        if (a) collectSides(a, marked, plain, orHere, arena);
    if (e->caseOperand) collectSides(e->caseOperand, marked, plain, orHere, arena);
    if (e->caseElse) collectSides(e->caseElse, marked, plain, orHere, arena);
}

class OuterJoinPass : public Traversal {
public:
    explicit OuterJoinPass(PassContext& ctx) : ctx_(ctx) {}

    void core(Core* c) override {
        // Nested selects are converted first, while this select's FROM and WHERE are still in
        // their original form.
        Traversal::core(c);
        if (!c->where || !hasOuterMark(c->where)) return;
        for (const FromTerm& t : c->from)
            if (!t.joins.empty() || t.base->kind == FromKind::Group)
                raise("ORA-25156", QStringLiteral("old style outer join (+) cannot be used with ANSI joins"), c->where->pos);
        // Marks are judged per condition joined by AND at the top level, since each may belong to
        // another table. Any other WHERE counts as a single condition.
        std::vector<Expr*> conjuncts;
        if (c->where->kind == ExprKind::Chain && c->where->ops.front() == ChainOp::And) {
            conjuncts = c->where->args;
        } else {
            conjuncts.push_back(c->where);
        }
        struct Outer {
            const FromItem* item;
            std::vector<Expr*> conditions;
            // The tables of this FROM clause that the conditions read without a mark; they must
            // stand before the outer table.
            std::vector<const FromItem*> needs;
        };
        std::vector<Outer> outers;
        std::vector<Expr*> rest;
        std::vector<const FromItem*> local;
        // Taking just the base items is enough, as the check above has ruled out explicit joins
        // and groups.
        for (const FromTerm& t : c->from) local.push_back(t.base);
        for (Expr* cond : conjuncts) {
            if (!hasOuterMark(cond)) {
                rest.push_back(cond);
                continue;
            }
            std::vector<const FromItem*> marked, plain;
            collectSides(cond, marked, plain, false, ctx_.arena);
            if (marked.size() != 1)
                raise("ORA-01468", QStringLiteral("a predicate may reference only one outer-joined table"), cond->pos);
            const FromItem* target = marked.front();
            if (std::find(local.begin(), local.end(), target) == local.end())
                raise("ORA-01705", QStringLiteral("an outer join cannot be specified on a correlation column"), cond->pos);
            // Conditions on the same outer table are gathered into one join. A.ID = B.ID(+) AND
            // B.KIND(+) = 1 both go into B's ON clause, so rows of A without a match survive; left
            // in WHERE, the second would remove them.
            auto it = std::find_if(outers.begin(), outers.end(), [&](const Outer& o) { return o.item == target; });
            if (it == outers.end()) {
                outers.push_back(Outer{target, {}, {}});
                it = outers.end() - 1;
            }
            it->conditions.push_back(cond);
            // Columns of an enclosing query are not in local and impose no order, as they are
            // visible from any position.
            for (const FromItem* p : plain)
                if (p != target && std::find(local.begin(), local.end(), p) != local.end() &&
                    std::find(it->needs.begin(), it->needs.end(), p) == it->needs.end())
                    it->needs.push_back(p);
        }
        // The outer tables leave the comma list and follow it as LEFT JOINs, each after the
        // outer tables its conditions read.
        std::vector<FromTerm> inner;
        for (FromTerm& t : c->from) {
            const bool isOuter = std::any_of(outers.begin(), outers.end(), [&](const Outer& o) { return o.item == t.base; });
            if (!isOuter) inner.push_back(t);
        }
        // Each table was marked somewhere, so none is left to start the join from, as with A.X =
        // B.X(+) AND A.Y(+) = B.Y.
        if (inner.empty())
            raise("ORA-01416", QStringLiteral("two tables cannot be outer-joined to each other"), c->where->pos);
        std::vector<const FromItem*> placed;
        for (const FromTerm& t : inner) placed.push_back(t.base);
        // Points into outers, which must not grow from here on.
        std::vector<Outer*> pending;
        for (Outer& o : outers) pending.push_back(&o);
        // Each round places the tables whose needs are met. For A.ID = B.ID(+) AND B.X = C.X(+), B
        // needs A and C needs B, so the result is A LEFT JOIN B LEFT JOIN C. A round that places
        // nothing means a cycle, which the check at the end turns into an error instead of an
        // endless loop.
        while (!pending.empty()) {
            bool progress = false;
            for (auto it = pending.begin(); it != pending.end();) {
                Outer* o = *it;
                const bool ready = std::all_of(o->needs.begin(), o->needs.end(), [&](const FromItem* n) {
                    return std::find(placed.begin(), placed.end(), n) != placed.end();
                });
                if (!ready) {
                    ++it;
                    continue;
                }
                JoinStep step;
                step.type = JoinType::Left;
                step.item = const_cast<FromItem*>(o->item);
                step.on = andOf(o->conditions);
                // Hung on the last remaining term, so the LEFT JOINs come after all inner tables.
                inner.back().joins.push_back(step);
                placed.push_back(o->item);
                it = pending.erase(it);
                progress = true;
            }
            if (!progress)
                raise("ORA-01416", QStringLiteral("two tables cannot be outer-joined to each other"), c->where->pos);
        }
        // The FromItem objects themselves are reused, so the source pointers stored in columns
        // remain valid.
        c->from = std::move(inner);
        c->where = rest.empty() ? nullptr : andOf(rest);
    }

private:
    // Needs a non-empty list. A single condition is returned as it is; otherwise n conditions get
    // n - 1 AND operators.
    Expr* andOf(const std::vector<Expr*>& list) {
        if (list.size() == 1) return list.front();
        Expr* chain = ctx_.arena.make<Expr>();
        chain->kind = ExprKind::Chain;
        chain->pos = list.front()->pos;
        chain->args = list;
        chain->ops.assign(list.size() - 1, ChainOp::And);
        return chain;
    }

    PassContext& ctx_;
};

// ---------------------------------------------------------------- ROWNUM

bool mentionsRownum(const Expr* e) {
    // Looks at this select's own level. ROWNUM inside a sub-query refers to that sub-query's rows
    // and is not reported.
    if (e->kind == ExprKind::Column && e->pseudo == Pseudo::Rownum) return true;
    for (const Expr* a : e->args)
        if (a && mentionsRownum(a)) return true;
    if (e->caseOperand && mentionsRownum(e->caseOperand)) return true;
    if (e->caseElse && mentionsRownum(e->caseElse)) return true;
    return false;
}

class RownumPass : public Traversal {
public:
    explicit RownumPass(PassContext& ctx) : ctx_(ctx) {}

    void core(Core* c) override {
        // Inner selects first: a sub-query used as the bound of a comparison is finished before
        // this WHERE is taken apart.
        Traversal::core(c);
        for (SelectItem& item : c->items) numberRows(item.expr);
        for (const Expr* g : c->groupBy)
            if (mentionsRownum(g)) raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM in GROUP BY"), g->pos);
        if (c->having && mentionsRownum(c->having))
            raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM in HAVING"), c->having->pos);
        // Also catches conditions with both (+) and ROWNUM, which OuterJoinPass has moved from
        // WHERE into a join by now.
        for (const FromTerm& t : c->from)
            for (const JoinStep& j : t.joins)
                if (j.on && mentionsRownum(j.on))
                    raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM in a join condition"), j.on->pos);
        if (!c->where || !mentionsRownum(c->where)) return;
        std::vector<Expr*> conjuncts;
        const bool chain = c->where->kind == ExprKind::Chain && c->where->ops.front() == ChainOp::And;
        if (chain) {
            conjuncts = c->where->args;
        } else {
            conjuncts.push_back(c->where);
        }
        std::vector<Expr*> rest;
        for (Expr* cond : conjuncts) {
            if (!mentionsRownum(cond)) {
                rest.push_back(cond);
                continue;
            }
            // ROWNUM is accepted as one side of a plain comparison at the top level of WHERE.
            // Below an OR or inside another kind of condition it could not be expressed as a limit
            // on the whole select.
            if (cond->kind != ExprKind::Compare || cond->quant != Quantifier::None)
                raise("ORA-03001", QStringLiteral("unimplemented feature: this use of ROWNUM"), cond->pos);
            Expr* lhs = cond->args[0];
            Expr* rhs = cond->args[1];
            CompareOp op = cond->cmp;
            const bool left = lhs->kind == ExprKind::Column && lhs->pseudo == Pseudo::Rownum;
            const bool right = rhs->kind == ExprKind::Column && rhs->pseudo == Pseudo::Rownum;
            // Equal flags mean that neither side is ROWNUM itself, as in ROWNUM + 1 < 5, or that
            // both are. The second test refuses a bound that depends on ROWNUM in turn.
            if (left == right || mentionsRownum(left ? rhs : lhs))
                raise("ORA-03001", QStringLiteral("unimplemented feature: this use of ROWNUM"), cond->pos);
            Expr* bound = left ? rhs : lhs;
            if (!left) {
                // n > ROWNUM is ROWNUM < n
                switch (op) {
                case CompareOp::Lt: op = CompareOp::Gt; break;
                case CompareOp::Le: op = CompareOp::Ge; break;
                case CompareOp::Gt: op = CompareOp::Lt; break;
                case CompareOp::Ge: op = CompareOp::Le; break;
                default: break;
                }
            }
            if (c->rownumLimit)
                raise("ORA-03001", QStringLiteral("unimplemented feature: more than one ROWNUM condition"), cond->pos);
            // Oracle numbers rows before it groups them or removes duplicates, whereas a limit
            // would apply to the finished result, so the two would count different rows.
            if (c->distinct || c->hasAggregate || !c->groupBy.empty())
                raise("ORA-03001", QStringLiteral("unimplemented feature: ROWNUM with DISTINCT, GROUP BY or aggregates"),
                      cond->pos);
            // Indexed by the numeric value of op, so the order must match that of CompareOp.
            static const char* const codes[] = {"=", "<>", "<", "<=", ">", ">="};
            // Resolver has already run, so kind and types are set by hand here.
            Expr* limit = ctx_.arena.make<Expr>();
            limit->kind = ExprKind::Func;
            limit->funcKind = FuncKind::Internal;
            limit->text = QStringLiteral("ORA_ROWNUM_LIMIT");
            limit->pos = cond->pos;
            limit->type = Type::Number;
            Expr* code = ctx_.arena.make<Expr>();
            code->kind = ExprKind::String;
            code->text = QString::fromLatin1(codes[static_cast<int>(op)]);
            code->type = Type::Text;
            // WHERE DEPT = 10 AND 5 >= ROWNUM is turned round to ROWNUM <= 5 and gives
            // ORA_ROWNUM_LIMIT('<=', 5), with DEPT = 10 left in WHERE.
            limit->args = {code, bound};
            c->rownumLimit = limit;
        }
        if (rest.empty()) {
            c->where = nullptr;
        } else if (rest.size() == 1) {
            c->where = rest.front();
        } else {
            // Two or more remaining conditions imply that WHERE was an AND chain, so its node can
            // be reused. The operator list must shrink along with the arguments.
            c->where->args = rest;
            c->where->ops.assign(rest.size() - 1, ChainOp::And);
        }
    }

private:
    // ROWNUM as a value: the row's number in the order rows are produced.
    void numberRows(Expr*& e) {
        if (e->kind == ExprKind::Column && e->pseudo == Pseudo::Rownum) {
            // Works on a copy and replaces the pointer, so the original node is not altered. The
            // copy keeps the source position.
            Expr* rn = ctx_.arena.make<Expr>();
            *rn = *e;
            rn->kind = ExprKind::Func;
            rn->funcKind = FuncKind::Builtin;
            rn->text = QStringLiteral("ROW_NUMBER");
            rn->pseudo = Pseudo::None;
            // An empty window, without partition or order, numbers the rows of the whole select.
            rn->over = ctx_.arena.make<Over>();
            rn->type = Type::Number;
            e = rn;
            return;
        }
        // Sub-queries and the clauses of a window are not entered; the former are numbered by
        // their own core() call.
        for (Expr*& a : e->args)
            if (a) numberRows(a);
        if (e->caseOperand) numberRows(e->caseOperand);
        if (e->caseElse) numberRows(e->caseElse);
    }

    PassContext& ctx_;
};

}  // namespace

void rewriteSequences(Statement* s, PassContext& ctx) {
    SequencePass pass(ctx);
    pass.statement(s);
}

// The alias set has to be complete before the first replacement, which is why the statement is
// walked twice. Both collector calls are needed: one covers FROM clauses, the other the target
// tables.
void rewritePackageCalls(Statement* s, PassContext& ctx) {
    AliasCollector aliases;
    aliases.statement(s);
    aliases.collectDml(s);
    PackageCallPass pass(ctx, aliases.names);
    pass.statement(s);
}

// Fills in the bindings and types that the outer join and ROWNUM passes depend on. Insert column
// types are appended, so a statement should come here once.
void resolveNames(Statement* s, PassContext& ctx) {
    Resolver r(ctx);
    r.statement(s);
}

// Needs the source pointers set by resolveNames; without them a marked column is reported as an
// invalid identifier.
void rewriteOuterJoins(Statement* s, PassContext& ctx) {
    OuterJoinPass pass(ctx);
    pass.statement(s);
}

// Needs the pseudo and hasAggregate values set by resolveNames; without them ROWNUM is not
// recognized.
void rewriteRownum(Statement* s, PassContext& ctx) {
    RownumPass pass(ctx);
    pass.statement(s);
}

// The order matters. Sequences and package calls go first, while their dotted names are still
// plain columns and before a name of theirs can be bound to a table. Outer joins precede ROWNUM so
// that conditions moved into a join are checked there.
void runPasses(Statement* s, PassContext& ctx) {
    rewriteSequences(s, ctx);
    rewritePackageCalls(s, ctx);
    resolveNames(s, ctx);
    rewriteOuterJoins(s, ctx);
    rewriteRownum(s, ctx);
}

}  // namespace ora
