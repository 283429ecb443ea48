// The ad-hoc filter dialog: the clause it writes between the marker lines, the values it
// refuses, the proof on the server, and the criteria memory of the browse screens.
#include <QComboBox>
#include <QLineEdit>

#include "dialogstest.h"
#include "framework/entrygrid5.h"
#include "framework/filtroglobal2.h"
#include "framework/titlesort.h"
#include "platform/ui/dbcontrols.h"

namespace {

using filtro::Criterion;

// The expected statements below are spelled with these two, so they follow the marker constants.
// The MarkerLines test also cuts the first two characters off W, which relies on the marker
// starting with a two-character comment opener.
const QString W = kWhereMarker;
const QString O = kOrderByMarker;
// The inner select sits in parentheses, so a WHERE appended after the last line applies to its
// finished columns. The list is exactly three lines long, and BrowseScreen below uses the same
// shape because a test there skips the statement with mid(3).
const QStringList kList = {QStringLiteral("SELECT * FROM ("), QStringLiteral("select ID, NOME, VALOR, DATA from T"),
                           QStringLiteral(")")};

// Writes by position, so the order of the values must match the columns of the criteria table:
// connector, field, operator, first value, second value. All five are assigned, empty ones too, so
// no default that a new row starts with can survive. The query must already be open.
void fill(db::Query& q, const QList<Criterion>& rows) {
    for (const Criterion& c : rows) {
        q.append();
        const QString values[] = {c.conector, c.campo, c.operador, c.valor1, c.valor2};
        for (int i = 0; i < 5; ++i) q.field(i).setAsString(values[i]);
        q.post();
    }
}

// The reverse of fill(), reading the same five positions as text. It walks the query from the
// first row and leaves the cursor at the end.
QList<Criterion> rowsOf(db::Query& q) {
    QList<Criterion> out;
    for (q.first(); !q.eof(); q.next())
        out.push_back({q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString()});
    return out;
}

}  // namespace

namespace filtro {
// Lives in the namespace of Criterion so that argument-dependent lookup finds it when QList or
// GoogleTest compares rows. Inside the unnamed namespace above, the comparison of two lists would
// not see it.
inline bool operator==(const Criterion& a, const Criterion& b) {
    return a.conector == b.conector && a.campo == b.campo && a.operador == b.operador && a.valor1 == b.valor1 &&
           a.valor2 == b.valor2;
}
// GoogleTest finds this the same way and uses it in failure messages. A row with no second value
// prints as {E|VALOR|MAIOR|10|}, so empty values stay visible between the bars.
inline void PrintTo(const Criterion& c, std::ostream* os) {
    *os << '{' << QStringList{c.conector, c.campo, c.operador, c.valor1, c.valor2}.join(u'|').toStdString() << '}';
}
}  // namespace filtro

// Fixture with an open query over T that plays the list being filtered. Tests either hand it to
// filtro::build, which only composes text, or go through apply(), which drives the whole dialog
// and leaves its result in the query's SQL and rows.
class FilterDialog : public DialogsTest {
protected:
    std::unique_ptr<db::Query> list;

    void SetUp() override {
        // The base comes first because it creates the database that the query below is opened on.
        DialogsTest::SetUp();
        list = std::make_unique<db::Query>();
        list->sql().setLines(kList);
        list->open();
    }
    void TearDown() override {
        // The query goes before the base teardown, which releases the database it was opened on.
        list.reset();
        DialogsTest::TearDown();
    }

    // Runs the dialog on the list with these criteria, ending with OK (or Cancel).
    bool apply(const QList<Criterion>& rows, bool confirm = true) {
        // A new dialog for each call, so no criteria are left over from an earlier one. Its
        // criteria query is opened by hand because fill() needs it.
        TF_FiltroGlobal2 d;
        d.Q_Criterio->open();
        // Registered before Filtro() because that call returns only when the dialog has closed.
        // The rows are typed and the button clicked from inside the modal loop, while the captured
        // locals are still alive.
        ui::testing::onNextModal([&](ui::Form&) {
            fill(*d.Q_Criterio, rows);
            (confirm ? d.B_OK : d.B_Cancela)->click();
        });
        d.Filtro(list.get());
        // False after Cancel and also after OK with refused criteria. In the second case an error
        // box appears, so the caller must queue an answer before calling.
        return d.OK;
    }
};

// Checks the composed text alone, without running it. The open list supplies the fields, and their
// types decide the notation: NOME values are quoted, VALOR values stay bare and DATA values are
// wrapped in TO_DATE.
TEST_F(FilterDialog, WritesTheClauseBetweenTheMarkers) {
    const struct {
        const char* name;
        QStringList statement;
        // The first row's connector is empty and is not written; later rows turn E into AND and OU
        // into OR. Values lose their outer blanks, so "  ab " under CONTENDO becomes '%ab%', and
        // NULO drops its value altogether.
        QList<Criterion> criteria;
        // The result comes in two parts: work is the statement with the new filter, tail the sort
        // clause to be put behind it. With an old filter on NOME and a sort by NOME, work ends in
        // the new VALOR line and tail holds the ORDER BY marker and its clause.
        QStringList work, tail;
    } cases[] = {
        {"text equal, then AND a number",
         kList,
         {{"", "NOME", "IGUAL", "abc", ""}, {"E", "VALOR", "MAIOR", "10", ""}},
         kList + QStringList{W, "WHERE ", "  \"NOME\" = 'abc'", "AND  \"VALOR\" > 10"},
         {}},
        {"between two dates",
         kList,
         {{"", "DATA", "ENTRE", "01/02/2024", " 29/02/2024 "}},
         kList + QStringList{W, "WHERE ",
                             "  \"DATA\" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('29/02/2024', "
                             "'DD-MM-YYYY')"},
         {}},
        {"pattern signs, trimmed values, a doubled quote",
         kList,
         {{"", "NOME", "INICIADO", "abc", ""},
          {"OU", "NOME", "CONTENDO", "  ab ", ""},
          {"E", "NOME", "FINALIZADO", "O'Brien", ""}},
         kList + QStringList{W, "WHERE ", "  \"NOME\" LIKE 'abc%'", "OR  \"NOME\" LIKE '%ab%'",
                             "AND  \"NOME\" LIKE '%O''Brien'"},
         {}},
        {"null, a list, numbers in SQL notation, the field's own name",
         kList,
         {{"", "nome", "NULO", "ignored", ""},
          {"OU", "NOME", "DENTRO", " 'a', 'b''c' ,3,-1.5 ", ""},
          {"E", "VALOR", "MENOR IGUAL", " .5 ", ""},
          {"E", "VALOR", "DIFERENTE", "-3.", ""}},
         kList + QStringList{W, "WHERE ", "  \"NOME\" IS NULL ", "OR  \"NOME\" IN ('a', 'b''c', 3, -1.5)",
                             "AND  \"VALOR\" <= .5", "AND  \"VALOR\" <> -3."},
         {}},
        {"the old filter goes, the sort clause stays",
         kList + QStringList{W, "WHERE ", "  \"NOME\" = 'x'", O, "ORDER BY \"NOME\""},
         {{"", "VALOR", "MAIOR IGUAL", "20", ""}},
         kList + QStringList{W, "WHERE ", "  \"VALOR\" >= 20"},
         {O, "ORDER BY \"NOME\""}},
        {"no criteria: no filter, sort kept",
         kList + QStringList{W, "WHERE ", "  \"NOME\" = 'x'", O, "ORDER BY \"NOME\""},
         {},
         kList,
         {O, "ORDER BY \"NOME\""}},
        {"only an ORDER BY marker",
         kList + QStringList{O, "ORDER BY \"ID\""},
         {{"", "ID", "MENOR", "3", ""}},
         kList + QStringList{W, "WHERE ", "  \"ID\" < 3"},
         {O, "ORDER BY \"ID\""}},
        {"a marker on the first line counts as absent",
         {W + " SELECT * FROM (", "select ID, NOME, VALOR, DATA from T", ")"},
         {{"", "ID", "IGUAL", "1", ""}},
         {W + " SELECT * FROM (", "select ID, NOME, VALOR, DATA from T", ")", W, "WHERE ", "  \"ID\" = 1"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = filtro::build(c.statement, c.criteria, *list);
        EXPECT_EQ(s.work, c.work);
        EXPECT_EQ(s.tail, c.tail);
        // The count equals the number of rows given. With none it is 0, and work then has no WHERE
        // marker at all.
        EXPECT_EQ(s.criteria, c.criteria.size());
    }
}

// Numbers, list items and field names go into the statement without being quoted as text, so
// whatever does not have exactly the expected form has to raise an exception instead of being
// written.
TEST_F(FilterDialog, RefusesValuesThatAreNotWhatTheFieldHolds) {
    // The trailing underscore keeps the enumerator from hiding the type Criterion, which the
    // struct right below needs for its first member.
    enum Outcome { Criterion_, Date };
    const struct {
        Criterion row;
        // Which exception is expected depends on the field as much as on the value. On DATA an
        // impossible day, another notation, a pattern operator and a missing second bound all end
        // as InvalidDate, while unknown operators, unknown fields and malformed numbers or lists
        // end as InvalidCriterion.
        Outcome outcome;
    } cases[] = {
        {{"", "VALOR", "IGUAL", "1 OR 1=1", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "1; DELETE FROM T", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "1) OR (1=1", ""}, Criterion_},
        {{"", "VALOR", "MAIOR", "1 -- x", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "1e5", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "--1", ""}, Criterion_},
        {{"", "VALOR", "IGUAL", "1.2.3", ""}, Criterion_},
        {{"", "VALOR", "CONTENDO", "1", ""}, Criterion_},  // "%1%" is no number
        {{"", "VALOR", "ENTRE", "1", "2 OR 1=1"}, Criterion_},
        {{"", "NOME", "DENTRO", "1) OR (1=1", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'a'); DELETE FROM T; --", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'a') OR 1=1 --", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'a',", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'open", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "abc", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'a' 'b'", ""}, Criterion_},
        {{"", "NOME", "DENTRO", "'a' /* x */", ""}, Criterion_},
        {{"", "NOME\" = \"NOME\" OR \"ID", "IGUAL", "x", ""}, Criterion_},
        {{"", "", "IGUAL", "x", ""}, Criterion_},
        {{"", "NOME", "LIKE", "x", ""}, Criterion_},
        {{"", "DATA", "IGUAL", "31/02/2024", ""}, Date},
        {{"", "DATA", "IGUAL", "2024-02-01", ""}, Date},
        {{"", "DATA", "IGUAL", "01/02/2024' OR '1'='1", ""}, Date},
        {{"", "DATA", "INICIADO", "01/02/2024", ""}, Date},
        {{"", "DATA", "ENTRE", "01/02/2024", ""}, Date},
    };
    for (const auto& c : cases) {
        // The cases have no names, so field, operator and first value identify a failing one.
        SCOPED_TRACE(c.row.campo.toStdString() + " " + c.row.operador.toStdString() + " " + c.row.valor1.toStdString());
        if (c.outcome == Date)
            EXPECT_THROW(filtro::build(kList, {c.row}, *list), filtro::InvalidDate);
        else
            EXPECT_THROW(filtro::build(kList, {c.row}, *list), filtro::InvalidCriterion);
    }
    // A later row must say how it joins.
    EXPECT_THROW(filtro::build(kList, {{"", "ID", "IGUAL", "1", ""}, {"AND 1=1 OR", "ID", "IGUAL", "2", ""}}, *list),
                 filtro::InvalidCriterion);
    // A date that is none has its own message, also after a row the server's test would refuse.
    EXPECT_THROW(filtro::build(kList, {{"", "VALOR", "IGUAL", "abc", ""}, {"X", "DATA", "IGUAL", "31/02/2024", ""}}, *list),
                 filtro::InvalidDate);
}

// Compares two routes to the same meaning: the dialog's composed statement and a plain select on T
// with the value bound as a parameter. If both select the same IDs, the typed text has acted as a
// value only.
TEST_F(FilterDialog, TypedTextNeverChangesWhatTheStatementSelects) {
    // Not all of these match nothing. The first is the NOME of row 5 and the last that of row 4,
    // so IGUAL has to find exactly those rows. The text :ID checks that a colon inside a quoted
    // value is not taken for a parameter.
    const QStringList attempts = {"x' OR '1'='1", "x'--", "x'; DELETE FROM T; --", "') OR 1=1 --",
                                  "%' OR 1=1 --", "ALFA' /*", ":ID", "O'Brien"};
    // Taken while the list is still unfiltered, so it holds 1 to 6, the state to which each
    // refused criterion is compared.
    const QList<int> all = idsOf(*list);
    for (const QString& v : attempts) {
        SCOPED_TRACE(v.toStdString());
        // Text operators: the rows are those of the same criterion with the value bound.
        const struct {
            Criterion row;
            QString condition;
            // Bound by position to the parameters of the condition. For CONTENDO the pattern signs
            // are added around the value here, as the dialog does; a percent sign that was typed
            // remains a wildcard on both sides.
            QVariantList values;
        } meaning[] = {
            {{"", "NOME", "IGUAL", v, ""}, "NOME = :A", {v}},
            {{"", "NOME", "CONTENDO", v, ""}, "NOME LIKE :A", {u'%' + v + u'%'}},
            {{"", "NOME", "ENTRE", "A", v}, "NOME BETWEEN :A AND :B", {QStringLiteral("A"), v}},
        };
        for (const auto& m : meaning) {
            // Back to the bare statement, so each round is judged without the filter of the round
            // before.
            list->sql().setLines(kList);
            list->open();
            ASSERT_TRUE(apply({m.row}));
            EXPECT_EQ(idsOf(*list), idsWhere(m.condition, m.values)) << m.row.operador.toStdString();
        }
        // A list, a number or a date that is not one is refused and changes nothing.
        for (const Criterion& row : {Criterion{"", "NOME", "DENTRO", v, ""}, Criterion{"", "VALOR", "IGUAL", v, ""},
                                     Criterion{"", "VALOR", "ENTRE", "1", v}}) {
            list->sql().setLines(kList);
            list->open();
            // The refusal shows an error box while the dialog is still handling OK, so its answer
            // has to be waiting before apply() starts.
            ui::testing::queueAnswer(ui::ModalResult::Ok);
            EXPECT_FALSE(apply({row}));
            EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Erro no Critério de Seleção!")});
            // The text and the rows are checked separately: the SQL has to be the original lines,
            // and the query must still deliver all its rows.
            EXPECT_EQ(list->sql().lines(), kList);
            EXPECT_EQ(idsOf(*list), all);
        }
    }
    // Quoted list items holding the same texts are values, nothing more.
    list->sql().setLines(kList);
    list->open();
    ASSERT_TRUE(apply({{"", "NOME", "DENTRO", "'x'' OR ''1''=''1', 'ALFA', 'O''Brien'", ""}}));
    // The three items are read back with their doubled quotes undone: the first is row 5, 'ALFA'
    // is row 1 and 'O''Brien' is row 4. Row 3 stays out because 'alfa beta' is another text.
    EXPECT_EQ(idsOf(*list), (QList<int>{1, 4, 5}));
    // Several attempts carried a DELETE; all six rows are still in the table.
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from T")).toInt(), 6);
}

// A marker's text typed as a value stays a value: later filters and sorts find the statement's
// own marker lines only.
TEST_F(FilterDialog, AMarkersTextInAValueLeavesTheStructureAlone) {
    // Both markers are tried, because filter and sort each search for their own one and could each
    // cut the statement inside the value.
    for (const QString& marker : {W, O}) {
        SCOPED_TRACE(marker.toStdString());
        const QString typed = QStringLiteral("a") + marker + QStringLiteral("b");
        // The whole condition is one line, with the marker's text in the middle of the quoted
        // value. Later steps must keep or replace this line as a unit.
        const QString valueLine = QStringLiteral("  \"NOME\" = '") + typed + u'\'';
        list->sql().setLines(kList);
        list->open();
        ASSERT_TRUE(apply({{"", "NOME", "IGUAL", typed, ""}}));
        EXPECT_EQ(list->sql().lines(), kList + QStringList({W, "WHERE ", valueLine}));
        // A title sort keeps the filter whole.
        sortQueryByField(*list, QStringLiteral("ID"), QString(), MarkerRule::Browse);
        // The sort clause is added behind the filter, with the value line unchanged. Had the text
        // inside the value been taken as a marker, the lines from there on would have been cut or
        // replaced.
        EXPECT_EQ(list->sql().lines(), kList + QStringList({W, "WHERE ", valueLine, O, "ORDER BY \"ID\""}));
        // No row has such a NOME. Reading the query also shows that the sorted statement still
        // runs with the marker's text inside a literal.
        EXPECT_TRUE(idsOf(*list).isEmpty());
        // The next filter replaces the whole clause and keeps the sort.
        ASSERT_TRUE(apply({{"", "ID", "MENOR", "3", ""}}));
        EXPECT_EQ(list->sql().lines(), kList + QStringList({W, "WHERE ", "  \"ID\" < 3", O, "ORDER BY \"ID\""}));
        // Rows 1 and 2 satisfy ID < 3. Anything left of the old condition on NOME would have made
        // this empty.
        EXPECT_EQ(idsOf(*list), (QList<int>{1, 2}));
    }
}

// Works on plain lines, so it needs neither fixture nor database.
TEST(MarkerLines, OnlyTheStatementsOwnCommentsCount) {
    const struct {
        QStringList lines;
        int where;
    } cases[] = {
        {{"SELECT 1", W, "WHERE X = 1"}, 1},
        {{"SELECT 1", W, "WHERE X = '" + W + "'"}, 1},
        {{"SELECT 1", "WHERE X = 'a", W + "'"}, -1},            // a literal over two lines
        {{"SELECT \"" + W + "\" FROM T"}, -1},                   // a quoted name
        {{"SELECT 1 -- " + W, "FROM T"}, -1},                     // a line comment
        {{"SELECT 1 /* note " + W.mid(2), "FROM T"}, -1},          // inside another comment
        {{"SELECT 'it''s'", "  " + W + " ", "WHERE 1 = 1"}, 1},
        {{"SELECT 1"}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(lastMarkerLine(c.lines, W), c.where) << c.lines.join(u'|').toStdString();
}

// The bounds 20 and 50 leave rows 2 to 5, and the criterion takes BETA, row 2, away. A result of
// 3, 4 and 5 therefore needs both parameters and the filter to be in force.
TEST_F(FilterDialog, ParametersOfTheQueryAreCarriedOver) {
    const QStringList statement = {"SELECT * FROM (",
                                   "select ID, NOME, VALOR, DATA from T where VALOR >= :MINIMO and VALOR <= :MAXIMO", ")"};
    list->sql().setLines(statement);
    // Set after the SQL, which brings the parameters into being, and before open(), which needs
    // their values.
    list->paramByName(QStringLiteral("MINIMO")).setAsFloat(20);
    list->paramByName(QStringLiteral("MAXIMO")).setAsFloat(50);
    list->open();
    // The test query needs the values too: without them it would fail and nothing would apply.
    ASSERT_TRUE(apply({{"", "NOME", "DIFERENTE", "BETA", ""}}));
    EXPECT_EQ(idsOf(*list), (QList<int>{3, 4, 5}));
    // Applying the filter rewrites the SQL, and the values have to survive that, or the next
    // opening of the list would run without them.
    EXPECT_EQ(list->paramByName(QStringLiteral("MINIMO")).asFloat(), 20);
    EXPECT_EQ(list->paramByName(QStringLiteral("MAXIMO")).asFloat(), 50);
    EXPECT_TRUE(messages().isEmpty());
}

// Two different points of failure with the same outcome. The first statement ends in its own ORDER
// BY without enclosing parentheses, so a WHERE behind it is a syntax error that the database
// reports; the impossible date fails while the clause is being composed.
TEST_F(FilterDialog, WhatTheServerRefusesOrAnInvalidDateLeavesTheQueryAsItWas) {
    const struct {
        const char* name;
        QStringList statement;
        Criterion row;
        QString message;
    } cases[] = {
        {"a statement that does not take the clause",
         {"select ID, NOME, VALOR, DATA from T", "order by ID"},
         {"", "NOME", "IGUAL", "ALFA", ""},
         QString::fromUtf8("Erro no Critério de Seleção!")},
        {"a date that is none",
         kList,
         {"", "DATA", "IGUAL", "30/02/2024", ""},
         QString::fromUtf8("Data Inválida!\n\rFormato válido : DD/MM/AAAA")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->sql().setLines(c.statement);
        list->open();
        // Moves off the first row on purpose: if the refused filter had reopened the list, the
        // cursor would no longer be on row 3.
        list->setRecNo(3);
        ui::testing::queueAnswer(ui::ModalResult::Ok);
        EXPECT_FALSE(apply({c.row}));
        const auto boxes = ui::testing::takeMessageBoxes();
        // An assertion that ends the test, because the next lines index the first box.
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].type, ui::MsgType::Error);
        EXPECT_EQ(boxes[0].buttons, ui::MsgButtons(ui::MsgButton::Ok));
        EXPECT_EQ(list->sql().lines(), c.statement);
        EXPECT_TRUE(list->isActive());
        EXPECT_EQ(list->recNo(), 3);
    }
}

// A first filter is confirmed so that Cancel has something to preserve. VALOR > 30 selects rows 4,
// 5 and 6; the cancelled VALOR < 30 would have selected 1 and 2.
TEST_F(FilterDialog, CancelChangesNothing) {
    ASSERT_TRUE(apply({{"", "VALOR", "MAIOR", "30", ""}}));
    const QStringList filtered = list->sql().lines();
    EXPECT_FALSE(apply({{"", "VALOR", "MENOR", "30", ""}}, false));
    EXPECT_EQ(list->sql().lines(), filtered);
    EXPECT_EQ(idsOf(*list), (QList<int>{4, 5, 6}));
    EXPECT_TRUE(messages().isEmpty());
}

// Works inside the open dialog through its own controls, since the defaults and the locking of the
// value boxes are reactions to the navigator, the operator box and mouse clicks.
TEST_F(FilterDialog, NewRowsAndOperatorsSetUpTheRow) {
    TF_FiltroGlobal2 d;
    d.Q_Criterio->open();
    db::Query& q = *d.Q_Criterio;
    ui::testing::onNextModal([&](ui::Form&) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtro"));
        QStringList fields, operators;
        for (int i = 0; i < d.DBComboBox1->count(); ++i) fields << d.DBComboBox1->itemText(i);
        for (int i = 0; i < d.DBComboBox2->count(); ++i) operators << d.DBComboBox2->itemText(i);
        EXPECT_EQ(fields, (QStringList{"ID", "NOME", "VALOR", "DATA"}));
        // The box offers the known operators in alphabetical order, so the expected list is sorted
        // before it is compared.
        QStringList sorted = filtro::operatorNames();
        sorted.sort();
        EXPECT_EQ(operators, sorted);

        d.DBNavigator1->BtnInsert->click();
        EXPECT_EQ(q.state(), db::Query::State::Insert);
        // A new row starts complete: connector E, the first field of the list and IGUAL, which
        // leaves only the value to be typed.
        EXPECT_EQ(q.fieldByName("CONECTOR").asString(), "E");
        EXPECT_EQ(q.fieldByName("CAMPO").asString(), "ID");
        EXPECT_EQ(q.fieldByName("OPERADOR").asString(), "IGUAL");
        EXPECT_EQ(d.DBComboBox1->currentText(), "ID");

        // The operator decides which value boxes keep their text and take typing.
        const struct {
            const char* op;
            // Text and typing go together: a box that the operator does not use is emptied as well
            // as locked. ENTRE uses both, IGUAL and DENTRO the first, NULO neither.
            bool keeps1, keeps2, types1, types2;
        } cases[] = {{"ENTRE", true, true, true, true},
                     {"IGUAL", true, false, true, false},
                     {"DENTRO", true, false, true, false},
                     {"NULO", false, false, false, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.op);
            // The row may still be in insert or edit state here, as it is in the first round after
            // the navigator's insert, and then it can be written to directly.
            if (q.state() == db::Query::State::Browse) q.edit();
            // MAIOR is not among the cases, so choosing the case's operator is a real change each
            // time. QComboBox signals nothing when the index stays the same.
            q.fieldByName("OPERADOR").setAsString("MAIOR");
            q.fieldByName("VALOR1").setAsString("a");
            q.fieldByName("VALOR2").setAsString("b");
            q.post();
            // Chosen through the box, not the field, because the reaction under test belongs to
            // the user's choice. The next check shows that the choice also reaches the row.
            d.DBComboBox2->setCurrentIndex(d.DBComboBox2->findText(QString::fromLatin1(c.op)));
            EXPECT_EQ(q.fieldByName("OPERADOR").asString(), c.op);
            EXPECT_EQ(q.fieldByName("VALOR1").asString(), c.keeps1 ? "a" : "");
            EXPECT_EQ(q.fieldByName("VALOR2").asString(), c.keeps2 ? "b" : "");
            EXPECT_EQ(d.DBEdit1->isControlReadOnly(), !c.types1);
            EXPECT_EQ(d.DBEdit2->isControlReadOnly(), !c.types2);
            EXPECT_EQ(d.DBEdit2->cursor().shape(), c.types2 ? Qt::IBeamCursor : Qt::ForbiddenCursor);
        }
        // A click on a value box asks the row's operator again.
        q.edit();
        // Written to the field directly, past the operator box. The second value box is still
        // locked from the NULO round, so only the click can unlock it.
        q.fieldByName("OPERADOR").setAsString("ENTRE");
        QTest::mouseClick(d.DBEdit2, Qt::LeftButton);
        EXPECT_FALSE(d.DBEdit2->isControlReadOnly());
        q.fieldByName("OPERADOR").setAsString("NULO");
        QTest::mouseClick(d.DBEdit1, Qt::LeftButton);
        EXPECT_TRUE(d.DBEdit1->isControlReadOnly());
        EXPECT_EQ(d.DBEdit1->cursor().shape(), Qt::ForbiddenCursor);
        q.post();

        // A second row gets the defaults too; deleting asks nothing.
        d.DBNavigator1->BtnInsert->click();
        EXPECT_EQ(q.fieldByName("CAMPO").asString(), "ID");
        q.post();
        EXPECT_EQ(q.recordCount(), 2);
        d.DBNavigator1->BtnDelete->click();
        // Only the row just added is gone. The check for messages after the dialog has closed
        // confirms that no question was asked.
        EXPECT_EQ(q.recordCount(), 1);
        d.B_Cancela->click();
    });
    d.Filtro(list.get());
    EXPECT_FALSE(d.OK);
    EXPECT_TRUE(messages().isEmpty());
}

// Ten rows against eight panels force the grid to scroll. One set of edit controls serves the
// current row, so the test checks both which rows are shown and where the controls sit.
TEST_F(FilterDialog, TheRowGridShowsEightRowsAndFollowsTheCurrentOne) {
    TF_FiltroGlobal2 d;
    d.Q_Criterio->open();
    QList<Criterion> rows;
    for (int i = 1; i <= 10; ++i) rows.push_back({"E", "ID", "IGUAL", QString::number(i), ""});
    // Filled before the dialog runs, which leaves the cursor on the last row. The check for row 1
    // below therefore proves that the dialog moves it itself.
    fill(*d.Q_Criterio, rows);
    ui::testing::onNextModal([&](ui::Form&) {
        TDBCtrlGrid* g = d.DBCtrlGrid1;
        db::Query& q = *d.Q_Criterio;
        EXPECT_EQ(q.recNo(), 1);  // the dialog starts on the first row
        EXPECT_EQ(g->height(), 8 * g->panelHeight());
        const struct {
            int row;      // 1-based, moved to
            // The grid scrolls only as far as needed. Row 10 makes rows 3 to 10 visible, so top is
            // 2; row 5 is already among them and changes nothing; row 2 lies just above and gives
            // 1, row 1 gives 0.
            int top;      // first row shown, 0-based
        } moves[] = {{10, 2}, {5, 2}, {2, 1}, {1, 0}};
        for (const auto& m : moves) {
            q.setRecNo(m.row);
            EXPECT_EQ(g->topRow(), m.top) << m.row;
            EXPECT_TRUE(d.DBEdit1->isVisible());
            // Records count from 1 and panels from 0, hence the subtraction. The edit box has to
            // lie within the panel of the current row, and its text shows that it reads that row.
            EXPECT_TRUE(g->panelRect(m.row - 1).contains(d.DBEdit1->geometry())) << m.row;
            EXPECT_EQ(d.DBEdit1->text(), QString::number(m.row));
        }
        q.setRecNo(3);
        q.edit();
        // Gives the picture a row with both values filled in.
        q.fieldByName("OPERADOR").setAsString("ENTRE");
        q.fieldByName("VALOR2").setAsString("9");
        q.post();
        snapshot(&d, "filtro");
        // Clicking a panel makes its row current.
        QTest::mouseClick(g, Qt::LeftButton, {}, g->panelRect(6).center());
        // Panel 6 is the seventh row. It is on screen because the last move scrolled to the top
        // and row 3 did not scroll away from there.
        EXPECT_EQ(q.recNo(), 7);
        d.B_Cancela->click();
    });
    d.Filtro(list.get());
}

// A browse screen over T with a parameter of its own. MINIMO at 20 hides row 1, so an unfiltered
// list shows 2 to 6 and a lost parameter would be noticed.
class BrowseScreen : public TF_EntryGrid5 {
public:
    BrowseScreen() {
        MainTable->sql().setLines({"SELECT /*PRG# 3287*/ * FROM (",
                                   "select ID, NOME, VALOR, DATA from T where VALOR >= :MINIMO", ")"});
        MainTable->paramByName(QStringLiteral("MINIMO")).setAsFloat(20);
    }
};

// The steps share one screen and build on each other: what one step keeps is what the next must
// find in the dialog, so their order matters.
TEST_F(FilterDialog, TheBrowseScreenKeepsTheLastConfirmedCriteria) {
    BrowseScreen screen;
    // Opened by hand because the screen is never shown here; the filter button reads and writes
    // the remembered criteria through this query.
    screen.Q_Criterio_Filtro2->open();  // what showing the screen does
    screen.MainTable->open();
    const Criterion beta{"E", "NOME", "IGUAL", "BETA", ""};

    // Each step: what the dialog must present, what the user does, how it ends.
    const struct {
        const char* name;
        QList<Criterion> presented;
        QList<Criterion> typed;  // replaces the rows
        bool confirm;
        // The memory changes only when a filter is really applied. Cancel and the thirteenth month
        // both leave BETA remembered, and the list still filtered by it.
        QList<Criterion> kept;
        QList<int> rows;
        QString message;
    } steps[] = {
        {"a first filter", {}, {beta}, true, {beta}, {2}, {}},
        {"cancel keeps it", {beta}, {{"E", "NOME", "IGUAL", "ALFA", ""}}, false, {beta}, {2}, {}},
        {"an invalid date keeps it", {beta}, {{"E", "DATA", "IGUAL", "1/13/2024", ""}}, true, {beta}, {2},
         QString::fromUtf8("Data Inválida!\n\rFormato válido : DD/MM/AAAA")},
        {"no rows remove the filter", {beta}, {}, true, {}, {2, 3, 4, 5, 6}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Queued only where a box is expected, so that no unused answer is carried into a later
        // step.
        if (!s.message.isEmpty()) ui::testing::queueAnswer(ui::ModalResult::Ok);
        ui::testing::onNextModal([&](ui::Form& f) {
            // The screen creates the dialog itself, so the test reaches it only through the form
            // that the modal hook hands over.
            auto& d = static_cast<TF_FiltroGlobal2&>(f);
            EXPECT_EQ(rowsOf(*d.Q_Criterio), s.presented);
            while (!d.Q_Criterio->isEmpty()) d.DBNavigator1->BtnDelete->click();
            fill(*d.Q_Criterio, s.typed);
            (s.confirm ? d.B_OK : d.B_Cancela)->click();
        });
        screen.B_Filtro->click();
        // The dialog is released later, not at the moment it closes, so the pending releases are
        // run before checking that the screen has no such child left.
        ui::testing::runReleases();
        EXPECT_TRUE(screen.findChildren<TF_FiltroGlobal2*>().isEmpty());  // the dialog is gone
        EXPECT_EQ(rowsOf(*screen.Q_Criterio_Filtro2), s.kept);
        EXPECT_EQ(idsOf(*screen.MainTable), s.rows);
        EXPECT_EQ(messages(), s.message.isEmpty() ? QStringList() : QStringList{s.message});
    }
    // Sorting by a title after a filter keeps it; a filter after sorting keeps the order.
    ui::testing::onNextModal([](ui::Form& f) {
        auto& d = static_cast<TF_FiltroGlobal2&>(f);
        fill(*d.Q_Criterio, {{"", "VALOR", "MENOR", "50", ""}});
        d.B_OK->click();
    });
    // Sorted while no filter is set, so the filter that follows has to be placed in front of an
    // existing sort clause. The hook above is consumed only by the click on the next line.
    sortQueryByField(*screen.MainTable, QStringLiteral("NOME"), QStringLiteral("DESC"), MarkerRule::Browse);
    screen.B_Filtro->click();
    EXPECT_EQ(screen.MainTable->sql().lines().mid(3),
              (QStringList{W, "WHERE ", "  \"VALOR\" < 50", O, "ORDER BY \"NOME\" DESC"}));
    QList<int> order;
    for (screen.MainTable->first(); !screen.MainTable->eof(); screen.MainTable->next())
        order << static_cast<int>(screen.MainTable->fieldByName("ID").asInteger());
    // MINIMO and VALOR < 50 leave rows 2, 3 and 4. Names compare by character code, where lower
    // case comes after upper case, so 'alfa beta' leads in descending order.
    EXPECT_EQ(order, (QList<int>{3, 4, 2}));  // 'alfa beta', 'O''Brien', 'BETA'
    ui::testing::runReleases();
}
