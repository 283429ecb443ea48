// The bulletin detail: the movement figures, the exits typed by the user, saving (and a save
// the server refuses), the certificates II and IV, and the frozen screen of a user without
// the right to change.
#include <QTest>

#include "bulletin_screens/boletimabatedetalhe.h"
#include "bulletin_screens/certificado.h"
#include "support/bulletintest.h"
#include "session/services.h"

namespace {

using ui::ModalResult;

// Fixture for tests that drive the detail form the way a user does. A test seeds bulletins,
// purchases and users through `erp`, opens the list screen, then calls openDetail() with a hook
// that runs while the modal detail is showing. Checks inside the hook read labels and datasets;
// checks after it read the database through stored(), which separates what was displayed from what
// was saved. Messages of refused actions collect in `handled`, so a test that expects no refusal
// ends by checking that it is empty.
class DetailTest : public BulletinTest {
protected:
    // Must stay declared before thisYear, because members are initialised in declaration order and
    // thisYear is built from it. The fixed 10 February leaves room for tests to step a few days
    // back without falling into the previous year.
    const int year = QDate::currentDate().year();
    const QDate thisYear{year, 2, 10};

    TF_BoletimAbateDetalhe& detail() { return *screen->F_BoletimAbateDetalhe; }

    // Opens the detail of bulletin `id` (listed for `listDay`); `hook` runs while it shows.
    void openDetail(qint64 id, const QDate& listDay, const std::function<void(TF_BoletimAbateDetalhe&)>& hook) {
        // The list has to be loaded for the bulletin's own day first, otherwise locate() has no
        // such row to find. A failed ASSERT here returns from openDetail() only; the calling test
        // carries on with its next statement.
        load(listDay);
        ASSERT_TRUE(screen->MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {id}));
        bool ran = false;
        // Registered before the click below, because the detail is modal and the handler has to be
        // waiting when it appears. The cast relies on the detail being the very next modal form to
        // open.
        ui::testing::onNextModal([&](ui::Form& f) {
            ran = true;
            auto& d = static_cast<TF_BoletimAbateDetalhe&>(f);
            activate(&d);
            hook(d);
            // A hook that saved successfully has already closed the form. Otherwise the exit
            // button closes it here, so a hook that leaves unsaved typing must queue the answer to
            // the closing question before it returns.
            if (d.isVisible()) d.B_Sair->click();
        });
        screen->B_Altera->click();
        // Without this check a detail that never opened would skip the hook, and every expectation
        // in it, and the test would still pass.
        EXPECT_TRUE(ran);
    }

    // Moving the focus away is what makes an edit hand over its text, so the recalculation or
    // refusal happens during the last call. An empty `typed` only moves the focus.
    void leaveTo(QWidget* from, QWidget* to, const QString& typed) {
        from->setFocus();
        if (!typed.isEmpty()) QTest::keyClicks(from, typed);
        to->setFocus();
    }

    // Reads the table itself, not the screen's dataset, so edits that are still pending do not
    // show. The column name is pasted into the SQL and must be a literal from the test; the id is
    // bound as a parameter.
    QVariant stored(const char* column, qint64 id) {
        return erp->scalar(QStringLiteral("SELECT %1 FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1")
                               .arg(QLatin1String(column)),
                           {id});
    }
};

// Expected label texts, in the order the calculation runs: b = inState + outOfState, c = a + b, d
// = slaughtered + typed exits, next = c - d. With a 30, entries 60 and 40 and 100 slaughtered,
// that gives b 100, c 130, d 100 and next 30. They are strings because the first bulletin of a
// series shows "-" as its previous number.
struct Figures {
    const char* previousNumber;
    const char* a;
    const char* inState;
    const char* outOfState;
    const char* b;
    const char* c;
    const char* slaughtered;
    const char* d;
    const char* next;
};

// Uses EXPECT throughout, so one wrong figure does not hide the others that depend on it.
void expectFigures(TF_BoletimAbateDetalhe& d, const Figures& f) {
    EXPECT_EQ(d.lblSaldoAnterior->text(), QLatin1String(f.previousNumber));
    EXPECT_EQ(d.lblQuantidadeAnterior->text(), QLatin1String(f.a));
    EXPECT_EQ(d.lblEntradaMesmaUF->text(), QLatin1String(f.inState));
    EXPECT_EQ(d.lblEntradaOutrasUF->text(), QLatin1String(f.outOfState));
    EXPECT_EQ(d.lblEntradaSoma->text(), QLatin1String(f.b));
    EXPECT_EQ(d.lblEntradaSubtotal->text(), QLatin1String(f.c));
    EXPECT_EQ(d.lblSaidaAbates->text(), QLatin1String(f.slaughtered));
    EXPECT_EQ(d.lblSaidasSoma->text(), QLatin1String(f.d));
    EXPECT_EQ(d.DBText1->text(), QLatin1String(f.next));
}

TEST_F(DetailTest, MovementFiguresFromEntriesSlaughterAndThePreviousBulletin) {
    // The day: 60 head from this state, 40 from another, all slaughtered the same day.
    erp->addPurchase({.day = thisYear, .farmUf = QStringLiteral("SP"), .items = {{.heads = 60}}});
    // A farm in MS counts as out of state, one in SP as in state. Both purchases enter the
    // slaughtered total: 60 + 40 = 100.
    erp->addPurchase({.day = thisYear, .farmUf = QStringLiteral("MS"), .items = {{.heads = 40}}});
    const qint64 first = erp->addBulletin({.day = thisYear, .number = 1, .balance = 0});
    // Number 4 of other series come first: another company, the other kind, the other group.
    erp->addBulletin({.company = 2, .day = thisYear.addDays(-1), .number = 4, .balance = 77});
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 4, .kind = QStringLiteral("T"), .balance = 66});
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 4, .group = Erp::kBubalinos, .balance = 55});
    // The one number 4 that bulletin 5 should pick. It shares day and number with the three above,
    // so only company, kind and group tell them apart, and the distinct balances 77, 66, 55 and 30
    // reveal in figure (A) which one was taken.
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 4, .balance = 30});
    const qint64 fifth = erp->addBulletin({.day = thisYear, .number = 5, .group = Erp::kBovinos, .kind = QStringLiteral("P")});
    // There is no number 6, so this bulletin has no previous one even though 5 exists: the search
    // is for exactly the number before, not for the nearest lower one.
    const qint64 seventh = erp->addBulletin({.day = thisYear, .number = 7});
    // Number 12 of last year: its previous bulletin is 11 of its own year, not of this one.
    const QDate lastYear(year - 1, 12, 30);
    // No purchase falls on this day, so entries and slaughter are 0 and the balance of 8 passes
    // straight through: 8 + 0 - 0 = 8. Picking the wrong number 11 would show 9 (this year's) or
    // 10 (company 2's).
    const qint64 twelfth = erp->addBulletin({.day = lastYear, .number = 12});
    erp->addBulletin({.day = lastYear.addDays(-1), .number = 11, .balance = 8});
    erp->addBulletin({.day = thisYear.addDays(-3), .number = 11, .balance = 9});
    erp->addBulletin({.company = 2, .day = lastYear.addDays(-3), .number = 11, .balance = 10});
    // A series for the whole day runs across the groups: its previous may be of another group.
    const qint64 wholeDay = erp->addBulletin({.day = thisYear, .number = 3, .grouped = 0});
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 2, .group = Erp::kBubalinos, .grouped = 0, .balance = 14});

    openScreen();
    // The order of the rows matters. "no previous" expects (A) to still read 30, which is left
    // over from "previous found" just before it. Its subtotal is nevertheless 100, not 130, so the
    // leftover text is not counted.
    const struct {
        const char* what;
        qint64 id;
        QDate day;
        Figures figures;
    } cases[] = {
        {"first bulletin", first, thisYear, {"-", "0", "60", "40", "100", "100", "100", "100", "0"}},
        {"previous found", fifth, thisYear, {"4", "30", "60", "40", "100", "130", "100", "100", "30"}},
        // No previous bulletin: its number reads 0 and (A) keeps what it showed.
        {"no previous", seventh, thisYear, {"0", "30", "60", "40", "100", "100", "100", "100", "0"}},
        {"previous of another year", twelfth, lastYear, {"11", "8", "0", "0", "0", "8", "0", "0", "8"}},
        {"series of the whole day", wholeDay, thisYear, {"2", "14", "60", "40", "100", "114", "100", "100", "14"}},
    };
    // Cases run one after another on the same open screen, which is what lets a label carry over
    // from one to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before opening because the detail calculates and displays a new balance. Comparing
        // afterwards proves that this figure was for display only.
        const QVariant before = stored("SALDO_PROXIMO_BOLETIM", c.id);
        openDetail(c.id, c.day, [&](TF_BoletimAbateDetalhe& d) {
            expectFigures(d, c.figures);
            if (c.id == fifth) snapshot(&d, QStringLiteral("boletimabatedetalhe"));
        });
        // Nothing typed: closing asks nothing and leaves the stored balance as it was.
        EXPECT_EQ(ui::testing::takeMessageBoxes().size(), 0);
        // Browse shows that the calculation on opening did not leave the record in edit mode,
        // which would make closing ask about changes nobody typed.
        EXPECT_EQ(screen->MainTable->state(), db::Query::State::Browse);
        EXPECT_EQ(stored("SALDO_PROXIMO_BOLETIM", c.id), before);
    }
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(DetailTest, ClosingAfterTypingStillAsks) {
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 1, .balance = 40});
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 2, .balance = 155});
    openScreen();
    // Queued before the detail opens, because the question comes up inside openDetail(), when the
    // exit button is clicked after the hook.
    ui::testing::queueAnswer(ModalResult::No);
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) { leaveTo(d.DBEdit1, d.DBEdit2, QStringLiteral("2")); });
    EXPECT_EQ(ui::testing::takeMessageBoxes().size(), 1);
    // The seeded 155 deliberately disagrees with the calculation, which gives 40 + 0 - 2 = 38. A
    // save that slipped through despite the answer No would therefore be visible.
    EXPECT_EQ(stored("SALDO_PROXIMO_BOLETIM", b).toDouble(), 155);
    EXPECT_TRUE(stored("QTDE_SAIDA_EMPE", b).isNull());
}

TEST_F(DetailTest, TypedExitsRecomputeAndAreSaved) {
    erp->addPurchase({.day = thisYear, .items = {{.heads = 60}}});
    erp->addBulletin({.day = thisYear.addDays(-1), .number = 1, .balance = 40});
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 2});
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        // Exits left empty count as 0.
        expectFigures(d, {"1", "40", "60", "0", "60", "100", "60", "60", "40"});
        // Leaving the edit recalculates at once: exits 60 + 5 = 65, next balance 100 - 65 = 35.
        leaveTo(d.DBEdit1, d.DBEdit2, QStringLiteral("5"));
        EXPECT_EQ(d.lblSaidasSoma->text(), QStringLiteral("65"));
        EXPECT_EQ(d.DBText1->text(), QStringLiteral("35"));
        // A description computes nothing; it is kept in capitals.
        leaveTo(d.DBEdit2, d.DBEdit3, QStringLiteral("venda"));
        EXPECT_EQ(d.lblSaidasSoma->text(), QStringLiteral("65"));
        // The quantity typed last is counted by the save itself.
        d.DBEdit3->setFocus();
        QTest::keyClicks(d.DBEdit3, QStringLiteral("3"));
        // click() from code does not move the focus, so DBEdit3 never loses it and its text has
        // not been handed over yet. The save has to collect the 3 by itself.
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    EXPECT_EQ(stored("QTDE_SAIDA_EMPE", b).toDouble(), 5);
    EXPECT_EQ(stored("QUANTIDADE_SAIDA1", b).toDouble(), 3);
    EXPECT_EQ(stored("DESCRICAO_SAIDA1", b).toString(), QStringLiteral("VENDA"));
    // 40 brought forward + 60 entered - (60 slaughtered + 5 + 3) = 32, so the late quantity
    // reached the stored balance as well as its own column.
    EXPECT_EQ(stored("SALDO_PROXIMO_BOLETIM", b).toDouble(), 32);
    EXPECT_FALSE(screen->MainTable->updatesPending());
}

// Exits are counts of heads: "2,5" and "-7" are refused, naming the edit by its caption.
TEST_F(DetailTest, ExitsTakeWholeNonNegativeCountsOnly) {
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 0});
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        const struct {
            ui::DBEdit* edit;
            const char* caption;
            const char* typed;
        } cases[] = {{d.DBEdit1, "Saídas em Pé", "2,5"}, {d.DBEdit3, "Quantidade da saída 1", "-7"}};
        // Each pass expects exactly one message, which is why `handled` is emptied before the next
        // one. reset() drops the refused text so that it does not carry over into the next case.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            leaveTo(c.edit, d.DBEdit2, QString::fromLatin1(c.typed));
            ASSERT_EQ(handled.size(), 1);
            EXPECT_EQ(handled[0], QStringLiteral("%1: informe um número inteiro, não negativo (\"%2\" não serve).")
                                      .arg(QString::fromUtf8(c.caption), QString::fromLatin1(c.typed)));
            handled.clear();
            ui::processMessages();
            c.edit->reset();
        }
        // The refused texts must not have reached the dataset at all, not even rounded or with the
        // sign removed.
        EXPECT_TRUE(screen->MainTable->fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).isNull());
        EXPECT_TRUE(screen->MainTable->fieldByName(QStringLiteral("QUANTIDADE_SAIDA1")).isNull());
        d.DBEdit2->setFocus();
    });
    EXPECT_TRUE(stored("QTDE_SAIDA_EMPE", b).isNull());
}

TEST_F(DetailTest, SaveRefusedByTheServerKeepsWhatWasTyped) {
    // These two lines provoke the refusal: online accounting is switched on for company 1, and the
    // period added covers February, which contains the bulletin's day, the 10th. The screen itself
    // raises no objection to the 7.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_FIS.EMPRESA\" SET CONTABILIZACAO_ONLINE = 1 WHERE CODIGO_EMPRESA = 1"));
    erp->addAccountingPeriod(1, QDate(year, 2, 1), QDate(year, 2, 28), true);
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 0});
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        d.DBEdit1->setFocus();
        QTest::keyClicks(d.DBEdit1, QStringLiteral("7"));
        d.B_Grava->click();
        ASSERT_EQ(handled.size(), 1);
        EXPECT_TRUE(handled[0].contains(QStringLiteral("CTB_ONLINE"))) << handled[0].toStdString();
        // After a refusal the user must be able to correct and retry, so the form stays open, the
        // record stays in edit mode, and both field and edit still hold the 7.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(screen->MainTable->state(), db::Query::State::Edit);
        EXPECT_EQ(screen->MainTable->fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).asFloat(), 7);
        EXPECT_EQ(d.DBEdit1->text(), QStringLiteral("7"));
        // The 7 is still unsaved when the hook ends, so the exit click in openDetail() will ask;
        // No discards it.
        ui::testing::queueAnswer(ModalResult::No);
    });
    EXPECT_TRUE(stored("QTDE_SAIDA_EMPE", b).isNull());
    // Loading again checks that the discarded 7 does not linger in the screen's dataset, besides
    // being absent from the table.
    load(thisYear);
    EXPECT_TRUE(screen->MainTable->fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).isNull());
}

// "Novo" on a certificate and closing without typing: the blank certificate is not offered
// for saving; once something was typed, it is.
TEST_F(DetailTest, AnUntouchedNewCertificateClosesWithoutAQuestion) {
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 0});
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        // SpeedButton4 adds a certificate II and SpeedButton2 a certificate IV. Each pass
        // registers its own handler, since one serves a single modal form, and here that form
        // opens on top of the detail.
        for (ui::ToolButton* add : {d.SpeedButton4, d.SpeedButton2}) {
            ui::testing::onNextModal([&](ui::Form& f) {
                activate(&f);
                f.close();
            });
            add->click();
            EXPECT_TRUE(ui::testing::takeMessageBoxes().isEmpty()) << add->objectName().toStdString();
        }
        ui::testing::onNextModal([&](ui::Form& f) {
            auto& c = static_cast<TF_BoletimAbateCertificadoII&>(f);
            activate(&c);
            c.DBEdit1->setFocus();
            QTest::keyClicks(c.DBEdit1, QStringLiteral("c-1"));
            // Has to be queued before close(), which asks the question while it runs.
            ui::testing::queueAnswer(ModalResult::No);
            c.close();
        });
        d.SpeedButton4->click();
        EXPECT_EQ(ui::testing::takeMessageBoxes().size(), 1);
        // Answering No must also remove the inserted row from the dataset; otherwise a blank
        // certificate would stay in the grid although nothing was stored.
        EXPECT_TRUE(d.Q_CertificadoII->isEmpty());
        EXPECT_TRUE(d.Q_CertificadoIV->isEmpty());
    });
    EXPECT_EQ(erp->count(QStringLiteral("KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO")), 0);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(DetailTest, CertificatesGetTheirKeyBulletinTypeAndState) {
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 0});
    // A certificate II (type 1) worth 10. It fills one grid while the other stays empty, serves as
    // the lower bound for the new key, and is deleted near the end.
    const qint64 existing = erp->addCertificate(b, 1, QStringLiteral("SP"), 10);
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        EXPECT_EQ(d.Q_CertificadoII->recordCount(), 1);
        EXPECT_EQ(d.Q_CertificadoII->fieldByName(QStringLiteral("VALOR_CREDITO")).displayText(), QStringLiteral("10,00"));
        EXPECT_TRUE(d.Q_CertificadoIV->isEmpty());
        EXPECT_EQ(d.activeControl(), d.DBGrid1);

        ui::testing::onNextModal([&](ui::Form& f) {
            auto& c = static_cast<TF_BoletimAbateCertificadoII&>(f);
            db::Query& q = *d.Q_CertificadoII;
            // The new row is already prepared when the form appears: state, type, bulletin and key
            // are set before the user types. The key being greater than the existing one shows
            // that it is assigned at insertion, not at saving.
            EXPECT_EQ(q.state(), db::Query::State::Insert);
            EXPECT_EQ(q.fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("SP"));
            EXPECT_EQ(q.fieldByName(QStringLiteral("TIPO")).asInteger(), 1);
            EXPECT_EQ(q.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asInteger(), b);
            EXPECT_GT(q.fieldByName(QStringLiteral("ID_BOLETIM_ABATE_CERTIFICADO")).asInteger(), existing);
            // A certificate II is for the home state, so SP is filled in and is the sole choice.
            EXPECT_EQ(c.DBComboBox1->count(), 1);
            activate(&c);
            snapshot(&c, QStringLiteral("certificadoII"));
            c.DBEdit1->setFocus();
            QTest::keyClicks(c.DBEdit1, QStringLiteral("c-9"));
            c.DBEdit3->setFocus();
            QTest::keyClicks(c.DBEdit3, QStringLiteral("123,45"));
            c.B_Grava->click();
        });
        d.SpeedButton4->click();

        ui::testing::onNextModal([&](ui::Form& f) {
            auto& c = static_cast<TF_BoletimAbateCertificadoIV&>(f);
            db::Query& q = *d.Q_CertificadoIV;
            // A certificate IV is for the other states, so the state starts empty and the user
            // must choose. Brazil has 27 federative units including the Federal District; leaving
            // out SP gives 26.
            EXPECT_TRUE(q.fieldByName(QStringLiteral("UF")).isNull());
            EXPECT_EQ(q.fieldByName(QStringLiteral("TIPO")).asInteger(), 0);
            EXPECT_EQ(c.DBComboBox1->count(), 26);
            EXPECT_EQ(c.DBComboBox1->findText(QStringLiteral("SP")), -1);
            c.DBComboBox1->setCurrentIndex(c.DBComboBox1->findText(QStringLiteral("MG")));
            c.B_Grava->click();
        });
        d.SpeedButton2->click();
        snapshot(&d, QStringLiteral("boletimabatedetalhe_certificados"));

        // Enter on a certificate grid edits its current certificate.
        bool edited = false;
        // The flag is set inside the handler, so it stays false both when no form opens and when
        // the form opens in a state other than Edit.
        ui::testing::onNextModal([&](ui::Form& f) {
            edited = d.Q_CertificadoIV->state() == db::Query::State::Edit;
            f.close();
        });
        d.DBGrid2->setFocus();
        QTest::keyClick(d.DBGrid2, Qt::Key_Return);
        EXPECT_TRUE(edited);

        // Deleting asks the base's question first.
        ASSERT_TRUE(d.Q_CertificadoII->locate(QStringLiteral("ID_BOLETIM_ABATE_CERTIFICADO"), {existing}));
        ui::testing::queueAnswer(ModalResult::Yes);
        d.SpeedButton6->click();
        const auto asked = ui::testing::takeMessageBoxes();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].text, QStringLiteral("Deseja excluir registro?"));
    });
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    const auto rows = erp->rows(QStringLiteral("SELECT NUMERO_CERTIFICADO, UF, VALOR_CREDITO, TIPO FROM "
                                               "\"KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO\" WHERE ID_BOLETIM_ABATE = ?1 "
                                               "ORDER BY TIPO"),
                               {b});
    // One certificate added of each type and the old one deleted leaves two. The hook never
    // pressed the detail's own save button, so certificates are stored by their own forms and by
    // the delete button. Ordering by type puts the IV (0) before the II (1), and the typed "c-9"
    // comes back in capitals.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("MG"));
    EXPECT_EQ(rows[0][3].toInt(), 0);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("C-9"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("SP"));
    EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 123.45);
    EXPECT_EQ(rows[1][3].toInt(), 1);
}

// Certificates are added only with the right to insert and removed only with the right to delete.
TEST_F(DetailTest, CertificateButtonsFollowTheInsertAndDeleteRights) {
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 3});
    // Each user lacks exactly one right, so a button tied to the wrong right fails in one of the
    // two passes.
    const struct {
        const char* login;
        int noInsert, noDelete;
    } cases[] = {{"SEM_INCLUIR", 1, 0}, {"SEM_EXCLUIR", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        erp->addUser({.login = QString::fromLatin1(c.login), .noInsert = c.noInsert, .noDelete = c.noDelete});
        loginAs(QString::fromLatin1(c.login));
        erp->session().setCurrentCompany(1);
        openScreen();
        openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
            for (ui::ToolButton* add : {d.SpeedButton4, d.SpeedButton2}) EXPECT_EQ(add->isEnabled(), !c.noInsert);
            // Changing a certificate depends on neither of these rights, so the change buttons,
            // like the exits edit below, stay usable for both users.
            for (ui::ToolButton* change : {d.SpeedButton5, d.SpeedButton3}) EXPECT_TRUE(change->isEnabled());
            for (ui::ToolButton* remove : {d.SpeedButton6, d.SpeedButton7}) EXPECT_EQ(remove->isEnabled(), !c.noDelete);
            EXPECT_FALSE(d.DBEdit1->isReadOnly());
        });
        // Closed at the end of each pass so that the next user gets a screen opened under their
        // own rights.
        closeScreen();
    }
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

TEST_F(DetailTest, WithoutTheUpdateRightTheScreenIsFrozenAndSavesNothing) {
    erp->addUser({.login = QStringLiteral("CONSULTA"), .noUpdate = 1});
    // The stored balance of 3 differs on purpose from the 0 that the detail calculates for a
    // bulletin without purchases or exits, so an unwanted save would show.
    const qint64 b = erp->addBulletin({.day = thisYear, .number = 1, .balance = 3});
    loginAs(QStringLiteral("CONSULTA"));
    erp->session().setCurrentCompany(1);
    openScreen();
    openDetail(b, thisYear, [&](TF_BoletimAbateDetalhe& d) {
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.B_Sair->isEnabled());
        // Missing the update right blocks adding and deleting certificates too, although this user
        // was not denied the insert or delete right.
        for (ui::ToolButton* button : {d.SpeedButton4, d.SpeedButton5, d.SpeedButton6, d.SpeedButton2, d.SpeedButton3,
                                       d.SpeedButton7})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_FALSE(d.Modifica1->isEnabled());
        EXPECT_TRUE(d.DBGrid1->isReadOnly());
        EXPECT_EQ(d.DBText1->text(), QStringLiteral("0"));  // computed, not saved
        // Nothing can be typed that closing would throw away.
        leaveTo(d.DBEdit1, d.DBEdit2, QStringLiteral("5"));
        EXPECT_NE(d.DBEdit1->text(), QStringLiteral("5"));
        EXPECT_TRUE(screen->MainTable->fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).isNull());
    });
    // No answer was queued: a frozen screen has nothing to save, so closing it must not ask.
    EXPECT_TRUE(ui::testing::takeMessageBoxes().isEmpty());
    EXPECT_EQ(stored("SALDO_PROXIMO_BOLETIM", b).toDouble(), 3);
    EXPECT_TRUE(stored("QTDE_SAIDA_EMPE", b).isNull());
    EXPECT_EQ(screen->MainTable->state(), db::Query::State::Browse);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

}  // namespace
