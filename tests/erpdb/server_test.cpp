// The ERP database on a PostgreSQL server against the same database on the file: the same
// options give the same rows, the routines write the same rows, and what runs inside the
// server (session functions, messages, accounting triggers) answers as the file's does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMap>
#include <QTranslator>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "erpdb/sql.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/sqlite_driver.h"
#include "support/pgfixture.h"
#include "support/tempdir.h"

namespace {

// Sends the same statements through a file connection and a server connection and compares what
// comes back. buildBoth creates the two databases from one set of options and logs the
// administrator in on each. canonical turns a value into text that does not depend on the engine,
// tableRows turns a table into sorted lines of such text, and expectSameTables compares those
// lines table by table. Tests about creating a server database or about the library's own
// connection leave buildBoth out and start from the fixture's conn.
erpdb::DemoOptions smallDemo() {
    erpdb::DemoOptions o;
    o.days = 14;  // February's closed period holds its first days
    o.invoicesPerDay = 8;
    // The two databases are generated by separate calls, so comparing them row by row depends on
    // both getting the same seed.
    o.seed = 7;
    // A fixed end keeps the data the same whatever day the tests run. Fourteen days ending here
    // begin on 25 February. The generation test names this date in its SQL, so the two have to
    // change together.
    o.until = QDate(2026, 3, 10);
    return o;
}

// A value as both engines must agree on it: numbers by their value, dates as the stored
// text, bytes by their digest.
QString canonical(const QVariant& v) {
    // A missing value gets a marker of its own, so that a null on one engine and an empty text on
    // the other still count as different.
    if (!v.isValid() || v.isNull()) return QStringLiteral("<null>");
    switch (v.typeId()) {
    // The pattern stops at seconds: two times that differ only in milliseconds compare equal. A
    // date that arrives as text in this same pattern goes through the default branch unchanged and
    // matches too.
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Sha1).toHex());
    // Integers and doubles share one path, so 12 from one engine and 12.0 from the other both read
    // 12. Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 reads 0.3. An
    // integer longer than fifteen digits is rounded as well.
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toDouble(), 'g', 15);
    // A number that an engine returns as text is not normalized here: "12.0" and "12" would be
    // reported as different.
    default: return v.toString();
    }
}

// Every row of a table, each as one line, sorted: the table's content whatever the order
// an engine reads it in.
QStringList tableRows(db::Connection& c, const QString& table) {
    // A table name cannot be bound as a parameter, so it is pasted into the statement.
    auto st = c.driver().prepare(QStringLiteral("SELECT * FROM %1").arg(table));
    st->execute();
    QStringList rows;
    while (st->fetch()) {
        QStringList cells;
        // The column's name is part of each cell, so a renamed or reordered column shows up even
        // where the values agree. A row reads like A=1|B=<null>.
        for (int i = 0; i < st->columnCount(); ++i) cells << st->column(i).name + u'=' + canonical(st->value(i));
        rows << cells.join(u'|');
    }
    // Duplicates survive the sort, so a row stored twice on one side only still changes the number
    // of lines.
    rows.sort();
    return rows;
}

// expectSameTables looks at these tables and no others: a table missing here can differ between
// the engines without failing a test. The list is built on the first call and shared by reference
// afterwards.
const QStringList& erpTables() {
    static const QStringList names = {
        "KAVRO.USUARIO", "KAVRO.USUARIO_EMPRESA", "KAVRO.MENSAGEM_ERRO", "KAVRO_MAT.ESTADO", "KAVRO_FIN.CIDADE",
        "KAVRO_FIN.CEP", "KAVRO_VEN.ENTIDADE", "KAVRO_MAT.FORNECEDOR", "KAVRO_FIS.EMPRESA",
        "KAVRO_FIS.PERIODO_CONTABIL", "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO", "KAVRO_PEC.GRUPO_ESPECIE",
        "KAVRO_PEC.ESPECIE_GADO", "KAVRO_PEC.PROPRIEDADE_RURAL", "KAVRO_PEC.PARAMETROS",
        "KAVRO_PEC.PAUTA_COMPRA_GADO", "KAVRO_PEC.ORDEM_COMPRA_GADO", "KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO",
        "KAVRO_PEC.RECEBIMENTO_GADO", "KAVRO_PEC.NOTA_FISCAL_PRODUTOR", "KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR",
        "KAVRO_MAT.NOTA_ENTRADA", "KAVRO_MAT.TRIBUTACAO_ENTRADA", "KAVRO_PEC.ITEM_ESPECIE_NOTA", "KAVRO_PEC.ACERTO",
        "KAVRO_PEC.ACERTO_NOTA_FISCAL", "KAVRO_PEC.LOTE_ABATE", "KAVRO_PEC.ACERTO_LOTE",
        "KAVRO_PEC.LOTE_ABATE_PRECO", "KAVRO_PEC.BOLETIM_ABATE", "KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO",
        "KAVRO_PEC.REL_BOLETIM_ABATE", "KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"};
    return names;
}

// Goes on to the next table after a difference, since neither EXPECT_EQ nor ADD_FAILURE ends the
// test. The label tells which stage failed when a test calls this more than once.
void expectSameTables(db::Connection& file, db::Connection& server, const char* when) {
    for (const QString& table : erpTables()) {
        const QStringList a = tableRows(file, table), b = tableRows(server, table);
        EXPECT_EQ(a.size(), b.size()) << when << ": " << table.toStdString();
        // Walks only the length both lists have, so the shorter one is not read past its end. Rows
        // beyond it are already reported by the size check.
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i]) {
                ADD_FAILURE() << when << ": " << table.toStdString() << " row " << i << "\n file:   "
                              << a[i].toStdString() << "\n server: " << b[i].toStdString();
                // One report per table is enough: a single extra row shifts the sorted lines after
                // it, and each of them would be reported too.
                break;
            }
        }
    }
}

// Adds the file's half to the server fixture, whose conn it inherits. Tests call buildBoth
// themselves, so one that needs a server without the ERP can leave it out. The pointers below are
// then null and resetting them does nothing.
class ErpServerTest : public pgtest::ServerTest {
protected:
    // The same demo on a file and on the test's server database, each with a logged-in session.
    void buildBoth(const erpdb::DemoOptions& options) {
        const QString path = dir_.path(QStringLiteral("erp.db"));
        erpdb::createDatabaseFile(path, &options, false);
        file = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
        fileSession = erpdb::install(*file);
        // The login has to come before the statements: a session without a user has no current
        // company and no right to any.
        fileSession->login(erpdb::kAdminUser);
        // The last argument is the force flag. With false, a database that already holds the ERP
        // is refused.
        erpdb::createServerDatabase(conn->driver(), &options, false);
        serverSession = erpdb::install(*conn);
        serverSession->login(erpdb::kAdminUser);
    }

    // The sessions go before their connections (the base closes the server's).
    void TearDown() override {
        fileSession.reset();
        serverSession.reset();
        file.reset();
        pgtest::ServerTest::TearDown();
    }

    // Declared before file, and so destroyed after it: the connection to erp.db is gone before its
    // directory is.
    testsupport::TempDir dir_;
    std::unique_ptr<db::Connection> file;
    std::shared_ptr<erpdb::Session> fileSession, serverSession;
};

// Each stage rests on the one before: generated bulletins can only match if the demo rows did, and
// the printed rows only if the bulletins did.
TEST_F(ErpServerTest, TheDemoAndTheRoutinesWriteTheSameRowsOnBothEngines) {
    const erpdb::DemoOptions options = smallDemo();
    buildBoth(options);
    ASSERT_TRUE(erpdb::isErpDatabase(conn->driver()));
    expectSameTables(*file, *conn, "demo");
    // the bulletins count on above the demo's keys on both
    EXPECT_EQ(canonical(file->scalar("SELECT KAVRO_PEC.SQ_BOLETIM_ABATE.NEXTVAL FROM DUAL")),
              canonical(conn->scalar("SELECT KAVRO_PEC.SQ_BOLETIM_ABATE.NEXTVAL FROM DUAL")));

    // The last day has purchases and no bulletin: both kinds of generation, then the printed
    // rows and statements of every bulletin of the day, through the host's own blocks.
    QStringList outcomes[2];
    int engine = 0;
    for (db::Connection* c : {file.get(), conn.get()}) {
        // every company and kind, grouped as each company prints: a day without slaughter
        // is refused the same way on both
        for (const char* call : {"1, 1, 'P'", "1, 1, 'T'", "2, 0, 'P'", "2, 0, 'T'", "3, 1, 'P'", "3, 1, 'T'"}) {
            // A refusal is stored as its message and the loop goes on. Each engine ends with six
            // entries, so the wording of the refusals is compared as well as the successes.
            try {
                c->execute(QStringLiteral("BEGIN KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE("
                                       "TO_DATE('10/03/2026','DD/MM/YYYY'), %1); END;")
                            .arg(QLatin1String(call)));
                outcomes[engine] << QStringLiteral("created");
            } catch (const core::Error& e) {
                outcomes[engine] << e.message();
            }
        }
        ++engine;
        // There is no condition on the date, so the demo's earlier bulletins are printed along
        // with the new ones. A bulletin without a kind is passed on as 'P'. The ordering has both
        // engines print in the same sequence, so that keys handed out along the way can match.
        const QList<QVariantList> bulletins = c->rows(QStringLiteral(
            "SELECT B.ID_BOLETIM_ABATE, B.DATA, B.CODIGO_EMPRESA, B.ID_GRUPO_ESPECIE, E.UF, B.AGRUPADO_GRUPO_ESPECIE,"
            "       NVL(B.TIPO_ABATE, 'P') FROM KAVRO_PEC.BOLETIM_ABATE B, KAVRO_FIS.EMPRESA E"
            " WHERE E.CODIGO_EMPRESA = B.CODIGO_EMPRESA ORDER BY B.ID_BOLETIM_ABATE"));
        // Without this the printing loop could run over nothing and the test would still pass.
        ASSERT_GT(bulletins.size(), 4);
        for (const QVariantList& b : bulletins) {
            // Both calls share the bound names, and only the second uses U. The indexes follow the
            // select list above, so a column added there shifts them.
            c->execute(QStringLiteral(
                           "BEGIN KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_BOLETIM_ABATE(:B, :D, :C, :G, :A, :T); "
                           "KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_DEMONST_ICMS(:B, :D, :C, :G, :U, :A, :T); END;"),
                       {{"B", b[0]}, {"D", b[1]}, {"C", b[2]}, {"G", b[3]}, {"U", b[4]}, {"A", b[5]}, {"T", b[6]}});
        }
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    // Equal outcomes would also come from two engines that refuse everything, so at least two
    // calls must have succeeded.
    EXPECT_GE(outcomes[1].count(QStringLiteral("created")), 2);
    expectSameTables(*file, *conn, "after generating and printing");
}

// A routine writing many rows takes their keys at once: the same run of values on both
// engines, never handed out again, not even after a rollback.
TEST_F(ErpServerTest, SeveralValuesOfASequenceAreTakenAtOnce) {
    buildBoth(smallDemo());
    const QString sequence = QStringLiteral("KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS");
    for (auto [session, connection] : {std::pair{fileSession.get(), file.get()}, std::pair{serverSession.get(), conn.get()}}) {
        const char* engine = connection == file.get() ? "file" : "server";
        // The start depends on what the demo used up, so the rest is relative to it. With first =
        // 100 the run is 101 to 103, the single value 104, the rolled-back pair 105 and 106, and
        // the last one 107.
        const qint64 first = session->nextValue(sequence);
        EXPECT_EQ(session->nextValues(sequence, 3), (QList<qint64>{first + 1, first + 2, first + 3})) << engine;
        EXPECT_EQ(session->nextValue(sequence), first + 4) << engine;
        // Asking for none moves nothing: the next run still starts at first + 5.
        EXPECT_TRUE(session->nextValues(sequence, 0).isEmpty()) << engine;
        connection->driver().startTransaction();
        EXPECT_EQ(session->nextValues(sequence, 2), (QList<qint64>{first + 5, first + 6})) << engine;
        connection->driver().rollback();
        EXPECT_EQ(session->nextValues(sequence, 1), QList<qint64>{first + 7}) << engine;
    }
    // The file's function refuses a run of no values.
    erpdb::Sql none(file->driver(), "SELECT ORA_NEXTVAL('KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS', 0)");
    // The session answers a request for 0 values with an empty list, while the SQL function raises
    // an error.
    try {
        none.scalar();
        ADD_FAILURE() << "no values taken";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-08004"))) << qPrintable(e.message());
    }
}

// The same queries run twice, as administrator and as restricted user, because several answers
// depend on who is logged in and which company is current.
TEST_F(ErpServerTest, TheServerFunctionsAnswerAsTheFilesDo) {
    buildBoth(smallDemo());
    // The balance is asked with year and number as text, as numbers and with a null year, and once
    // with the optional fifth argument.
    const QStringList queries = {
        "SELECT KAVRO.PKG_KAVRO.GET_EMPRESA FROM DUAL",
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) FROM DUAL",
        "SELECT kavro.permissao_empresa(3) FROM DUAL",
        "SELECT kavro.permissao_empresa('2') FROM DUAL",
        "SELECT kavro.permissao_empresa(99) FROM DUAL",
        "SELECT kavro.pkg_erro.mensagem_erro('ORA-00001: unique constraint (X) violated') FROM DUAL",
        "SELECT kavro.pkg_erro.mensagem_erro('ORA-20123: Falta o grupo.' || CHR(10) || 'ORA-06512: at line 1') FROM DUAL",
        "SELECT kavro.pkg_erro.mensagem_erro('something odd' || CHR(10) || 'second line') FROM DUAL",
        "SELECT kavro.pkg_erro.mensagem_erro('ORA-00054: database busy') FROM DUAL",
        "SELECT NVL(kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(1, '2026', '001', 'P'), -1) FROM DUAL",
        "SELECT NVL(kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(1, 2026, 1, 'P', 1), -1) FROM DUAL",
        "SELECT NVL(kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(1, NULL, 1, 'P'), -1) FROM DUAL",
    };
    const auto compare = [&](const char* when) {
        for (const QString& q : queries)
            EXPECT_EQ(canonical(file->scalar(q)).toStdString(), canonical(conn->scalar(q)).toStdString())
                << when << ": " << q.toStdString();
    };
    compare("administrator");
    for (const char* block : {"BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(2); END;"}) {
        file->execute(QString::fromLatin1(block));
        conn->execute(QString::fromLatin1(block));
    }
    // Comparing the engines would not notice if both ignored the call, so the server's value is
    // also checked against a constant.
    EXPECT_EQ(conn->scalar("SELECT KAVRO.PKG_KAVRO.GET_EMPRESA FROM DUAL").toDouble(), 2.0);
    // Logging in again changes the user on the open connections, and the functions inside the
    // server have to follow.
    for (const auto& s : {fileSession, serverSession}) s->login(erpdb::demo::kRestrictedUser);
    compare("restricted user");
    EXPECT_EQ(conn->scalar("SELECT kavro.permissao_empresa(3) FROM DUAL").toDouble(), 0.0);
    // A company given as text is converted to a number first: '2' in the list above gets an
    // answer, while 'três' is an error and not a plain 0.
    try {
        conn->scalar("SELECT kavro.permissao_empresa('três') FROM DUAL");
        ADD_FAILURE() << "a text that is no number is refused";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01722"))) << e.message().toStdString();
    }
}

TEST_F(ErpServerTest, AClosedPeriodRefusesTheChangeAndTheSessionRecordsIt) {
    buildBoth(smallDemo());
    // a bulletin of the online company inside its closed period, on both engines
    const QString pick = QStringLiteral(
        "SELECT MIN(B.ID_BOLETIM_ABATE) FROM KAVRO_PEC.BOLETIM_ABATE B, KAVRO_FIS.PERIODO_CONTABIL P"
        " WHERE P.CODIGO_EMPRESA = B.CODIGO_EMPRESA AND P.FECHADO = 1"
        "   AND B.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL");
    // MIN settles on one bulletin, so both engines choose the same one whatever order they read
    // in.
    const QVariant id = conn->scalar(pick);
    ASSERT_TRUE(id.isValid()) << "the demo has a bulletin in a closed period";
    EXPECT_EQ(canonical(id), canonical(file->scalar(pick)));
    for (db::Connection* c : {file.get(), conn.get()}) {
        for (const QString& change :
             {QStringLiteral("UPDATE KAVRO_PEC.BOLETIM_ABATE SET QTDE_SAIDA_EMPE = 1 WHERE ID_BOLETIM_ABATE = %1"),
              QStringLiteral("DELETE FROM KAVRO_PEC.BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = %1")}) {
            // The delete can aim at the same bulletin as the update because neither is carried
            // out.
            try {
                c->execute(change.arg(id.toLongLong()));
                ADD_FAILURE() << "a bulletin of a closed period changed";
            } catch (const core::Error& e) {
                EXPECT_TRUE(e.message().contains(QLatin1String("CTB_ONLINE"))) << e.message().toStdString();
            }
        }
    }
    // Read before GRAVA_INCONSISTENCIA runs, since recording empties a session's list.
    const QList<erpdb::Inconsistency> onFile = fileSession->pendingInconsistencies();
    const QList<erpdb::Inconsistency> onServer = serverSession->pendingInconsistencies();
    // One entry for the update and one for the delete. ASSERT, because the loop below indexes both
    // lists.
    ASSERT_EQ(onServer.size(), 2);
    ASSERT_EQ(onFile.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(onServer[i].key, id.toLongLong());
        EXPECT_EQ(onServer[i].description, onFile[i].description);
        EXPECT_EQ(onServer[i].document, onFile[i].document);
    }
    for (db::Connection* c : {file.get(), conn.get()})
        c->execute(QStringLiteral("BEGIN KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"));
    expectSameTables(*file, *conn, "after recording the refusals");
    // Two empty tables would be equal too; the count shows that both refusals were written.
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO").toDouble(), 2.0);
}

// Only the server's session changes user here. The file's stays with the administrator and
// supplies the reference for the translated message.
TEST_F(ErpServerTest, TheReadOnlyUserCannotWriteAndMessagesFollowTheLanguage) {
    buildBoth(smallDemo());
    serverSession->login(erpdb::demo::kReadOnlyUser);
    try {
        // The condition matches no row, so a check made row by row would never run: the refusal
        // has to come from the user's missing right.
        conn->execute(QStringLiteral("UPDATE KAVRO_PEC.BOLETIM_ABATE SET QTDE_SAIDA_EMPE = 1 WHERE 1 = 0"));
        ADD_FAILURE() << "the read-only user wrote";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01031"))) << e.message().toStdString();
    }
    // the session's language reaches the server's messages
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/kavro_erpdb_en.qm")));
    QCoreApplication::installTranslator(&english);
    // The login follows the installation of the translator, so the session begins with English in
    // place.
    serverSession->login(erpdb::kAdminUser);
    const QString inEnglish =
        conn->scalar("SELECT kavro.pkg_erro.mensagem_erro('ORA-01476: divisor is equal to zero') FROM DUAL").toString();
    const QString unforeseen = conn->scalar("SELECT kavro.pkg_erro.mensagem_erro('boom') FROM DUAL").toString();
    const QString onFile = fileSession->mensagemErro(QStringLiteral("ORA-01476: divisor is equal to zero"));
    // The translator applies to the whole application, so it is taken out once the three messages
    // are in hand. english.translate below asks the object itself and needs no installation.
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(inEnglish, onFile);
    EXPECT_EQ(inEnglish, english.translate("erpdb::Messages", "Divisão por zero."));
    // Guards against the Portuguese source text coming through unchanged.
    EXPECT_NE(inEnglish, QStringLiteral("Divisão por zero."));
    // An unforeseen error keeps its technical text at the end, while the sentence before it is
    // translated and so no longer begins with "Ocorreu".
    EXPECT_TRUE(unforeseen.endsWith(QLatin1String("boom"))) << unforeseen.toStdString();
    EXPECT_FALSE(unforeseen.startsWith(QLatin1String("Ocorreu"))) << unforeseen.toStdString();
}

// The library's own connection (when the host has handed over none) opens a server as it
// opens a file: the server name is the connection string.
TEST_F(ErpServerTest, TheLibrarysOwnConnectionOpensAServer) {
    // No demo options are given: what is created without them is enough for admin to log in.
    erpdb::createServerDatabase(conn->driver(), nullptr, false);
    // The value has an equals sign of its own, so only the first one separates the parameter's
    // name from it.
    const QString server = QStringLiteral("SERVER NAME=dbname=%1").arg(databaseName());
    auto own = erpdb::connect({server, QStringLiteral("USER NAME=admin")});
    EXPECT_EQ(own->scalar("SELECT KAVRO.PKG_KAVRO.GET_EMPRESA FROM DUAL").toString(),
              own->scalar("SELECT MIN(CODIGO_EMPRESA) FROM KAVRO_FIS.EMPRESA").toString());
    own.reset();
    // An unknown user and an unreachable database give different codes, so a caller can tell them
    // apart.
    const std::pair<QStringList, const char*> refused[] = {
        {{server, QStringLiteral("USER NAME=ninguem")}, "ORA-01017"},
        {{QStringLiteral("SERVER NAME=dbname=kavro_no_such_database"), QStringLiteral("USER NAME=admin")}, "ORA-12154"},
    };
    for (const auto& [params, code] : refused) {
        try {
            erpdb::connect(params);
            ADD_FAILURE() << params.join(u' ').toStdString();
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(code))) << e.message().toStdString();
        }
    }
}

// Creates three times in one database: first where no ERP exists, then refused, then forced and
// with demo data.
TEST_F(ErpServerTest, InitRefusesADatabaseThatHoldsTheErpUnlessForced) {
    erpdb::createServerDatabase(conn->driver(), nullptr, false);
    try {
        erpdb::createServerDatabase(conn->driver(), nullptr, false);
        ADD_FAILURE() << "a second init replaced the ERP's schemas";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("--force"))) << e.message().toStdString();
    }
    const erpdb::DemoOptions options = smallDemo();
    const erpdb::DemoSummary sum = erpdb::createServerDatabase(conn->driver(), &options, true);
    // Keeps the comparison below from passing as zero against zero.
    EXPECT_GT(sum.bulletins, 0);
    EXPECT_EQ(conn->scalar("SELECT COUNT(*) FROM KAVRO_PEC.BOLETIM_ABATE").toInt(), sum.bulletins);
}

}  // namespace
