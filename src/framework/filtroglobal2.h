#pragma once
// The ad-hoc filter dialog of the browse screens: criteria rows (connector, field, operator,
// values) become a WHERE clause between the statement's marker lines. The clause is proved on
// the server with a query that cannot return rows before the screen's query is reopened.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dbctrlgrid.h"
#include "platform/ui/form.h"

class QLabel;
class QScrollBar;
class QToolButton;

namespace ui {
class DBComboBox;
class DBEdit;
class ToolBar;
class ToolButton;
}  // namespace ui

namespace filtro {

// One criterion as typed.
struct Criterion {
    QString conector, campo, operador, valor1, valor2;
};

// The operators offered, in the order the dialog lists them before sorting.
QStringList operatorNames();

// A value that does not make a valid criterion (wrong number, unknown field or operator,
// malformed "DENTRO" list): the filter is refused as a failed test would refuse it.
class InvalidCriterion : public std::exception {
public:
    const char* what() const noexcept override { return "invalid criterion"; }
};
// A date value that cannot be read: the dialog says so and abandons the filter.
class InvalidDate : public std::exception {
public:
    const char* what() const noexcept override { return "invalid date"; }
};

// One value written as SQL for a field of `kind` (text: quoted with quotes doubled; date:
// TO_DATE of the date read in the library's format; anything else: a number in SQL notation).
QString renderValue(const QString& value, db::FieldKind kind);
// The "DENTRO" list: comma-separated items, each a quoted text (doubled quotes inside) or a
// number; written back item by item so that nothing typed can change the statement's shape.
QString renderList(const QString& typed);

// The statement split at the marker lines: `work` ends with the new filter (or none), `tail`
// holds the sort clause set aside. `criteria` counts the conditions written.
struct FilteredStatement {
    QStringList work;
    QStringList tail;
    int criteria = 0;
};
// Replaces the filter of `statement` by the criteria, for the fields of `mainTable`.
// Throws InvalidDate or InvalidCriterion.
FilteredStatement build(const QStringList& statement, const QList<Criterion>& criteria, db::Query& mainTable);

}  // namespace filtro

class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QObject* owner = nullptr);
    ~TF_FiltroGlobal2() override;

    ui::ToolBar* ToolBar1;
    ui::ToolButton* B_OK;
    ui::ToolButton* B_Cancela;
    QLabel *Label1, *Label2, *Label3, *Label4;
    db::Query* Q_Criterio;
    db::UpdateSql* Upd_Criterio;
    db::DataSource* DS_Criterio;
    db::Query* QryTeste;
    TDBCtrlGrid* DBCtrlGrid1;
    ui::DBComboBox* DBComboBox3;  // CONECTOR
    ui::DBComboBox* DBComboBox1;  // CAMPO
    ui::DBComboBox* DBComboBox2;  // OPERADOR
    ui::DBEdit* DBEdit1;          // VALOR1
    ui::DBEdit* DBEdit2;          // VALOR2
    TDBNavigator* DBNavigator1;

    // Set when the last Filtro applied a filter.
    bool OK = false;

    // Shows the dialog on the criteria in Q_Criterio; on OK builds, tests and applies the
    // filter to `MTable`.
    void Filtro(db::Query* MTable);

    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert(db::Query& dataSet);
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();

    // The criteria rows as they stand.
    QList<filtro::Criterion> criteria();

protected:
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool TestCriteria(const filtro::FilteredStatement& s);
    void applyParameters(db::Query& q) const;
    QString currentOperator() const;

    QList<db::Param> ParametersValues;
    QString CampoDefault;
};
