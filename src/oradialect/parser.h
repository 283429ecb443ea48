#pragma once
// Recursive-descent parser of the Oracle SQL the host sends: queries, DML, anonymous
// blocks, a few DDL statements. Produces the AST of ast.h; knows nothing of SQLite.
#include <QString>
#include <QStringView>
#include <vector>

#include "oradialect/ast.h"
#include "oradialect/tokenizer.h"

namespace ora {

// A text that cannot be parsed. code/message are Oracle's ("ORA-00907", "missing right
// parenthesis"); inBlock is set for errors inside an anonymous block (reported as ORA-06550).
struct SyntaxError {
    QString code;
    QString message;
    int line = 1;
    int column = 1;
    QString near;  // the token where parsing stopped, empty at the end of the text
    bool inBlock = false;
};

// Nesting deeper than this (parentheses, sub-queries, calls, NOT/minus chains) is refused,
// so that no pass over the tree can exhaust the stack.
inline constexpr int kMaxNesting = 120;

class Parser {
public:
    Parser(QStringView source, const std::vector<Token>& tokens, ast::Arena& arena);

    // Throws SyntaxError.
    ast::Statement* parseStatement();

    // Oracle's name of an unnamed result column: its text upper-cased without blanks.
    static QString spanText(QStringView source, const std::vector<Token>& tokens, int first, int last);

private:
    struct DepthGuard;

    const Token& peek(int k = 0) const;
    const Token& take();
    bool isKw(Kw kw, int k = 0) const;
    bool isOp(Op op, int k = 0) const;
    bool acceptKw(Kw kw);
    bool acceptOp(Op op);
    bool acceptWord(const char* upperWord);
    bool isWord(const char* upperWord, int k = 0) const;
    void expectKw(Kw kw, const char* code, const char* message);
    void expectOp(Op op, const char* code, const char* message);
    [[noreturn]] void fail(const char* code, const QString& message) const;
    [[noreturn]] void failAt(const Token& at, const char* code, const QString& message) const;
    [[noreturn]] void unimplemented(const QString& construct) const;
    void enter();
    void leave() { --depth_; }

    bool isIdentifier(int k = 0) const;
    bool canBeAlias(int k = 0) const;
    ast::NamePart identifier(const char* what);
    ast::Name dottedName(const char* what);
    QString storageName(const ast::Name& name) const;
    ast::Pos posOf(const Token& t) const { return {t.line, t.column}; }

    // statements
    ast::Statement* statement();
    ast::Query* query();
    void queryBody(ast::Query* q);
    ast::QueryTerm queryTerm();
    ast::Core* core();
    void selectItem(ast::Core* c);
    void fromTerm(std::vector<ast::FromTerm>& out);
    ast::FromItem* fromItem();
    bool startsQuery(int k) const;
    void orderBy(std::vector<ast::OrderItem>& out);
    void tailClauses(ast::Query* q);
    ast::FromItem* dmlTable(bool allowAlias);
    ast::Statement* insert();
    ast::Statement* update();
    ast::Statement* del();
    ast::Statement* block();
    void blockBody(std::vector<ast::BlockStep>& steps);
    ast::Statement* create();
    ast::Statement* drop();
    ast::Statement* alter();
    ast::Statement* truncate();
    void createTable(ast::Statement* s);
    void columnDef(ast::ColumnDef& col);
    QString columnType();
    bool constraint(std::vector<ast::ConstraintDef>& out, const QString& column);
    QStringList columnList();
    void skipToEnd();

    // expressions
    ast::Expr* expr();
    ast::Expr* orExpr();
    ast::Expr* andExpr();
    ast::Expr* notExpr();
    ast::Expr* predicate();
    ast::Expr* additive();
    ast::Expr* multiplicative();
    ast::Expr* unary();
    ast::Expr* primary();
    ast::Expr* nameOrCall();
    ast::Expr* caseExpr();
    ast::Expr* specialFunction(const char* name);
    ast::Over* overClause();
    void frameBound(ast::FrameBound& b);
    ast::Expr* make(ast::ExprKind kind, const Token& at);
    void closeSpan(ast::Expr* e) const { e->tokLast = pos_ - 1; }

    QStringView src_;
    const std::vector<Token>& toks_;
    ast::Arena& arena_;
    int pos_ = 0;
    int depth_ = 0;
    bool inBlock_ = false;
};

}  // namespace ora
