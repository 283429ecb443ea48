// The routines reached the way the library reaches them: Oracle statements and blocks on
// the connection, texts as the screens write them.
#include <gtest/gtest.h>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sqlite_driver.h"
#include "platform/db/driver.h"
#include "support/erpfixture.h"
#include "support/tempdir.h"

using testsupport::ErpFixture;

namespace {

// The one day with purchases in the generation test, so kDay.addDays(1), 6 March 2025, serves
// there as the day without slaughter.
const QDate kDay(2025, 3, 5);

}  // namespace

// The SQL goes through the connection while login and the NLS check go through erp.session(). Both
// act on one session state, so what a block sets is visible to the session object and the reverse.
TEST(ErpOraclePath, SessionFunctionsAndProcedures) {
    ErpFixture erp;
    erp.addCompany({.code = 1});
    erp.addCompany({.code = 2});
    erp.addCompany({.code = 3});
    erp.addUser({.login = "operador", .noUpdate = 1, .companies = {1, 3}});
    db::Connection& c = erp.connection();
    c.execute("BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
    // The company is bound as a double, 2.0, and has to come back from Get_Empresa as the integer
    // 2.
    c.execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;", {{"empresa", 2.0}});
    EXPECT_EQ(c.scalar("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual").toInt(), 2);
    EXPECT_EQ(erp.session().nlsParameters().value("NLS_DATE_FORMAT"), QStringLiteral("DD/MM/YYYY"));

    // The permission flags and the company filter below depend on the account logged in here, so
    // this has to come before both queries.
    erp.session().login("operador");
    const auto flags = erp.connection().rows(
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) "
        "NO_UPDATE, NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL");
    ASSERT_EQ(flags.size(), 1);
    // Only noUpdate was set for this user, so the middle flag alone is 1 and the other two come
    // out as 0.
    EXPECT_EQ(flags[0], (QVariantList{0.0, 1.0, 0.0}));
    const auto companies = erp.connection().rows(
        "select * from(select codigo_empresa from kavro_fis.empresa "
        "where kavro.permissao_empresa(empresa.codigo_empresa) = 1)order by codigo_empresa");
    // Company 2 exists but is not in the user's list {1, 3}, so permissao_empresa drops it. The
    // ORDER BY makes the index checks below dependable.
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0][0].toInt(), 1);
    EXPECT_EQ(companies[1][0].toInt(), 3);
    // The placeholder :1 is bound under the name "1", like any named parameter. The ORA code
    // selects the Portuguese text and the constraint name does not appear in it.
    EXPECT_EQ(c.scalar("select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual",
                       {{"1", "ORA-00001: unique constraint (X) violated"}})
                  .toString(),
              QStringLiteral("Registro duplicado: já existe um registro com esta chave."));
}

// The steps build on each other: generation creates the bulletin, the list query supplies its id,
// and the two report routines fill their tables under that id before they are queried.
TEST(ErpOraclePath, GenerationPrintedRowsAndStatementThroughBlocks) {
    ErpFixture erp;
    erp.addCompany({.code = 1, .uf = "SP"});
    // This 10% discount applies to BOI coming from MS and is what later turns 720 of ICMS into
    // 648.
    erp.setSchedule(ErpFixture::kBoi, "MS", 10);
    // Ten head at 1000 from the plant's own state give 10000; the purchase below, four head at
    // 1500 from MS, gives 6000.
    erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 1000}}});
    erp.addPurchase({.day = kDay, .farmUf = "MS", .items = {{.species = ErpFixture::kBoi, .heads = 4, .unitValue = 1500}}});
    db::Connection& c = erp.connection();
    // The date is bound as a midnight date-time and the numbers as doubles. The block carries its
    // own COMMIT, so no transaction is opened around the call.
    c.execute("BEGIN \n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, "
              ":GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);\n  COMMIT;\nEND; ",
              {{"DATA", kDay.startOfDay()}, {"EMPRESA", 1.0}, {"GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"TIPO_ABATE", "P"}});
    // With TIPO_ABATE bound to '0', DECODE returns the row's own kind, so the comparison holds for
    // every bulletin; another value would filter by that kind. NVL on both sides lets a null kind
    // count as 'P'. The parameter occurs twice in the text but is bound once, by name.
    const auto list = erp.connection().rows(
        "SELECT /*PRG# 3287*/ * FROM (SELECT BOLETIM_ABATE.*, TO_CHAR(BOLETIM_ABATE.NUMERO, '000')"
        "||'/'||TO_CHAR(BOLETIM_ABATE.DATA, 'YYYY') NUMERO_ANO, GRUPO_ESPECIE.DESCRICAO "
        "DESCRICAO_GRUPO_ESPECIE FROM KAVRO_PEC.BOLETIM_ABATE, KAVRO_PEC.GRUPO_ESPECIE WHERE "
        "BOLETIM_ABATE.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE AND BOLETIM_ABATE.DATA "
        "BETWEEN :DATA_INICIAL AND :DATA_FINAL AND BOLETIM_ABATE.CODIGO_EMPRESA = :EMPRESA AND "
        "NVL(BOLETIM_ABATE.TIPO_ABATE,'P') = DECODE (:TIPO_ABATE, '0', "
        "NVL(BOLETIM_ABATE.TIPO_ABATE,'P'), :TIPO_ABATE))",
        {{"DATA_INICIAL", kDay.startOfDay()}, {"DATA_FINAL", kDay.startOfDay()}, {"EMPRESA", 1.0},
        {"TIPO_ABATE", "0"}});
    ASSERT_EQ(list.size(), 1);
    // The query selects BOLETIM_ABATE.* first, so column 0 is the bulletin's id. It is kept as a
    // double and bound that way in the calls below.
    const double id = list[0][0].toDouble();

    // A second press of the button creates nothing.
    c.execute("BEGIN \n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, "
              ":GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);\n  COMMIT;\nEND; ",
              {{"DATA", kDay.startOfDay()}, {"EMPRESA", 1.0}, {"GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"TIPO_ABATE", "P"}});
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1);

    c.execute("BEGIN\n  KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_BOLETIM_ABATE(:P_BOLETIM_ABATE, :P_DATA, "
              ":P_CODIGO_EMPRESA, :P_GRUPO_ESPECIE, :P_GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);\n  COMMIT;\nEND;",
              {{"P_BOLETIM_ABATE", id}, {"P_DATA", kDay.startOfDay()}, {"P_CODIGO_EMPRESA", 1.0},
               {"P_GRUPO_ESPECIE", 1.0}, {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"TIPO_ABATE", "P"}});
    const auto printed = erp.connection().rows(
        "SELECT /*PRG# 3287*/ LOCALIDADE_UF, QUANTIDADE, VALOR_TOTAL FROM "
        "KAVRO_PEC.REL_BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE "
        "ORDER BY LOCALIDADE_UF",
        {{"ID_BOLETIM_ABATE", id}});
    // One row per locality: "DE" for the plant's own state and "FE" for other states, which ORDER
    // BY returns in that order.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], (QVariantList{"DE", 10.0, 10000.0}));
    // The value from another state includes its ICMS: 12% of 6000 is 720, giving 6720. The row
    // from the same state stays at 10000 with nothing added.
    EXPECT_EQ(printed[1], (QVariantList{"FE", 4.0, 6000.0 + 720.0}));

    c.execute("BEGIN\n  KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_DEMONST_ICMS(:P_BOLETIM_ABATE, :P_DATA, "
              ":P_CODIGO_EMPRESA, :P_GRUPO_ESPECIE, :P_UF, :P_GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);\n"
              "  COMMIT;\nEND;",
              {{"P_BOLETIM_ABATE", id}, {"P_DATA", kDay.startOfDay()}, {"P_CODIGO_EMPRESA", 1.0},
               {"P_GRUPO_ESPECIE", 1.0}, {"P_UF", "SP"}, {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0},
               {"TIPO_ABATE", "P"}});
    // Only the MS purchase reaches this sum, because the statement leaves out entries from the
    // company's own state.
    EXPECT_EQ(c.scalar("SELECT SUM(RD.CONTA_GRAFICA) FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS RD "
                       "WHERE RD.ID_BOLETIM_ABATE = :ID",
                       {{"ID", id}})
                  .toDouble(),
              648.0);  // 720 less the 10% discount, under the 12% ceiling

    // The previous balance as the graphical bulletin asks for it.
    erp.exec("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET SALDO_PROXIMO_BOLETIM = 6");
    // SUBSTR counts from 1: characters 5 to 8 of '001/2025' give the year '2025' and characters 1
    // to 3 the number '001'. Both reach the function as text and must still match bulletin 1 of
    // 2025.
    EXPECT_EQ(c.scalar("select kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(1, SUBSTR('001/2025',5,4), "
                       "SUBSTR('001/2025',1,3), :p_tipo_abate) S from dual",
                       {{"p_tipo_abate", "P"}})
                  .toDouble(),
              6.0);

    // A day without slaughter: the block fails with the routine's message and changes nothing.
    try {
        c.execute("BEGIN \n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, "
                  ":GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);\n  COMMIT;\nEND; ",
                  {{"DATA", kDay.addDays(1).startOfDay()}, {"EMPRESA", 1.0},
                   {"GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"TIPO_ABATE", "P"}});
        // Reached only when the block raises no error, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "generated a day without slaughter";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-20001: Não há abate"))) << qPrintable(e.message());
    }
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1);
}

// The error dialog's accounting path: a rejected change, then the two blocks.
TEST(ErpOraclePath, AccountingPathBlocks) {
    ErpFixture erp;
    // Online accounting and the period added below are what make the update fail: the bulletin's
    // date, 10 February, lies inside that period.
    erp.addCompany({.code = 1, .onlineAccounting = true});
    erp.addAccountingPeriod(1, QDate(2025, 2, 1), QDate(2025, 2, 28), true);
    const qint64 b = erp.addBulletin({.day = QDate(2025, 2, 10)});
    db::Connection& c = erp.connection();
    // Declared outside the try so that it can be checked afterwards. If the update were accepted
    // it would stay empty and the ASSERT_TRUE would stop the test.
    QString message;
    try {
        c.execute("update /*PRG# 3287*/ KAVRO_PEC.BOLETIM_ABATE set QTDE_SAIDA_EMPE = :Q "
                  "where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE",
                  {{"Q", 1.0}, {"OLD_ID_BOLETIM_ABATE", double(b)}});
    } catch (const core::Error& e) {
        message = e.message();
    }
    ASSERT_TRUE(message.contains(QLatin1String("CTB_ONLINE"))) << qPrintable(message);
    // The block takes no parameters, so what it records comes from what the session kept of the
    // rejected update. It must therefore run after the failure and on the same connection.
    c.execute("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    const auto rows = erp.connection().rows(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao "
        "from kavro_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
    ASSERT_EQ(rows.size(), 1);
    // Column 2 of the recorded row identifies the bulletin whose update was rejected.
    EXPECT_EQ(rows[0][2].toDouble(), double(b));
    // One block mixes a package call with a plain DELETE, written without FROM as Oracle allows.
    // The checks that follow cover both places: the table and the session's pending list.
    c.execute("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
              "DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(erp.count("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_TRUE(erp.session().pendingInconsistencies().isEmpty());
}

TEST(ErpOraclePath, SequencesForTheGrids) {
    ErpFixture erp;
    for (const char* name : {"KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO", "KAVRO_PEC.SQ_REL_BOLETIM_ABATE",
                             "KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS"}) {
        const double first = erp.connection().scalar(QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(name)).toDouble();
        const double second = erp.connection().scalar(QStringLiteral("SELECT %1.NEXTVAL SEQUENCIAL FROM DUAL").arg(name)).toDouble();
        // Only growth is required, not a step of exactly one, since sequence values may have gaps.
        EXPECT_GT(second, first) << name;
    }
}

// The library's own connection, when it opens one from its parameter list before the host
// hands over its own: "ORACLE" opens the ERP database named as server, logs the account
// in, and the after-connect blocks set up the session.
TEST(ErpOraclePath, StandAloneConnectionFromParameters) {
    ErpFixture erp;
    erp.addCompany({.code = 1});
    erp.addCompany({.code = 4});
    erp.addUser({.login = "operador", .noDelete = 1, .companies = {4}});
    testsupport::TempDir dir;
    db::SqliteDriver::open(dir.path("other.db"), true)->executeScript("CREATE TABLE T (A NUMBER)");
    // The driver has to be registered before the first open() below, which looks it up by
    // driverName. Registration outlives each Database, hence the unregistering at the end.
    erpdb::registerOracleDriver();
    struct Case {
        QString server, user;
        const char* error;  // null: connects
    };
    // For missing.db and other.db the account is a valid name, yet the expected error is ORA-12154
    // and not ORA-01017: the server is checked before the user. An unknown and an empty user name
    // give the same login error.
    const Case cases[] = {
        {erp.path(), "operador", nullptr},
        {erp.path(), "ninguem", "ORA-01017"},
        {erp.path(), "", "ORA-01017"},
        {dir.path("missing.db"), "operador", "ORA-12154"},
        {dir.path("other.db"), "operador", "ORA-12154"},
        {"", "operador", "ORA-12154"},
    };
    for (const Case& c : cases) {
        db::Database d(QStringLiteral("Data_Base_Proprio"));
        d.driverName = QStringLiteral("oracle");
        d.setParams({"SERVER NAME=" + c.server, "USER NAME=" + c.user, "PASSWORD=x", "DEFAULT COMPANY=4"});
        // The callback captures nothing and reads the company from the database's own parameters,
        // so "DEFAULT COMPANY=4" travels as text, becomes 4.0 and is set in the session.
        d.afterConnect = [](db::Database& self) {
            db::Connection& conn = self.connection();
            conn.execute("SET ROLE KAVRO_USER IDENTIFIED BY segredo");
            conn.execute("BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
            conn.execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;",
                         {{"empresa", self.paramValue("DEFAULT COMPANY").toDouble()}});
        };
        try {
            d.open();
            EXPECT_EQ(c.error, nullptr) << qPrintable(c.server + " " + c.user);
            // The 4 shows that the after-connect blocks ran; the flag below, set only through the
            // user's noDelete, shows that the account was logged in.
            EXPECT_EQ(d.connection().scalar("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual").toInt(), 4);
            EXPECT_EQ(d.connection().scalar("SELECT NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL").toInt(), 1);
        } catch (const core::Error& e) {
            // A null error means this case should have connected. The check must come before the
            // next line, which builds a string from c.error.
            ASSERT_NE(c.error, nullptr) << qPrintable(e.message());
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.error))) << qPrintable(e.message());
            // A failed open must leave the Database disconnected, whether the server or the login
            // was refused.
            EXPECT_FALSE(d.connected());
        }
    }
    // Nothing was written to the file that is no ERP database.
    auto other = db::SqliteDriver::open(dir.path("other.db"));
    EXPECT_FALSE(erpdb::isErpDatabase(*other));
    db::Database::unregisterDriver(QStringLiteral("ORACLE"));
}
