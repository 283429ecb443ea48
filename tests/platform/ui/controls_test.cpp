// Data-aware controls, the grid, the date edit, pop-up menu shortcuts, freezing and styles,
// over a small SQLite database in native SQL.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "support/dbfixture.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/editmask.h"
#include "platform/ui/form.h"
#include "platform/ui/freeze.h"
#include "platform/ui/input.h"
#include "platform/ui/lang.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/styles.h"
#include "platform/ui/toolbar.h"
#include "support/uitest.h"

namespace {

// Queries here sort by ID, so record number and ID coincide: record 3 is Novilho. The tests rely
// on the gaps as well as the values: row 3 has a null PRICE, UF and DT, and NAME's 20 characters
// are the limit quoted in the length messages. Changing a row or a size means changing the
// expected texts in the tests below.
const char* kSchema =
    "CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), PRICE NUMBER, UF VARCHAR(2), DT DATE);"
    "INSERT INTO ITEM VALUES (1, 'Boi', 1234.5, 'SP', '2025-01-02');"
    "INSERT INTO ITEM VALUES (2, 'Vaca', 10, 'MG', NULL);"
    "INSERT INTO ITEM VALUES (3, 'Novilho', NULL, NULL, NULL);"
    "INSERT INTO ITEM VALUES (4, 'Bezerro', 7.25, 'SP', NULL);";

// Sets just the field and the title; callers fill in a width, pick list or display format on the
// returned copy where a test needs one.
db::GridColumn column(const QString& field, const QString& title) {
    db::GridColumn c;
    c.fieldName = field;
    c.title = title;
    return c;
}

}  // namespace

// SetUp leaves the query closed and the form not yet activated. A test adds its controls, sets
// field options, opens q and then calls activate(form), because the focus checks need an active
// window.
class Controls : public UiTest {
protected:
    // Declared apart from the form's objects because it has to outlive them; TearDown keeps that
    // order.
    std::unique_ptr<NativeDb> db;
    ui::Form* form = nullptr;
    QVBoxLayout* layout = nullptr;
    db::Query* q = nullptr;
    db::DataSource* ds = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        // Made before the query, which is handed no connection of its own.
        db = std::make_unique<NativeDb>(QString::fromLatin1(kSchema));
        form = new ui::Form;
        form->setObjectName(QStringLiteral("F_Items"));
        layout = new QVBoxLayout(form);
        q = new db::Query(form);
        q->sql().add(QStringLiteral("SELECT ID, NAME, PRICE, UF, DT FROM ITEM ORDER BY ID"));
        // Edits reach ITEM through these three statements, keyed on :OLD_ID. None of them names
        // DT, so a changed date in this dataset would not be stored by a post; a test that needs
        // that must extend the SQL first.
        auto* upd = new db::UpdateSql(form);
        upd->modifySql() << QStringLiteral("UPDATE ITEM SET NAME = :NAME, PRICE = :PRICE, UF = :UF WHERE ID = :OLD_ID");
        upd->insertSql() << QStringLiteral("INSERT INTO ITEM (ID, NAME, PRICE, UF) VALUES (:ID, :NAME, :PRICE, :UF)");
        upd->deleteSql() << QStringLiteral("DELETE FROM ITEM WHERE ID = :OLD_ID");
        q->setUpdateObject(upd);
        ds = new db::DataSource(form);
        ds->setDataSet(q);
    }

    // The form goes first, taking the controls, the query and the data source with it while the
    // database still exists. Resetting db earlier would leave an open query without its database.
    void TearDown() override {
        delete form;
        db.reset();
        UiTest::TearDown();
    }

    // Returns the widget with its own type, so that a test can create it, lay it out and keep the
    // pointer in one statement.
    template <typename T>
    T* add(T* w) {
        layout->addWidget(w);
        return w;
    }
};

// Follows one value through the edit's two texts: the formatted one shown without focus and the
// plain one shown with it. The field keeps its old value while typing goes on, and takes the new
// one when the focus leaves or the dataset posts.
TEST_F(Controls, DBEditShowsTheMaskUnfocusedAndWritesWhatIsTyped) {
    auto* name = add(new ui::DBEdit(form));
    auto* price = add(new ui::DBEdit(form));
    name->setDataSource(ds);
    name->setDataField(QStringLiteral("NAME"));
    price->setDataSource(ds);
    price->setDataField(QStringLiteral("PRICE"));
    // In the format the comma marks grouping and the dot the decimals, while the output uses
    // Portuguese separators: 1234.5 with ###,##0.00 shows as 1.234,50.
    q->fieldSettings(QStringLiteral("PRICE")).displayFormat = QStringLiteral("###,##0.00");
    q->open();
    activate(form);

    EXPECT_EQ(price->text(), QStringLiteral("1.234,50"));
    // Taking the focus swaps the text but must not start an edit, or merely tabbing through a
    // screen would leave its record in Edit state.
    price->setFocus();
    EXPECT_EQ(price->text(), QStringLiteral("1234,5"));  // the edit text: no grouping
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("12.75"));  // the dot becomes the decimal comma
    EXPECT_EQ(price->text(), QStringLiteral("12,75"));
    EXPECT_EQ(q->state(), db::Query::State::Edit);     // typing started the edit
    EXPECT_TRUE(q->fieldByName("PRICE").asFloat() == 1234.5);  // written only on leaving

    // Leaving price converts 12,75 and stores 12.75 in the field; the edit then goes back to its
    // formatted text, which for this value looks the same.
    name->setFocus();
    EXPECT_DOUBLE_EQ(q->fieldByName("PRICE").asFloat(), 12.75);
    EXPECT_EQ(price->text(), QStringLiteral("12,75"));
    // Puts the caret after "Boi", so that the typed letters are appended and make "Boizinho"
    // whatever the caret or selection was on entry.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("zinho"));
    // The focus is still in name here, so "zinho" has not been written by a leaving; the post
    // itself has to collect it before the UPDATE runs.
    q->post();  // the post takes the text still being typed
    EXPECT_EQ(db->scalar("SELECT NAME || '/' || PRICE FROM ITEM WHERE ID = 1").toString(), QStringLiteral("Boizinho/12.75"));

    // Following the dataset: another row shows at once.
    q->next();
    EXPECT_EQ(name->text(), QStringLiteral("Vaca"));
    EXPECT_EQ(price->text(), QStringLiteral("10,00"));
    // The key is sent straight to price. A rejected character must leave the dataset in Browse:
    // starting the edit before checking the key would fail here.
    QTest::keyClicks(price, QStringLiteral("x"));  // not a number character
    EXPECT_EQ(q->state(), db::Query::State::Browse);
}

// Separates losing the window's activation from moving to another control. The first keeps the
// typed text pending and sends no signal; the second writes the field and emits exited.
TEST_F(Controls, AnotherWindowTakingTheFocusIsNoLeaving) {
    auto* name = add(new ui::DBEdit(form));
    auto* other = add(new ui::DBEdit(form));
    name->setDataSource(ds);
    name->setDataField(QStringLiteral("NAME"));
    q->open();
    QSignalSpy entered(name, &ui::DBEdit::entered);
    QSignalSpy exited(name, &ui::DBEdit::exited);
    activate(form);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("s"));
    ASSERT_EQ(entered.size(), 1);

    QWidget box;  // a message box, say
    activate(&box);
    EXPECT_EQ(exited.size(), 0);
    EXPECT_EQ(q->fieldByName("NAME").asString(), QStringLiteral("Boi"));  // not written yet
    box.hide();
    activate(form);
    // Activating the form again gives the focus back to the same control, and this return must not
    // count as a new entry: entered stays at 1.
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(entered.size(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("Bois"));  // what was typed stays

    other->setFocus();  // a real leaving writes and says so
    EXPECT_EQ(exited.size(), 1);
    EXPECT_EQ(q->fieldByName("NAME").asString(), QStringLiteral("Bois"));
    // A screen hidden and shown again enters its control afresh.
    name->setFocus();
    form->hide();
    activate(form);
    name->setFocus();
    // One entry for the first focus, one for coming back from other, and one after the form was
    // hidden and shown; the message box added none.
    EXPECT_EQ(entered.size(), 3);
}

// Any one of three conditions is enough to lock the edit: a read-only query, a read-only field, or
// a data source without autoEdit. Each case sets a single one, so a failure points at the
// condition that was missed.
TEST_F(Controls, DBEditIsReadOnlyWhenTheDatasetOrFieldCannotChange) {
    struct Case {
        const char* name;
        bool queryReadOnly, fieldReadOnly, autoEdit, expectReadOnly;
    };
    for (const Case& c : {Case{"editable", false, false, true, false}, Case{"query", true, false, true, true},
                          Case{"field", false, true, true, true}, Case{"no auto edit", false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The loop reuses one query, so it is closed before its options change and opened again
        // once the new edit is attached.
        q->close();
        q->setReadOnly(c.queryReadOnly);
        q->fieldSettings(QStringLiteral("NAME")).readOnly = c.fieldReadOnly;
        ds->autoEdit = c.autoEdit;
        auto* e = add(new ui::DBEdit(form));
        e->setDataSource(ds);
        e->setDataField(QStringLiteral("NAME"));
        q->open();
        activate(form);
        e->setFocus();
        EXPECT_EQ(e->isReadOnly(), c.expectReadOnly);
        QTest::keyClicks(e, QStringLiteral("ab"));
        // Besides the read-only flag, the effect is checked: a locked edit must neither change its
        // text nor put the dataset into Edit state.
        EXPECT_EQ(q->state() == db::Query::State::Edit, !c.expectReadOnly);
        EXPECT_EQ(e->text(), c.expectReadOnly ? QStringLiteral("Boi") : QStringLiteral("Boiab"));
        // Drops the typed "Boiab" and returns to Browse; otherwise the next case would begin
        // inside this one's edit.
        q->cancel();
        // Removed within the loop so that the edits of earlier cases do not stay attached to the
        // same data source.
        delete e;
    }
}

// The same conversion error takes two routes. Code that moves the focus or posts gets it as an
// exception; a plain focus change reports it to the handler and brings the focus back. In both,
// the typed text stays pending and the field keeps 1234.5.
TEST_F(Controls, DBEditWithABadValueKeepsTheFocusAndRaises) {
    auto* price = add(new ui::DBEdit(form));
    auto* other = add(new ui::DBEdit(form));
    price->setDataSource(ds);
    price->setDataField(QStringLiteral("PRICE"));
    other->setDataSource(ds);
    other->setDataField(QStringLiteral("NAME"));
    q->open();
    activate(form);
    price->setFocus();
    price->selectAll();
    // The letter e passes the key filter because numbers such as 1E20 use it, but "1e" on its own
    // does not convert. That makes it a bad value which can really be typed.
    QTest::keyClicks(price, QStringLiteral("1e"));

    // Taking the focus away through the form hands the error to the caller.
    EXPECT_THROW(form->setActiveControl(nullptr), core::Error);
    // The error has gone to the caller, so it must not be reported a second time through the
    // handler.
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_DOUBLE_EQ(q->fieldByName("PRICE").asFloat(), 1234.5);
    EXPECT_TRUE(price->isModifiedText());
    EXPECT_THROW(q->post(), core::Error);  // a post takes the text too
    // A failed post leaves the dataset in Edit, so the user can correct the value instead of
    // losing the row's changes.
    EXPECT_EQ(q->state(), db::Query::State::Edit);

    // Moving the focus by hand reports it to the handler and comes back.
    price->setFocus();
    other->setFocus();
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0], QStringLiteral("PRICE: \"1e\" não é um número.")) << handled[0].toStdString();
    // The return of the focus is checked after pending events have run, not directly after the
    // setFocus call above.
    ui::processMessages();
    EXPECT_EQ(QApplication::focusWidget(), price);

    // Esc drops what was typed.
    QTest::keyClick(price, Qt::Key_Escape);
    EXPECT_FALSE(price->isModifiedText());
    EXPECT_EQ(price->text(), QStringLiteral("1234,5"));
    // The post that threw before now goes through, because Esc left no pending text to convert.
    EXPECT_NO_THROW(q->post());
}

// What is typed is checked against the field before it is written; a refusal names the field by
// its caption and says what is wrong, the converter's text kept for support.
TEST_F(Controls, TypedValuesAreCheckedAndNamedByTheirCaption) {
    q->open();
    q->edit();
    // Five characters more than NAME holds, which gives the 25 and the 20 in the expected
    // messages.
    const QString tooLong(25, u'A');
    const struct {
        const char* field;
        const char* caption;
        QString typed;
        ui::InputRule rule;
        // Typed values that are accepted must also differ from what the row already holds, since
        // the loop expects the field to change: 12 against 1234.5, and 28/02/2026 against
        // 02/01/2025.
        QString message;  // empty: accepted
    } cases[] = {
        {"PRICE", "Preço", "abc", ui::InputRule::Any, "Preço: \"abc\" não é um número."},
        {"PRICE", "Preço", "1E20", ui::InputRule::Any, "Preço: o valor \"1E20\" é grande demais."},
        {"PRICE", "Cabeças", "2,5", ui::InputRule::WholeCount,
         "Cabeças: informe um número inteiro, não negativo (\"2,5\" não serve)."},
        {"PRICE", "Cabeças", "-7", ui::InputRule::WholeCount,
         "Cabeças: informe um número inteiro, não negativo (\"-7\" não serve)."},
        {"PRICE", "Cabeças", "12", ui::InputRule::WholeCount, {}},
        {"DT", "Data", "31/02/2026", ui::InputRule::Any, "Data: \"31/02/2026\" não é uma data válida (dia/mês/ano)."},
        {"DT", "Data", "28/02/2026", ui::InputRule::Any, {}},
        {"NAME", "Nome", tooLong, ui::InputRule::Any, "Nome: o texto tem 25 caracteres; o campo aceita no máximo 20."},
        {"NAME", "", tooLong, ui::InputRule::Any, "NAME: o texto tem 25 caracteres; o campo aceita no máximo 20."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        db::Field& f = q->fieldByName(QString::fromLatin1(c.field));
        // Read afresh for each case, because an accepted value stays in the field for the cases
        // after it.
        const QVariant before = f.value();
        try {
            ui::writeInput(f, c.typed, c.rule, QString::fromUtf8(c.caption));
            EXPECT_TRUE(c.message.isEmpty()) << "accepted";
            EXPECT_NE(f.value(), before);
        } catch (const ui::InputError& e) {
            // A refusal has to carry two texts, the sentence for the user and the technical one,
            // and it must leave the field as it was.
            EXPECT_EQ(e.message(), c.message);
            EXPECT_FALSE(e.technical().isEmpty());
            EXPECT_EQ(f.value(), before);
        }
    }
    // Drops the values the accepted cases wrote, so the next part edits the original row.
    q->cancel();

    // In another language the sentence is that language's, the caption as the screen gives it.
    ui::LangDispatcher::main()->setActiveLanguage(ui::English);
    q->edit();
    try {
        ui::writeInput(q->fieldByName(QStringLiteral("PRICE")), QStringLiteral("2,5"), ui::InputRule::WholeCount,
                       QStringLiteral("Heads"));
        // ADD_FAILURE records the failure without leaving the test, so the cancel and the return
        // to Portuguese below still run.
        ADD_FAILURE() << "accepted";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Heads: enter a whole, non-negative number (\"2,5\" will not do)."));
    }
    q->cancel();
    // The dispatcher is shared beyond this test; left in English, it would change the messages
    // that other tests compare.
    ui::LangDispatcher::main()->setActiveLanguage(ui::Portuguese);

    // An edit takes no more characters than its text field holds.
    auto* name = add(new ui::DBEdit(form));
    name->setDataSource(ds);
    name->setDataField(QStringLiteral("NAME"));
    activate(form);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, tooLong);
    EXPECT_EQ(name->text(), QString(20, u'A'));
}

// Checks both directions: moving the dataset moves the grid's current row, and arrow keys in the
// grid move the dataset. Record numbers start at 1 and grid rows at 0, so record 3 is row 2.
TEST_F(Controls, GridAndDatasetFollowEachOther) {
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);
    q->open();
    activate(form);
    grid->setFocus();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    q->setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(q->recNo(), 4);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    // From record 4, two steps up give record 2. The reopening below therefore starts away from
    // the first row, and row 0 afterwards shows a real reset.
    EXPECT_EQ(q->recNo(), 2);
    // A reopened dataset shows again from its first row.
    q->close();
    q->open();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->datasetModel()->rowCount(), 4);
}

// Leaving a changed row posts it before the dataset moves. When beforePost throws, the move is
// given up as well: record, grid row and Edit state stay, so the value can be corrected and the
// same key pressed again.
TEST_F(Controls, MovingToAnotherRowPostsAndARefusedPostStays) {
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);
    // Explains the refusal to the user itself and then throws Abort, which stops the post without
    // a second message from the error handler.
    q->beforePost = [](db::Query& query) {
        if (query.fieldByName("NAME").isNull()) {
            ui::messageDlg(QStringLiteral("Valor não pode ser nulo!"), ui::MsgType::Error, ui::MsgButton::Ok);
            throw core::Abort();
        }
    };
    q->open();
    activate(form);
    grid->setFocus();
    auto* model = grid->datasetModel();
    // Without setColumns the grid's columns follow the SELECT, so column 1 is NAME. The empty
    // string has to arrive in the field as null, since that is what beforePost looks for.
    model->setData(model->index(0, 1), QString(), Qt::EditRole);
    EXPECT_EQ(q->state(), db::Query::State::Edit);

    // The answer must be waiting before the key press, because the message box opens inside it,
    // during the post.
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(q->recNo(), 1);  // stayed
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(q->state(), db::Query::State::Edit);
    EXPECT_EQ(ui::testing::takeMessageBoxes().value(0).text, QStringLiteral("Valor não pode ser nulo!"));
    EXPECT_TRUE(handled.isEmpty());  // the abort is silent

    model->setData(model->index(0, 1), QStringLiteral("Boi gordo"), Qt::EditRole);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    EXPECT_EQ(db->scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QStringLiteral("Boi gordo"));

    // An untouched new row is dropped when leaving it; the row below it becomes current.
    q->insert();
    // The new row goes in before the current one: it takes index 1 and Vaca moves down to index 2.
    EXPECT_EQ(grid->datasetModel()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    // Had the new row been posted, beforePost would have refused its null NAME and kept the grid
    // there. Dropping it brings Vaca back from index 2 to 1, so the row index stays the same
    // although the record has changed.
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->fieldByName("NAME").asString(), QStringLiteral("Vaca"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

// Follows a pick-list cell from opening its editor to the database, by two ways out: Tab, which
// moves on and posts through the row change, and Enter with postOnEnter, which posts and stays on
// the record.
TEST_F(Controls, GridCellsEditInPlaceWithPickLists) {
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);
    db::GridColumn name = column(QStringLiteral("NAME"), QStringLiteral("Nome"));
    db::GridColumn uf = column(QStringLiteral("UF"), QStringLiteral("U.F."));
    // Neither entry occurs in the table, so finding FE or DE there later proves that it came from
    // the list.
    uf.pickList = {QStringLiteral("DE"), QStringLiteral("FE")};
    uf.width = 40;
    grid->setColumns({name, uf});
    q->open();
    activate(form);
    EXPECT_EQ(grid->datasetModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("U.F."));
    EXPECT_EQ(grid->columnWidth(1), 40);
    grid->setFocus();
    grid->setSelectedColumn(1);
    QTest::keyClick(grid, Qt::Key_F2);
    // For a cell being edited, indexWidget returns its editor; a column with a pick list must get
    // a combo box here, not a line edit.
    auto* box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(box, nullptr);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{"DE", "FE"}));
    EXPECT_EQ(q->state(), db::Query::State::Edit);  // opening the editor started the edit
    box->setCurrentIndex(1);
    // Tab from the last cell goes on to the next row: the chosen value is posted on the way.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    EXPECT_EQ(db->scalar("SELECT UF FROM ITEM WHERE ID = 1").toString(), QStringLiteral("FE"));

    // With postOnEnter, Enter in a cell posts the row at once.
    grid->setPostOnEnter(true);
    grid->setSelectedColumn(1);
    QTest::keyClick(grid, Qt::Key_F2);
    // Fetched again because the editor now belongs to another cell; the earlier pointer refers to
    // the one on row 1 and must not be used any more.
    box = qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(0);
    QTest::keyClick(box, Qt::Key_Return);
    ui::processMessages();  // the cell editor commits from the event loop
    // Unlike Tab, Enter leaves the record where it was: still record 2, whose UF goes from MG to
    // DE.
    EXPECT_EQ(q->recNo(), 2);
    EXPECT_EQ(q->state(), db::Query::State::Browse);
    EXPECT_EQ(db->scalar("SELECT UF FROM ITEM WHERE ID = 2").toString(), QStringLiteral("DE"));

    // A read-only grid opens no editor.
    grid->setReadOnly(true);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
    EXPECT_EQ(q->state(), db::Query::State::Browse);
}

TEST_F(Controls, GridReportsTitleClicksAndInsertDeleteKeys) {
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);
    q->open();
    activate(form);
    QSignalSpy titles(grid, &ui::DBGrid::titleClicked);
    QSignalSpy inserts(grid, &ui::DBGrid::insertKey);
    QSignalSpy deletes(grid, &ui::DBGrid::deleteKey);
    QHeaderView* header = grid->horizontalHeader();
    // The middle of the third title in viewport coordinates, well away from the section borders,
    // where a press would resize the column instead of clicking it.
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    // Sent to the viewport because a scroll area's mouse events arrive there, not at the header
    // widget itself.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 2);
    EXPECT_EQ(grid->fieldNameOf(2), QStringLiteral("PRICE"));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    // The delete signal is tied to Ctrl+Delete.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(inserts.size(), 1);
    EXPECT_EQ(deletes.size(), 1);
    EXPECT_EQ(q->recordCount(), 4);  // the grid itself inserts and deletes nothing
    // Next column wraps from the last to the first.
    grid->setSelectedColumn(grid->columnCount() - 1);
    grid->selectNextColumn();
    EXPECT_EQ(grid->selectedColumn(), 0);
}

// A combo box writes its choice to the field at once, without waiting for the focus to leave. The
// lookup box instead works on a list dataset of its own and reports its key through a signal.
TEST_F(Controls, ComboBoxesFollowAndWriteTheirFields) {
    auto* uf = add(new ui::DBComboBox(form));
    uf->setDataSource(ds);
    uf->setDataField(QStringLiteral("UF"));
    // Sorting is switched on before the items arrive, so SP, MG, RJ become MG, RJ, SP. Positions
    // no longer match the order given, which is why the choice below goes through findText.
    uf->setSorted(true);
    uf->setItems({QStringLiteral("SP"), QStringLiteral("MG"), QStringLiteral("RJ")});
    q->open();
    EXPECT_EQ(uf->itemText(0), QStringLiteral("MG"));
    EXPECT_EQ(uf->currentText(), QStringLiteral("SP"));
    uf->setCurrentIndex(uf->findText(QStringLiteral("RJ")));  // code chooses: written at once
    EXPECT_EQ(q->state(), db::Query::State::Edit);
    EXPECT_EQ(q->fieldByName("UF").asString(), QStringLiteral("RJ"));
    q->cancel();
    EXPECT_EQ(uf->currentText(), QStringLiteral("SP"));
    q->setRecNo(3);
    EXPECT_EQ(uf->currentIndex(), -1);  // a null shows nothing

    // The lookup box moves its list to the chosen key; an unknown key shows nothing.
    db::Query list;
    list.sql().add(QStringLiteral("SELECT ID, '(' || ID || ') ' || NAME AS LABEL FROM ITEM ORDER BY ID"));
    db::DataSource listSource;
    listSource.setDataSet(&list);
    auto* lookup = add(new ui::DBLookupComboBox(form));
    lookup->setListSource(&listSource);
    lookup->setKeyField(QStringLiteral("ID"));
    lookup->setListField(QStringLiteral("LABEL"));
    // Opened after the lookup box was connected, so the box has to fill itself when its list
    // opens.
    list.open();
    EXPECT_EQ(lookup->count(), 4);
    QSignalSpy changed(lookup, &ui::DBLookupComboBox::keyValueChanged);
    lookup->setKeyValue(QVariant(qint64(3)));
    EXPECT_EQ(lookup->currentText(), QStringLiteral("(3) Novilho"));
    EXPECT_EQ(list.recNo(), 3);
    lookup->setKeyValue(99);
    EXPECT_EQ(lookup->currentIndex(), -1);
    // An unknown key clears the box but leaves the list on the last record found; the change is
    // still signalled, which makes two signals for the two keys set.
    EXPECT_EQ(list.recNo(), 3);
    EXPECT_EQ(changed.size(), 2);
    // The form owns the box, but its list and list source are locals of this test. Deleting it
    // here keeps it from outliving them until TearDown.
    delete lookup;
}

// A control destroyed while it has the focus loses it in the base's destructor: nothing of the
// control (its focus watch, its read-only guard, its signals) may run by then.
TEST_F(Controls, FocusedControlsAreDestroyedQuietly) {
    db::Query list;
    list.sql().add(QStringLiteral("SELECT ID, NAME FROM ITEM ORDER BY ID"));
    db::DataSource listSource;
    listSource.setDataSet(&list);
    list.open();
    q->open();
    auto* other = add(new QLineEdit(form));
    activate(form);
    // Factories instead of ready-made controls, so that each one is created, focused and destroyed
    // before the next exists.
    const std::function<QWidget*()> makers[] = {
        [&]() -> QWidget* {
            auto* c = new ui::DBComboBox(form);
            c->setDataSource(ds);
            c->setDataField(QStringLiteral("UF"));
            c->setItems({QStringLiteral("SP"), QStringLiteral("MG")});
            return c;
        },
        [&]() -> QWidget* {
            auto* c = new ui::DBLookupComboBox(form);
            c->setListSource(&listSource);
            c->setKeyField(QStringLiteral("ID"));
            c->setListField(QStringLiteral("NAME"));
            return c;
        },
        [&]() -> QWidget* {
            auto* g = new ui::DBGrid(form);
            g->setDataSource(ds);
            return g;
        },
    };
    for (const auto& make : makers) {
        QWidget* w = add(make());
        w->show();  // a child added to a shown window stays hidden until shown
        activate(form);
        w->setFocus();
        // Without the focus, the deletion below would take the easy path and prove nothing, so the
        // test stops here.
        ASSERT_TRUE(w->hasFocus()) << w->metaObject()->className();
        // The makers return plain QWidget pointers, so the signals are looked up by name at run
        // time. The spies start after the focus has arrived, which keeps that first entered out of
        // the count.
        QSignalSpy entered(w, SIGNAL(entered()));
        QSignalSpy exited(w, SIGNAL(exited()));
        // The spies live on the stack and keep their counts after the sender is gone, so they can
        // be read once the destructor has finished.
        delete w;
        EXPECT_EQ(entered.size(), 0);
        EXPECT_EQ(exited.size(), 0);
        other->setFocus();
        EXPECT_TRUE(other->hasFocus());
    }
    EXPECT_EQ(q->state(), db::Query::State::Browse);
}

TEST_F(Controls, DBMemoAndDBTextFollowTheRecord) {
    auto* memo = add(new ui::DBMemo(form));
    auto* label = add(new ui::DBText(form));
    memo->setDataSource(ds);
    memo->setDataField(QStringLiteral("NAME"));
    label->setDataSource(ds);
    label->setDataField(QStringLiteral("PRICE"));
    // No decimals: 1234.5 shows as 1235 and, later on, 99.6 as 100.
    q->fieldSettings(QStringLiteral("PRICE")).displayFormat = QStringLiteral("0");
    q->open();
    activate(form);
    EXPECT_EQ(label->text(), QStringLiteral("1235"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End);
    QTest::keyClick(memo, Qt::Key_Return);  // a line break, not a move
    QTest::keyClicks(memo, QStringLiteral("gordo"));
    EXPECT_EQ(q->state(), db::Query::State::Edit);
    q->fieldByName("PRICE").setAsFloat(99.6);  // code changes a field: the label follows
    EXPECT_EQ(label->text(), QStringLiteral("100"));
    // The focus has stayed in the memo, so its two lines reach the field through this post and not
    // through a leaving.
    q->post();
    EXPECT_EQ(db->scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QStringLiteral("Boi\ngordo"));
}

TEST(EditMasks, HostMasksBecomeQtMasksAndValues) {
    // A host mask has three parts divided by semicolons: the pattern, whether the literals are
    // stored (1) or dropped (0), and the blank character, which becomes an underscore when left
    // out. With 0, 12.345.678/0001-90 is stored as 12345678000190; with 1, a date keeps its
    // slashes.
    struct Case {
        const char* mask;
        const char* qt;
        const char* shown;  // what the masked edit displays
        const char* value;  // what the field stores
    };
    // The digit codes trade places: 0 is a required digit in the host mask and 9 an optional one,
    // while Qt uses 9 for required and 0 for optional. Copying the pattern unchanged would reverse
    // which positions may stay empty.
    const std::vector<Case> cases = {
        {"!99/99/9999;1;_", "00/00/0000;_", "01/02/2025", "01/02/2025"},
        {"!99/99/9999;1;_", "00/00/0000;_", "__/__/____", ""},
        {"00.000.000/0000-00;0;", "99.999.999/9999-99;_", "12.345.678/0001-90", "12345678000190"},
        {"00.000.000/0000-00;0;_", "99.999.999/9999-99;_", "__.___.___/____-__", ""},
        {">LL;0;*", ">AA;*", "SP", "SP"},
        {"\\A-9;1;_", "\\A-0;_", "A-7", "A-7"},
        {"(99) 9999-9999;0;_", "(00) 0000-0000;_", "(11) 2345-6789", "1123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const ui::EditMask m(QString::fromLatin1(c.mask));
        EXPECT_EQ(m.qtInputMask(), QString::fromLatin1(c.qt));
        EXPECT_EQ(m.valueFromText(QString::fromLatin1(c.shown)), QString::fromLatin1(c.value));
        // Rows with nothing filled in are checked in one direction: their blanks and literals must
        // give an empty value, not a string of separators.
        if (*c.value) {
            EXPECT_EQ(m.textForValue(QString::fromLatin1(c.value)), QString::fromLatin1(c.shown));
        }
    }
}

TEST_F(Controls, DBEditTypesThroughTheFieldsEditMask) {
    auto* doc = add(new ui::DBEdit(form));
    auto* other = add(new QLineEdit(form));
    doc->setDataSource(ds);
    doc->setDataField(QStringLiteral("NAME"));
    // The 0 in the second part keeps the punctuation out of the field, so the 14 digits fit a
    // column of 20 characters.
    q->fieldSettings(QStringLiteral("NAME")).editMask = QStringLiteral("00.000.000/0000-00;0;_");
    q->open();
    q->edit();
    q->fieldByName("NAME").setAsString(QStringLiteral("12345678000190"));
    q->post();
    activate(form);
    EXPECT_EQ(doc->text(), QStringLiteral("12.345.678/0001-90"));  // the stored digits, laid over the mask
    doc->setFocus();
    EXPECT_EQ(doc->displayText(), QStringLiteral("12.345.678/0001-90"));
    doc->selectAll();
    QTest::keyClick(doc, Qt::Key_Backspace);
    // Clearing a masked edit leaves its literals and blanks in place, so the caret has to be at
    // the start for the first digit to land in the first position.
    doc->setCursorPosition(0);
    QTest::keyClicks(doc, QStringLiteral("98765432000110"));
    other->setFocus();
    EXPECT_EQ(q->fieldByName("NAME").asString(), QStringLiteral("98765432000110"));  // only the digits
    EXPECT_EQ(doc->text(), QStringLiteral("98.765.432/0001-10"));
}

TEST(DateEditParse, ReadsMaskedDates) {
    // A blank mask counts as valid and gives a null date, while a partly filled one such as
    // 1_/__/2025 is refused. Single-digit days and months are read, and two-digit years are
    // completed: 25 gives 2025 and 75 gives 1975.
    struct Case {
        const char* shown;
        bool ok;
        QDate date;
    };
    const std::vector<Case> cases = {
        {"01/02/2025", true, QDate(2025, 2, 1)},   {"1_/2_/2025", true, QDate(2025, 2, 1)},
        {"__/__/____", true, QDate()},             {"  /  /    ", true, QDate()},
        {"15/08/25__", true, QDate(2025, 8, 15)},  {"15/08/75__", true, QDate(1975, 8, 15)},
        {"29/02/2024", true, QDate(2024, 2, 29)},  {"29/02/2025", false, QDate()},
        {"01/13/2025", false, QDate()},            {"1_/__/2025", false, QDate()},
        {"ab/cd/efgh", false, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Starts as the opposite of the expected result, so a parse that forgets to set the flag
        // fails the case.
        bool ok = !c.ok;
        EXPECT_EQ(ui::DateEdit::parse(QString::fromLatin1(c.shown), &ok), c.date);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST_F(Controls, DateEditTypesThroughTheMask) {
    auto* date = add(new ui::DateEdit(form));
    auto* next = add(new QLineEdit(form));
    activate(form);
    QSignalSpy changed(date, &ui::DateEdit::changed);
    EXPECT_TRUE(date->isBlank());
    EXPECT_TRUE(date->date().isNull());
    date->setFocus();
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("01022025"));
    EXPECT_EQ(date->displayText(), QStringLiteral("01/02/2025"));
    EXPECT_EQ(date->date(), QDate(2025, 2, 1));
    // Typing may signal more than once on its way to a full date, so just the presence of a signal
    // is required.
    EXPECT_GT(changed.size(), 0);
    date->setDate(QDate(2024, 12, 31));
    EXPECT_EQ(date->displayText(), QStringLiteral("31/12/2024"));
    date->setDate(QDate());
    EXPECT_TRUE(date->isBlank());

    date->setCursorPosition(0);
    // Digits alone complete the mask, but 31 February does not exist. The error appears on
    // leaving, through the handler, and the focus comes back as it does for a DBEdit.
    QTest::keyClicks(date, QStringLiteral("31022025"));
    next->setFocus();
    ASSERT_EQ(handled.size(), 1);
    EXPECT_TRUE(handled[0].contains(u"31/02/2025"));
    ui::processMessages();
    EXPECT_EQ(QApplication::focusWidget(), date);
    date->showCalendar();
    ASSERT_NE(date->calendar(), nullptr);
    // Emitting the calendar's own signal stands for a click on the day, with no need to find its
    // cell. The picked date replaces the invalid text.
    emit date->calendar()->clicked(QDate(2025, 3, 4));
    EXPECT_EQ(date->date(), QDate(2025, 3, 4));
}

TEST_F(Controls, PopupShortcutsClickTheirButtons) {
    auto* novo = new ui::ToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), form);
    auto* edit1 = add(new QLineEdit(form));
    auto* edit2 = add(new QLineEdit(form));
    int novoClicks = 0, modifica = 0;
    ui::on(novo, &QToolButton::clicked, [&novoClicks] { ++novoClicks; });
    auto* menu1 = new ui::PopupMenu(form);
    // The item is tied to the button: its shortcut clicks novo, which is why the clicks are
    // counted on the button and not on the item.
    ui::MenuItem* novo1 = menu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), novo);
    menu1->attachTo(form);
    auto* menu2 = new ui::PopupMenu(form);
    ui::on(menu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), QKeySequence(Qt::Key_Return)),
           &ui::MenuItem::clicked, [&modifica] { ++modifica; });
    menu2->attachTo(edit2);
    activate(form);
    edit1->setFocus();

    // Hiding the item does not switch off its shortcut, but disabling either the item or its
    // button does.
    struct Case {
        const char* name;
        bool itemVisible, itemEnabled, buttonEnabled;
        int clicks;
    };
    for (const Case& c : {Case{"plain", true, true, true, 1}, Case{"hidden item", false, true, true, 1},
                          Case{"disabled button", true, true, false, 0}, Case{"disabled item", true, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        novoClicks = 0;
        novo1->setVisible(c.itemVisible);
        novo1->setEnabled(c.itemEnabled);
        novo->setEnabled(c.buttonEnabled);
        QTest::keyClick(edit1, Qt::Key_Insert);
        EXPECT_EQ(novoClicks, c.clicks);
    }
    // A control's own menu works only inside that control.
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(modifica, 0);
    edit2->setFocus();
    // The shortcut was given as Return, yet the keypad's Enter, a different key code in Qt, has to
    // trigger it too.
    QTest::keyClick(edit2, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(modifica, 1);
}

// A freeze returns what it changed together with the earlier state, and thawing restores that
// state instead of enabling everything. The saved list must therefore be kept until the thaw.
TEST_F(Controls, FreezingDisablesActionsAndLocksGridsUntilThawed) {
    auto* bar = new ui::ToolBar(form);
    layout->addWidget(bar);
    auto* novo = bar->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"));
    auto* grava = bar->addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    auto* sair = bar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    // Disabled beforehand so that the thaw has a state to restore that differs from plain
    // enabling.
    grava->setEnabled(false);
    auto* menu = new ui::PopupMenu(form);
    auto* novo1 = menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"));
    auto* sair1 = menu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"));
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);

    // Both names are left out of the freeze, so the user can still leave the screen.
    const auto saved = ui::freezeControls(form, {QStringLiteral("B_Sair"), QStringLiteral("Sair1")});
    QStringList classes;
    for (const auto& s : saved) classes << s.className + u':' + s.object->objectName();
    // B_Grava is listed although it was already disabled, and the exempt button and item are
    // absent. The grid has no object name, hence the empty part after the colon.
    EXPECT_EQ(classes, (QStringList{"TSpeedButton:B_Novo", "TSpeedButton:B_Grava", "TMenuItem:Novo1", "TDBGrid:"}));
    EXPECT_FALSE(novo->isEnabled());
    EXPECT_FALSE(novo1->isEnabled());
    EXPECT_TRUE(sair->isEnabled());
    EXPECT_TRUE(sair1->isEnabled());
    EXPECT_TRUE(grid->isReadOnly());
    ui::thawControls(saved);
    EXPECT_TRUE(novo->isEnabled());
    EXPECT_FALSE(grava->isEnabled());  // it was disabled before the freeze
    EXPECT_TRUE(novo1->isEnabled());
    EXPECT_FALSE(grid->isReadOnly());

    // Created after the check of the saved list above, which compares every entry and would notice
    // an extra data control if one were recorded.
    auto* edit = add(new ui::DBEdit(form));
    // Returns the same kind of list as a freeze, so thawControls undoes it too.
    const auto locked = ui::setDataControlsReadOnly(form, true);
    EXPECT_TRUE(edit->isControlReadOnly());
    ui::thawControls(locked);
    EXPECT_FALSE(edit->isControlReadOnly());
}

TEST_F(Controls, StyleSheetsPaintGridsAndTheScreenRenders) {
    ui::StyleRepository* styles = ui::StyleRepository::main();
    EXPECT_EQ(styles->styleNames().size(), 23);
    EXPECT_EQ(styles->sheetNames(), (QStringList{"Default", "Default2"}));
    EXPECT_EQ(styles->sheet("Default")->caption, QStringLiteral("Windows Standard"));
    EXPECT_EQ(styles->sheet("Default2")->caption, QStringLiteral("Windows Standard"));
    // Which family stands in for Verdana may depend on the installed fonts, so some answer is
    // enough here; DejaVu Sans has to come back unchanged.
    EXPECT_FALSE(ui::resolveFontFamily(QStringLiteral("Verdana")).isEmpty());
    EXPECT_EQ(ui::resolveFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));

    // A browse-like screen: tool bar over a styled grid.
    form->setWindowTitle(QStringLiteral("Boletim Abate"));
    auto* bar = new ui::ToolBar(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    bar->addSeparator(QStringLiteral("Template_Separator1"), false);
    for (auto [name, caption, pic] : {std::tuple{"B_Novo", "&Gerar", "new"}, std::tuple{"B_Altera", "&Altera", "edit"},
                                      std::tuple{"B_Exclui", "&Exclui", "delete"}, std::tuple{"B_Localiza", "&Localiza", "find"},
                                      std::tuple{"B_Filtro", "&Filtro", "filter"}, std::tuple{"B_Print", "&Imprime", "print"},
                                      std::tuple{"B_Sair", "&Sair", "exit"}})
        bar->addButton(QString::fromLatin1(name), QString::fromUtf8(caption), ui::standardPicture(QString::fromLatin1(pic)));
    bar->addStretch();
    auto* grid = add(new ui::DBGrid(form));
    grid->setDataSource(ds);
    grid->setRowSelect(true);
    grid->setTitleAlignment(Qt::AlignCenter);
    db::GridColumn c1 = column(QStringLiteral("NAME"), QStringLiteral("Espécie"));
    db::GridColumn c2 = column(QStringLiteral("PRICE"), QStringLiteral("Valor"));
    // Set on the column this time, not through the query's field settings as in the edit tests.
    c2.displayFormat = QStringLiteral("###,##0.00");
    db::GridColumn c3 = column(QStringLiteral("DT"), QStringLiteral("Data"));
    grid->setColumns({c1, c2, c3});
    styles->apply(grid, QStringLiteral("Default"));
    q->open();
    q->setRecNo(2);
    form->resize(560, 260);
    activate(form);
    grid->setFocus();
    const QColor selection = styles->partStyle("Default", "Selection")->color;
    // The highlight is read from the active palette group, which applies while the window is
    // active; that is why the form is activated and the grid focused first.
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Highlight), selection);

    const QImage shot = form->grab().toImage();
    // A point near the right end of the bar, past the buttons, where the stretch leaves plain
    // background.
    EXPECT_EQ(shot.pixelColor(bar->width() - 5, 5), QColor(Qt::white));  // the white band
    const QRect row = grid->visualRect(grid->datasetModel()->index(1, 0));
    // Three pixels inside the cell's right edge at mid height, to stay clear of the text on the
    // left. The cell is in viewport coordinates and the picture shows the whole form, so the point
    // is mapped before it is read.
    const QPoint inRow = grid->viewport()->mapTo(form, row.center() + QPoint(row.width() / 2 - 3, 0));
    const QColor painted = shot.pixelColor(inRow);  // the current row, selected
    // The three channel differences are added up and may reach 6, which allows for small rounding
    // in painting but not for another colour.
    EXPECT_LE(std::abs(painted.red() - selection.red()) + std::abs(painted.green() - selection.green()) +
                  std::abs(painted.blue() - selection.blue()),
              6)
        << painted.name().toStdString();
    // With this variable set to a directory, the picture is also saved there for viewing; the
    // checks above do not depend on it.
    const QString dir = qEnvironmentVariable("KAVRO_UI_SHOTS");
    if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QStringLiteral("browse.png")));
}
