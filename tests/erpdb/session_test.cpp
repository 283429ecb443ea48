// Session state: users and their rights, the current company, messages for the user,
// online accounting and the previous balance.
#include <gtest/gtest.h>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"

using testsupport::ErpFixture;

namespace {

// Calls Session directly on small databases that the tests fill through ErpFixture, mostly by
// running a table of cases. Each test has a fixture of its own, whose session starts as ADMIN, so
// the user, the current company and the refusals still to be recorded do not carry over between
// tests. Within a test they do persist from call to call, and several checks depend on that order.
// Table names in the SQL are quoted whole, with the dot as part of the name.
void threeCompaniesAndUsers(ErpFixture& erp) {
    erp.addCompany({.code = 1, .uf = "SP"});
    erp.addCompany({.code = 2, .uf = "MS"});
    erp.addCompany({.code = 3, .uf = "GO"});
    // A user added without a list of companies may see all of them, as the cases for consulta and
    // faturista expect.
    erp.addUser({.login = "consulta", .noInsert = 1, .noUpdate = 1, .noDelete = 1});
    erp.addUser({.login = "operador", .companies = {1, 2}, .defaultCompany = 3});
    erp.addUser({.login = "faturista", .noDelete = 1, .defaultCompany = 2});
}

}  // namespace

// One session serves all the cases, so each login must replace what the last one left: after
// consulta the three flags are 1, and OPERADOR has to bring them back to 0.
TEST(ErpSession, RightsAndCompaniesPerUser) {
    ErpFixture erp;
    threeCompaniesAndUsers(erp);
    // The flags and the company columns read in opposite ways: 1 forbids in the first three and
    // grants in the next three.
    struct Case {
        const char* user;
        int noInsert, noUpdate, noDelete;
        int company1, company2, company3;
        qint64 current;  // after login
    };
    // OPERADOR was added in small letters and consulta is typed that way, so a login works in
    // either case.
    const Case cases[] = {
        {"ADMIN", 0, 0, 0, 1, 1, 1, 1},
        {"consulta", 1, 1, 1, 1, 1, 1, 1},
        // Its default company is not one it may see: the first it may see is current.
        {"OPERADOR", 0, 0, 0, 1, 1, 0, 1},
        {"faturista", 0, 0, 1, 1, 1, 1, 2},
    };
    for (const Case& c : cases) {
        erpdb::Session& s = erp.session();
        s.login(c.user);
        EXPECT_EQ(s.noInsert().toInt(), c.noInsert) << c.user;
        EXPECT_EQ(s.noUpdate().toInt(), c.noUpdate) << c.user;
        EXPECT_EQ(s.noDelete().toInt(), c.noDelete) << c.user;
        // The company comes as an integer, a double and a text in turn, and all three have to be
        // understood as the same kind of code.
        EXPECT_EQ(s.permissaoEmpresa(1), c.company1) << c.user;
        EXPECT_EQ(s.permissaoEmpresa(2.0), c.company2) << c.user;
        EXPECT_EQ(s.permissaoEmpresa(QStringLiteral("3")), c.company3) << c.user;
        // An unknown company and a null one are answered with 0, not with an error.
        EXPECT_EQ(s.permissaoEmpresa(99), 0) << c.user;
        EXPECT_EQ(s.permissaoEmpresa(QVariant()), 0) << c.user;
        EXPECT_EQ(s.currentCompany().toLongLong(), c.current) << c.user;
    }
}

TEST(ErpSession, NobodyLoggedInMayDoNothing) {
    ErpFixture erp;
    threeCompaniesAndUsers(erp);
    // A second session on the same database: the login belongs to the session object, so the
    // fixture's ADMIN does not count here.
    erpdb::Session anonymous(erp.driver());
    // No value at all is not the same as 0, which would say that inserting is allowed.
    EXPECT_FALSE(anonymous.noInsert().isValid());
    EXPECT_EQ(anonymous.permissaoEmpresa(1), 0);
    EXPECT_FALSE(anonymous.currentCompany().isValid());
}

TEST(ErpSession, UnknownOrInactiveUserCannotLogIn) {
    ErpFixture erp;
    erp.addUser({.login = "antigo"});
    // Logins are stored in capitals, which is why the condition does not use the spelling given to
    // addUser.
    erp.exec("UPDATE \"KAVRO.USUARIO\" SET ATIVO = 0 WHERE LOGIN = 'ANTIGO'");
    EXPECT_THROW(erp.session().login("ninguem"), core::Error);
    EXPECT_THROW(erp.session().login("antigo"), core::Error);
    EXPECT_THROW(erp.session().login(""), core::Error);
    // A failed login leaves the user who was there before in place.
    EXPECT_EQ(erp.session().user(), QStringLiteral("ADMIN"));
}

TEST(ErpSession, CurrentCompanyIsWhatWasSet) {
    ErpFixture erp;
    erpdb::Session& s = erp.session();
    // No company is added in this test: the setter keeps the code it is given without looking it
    // up or checking the user's right to it.
    s.setCurrentCompany(7.0);
    EXPECT_EQ(s.currentCompany().toLongLong(), 7);
    // Spaces around a number in text are ignored, while text that is no number, as further down,
    // throws.
    s.setCurrentCompany(QStringLiteral(" 12 "));
    EXPECT_EQ(s.currentCompany().toLongLong(), 12);
    // Null is accepted and clears the current company.
    s.setCurrentCompany(QVariant());
    EXPECT_FALSE(s.currentCompany().isValid());
    EXPECT_THROW(s.setCurrentCompany(QStringLiteral("doze")), core::Error);
    s.setNlsParameters();
    EXPECT_EQ(s.nlsParameters().value("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));
}

TEST(ErpSession, MessagesForTheUser) {
    ErpFixture erp;
    // Ends in a line break, so the first technical line stands by itself below it. For ORA-04091
    // the result has two lines, and the ORA-06512 line is gone.
    const QString general =
        QStringLiteral("Ocorreu um erro não previsto. Informe ao suporte técnico a mensagem abaixo:\n");
    struct Case {
        QString technical;
        QString expected;
    };
    // The two ORA-02292 cases differ in the constraint's name: FK_REL_BOLETIM_ABATE_BOLETIM has a
    // text of its own, the other falls back to the text for the code.
    const Case cases[] = {
        {"ORA-00001: unique constraint (KAVRO_PEC.PK_BOLETIM_ABATE) violated",
         "Registro duplicado: já existe um registro com esta chave."},
        // A more specific row wins over the code's general one.
        {"ORA-02292: integrity constraint (KAVRO_PEC.FK_REL_BOLETIM_ABATE_BOLETIM) violated - child record found",
         "O boletim de abate possui registros dependentes (linhas impressas, certificados ou demonstrativo) e não "
         "pode ser excluído."},
        {"ORA-02292: integrity constraint (KAVRO_MAT.FK_NOTA_ENTRADA_FORNECEDOR) violated - child record found",
         "Este registro não pode ser excluído porque possui registros dependentes."},
        {"ORA-01400: cannot insert NULL into (\"KAVRO_PEC\".\"BOLETIM_ABATE\".\"DATA\")",
         "Campo obrigatório não preenchido."},
        // Application errors carry their own text; the call stack lines are dropped.
        {"ORA-20001: Não há abate próprio da empresa 1 em 05/03/2025 para gerar o boletim de abate.\n"
         "ORA-06512: at \"KAVRO_PEC.PKG_BOLETIM_ABATE\", line 40",
         "Não há abate próprio da empresa 1 em 05/03/2025 para gerar o boletim de abate."},
        // Unknown: a general message that still names the first line of the technical one.
        {"ORA-04091: table KAVRO_PEC.BOLETIM_ABATE is mutating\nORA-06512: at line 3",
         general + "ORA-04091: table KAVRO_PEC.BOLETIM_ABATE is mutating"},
        {"Sequence KAVRO_PEC.SQ_X não existe!", general + "Sequence KAVRO_PEC.SQ_X não existe!"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(erp.session().mensagemErro(c.technical), c.expected) << qPrintable(c.technical);
    // Null is treated like the empty text in the last case: no error, so no message.
    EXPECT_TRUE(erp.session().mensagemErro(QVariant()).isEmpty());
}

// A company that accounts online cannot change or delete a bulletin of a closed period:
// the error names CTB_ONLINE and the session keeps what failed until it is recorded.
TEST(ErpSession, ClosedAccountingPeriodRejectsChangesAndRecordsThem) {
    // Company 2 has the same closed February as company 1 but does not account online, which
    // separates the two conditions: a change is refused only when both hold.
    ErpFixture erp;
    erp.addCompany({.code = 1, .onlineAccounting = true});
    erp.addCompany({.code = 2});
    erp.addAccountingPeriod(1, QDate(2025, 2, 1), QDate(2025, 2, 28), true);
    erp.addAccountingPeriod(1, QDate(2025, 3, 1), QDate(2025, 3, 31), false);
    erp.addAccountingPeriod(2, QDate(2025, 2, 1), QDate(2025, 2, 28), true);
    // The last day of the period is used on purpose: the closing date itself still counts as
    // closed.
    const qint64 closed = erp.addBulletin({.company = 1, .day = QDate(2025, 2, 28), .number = 7});
    const qint64 open = erp.addBulletin({.company = 1, .day = QDate(2025, 3, 3), .number = 8});
    const qint64 offline = erp.addBulletin({.company = 2, .day = QDate(2025, 2, 10)});
    const QString update = "UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET QTDE_SAIDA_EMPE = 2 WHERE ID_BOLETIM_ABATE = ?1";
    const QString remove = "DELETE FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1";

    // These two must go through. An exception here would end the test, so no further check is
    // needed.
    erp.exec(update, {open});
    erp.exec(update, {offline});
    // Moving an open bulletin into the closed period is a change inside it too.
    EXPECT_THROW(erp.exec("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET DATA = ?2 WHERE ID_BOLETIM_ABATE = ?1",
                          {open, QDate(2025, 2, 20)}),
                 core::Error);
    // The order matters further down: the update's refusal becomes rows[1] and the delete's
    // rows[2].
    for (const QString& sql : {update, remove}) {
        try {
            erp.exec(sql, {closed});
            ADD_FAILURE() << "accepted: " << qPrintable(sql);
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("CTB_ONLINE"))) << qPrintable(e.message());
        }
    }
    // The quantity is still null and all three bulletins are there, so neither refused statement
    // left a trace in the table.
    EXPECT_EQ(erp.scalar("SELECT QTDE_SAIDA_EMPE FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {closed}),
              QVariant());
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 3);

    erpdb::Session& s = erp.session();
    // The move, the update and the delete, in that order.
    ASSERT_EQ(s.pendingInconsistencies().size(), 3);
    // Writes the kept refusals to the table and empties the list.
    s.gravaInconsistencia();
    EXPECT_TRUE(s.pendingInconsistencies().isEmpty());
    // Ordering by ROWID returns the rows as they were inserted, which the checks by index rely on.
    const auto rows = erp.rows(
        "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"
        " FROM \"KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO\" ORDER BY ROWID");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][0].toInt(), 1);
    EXPECT_EQ(rows[1][1].toDateTime(), QDateTime(QDate(2025, 2, 28), QTime(0, 0)));
    EXPECT_EQ(rows[1][2].toLongLong(), closed);
    EXPECT_EQ(rows[1][3].toString(), QStringLiteral("BOLETIM ABATE"));
    // The document is the number padded to three digits and the year of the bulletin's date:
    // number 7 of 28 February 2025 becomes 007/2025.
    EXPECT_EQ(rows[1][4].toString(), QStringLiteral("007/2025"));
    EXPECT_TRUE(rows[1][5].toString().contains(QLatin1String("01/02/2025 a 28/02/2025"))) << qPrintable(rows[1][5].toString());
    EXPECT_TRUE(rows[1][5].toString().contains(QStringLiteral("não pode ser alterado")));
    EXPECT_TRUE(rows[2][5].toString().contains(QStringLiteral("não pode ser excluído")));
    // The first rejection was the open bulletin moved into the closed period.
    EXPECT_EQ(rows[0][2].toLongLong(), open);

    // Reset: a later failure records only itself.
    s.gravaInconsistencia();
    // The list was already empty, so recording again adds nothing to the three rows.
    EXPECT_EQ(erp.count("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 3);
    EXPECT_THROW(erp.exec(update, {closed}), core::Error);
    // Drops the new refusal without writing it. The recording that follows finds nothing, and the
    // count stays at 3.
    s.zeraInconsistencia();
    s.gravaInconsistencia();
    EXPECT_EQ(erp.count("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 3);
}

TEST(ErpSession, BalanceCarriedByABulletin) {
    ErpFixture erp;
    erp.addCompany({.code = 1});
    erp.addCompany({.code = 2});
    // Number 5 is used four times, differing in kind, company or year, each with its own balance.
    // A lookup that left out one of these would return the wrong amount.
    erp.addBulletin({.company = 1, .day = QDate(2025, 3, 4), .number = 5, .balance = 12});
    erp.addBulletin({.company = 1, .day = QDate(2025, 3, 4), .number = 5, .kind = "T", .balance = 3});
    erp.addBulletin({.company = 2, .day = QDate(2025, 3, 4), .number = 5, .balance = 40});
    erp.addBulletin({.company = 1, .day = QDate(2024, 3, 4), .number = 5, .balance = 99});
    // A bulletin of no recorded kind counts as own slaughter.
    erp.addBulletin({.company = 1, .day = QDate(2025, 3, 6), .number = 6, .kind = QVariant(), .balance = 8});
    // Two species groups numbered apart: number 7 of each; the other group's is the later one.
    erp.addBulletin({.company = 1, .day = QDate(2025, 3, 7), .number = 7, .group = ErpFixture::kBovinos, .balance = 21});
    // It shares day and number with the one before and differs in group. Being added last is what
    // makes it the answer when no group is given.
    erp.addBulletin({.company = 1, .day = QDate(2025, 3, 7), .number = 7, .group = ErpFixture::kBubalinos, .balance = 2});
    erpdb::Session& s = erp.session();
    struct Case {
        QVariant company, year, number, kind;
        QVariant expected;
        // Defaults to no value, so a case that does not ask for a group can leave it out.
        QVariant group = {};
    };
    // Year and number match as text or as numbers: "005" and 5 find the same bulletin. A stored
    // bulletin without a kind answers to "P", but asking without a kind finds nothing.
    const Case cases[] = {
        {1, "2025", "005", "P", 12},
        {1.0, 2025, 5, "T", 3},
        {2, "2025", "005", "P", 40},
        {1, "2024", "005", "P", 99},
        {1, "2025", "006", "P", 8},
        {1, "2025", "004", "P", QVariant()},
        {1, QVariant(), QVariant(), "P", QVariant()},  // no previous bulletin
        {1, "2025", "005", QVariant(), QVariant()},
        {1, "2025", "007", "P", 21, ErpFixture::kBovinos},
        {1, "2025", "007", "P", 2, ErpFixture::kBubalinos},
        {1, "2025", "007", "P", 2},  // no group: the latest of that number
    };
    for (const Case& c : cases) {
        const QVariant got = s.saldoProximoBoletim(c.company, c.year, c.number, c.kind, c.group);
        // Checked before the amount, because a missing balance converts to 0 and would look like a
        // real balance of zero.
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << qPrintable(c.number.toString());
        if (c.expected.isValid()) {
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble());
        }
    }
    // A number that cannot be read is an error, unlike "004" above, which is readable but belongs
    // to no bulletin and gives no value.
    EXPECT_THROW(s.saldoProximoBoletim(1, "2025", "5a", "P"), core::Error);
}
