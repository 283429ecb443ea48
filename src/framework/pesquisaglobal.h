#pragma once
// The global search dialogs: a modal lookup that runs a query, shows its rows, lets the user
// narrow them by a typed value and sort them by a column title, and returns one field of the
// chosen row. Three generations live side by side; the library keeps one instance of each.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class DBGrid;
class MenuItem;
class PopupMenu;
}  // namespace ui

enum pgStyle { pgSingle, pgWordSearch };

// What the generations share: the query and its grid, OK / Cancel, the hidden table button,
// the search edit in its panel and the context menu (search item, OK on Enter, Cancela on Esc).
class TPesquisaGlobalBase : public ui::Form {
    Q_OBJECT
public:
    db::Query* Query;
    db::DataSource* DataSource1;
    ui::DBGrid* DBGrid1;
    QPushButton* B_OK;
    QPushButton* B_Cancela;
    QPushButton* B_Tabela;  // never shown
    QLineEdit* Word_Search;
    QWidget* Panel1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* N1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;

    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();

protected:
    TPesquisaGlobalBase(QObject* owner, const QString& searchItemCaption);
    // Where a generation puts its search controls (inside Panel1).
    QWidget* searchArea() const { return searchArea_; }

private:
    QWidget* searchArea_;
};

// Generations 2 and 5: the dialog builds the whole statement around the caller's SQL and
// rewrites the lines after its marker lines for each search and each title click.
class TPesquisaGlobalWord : public TPesquisaGlobalBase {
    Q_OBJECT
public:
    QComboBox* ComboBox1;  // field
    QComboBox* ComboBox2;  // operator
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    ui::PopupMenu* PopupMenu2;  // the search edit's own menu
    ui::MenuItem* Localizar1;

    // The predicate for an operator of ComboBox2 on the parameter :WordSearch; `bound`
    // receives the value to bind (trimmed, with the pattern signs of LIKE).
    static QString Predicado(const QString& operador, const QString& valor, QString* bound = nullptr);

    // Runs the search of the typed value (the search button, its menu item, Enter).
    void Search();
    // Orders the rows ascending by a column.
    void DBGrid1TitleClick(int column);

protected:
    TPesquisaGlobalWord(QObject* owner, int generation, const QStringList& operators, const QString& searchCaption,
                        const QString& localizarCaption);
    QVariant openWith(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                      const QString& OrderField);
    void formShow() override;
    QPushButton* searchButton_;

private:
    int generation_;
    bool openedForWordSearch_ = false;
};

class TF_PesquisaGlobal5 : public TPesquisaGlobalWord {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QObject* owner = nullptr);
    QPushButton* B_Localiza;

    // The value of field `ResultField` (1-based) of the chosen row, or null on cancel.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = QString());
    void B_LocalizaClick() { Search(); }
};

class TF_PesquisaGlobal2 : public TPesquisaGlobalWord {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QObject* owner = nullptr);
    QPushButton* B_Pesquisa;

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    void B_PesquisaClick() { Search(); }
};

// Generation 1: the caller writes the statement of Query (with :WordSearch when word search
// is on) and sets WordSearch and ResultField before Open.
class TF_PesquisaGlobal : public TPesquisaGlobalBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QObject* owner = nullptr);

    QPushButton* B_Pesquisa;
    QLabel* Label1;
    QRadioButton* RadioButton1;  // "Conteúdo"
    QRadioButton* RadioButton2;  // "Iniciado por"
    QRadioButton* RadioButton3;  // "Finalizado por"
    ui::PopupMenu* PopupMenu2;   // the search panel's menu
    ui::MenuItem* Pesquisar2;

    bool WordSearch = false;
    int ResultField = 1;
    QVariantList Results;

    QVariant Open();
    // A value of the row chosen by the last Open that ended with OK (1-based), or null.
    QVariant GetResults(int index) const;
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);

protected:
    void formShow() override;

private:
    void setWordSearchParameter();
};

// The sorter of generation 1, for any grid over a query: cuts the statement at its first
// "where" and "order by" and orders by the clicked column, alternating ascending and
// descending on repeated clicks. A statement the database refuses is reported as
// "Erro no filtro!" and the previous one comes back.
void toggleSortByTitle(ui::DBGrid* grid, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
