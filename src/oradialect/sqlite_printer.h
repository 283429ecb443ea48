#pragma once
// Prints a resolved statement as SQLite SQL. Oracle semantics that SQLite lacks are carried
// out by the ORA_* functions of functions.cpp: the printer calls them where Oracle's meaning
// differs ('/' never truncates, '||' skips NULLs, DECODE matches NULL with NULL, implicit
// conversion of number texts, date arithmetic, NULLs last in ascending order).
#include <QHash>
#include <QString>
#include <QStringList>

#include "oradialect/ast.h"

namespace ora {

class SqlitePrinter {
public:
    // Throws RewriteError for what cannot be expressed (a leftover ROWNUM ...).
    QString statement(const ast::Statement* s);
    QString query(const ast::Query* q);
    // "SELECT a, b" for the arguments of a procedure call.
    QString selectList(const std::vector<ast::Expr*>& values);

    // Distinct parameter names in the order of their ?N numbers.
    const QStringList& params() const { return params_; }

private:
    void query(const ast::Query* q, QString& out);
    void queryTerm(const ast::QueryTerm& t, bool compound, QString& out);
    void core(const ast::Core* c, QString& out);
    void fromTerm(const ast::FromTerm& t, QString& out);
    void fromItem(const ast::FromItem* it, QString& out);
    void orderItems(const std::vector<ast::OrderItem>& items, QString& out);
    void expr(const ast::Expr* e, QString& out, int minPrec = 0);
    void chain(const ast::Expr* e, QString& out);
    void logical(const ast::Expr* e, size_t from, size_t to, QString& out);
    void compare(const ast::Expr* e, QString& out);
    void func(const ast::Expr* e, QString& out);
    void over(const ast::Over* o, QString& out);
    void decode(const ast::Expr* e, QString& out);
    void operand(const ast::Expr* e, ast::Type against, QString& out, int minPrec);
    void columnDef(const ast::ColumnDef& c, QString& out);
    void constraintDef(const ast::ConstraintDef& c, bool tableLevel, QString& out);
    void list(const std::vector<ast::Expr*>& items, QString& out);
    int param(const QString& name);

    QStringList params_;
    QHash<QString, int> paramIndex_;
};

// Oracle's precedence level of an expression as printed (higher binds tighter).
int printPrecedence(const ast::Expr* e);

}  // namespace ora
