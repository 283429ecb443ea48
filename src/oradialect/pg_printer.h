#pragma once
// Prints a resolved statement as PostgreSQL SQL. Where Oracle's meaning differs from the
// server's, the printer calls the functions of the ORA schema (pg_functions.cpp), which carry
// the same meaning as the SQLite functions of the same names. "SCHEMA.TABLE" storage names are
// the server's schemas and tables; a table keeps its dotted name as its alias.
#include "oradialect/sqlite_printer.h"

namespace ora {

class PgPrinter : public SqlitePrinter {
protected:
    void tableName(QString& out, const QString& storageName) override;
    void tableRef(QString& out, const QString& storageName, const QString& alias) override;
    void indexName(QString& out, const QString& name) override;
    void registeredCall(const ast::Expr* e, QString& out) override;
    void paramRef(QString& out, int n) override;
    void function(QString& out, const char* target) override;
    void concatPiece(const ast::Expr* e, QString& out) override;
    void dateLiteral(QString& out, const QString& iso) override;
    void columnType(QString& out, const QString& oracleType) override;
    void storedDayRange(QString& out, const QString& column, const QString& day) override;
    QLatin1String sameOperator() const override;
    QLatin1String fromSeparator(const std::vector<ast::FromTerm>& terms) const override;
    QLatin1String noLimit() const override;
    QLatin1String maxFunction() const override;
    QLatin1String rowidName() const override;
    QLatin1String anonymousAlias() const override;
};

// The server type of an Oracle column type: NUMBER(10,2) -> NUMERIC(10,2), VARCHAR2(30) ->
// VARCHAR(30), DATE -> TIMESTAMP(0), CLOB -> TEXT, BLOB -> BYTEA.
QString pgColumnType(const QString& oracleType);

}  // namespace ora
