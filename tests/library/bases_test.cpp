// The browse and detail bases on a real ERP database: permissions, sorting by title
// clicks, saving in a transaction, the unsaved-changes question, freezing.
#include <gtest/gtest.h>

#include <QTest>

#include "plugin/library.h"
#include "session/services.h"
#include "framework/detailgrid5.h"
#include "framework/entrygrid5.h"
#include "framework/titlesort.h"
#include "platform/core/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/testing.h"
#include "erpdb/erpdb.h"
#include "platform/db/connection.h"
#include "support/activate.h"
#include "support/erpfixture.h"

namespace {

// A browse screen over one company's bulletins, put together in code from the entry base. Its
// update statement writes DESCRICAO_SAIDA1 and nothing else, so that is the one column a test can
// change and save through it. It sets no delete statement; a test that deletes adds its own.
class Browse : public TF_EntryGrid5 {
public:
    Browse() {
        // The outer select lets a sort clause follow the last line: an ORDER BY put after the
        // closing parenthesis sorts the wrapped result by its column names.
        MainTable->sql().setLines({"SELECT * FROM (", "SELECT ID_BOLETIM_ABATE, NUMERO, DESCRICAO_SAIDA1",
                                   "FROM KAVRO_PEC.BOLETIM_ABATE", "WHERE CODIGO_EMPRESA = :EMPRESA", ")"});
        MainTable->paramByName("EMPRESA").setAsFloat(1);
        UPD_MainTable->modifySql() << "update KAVRO_PEC.BOLETIM_ABATE set DESCRICAO_SAIDA1 = :DESCRICAO_SAIDA1"
                                   << "where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE";
        grid = new ui::DBGrid(ClientArea);
        grid->setDataSource(DS_MainTable);
        clientLayout()->addWidget(grid);
        wireTitleSort(grid);
        // The base works through its own Grid member; `grid` keeps the same object within reach of
        // the tests, which emit its title clicks.
        Grid = grid;
    }
    ui::DBGrid* grid;
};

// An edit screen with a single field. It owns no query: bind() lends it the browse screen's
// MainTable, so both screens share one current row, one edit state and one set of pending changes.
class Detail : public TF_DetailGrid5 {
public:
    Detail() {
        ds = new db::DataSource(this);
        edit = new ui::DBEdit(ClientArea);
        edit->setObjectName("DBEdit1");
        edit->setDataField("DESCRICAO_SAIDA1");
        clientLayout()->addWidget(edit);
        FirstTabField = edit;
    }
    void bind(db::Query* q) {
        ds->setDataSet(q);
        edit->setDataSource(ds);
    }
    db::DataSource* ds;
    ui::DBEdit* edit;
};

// Gives each test a fresh ERP database holding company 1 with two bulletins, numbers 7 and 8, and
// the library loaded on that database's connection. Row counts and stored values in the tests rest
// on these two rows.
class BasesTest : public testing::Test {
protected:
    void SetUp() override {
        ui::testing::reset();
        // Failures reported by the UI test support become failures of the running test instead of
        // passing unseen.
        ui::testing::setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        erp.addCompany({.code = 1});
        erp.addBulletin({.day = QDate(2025, 3, 5), .number = 7});
        erp.addBulletin({.day = QDate(2025, 3, 6), .number = 8});
        frame::load();
        // The library works on the fixture's own connection, so what a screen saves can be read
        // back through `erp`. The fixture's members outlive TearDown, so libExit() still finds the
        // connection there.
        frame::dbSync(&erp.connection());
    }
    void TearDown() override {
        frame::libExit();
        ui::testing::reset();
    }
    // The flags are denials: 1 takes the right away, 0 leaves it. loginAs(0, 1, 0) is a user who
    // may insert and delete but not change.
    void loginAs(int noInsert, int noUpdate, int noDelete) {
        erp.addUser({.login = "U", .noInsert = noInsert, .noUpdate = noUpdate, .noDelete = noDelete});
        erp.session().login("U");
    }
    testsupport::ErpFixture erp;
};

// Novo depends on the insert right alone, Altera and Print on there being a row, and Exclui on
// both the delete right and a row.
TEST_F(BasesTest, ButtonsFollowPermissionsAndRows) {
    struct Case {
        int noInsert, noDelete;
        bool empty;
        bool novo, altera, exclui, imprime;
    };
    const Case cases[] = {
        {0, 0, false, true, true, true, true},
        {1, 0, false, false, true, true, true},
        {1, 0, true, false, false, false, false},  // no insert, even on an empty list
        {0, 1, false, true, true, false, true},
        {0, 1, true, true, false, false, false},
        {0, 0, true, true, false, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own user, U1 to U6, logged in before the screen is built so that it
        // opens under that user's rights.
        erp.addUser({.login = QString("U%1").arg(++n), .noInsert = c.noInsert, .noDelete = c.noDelete});
        erp.session().login(QString("U%1").arg(n));
        Browse b;
        // No bulletin belongs to company 99, so the list comes up empty.
        if (c.empty) b.MainTable->paramByName("EMPRESA").setAsFloat(99);
        b.show();
        EXPECT_EQ(b.B_Novo->isEnabled(), c.novo) << n;
        EXPECT_EQ(b.Novo1->isEnabled(), c.novo) << n;
        EXPECT_EQ(b.B_Altera->isEnabled(), c.altera) << n;
        EXPECT_EQ(b.B_Exclui->isEnabled(), c.exclui) << n;
        EXPECT_EQ(b.Exclui1->isEnabled(), c.exclui) << n;
        EXPECT_EQ(b.B_Print->isEnabled(), c.imprime) << n;
        EXPECT_TRUE(b.B_Filtro->isEnabled());
        EXPECT_TRUE(b.Filtro1->isEnabled());
        EXPECT_TRUE(b.B_Sair->isEnabled());
        b.close();
    }
}

TEST_F(BasesTest, TitleClicksReplaceTheSortTail) {
    Browse b;
    b.show();
    // Title indexes follow the select's columns: 0 is ID_BOLETIM_ABATE, 1 is NUMERO. Three clicks
    // must leave one sort clause, that of the last click.
    emit b.grid->titleClicked(1);
    emit b.grid->titleClicked(2);
    emit b.grid->titleClicked(0);
    QStringList lines = b.MainTable->sql().lines();
    EXPECT_EQ(lines.count("/* Clausula WHERE */"), 1);
    EXPECT_EQ(lines.count("/* Clausula ORDER BY */"), 1);
    EXPECT_EQ(lines.last(), QString("ORDER BY \"ID_BOLETIM_ABATE\""));
    EXPECT_TRUE(b.MainTable->isActive());
    EXPECT_EQ(b.MainTable->paramByName("EMPRESA").asInteger(), 1);  // parameters kept
    emit b.grid->titleClicked(1);
    b.MainTable->last();
    EXPECT_EQ(b.MainTable->fieldByName("NUMERO").asInteger(), 8);
}

TEST_F(BasesTest, TitleSortQuotesTheFieldName) {
    db::Query q;
    q.sql().setLines({"SELECT 1 \"A\"\"B\" FROM DUAL", "/* Clausula ORDER BY */", "ORDER BY 1"});
    // A quote inside the name is doubled, so A"B is written "A""B". The empty direction adds
    // nothing after the name, and the query is never opened: only its text is compared.
    sortQueryByField(q, "A\"B", {}, MarkerRule::Detail);
    EXPECT_EQ(q.sql().lines(), QStringList({"SELECT 1 \"A\"\"B\" FROM DUAL", "/* Clausula ORDER BY */",
                                            "ORDER BY \"A\"\"B\""}));
    // The browse rule adds the WHERE marker when the statement has none anywhere.
    sortQueryByField(q, "A\"B", "DESC", MarkerRule::Browse);
    EXPECT_EQ(q.sql().lines().mid(1), QStringList({"/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                   "ORDER BY \"A\"\"B\" DESC"}));
}

TEST_F(BasesTest, ClosingAsksBeforeLosingTypedValues) {
    Browse b;
    b.show();
    Detail d;
    d.bind(b.MainTable);
    struct Case {
        ui::ModalResult answer;
        bool staysOpen;
        const char* stored;
    };
    // Yes comes last because it stores MORTE in the row; the two cases before it expect the column
    // to be still null.
    const Case cases[] = {{ui::ModalResult::Cancel, true, nullptr},
                          {ui::ModalResult::No, false, nullptr},
                          {ui::ModalResult::Yes, false, "MORTE"}};
    for (const auto& c : cases) {
        bool stayed = false;
        // The handler is set up before AlteraRegistro, which shows the screen modally and returns
        // once it is closed.
        ui::testing::onNextModal([&](ui::Form& f) {
            QTest::keyClicks(d.edit, "morte");
            d.edit->setText("MORTE");
            // The answer has to be waiting before close(), which asks its question during the
            // call.
            ui::testing::queueAnswer(c.answer);
            stayed = !f.close();
            if (stayed) {
                EXPECT_EQ(d.edit->text(), QString("MORTE"));
                // After Cancel the screen is still open, so a second close answered No ends the
                // modal run and discards the text.
                ui::testing::queueAnswer(ui::ModalResult::No);
                f.close();
            }
        });
        d.AlteraRegistro(b.MainTable);
        EXPECT_EQ(stayed, c.staysOpen);
        // Read from the database, not from the query, whose buffer could show a value that was
        // never saved.
        const QVariant stored = erp.scalar("SELECT DESCRICAO_SAIDA1 FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE NUMERO = 7");
        if (c.stored)
            EXPECT_EQ(stored.toString(), QString(c.stored));
        else
            EXPECT_TRUE(stored.isNull());
    }
}

TEST_F(BasesTest, FailedSaveRollsBackAndKeepsEditing) {
    Browse b;
    // The constructor already filled this statement and << appends, so it is emptied first. The
    // new one names a column the table lacks, which makes the save fail in the database.
    b.UPD_MainTable->modifySql().clear();
    b.UPD_MainTable->modifySql() << "update KAVRO_PEC.BOLETIM_ABATE set COLUNA_INEXISTENTE = :DESCRICAO_SAIDA1"
                                 << "where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE";
    b.show();
    Detail d;
    d.bind(b.MainTable);
    b.MainTable->edit();
    b.MainTable->fieldByName("DESCRICAO_SAIDA1").setAsString("DOENTE");
    EXPECT_THROW(d.Grava(), core::Error);
    EXPECT_FALSE(erp.connection().driver().inTransaction());
    EXPECT_EQ(b.MainTable->state(), db::Query::State::Edit);
    EXPECT_EQ(b.MainTable->fieldByName("DESCRICAO_SAIDA1").asString(), QString("DOENTE"));
}

TEST_F(BasesTest, NoUpdateFreezesTheScreenUntilANewRecord) {
    loginAs(0, 1, 0);
    Browse b;
    b.show();
    Detail d;
    d.bind(b.MainTable);
    // Twice: the second freeze finds everything already disabled.
    for (int i = 0; i < 2; ++i) {
        ui::testing::onNextModal([&](ui::Form& f) {
            testsupport::activate(&f);  // the screen freezes on its activation
            EXPECT_FALSE(d.B_Grava->isEnabled());
            EXPECT_FALSE(d.B_Novo->isEnabled());
            EXPECT_FALSE(d.Grava1->isEnabled());
            EXPECT_TRUE(d.B_Sair->isEnabled());
            // Nothing can be typed that would be thrown away on closing.
            const QString before = d.edit->text();
            d.edit->setFocus();
            QTest::keyClicks(d.edit, "X");
            EXPECT_EQ(d.edit->text(), before);
            // The query is in edit state even on a frozen screen; it is the absence of changes
            // that lets the close below pass without a question.
            EXPECT_EQ(b.MainTable->state(), db::Query::State::Edit);
            EXPECT_FALSE(QueryHasChanges(b.MainTable));
            f.close();  // no question when the user may not change
        });
        d.AlteraRegistro(b.MainTable);
        EXPECT_TRUE(ui::testing::takeMessageBoxes().isEmpty());
        EXPECT_FALSE(d.showHandlerAttached());
        // The record of what was frozen outlasts the closing; NovoRegistro below, under a user
        // with full rights, brings it back to 0 on this same screen object.
        EXPECT_GT(d.SavedObjectsCount, 1);
    }

    erp.session().login("ADMIN");
    ui::testing::onNextModal([&](ui::Form& f) {
        EXPECT_TRUE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.B_Novo->isEnabled());
        EXPECT_TRUE(d.Grava1->isEnabled());
        EXPECT_FALSE(d.edit->isReadOnly());
        f.close();
    });
    d.NovoRegistro(b.MainTable);
    EXPECT_EQ(d.SavedObjectsCount, 0);
}

// Here the freeze comes from the way the screen is opened, not from a user's rights, and it is
// lifted by the time ConsultaRegistro returns.
TEST_F(BasesTest, ConsultModeDisablesSavingWhileShown) {
    Browse b;
    b.show();
    Detail d;
    d.bind(b.MainTable);
    ui::testing::onNextModal([&](ui::Form& f) {
        testsupport::activate(&f);  // the screen freezes on its activation
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        EXPECT_FALSE(d.Novo1->isEnabled());
        f.close();
    });
    d.ConsultaRegistro(b.MainTable);
    EXPECT_TRUE(d.B_Grava->isEnabled());
    EXPECT_TRUE(d.Novo1->isEnabled());
}

TEST_F(BasesTest, DeleteAsksOrTakesTheGivenAnswer) {
    Browse b;
    b.UPD_MainTable->deleteSql() << "delete from KAVRO_PEC.BOLETIM_ABATE where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE";
    b.show();
    Detail d;
    // The queued No and the given Yes disagree on purpose: with asking on, the queued answer wins
    // and both rows stay. With asking off, the given Yes deletes one.
    ui::testing::queueAnswer(ui::ModalResult::No);
    d.ExcluiRegistro(b.MainTable, true, ui::ModalResult::Yes);
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 2);
    d.ExcluiRegistro(b.MainTable, false, ui::ModalResult::Yes);
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1);
    EXPECT_FALSE(b.MainTable->updatesPending());
}

}  // namespace
