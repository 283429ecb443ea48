// The embedded database with several processes on one file, closing, rights and sizes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"
#include "support/tempdir.h"

using testsupport::ErpFixture;

namespace {

// The day and the company are bound by name, while the last two arguments stay fixed. The COMMIT
// inside the block ends its transaction, so callers do not commit after running it.
const char* const kGenerate =
    "BEGIN\n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, 1, 'P');\n  COMMIT;\nEND;";

// A small demo database file.
QString demoFile(const testsupport::TempDir& dir, int days = 3) {
    const QString path = dir.path(QStringLiteral("w.kdb"));
    erpdb::DemoOptions o;
    // The fixed end date below keeps the data independent of the clock, and the tests ask for
    // bulletins on that very day, 2025-03-07. Changing it means changing those dates too.
    o.days = days;
    o.invoicesPerDay = 4;
    o.until = QDate(2025, 3, 7);
    erpdb::createDatabaseFile(path, &o, false);
    return path;
}

// One user's view of the file: a connection with the ERP session installed on it and a user logged
// in. Member order matters. The connection is declared first because the session is built from it,
// and destruction runs in reverse, so this reference to the session goes before the connection
// closes.
struct Erp {
    explicit Erp(const QString& path, const QString& user = erpdb::kAdminUser)
        : connection(db::SqliteDriver::open(path)), session(erpdb::install(connection)) {
        session->login(user);
    }
    // The cast is unchecked. It holds because the constructor hands the connection a driver from
    // SqliteDriver::open.
    db::SqliteDriver& driver() { return static_cast<db::SqliteDriver&>(connection.driver()); }
    qint64 run(const QString& sql, const QVariantMap& params = {}) { return connection.execute(sql, params); }
    QVariant scalar(const QString& sql, const QVariantMap& params = {}) { return connection.scalar(sql, params); }
    db::Connection connection;
    std::shared_ptr<erpdb::Session> session;
};

// A child process running `work`; its exit code is 0 when work returned without error.
class Child {
public:
    // The child waits for go() before it starts (when gated).
    explicit Child(std::function<void()> work, bool gated = false) {
        // The pipe carries no data; closing its write end is the signal. It is made before fork so
        // that both processes have both ends.
        if (pipe(gate_) != 0) return;
        pid_ = fork();
        // The child gives up its own copy of the write end first. A pipe reports end of file only
        // when no write end is open, so otherwise its read below would wait on itself.
        if (pid_ == 0) {
            ::close(gate_[1]);
            char c;
            // End of file makes read return 0, which lets the work start; a negative result is a
            // failed read and ends the child with code 4.
            if (gated && ::read(gate_[0], &c, 1) < 0) _exit(4);
            int code = 0;
            try {
                work();
            } catch (const core::Error& e) {
                // The parent sees nothing of the exception but the exit code, so the message goes
                // to stderr here. Code 1 stands for a core::Error and code 2 for anything else
                // thrown.
                fprintf(stderr, "%s\n", qPrintable(e.message()));
                code = 1;
            } catch (...) {
                code = 2;
            }
            // _exit skips the exit handlers and static destructors copied from the parent, and
            // keeps the child from returning into the test body and running the rest of it a
            // second time.
            _exit(code);
        }
        ::close(gate_[0]);
    }
    ~Child() {
        // Reaps a child the test did not wait for, for instance when an ASSERT returned early. A
        // code_ of -1 means wait() has not run yet.
        if (pid_ > 0 && code_ < 0) wait();
    }
    // Setting the descriptor to -1 records that the gate is open, so wait() does not close the
    // same number again after it may have been reused.
    void go() {
        ::close(gate_[1]);
        gate_[1] = -1;
    }
    int wait() {
        // A child still held at its gate would never exit, so waiting opens the gate first. For a
        // child that was not gated this just closes the unused descriptor.
        if (gate_[1] >= 0) go();
        int status = 0;
        waitpid(pid_, &status, 0);
        // A child killed by a signal has no exit status. It gets 100, which differs from the codes
        // the child itself sets, 0, 1, 2 and 4.
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        return code_;
    }

private:
    pid_t pid_ = -1;
    int gate_[2] = {-1, -1};
    int code_ = -1;
};

// A file the child writes when it holds what it was asked to hold.
bool waitForFile(const QString& path) {
    // Polls every 50 ms up to 600 times, so it gives up after about 30 seconds. The result comes
    // from one last look at the disk, and callers must check it if they depend on the file.
    for (int i = 0; i < 600 && !QFileInfo::exists(path); ++i) usleep(50000);
    return QFileInfo::exists(path);
}

// Lists the files SQLite keeps beside a database, which add a hyphen and a suffix to its name,
// such as w.kdb-wal. The pattern leaves out the database itself and other files in the directory.
QStringList logFiles(const QString& path) {
    const QFileInfo fi(path);
    return QDir(fi.absolutePath()).entryList({fi.fileName() + QStringLiteral("-*")}, QDir::Files);
}

}  // namespace

// Closing finalises every statement the session prepared and leaves one file that holds
// every committed row.
TEST(ErpSafety, ClosingLeavesOneSelfContainedFile) {
    testsupport::TempDir dir;
    const QString path = demoFile(dir);
    // Declared outside the block so that the count outlives the connection that made it.
    qint64 made = 0;
    {
        Erp erp(path);
        erp.run(QString::fromLatin1(kGenerate), {{"DATA", QDate(2025, 3, 7).startOfDay()}, {"EMPRESA", 1}});
        made = erp.scalar("select count(*) from kavro_pec.boletim_abate where data = :d",
                          {{"d", QDate(2025, 3, 7).startOfDay()}})
                   .toLongLong();
        ASSERT_GT(made, 0);
        EXPECT_FALSE(logFiles(path).isEmpty());  // the log is there while the file is open
    }
    // SQLite folds the log into the database and removes it when the last connection closes. A
    // statement left unfinalised would keep the connection open, and the log with it.
    EXPECT_EQ(logFiles(path), QStringList{});
    const QString copy = dir.path(QStringLiteral("copy.kdb"));
    // Copies the main file alone. Rows that were still in a log would be absent from the copy, and
    // the count below would differ.
    ASSERT_TRUE(QFile::copy(path, copy));
    Erp again(copy);
    EXPECT_EQ(again.scalar("select count(*) from kavro_pec.boletim_abate where data = :d",
                           {{"d", QDate(2025, 3, 7).startOfDay()}})
                  .toLongLong(),
              made);
}

// Three clerks generating at once: each block waits for the write lock, none fails.
TEST(ErpSafety, ThreeProcessesGenerateSideBySide) {
    testsupport::TempDir dir;
    const QString path = demoFile(dir, 6);
    int companies = 0;
    {
        // This connection closes before the clerks are forked, because an SQLite connection must
        // not be carried across a fork.
        Erp erp(path);
        companies = erp.scalar("select count(*) from kavro_fis.empresa").toInt();
        // The count is also the divisor in the clerks' choice of company, so zero has to stop the
        // test here.
        ASSERT_GT(companies, 0);
        // With no bulletin on that day at the start, those counted at the end are the clerks'
        // work.
        ASSERT_EQ(erp.scalar("select count(*) from kavro_pec.boletim_abate where data = :d",
                             {{"d", QDate(2025, 3, 7).startOfDay()}})
                      .toInt(),
                  0);
    }
    // Held by pointer because a growing vector of Child would copy its elements and destroy the
    // old ones, and that destructor opens the gate and waits.
    std::vector<std::unique_ptr<Child>> clerks;
    for (int c = 0; c < 3; ++c) {
        clerks.push_back(std::make_unique<Child>(
            [path, c, companies] {
                // Opened inside the child, so each process has its own connection and session.
                Erp e(path);
                for (int round = 0; round < 3; ++round)
                    for (int day = 2; day <= 7; ++day) {
                        // read first, as the screen does, then generate
                        e.scalar("select count(*) from kavro_pec.boletim_abate");
                        try {
                            // The company runs from 1 to companies. With two companies, clerk 0 on
                            // day 2 in round 0 gets 1 + 2 % 2 = 1 and clerk 1 gets 1 + 3 % 2 = 2.
                            // Clerk 0 in round 1 also gets 2, so the same day and company come up
                            // again from different clerks.
                            e.run(QString::fromLatin1(kGenerate), {{"DATA", QDate(2025, 3, day).startOfDay()},
                                                                   {"EMPRESA", 1 + (c + day + round) % companies}});
                        } catch (const core::Error& error) {
                            // the routine's own answer for a company without slaughter that day
                            if (!error.message().startsWith(QLatin1String("ORA-20001"))) throw;
                        }
                        e.scalar("select kavro_pec.sq_boletim_abate.nextval from dual");
                    }
            },
            true));
    }
    // wait() blocks on one child, so all the gates are opened before the first wait.
    for (auto& c : clerks) c->go();
    for (auto& c : clerks) EXPECT_EQ(c->wait(), 0);
    Erp erp(path);
    EXPECT_GT(erp.scalar("select count(*) from kavro_pec.boletim_abate where data = :d",
                         {{"d", QDate(2025, 3, 7).startOfDay()}})
                  .toLongLong(),
              0);
    // Each bulletin once: no number given twice.
    EXPECT_EQ(erp.scalar("select count(*) from (select codigo_empresa, ano, numero, id_grupo_especie, tipo_abate, "
                         "count(*) from kavro_pec.boletim_abate group by codigo_empresa, ano, numero, "
                         "id_grupo_especie, tipo_abate having count(*) > 1)")
                  .toInt(),
              0);
}

// Logging in and reading while another process holds a write transaction; a write that
// waits longer than the timeout says so in the user's words.
TEST(ErpSafety, ReadingNeverWaitsForAWriterAndABusyWriteSaysSo) {
    testsupport::TempDir dir;
    const QString path = demoFile(dir, 1);
    const QString holding = dir.path(QStringLiteral("holding")), release = dir.path(QStringLiteral("release"));
    // The fork happens before this test opens a connection of its own. The lambda may capture by
    // reference because the child works on its copy of the parent's memory.
    Child writer([&] {
        Erp e(path);
        e.driver().startTransaction();
        // This change stays uncommitted until the rollback, so the write lock is held throughout
        // and other connections must go on seeing the old description.
        e.run("update kavro_pec.grupo_especie set descricao = 'OCUPADO' where id_grupo_especie = 1");
        // The empty file is the signal, and it must come after the update: earlier, the parent
        // could start before the lock was taken.
        QFile(holding).open(QIODevice::WriteOnly);
        // If the parent fails and never creates the file, the wait runs out after about 30 seconds
        // and the writer still rolls back and exits.
        waitForFile(release);
        e.driver().rollback();
    });
    ASSERT_TRUE(waitForFile(holding));
    {
        // Erp is not used here because its constructor installs and logs in at once. The short
        // timeout has to be set before those steps, so that they run under it as well.
        db::Connection c(db::SqliteDriver::open(path));
        auto& driver = static_cast<db::SqliteDriver&>(c.driver());
        driver.setBusyTimeout(300);
        auto s = erpdb::install(c);
        s->login(QStringLiteral("CONSULTA"));
        c.execute("BEGIN KAVRO.SET_NLS_PARAMETERS; KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        // A null flag counts as 0 through nvl, so the expected 1 means that this user's insert
        // right really is withdrawn.
        EXPECT_EQ(c.scalar("select nvl(kavro.pkg_kavro.get_NO_INSERT, 0) from dual").toInt(), 1);
        EXPECT_NE(c.scalar("select descricao from kavro_pec.grupo_especie where id_grupo_especie = 1").toString(),
                  QStringLiteral("OCUPADO"));
        // Changes the user on the same session. The refusal wanted next is the one for a busy
        // database, not one for missing rights.
        s->login(erpdb::kAdminUser);
        try {
            c.execute(QString::fromLatin1(kGenerate), {{"DATA", QDate(2025, 3, 7).startOfDay()}, {"EMPRESA", 1}});
            ADD_FAILURE() << "generated while another session was writing";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-00054"))) << qPrintable(e.message());
            // The driver's message keeps its ORA code for programs to test; mensagemErro turns it
            // into the text shown to the user. Both are compared as std::string so that a mismatch
            // prints readably.
            EXPECT_EQ(s->mensagemErro(e.message()).toStdString(),
                      QStringLiteral("O banco de dados está ocupado com a gravação de outro usuário. "
                                     "Aguarde alguns instantes e tente novamente.")
                          .toStdString());
        }
    }
    // Created after the block above has closed its connection, so the lock was held for all of its
    // statements.
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_EQ(writer.wait(), 0);
}

// The user's rights hold for every statement the host's connection sends; the server's
// routines and the ERP's own bookkeeping are not the user's writes.
TEST(ErpSafety, WritesFollowTheUsersRights) {
    ErpFixture erp;
    erp.addCompany({});
    // LEITOR has all three rights withdrawn and SEMEXCLUIR just the right to delete, so the table
    // below can show that each right is judged on its own.
    erp.addUser({.login = "LEITOR", .noInsert = 1, .noUpdate = 1, .noDelete = 1});
    erp.addUser({.login = "SEMEXCLUIR", .noDelete = 1});
    erp.reopen("LEITOR");
    struct Case {
        const char* user;
        const char* sql;
        bool refused;
    };
    // The cases run in order and build on each other: row 78 is inserted, updated and then kept
    // from deletion. The update inside begin and end shows that a block is no way round the user's
    // rights, and the two kavro_session statements are the bookkeeping that stays open to LEITOR.
    const Case cases[] = {
        {"LEITOR", "insert into kavro_pec.grupo_especie (id_grupo_especie, descricao) values (77, 'X')", true},
        {"LEITOR", "update kavro_pec.grupo_especie set descricao = 'X'", true},
        {"LEITOR", "delete kavro_pec.grupo_especie", true},
        {"LEITOR", "begin update kavro_pec.grupo_especie set descricao = 'X'; end;", true},
        {"LEITOR", "delete kavro.kavro_session where name like '*BDE*%'", false},
        {"LEITOR", "insert into kavro.kavro_session (name, n_value) values ('*BDE*X', 1)", false},
        {"SEMEXCLUIR", "insert into kavro_pec.grupo_especie (id_grupo_especie, descricao) values (78, 'Y')", false},
        {"SEMEXCLUIR", "update kavro_pec.grupo_especie set descricao = 'Y' where id_grupo_especie = 78", false},
        {"SEMEXCLUIR", "delete kavro_pec.grupo_especie where id_grupo_especie = 78", true},
    };
    for (const Case& c : cases) {
        erp.session().login(QString::fromLatin1(c.user));
        // The count shows a row added or removed, and the joined descriptions show an update that
        // leaves the count alone. Both are compared after a refusal.
        const qint64 before = erp.count("KAVRO_PEC.GRUPO_ESPECIE");
        const QVariant names = erp.scalar("SELECT group_concat(DESCRICAO) FROM \"KAVRO_PEC.GRUPO_ESPECIE\"");
        try {
            erp.connection().execute(QString::fromLatin1(c.sql));
            EXPECT_FALSE(c.refused) << c.user << ": " << c.sql;
        } catch (const core::Error& e) {
            EXPECT_TRUE(c.refused) << c.user << ": " << c.sql << ": " << qPrintable(e.message());
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01031: insufficient privileges")))
                << qPrintable(e.message());
            EXPECT_EQ(erp.count("KAVRO_PEC.GRUPO_ESPECIE"), before);
            EXPECT_EQ(erp.scalar("SELECT group_concat(DESCRICAO) FROM \"KAVRO_PEC.GRUPO_ESPECIE\""), names);
        }
    }
    // The server's routines write as their owner.
    erp.session().login("LEITOR");
    // Gives the routine a slaughter to report on that day; without one it answers with ORA-20001.
    // LEITOR, who may not insert, then runs it and the bulletin is still written.
    erp.addPurchase({.day = QDate(2025, 3, 5), .items = {{.species = ErpFixture::kBoi}}});
    erp.connection().execute(QString::fromLatin1(kGenerate), {{"DATA", QDate(2025, 3, 5).startOfDay()}, {"EMPRESA", 1}});
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1);
}

// Declared sizes hold whatever writes the row: the host's statements and native ones.
TEST(ErpSafety, DeclaredSizesHold) {
    ErpFixture erp;
    erp.addCompany({});
    const qint64 b = erp.addBulletin({.day = QDate(2025, 3, 5)});
    const qint64 cert = erp.addCertificate(b, 1, "SP", 10);
    struct Case {
        QString sql;
        QVariantMap params;
        const char* error;  // null: accepted
    };
    // The assignment replaces %1, so the update cases differ just in column and value.
    const QString upd = QStringLiteral("update kavro_pec.boletim_abate_certificado set %1 where id_boletim_abate_certificado = :id");
    // Texts of 21 and more characters break the limit of 20, accented or not. For the number,
    // -1e13 needs fourteen digits before the point and is refused, while 9999999999999.994 rounds
    // to 9999999999999.99, thirteen digits, and passes. The sign does not matter.
    const QList<Case> cases = {
        {upd.arg("numero_certificado = :v"), {{"v", QString(20, u'9')}}, nullptr},
        {upd.arg("numero_certificado = :v"), {{"v", QString(92, u'9')}}, "ORA-12899"},
        {upd.arg("numero_certificado = :v"), {{"v", QString(21, u'Ã')}}, "ORA-12899"},
        {upd.arg("valor_credito = :v"), {{"v", 99999999999.99}}, nullptr},
        {upd.arg("valor_credito = :v"), {{"v", 1e20}}, "ORA-01438"},
        {upd.arg("valor_credito = :v"), {{"v", -1e13}}, "ORA-01438"},
        {upd.arg("valor_credito = :v"), {{"v", 9999999999999.994}}, nullptr},
        {"insert into kavro_pec.boletim_abate_certificado (id_boletim_abate_certificado, id_boletim_abate, "
         "numero_certificado) values (9001, :b, :v)",
         {{"b", b}, {"v", QString(30, u'X')}},
         "ORA-12899"},
    };
    for (const Case& c : cases) {
        QVariantMap params = c.params;
        // The insert case has no :id, so the certificate's key is bound just for statements that
        // name it.
        if (c.sql.contains(QLatin1String(":id"))) params.insert("id", cert);
        try {
            erp.connection().execute(c.sql, params);
            EXPECT_EQ(c.error, nullptr) << qPrintable(c.sql) << " " << qPrintable(params.value("v").toString());
        } catch (const core::Error& e) {
            // Stops here for a case that should have been accepted, before its null pointer is
            // used as the expected text.
            ASSERT_NE(c.error, nullptr) << qPrintable(e.message());
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.error))) << qPrintable(e.message());
        }
    }
    // The refused insert of row 9001 left nothing behind; the one row is the fixture's
    // certificate.
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"), 1);
    try {
        // Goes to SQLite under the table's native name, so the limit has to sit in the database
        // itself and not just in the handling of the host's statements.
        erp.exec("UPDATE \"KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO\" SET NUMERO_CERTIFICADO = ?1", {QString(21, u'1')});
        ADD_FAILURE() << "a native update stored 21 characters in VARCHAR2(20)";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(
            "ORA-12899: value too large for column \"KAVRO_PEC\".\"BOLETIM_ABATE_CERTIFICADO\".\"NUMERO_CERTIFICADO\"")))
            << qPrintable(e.message());
    }
}
