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
    virtual ~SqlitePrinter() = default;
    // Throws RewriteError for what cannot be expressed (a leftover ROWNUM ...).
    QString statement(const ast::Statement* s);
    QString query(const ast::Query* q);
    // "SELECT a, b" for the arguments of a procedure call.
    QString selectList(const std::vector<ast::Expr*>& values);

    // Distinct parameter names in the order of their ?N numbers.
    const QStringList& params() const { return params_; }

protected:
    // What differs between engines; the defaults print SQLite.
    virtual void tableName(QString& out, const QString& storageName);
    virtual void tableRef(QString& out, const QString& storageName, const QString& alias);
    virtual void indexName(QString& out, const QString& name);
    // A call of a function of the database side (e->text its upper-case dotted name).
    virtual void registeredCall(const ast::Expr* e, QString& out);
    virtual void paramRef(QString& out, int n);
    // A function of ours or of the engine by the name SQLite knows it by.
    virtual void function(QString& out, const char* target);
    virtual void concatPiece(const ast::Expr* e, QString& out);
    virtual void dateLiteral(QString& out, const QString& iso);
    virtual void columnType(QString& out, const QString& oracleType);
    // " AND <column> within the day of <day>" for a WHERE that holds TRUNC(column) = day:
    // the range an index on the stored text can serve. Nothing where dates are not texts.
    virtual void storedDayRange(QString& out, const QString& column, const QString& day);
    virtual QLatin1String sameOperator() const;  // NULL matches NULL
    // Between the terms of a FROM list.
    virtual QLatin1String fromSeparator(const std::vector<ast::FromTerm>& terms) const;
    virtual QLatin1String noLimit() const;
    virtual QLatin1String maxFunction() const;
    virtual QLatin1String rowidName() const;
    // after a subquery in FROM that has no name (the server wants one)
    virtual QLatin1String anonymousAlias() const;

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
    void impliedConditions(const ast::Core* c, const ast::Expr* where, QString& out);
    void dayRange(const ast::Expr* condition, QString& out);
    int param(const QString& name);

    QStringList params_;
    QHash<QString, int> paramIndex_;
};

// Oracle's precedence level of an expression as printed (higher binds tighter).
int printPrecedence(const ast::Expr* e);

}  // namespace ora
