// The bulletin browse screen: the list per slaughter kind, the generate button, generation
// through the server block, the grouping option, deletion with everything under a bulletin,
// and what failures and missing rights leave on the screen.
#include <QTest>

#include "support/bulletintest.h"
#include "platform/ui/msgbox.h"

namespace {

using ui::ModalResult;

// Adds nothing to BulletinTest; it only gives these tests their own suite name.
class BrowseTest : public BulletinTest {};

// Three bulletins should be listed and three should not, each of the latter failing a single
// condition: company, period or species group. The kinds are then tried one after another on the
// same data.
TEST_F(BrowseTest, ListsTheCompanysBulletinsOfThePeriodPerSlaughterKind) {
    const qint64 own = erp->addBulletin({.day = day, .number = 5, .kind = QStringLiteral("P")});
    const qint64 others = erp->addBulletin({.day = day, .number = 6, .group = Erp::kBubalinos, .kind = QStringLiteral("T")});
    // Serves three checks: it lies on the last day of the period, has no kind recorded, and its
    // four-digit number does not fit the three-digit mask.
    const qint64 unrecorded = erp->addBulletin({.day = day.addDays(1), .number = 1234, .kind = QVariant()});
    erp->addBulletin({.company = 2, .day = day, .number = 7});                 // another company
    erp->addBulletin({.day = day.addDays(2), .number = 8});                    // after the period
    erp->addBulletin({.day = day, .number = 9, .group = 99});                  // no such species group

    auto& s = openScreen();
    // The bulletin without a kind appears under "P" and under "0", but not under "T".
    const struct {
        int kind;
        const char* parameter;
        QList<qint64> listed;
    } cases[] = {
        {0, "P", {own, unrecorded}},
        {1, "T", {others}},
        {2, "0", {own, others, unrecorded}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        s.RadioGroup1->setItemIndex(c.kind);
        load(day, day.addDays(1));
        EXPECT_EQ(listedIds(), c.listed);
        EXPECT_EQ(s.MainTable->paramByName(QStringLiteral("TIPO_ABATE")).asString(), QLatin1String(c.parameter));
        EXPECT_EQ(s.MainTable->paramByName(QStringLiteral("EMPRESA")).asFloat(), 1);
        EXPECT_EQ(s.MainTable->paramByName(QStringLiteral("DATA_INICIAL")).asDateTime(), day.startOfDay());
        // The upper bound is the start of the last day, yet the bulletin dated that day is listed,
        // so the end of the period is inclusive.
        EXPECT_EQ(s.MainTable->paramByName(QStringLiteral("DATA_FINAL")).asDateTime(), day.addDays(1).startOfDay());
    }

    // The number column: a sign position before the three digits; 1234 overflows the mask.
    ASSERT_TRUE(s.MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {own}));
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("NUMERO_ANO")).asString(), QStringLiteral(" 005/2025"));
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("DESCRICAO_GRUPO_ESPECIE")).asString(), QStringLiteral("BOVINOS"));
    ASSERT_TRUE(s.MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {unrecorded}));
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("NUMERO_ANO")).asString(), QStringLiteral("####/2025"));
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).settings().displayFormat,
              QStringLiteral("0"));
    EXPECT_EQ(s.DBGrid1->fieldNameOf(0), QStringLiteral("NUMERO_ANO"));
    snapshot(&s, QStringLiteral("boletimabate"));

    // A title click sorts the outer query, computed columns included.
    emit s.DBGrid1->titleClicked(0);
    // NUMERO_ANO is sorted by its quoted name, as the last line of the statement.
    EXPECT_EQ(s.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"NUMERO_ANO\""));
    QList<qint64> order;
    for (s.MainTable->first(); !s.MainTable->eof(); s.MainTable->next())
        order << s.MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asInteger();
    // The order is that of text, not of numbers: a blank sorts before "#", so the overflowed 1234
    // comes last.
    EXPECT_EQ(order, (QList<qint64>{own, others, unrecorded}));  // " 005", " 006", "####"

    // Another language translates the screen's own captions and the base's alike.
    ui::LangDispatcher::main()->setActiveLanguage(ui::English);
    EXPECT_EQ(s.B_Novo->text(), QStringLiteral("&Generate"));
    EXPECT_EQ(s.B_Altera->text(), QStringLiteral("&Edit"));
    // handled collects the messages of errors raised while the screen runs; an empty list means
    // that nothing failed unnoticed.
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// The button depends on the insert right, on an empty list and on a range of exactly one day. The
// test takes a user with the right through a chain of date changes, then repeats an allowed case
// with a user who lacks it.
TEST_F(BrowseTest, GenerateButtonNeedsRightsAnEmptyListAndOneDay) {
    erp->addBulletin({.day = day});
    // Taken from the server's clock, because the screen opens on the current day and must find
    // this bulletin there.
    const QDate today = ServerDateTime().date();
    erp->addBulletin({.day = today});
    erp->addUser({.login = QStringLiteral("SEMINCLUIR"), .noInsert = 1});

    auto& s = openScreen();
    // Right after showing, the insert right alone decides, even for a day with bulletins.
    EXPECT_EQ(s.MainTable->recordCount(), 1);
    EXPECT_TRUE(s.B_Novo->isEnabled());

    // The cases run in order, and each starts from the list the previous one left. The last can
    // enable the button without reloading because the load before it, with the start after the
    // end, returned no rows.
    const struct {
        const char* what;
        QDate from, to;
        bool localiza;
        bool enabled;
    } cases[] = {
        {"a day with bulletins", day, day, true, false},
        {"an empty day", day.addDays(1), day.addDays(1), true, true},
        {"a period, changed without reloading", day.addDays(1), day.addDays(2), false, false},
        {"a period, reloaded", day.addDays(1), day.addDays(2), true, false},
        {"start after end", day.addDays(3), day.addDays(1), true, false},
        {"back to one empty day, not reloaded", day.addDays(1), day.addDays(1), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.MerethDateTimeEdit1->setDate(c.from);
        s.MerethDateTimeEdit2->setDate(c.to);
        // Cases without this click check that changing the dates alone already updates the button.
        if (c.localiza) s.B_Localiza->click();
        EXPECT_EQ(s.B_Novo->isEnabled(), c.enabled);
        // The menu item must follow the button, otherwise the action would stay reachable through
        // the menu.
        EXPECT_EQ(s.Novo1->isEnabled(), c.enabled);
    }
    // Closed before the login changes, so that the next screen is opened under the new user's
    // rights.
    closeScreen();

    loginAs(QStringLiteral("SEMINCLUIR"));
    openScreen();
    // The same empty day enabled the button in the second case above, so here only the missing
    // right can turn it off.
    load(day.addDays(1));
    EXPECT_FALSE(screen->B_Novo->isEnabled());
}

// Three days give three situations: one without purchases, one with own cattle and buffalo, and
// one with a purchase of kind "T". Generation is tried on each in turn.
TEST_F(BrowseTest, GenerationRunsTheServerBlockAndReloads) {
    const QDate empty = day.addDays(1), other = day.addDays(2);
    erp->addPurchase({.day = day, .items = {{.species = Erp::kBoi}, {.species = Erp::kBufalo}}});
    erp->addPurchase({.day = other, .kind = QStringLiteral("T")});

    auto& s = openScreen();
    s.DBGrid1->setFocus();

    // A day without slaughter: the server refuses, the list stays as it was.
    load(empty);
    s.B_Novo->click();
    ASSERT_EQ(handled.size(), 1);
    EXPECT_TRUE(handled[0].contains(QStringLiteral("Não há abate próprio"))) << handled[0].toStdString();
    // Emptied after the expected refusal, so that the check at the end covers only later errors.
    handled.clear();
    EXPECT_TRUE(s.MainTable->isEmpty());
    EXPECT_TRUE(s.B_Novo->isEnabled());

    // The Insert key generates only while "&Gerar" is enabled; grouped, one bulletin per group.
    load(day);
    ASSERT_TRUE(s.B_Novo->isEnabled());
    // The key is sent to the grid, not to the button. The purchase holds two species of different
    // groups, so two bulletins appear.
    QTest::keyClick(s.DBGrid1, Qt::Key_Insert);
    EXPECT_EQ(s.MainTable->recordCount(), 2);
    EXPECT_FALSE(s.B_Novo->isEnabled());
    // The new bulletins were generated by group, so the option shows a check and is locked.
    EXPECT_TRUE(s.ChkBxGerarPorGrupoEspecie->isChecked());
    EXPECT_FALSE(s.ChkBxGerarPorGrupoEspecie->isEnabled());
    // The button is disabled by now, so the second key press must add nothing and the table still
    // holds 2 rows.
    QTest::keyClick(s.DBGrid1, Qt::Key_Insert);
    EXPECT_EQ(erp->count(QStringLiteral("KAVRO_PEC.BOLETIM_ABATE")), 2);

    // "Todos" generates bulletins of animals owned by others.
    s.RadioGroup1->setItemIndex(2);
    load(other);
    s.B_Novo->click();
    EXPECT_EQ(s.MainTable->recordCount(), 1);
    // Read from the table itself, not from the screen. The quotes make schema and table a single
    // name, as the test database stores them.
    EXPECT_EQ(erp->scalar(QStringLiteral("SELECT TIPO_ABATE FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE DATA = ?1"),
                          {other})
                  .toString(),
              QStringLiteral("T"));
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// The option mirrors how the current bulletin was generated: 1 checks and locks it, 0 clears and
// locks it, and null unlocks it without touching the check.
TEST_F(BrowseTest, GroupingOptionFollowsTheCurrentBulletin) {
    // Before each move the option is locked with the check given; then the bulletin decides.
    const struct {
        QVariant grouped;
        bool checkedBefore;
        bool checked, enabled;
    } cases[] = {
        {1, false, true, false},
        {0, true, false, false},
        {QVariant(), true, true, true},
        {QVariant(), false, false, true},
        {2, false, false, false},  // any other value leaves the option untouched
    };
    // One bulletin per case, numbered 1 to 5, so ids[i] belongs to cases[i].
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) ids << erp->addBulletin({.day = day, .number = i + 1, .grouped = cases[i].grouped});
    auto& s = openScreen();
    load(day);
    ASSERT_EQ(s.MainTable->recordCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Where the bulletin decides the check, this sets the opposite value first, so a move that
        // did nothing would be noticed.
        s.ChkBxGerarPorGrupoEspecie->setChecked(cases[i].checkedBefore);
        s.ChkBxGerarPorGrupoEspecie->setEnabled(false);
        ASSERT_TRUE(s.MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {ids[i]}));
        EXPECT_EQ(s.ChkBxGerarPorGrupoEspecie->isChecked(), cases[i].checked);
        EXPECT_EQ(s.ChkBxGerarPorGrupoEspecie->isEnabled(), cases[i].enabled);
    }
    // A reopening without rows moves to no bulletin (here a title click after the dates
    // changed): the option stays as the last bulletin left it.
    ASSERT_TRUE(s.MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {ids[1]}));
    s.MerethDateTimeEdit1->setDate(day.addDays(1));
    s.MerethDateTimeEdit2->setDate(day.addDays(1));
    emit s.DBGrid1->titleClicked(0);
    ASSERT_TRUE(s.MainTable->isEmpty());
    EXPECT_FALSE(s.ChkBxGerarPorGrupoEspecie->isChecked());
    EXPECT_FALSE(s.ChkBxGerarPorGrupoEspecie->isEnabled());
    // "&Localiza" on an empty list unlocks it; the observation has nothing to open then.
    load(day.addDays(1));
    EXPECT_TRUE(s.ChkBxGerarPorGrupoEspecie->isEnabled());
    s.SpeedButton3->click();
    // Still browsing: the observation button started neither an edit nor an insert on the empty
    // list.
    EXPECT_EQ(s.MainTable->state(), db::Query::State::Browse);
}

// Each purchase differs from the plain first one in a single respect, and the totals show which
// differences exclude it. Own cattle from the same state must give 1 + 2 = 3; a result of 7 would
// mean that the purchase of 4 heads was let in.
TEST_F(BrowseTest, EntryListsCountOnlyTheDaysValidItemsOfTheKindAndGroup) {
    // Every purchase's heads are a power of two, so a total names the items counted.
    erp->addPurchase({.day = day, .items = {{.heads = 1}}});
    // Issued at 23:50 and still counted, so the time of day must not push an invoice out of its
    // day.
    erp->addPurchase({.day = day, .items = {{.heads = 2}}, .issuedAt = QTime(23, 50)});
    // The cancelled flag is null here, not zero, and these 4 heads appear in none of the expected
    // totals.
    erp->addPurchase({.day = day, .items = {{.heads = 4}}, .cancelled = QVariant()});
    erp->addPurchase({.day = day, .items = {{.heads = 8}}, .entryType = QStringLiteral("D")});
    erp->addPurchase({.day = day, .items = {{.species = Erp::kBufalo, .heads = 16}}});
    erp->addPurchase({.day = day, .kind = QStringLiteral("T"), .items = {{.heads = 32}}});
    // The only purchase from another state: its 64 heads belong to the second total and never to
    // the first.
    erp->addPurchase({.day = day, .farmUf = QStringLiteral("MS"), .items = {{.heads = 64}}});
    erp->addPurchase({.company = 2, .day = day, .items = {{.heads = 128}}});
    erp->addPurchase({.day = day.addDays(1), .items = {{.heads = 256}}});
    const auto complement = erp->addPurchase({.day = day, .items = {{.heads = 512}}});
    // Marks the invoice of 512 heads as a complement after it was created; it must then vanish
    // from every total.
    erp->exec(QStringLiteral("UPDATE \"KAVRO_MAT.NOTA_ENTRADA\" SET COMPLEMENTO = 1 WHERE SEQUENCIAL_NOTA_ENTRADA = ?1"),
              {complement.entryInvoice});
    // The lists take their day and group from the current bulletin, so one has to exist.
    erp->addBulletin({.day = day});

    auto& s = openScreen();
    load(day);
    ASSERT_EQ(s.MainTable->recordCount(), 1);
    const struct {
        const char* what;
        int kind;
        bool grouped;
        double sameState, otherStates;
    } cases[] = {
        {"own, the bulletin's group", 0, true, 1 + 2, 64},
        {"own, every group", 0, false, 1 + 2 + 16, 64},
        {"others", 1, true, 32, 0},
        {"all: others only", 2, true, 32, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.RadioGroup1->setItemIndex(c.kind);
        // Set directly on the check box, so both groupings can be tried on the same bulletin.
        s.ChkBxGerarPorGrupoEspecie->setChecked(c.grouped);
        const bulletincore::EntryListParams p = s.entryListParams();
        EXPECT_EQ(bulletincore::openAndReadTotalAbatido(*s.Q_MesmaUF, p), c.sameState);
        EXPECT_EQ(bulletincore::openAndReadTotalAbatido(*s.Q_OutrasUF, p), c.otherStates);
    }
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// Both bulletins get the same dependants, so the second one shows that deletion is confined to the
// selected bulletin.
TEST_F(BrowseTest, DeletionTakesEverythingThatHangsFromTheBulletin) {
    const qint64 gone = erp->addBulletin({.day = day, .number = 1});
    const qint64 kept = erp->addBulletin({.day = day, .number = 2, .group = Erp::kBubalinos});
    for (qint64 b : {gone, kept}) {
        erp->addCertificate(b, 1, QStringLiteral("SP"), 10);
        erp->addCertificate(b, 0, QStringLiteral("MS"), 20);
        erp->insert(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"),
                    {{"ID_REL_BOLETIM_ABATE", b}, {"ID_BOLETIM_ABATE", b}, {"LOCALIDADE_UF", QStringLiteral("DE")}});
        erp->insert(QStringLiteral("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"),
                    {{"ID_REL_DEMONSTRATIVO_ICMS", b}, {"ID_BOLETIM_ABATE", b}});
    }
    // Counts the rows tied to one bulletin in four tables: 2 certificates, 1 report row, 1 ICMS
    // row and the bulletin itself make 5.
    const auto hanging = [&](qint64 b) {
        return erp->count(QStringLiteral("KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"), QStringLiteral("ID_BOLETIM_ABATE = ?1"), {b}) +
               erp->count(QStringLiteral("KAVRO_PEC.REL_BOLETIM_ABATE"), QStringLiteral("ID_BOLETIM_ABATE = ?1"), {b}) +
               erp->count(QStringLiteral("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"), QStringLiteral("ID_BOLETIM_ABATE = ?1"), {b}) +
               erp->count(QStringLiteral("KAVRO_PEC.BOLETIM_ABATE"), QStringLiteral("ID_BOLETIM_ABATE = ?1"), {b});
    };

    auto& s = openScreen();
    load(day);
    ASSERT_TRUE(s.MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {gone}));

    // Answers are queued before the click, because the question opens and closes within it.
    ui::testing::queueAnswer(ModalResult::No);
    s.B_Exclui->click();
    const auto asked = ui::testing::takeMessageBoxes();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Deseja excluir o registro? "));
    EXPECT_EQ(asked[0].caption, QStringLiteral("Atenção"));
    // After "No" all 5 rows are still there and the list is unchanged.
    EXPECT_EQ(hanging(gone), 5);
    EXPECT_EQ(s.MainTable->recordCount(), 2);

    ui::testing::queueAnswer(ModalResult::Yes);
    s.B_Exclui->click();
    EXPECT_EQ(hanging(gone), 0);
    // The other bulletin keeps its 5 rows, so none of the deletes ran without the bulletin's id.
    EXPECT_EQ(hanging(kept), 5);
    EXPECT_EQ(listedIds(), QList<qint64>{kept});
    // The deletion has been applied and is not left waiting among the query's cached updates.
    EXPECT_FALSE(s.MainTable->updatesPending());
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// Online accounting is switched on for company 1 and a period is added for March 2025; with these
// in place the server refuses the deletion. The screen must then show what the database still
// holds.
TEST_F(BrowseTest, RefusedDeletionLeavesTheBulletinListed) {
    erp->exec(QStringLiteral("UPDATE \"KAVRO_FIS.EMPRESA\" SET CONTABILIZACAO_ONLINE = 1 WHERE CODIGO_EMPRESA = 1"));
    erp->addAccountingPeriod(1, QDate(2025, 3, 1), QDate(2025, 3, 31), true);
    const qint64 b = erp->addBulletin({.day = day});
    auto& s = openScreen();
    load(day);
    ui::testing::queueAnswer(ModalResult::Yes);
    s.B_Exclui->click();
    ASSERT_EQ(handled.size(), 1);
    // This is the marker that TF_Erro::Translate looks for to choose the accounting path.
    EXPECT_TRUE(handled[0].contains(QStringLiteral("CTB_ONLINE"))) << handled[0].toStdString();
    EXPECT_EQ(erp->count(QStringLiteral("KAVRO_PEC.BOLETIM_ABATE")), 1);
    EXPECT_EQ(listedIds(), QList<qint64>{b});
    // A refused delete must not stay pending, or a later update would try to send it again.
    EXPECT_FALSE(s.MainTable->updatesPending());
    EXPECT_TRUE(s.B_Altera->isEnabled());
    // Reloading confirms that the listed row comes from the database and is not merely a leftover
    // on the screen.
    load(day);
    EXPECT_EQ(listedIds(), QList<qint64>{b});
}

// The user may see companies 2 and 3 but lacks the delete right, and the session is put on company
// 1, which is not among them.
TEST_F(BrowseTest, CompanyBoxAndRights) {
    erp->addCompany({.code = 3, .uf = QStringLiteral("GO")});
    erp->addUser({.login = QStringLiteral("OPERADOR"), .noDelete = 1, .companies = {2, 3}, .defaultCompany = 2});
    erp->addBulletin({.company = 2, .day = day});
    erp->addBulletin({.company = 3, .day = day});
    loginAs(QStringLiteral("OPERADOR"));

    // The session's company is one the user may not see: the box is blank, the first
    // permitted company is the selected one.
    erp->session().setCurrentCompany(1);
    auto& s = openScreen();
    EXPECT_EQ(s.Q_Empresa->recordCount(), 2);
    // The box shows nothing while the company query stands on its first row, company 2; the load
    // below uses that row, not the blank box.
    EXPECT_EQ(s.DBLookupComboBox1->currentIndex(), -1);
    EXPECT_EQ(s.Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
              QStringLiteral("( 02) FRIGORÍFICO DOIS"));
    load(day);
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 2);
    // Without the delete right "&Exclui" and its menu item stay off, with rows or without.
    EXPECT_TRUE(s.B_Altera->isEnabled());
    // Editing is enabled for the same row, so only the missing right keeps deletion off.
    EXPECT_FALSE(s.B_Exclui->isEnabled());
    EXPECT_FALSE(s.Exclui1->isEnabled());
    // The bulletin print is there with a bulletin selected.
    EXPECT_TRUE(s.B_Print->isEnabled());
    EXPECT_TRUE(s.B_ImprimeBoletim->isEnabled());

    // An explicit choice replaces the first permitted company for the next load.
    s.DBLookupComboBox1->setKeyValue(3);
    load(day);
    EXPECT_EQ(s.MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 3);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
}

// With no permitted company there is no code to work with, so showing the screen has to end in an
// exception.
TEST_F(BrowseTest, NoCompanyAtAllReportsTheEmptyCode) {
    erp->addUser({.login = QStringLiteral("NINGUEM"), .companies = {}, .defaultCompany = {}});
    // An empty company list is not enough: the flag that grants access to all companies is
    // switched off as well.
    erp->exec(QStringLiteral("UPDATE \"KAVRO.USUARIO\" SET TODAS_EMPRESAS = 0 WHERE LOGIN = 'NINGUEM'"));
    loginAs(QStringLiteral("NINGUEM"));
    // Built by hand rather than through openScreen, because the exception has to be caught around
    // show itself.
    screen = new TF_BoletimAbate(nullptr);
    F_BoletimAbate = screen;
    EXPECT_ANY_THROW(screen->show());
    EXPECT_TRUE(screen->Q_Empresa->isEmpty());
}

}  // namespace
