#include "oradialect/parser.h"

namespace ora {

using namespace ast;

QString ast::joinName(const Name& name) {
    QString out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (i) out.append(u'.');
        out.append(name[i].text);
    }
    return out;
}

namespace {

// Words that never name a column, a table or an alias.
bool isReserved(Kw kw) {
    switch (kw) {
    case Kw::All: case Kw::Alter: case Kw::And: case Kw::Any: case Kw::As: case Kw::Asc:
    case Kw::Between: case Kw::By: case Kw::Case: case Kw::Check: case Kw::Connect:
    case Kw::Create: case Kw::Date: case Kw::Default: case Kw::Delete: case Kw::Desc:
    case Kw::Distinct: case Kw::Drop: case Kw::Else: case Kw::End: case Kw::Exists:
    case Kw::For: case Kw::From: case Kw::Grant: case Kw::Group: case Kw::Having: case Kw::In:
    case Kw::Index: case Kw::Insert: case Kw::Intersect: case Kw::Into: case Kw::Is:
    case Kw::Like: case Kw::Minus: case Kw::Not: case Kw::Nowait: case Kw::Null: case Kw::Of:
    case Kw::On: case Kw::Or: case Kw::Order: case Kw::Prior: case Kw::Revoke: case Kw::Select:
    case Kw::Set: case Kw::Some: case Kw::Start: case Kw::Table: case Kw::Then: case Kw::Union:
    case Kw::Unique: case Kw::Update: case Kw::Values: case Kw::View: case Kw::When:
    case Kw::Where: case Kw::With:
        return true;
    default:
        return false;
    }
}

// Words that may name a column but end a select item or a table reference.
bool endsAliasPosition(Kw kw) {
    if (isReserved(kw)) return true;
    switch (kw) {
    case Kw::Join: case Kw::Inner: case Kw::Left: case Kw::Right: case Kw::Full: case Kw::Cross:
    case Kw::Natural: case Kw::Outer: case Kw::Using: case Kw::Fetch: case Kw::Offset:
    case Kw::Partition: case Kw::Except: case Kw::Escape:
        return true;
    default:
        return false;
    }
}

QString tokenDisplay(QStringView src, const Token& t) {
    if (t.kind == TokKind::End) return QString();
    return src.mid(t.start, t.length).toString();
}

}  // namespace

struct Parser::DepthGuard {
    explicit DepthGuard(Parser& p) : p_(p) { p_.enter(); }
    ~DepthGuard() { p_.leave(); }
    Parser& p_;
};

Parser::Parser(QStringView source, const std::vector<Token>& tokens, Arena& arena)
    : src_(source), toks_(tokens), arena_(arena) {}

QString Parser::spanText(QStringView source, const std::vector<Token>& tokens, int first, int last) {
    QString out;
    for (int i = first; i <= last && i < static_cast<int>(tokens.size()); ++i) {
        const Token& t = tokens[static_cast<size_t>(i)];
        if (t.kind == TokKind::End) break;
        const QStringView raw = source.mid(t.start, t.length);
        if (t.kind == TokKind::QuotedIdent) {
            out.append(raw);
        } else {
            out.append(raw.toString().toUpper());
        }
    }
    return out;
}

const Token& Parser::peek(int k) const {
    const size_t i = static_cast<size_t>(pos_ + k);
    return i < toks_.size() ? toks_[i] : toks_.back();
}

const Token& Parser::take() {
    const Token& t = peek();
    if (t.kind != TokKind::End) ++pos_;
    return t;
}

bool Parser::isKw(Kw kw, int k) const {
    const Token& t = peek(k);
    return t.kind == TokKind::Ident && t.kw == kw;
}

bool Parser::isOp(Op op, int k) const {
    const Token& t = peek(k);
    return t.kind == TokKind::Op && t.op == op;
}

bool Parser::isWord(const char* upperWord, int k) const {
    const Token& t = peek(k);
    return t.kind == TokKind::Ident && t.text == QLatin1String(upperWord);
}

bool Parser::acceptKw(Kw kw) {
    if (!isKw(kw)) return false;
    ++pos_;
    return true;
}

bool Parser::acceptOp(Op op) {
    if (!isOp(op)) return false;
    ++pos_;
    return true;
}

bool Parser::acceptWord(const char* upperWord) {
    if (!isWord(upperWord)) return false;
    ++pos_;
    return true;
}

void Parser::expectKw(Kw kw, const char* code, const char* message) {
    if (!acceptKw(kw)) fail(code, QString::fromLatin1(message));
}

void Parser::expectOp(Op op, const char* code, const char* message) {
    if (!acceptOp(op)) fail(code, QString::fromLatin1(message));
}

void Parser::fail(const char* code, const QString& message) const { failAt(peek(), code, message); }

void Parser::failAt(const Token& at, const char* code, const QString& message) const {
    SyntaxError e;
    e.code = QString::fromLatin1(code);
    e.message = message;
    e.line = at.line;
    e.column = at.column;
    e.near = tokenDisplay(src_, at);
    e.inBlock = inBlock_;
    throw e;
}

void Parser::unimplemented(const QString& construct) const {
    fail("ORA-03001", QStringLiteral("unimplemented feature: %1").arg(construct));
}

void Parser::enter() {
    if (++depth_ > kMaxNesting) {
        --depth_;
        fail("ORA-03001",
             QStringLiteral("unimplemented feature: nesting deeper than %1 levels").arg(kMaxNesting));
    }
}

bool Parser::isIdentifier(int k) const {
    const Token& t = peek(k);
    if (t.kind == TokKind::QuotedIdent) return true;
    return t.kind == TokKind::Ident && !isReserved(t.kw);
}

bool Parser::canBeAlias(int k) const {
    const Token& t = peek(k);
    if (t.kind == TokKind::QuotedIdent) return true;
    return t.kind == TokKind::Ident && !endsAliasPosition(t.kw);
}

NamePart Parser::identifier(const char* what) {
    if (!isIdentifier()) fail("ORA-00904", QStringLiteral("invalid identifier: %1 expected").arg(QLatin1String(what)));
    const Token& t = take();
    return NamePart{t.text, t.kind == TokKind::QuotedIdent};
}

Name Parser::dottedName(const char* what) {
    Name name;
    name.push_back(identifier(what));
    while (isOp(Op::Dot) && isIdentifier(1)) {
        ++pos_;
        name.push_back(identifier(what));
    }
    return name;
}

QString Parser::storageName(const Name& name) const { return joinName(name); }

Expr* Parser::make(ExprKind kind, const Token& at) {
    Expr* e = arena_.make<Expr>();
    e->kind = kind;
    e->pos = posOf(at);
    e->tokFirst = static_cast<int>(&at - toks_.data());
    e->tokLast = e->tokFirst;
    return e;
}

// ---------------------------------------------------------------- statements

Statement* Parser::parseStatement() {
    Statement* s = statement();
    acceptOp(Op::Semicolon);
    if (peek().kind != TokKind::End) {
        if (inBlock_ || s->kind == StmtKind::Block)
            fail("ORA-06550", QStringLiteral("encountered text after END"));
        fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
    }
    return s;
}

Statement* Parser::statement() {
    const Token& first = peek();
    if (first.kind == TokKind::End) {
        auto* s = arena_.make<Statement>();
        s->kind = StmtKind::Ignored;
        return s;
    }
    if (first.kind == TokKind::Ident) {
        switch (first.kw) {
        case Kw::Select:
        case Kw::With: {
            auto* s = arena_.make<Statement>();
            s->kind = StmtKind::Query;
            s->pos = posOf(first);
            s->query = query();
            return s;
        }
        case Kw::Insert: return insert();
        case Kw::Update: return update();
        case Kw::Delete: return del();
        case Kw::Begin:
        case Kw::Declare: return block();
        case Kw::Create: return create();
        case Kw::Drop: return drop();
        case Kw::Alter: return alter();
        case Kw::Truncate: return truncate();
        case Kw::Merge: unimplemented(QStringLiteral("MERGE"));
        case Kw::Set:
            if (isKw(Kw::Role, 1) || isWord("TRANSACTION", 1)) {
                auto* s = arena_.make<Statement>();
                s->kind = StmtKind::Ignored;
                skipToEnd();
                return s;
            }
            unimplemented(QStringLiteral("SET ") + tokenDisplay(src_, peek(1)));
        case Kw::Comment:
        case Kw::Grant:
        case Kw::Revoke: {
            auto* s = arena_.make<Statement>();
            s->kind = StmtKind::Ignored;
            skipToEnd();
            return s;
        }
        case Kw::Commit:
        case Kw::Rollback: {
            auto* s = arena_.make<Statement>();
            s->kind = StmtKind::Block;
            s->pos = posOf(first);
            BlockStep step;
            step.pos = posOf(first);
            step.kind = first.kw == Kw::Commit ? BlockStep::Kind::Commit : BlockStep::Kind::Rollback;
            ++pos_;
            acceptKw(Kw::Work);
            if (isWord("TO")) unimplemented(QStringLiteral("ROLLBACK TO SAVEPOINT"));
            s->steps.push_back(step);
            return s;
        }
        case Kw::Call: {
            ++pos_;
            auto* s = arena_.make<Statement>();
            s->kind = StmtKind::Block;
            s->pos = posOf(first);
            BlockStep step;
            step.kind = BlockStep::Kind::Call;
            step.pos = posOf(peek());
            step.routine = dottedName("procedure name");
            expectOp(Op::LParen, "ORA-06576", "not a valid function or procedure name");
            step.hasParens = true;
            if (!isOp(Op::RParen)) {
                do {
                    step.args.push_back(expr());
                } while (acceptOp(Op::Comma));
            }
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            s->steps.push_back(std::move(step));
            return s;
        }
        default:
            break;
        }
    }
    if (first.kind == TokKind::Op && first.op == Op::LParen && startsQuery(0)) {
        auto* s = arena_.make<Statement>();
        s->kind = StmtKind::Query;
        s->pos = posOf(first);
        s->query = query();
        return s;
    }
    fail("ORA-00900", QStringLiteral("invalid SQL statement"));
}

void Parser::skipToEnd() {
    while (peek().kind != TokKind::End && !(isOp(Op::Semicolon) && peek(1).kind == TokKind::End)) ++pos_;
}

bool Parser::startsQuery(int k) const {
    while (isOp(Op::LParen, k)) ++k;
    return isKw(Kw::Select, k) || isKw(Kw::With, k);
}

Query* Parser::query() {
    DepthGuard guard(*this);
    auto* q = arena_.make<Query>();
    q->pos = posOf(peek());
    if (acceptKw(Kw::With)) {
        do {
            Cte cte;
            const NamePart n = identifier("query name");
            cte.name = n.text;
            if (acceptOp(Op::LParen)) {
                do {
                    cte.columns << identifier("column name").text;
                } while (acceptOp(Op::Comma));
                expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            }
            expectKw(Kw::As, "ORA-00905", "missing keyword AS");
            expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
            cte.query = query();
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            q->with.push_back(std::move(cte));
        } while (acceptOp(Op::Comma));
    }
    queryBody(q);
    tailClauses(q);
    return q;
}

void Parser::queryBody(Query* q) {
    q->terms.push_back(queryTerm());
    while (true) {
        SetOp op;
        if (acceptKw(Kw::Union)) {
            op = acceptKw(Kw::All) ? SetOp::UnionAll : SetOp::Union;
        } else if (acceptKw(Kw::Intersect)) {
            op = SetOp::Intersect;
        } else if (acceptKw(Kw::Minus) || acceptKw(Kw::Except)) {
            op = SetOp::Minus;
        } else {
            break;
        }
        q->ops.push_back(op);
        q->terms.push_back(queryTerm());
    }
}

QueryTerm Parser::queryTerm() {
    QueryTerm t;
    if (isKw(Kw::Select)) {
        t.core = core();
    } else if (isOp(Op::LParen) && startsQuery(0)) {
        ++pos_;
        t.paren = query();
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    } else {
        fail("ORA-00928", QStringLiteral("missing SELECT keyword"));
    }
    return t;
}

void Parser::tailClauses(Query* q) {
    while (true) {
        if (isKw(Kw::Order)) {
            if (!q->orderBy.empty()) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            ++pos_;
            if (isWord("SIBLINGS")) unimplemented(QStringLiteral("ORDER SIBLINGS BY"));
            expectKw(Kw::By, "ORA-00924", "missing BY keyword");
            orderBy(q->orderBy);
        } else if (isKw(Kw::For) && isKw(Kw::Update, 1)) {
            // Row locks: the embedded engine locks the whole database on write anyway.
            pos_ += 2;
            if (acceptKw(Kw::Of)) {
                do {
                    dottedName("column name");
                } while (acceptOp(Op::Comma));
            }
            if (acceptKw(Kw::Nowait)) {
            } else if (acceptKw(Kw::Wait)) {
                if (peek().kind != TokKind::Number) fail("ORA-30005", QStringLiteral("missing or invalid WAIT interval"));
                ++pos_;
            } else if (acceptWord("SKIP")) {
                if (!acceptWord("LOCKED")) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            }
        } else if (isKw(Kw::Offset)) {
            ++pos_;
            q->offset = expr();
            if (!acceptKw(Kw::Rows) && !acceptKw(Kw::Row))
                fail("ORA-00905", QStringLiteral("missing keyword ROWS"));
        } else if (isKw(Kw::Fetch)) {
            ++pos_;
            if (!acceptKw(Kw::First) && !acceptKw(Kw::Next)) fail("ORA-00905", QStringLiteral("missing keyword FIRST"));
            q->fetchFirst = expr();
            if (acceptWord("PERCENT")) unimplemented(QStringLiteral("FETCH ... PERCENT"));
            if (!acceptKw(Kw::Rows) && !acceptKw(Kw::Row)) fail("ORA-00905", QStringLiteral("missing keyword ROWS"));
            if (!acceptKw(Kw::Only)) {
                if (isKw(Kw::With)) unimplemented(QStringLiteral("FETCH ... WITH TIES"));
                fail("ORA-00905", QStringLiteral("missing keyword ONLY"));
            }
        } else {
            break;
        }
    }
}

void Parser::orderBy(std::vector<OrderItem>& out) {
    do {
        OrderItem item;
        item.expr = expr();
        if (acceptKw(Kw::Desc)) {
            item.desc = true;
        } else {
            acceptKw(Kw::Asc);
        }
        if (acceptKw(Kw::Nulls)) {
            if (acceptKw(Kw::First)) {
                item.nulls = OrderItem::Nulls::First;
            } else if (acceptKw(Kw::Last)) {
                item.nulls = OrderItem::Nulls::Last;
            } else {
                fail("ORA-00905", QStringLiteral("missing keyword FIRST or LAST"));
            }
        }
        out.push_back(item);
    } while (acceptOp(Op::Comma));
}

Core* Parser::core() {
    auto* c = arena_.make<Core>();
    c->pos = posOf(peek());
    expectKw(Kw::Select, "ORA-00928", "missing SELECT keyword");
    if (acceptKw(Kw::Distinct) || acceptKw(Kw::Unique)) {
        c->distinct = true;
    } else {
        acceptKw(Kw::All);
    }
    do {
        selectItem(c);
    } while (acceptOp(Op::Comma));
    if (isKw(Kw::Into)) unimplemented(QStringLiteral("SELECT ... INTO"));
    if (!acceptKw(Kw::From)) fail("ORA-00923", QStringLiteral("FROM keyword not found where expected"));
    do {
        fromTerm(c->from);
    } while (acceptOp(Op::Comma));
    while (true) {
        if (acceptKw(Kw::Where)) {
            if (c->where) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            c->where = expr();
        } else if (isKw(Kw::Connect) || (isKw(Kw::Start) && isKw(Kw::With, 1))) {
            unimplemented(QStringLiteral("CONNECT BY"));
        } else if (isKw(Kw::Group)) {
            if (!c->groupBy.empty()) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            ++pos_;
            expectKw(Kw::By, "ORA-00924", "missing BY keyword");
            if (isWord("ROLLUP") || isWord("CUBE") || isWord("GROUPING"))
                unimplemented(QStringLiteral("GROUP BY ") + peek().text);
            do {
                c->groupBy.push_back(expr());
            } while (acceptOp(Op::Comma));
        } else if (acceptKw(Kw::Having)) {
            if (c->having) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            c->having = expr();
        } else {
            break;
        }
    }
    if (isWord("MODEL")) unimplemented(QStringLiteral("MODEL"));
    return c;
}

void Parser::selectItem(Core* c) {
    SelectItem item;
    const Token& first = peek();
    item.tokFirst = pos_;
    if (isOp(Op::Star)) {
        Expr* star = make(ExprKind::Star, first);
        ++pos_;
        item.expr = star;
        item.tokLast = pos_ - 1;
        c->items.push_back(item);
        return;
    }
    // t.* / schema.t.*
    if (isIdentifier()) {
        int k = 0;
        while (isIdentifier(k) && isOp(Op::Dot, k + 1)) {
            if (isOp(Op::Star, k + 2)) {
                Expr* star = make(ExprKind::Star, first);
                for (int j = 0; j <= k; j += 2) {
                    const Token& t = peek(j);
                    star->name.push_back(NamePart{t.text, t.kind == TokKind::QuotedIdent});
                }
                pos_ += k + 3;
                star->tokLast = pos_ - 1;
                item.expr = star;
                item.tokLast = pos_ - 1;
                c->items.push_back(item);
                return;
            }
            k += 2;
        }
    }
    item.expr = expr();
    item.tokLast = pos_ - 1;
    if (acceptKw(Kw::As)) {
        if (!isIdentifier()) fail("ORA-00923", QStringLiteral("FROM keyword not found where expected"));
        const Token& t = take();
        item.alias = t.text;
        item.aliasQuoted = t.kind == TokKind::QuotedIdent;
        item.hasAlias = true;
    } else if (canBeAlias()) {
        const Token& t = take();
        item.alias = t.text;
        item.aliasQuoted = t.kind == TokKind::QuotedIdent;
        item.hasAlias = true;
    }
    c->items.push_back(item);
}

void Parser::fromTerm(std::vector<FromTerm>& out) {
    DepthGuard guard(*this);
    FromTerm term;
    term.base = fromItem();
    while (true) {
        JoinStep step;
        const int save = pos_;
        if (acceptKw(Kw::Natural)) step.natural = true;
        if (acceptKw(Kw::Inner)) {
            step.type = JoinType::Inner;
        } else if (acceptKw(Kw::Left)) {
            step.type = JoinType::Left;
            acceptKw(Kw::Outer);
        } else if (acceptKw(Kw::Right)) {
            step.type = JoinType::Right;
            acceptKw(Kw::Outer);
        } else if (acceptKw(Kw::Full)) {
            step.type = JoinType::Full;
            acceptKw(Kw::Outer);
        } else if (acceptKw(Kw::Cross)) {
            step.type = JoinType::Cross;
        }
        if (!acceptKw(Kw::Join)) {
            if (pos_ != save) fail("ORA-00905", QStringLiteral("missing keyword JOIN"));
            break;
        }
        step.item = fromItem();
        if (step.type != JoinType::Cross && !step.natural) {
            if (acceptKw(Kw::On)) {
                step.on = expr();
            } else if (acceptKw(Kw::Using)) {
                step.usingColumns = columnList();
            } else {
                fail("ORA-00905", QStringLiteral("missing keyword ON"));
            }
        }
        term.joins.push_back(std::move(step));
    }
    out.push_back(std::move(term));
}

FromItem* Parser::fromItem() {
    auto* item = arena_.make<FromItem>();
    item->pos = posOf(peek());
    if (isOp(Op::LParen)) {
        if (startsQuery(0)) {
            ++pos_;
            item->kind = FromKind::Subquery;
            item->query = query();
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
        } else {
            ++pos_;
            item->kind = FromKind::Group;
            std::vector<FromTerm> inner;
            fromTerm(inner);
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            item->group = arena_.make<FromTerm>();
            *item->group = std::move(inner.front());
            return item;
        }
    } else if (isKw(Kw::Table) || isWord("LATERAL")) {
        unimplemented(peek().text + QStringLiteral(" (...) in FROM"));
    } else {
        item->kind = FromKind::Table;
        item->tableName.push_back(identifier("table name"));
        if (acceptOp(Op::Dot)) item->tableName.push_back(identifier("table name"));
        if (isOp(Op::Dot)) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
        if (isOp(Op::At)) unimplemented(QStringLiteral("database links"));
        if (isKw(Kw::Partition) || isWord("SAMPLE")) unimplemented(peek().text + QStringLiteral(" in FROM"));
    }
    if (acceptKw(Kw::As)) {
        if (!canBeAlias()) fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
    }
    if (canBeAlias() && !isWord("PIVOT") && !isWord("UNPIVOT")) {
        const Token& t = take();
        item->alias = t.text;
        item->aliasQuoted = t.kind == TokKind::QuotedIdent;
        item->hasAlias = true;
    }
    if (isWord("PIVOT") || isWord("UNPIVOT")) unimplemented(peek().text);
    return item;
}

QStringList Parser::columnList() {
    QStringList cols;
    expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
    do {
        cols << identifier("column name").text;
    } while (acceptOp(Op::Comma));
    expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    return cols;
}

FromItem* Parser::dmlTable(bool allowAlias) {
    auto* item = arena_.make<FromItem>();
    item->pos = posOf(peek());
    if (isOp(Op::LParen)) unimplemented(QStringLiteral("DML on a sub-query"));
    item->kind = FromKind::Table;
    item->tableName.push_back(identifier("table name"));
    if (acceptOp(Op::Dot)) item->tableName.push_back(identifier("table name"));
    if (isOp(Op::At)) unimplemented(QStringLiteral("database links"));
    if (allowAlias && canBeAlias() && !isWord("RETURNING")) {
        const Token& t = take();
        item->alias = t.text;
        item->aliasQuoted = t.kind == TokKind::QuotedIdent;
        item->hasAlias = true;
    }
    return item;
}

Statement* Parser::insert() {
    auto* s = arena_.make<Statement>();
    s->kind = StmtKind::Insert;
    s->pos = posOf(peek());
    ++pos_;
    if (isKw(Kw::All) || isKw(Kw::First)) unimplemented(QStringLiteral("multi-table INSERT"));
    expectKw(Kw::Into, "ORA-00925", "missing INTO keyword");
    auto* ins = arena_.make<Insert>();
    ins->table = dmlTable(true);
    if (isOp(Op::LParen) && !startsQuery(0)) ins->columns = columnList();
    if (acceptKw(Kw::Values)) {
        expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
        do {
            ins->values.push_back(expr());
        } while (acceptOp(Op::Comma));
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    } else if (startsQuery(0)) {
        ins->query = query();
    } else {
        fail("ORA-00926", QStringLiteral("missing VALUES keyword"));
    }
    if (isWord("RETURNING")) unimplemented(QStringLiteral("RETURNING"));
    s->insert = ins;
    return s;
}

Statement* Parser::update() {
    auto* s = arena_.make<Statement>();
    s->kind = StmtKind::Update;
    s->pos = posOf(peek());
    ++pos_;
    auto* up = arena_.make<Update>();
    up->table = dmlTable(true);
    expectKw(Kw::Set, "ORA-00971", "missing SET keyword");
    do {
        Assignment a;
        if (acceptOp(Op::LParen)) {
            do {
                const Name n = dottedName("column name");
                a.columns << n.back().text;
            } while (acceptOp(Op::Comma));
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            expectOp(Op::Eq, "ORA-00927", "missing equal sign");
            if (!isOp(Op::LParen) || !startsQuery(0)) fail("ORA-01767", QStringLiteral("UPDATE ... SET expression must be a subquery"));
            a.value = primary();
        } else {
            const Name n = dottedName("column name");
            a.columns << n.back().text;
            expectOp(Op::Eq, "ORA-00927", "missing equal sign");
            if (isKw(Kw::Default)) unimplemented(QStringLiteral("SET ... = DEFAULT"));
            a.value = expr();
        }
        up->sets.push_back(std::move(a));
    } while (acceptOp(Op::Comma));
    if (acceptKw(Kw::Where)) up->where = expr();
    if (isWord("RETURNING")) unimplemented(QStringLiteral("RETURNING"));
    s->update = up;
    return s;
}

Statement* Parser::del() {
    auto* s = arena_.make<Statement>();
    s->kind = StmtKind::Delete;
    s->pos = posOf(peek());
    ++pos_;
    acceptKw(Kw::From);
    auto* d = arena_.make<Delete>();
    d->table = dmlTable(true);
    if (acceptKw(Kw::Where)) d->where = expr();
    if (isWord("RETURNING")) unimplemented(QStringLiteral("RETURNING"));
    s->del = d;
    return s;
}

Statement* Parser::block() {
    inBlock_ = true;
    auto* s = arena_.make<Statement>();
    s->kind = StmtKind::Block;
    s->pos = posOf(peek());
    if (isKw(Kw::Declare)) unimplemented(QStringLiteral("DECLARE sections in anonymous blocks"));
    expectKw(Kw::Begin, "PLS-00103", "BEGIN expected");
    blockBody(s->steps);
    return s;
}

void Parser::blockBody(std::vector<BlockStep>& steps) {
    DepthGuard guard(*this);
    while (true) {
        const Token& t = peek();
        if (t.kind == TokKind::End) fail("PLS-00103", QStringLiteral("encountered the end of the text when expecting END"));
        if (isKw(Kw::End)) {
            ++pos_;
            if (isIdentifier() && !isOp(Op::Semicolon)) ++pos_;  // END label
            acceptOp(Op::Semicolon);
            return;
        }
        BlockStep step;
        step.pos = posOf(t);
        if (t.kind == TokKind::Op && t.op == Op::Semicolon) {
            fail("PLS-00103", QStringLiteral("encountered the symbol \";\""));
        }
        if (acceptKw(Kw::Null)) {
            step.kind = BlockStep::Kind::Null;
        } else if (acceptKw(Kw::Commit)) {
            acceptKw(Kw::Work);
            step.kind = BlockStep::Kind::Commit;
        } else if (acceptKw(Kw::Rollback)) {
            acceptKw(Kw::Work);
            if (isWord("TO")) unimplemented(QStringLiteral("ROLLBACK TO SAVEPOINT"));
            step.kind = BlockStep::Kind::Rollback;
        } else if (acceptKw(Kw::Begin)) {
            blockBody(steps);
            continue;
        } else if (isKw(Kw::Insert) || isKw(Kw::Update) || isKw(Kw::Delete)) {
            step.kind = BlockStep::Kind::Statement;
            step.statement = isKw(Kw::Insert) ? insert() : isKw(Kw::Update) ? update() : del();
        } else if (isKw(Kw::Select)) {
            unimplemented(QStringLiteral("SELECT ... INTO in anonymous blocks"));
        } else if (isIdentifier()) {
            step.kind = BlockStep::Kind::Call;
            step.routine = dottedName("procedure name");
            if (isOp(Op::Assign)) unimplemented(QStringLiteral("assignments in anonymous blocks"));
            if (acceptOp(Op::LParen)) {
                step.hasParens = true;
                if (!isOp(Op::RParen)) {
                    do {
                        step.args.push_back(expr());
                    } while (acceptOp(Op::Comma));
                }
                expectOp(Op::RParen, "PLS-00103", "encountered a symbol when expecting \")\"");
            }
        } else {
            fail("PLS-00103", QStringLiteral("encountered the symbol \"%1\"").arg(tokenDisplay(src_, t)));
        }
        if (!acceptOp(Op::Semicolon))
            fail("PLS-00103", QStringLiteral("encountered the symbol \"%1\" when expecting \";\"").arg(tokenDisplay(src_, peek())));
        steps.push_back(std::move(step));
    }
}

// ---------------------------------------------------------------- DDL

Statement* Parser::create() {
    auto* s = arena_.make<Statement>();
    s->pos = posOf(peek());
    ++pos_;
    bool orReplace = false;
    if (acceptKw(Kw::Or)) {
        expectKw(Kw::Replace, "ORA-00922", "missing or invalid option");
        orReplace = true;
    }
    if (acceptWord("GLOBAL")) {
        if (!acceptWord("TEMPORARY")) fail("ORA-00901", QStringLiteral("invalid CREATE command"));
    }
    if (acceptKw(Kw::Table)) {
        createTable(s);
        return s;
    }
    const bool unique = acceptKw(Kw::Unique);
    if (acceptKw(Kw::Index)) {
        s->kind = StmtKind::CreateIndex;
        auto* ci = arena_.make<CreateIndex>();
        ci->unique = unique;
        const Name idx = dottedName("index name");
        expectKw(Kw::On, "ORA-00969", "missing ON keyword");
        ci->scope = dmlTable(false);
        ci->table = storageName(ci->scope->tableName);
        ci->name = idx.size() == 1 && ci->scope->tableName.size() == 2
                       ? ci->scope->tableName.front().text + u'.' + idx.front().text
                       : storageName(idx);
        expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
        do {
            ci->columns.push_back(expr());
            bool desc = false;
            if (acceptKw(Kw::Desc)) {
                desc = true;
            } else {
                acceptKw(Kw::Asc);
            }
            ci->desc.push_back(desc);
        } while (acceptOp(Op::Comma));
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
        skipToEnd();
        s->createIndex = ci;
        return s;
    }
    if (unique) fail("ORA-00901", QStringLiteral("invalid CREATE command"));
    acceptWord("FORCE");
    if (acceptKw(Kw::View)) {
        Q_UNUSED(orReplace);
        s->kind = StmtKind::CreateView;
        auto* cv = arena_.make<CreateView>();
        cv->name = storageName(dottedName("view name"));
        if (isOp(Op::LParen)) cv->columns = columnList();
        expectKw(Kw::As, "ORA-00905", "missing keyword AS");
        cv->query = query();
        if (acceptKw(Kw::With)) unimplemented(QStringLiteral("view WITH options"));
        s->createView = cv;
        return s;
    }
    if (acceptKw(Kw::Sequence)) {
        s->kind = StmtKind::CreateSequence;
        auto* cs = arena_.make<CreateSequence>();
        cs->name = storageName(dottedName("sequence name"));
        auto number = [this]() -> qint64 {
            bool negative = acceptOp(Op::Minus);
            if (peek().kind != TokKind::Number) fail("ORA-01722", QStringLiteral("invalid number"));
            bool ok = false;
            const qint64 v = take().text.toLongLong(&ok);
            if (!ok) fail("ORA-01722", QStringLiteral("invalid number"));
            return negative ? -v : v;
        };
        bool startGiven = false;
        while (peek().kind != TokKind::End && !isOp(Op::Semicolon)) {
            if (acceptKw(Kw::Start)) {
                expectKw(Kw::With, "ORA-00905", "missing keyword WITH");
                cs->start = number();
                startGiven = true;
            } else if (acceptKw(Kw::Increment)) {
                expectKw(Kw::By, "ORA-00924", "missing BY keyword");
                cs->increment = number();
                if (cs->increment == 0) fail("ORA-04002", QStringLiteral("INCREMENT must be a non-zero integer"));
            } else if (acceptWord("MINVALUE") || acceptWord("MAXVALUE") || acceptWord("CACHE")) {
                number();
            } else if (acceptWord("NOMINVALUE") || acceptWord("NOMAXVALUE") || acceptWord("NOCACHE") ||
                       acceptWord("CYCLE") || acceptWord("NOCYCLE") || acceptWord("ORDER") ||
                       acceptWord("NOORDER") || acceptKw(Kw::Order)) {
            } else {
                fail("ORA-00933", QStringLiteral("SQL command not properly ended"));
            }
        }
        if (!startGiven && cs->increment < 0) cs->start = -1;
        s->createSequence = cs;
        return s;
    }
    unimplemented(QStringLiteral("CREATE ") + tokenDisplay(src_, peek()));
}

void Parser::createTable(Statement* s) {
    s->kind = StmtKind::CreateTable;
    auto* ct = arena_.make<CreateTable>();
    ct->table = storageName(dottedName("table name"));
    s->createTable = ct;
    if (acceptKw(Kw::As)) {
        ct->asQuery = query();
        return;
    }
    expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
    do {
        if (isKw(Kw::Constraint) || isKw(Kw::Primary) || isKw(Kw::Unique) || isKw(Kw::Foreign) ||
            isKw(Kw::Check)) {
            if (!constraint(ct->tableConstraints, QString()))
                fail("ORA-00902", QStringLiteral("invalid datatype"));
        } else {
            ColumnDef col;
            columnDef(col);
            ct->columns.push_back(std::move(col));
        }
    } while (acceptOp(Op::Comma));
    expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    if (acceptKw(Kw::As)) {
        ct->asQuery = query();
        return;
    }
    // Physical attributes (TABLESPACE, STORAGE, PCTFREE ...) mean nothing here.
    skipToEnd();
}

void Parser::columnDef(ColumnDef& col) {
    col.name = identifier("column name").text;
    col.type = columnType();
    while (true) {
        if (acceptKw(Kw::Default)) {
            col.defaultValue = expr();
            continue;
        }
        if (!constraint(col.constraints, col.name)) break;
    }
}

QString Parser::columnType() {
    if (!isIdentifier() && !isKw(Kw::Date)) fail("ORA-00902", QStringLiteral("invalid datatype"));
    const Token& t = take();
    const QString word = t.text;
    int precision = -1, scale = -1;
    auto readArgs = [&]() {
        if (!acceptOp(Op::LParen)) return;
        if (peek().kind == TokKind::Number) {
            precision = take().text.toInt();
        } else if (acceptOp(Op::Star)) {
            precision = 38;
        } else {
            fail("ORA-00910", QStringLiteral("specified length too long for its datatype"));
        }
        if (acceptOp(Op::Comma)) {
            const bool neg = acceptOp(Op::Minus);
            if (peek().kind != TokKind::Number) fail("ORA-01727", QStringLiteral("numeric precision specifier is out of range"));
            scale = take().text.toInt() * (neg ? -1 : 1);
        }
        if (!acceptWord("CHAR")) acceptWord("BYTE");
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    };
    if (word == QLatin1String("NUMBER") || word == QLatin1String("NUMERIC") ||
        word == QLatin1String("DECIMAL")) {
        readArgs();
        if (precision < 0) return QStringLiteral("NUMBER");
        if (scale < 0) return QStringLiteral("NUMBER(%1)").arg(precision);
        return QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale);
    }
    if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") || word == QLatin1String("SMALLINT")) {
        return QStringLiteral("INTEGER");
    }
    if (word == QLatin1String("FLOAT") || word == QLatin1String("REAL") ||
        word == QLatin1String("BINARY_DOUBLE") || word == QLatin1String("BINARY_FLOAT")) {
        readArgs();
        return QStringLiteral("REAL");
    }
    if (word == QLatin1String("DOUBLE")) {
        acceptWord("PRECISION");
        return QStringLiteral("REAL");
    }
    if (word == QLatin1String("VARCHAR2") || word == QLatin1String("VARCHAR") ||
        word == QLatin1String("NVARCHAR2") || word == QLatin1String("CHAR") ||
        word == QLatin1String("NCHAR")) {
        readArgs();
        const QString base = word.startsWith(u'N') ? word.mid(1) : word;
        return precision < 0 ? base : QStringLiteral("%1(%2)").arg(base).arg(precision);
    }
    if (word == QLatin1String("CLOB") || word == QLatin1String("NCLOB")) return QStringLiteral("CLOB");
    if (word == QLatin1String("LONG")) {
        if (acceptWord("RAW")) return QStringLiteral("BLOB");
        return QStringLiteral("CLOB");
    }
    if (word == QLatin1String("BLOB")) return QStringLiteral("BLOB");
    if (word == QLatin1String("RAW")) {
        readArgs();
        return QStringLiteral("BLOB");
    }
    if (word == QLatin1String("DATE")) return QStringLiteral("DATE");
    if (word == QLatin1String("TIMESTAMP")) {
        readArgs();
        if (acceptKw(Kw::With)) {
            acceptWord("LOCAL");
            if (!acceptWord("TIME") || !acceptWord("ZONE")) fail("ORA-00902", QStringLiteral("invalid datatype"));
        }
        return QStringLiteral("DATE");
    }
    failAt(t, "ORA-00902", QStringLiteral("invalid datatype %1").arg(word));
}

bool Parser::constraint(std::vector<ConstraintDef>& out, const QString& column) {
    ConstraintDef c;
    const int save = pos_;
    if (acceptKw(Kw::Constraint)) c.name = identifier("constraint name").text;
    const bool tableLevel = column.isEmpty();
    if (acceptKw(Kw::Not)) {
        expectKw(Kw::Null, "ORA-00905", "missing keyword NULL");
        c.kind = ConstraintDef::Kind::NotNull;
    } else if (acceptKw(Kw::Null)) {
        c.kind = ConstraintDef::Kind::Null;
    } else if (acceptKw(Kw::Primary)) {
        expectKw(Kw::Key, "ORA-00905", "missing keyword KEY");
        c.kind = ConstraintDef::Kind::PrimaryKey;
        if (tableLevel) c.columns = columnList();
    } else if (acceptKw(Kw::Unique)) {
        c.kind = ConstraintDef::Kind::Unique;
        if (tableLevel) c.columns = columnList();
    } else if (acceptKw(Kw::Check)) {
        c.kind = ConstraintDef::Kind::Check;
        expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
        c.check = expr();
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    } else if (isKw(Kw::Foreign) || isKw(Kw::References)) {
        if (acceptKw(Kw::Foreign)) {
            expectKw(Kw::Key, "ORA-00905", "missing keyword KEY");
            c.columns = columnList();
        }
        expectKw(Kw::References, "ORA-00905", "missing keyword REFERENCES");
        c.kind = ConstraintDef::Kind::References;
        c.refTable = storageName(dottedName("table name"));
        if (isOp(Op::LParen)) c.refColumns = columnList();
        if (acceptKw(Kw::On)) {
            expectKw(Kw::Delete, "ORA-00905", "missing keyword DELETE");
            if (acceptWord("CASCADE")) {
                c.onDelete = QStringLiteral("CASCADE");
            } else if (acceptKw(Kw::Set)) {
                expectKw(Kw::Null, "ORA-00905", "missing keyword NULL");
                c.onDelete = QStringLiteral("SET NULL");
            } else {
                fail("ORA-00905", QStringLiteral("missing keyword CASCADE"));
            }
        }
    } else {
        if (pos_ != save) fail("ORA-00902", QStringLiteral("invalid datatype"));
        return false;
    }
    if (!tableLevel && c.columns.isEmpty()) c.columns << column;
    if (acceptWord("ENABLE") || acceptWord("DISABLE")) {
    }
    if (c.kind == ConstraintDef::Kind::References && tableLevel && c.columns.isEmpty())
        fail("ORA-00906", QStringLiteral("missing left parenthesis"));
    out.push_back(std::move(c));
    return true;
}

Statement* Parser::drop() {
    auto* s = arena_.make<Statement>();
    s->pos = posOf(peek());
    ++pos_;
    if (acceptKw(Kw::Table)) {
        s->kind = StmtKind::DropTable;
    } else if (acceptKw(Kw::Index)) {
        s->kind = StmtKind::DropIndex;
    } else if (acceptKw(Kw::View)) {
        s->kind = StmtKind::DropView;
    } else if (acceptKw(Kw::Sequence)) {
        s->kind = StmtKind::DropSequence;
    } else {
        unimplemented(QStringLiteral("DROP ") + tokenDisplay(src_, peek()));
    }
    s->objectName = storageName(dottedName("object name"));
    if (acceptWord("CASCADE")) {
        if (!acceptWord("CONSTRAINTS")) fail("ORA-00905", QStringLiteral("missing keyword CONSTRAINTS"));
    }
    acceptWord("PURGE");
    return s;
}

Statement* Parser::alter() {
    auto* s = arena_.make<Statement>();
    s->pos = posOf(peek());
    ++pos_;
    if (!acceptKw(Kw::Table)) unimplemented(QStringLiteral("ALTER ") + tokenDisplay(src_, peek()));
    s->objectName = storageName(dottedName("table name"));
    if (!acceptWord("ADD")) unimplemented(QStringLiteral("ALTER TABLE ") + tokenDisplay(src_, peek()));
    s->kind = StmtKind::AddColumn;
    s->addColumn = arena_.make<ColumnDef>();
    if (acceptOp(Op::LParen)) {
        columnDef(*s->addColumn);
        if (isOp(Op::Comma)) unimplemented(QStringLiteral("adding several columns at once"));
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    } else {
        columnDef(*s->addColumn);
    }
    return s;
}

Statement* Parser::truncate() {
    auto* s = arena_.make<Statement>();
    s->pos = posOf(peek());
    ++pos_;
    expectKw(Kw::Table, "ORA-03290", "invalid truncate command - missing CLUSTER or TABLE keyword");
    s->kind = StmtKind::Truncate;
    s->objectName = storageName(dottedName("table name"));
    skipToEnd();
    return s;
}

// ---------------------------------------------------------------- expressions

Expr* Parser::expr() {
    DepthGuard guard(*this);
    return orExpr();
}

Expr* Parser::orExpr() {
    Expr* first = andExpr();
    if (!isKw(Kw::Or)) return first;
    Expr* chain = arena_.make<Expr>();
    chain->kind = ExprKind::Chain;
    chain->pos = first->pos;
    chain->tokFirst = first->tokFirst;
    chain->args.push_back(first);
    while (acceptKw(Kw::Or)) {
        chain->ops.push_back(ChainOp::Or);
        chain->args.push_back(andExpr());
    }
    closeSpan(chain);
    return chain;
}

Expr* Parser::andExpr() {
    Expr* first = notExpr();
    if (!isKw(Kw::And)) return first;
    Expr* chain = arena_.make<Expr>();
    chain->kind = ExprKind::Chain;
    chain->pos = first->pos;
    chain->tokFirst = first->tokFirst;
    chain->args.push_back(first);
    while (acceptKw(Kw::And)) {
        chain->ops.push_back(ChainOp::And);
        chain->args.push_back(notExpr());
    }
    closeSpan(chain);
    return chain;
}

Expr* Parser::notExpr() {
    if (isKw(Kw::Not)) {
        DepthGuard guard(*this);
        Expr* e = make(ExprKind::Not, take());
        e->args.push_back(notExpr());
        closeSpan(e);
        return e;
    }
    return predicate();
}

Expr* Parser::predicate() {
    Expr* lhs = additive();
    const Token& t = peek();
    auto finish = [&](Expr* e) {
        e->pos = lhs->pos;
        e->tokFirst = lhs->tokFirst;
        closeSpan(e);
        return e;
    };
    if (t.kind == TokKind::Op) {
        CompareOp cmp;
        switch (t.op) {
        case Op::Eq: cmp = CompareOp::Eq; break;
        case Op::Ne: cmp = CompareOp::Ne; break;
        case Op::Lt: cmp = CompareOp::Lt; break;
        case Op::Le: cmp = CompareOp::Le; break;
        case Op::Gt: cmp = CompareOp::Gt; break;
        case Op::Ge: cmp = CompareOp::Ge; break;
        default: return lhs;
        }
        Expr* e = make(ExprKind::Compare, t);
        ++pos_;
        e->cmp = cmp;
        e->args.push_back(lhs);
        if (isKw(Kw::Any) || isKw(Kw::Some) || isKw(Kw::All)) {
            e->quant = isKw(Kw::All) ? Quantifier::All : Quantifier::Any;
            ++pos_;
            expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
            if (startsQuery(0)) {
                e->query = query();
            } else {
                do {
                    e->args.push_back(expr());
                } while (acceptOp(Op::Comma));
            }
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
        } else {
            e->args.push_back(additive());
        }
        return finish(e);
    }
    if (t.kind != TokKind::Ident) return lhs;
    bool negated = false;
    int k = 0;
    if (t.kw == Kw::Not) {
        if (!isKw(Kw::In, 1) && !isKw(Kw::Between, 1) && !isKw(Kw::Like, 1)) return lhs;
        negated = true;
        k = 1;
    }
    const Token& op = peek(k);
    if (op.kind != TokKind::Ident) return lhs;
    switch (op.kw) {
    case Kw::In: {
        pos_ += k + 1;
        Expr* e = make(ExprKind::In, op);
        e->negated = negated;
        e->args.push_back(lhs);
        expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
        if (startsQuery(0)) {
            e->query = query();
        } else {
            do {
                e->args.push_back(expr());
            } while (acceptOp(Op::Comma));
        }
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
        return finish(e);
    }
    case Kw::Between: {
        pos_ += k + 1;
        Expr* e = make(ExprKind::Between, op);
        e->negated = negated;
        e->args.push_back(lhs);
        e->args.push_back(additive());
        expectKw(Kw::And, "ORA-00905", "missing keyword AND");
        e->args.push_back(additive());
        return finish(e);
    }
    case Kw::Like: {
        pos_ += k + 1;
        Expr* e = make(ExprKind::Like, op);
        e->negated = negated;
        e->args.push_back(lhs);
        e->args.push_back(additive());
        if (acceptKw(Kw::Escape)) e->args.push_back(additive());
        return finish(e);
    }
    case Kw::Is: {
        if (negated) return lhs;
        ++pos_;
        Expr* e = make(ExprKind::IsNull, op);
        e->negated = acceptKw(Kw::Not);
        if (!acceptKw(Kw::Null)) {
            if (isWord("NAN") || isWord("INFINITE") || isWord("EMPTY") || isKw(Kw::Of))
                unimplemented(QStringLiteral("IS ") + peek().text);
            fail("ORA-00908", QStringLiteral("missing NULL keyword"));
        }
        e->args.push_back(lhs);
        return finish(e);
    }
    default:
        return lhs;
    }
}

Expr* Parser::additive() {
    Expr* cur = multiplicative();
    Expr* chain = nullptr;
    bool concatChain = false;
    int nested = 0;
    while (true) {
        const Token& t = peek();
        if (t.kind != TokKind::Op || (t.op != Op::Plus && t.op != Op::Minus && t.op != Op::Concat)) break;
        const bool isConcat = t.op == Op::Concat;
        if (!chain || concatChain != isConcat) {
            if (chain) {
                enter();  // each change of operator class nests one level
                ++nested;
            }
            Expr* next = arena_.make<Expr>();
            next->kind = ExprKind::Chain;
            next->pos = cur->pos;
            next->tokFirst = cur->tokFirst;
            next->args.push_back(cur);
            chain = next;
            concatChain = isConcat;
        }
        ++pos_;
        chain->ops.push_back(t.op == Op::Plus ? ChainOp::Add : t.op == Op::Minus ? ChainOp::Sub : ChainOp::Concat);
        chain->args.push_back(multiplicative());
        closeSpan(chain);
        cur = chain;
    }
    depth_ -= nested;
    return cur;
}

Expr* Parser::multiplicative() {
    Expr* first = unary();
    if (!isOp(Op::Star) && !isOp(Op::Slash)) return first;
    Expr* chain = arena_.make<Expr>();
    chain->kind = ExprKind::Chain;
    chain->pos = first->pos;
    chain->tokFirst = first->tokFirst;
    chain->args.push_back(first);
    while (isOp(Op::Star) || isOp(Op::Slash)) {
        chain->ops.push_back(take().op == Op::Star ? ChainOp::Mul : ChainOp::Div);
        chain->args.push_back(unary());
    }
    closeSpan(chain);
    return chain;
}

Expr* Parser::unary() {
    if (isOp(Op::Minus) || isOp(Op::Plus)) {
        DepthGuard guard(*this);
        const Token& t = take();
        if (t.op == Op::Plus) {
            Expr* e = unary();
            e->tokFirst = static_cast<int>(&t - toks_.data());
            return e;
        }
        Expr* e = make(ExprKind::Neg, t);
        e->args.push_back(unary());
        closeSpan(e);
        return e;
    }
    if (isKw(Kw::Prior)) unimplemented(QStringLiteral("PRIOR (CONNECT BY)"));
    return primary();
}

Expr* Parser::primary() {
    const Token& t = peek();
    switch (t.kind) {
    case TokKind::Number: {
        Expr* e = make(ExprKind::Number, take());
        e->text = t.text;
        e->type = Type::Number;
        return e;
    }
    case TokKind::String: {
        Expr* e = make(t.text.isEmpty() ? ExprKind::Null : ExprKind::String, take());
        e->text = t.text;
        e->type = t.text.isEmpty() ? Type::Unknown : Type::Text;
        return e;
    }
    case TokKind::Param: {
        Expr* e = make(ExprKind::Param, take());
        e->text = t.text;
        return e;
    }
    case TokKind::Op:
        if (t.op == Op::LParen) {
            DepthGuard guard(*this);
            const int open = pos_;
            if (startsQuery(0)) {
                Expr* e = make(ExprKind::Subquery, t);
                ++pos_;
                e->query = query();
                expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
                closeSpan(e);
                return e;
            }
            ++pos_;
            Expr* inner = expr();
            if (isOp(Op::Comma)) {
                Expr* tuple = make(ExprKind::Tuple, t);
                tuple->args.push_back(inner);
                while (acceptOp(Op::Comma)) tuple->args.push_back(expr());
                expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
                closeSpan(tuple);
                return tuple;
            }
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            inner->tokFirst = open;
            closeSpan(inner);
            return inner;
        }
        break;
    case TokKind::QuotedIdent:
        return nameOrCall();
    case TokKind::Ident:
        switch (t.kw) {
        case Kw::Null: {
            Expr* e = make(ExprKind::Null, take());
            return e;
        }
        case Kw::Case: return caseExpr();
        case Kw::Exists: {
            DepthGuard guard(*this);
            Expr* e = make(ExprKind::Exists, take());
            expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
            if (!startsQuery(0)) fail("ORA-00928", QStringLiteral("missing SELECT keyword"));
            e->query = query();
            expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
            closeSpan(e);
            return e;
        }
        case Kw::Cast:
            if (isOp(Op::LParen, 1)) return specialFunction("CAST");
            break;
        case Kw::Extract:
            if (isOp(Op::LParen, 1)) return specialFunction("EXTRACT");
            break;
        case Kw::Trim:
            if (isOp(Op::LParen, 1)) return specialFunction("TRIM");
            break;
        case Kw::Date:
        case Kw::Timestamp:
            if (peek(1).kind == TokKind::String) {
                Expr* e = make(ExprKind::Func, take());
                const Token& lit = take();
                Expr* arg = make(ExprKind::String, lit);
                arg->text = lit.text;
                arg->type = Type::Text;
                e->text = QStringLiteral("ORA_DATE_LITERAL");
                e->funcKind = FuncKind::Internal;
                e->type = Type::Date;
                e->args.push_back(arg);
                closeSpan(e);
                return e;
            }
            if (t.kw == Kw::Date) break;
            return nameOrCall();
        case Kw::Interval: unimplemented(QStringLiteral("INTERVAL literals"));
        default:
            if (!isReserved(t.kw)) return nameOrCall();
            break;
        }
        break;
    default:
        break;
    }
    fail("ORA-00936", QStringLiteral("missing expression"));
}

Expr* Parser::nameOrCall() {
    const Token& first = peek();
    Name name = dottedName("name");
    if (isOp(Op::LParen)) {
        // column(+): the old outer-join mark
        if (isOp(Op::Plus, 1) && isOp(Op::RParen, 2)) {
            Expr* e = make(ExprKind::Column, first);
            e->name = std::move(name);
            e->outerMark = true;
            pos_ += 3;
            closeSpan(e);
            return e;
        }
        DepthGuard guard(*this);
        Expr* e = make(ExprKind::Func, first);
        e->name = std::move(name);
        e->text = joinName(e->name);
        ++pos_;
        if (acceptKw(Kw::Distinct) || acceptKw(Kw::Unique)) {
            e->distinct = true;
        } else {
            acceptKw(Kw::All);
        }
        if (isOp(Op::Star) && isOp(Op::RParen, 1)) {
            ++pos_;
            e->starArg = true;
        } else if (!isOp(Op::RParen)) {
            do {
                e->args.push_back(expr());
            } while (acceptOp(Op::Comma));
        }
        if (isOp(Op::Arrow)) unimplemented(QStringLiteral("named arguments"));
        expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
        if (isKw(Kw::Within)) unimplemented(QStringLiteral("WITHIN GROUP"));
        if (isWord("KEEP")) unimplemented(QStringLiteral("KEEP (DENSE_RANK ...)"));
        if (acceptKw(Kw::Over)) e->over = overClause();
        closeSpan(e);
        return e;
    }
    Expr* e = make(ExprKind::Column, first);
    e->name = std::move(name);
    closeSpan(e);
    return e;
}

Over* Parser::overClause() {
    auto* over = arena_.make<Over>();
    expectOp(Op::LParen, "ORA-00906", "missing left parenthesis");
    if (acceptKw(Kw::Partition)) {
        expectKw(Kw::By, "ORA-00924", "missing BY keyword");
        do {
            over->partitionBy.push_back(expr());
        } while (acceptOp(Op::Comma));
    }
    if (acceptKw(Kw::Order)) {
        expectKw(Kw::By, "ORA-00924", "missing BY keyword");
        orderBy(over->orderBy);
    }
    if (isKw(Kw::Rows) || isKw(Kw::Range)) {
        over->hasFrame = true;
        over->rangeUnits = take().kw == Kw::Range;
        if (acceptKw(Kw::Between)) {
            over->between = true;
            frameBound(over->start);
            expectKw(Kw::And, "ORA-00905", "missing keyword AND");
            frameBound(over->end);
        } else {
            frameBound(over->start);
        }
    }
    expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    return over;
}

void Parser::frameBound(FrameBound& b) {
    if (acceptKw(Kw::Unbounded)) {
        if (acceptKw(Kw::Preceding)) {
            b.kind = FrameBound::Kind::UnboundedPreceding;
        } else if (acceptKw(Kw::Following)) {
            b.kind = FrameBound::Kind::UnboundedFollowing;
        } else {
            fail("ORA-00905", QStringLiteral("missing keyword PRECEDING or FOLLOWING"));
        }
        return;
    }
    if (acceptKw(Kw::Current)) {
        expectKw(Kw::Row, "ORA-00905", "missing keyword ROW");
        b.kind = FrameBound::Kind::CurrentRow;
        return;
    }
    b.offset = additive();
    if (acceptKw(Kw::Preceding)) {
        b.kind = FrameBound::Kind::Preceding;
    } else if (acceptKw(Kw::Following)) {
        b.kind = FrameBound::Kind::Following;
    } else {
        fail("ORA-00905", QStringLiteral("missing keyword PRECEDING or FOLLOWING"));
    }
}

Expr* Parser::caseExpr() {
    DepthGuard guard(*this);
    Expr* e = make(ExprKind::Case, take());
    if (!isKw(Kw::When)) e->caseOperand = expr();
    if (!isKw(Kw::When)) fail("ORA-00905", QStringLiteral("missing keyword WHEN"));
    while (acceptKw(Kw::When)) {
        e->args.push_back(expr());
        expectKw(Kw::Then, "ORA-00905", "missing keyword THEN");
        e->args.push_back(expr());
    }
    if (acceptKw(Kw::Else)) e->caseElse = expr();
    expectKw(Kw::End, "ORA-00905", "missing keyword END");
    closeSpan(e);
    return e;
}

Expr* Parser::specialFunction(const char* name) {
    DepthGuard guard(*this);
    const Token& first = take();
    Expr* e = make(ExprKind::Func, first);
    e->name.push_back(NamePart{first.text, false});
    ++pos_;  // '('
    const QLatin1String which(name);
    if (which == QLatin1String("CAST")) {
        Expr* value = expr();
        expectKw(Kw::As, "ORA-00905", "missing keyword AS");
        const QString type = columnType();
        if (type.startsWith(QLatin1String("NUMBER")) || type == QLatin1String("INTEGER") ||
            type == QLatin1String("REAL")) {
            e->text = QStringLiteral("TO_NUMBER");
        } else if (type == QLatin1String("DATE")) {
            e->text = QStringLiteral("TO_DATE");
        } else if (type == QLatin1String("BLOB")) {
            unimplemented(QStringLiteral("CAST AS BLOB"));
        } else {
            e->text = QStringLiteral("TO_CHAR");
        }
        e->args.push_back(value);
    } else if (which == QLatin1String("EXTRACT")) {
        if (peek().kind != TokKind::Ident) fail("ORA-00907", QStringLiteral("missing right parenthesis"));
        const Token& field = take();
        static const QStringList fields = {QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"),
                                           QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("SECOND")};
        if (!fields.contains(field.text)) unimplemented(QStringLiteral("EXTRACT(") + field.text + u')');
        Expr* f = make(ExprKind::String, field);
        f->text = field.text;
        f->type = Type::Text;
        expectKw(Kw::From, "ORA-00923", "FROM keyword not found where expected");
        e->text = QStringLiteral("ORA_EXTRACT");
        e->funcKind = FuncKind::Internal;
        e->args.push_back(f);
        e->args.push_back(expr());
    } else {
        // TRIM([[LEADING|TRAILING|BOTH] [set] FROM] source)
        QString mode = QStringLiteral("B");
        bool modeGiven = false;
        if (isKw(Kw::Leading) || isKw(Kw::Trailing) || isKw(Kw::Both)) {
            const Kw kw = take().kw;
            mode = kw == Kw::Leading ? QStringLiteral("L") : kw == Kw::Trailing ? QStringLiteral("T") : QStringLiteral("B");
            modeGiven = true;
        }
        Expr* set = nullptr;
        Expr* source = nullptr;
        if (modeGiven && acceptKw(Kw::From)) {
            source = expr();
        } else {
            Expr* firstArg = expr();
            if (acceptKw(Kw::From)) {
                set = firstArg;
                source = expr();
            } else {
                if (modeGiven) fail("ORA-00923", QStringLiteral("FROM keyword not found where expected"));
                source = firstArg;
            }
        }
        Expr* m = make(ExprKind::String, first);
        m->text = mode;
        m->type = Type::Text;
        if (!set) {
            set = make(ExprKind::String, first);
            set->text = QStringLiteral(" ");
            set->type = Type::Text;
        }
        e->text = QStringLiteral("ORA_TRIM");
        e->funcKind = FuncKind::Internal;
        e->args = {m, set, source};
    }
    expectOp(Op::RParen, "ORA-00907", "missing right parenthesis");
    closeSpan(e);
    return e;
}

}  // namespace ora
