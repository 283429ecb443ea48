// The bulletin maintenance grid, the observation dialog and the ICMS statement grid with its
// document dialog, offscreen over a small ERP database: validation, immediate writes, the
// whole document kept, saving and what a refused write leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/observacao.h"
#include "bulletin_screens/relboletimabate.h"
#include "plugin/datamodule.h"
#include "bulletin_screens/documentoicms.h"
#include "bulletin_screens/reldemonsticms.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"
#include "support/activate.h"
#include "erpdb/erpdb.h"
#include "support/erpfixture.h"

namespace {

using State = db::Query::State;

// A core::Error gives its own message; another exception falls back on what(), read as UTF-8.
QString messageOf(const std::exception& e) {
    if (auto* err = dynamic_cast<const core::Error*>(&e)) return err->message();
    return QString::fromUtf8(e.what());
}

// Taking the boxes also empties the record, so a second call returns just those shown since the
// first. Tests rely on this to check one step at a time.
QStringList boxTexts() {
    QStringList texts;
    for (const auto& r : ui::testing::takeMessageBoxes()) texts << r.text;
    return texts;
}

// Finds a column by field name, ignoring case, so that tests do not depend on column positions.
// The result is -1 when the grid has no such field; setCell checks for that, cellText does not.
int columnOf(ui::DBGrid* grid, const QString& field) {
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->fieldNameOf(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// What a user typing into a cell of the current row does.
void setCell(ui::DBGrid* grid, const QString& field, const QString& text) {
    const int column = columnOf(grid, field);
    ASSERT_GE(column, 0) << field.toStdString();
    auto* model = grid->datasetModel();
    // recNo counts from 1 and model rows from 0, hence the minus one. An ASSERT in a helper leaves
    // the helper, not the test that called it, so the test goes on after a failure here.
    ASSERT_TRUE(model->setData(model->index(grid->dataSet()->recNo() - 1, column), text, Qt::EditRole));
}

// Takes a model row counted from 0, unlike recNo, and returns the text as displayed, which can
// differ from the stored value: 12 shows as "12,00".
QString cellText(ui::DBGrid* grid, int row, const QString& field) {
    auto* model = grid->datasetModel();
    return model->data(model->index(row, columnOf(grid, field)), Qt::DisplayRole).toString();
}

// A document as the statement writes it: a list of producer-invoice numbers.
QString invoiceList(int first, int count) {
    QStringList numbers;
    for (int i = 0; i < count; ++i) numbers << QString::number(first + i);
    return numbers.join(QStringLiteral(", "));
}

}  // namespace

// Each test runs the real screens against its own database. Refusals meant for the user come back
// through boxTexts(), errors through handled, and windows nobody answered through failures. The
// screens take their bulletin from the list in F_BoletimAbate, so that one exists before any of
// them is opened.
class Maintenance : public ::testing::Test {
protected:
    testsupport::ErpFixture erp;
    QStringList failures;  // windows that would have waited for a person
    QStringList handled;   // errors that reached the application handler
    // Key of the bulletin of 5 March 2025, to which addRow and addLine attach their records.
    qint64 bulletin = 0;

    void SetUp() override {
        ui::Application::instance();
        ui::testing::reset();
        ui::testing::setHeadless(true);
        ui::testing::setModalTimeout(3000);
        ui::testing::setFailureHandler([this](const QString& what) { failures << what; });
        // Errors are collected instead of shown, so a test can check that a write was refused, or
        // that nothing went wrong. TearDown does not look at this list; each test has to do so
        // itself.
        ui::setExceptionHandler([this](const std::exception& e) { handled << messageOf(e); });
        // The data module is created once and outlives the test, because TearDown does not delete
        // it. What changes from test to test is the connection attached to its Database1.
        if (!DataModule_Library) DataModule_Library = new TDataModule_Library(ui::Application::instance());
        ui::LangDispatcher::main()->setActiveLanguage(ui::Portuguese);
        // The connection has to be attached before selectBulletin opens the list below.
        DataModule_Library->Database1->attach(&erp.connection());
        erp.addCompany({});
        bulletin = erp.addBulletin({.day = QDate(2025, 3, 5)});
        F_BoletimAbate = new TF_BoletimAbate;
        selectBulletin(bulletin);
    }

    // A queued answer or a modal hook left over fails the test, so a test must prepare exactly as
    // many as its screens use. This also shows that an expected question really was asked.
    void TearDown() override {
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_EQ(ui::testing::pendingAnswers(), 0);
        EXPECT_EQ(ui::testing::pendingModalHooks(), 0);
        ui::testing::runReleases();
        delete F_BoletimAbate;
        F_BoletimAbate = nullptr;
        // erp, and the connection with it, is destroyed after TearDown, while the data module
        // lives on and must not keep hold of it.
        DataModule_Library->Database1->detach();
        // Both handlers capture this fixture, so they are removed before it is destroyed.
        ui::setExceptionHandler({});
        ui::testing::setFailureHandler({});
        ui::testing::reset();
    }

    // The browse screen's list standing on one bulletin, as the companions read it.
    void selectBulletin(qint64 id) {
        db::Query* list = F_BoletimAbate->MainTable;
        list->close();
        // With the three events emptied, no handler of the browse screen runs when this list is
        // opened or scrolled.
        list->beforeOpen = {};
        list->afterOpen = {};
        list->afterScroll = {};
        // The join drops a bulletin whose species group does not exist, so the list would then be
        // empty. With a matching group it holds exactly the bulletin asked for.
        list->sql().setLines({QStringLiteral("SELECT /*PRG# 3287*/ * FROM ("),
                              QStringLiteral("SELECT BOLETIM_ABATE.*, GRUPO_ESPECIE.DESCRICAO DESCRICAO_GRUPO_ESPECIE"),
                              QStringLiteral("FROM KAVRO_PEC.BOLETIM_ABATE, KAVRO_PEC.GRUPO_ESPECIE"),
                              QStringLiteral("WHERE BOLETIM_ABATE.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE"),
                              QStringLiteral("AND BOLETIM_ABATE.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE"), QStringLiteral(")")});
        // The key travels as a double, which holds whole numbers exactly up to 2^53.
        list->paramByName(QStringLiteral("ID_BOLETIM_ABATE")).setAsFloat(static_cast<double>(id));
        // An update statement is supplied only where there is none, so one that is already set
        // stays. This one writes OBSERVACAO alone and finds the record by its old key.
        if (F_BoletimAbate->UPD_MainTable->modifySql().isEmpty())
            F_BoletimAbate->UPD_MainTable->modifySql() = QStringList{
                QStringLiteral("update /*PRG# 3287*/ KAVRO_PEC.BOLETIM_ABATE set OBSERVACAO = :OBSERVACAO"),
                QStringLiteral("where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE")};
        list->open();
    }

    // The database refuses updates of `table` whose new row meets `when`.
    void refuseUpdates(const QString& table, const QString& when) {
        // RAISE(ABORT) undoes the refused statement and returns the text as the error, which is
        // how a server refusal is imitated. The trigger name is fixed, so a second refusal cannot
        // be set up before acceptUpdates() has dropped the first.
        erp.exec(QStringLiteral("CREATE TRIGGER TEST_REFUSE BEFORE UPDATE ON \"%1\" WHEN %2 BEGIN "
                                "SELECT RAISE(ABORT, 'ORA-20001: recusado pelo servidor'); END")
                     .arg(table, when));
    }
    // Needs a refuseUpdates() before it, since dropping a trigger that does not exist is an error
    // in SQLite.
    void acceptUpdates() { erp.exec(QStringLiteral("DROP TRIGGER TEST_REFUSE")); }

    // Adds a complete row, with a value in each field the screen insists on, so that it can be
    // closed without a refusal. A test names just the columns it wants different.
    void addRow(qint64 id, const QList<QPair<QString, QVariant>>& changes = {}) {
        QList<QPair<QString, QVariant>> row = {{"ID_REL_BOLETIM_ABATE", id},
                                               {"ID_BOLETIM_ABATE", bulletin},
                                               {"LOCALIDADE_UF", "DE"},
                                               {"DESCRICAO_ESPECIE_GRUPO", "BOVINOS"},
                                               {"DESCRICAO_ESPECIE_GADO", "BOI"},
                                               {"QUANTIDADE", 10},
                                               {"VALOR_UNITARIO", 100},
                                               {"VALOR_TOTAL", 1000},
                                               {"PESO", 2500},
                                               {"VALOR_CREDITO", 120}};
        // Names are compared exactly, and one that is not among the defaults is passed over
        // without a word. A new column has to be added to the list above first.
        for (const auto& [name, value] : changes)
            for (auto& column : row)
                if (column.first == name) column.second = value;
        erp.insert(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"), row);
    }

    // The line has a value in all fourteen fields that are checked on closing, so a refusal in a
    // test comes from what the test itself emptied. The amounts agree with each other: 12 percent
    // of 1000 is 120.
    void addLine(qint64 id, const QString& document) {
        erp.insert(QStringLiteral("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"),
                   {{"ID_REL_DEMONSTRATIVO_ICMS", id}, {"ID_BOLETIM_ABATE", bulletin},
                    {"DATA_ICMS", QDate(2025, 3, 4)},   {"ESPECIE_ICMS", "NFP"},
                    {"SERIE_ICMS", "A"},                {"DOCUMENTO_ICMS", document},
                    {"CIDADE_ICMS", "CAMPO GRANDE"},    {"UF", "MS"},
                    {"BASE_CALCULO", 1000},             {"ALIQUOTA_ICMS", 12},
                    {"ICMS_PAGO", 120},                 {"NUMERO_NFE", 5501},
                    {"SERIE", "2"},                     {"VALOR_OPERACAO", 1000},
                    {"ICMS_INCIDENTE", 120},            {"CONTA_GRAFICA", 120}});
    }

    // Creates the screen in its global and activates its window. A screen may ask its question
    // during this call, so the answer has to be queued beforehand.
    template <typename T>
    T* showScreen(T*& ref) {
        ref = new T;
        testsupport::activate(ref);
        return ref;
    }
    // The global is set back to null so that it does not point to a deleted window. TearDown
    // deletes F_BoletimAbate but none of these screens, so each test drops its own.
    template <typename T>
    void dropScreen(T*& ref) {
        delete ref;
        ref = nullptr;
    }
};

// ---- bulletin maintenance grid ------------------------------------------------------------

TEST_F(Maintenance, BulletinWithoutRowsStartsANewRowThatIsWrittenWhenPosted) {
    ui::testing::queueAnswer(ui::ModalResult::No);  // not filled from the day's invoices
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    ASSERT_EQ(boxTexts().size(), 1);
    db::Query* q = s->Q_RelBoletimAbate;
    ui::DBGrid* grid = s->DBGrid1;
    // The grid takes the focus when the window shows; entering it on an empty list starts a row.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // The new row is current but not yet posted; it counts as a record of the list and already has
    // its key and its bulletin.
    ASSERT_EQ(q->state(), State::Insert);
    EXPECT_EQ(q->recordCount(), 1);
    const double key = q->fieldByName("ID_REL_BOLETIM_ABATE").asFloat();
    EXPECT_GT(key, 0);
    EXPECT_EQ(q->fieldByName("ID_BOLETIM_ABATE").asInteger(), bulletin);
    EXPECT_EQ(q->fieldByName("DESCRICAO_ESPECIE_GRUPO").asString(), QStringLiteral("BOVINOS"));

    // Only the two localities and the catalogue's species can be picked.
    EXPECT_EQ(grid->datasetModel()->pickListOf(columnOf(grid, "LOCALIDADE")), (QStringList{"DE", "FE"}));
    EXPECT_EQ(grid->datasetModel()->pickListOf(columnOf(grid, "ESPECIE_GADO")),
              (QStringList{"BOI", "VACA", QStringLiteral("BÚFALO")}));
    // The grid's LOCALIDADE and ESPECIE_GADO are not the table's column names; the values picked
    // have to arrive in LOCALIDADE_UF and DESCRICAO_ESPECIE_GADO, which the select below reads.
    setCell(grid, "LOCALIDADE", "FE");
    setCell(grid, "ESPECIE_GADO", "VACA");
    setCell(grid, "QUANTIDADE", "12");
    setCell(grid, "VALOR_UNITARIO", "150");
    setCell(grid, "VALOR_TOTAL", "1800");
    setCell(grid, "PESO", "0");  // zero is a value
    setCell(grid, "VALOR_CREDITO", "216");
    // The 12 typed is shown with two decimals and a decimal comma.
    EXPECT_EQ(cellText(grid, 0, "QUANTIDADE"), QStringLiteral("12,00"));

    s->B_Inserir->click();  // the row is posted, and so written, before the next one starts
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    const auto written = erp.rows(
        "SELECT ID_BOLETIM_ABATE, LOCALIDADE_UF, DESCRICAO_ESPECIE_GRUPO, DESCRICAO_ESPECIE_GADO, QUANTIDADE, PESO "
        "FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_REL_BOLETIM_ABATE = ?1",
        {key});
    ASSERT_EQ(written.size(), 1);
    // The values follow the order of the select. The last one shows that the weight of zero was
    // stored as zero and not refused as empty.
    EXPECT_EQ(written[0], (QVariantList{bulletin, "FE", "BOVINOS", "VACA", 12, 0}));
    EXPECT_EQ(q->state(), State::Insert);
    // The next row is already under way and has drawn a later key from the sequence.
    EXPECT_GT(q->fieldByName("ID_REL_BOLETIM_ABATE").asFloat(), key);

    // A new row never posted goes with the window.
    EXPECT_TRUE(s->close());
    // The one row is the one posted by B_Inserir; the second left neither a record nor a question.
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 1);
    EXPECT_TRUE(boxTexts().isEmpty());
    dropScreen(F_RelBoletimAbate);
}

TEST_F(Maintenance, BulletinRowRefusesEachEmptyValueAndWritesOnClose) {
    addRow(9001);
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    db::Query* q = s->Q_RelBoletimAbate;
    // Each message names the field by what the grid shows.
    const QPair<const char*, const char*> fields[] = {
        {"LOCALIDADE_UF", "Localidade"},     {"DESCRICAO_ESPECIE_GRUPO", "Grupo de Espécie"},
        {"DESCRICAO_ESPECIE_GADO", "Espécie Gado"}, {"QUANTIDADE", "Quantidade"},
        {"VALOR_UNITARIO", "Valor Unitário"}, {"VALOR_TOTAL", "Valor Tributado"},
        {"PESO", "Peso"},                     {"VALOR_CREDITO", "Valor Credito"}};
    // One field is emptied in each pass and the others keep their stored values, so the message
    // can be about that field alone. The cancel at the end brings the stored row back for the next
    // pass.
    for (const auto& [field, caption] : fields) {
        SCOPED_TRACE(field);
        q->edit();
        q->fieldByName(field).clear();
        ui::testing::queueAnswer(ui::ModalResult::Ok);
        // Closing tries to post the row first. The refusal comes as a message box, answered by the
        // Ok queued above, and close() returns false.
        EXPECT_FALSE(s->close());  // the window stays open with the row as it is
        // The caption can differ from the field name: an empty VALOR_TOTAL is reported as "Valor
        // Tributado".
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Valor não pode ser nulo! Campo: ") + QString::fromUtf8(caption)});
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(q->state(), State::Edit);
        EXPECT_TRUE(q->fieldByName(field).isNull());
        q->cancel();
    }
    // A missing value is told to the user in a box and does not reach the application handler as
    // an error.
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();

    s->DBGrid1->setFocus();
    setCell(s->DBGrid1, "PESO", "0");
    // Zero passes where an empty value did not, so this time the row is posted, written and the
    // window closes.
    EXPECT_TRUE(s->close());
    EXPECT_EQ(erp.scalar("SELECT PESO FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_REL_BOLETIM_ABATE = 9001").toDouble(), 0);
    dropScreen(F_RelBoletimAbate);
}

TEST_F(Maintenance, BulletinRowsAreDeletedAtOnceAfterAConfirmation) {
    addRow(9001);
    addRow(9002, {{"LOCALIDADE_UF", "FE"}});
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    EXPECT_EQ(cellText(s->DBGrid1, 1, "LOCALIDADE"), QStringLiteral("FE"));
    // Record 2 is the row that the grid shows at model row 1, the one with FE.
    s->Q_RelBoletimAbate->setRecNo(2);
    ui::testing::queueAnswer(ui::ModalResult::No);  // not confirmed: nothing goes
    s->B_Deletar->click();
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 2);
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    s->B_Deletar->click();
    // The row is gone from the database straight after the click, without the window being closed.
    EXPECT_EQ(erp.rows("SELECT ID_REL_BOLETIM_ABATE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\""),
              (QList<QVariantList>{{9001}}));
    EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("Deseja excluir registro?"), QStringLiteral("Deseja excluir registro?")}));
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    s->B_Deletar->click();
    // No answer is queued for this click, and the count of boxes below would show a second
    // question.
    s->B_Deletar->click();  // an empty list: nothing happens, nothing is asked
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 0);
    EXPECT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelBoletimAbate);
}

// Esc in an open cell editor drops the cell's typing; the window stays.
TEST_F(Maintenance, EscInACellEndsTheEditNotTheWindow) {
    addRow(9001);
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    ui::DBGrid* grid = s->DBGrid1;
    grid->setFocus();
    grid->setSelectedColumn(columnOf(grid, "QUANTIDADE"));
    // The first key opens the cell editor, which then has the focus; that is why the Esc below
    // goes to the focused widget and not to the grid.
    QTest::keyClicks(grid, QStringLiteral("77"));
    ASSERT_TRUE(grid->isEditingCell());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditingCell());
    EXPECT_TRUE(s->isVisible());
    // The 77 was dropped with the editor, so the field still has its stored 10.
    EXPECT_EQ(s->Q_RelBoletimAbate->fieldByName("QUANTIDADE").asFloat(), 10);
    // Out of the cell, Esc closes as before.
    QTest::keyClick(grid, Qt::Key_Escape);
    // The same key sent to the grid closes the window, and the 10 checked next shows that nothing
    // typed was written on the way out.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(erp.scalar("SELECT QUANTIDADE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\"").toDouble(), 10);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelBoletimAbate);
}

TEST_F(Maintenance, BulletinRowRefusedByTheServerKeepsWhatWasTyped) {
    addRow(9001);
    addRow(9002);
    // Only a quantity of 999 is refused, so the row itself can be read and edited as usual.
    refuseUpdates("KAVRO_PEC.REL_BOLETIM_ABATE", "NEW.QUANTIDADE = 999");
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    s->DBGrid1->setFocus();
    setCell(s->DBGrid1, "QUANTIDADE", "999");
    QTest::keyClick(s->DBGrid1, Qt::Key_Down);  // leaving the row posts and writes it
    // The server's refusal is an error and goes to the application handler, unlike an empty value,
    // which brings up a box.
    ASSERT_EQ(handled.size(), 1);
    EXPECT_TRUE(handled[0].contains(u"ORA-20001")) << handled[0].toStdString();
    // The list stays on row 1 although Down was pressed. Had it moved on, the user would lose
    // sight of the row that was not written.
    EXPECT_EQ(s->Q_RelBoletimAbate->recNo(), 1);
    EXPECT_EQ(s->Q_RelBoletimAbate->fieldByName("QUANTIDADE").asFloat(), 999);
    // The typed value is held as a pending update, so it can be written later without being typed
    // again.
    EXPECT_TRUE(s->Q_RelBoletimAbate->updatesPending());

    // close() tries the pending row again, which gives the second error, and refuses to close
    // while it cannot be written.
    EXPECT_FALSE(s->close());  // still refused: the window stays
    EXPECT_EQ(handled.size(), 2);
    acceptUpdates();
    // With the trigger gone, the same pending update goes through.
    EXPECT_TRUE(s->close());
    EXPECT_EQ(erp.scalar("SELECT QUANTIDADE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_REL_BOLETIM_ABATE = 9001").toDouble(),
              999);
    dropScreen(F_RelBoletimAbate);
}

// A head count takes whole, non-negative numbers only; the refusal names the column.
TEST_F(Maintenance, HeadCountsAreWholeAndNotNegative) {
    addRow(9001);
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    ui::DBGrid* grid = s->DBGrid1;
    grid->setFocus();
    grid->setSelectedColumn(columnOf(grid, "QUANTIDADE"));
    // One entry is not whole and the other is negative. Both are valid numbers, so the refusal has
    // to come from the rule for this column and not from reading the number.
    for (const char* typed : {"2,5", "-7"}) {
        SCOPED_TRACE(typed);
        // The first key opens the cell editor, which has the keyboard from then on.
        const QString keys = QString::fromLatin1(typed);
        QTest::keyClicks(grid, keys.left(1));
        ASSERT_TRUE(grid->isEditingCell());
        QTest::keyClicks(QApplication::focusWidget(), keys.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One error for each pass: the list is cleared below, so a second report for the same
        // entry would show up here.
        ASSERT_EQ(handled.size(), 1);
        EXPECT_EQ(handled[0], QStringLiteral("Quantidade: informe um número inteiro, não negativo (\"%1\" não serve).")
                                  .arg(QString::fromLatin1(typed)));
        handled.clear();
        EXPECT_EQ(s->Q_RelBoletimAbate->fieldByName("QUANTIDADE").asFloat(), 10);
        // If the refused entry left its editor open, Esc drops it, so that the first key of the
        // next entry opens a new one.
        if (grid->isEditingCell()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // The same path with a whole number: "1" opens the editor and "2" goes into it, which gives
    // 12.
    QTest::keyClicks(grid, QStringLiteral("1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    EXPECT_EQ(s->Q_RelBoletimAbate->fieldByName("QUANTIDADE").asFloat(), 12);
    // Drops the accepted 12, so that closing has nothing left to write.
    s->Q_RelBoletimAbate->cancel();
    EXPECT_TRUE(s->close());
    dropScreen(F_RelBoletimAbate);
}

// A bulletin without rows: the grid offers to compute them from the day's invoices first, as
// the print would, so that what is edited is what prints.
TEST_F(Maintenance, AnEmptyBulletinOffersItsRowsFromTheDay) {
    // The purchase is of the same day as the bulletin, and its 7 heads are the quantity expected
    // in the computed row.
    erp.addPurchase({.day = QDate(2025, 3, 5), .items = {{.heads = 7}}});
    F_BoletimAbate->show();  // the company and options the print reads
    // The list is set up again after show(), since the grid takes its bulletin from it.
    selectBulletin(bulletin);
    // The order matters: No leaves the table empty, so the question comes again in the second
    // pass, while Yes writes the row that keeps the third opening from asking.
    for (const ui::ModalResult answer : {ui::ModalResult::No, ui::ModalResult::Yes}) {
        SCOPED_TRACE(answer == ui::ModalResult::Yes ? "Yes" : "No");
        ui::testing::queueAnswer(answer);
        TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
        const QStringList asked = boxTexts();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("notas do dia"))) << asked[0].toStdString();
        db::Query* q = s->Q_RelBoletimAbate;
        if (answer == ui::ModalResult::Yes) {
            // After Yes the computed row is in the database before the user has posted anything.
            EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 1);
            ASSERT_EQ(q->recordCount(), 1);
            EXPECT_EQ(q->fieldByName("QUANTIDADE").asFloat(), 7);
        } else {
            // After No nothing is written; the grid is left with the row it may have started,
            // which the cancel below removes.
            EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 0);
        }
        q->cancel();
        EXPECT_TRUE(s->close());
        dropScreen(F_RelBoletimAbate);
    }
    // With rows there, nothing is asked.
    TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
    EXPECT_TRUE(boxTexts().isEmpty());
    s->Q_RelBoletimAbate->cancel();
    EXPECT_TRUE(s->close());
    dropScreen(F_RelBoletimAbate);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// ---- observation ----------------------------------------------------------------------------

TEST_F(Maintenance, ObservationIsSavedByGravarAndByEsc) {
    // Both ways out have to save. The two passes type different texts, so the second cannot pass
    // on what the first one left in the database.
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Gravar");
        selectBulletin(bulletin);
        F_BoletimAbate->MainTable->edit();  // what the browse screen does before opening
        // A QPointer turns null when its object is deleted, so it shows later whether the window
        // was released.
        QPointer<TF_ObservacaoBoletim> shown;
        const QString typed = byEsc ? QStringLiteral("saldo conferido") : QStringLiteral("sem abate");
        // The hook runs while the dialog is open and has to close it, or openObservacaoBoletim()
        // below would not return. An ASSERT in it leaves the hook, not the test.
        ui::testing::onNextModal([&](ui::Form& form) {
            shown = qobject_cast<TF_ObservacaoBoletim*>(&form);
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->B_Sair->text(), QStringLiteral("&Gravar"));
            testsupport::activate(shown);
            shown->DBMemo1->setFocus();
            shown->DBMemo1->selectAll();  // typing replaces the previous round's text
            QTest::keyClicks(shown->DBMemo1, typed);
            QTest::keyClick(shown->DBMemo1, Qt::Key_Return);  // a line break, not a move
            QTest::keyClicks(shown->DBMemo1, QStringLiteral("fim"));
            if (byEsc)
                QTest::keyClick(shown->DBMemo1, Qt::Key_Escape);
            else
                shown->B_Sair->click();
        });
        openObservacaoBoletim();
        // The global is cleared on return, though the window object itself exists until
        // runReleases().
        EXPECT_EQ(F_ObservacaoBoletim, nullptr);
        EXPECT_EQ(erp.scalar("SELECT OBSERVACAO FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {bulletin})
                      .toString(),
                  typed + QStringLiteral("\nfim"));
        // Saving posts the record and writes it: the list is out of edit and has nothing pending.
        EXPECT_EQ(F_BoletimAbate->MainTable->state(), State::Browse);
        EXPECT_FALSE(F_BoletimAbate->MainTable->updatesPending());
        ui::testing::runReleases();
        EXPECT_TRUE(shown.isNull());  // released once closed
    }
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(Maintenance, ObservationRefusedOrClosedByTheBoxKeepsTheText) {
    // Only this one text is refused, so the failure comes at the moment of saving and not while
    // typing.
    refuseUpdates("KAVRO_PEC.BOLETIM_ABATE", "NEW.OBSERVACAO = 'recusar'");
    F_BoletimAbate->MainTable->edit();
    ui::testing::onNextModal([&](ui::Form& form) {
        auto* dialog = qobject_cast<TF_ObservacaoBoletim*>(&form);
        ASSERT_TRUE(dialog);
        testsupport::activate(dialog);
        dialog->DBMemo1->setFocus();
        QTest::keyClicks(dialog->DBMemo1, QStringLiteral("recusar"));
        dialog->B_Sair->click();
        // These checks stand inside the hook because the dialog is open only while it runs. The
        // click on the button tried to save and was refused, and the window stayed.
        EXPECT_EQ(handled.size(), 1);
        EXPECT_TRUE(dialog->isVisible());  // still open, the text still there
        EXPECT_EQ(dialog->DBMemo1->toPlainText(), QStringLiteral("recusar"));
        dialog->close();  // the window's own close box saves nothing
    });
    openObservacaoBoletim();
    // Closing by the box writes nothing but does not undo the typing either: the database has no
    // observation, while the list still holds "recusar" as a pending update.
    EXPECT_TRUE(erp.scalar("SELECT OBSERVACAO FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {bulletin})
                    .isNull());
    EXPECT_EQ(F_BoletimAbate->MainTable->fieldByName("OBSERVACAO").asString(), QStringLiteral("recusar"));
    EXPECT_TRUE(F_BoletimAbate->MainTable->updatesPending());
}

// ---- ICMS statement grid and document dialog --------------------------------------------

TEST_F(Maintenance, StatementLineNamesTheFirstEmptyFieldInItsOrder) {
    addLine(9001, QStringLiteral("1001"));
    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    db::Query* q = s->Q_RelDemonstICMS;
    ui::DBGrid* grid = s->DBGrid1;
    // Fourteen columns, one for each of the rules below.
    ASSERT_EQ(grid->columnCount(), 14);
    // The number column shows DOCUMENTO_ICMS under the name NUMERO_GRID. The tests of the document
    // dialog rely on its position, 3.
    EXPECT_EQ(grid->fieldNameOf(3), QStringLiteral("NUMERO_GRID"));
    EXPECT_EQ(cellText(grid, 0, "BASE_CALCULO"), QStringLiteral("1000,00"));
    struct Rule {
        const char* field;
        const char* message;
    };
    const Rule rules[] = {
        {"DATA_ICMS", "Preencha a data !"},
        {"ESPECIE_ICMS", "Preencha a espÉcie do icms !"},
        {"SERIE_ICMS", "Preencha a série icms !"},
        {"NUMERO_GRID", "Preencha o documento icms !"},
        {"CIDADE_ICMS", "Preencha a cidade !"},
        {"UF", "Preencha a UF da cidade !"},
        {"BASE_CALCULO", "Preencha a base de cálculo da nota !"},
        {"ICMS_PAGO", "Preencha o icms pago !"},
        {"ALIQUOTA_ICMS", "Preencha a alíquota de icms !"},
        {"NUMERO_NFE", "Preencha o número da nfe!"},
        {"SERIE", "Preencha a série da nfe !"},
        {"VALOR_OPERACAO", "Preencha o valor da operação !"},
        {"ICMS_INCIDENTE", "Preencha o icms incidente !"},
        {"CONTA_GRAFICA", "Preencha a conta gráfica !"},
    };
    grid->setFocus();
    // With a single field emptied at a time, this loop ties each message to its field. It says
    // nothing about their order, which is checked on two fields after it.
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.field);
        // Empty text typed into a cell clears the field, for dates and numbers as well as for
        // text.
        setCell(grid, r.field, QString());
        ui::testing::queueAnswer(ui::ModalResult::Ok);
        EXPECT_FALSE(s->close());
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(q->state(), State::Edit);
        // The cancel restores the emptied field, and the line is put back in edit for the next
        // rule.
        q->cancel();
        q->edit();
    }
    // Two empty fields: the earlier one is named first, the later one once it is filled.
    setCell(grid, "UF", QString());
    // The date is emptied after the UF and yet named first, so the order is that of the rules and
    // not that of the typing.
    setCell(grid, "DATA_ICMS", QString());
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    EXPECT_FALSE(s->close());
    // Dates are typed as day, month and year: this is 4 March 2025, the date the line had.
    setCell(grid, "DATA_ICMS", QStringLiteral("04/03/2025"));
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    EXPECT_FALSE(s->close());
    EXPECT_EQ(boxTexts(), (QStringList{"Preencha a data !", "Preencha a UF da cidade !"}));
    setCell(grid, "ALIQUOTA_ICMS", QStringLiteral("0"));  // zero passes
    setCell(grid, "UF", QStringLiteral("GO"));
    // Closing posts the line and writes it; the select below finds both the new UF and the rate of
    // zero.
    EXPECT_TRUE(s->close());
    EXPECT_EQ(erp.rows("SELECT UF, ALIQUOTA_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\""),
              (QList<QVariantList>{{"GO", 0}}));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelDemonstICMS);
}

TEST_F(Maintenance, StatementNewLineIsWrittenAndDeletedAtOnce) {
    ui::testing::queueAnswer(ui::ModalResult::No);  // not filled from the day's invoices
    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    ASSERT_EQ(boxTexts().size(), 1);
    ui::DBGrid* grid = s->DBGrid1;
    grid->setFocus();
    // As in the bulletin grid, entering the empty list starts a new line, which already has its
    // key.
    ASSERT_EQ(s->Q_RelDemonstICMS->state(), State::Insert);
    const double key = s->Q_RelDemonstICMS->fieldByName("ID_REL_DEMONSTRATIVO_ICMS").asFloat();
    // Together these fill the fourteen fields that are checked, so the line can be posted.
    // NUMERO_GRID is the one whose table column has another name.
    const QList<QPair<const char*, const char*>> typed = {
        {"DATA_ICMS", "04/03/2025"}, {"ESPECIE_ICMS", "NFP"}, {"SERIE_ICMS", "A"},     {"NUMERO_GRID", "77, 78"},
        {"CIDADE_ICMS", "DOURADOS"}, {"UF", "MS"},            {"BASE_CALCULO", "500"}, {"ALIQUOTA_ICMS", "12"},
        {"ICMS_PAGO", "60"},         {"NUMERO_NFE", "301"},   {"SERIE", "2"},          {"VALOR_OPERACAO", "500"},
        {"ICMS_INCIDENTE", "60"},    {"CONTA_GRAFICA", "60"}};
    for (const auto& [field, text] : typed) setCell(grid, field, QString::fromUtf8(text));
    // Posts and writes the typed line, then starts another one.
    s->B_Inserir->click();
    // What was typed as NUMERO_GRID is stored in DOCUMENTO_ICMS, and the line carries the key it
    // was given when it was started.
    EXPECT_EQ(erp.rows("SELECT ID_REL_DEMONSTRATIVO_ICMS, ID_BOLETIM_ABATE, DOCUMENTO_ICMS, CONTA_GRAFICA "
                       "FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\""),
              (QList<QVariantList>{{key, bulletin, "77, 78", 60}}));
    s->Q_RelDemonstICMS->cancel();  // the second, untouched line
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    // With the untouched line cancelled, the written one is current again and is deleted from the
    // table at once.
    s->B_Deletar->click();
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"), 0);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Deseja excluir registro?")});
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelDemonstICMS);
}

TEST_F(Maintenance, LongDocumentIsKeptWholeWhenAnotherFieldChanges) {
    const QString document = invoiceList(100001, 80);  // 638 characters
    ASSERT_GT(document.size(), 255);
    addLine(9001, document);
    addLine(9002, QStringLiteral("5"));
    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    ui::DBGrid* grid = s->DBGrid1;
    // The cell shows the first 255 characters, while the field behind it keeps all 638.
    EXPECT_EQ(cellText(grid, 0, "NUMERO_GRID"), document.left(255));
    grid->setFocus();
    setCell(grid, "ALIQUOTA_ICMS", QStringLiteral("7"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(erp.rows("SELECT DOCUMENTO_ICMS, ALIQUOTA_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" "
                       "WHERE ID_REL_DEMONSTRATIVO_ICMS = 9001"),
              (QList<QVariantList>{{document, 7}}));

    // Editing the number in the grid is editing the document: the cell's text is stored.
    setCell(grid, "NUMERO_GRID", QStringLiteral("6, 7"));
    EXPECT_TRUE(s->close());
    EXPECT_EQ(erp.scalar("SELECT DOCUMENTO_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" "
                         "WHERE ID_REL_DEMONSTRATIVO_ICMS = 9002")
                  .toString(),
              QStringLiteral("6, 7"));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelDemonstICMS);
}

TEST_F(Maintenance, DocumentDialogOpensOnTheNumberColumnAndItsTextIsStoredWhole) {
    // Forty numbers of six digits with a separator of two characters between them make 240 + 78 =
    // 318 characters, more than the 255 the cell shows.
    const QString document = invoiceList(200001, 40);
    addLine(9001, document);
    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    ui::DBGrid* grid = s->DBGrid1;
    // Works through real mouse events on the first row, so the grid has to find out by itself
    // which column was hit.
    const auto doubleClick = [&](int column) {
        // A person's double click: press and release, then the double click itself.
        const QPoint at = grid->visualRect(grid->datasetModel()->index(0, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    };
    bool opened = false;
    const QString added = QStringLiteral(", ") + invoiceList(300001, 30);
    // The hook is set before the first double click, so a dialog opened from a wrong column would
    // set the flag and be noticed.
    ui::testing::onNextModal([&](ui::Form& form) {
        opened = true;
        auto* dialog = qobject_cast<TF_DocumentoICMS*>(&form);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Número"));
        EXPECT_EQ(dialog->DBMemo1->toPlainText(), document);  // the whole document
        testsupport::activate(dialog);
        dialog->DBMemo1->setFocus();
        // The typing goes in at the end; otherwise the new numbers could land inside the existing
        // text.
        dialog->DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog->DBMemo1, added);
        // SpeedButton2 accepts the text and closes the dialog.
        dialog->SpeedButton2->click();
    });
    doubleClick(2);  // "Série"
    doubleClick(9);  // the entry invoice's "Número"
    // Neither column opened the dialog, although the second one is also headed "Número": the field
    // decides, not the caption.
    EXPECT_FALSE(opened);
    doubleClick(3);
    ASSERT_TRUE(opened);
    EXPECT_EQ(F_DocumentoICMS, nullptr);
    db::Query* q = s->Q_RelDemonstICMS;
    // Accepting puts the text into the line but does not post it; it is written when the screen
    // closes.
    EXPECT_EQ(q->state(), State::Edit);
    EXPECT_EQ(q->fieldByName("DOCUMENTO_ICMS").asString(), document + added);
    // The cell follows the new text at once. As the old document is already longer than 255
    // characters, what was added at the end does not show there.
    EXPECT_EQ(cellText(grid, 0, "NUMERO_GRID"), (document + added).left(255));

    EXPECT_TRUE(s->close());
    EXPECT_EQ(erp.scalar("SELECT DOCUMENTO_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\"").toString(),
              document + added);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelDemonstICMS);
}

TEST_F(Maintenance, DocumentDialogCancelDropsTheLinesChanges) {
    addLine(9001, QStringLiteral("1001"));
    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    ui::DBGrid* grid = s->DBGrid1;
    grid->setFocus();
    // A change made in the grid before the dialog opens, to see what cancelling does to the rest
    // of the line.
    setCell(grid, "ALIQUOTA_ICMS", QStringLiteral("4"));
    // The handler is called directly below, with no mouse position, so the number column has to be
    // the selected one.
    grid->setSelectedColumn(3);
    ui::testing::onNextModal([&](ui::Form& form) {
        auto* dialog = qobject_cast<TF_DocumentoICMS*>(&form);
        ASSERT_TRUE(dialog);
        testsupport::activate(dialog);
        dialog->DBMemo1->setFocus();
        dialog->DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(dialog->DBMemo1, QStringLiteral(", 1002"));
        QTest::keyClick(dialog->DBMemo1, Qt::Key_Return);  // moves on, no line break
        EXPECT_EQ(dialog->DBMemo1->toPlainText(), QStringLiteral("1001, 1002"));
        // SpeedButton1 cancels.
        dialog->SpeedButton1->click();
    });
    s->DBGrid1DblClick();
    db::Query* q = s->Q_RelDemonstICMS;
    // Cancelling ends the edit of the whole line, not just of the document: the rate typed earlier
    // goes from 4 back to 12 too.
    EXPECT_EQ(q->state(), State::Browse);
    EXPECT_EQ(q->fieldByName("ALIQUOTA_ICMS").asFloat(), 12);
    EXPECT_EQ(q->fieldByName("DOCUMENTO_ICMS").asString(), QStringLiteral("1001"));
    EXPECT_EQ(cellText(grid, 0, "NUMERO_GRID"), QStringLiteral("1001"));
    EXPECT_TRUE(s->close());
    // Nothing of the cancelled edit is left for the close to write.
    EXPECT_EQ(erp.rows("SELECT DOCUMENTO_ICMS, ALIQUOTA_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\""),
              (QList<QVariantList>{{"1001", 12}}));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    dropScreen(F_RelDemonstICMS);
}

// ---- the session user's rights --------------------------------------------------------------

// What a right withholds is not offered: no button, no cell editor, and the list refuses it.
TEST_F(Maintenance, GridRowsFollowTheUsersRights) {
    addRow(9001);
    const struct {
        const char* login;
        // 1 withholds the right and 0 grants it. The first user has none of the three, and each of
        // the others has exactly one.
        int noInsert, noUpdate, noDelete;
    } cases[] = {{"CONSULTA", 1, 1, 1}, {"SO_INCLUI", 0, 1, 1}, {"SO_ALTERA", 1, 0, 1}, {"SO_EXCLUI", 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        erp.addUser({.login = QString::fromLatin1(c.login), .noInsert = c.noInsert, .noUpdate = c.noUpdate,
                     .noDelete = c.noDelete});
        // The login comes before the screen is created, so that the screen is set up with this
        // user's rights.
        erp.session().login(QString::fromLatin1(c.login));
        TF_RelBoletimAbate* s = showScreen(F_RelBoletimAbate);
        db::Query* q = s->Q_RelBoletimAbate;
        ui::DBGrid* grid = s->DBGrid1;
        EXPECT_EQ(s->B_Inserir->isEnabled(), !c.noInsert);
        EXPECT_EQ(s->B_Deletar->isEnabled(), !c.noDelete);
        // Entering the grid and typing into the stored row edit it only with the right to change.
        grid->setFocus();
        grid->setSelectedColumn(columnOf(grid, "QUANTIDADE"));
        QTest::keyClicks(grid, QStringLiteral("7"));
        // Without the right to change, the key opens no editor and the row stays in browse.
        EXPECT_EQ(grid->isEditingCell(), !c.noUpdate);
        EXPECT_EQ(q->state(), c.noUpdate ? State::Browse : State::Edit);
        if (c.noUpdate) {
            // The list is called directly here, past the buttons and the grid, and has to refuse
            // by itself.
            EXPECT_THROW(q->edit(), core::Error);
        }
        if (c.noInsert) {
            EXPECT_THROW(q->insert(), core::Error);
        }
        if (c.noDelete) {
            EXPECT_THROW(q->remove(), core::Error);
        }
        QTest::keyClick(grid, Qt::Key_Escape);
        QTest::keyClick(grid, Qt::Key_Escape);
        // Drops the 7 that the user with the right to change has typed; the check after the loop's
        // close expects the stored 10 for each user.
        q->cancel();
        EXPECT_TRUE(s->close());
        dropScreen(F_RelBoletimAbate);
        EXPECT_EQ(erp.rows("SELECT ID_REL_BOLETIM_ABATE, QUANTIDADE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\""),
                  (QList<QVariantList>{{9001, 10}}));
        // Clears the record of boxes, so that none is carried into the next pass.
        boxTexts();
    }
    handled.clear();
}

TEST_F(Maintenance, ConsultaEditsNoStatementLineDocumentOrObservation) {
    addLine(9001, QStringLiteral("1001"));
    // A user with all three rights withheld, who may look but not change.
    erp.addUser({.login = QStringLiteral("CONSULTA"), .noInsert = 1, .noUpdate = 1, .noDelete = 1});
    erp.session().login(QStringLiteral("CONSULTA"));

    TF_RelDemonstICMS* s = showScreen(F_RelDemonstICMS);
    EXPECT_FALSE(s->B_Inserir->isEnabled());
    EXPECT_FALSE(s->B_Deletar->isEnabled());
    s->DBGrid1->setFocus();
    // Entering the grid does not put the line in edit for this user.
    EXPECT_EQ(s->Q_RelDemonstICMS->state(), State::Browse);
    bool opened = false;
    // The dialog still opens, so that a long document can be read in full, but its memo takes no
    // typing.
    ui::testing::onNextModal([&](ui::Form& form) {
        opened = true;
        auto* dialog = qobject_cast<TF_DocumentoICMS*>(&form);
        ASSERT_TRUE(dialog);
        testsupport::activate(dialog);
        dialog->DBMemo1->setFocus();
        QTest::keyClicks(dialog->DBMemo1, QStringLiteral(", 1002"));
        EXPECT_EQ(dialog->DBMemo1->toPlainText(), QStringLiteral("1001"));
        // Accepting is possible and changes nothing, which the stored "1001" confirms below.
        dialog->SpeedButton2->click();
    });
    s->DBGrid1->setSelectedColumn(3);
    s->DBGrid1DblClick();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(s->close());
    dropScreen(F_RelDemonstICMS);
    EXPECT_EQ(erp.scalar("SELECT DOCUMENTO_ICMS FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\"").toString(), QStringLiteral("1001"));

    // The list is put in edit before the dialog opens, as in the observation tests; here too it is
    // the memo that takes no typing.
    F_BoletimAbate->MainTable->edit();
    ui::testing::onNextModal([&](ui::Form& form) {
        auto* dialog = qobject_cast<TF_ObservacaoBoletim*>(&form);
        ASSERT_TRUE(dialog);
        testsupport::activate(dialog);
        dialog->DBMemo1->setFocus();
        QTest::keyClicks(dialog->DBMemo1, QStringLiteral("consulta escreveu"));
        EXPECT_TRUE(dialog->DBMemo1->toPlainText().isEmpty());
        dialog->B_Sair->click();
    });
    openObservacaoBoletim();
    // Leaving through the button ends the edit, with no box and no error, and the observation
    // stays null.
    EXPECT_EQ(F_BoletimAbate->MainTable->state(), State::Browse);
    EXPECT_TRUE(erp.scalar("SELECT OBSERVACAO FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {bulletin}).isNull());
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(Maintenance, MaintenanceScreensOpenModallyAndAreReleased) {
    addRow(9001);
    addLine(9001, QStringLiteral("1001"));
    // Declared as the base form so that one pointer and one hook serve both screens; the casts
    // below tell which screen was opened.
    QPointer<ui::Form> shown;
    const auto closeIt = [&](ui::Form& form) {
        shown = &form;
        form.close();
    };
    ui::testing::onNextModal(closeIt);
    openRelBoletimAbate();
    EXPECT_EQ(F_RelBoletimAbate, nullptr);
    // The window can still be examined here: the global is already null, but the object stays
    // until runReleases().
    ASSERT_TRUE(qobject_cast<TF_RelBoletimAbate*>(shown.data()));
    EXPECT_EQ(qobject_cast<TF_RelBoletimAbate*>(shown.data())->Q_RelBoletimAbate->recordCount(), 1);
    ui::testing::runReleases();
    EXPECT_TRUE(shown.isNull());

    // The hook was used up by the first screen and has to be set again for the second.
    ui::testing::onNextModal(closeIt);
    openRelDemonstICMS();
    EXPECT_EQ(F_RelDemonstICMS, nullptr);
    ASSERT_TRUE(qobject_cast<TF_RelDemonstICMS*>(shown.data()));
    ui::testing::runReleases();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}
