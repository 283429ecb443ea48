// The global search dialogs: the statement around the caller's SQL, word search with its
// case options and operators (the value always bound), title sorting, ROWID, the single-row
// close of generation 5, and generation 1 with its toggling sorter.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogstest.h"
#include "framework/pesquisaglobal.h"
#include "framework/titlesort.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/toolbar.h"

namespace {

// Drives the search dialogs through their real controls and checks the SQL they build, the values
// they bind and the result they return. Open blocks while the dialog is up, so each test first
// registers a callback with onNextModal; it runs inside the modal loop, types and clicks, inspects
// d.Query, and normally ends the dialog. Checks on the returned value follow after Open. The
// title-sort tests of generation 1 need no dialog: they work on a grid and a query of their own.
// The expectations rest on the fixture's table T, whose rows are only read here.
const QString W = kWhereMarker;
const QString O = kOrderByMarker;
// The expectations rely on these rows: 1 starts with ALFA and has VALOR 10, 2 is BETA with 20, 3
// is "alfa beta" with 30, 4 is O'Brien, 5 is the text x' OR '1'='1, and 6 has a null NOME.
// Changing the fixture's data means recomputing the id lists below.
const QString kSql = QStringLiteral("select ID, NOME, VALOR from T");

QStringList itemsOf(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Keeps the order in which the query delivers the rows, which is what the sorting tests compare.
// It starts from first(), so the earlier position does not matter, but it leaves the query at its
// end: move again before taking a row.
QList<int> idsInOrder(db::Query& q) {
    QList<int> ids;
    for (q.first(); !q.eof(); q.next()) ids << static_cast<int>(q.fieldByName(QStringLiteral("ID")).asInteger());
    return ids;
}

// Finds a column by its field, so the tests do not depend on grid positions; -1 means the grid has
// no column for that field.
int columnOf(ui::DBGrid* grid, const QString& field) {
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->fieldNameOf(i) == field) return i;
    return -1;
}

}  // namespace

class SearchDialogs : public DialogsTest {};

TEST_F(SearchDialogs, Generation5BuildsItsStatementAroundTheCallersSql) {
    TF_PesquisaGlobal5 d;
    ui::testing::onNextModal([&](ui::Form&) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
        // The caller's SQL becomes a subselect, so filter and order go to the outer statement
        // without parsing it. A filter belongs between W and O, the order after O. The order field
        // was passed as " NOME " and arrives trimmed and quoted.
        EXPECT_EQ(d.Query->sql().lines(), (QStringList{"SELECT * FROM (", kSql, ")", W, O, "ORDER BY \"NOME\""}));
        // Binary text order: the null of row 6 first, then the upper-case names 1, 2 and 4, then
        // the lower-case 3 and 5.
        EXPECT_EQ(idsInOrder(*d.Query), (QList<int>{6, 1, 2, 4, 3, 5}));
        EXPECT_EQ(itemsOf(d.ComboBox1), (QStringList{"ID", "NOME", "VALOR"}));
        EXPECT_EQ(d.ComboBox1->currentText(), "NOME");
        EXPECT_EQ(itemsOf(d.ComboBox2), (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
        EXPECT_EQ(d.ComboBox2->currentText(), "Contendo");
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.B_Localiza->isVisible());
        EXPECT_FALSE(d.B_Tabela->isVisible());
        EXPECT_EQ(d.activeControl(), d.Word_Search);
        snapshot(&d, "pesquisa5");
        d.Word_Search->clear();
        EXPECT_FALSE(d.B_Localiza->isEnabled());  // nothing to look for yet
        d.Word_Search->setText("x");
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        d.B_Cancela->click();
    });
    // The numbers are 1-based: result column 1, search field 2 (NOME) and operator 3, which is
    // Contendo in this generation's list. Cancelling gives an invalid QVariant, and the query is
    // closed again by the time Open returns.
    EXPECT_FALSE(d.Open(kSql, 1, 2, 3, pgWordSearch, QStringLiteral(" NOME ")).isValid());
    EXPECT_FALSE(d.Query->isActive());
}

TEST_F(SearchDialogs, WordSearchBindsTheValueWithTheCaseOption) {
    TF_PesquisaGlobal2 d;
    // Traces of the typed text: "  et " is trimmed, upper-cased to "ET" and wrapped as "%ET%", so
    // Upper(NOME) matches BETA and "alfa beta". With RadioIdentico nothing changes case, so
    // "%beta" finds row 3 but not BETA. The comparison operators get no wildcards. Quotes, comment
    // signs and semicolons are ordinary characters of the value: the text x' OR '1'='1 finds just
    // row 5, which holds exactly that text.
    const struct {
        QRadioButton* option;
        const char* op;
        QString typed;
        QString line;
        QString bound;
        // Row 6 is missing even from the "<>" case, because comparing a null NOME is never true in
        // SQL.
        QList<int> rows;
    } cases[] = {
        {d.RadioMaiuscula, "Contendo", "  et ", "WHERE Upper(\"NOME\") LIKE :WordSearch", "%ET%", {2, 3}},
        {d.RadioMinuscula, "Iniciado", "AlF", "WHERE Lower(\"NOME\") LIKE :WordSearch", "alf%", {1, 3}},
        {d.RadioIdentico, "Finalizado", "beta", "WHERE \"NOME\" LIKE :WordSearch", "%beta", {3}},
        {d.RadioIdentico, "=", "O'Brien", "WHERE \"NOME\" = :WordSearch", "O'Brien", {4}},
        {d.RadioMaiuscula, "=", "beta", "WHERE Upper(\"NOME\") = :WordSearch", "BETA", {2}},
        {d.RadioMaiuscula, ">=", "x", "WHERE Upper(\"NOME\") >= :WordSearch", "X", {5}},
        {d.RadioIdentico, "=", "x' OR '1'='1", "WHERE \"NOME\" = :WordSearch", "x' OR '1'='1", {5}},
        {d.RadioIdentico, "=", "') OR 1=1 --", "WHERE \"NOME\" = :WordSearch", "') OR 1=1 --", {}},
        {d.RadioIdentico, "<>", "x'; DELETE FROM T; --", "WHERE \"NOME\" <> :WordSearch", "x'; DELETE FROM T; --",
         {1, 2, 3, 4, 5}},
    };
    ui::testing::onNextModal([&](ui::Form&) {
        snapshot(&d, "pesquisa2");
        EXPECT_EQ(itemsOf(d.ComboBox2), (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
        // The same dialog serves the whole table, so each case also shows that the previous filter
        // line was replaced and not added to.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            c.option->setChecked(true);
            d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QString::fromLatin1(c.op)));
            d.Word_Search->setText(c.typed);
            d.B_Pesquisa->click();
            const QStringList lines = d.Query->sql().lines();
            EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", kSql, ")", W, c.line, O}));
            // Case is ignored here because the options may change the case of the typed text. A
            // new case needs a term that the fixed SQL does not contain; "et", for instance, does
            // not occur in "select".
            EXPECT_FALSE(d.Query->sql().text().contains(c.typed.trimmed(), Qt::CaseInsensitive));
            EXPECT_EQ(d.Query->paramByName("WordSearch").asString(), c.bound);
            EXPECT_EQ(idsOf(*d.Query), c.rows);
            EXPECT_TRUE(d.isShowingModal());  // generation 2 never closes by itself
        }
        d.B_Cancela->click();
    });
    d.Open(kSql, 1, 2, 1, pgWordSearch);
    // The DELETE typed above was only compared with NOME, so the six rows are still there.
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from T")).toInt(), 6);
}

TEST_F(SearchDialogs, RepeatedSearchesReplaceTheFilterAndSortingKeepsIt) {
    TF_PesquisaGlobal2 d;
    ui::testing::onNextModal([&](ui::Form&) {
        d.RadioIdentico->setChecked(true);
        d.Word_Search->setText("A");
        d.B_Pesquisa->click();
        d.Word_Search->setText("e");
        d.Pesquisar1->click();  // F3 does the same
        const QStringList filtered = {"SELECT * FROM (", kSql, ")", W, "WHERE \"NOME\" LIKE :WordSearch", O};
        EXPECT_EQ(d.Query->sql().lines(), filtered);
        EXPECT_EQ(d.Query->paramByName("WordSearch").asString(), "%e%");
        // Two title clicks in a row: the order by NOME must replace the one by VALOR, leaving a
        // single ORDER BY line after the filter.
        d.DBGrid1TitleClick(columnOf(d.DBGrid1, "VALOR"));
        d.DBGrid1TitleClick(columnOf(d.DBGrid1, "NOME"));
        EXPECT_EQ(d.Query->sql().lines(), filtered + QStringList{"ORDER BY \"NOME\""});
        // "%e%" matches the small e of O'Brien and "alfa beta" but not the capital E of BETA; in
        // binary order "O" sorts before "a", hence 4 before 3.
        EXPECT_EQ(idsInOrder(*d.Query), (QList<int>{4, 3}));  // LIKE keeps case
        d.Word_Search->setText("ALFA");
        d.B_Pesquisa->click();
        // mid(4) skips the three wrapper lines and W. The new search rewrites only the bound value
        // and leaves the chosen order in place.
        EXPECT_EQ(d.Query->sql().lines().mid(4), (QStringList{"WHERE \"NOME\" LIKE :WordSearch", O, "ORDER BY \"NOME\""}));
        EXPECT_EQ(idsInOrder(*d.Query), (QList<int>{1}));
        d.B_Cancela->click();
    });
    d.Open(kSql, 1, 2, 1, pgWordSearch);
}

TEST_F(SearchDialogs, Generation5ClosesOnASingleMatch) {
    // One match closes the dialog with that row; none or several leave it open. "beta" equals BETA
    // under the default case option, so row 2 is taken and its VALOR 20 returned, while "alfa" as
    // a prefix finds rows 1 and 3 and waits for a choice.
    const struct {
        const char* typed;
        int op;             // 1-based: Iniciado, Finalizado, Contendo, "=" ...
        bool closes;        // by itself, on the search
        QList<int> shown;   // when it stays open
        QVariant result;    // VALOR of the row taken (OK) or null (Cancela)
    } cases[] = {
        {"beta", 4, true, {}, 20.0},
        {"zzz", 4, false, {}, QVariant()},
        {"alfa", 1, false, {1, 3}, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TF_PesquisaGlobal5 d;
        ui::testing::onNextModal([&](ui::Form&) {
            d.Word_Search->setText(QString::fromLatin1(c.typed));
            d.B_Localiza->click();
            // The callback still runs inside the modal loop, so a set modal result counts as
            // closed even if the dialog is still showing.
            EXPECT_EQ(d.isShowingModal() && d.modalResult() == ui::ModalResult::None, !c.closes);
            if (c.closes) return;
            // Checked before idsOf walks the query: 0 means no rows, 1 that the search left the
            // first row current.
            EXPECT_EQ(d.Query->recNo(), c.shown.isEmpty() ? 0 : 1);
            EXPECT_EQ(idsOf(*d.Query), c.shown);
            // Returns to row 1 after the walk, so that OK takes its VALOR, 10.
            if (!c.shown.isEmpty()) d.Query->first();
            (c.result.isValid() ? d.B_OK : d.B_Cancela)->click();
        });
        const QVariant v = d.Open(kSql + " order by ID", 3, 2, c.op, pgWordSearch);
        EXPECT_EQ(v.isValid(), c.result.isValid());
        if (c.result.isValid()) {
            EXPECT_EQ(v.toDouble(), c.result.toDouble());
        }
    }
}

TEST_F(SearchDialogs, RowIdIsNeitherListedNorShownButCanBeReturned) {
    TF_PesquisaGlobal5 d;
    ui::testing::onNextModal([&](ui::Form&) {
        // The RowId column is left out of the field list, and search field 1 therefore selects ID,
        // although ID is the second column of the statement.
        EXPECT_EQ(itemsOf(d.ComboBox1), (QStringList{"ID", "NOME"}));
        EXPECT_EQ(d.ComboBox1->currentText(), "ID");
        const auto shownColumns = [&] {
            QStringList out;
            for (int i = 0; i < d.DBGrid1->columnCount(); ++i) out << d.DBGrid1->fieldNameOf(i);
            return out;
        };
        EXPECT_EQ(shownColumns(), (QStringList{"ID", "NOME"}));
        // The query itself keeps all three fields; only the grid and the list hide one, which is
        // why it can still be the result.
        EXPECT_EQ(d.Query->fieldCount(), 3);
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText("NOME"));
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText("Finalizado"));
        d.Word_Search->setText("BETA");
        d.B_Localiza->click();  // two rows: stays
        // The search changes the statement, and the column has to stay hidden after that too.
        EXPECT_EQ(shownColumns(), (QStringList{"ID", "NOME"}));
        d.Query->last();
        d.B_OK->click();
    });
    // rowid is 3 for the third row inserted
    EXPECT_EQ(d.Open("select rowid as RowId, ID, NOME from T where ID <= 3 order by ID", 1, 1, 1, pgWordSearch).toInt(), 3);
}

TEST_F(SearchDialogs, TheSingleStyleAndTheKeys) {
    // Enter takes the row, Esc, the cancel button and closing the window give null.
    enum Ending { Enter, Esc, Cancela, Close };
    for (Ending e : {Enter, Esc, Cancela, Close}) {
        SCOPED_TRACE(static_cast<int>(e));
        TF_PesquisaGlobal5 d;
        ui::testing::onNextModal([&](ui::Form&) {
            EXPECT_FALSE(d.Panel1->isVisible());
            EXPECT_FALSE(d.B_Localiza->isVisible());
            EXPECT_FALSE(d.Pesquisar1->isEnabled());
            EXPECT_EQ(d.activeControl(), d.DBGrid1);
            // Moves off the first row, so that getting BETA back shows that Enter takes the
            // current row.
            d.Query->setRecNo(2);
            switch (e) {
            case Enter: QTest::keyClick(d.DBGrid1, Qt::Key_Return); break;
            case Esc: QTest::keyClick(d.DBGrid1, Qt::Key_Escape); break;
            case Cancela: d.B_Cancela->click(); break;
            case Close: d.close(); break;
            }
        });
        const QVariant v = d.Open(kSql + " order by ID", 2, 1, 1, pgSingle);
        EXPECT_EQ(v.isValid(), e == Enter);
        if (e == Enter) {
            EXPECT_EQ(v.toString(), "BETA");
        }
    }
}

TEST_F(SearchDialogs, EnterInTheSearchEditSearchesAndMovesToTheGrid) {
    TF_PesquisaGlobal2 d;
    ui::testing::onNextModal([&](ui::Form&) {
        EXPECT_EQ(d.activeControl(), d.Word_Search);
        d.Word_Search->setText("ALFA");
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        // Must come before idsOf, which moves the current row; first() below restores it for the
        // same reason.
        EXPECT_EQ(d.Query->recNo(), 1);
        EXPECT_EQ(idsOf(*d.Query), (QList<int>{1, 3}));
        EXPECT_EQ(d.activeControl(), d.DBGrid1);
        d.Query->first();
        QTest::keyClick(d.DBGrid1, Qt::Key_Return);  // now Enter takes the row
    });
    EXPECT_EQ(d.Open(kSql + " order by ID", 1, 2, 1, pgWordSearch).toInt(), 1);
}

TEST_F(SearchDialogs, Generation1SearchesWithThePatternOfItsOption) {
    TF_PesquisaGlobal d;
    // Generation 1 wraps nothing: the caller supplies the whole statement with its own
    // :WordSearch, and the dialog only binds the pattern. SQL, WordSearch and ResultField have to
    // be set before Open.
    d.Query->sql().setLines({"select ID, NOME, VALOR from T", "where upper(NOME) like :WordSearch", "order by ID"});
    d.WordSearch = true;
    d.ResultField = 2;
    // The option picks where the wildcards go: both sides, end or start. The text is trimmed and
    // upper-cased to suit upper(NOME) in the statement, so " alf " becomes "%ALF%".
    const struct {
        QRadioButton* option;
        QString typed;
        QString bound;
        QList<int> rows;
    } cases[] = {
        {d.RadioButton1, " alf ", "%ALF%", {1, 3}},
        {d.RadioButton2, "be", "BE%", {2}},
        {d.RadioButton3, "ta", "%TA", {2, 3}},
    };
    ui::testing::onNextModal([&](ui::Form&) {
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(d.Word_Search->text(), "");
        // An empty search box still binds a pattern when the dialog opens; "%%" matches any name
        // that is not null.
        EXPECT_EQ(d.Query->paramByName("WordSearch").asString(), "%%");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            c.option->setChecked(true);
            d.Word_Search->setText(c.typed);
            d.B_Pesquisa->click();
            EXPECT_EQ(d.Query->paramByName("WordSearch").asString(), c.bound);
            EXPECT_EQ(idsOf(*d.Query), c.rows);
        }
        // The last case left rows 2 and 3, so this selects row 3, and ResultField 2 returns its
        // NOME.
        d.Query->last();
        snapshot(&d, "pesquisa1");
        d.B_OK->click();
    });
    EXPECT_EQ(d.Open().toString(), "alfa beta");
    EXPECT_FALSE(d.Query->isActive());
    // The chosen row outlives the closed query. GetResults counts columns from 1, so 4 lies past
    // the three selected and gives an invalid value.
    EXPECT_EQ(d.GetResults(1).toInt(), 3);
    EXPECT_EQ(d.GetResults(3).toDouble(), 30);
    EXPECT_FALSE(d.GetResults(4).isValid());

    // Without word search the panel goes; a cancelled Open keeps the last chosen row.
    d.WordSearch = false;
    d.Query->sql().setLines({"select ID, NOME, VALOR from T"});
    ui::testing::onNextModal([&](ui::Form&) {
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(d.Query->recordCount(), 6);
        QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(d.Open().isValid());
    EXPECT_EQ(d.GetResults(2).toString(), "alfa beta");
}

TEST_F(SearchDialogs, Generation1TitleClicksAlternateTheDirection) {
    db::Query q;
    q.sql().setLines({"select ID, NOME from T", "where VALOR > :MINIMO"});
    // The parameter has to survive each rewrite of the SQL: with 15 bound, row 1 (VALOR 10) stays
    // out of the lists below.
    q.paramByName("MINIMO").setAsFloat(15);
    q.open();
    db::DataSource ds;
    ds.setDataSet(&q);
    ui::DBGrid grid;
    grid.setDataSource(&ds);
    const int nome = columnOf(&grid, "NOME");
    // Native SQLite: NULL first ascending, binary order of the texts.
    const struct {
        const char* ending;
        QList<int> rows;
    } clicks[] = {
        {"order by \"NOME\" ASC /* ORDER ASC */", {6, 2, 4, 3, 5}},
        {"order by \"NOME\" DESC /* ORDER DESC */", {5, 3, 4, 2, 6}},
        {"order by \"NOME\" ASC /* ORDER ASC */", {6, 2, 4, 3, 5}},
    };
    for (const auto& c : clicks) {
        toggleSortByTitle(&grid, nome);
        const QString text = q.sql().text();
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.ending))) << text.toStdString();
        // Each click replaces the earlier order clause, and the caller's where clause is kept
        // once.
        EXPECT_EQ(text.count("order by"), 1);
        EXPECT_EQ(text.count("where VALOR > :MINIMO"), 1);
        EXPECT_EQ(idsInOrder(q), c.rows);
    }
    // Another column starts ascending. The last click on NOME was ascending too, so simply
    // flipping the direction would give DESC here.
    toggleSortByTitle(&grid, columnOf(&grid, "ID"));
    EXPECT_TRUE(q.sql().text().endsWith("order by \"ID\" ASC /* ORDER ASC */"));
    EXPECT_EQ(idsInOrder(q), (QList<int>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SearchDialogs, Generation1SorterPutsBackAStatementTheServerRefuses) {
    db::Query q;
    // "where" inside a name cuts the statement in the wrong place.
    const QStringList statement = {"select ID, NOME as NOWHERE_X from T", "where ID > :MINIMO"};
    q.sql().setLines(statement);
    q.paramByName("MINIMO").setAsFloat(3);
    q.open();
    db::DataSource ds;
    ds.setDataSet(&q);
    ui::DBGrid grid;
    grid.setDataSource(&ds);
    // The answer is queued first because the message box appears inside toggleSortByTitle.
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    toggleSortByTitle(&grid, 0);
    const auto boxes = ui::testing::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Erro no filtro!");
    EXPECT_EQ(boxes[0].type, ui::MsgType::Error);
    // After the refusal the old text is back and the query is open again with its parameter still
    // 3, hence rows 4 to 6.
    EXPECT_EQ(q.sql().lines(), statement);
    EXPECT_TRUE(q.isActive());
    EXPECT_EQ(idsOf(q), (QList<int>{4, 5, 6}));
}
