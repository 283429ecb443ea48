// kavro-erp: the host's session rows and the batch commands, run as the staff run them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include "erpdb/erpdb.h"
#include "host/cli.h"
#include "host/hostsession.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"
#include "support/tempdir.h"

using testsupport::ErpFixture;

namespace {

// Carries one run of the executable from kavroErp to the assertions. The defaults describe a run
// that gave no exit code yet; crashed is kept apart from code because an exit code means something
// only after a normal exit.
struct Outcome {
    int code = -1;
    bool crashed = false;
    QString out, err;
};

// Starts the real executable with the given arguments, gives it up to two minutes and collects
// both output streams. They are read separately, so a test can demand exact text on standard
// output while looking for a message on standard error. Both are decoded as UTF-8, which the
// accented names in the expected texts depend on.
Outcome kavroErp(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KAVRO_ERP_EXE), args);
    p.waitForFinished(120000);
    Outcome r;
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Gives the SHA-256 of the whole content, so that a hash taken before a command and one taken
// after it tell whether the file changed. A file that cannot be opened gives an empty array
// instead of a hash.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// The text alone decides the type. Numbers become doubles even when whole, a date without a time
// gets midnight, and an empty text becomes an invalid QVariant. Whatever only resembles a value
// stays text: 30 February, a decimal comma, or the word nan, which a plain conversion to double
// would accept.
TEST(HostValues, ParamValuesAreTyped) {
    struct Case {
        QString text;
        QVariant expected;
    };
    const Case cases[] = {
        {"12", 12.0},
        {"-0.29", -0.29},
        {"3.5", 3.5},
        {"2025-03-05", QDateTime(QDate(2025, 3, 5), QTime(0, 0))},
        {"2025-03-05 14:07:09", QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9))},
        {"2025-02-30", "2025-02-30"},
        {"P", "P"},
        {"3,5", "3,5"},
        {"nan", "nan"},
        {"", QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant v = host::parseParamValue(c.text);
        // Compared on its own because QVariant's equality treats an int 12 and a double 12.0 as
        // equal, so the value check alone would miss a wrong numeric type.
        EXPECT_EQ(v.typeId(), c.expected.typeId()) << qPrintable(c.text);
        EXPECT_EQ(v, c.expected) << qPrintable(c.text);
    }
}

// A printed value has to fit one cell of a tab-separated line. Tab, newline and backslash are
// therefore escaped, and a blob shows only its size, 4 bytes for BM12. Doubles get the digits
// needed to read them back, so 0.1 + 0.2 shows its 17 digits while 12.0 is plain 12, and negative
// zero loses its sign.
TEST(HostValues, PrintedValues) {
    struct Case {
        QVariant value;
        QString expected;
    };
    const Case cases[] = {
        {3.5, "3.5"},
        {12.0, "12"},
        {-0.29, "-0.29"},
        {-0.0, "0"},
        {2025.0, "2025"},
        {0.1 + 0.2, "0.30000000000000004"},
        {QVariant(), ""},
        {QDateTime(QDate(2025, 3, 5), QTime(0, 0)), "2025-03-05 00:00:00"},
        {QStringLiteral("A\tB\nC\\D"), "A\\tB\\nC\\\\D"},
        {QStringLiteral("FRIGORÍFICO"), "FRIGORÍFICO"},
        {QByteArray("BM12"), "[BLOB 4 bytes]"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::formatValue(c.value), c.expected) << qPrintable(c.expected);
}

// "*BDE*" + each connection parameter, then LANGUAGE and DEFAULT COMPANY, in N_VALUE
// order; writing again replaces them and leaves other rows alone.
TEST(HostSession, WritesTheSessionRows) {
    ErpFixture erp;
    erp.addCompany({.code = 1});
    erp.addCompany({.code = 3});
    erp.addUser({.login = "operador", .companies = {3}});
    // Has no *BDE* prefix, so both writes must leave it as it is.
    erp.insert("KAVRO.KAVRO_SESSION", {{"NAME", "OUTRA"}, {"C_VALUE", "X"}, {"N_VALUE", 0}});
    // Carries the prefix but a name the session does not write, so it can disappear only if the
    // old rows are deleted by prefix and not merely overwritten name by name.
    erp.insert("KAVRO.KAVRO_SESSION", {{"NAME", "*BDE*VELHA"}, {"C_VALUE", "Y"}, {"N_VALUE", 9}});
    auto host = host::HostSession::open(erp.path());
    host->login("operador");
    // Two writes with different arguments: the second must replace the rows of the first, not add
    // to them. The LANGUAGE row shows which one won, 3 and not 2.
    host->writeSessionRows(2);
    host->writeSessionRows(3);
    const auto rows = erp.rows("SELECT NAME, C_VALUE, N_VALUE FROM \"KAVRO.KAVRO_SESSION\" ORDER BY N_VALUE");
    // The seven session rows are numbered 1 to 7 without gaps, after the untouched row at 0. The
    // user name is in capitals although the login was given in small letters, and the default
    // company is 3, the only one the user was given.
    const QList<QStringList> expected = {
        {"OUTRA", "X", "0"},
        {"*BDE*SERVER NAME", QFileInfo(erp.path()).absoluteFilePath(), "1"},
        {"*BDE*USER NAME", "OPERADOR", "2"},
        {"*BDE*OPEN MODE", "READ/WRITE", "3"},
        {"*BDE*SQLPASSTHRU MODE", "SHARED AUTOCOMMIT", "4"},
        {"*BDE*ENABLE BCD", "FALSE", "5"},
        {"*BDE*LANGUAGE", "3", "6"},
        {"*BDE*DEFAULT COMPANY", "3", "7"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes expected by the row number
    // of rows.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].toString(), expected[i][0]) << i;
        EXPECT_EQ(rows[i][1].toString(), expected[i][1]) << i;
        EXPECT_EQ(rows[i][2].toInt(), expected[i][2].toInt()) << i;
    }
}

// Each path must make HostSession::open throw a core::Error that names the reason, and the files
// must come out untouched. The cases go from no file at all, through a text file and an empty one,
// to a working SQLite database with foreign tables and finally a folder.
TEST(HostSession, RefusesWhatIsNotAnErpDatabase) {
    testsupport::TempDir dir;
    QFile text(dir.path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database\n");
    text.close();
    // SQLite itself accepts a file of zero bytes as a new, empty database, so the refusal has to
    // come from a check made before the engine starts to write.
    QFile empty(dir.path("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The rollback journal is set explicitly, so that a switch to WAL by the refused open would
    // alter the file header and show up in the hash.
    db::SqliteDriver::open(dir.path("other.db"), true)->executeScript("PRAGMA journal_mode=DELETE; CREATE TABLE T (A NUMBER)");
    const QByteArray otherBefore = fileHash(dir.path("other.db"));
    struct Case {
        QString file;
        const char* says;
    };
    const Case cases[] = {
        // In the shell's source language: no catalog is installed here.
        {dir.path("missing.db"), "não existe"},
        {dir.path("notes.txt"), "não é um arquivo de banco de dados"},
        {dir.path("empty.db"), "não é um arquivo de banco de dados"},
        {dir.path("other.db"), "não é um banco de dados do Kavro ERP"},
        {dir.path(""), "não é um arquivo."},
    };
    for (const Case& c : cases) {
        try {
            host::HostSession::open(c.file);
            // Reached only when open did not throw.
            ADD_FAILURE() << "opened " << qPrintable(c.file);
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << qPrintable(e.message());
        }
    }
    // Nothing was written to the files it refused.
    EXPECT_EQ(QFileInfo(dir.path("empty.db")).size(), 0);
    EXPECT_EQ(fileHash(dir.path("other.db")), otherBefore);
    // SQLite puts these two files beside a database that it uses in WAL mode, so finding one would
    // show that a refused database had been opened that way.
    EXPECT_EQ(QDir(dir.path("")).entryList({"*-wal", "*-shm"}, QDir::Files), QStringList{});
}

// The exit code separates two kinds of failure: 2 when the command line itself is wrong, 1 when
// the command was understood but could not be carried out. The cases pair each code with a part of
// the message expected on standard error.
TEST(HostCli, UsageAndBadInput) {
    testsupport::TempDir dir;
    QFile text(dir.path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello\n");
    text.close();
    const QString erp = dir.path("erp.db");
    // A real ERP database, so that the cases using it fail for the argument or statement under
    // test and not for the file.
    ASSERT_EQ(kavroErp({"init", "--db", erp, "--empty"}).code, 0);
    const QString plain = dir.path("plain.db");
    // Has a table but no ERP users, which is what the --user case on this file runs into.
    db::SqliteDriver::open(plain, true)->executeScript("CREATE TABLE T (A NUMBER)");
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    // The range case with 10 days until 1900-01-05 has a valid end date, but counting the end day
    // it would begin on 1899-12-27, before the first day allowed. Blank statements are refused
    // wherever they stand, even after a good one.
    const Case cases[] = {
        {{"frobnicate"}, 2, "unknown command"},
        {{"init", "--db", dir.path("x.db")}, 2, "exactly one of --empty and --demo"},
        {{"init", "--db", dir.path("x.db"), "--empty", "--days", "3"}, 2, "go with --demo"},
        {{"init", "--db", dir.path("x.db"), "--demo", "--days", "-3"}, 2, "positive whole number"},
        {{"init", "--db", dir.path("x.db"), "--demo", "--until", "2025-13-01"}, 2, "YYYY-MM-DD"},
        {{"init", "--db", dir.path("x.db"), "--demo", "--until", "0001-01-02"}, 2, "from 1900-01-01 to 9999-12-31"},
        {{"init", "--db", dir.path("x.db"), "--demo", "--days", "10", "--until", "1900-01-05"}, 2, "starts before"},
        {{"sql", "--db", erp, ""}, 2, "not an empty text"},
        {{"sql", "--db", erp, "select 1 from dual", "  "}, 2, "not an empty text"},
        {{"sql", "--db", erp, "begin kavro.nao_existe; end;"}, 1, "PLS-00201"},
        {{"sql", "--db", erp}, 2, "at least one statement"},
        {{"sql", "--db", erp, "--param", "X", "select 1 from dual"}, 2, "NAME=VALUE"},
        {{"sql", "--db", dir.path("missing.db"), "select 1 from dual"}, 1, "does not exist"},
        {{"sql", "--db", dir.path("notes.txt"), "select 1 from dual"}, 1, "is not a database file"},
        {{"sql", "--db", erp, "--user", "ninguem", "select 1 from dual"}, 1, "ninguem"},
        {{"sql", "--db", plain, "--user", "admin", "select 1 from dual"}, 1, "--user needs one"},
    };
    for (const Case& c : cases) {
        const Outcome r = kavroErp(c.args);
        EXPECT_FALSE(r.crashed) << qPrintable(c.args.join(' '));
        EXPECT_EQ(r.code, c.code) << qPrintable(c.args.join(' ')) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
        // A failed command must report in exactly one line. Usage errors are left out of this
        // check, so they may print more.
        if (c.code == 1) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << qPrintable(r.err);  // one line
        }
    }
}

TEST(HostCli, InitRefusesToOverwrite) {
    testsupport::TempDir dir;
    const QString erp = dir.path("erp.db");
    // The end day counts, so 3 days until 2025-03-10 cover the 8th, 9th and 10th, which is the
    // period the output line must name.
    Outcome r = kavroErp({"init", "--db", erp, "--demo", "--days", "3", "--invoices-per-day", "2", "--until", "2025-03-10"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.startsWith(erp + ": demo ERP database: 2025-03-08 to 2025-03-10")) << qPrintable(r.out);
    EXPECT_EQ(r.out.count(u'\n'), 1);
    // Taken after the first init has ended. The refused init must leave this hash as it is, and
    // the one with --force must change it.
    const QByteArray before = fileHash(erp);
    r = kavroErp({"init", "--db", erp, "--empty"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("already exists"))) << qPrintable(r.err);
    EXPECT_EQ(fileHash(erp), before);
    r = kavroErp({"init", "--db", erp, "--empty", "--force"});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_NE(fileHash(erp), before);
    // Listing the whole folder, hidden files included, shows that neither a temporary nor a
    // journal file stays beside the database.
    EXPECT_EQ(QDir(QFileInfo(erp).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"erp.db"});
}

// Killed at any moment, init leaves either no database or a whole one; the next init
// clears what the killed one left behind.
TEST(HostCli, KilledInitLeavesNoHalfDatabase) {
    testsupport::TempDir dir;
    const QString erp = dir.path("erp.db");
    // Large on purpose: 120 days of 40 invoices give 4800 orders, enough work for a kill to land
    // in the middle of it.
    const QStringList args = {"init", "--db", erp, "--demo", "--days", "120", "--invoices-per-day", "40",
                              "--until", "2025-03-10"};
    // Kills are timed from the moment the temporary appears, not from the start of the
    // process: a loaded machine may take longer than any fixed delay just to start it.
    int interrupted = 0;
    // Zero kills as soon as the temporary is seen; the longer delays aim at later stages of the
    // work. A run that finishes first is accepted too, and is then checked as a complete database.
    for (int delayMs : {0, 200, 500}) {
        // An earlier round may have finished, and without --force init refuses a path that already
        // exists.
        QFile::remove(erp);
        QProcess p;
        p.start(QStringLiteral(KAVRO_ERP_EXE), args);
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The name carries the process id, so a temporary left by a killed round cannot be
        // mistaken for the one this process creates.
        const QString temp = erp + QStringLiteral(".init-%1.tmp").arg(p.processId());
        // Polls every 2 ms and gives up when the process has ended or 30 seconds have passed, so
        // an init that fails at once does not hang the test.
        while (!QFileInfo::exists(temp) && p.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::msleep(2);
        ASSERT_TRUE(QFileInfo::exists(temp)) << "init never created its temporary; delay " << delayMs;
        QThread::msleep(delayMs);
        // The process gets no chance to clean up after itself, unlike with a polite request to
        // terminate.
        p.kill();
        p.waitForFinished();
        // The final name must appear only once the work is complete. Its absence therefore means
        // an interrupted run, and its presence obliges the file to pass the checks for a whole
        // database below.
        if (!QFileInfo::exists(erp)) {
            // Interrupted: only the temporary is left, for the next init to clear.
            ++interrupted;
            EXPECT_TRUE(QFileInfo::exists(temp)) << delayMs;
            continue;
        }
        // It finished before the kill: the database is whole.
        auto driver = db::SqliteDriver::open(erp);
        ASSERT_TRUE(erpdb::isErpDatabase(*driver));
        auto st = driver->prepareNative("SELECT COUNT(*) FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\"");
        st->execute();
        ASSERT_TRUE(st->fetch());
        // One order per invoice: 120 days times 40 gives 4800. A smaller count would mean that the
        // final name was given to unfinished work.
        EXPECT_EQ(st->value(0).toInt(), 120 * 40) << delayMs;
    }
    // The first kill came as soon as the temporary existed: it was interrupted.
    ASSERT_GT(interrupted, 0);
    // Needs --force because the last round may have left a finished database. The listing that
    // follows must show erp.db alone, so this one run has to clear the temporaries of all the
    // killed rounds.
    const Outcome r = kavroErp({"init", "--db", erp, "--empty", "--force"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(QDir(QFileInfo(erp).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"erp.db"});
}

// Follows several statements through one call: their output, the point where an error stops them
// and what stays stored. Later calls are separate processes, so what they read is what really
// reached the file.
TEST(HostCli, SqlPrintsRowsAndStopsAtTheFirstError) {
    testsupport::TempDir dir;
    const QString erp = dir.path("erp.db");
    ASSERT_EQ(kavroErp({"init", "--db", erp, "--demo", "--days", "3", "--invoices-per-day", "4", "--until",
                        "2025-03-10"})
                  .code,
              0);
    // Each query prints a line of column names in capitals, then its rows, with tabs between the
    // values. The empty text prints as nothing between two tabs, and the second query follows
    // without a blank line.
    Outcome r = kavroErp({"sql", "--db", erp,
                      "select 3.5 a, 12 b, -0.29 c, '' d, to_date('05/03/2025', 'DD/MM/YYYY') e from dual",
                      "select razao_social from kavro_fis.empresa where codigo_empresa = :c", "--param", "c=1"});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("A\tB\tC\tD\tE\n3.5\t12\t-0.29\t\t2025-03-05 00:00:00\n"
                                    "RAZAO_SOCIAL\nFRIGORÍFICO KAVRO LTDA\n"));

    // Of the four statements the insert prints nothing, the first select prints one row, the third
    // names a table that does not exist and the delete must not be reached. The tab and newline
    // bound to d come back escaped, and the empty z counts as null, as in Oracle, so nvl returns
    // nulo.
    r = kavroErp({"sql", "--db", erp, "--param", "id=9", "--text", "d=A\tB\nC", "--text", "z=",
                  "insert into kavro_pec.grupo_especie (id_grupo_especie, descricao) values (:id, :d)",
                  "select descricao, nvl(:z, 'nulo') z from kavro_pec.grupo_especie where id_grupo_especie = :id",
                  "select * from kavro_pec.nao_existe",
                  "delete kavro_pec.grupo_especie where id_grupo_especie = :id"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QStringLiteral("DESCRICAO\tZ\nA\\tB\\nC\tnulo\n"));
    EXPECT_TRUE(r.err.startsWith(QLatin1String("ORA-00942"))) << qPrintable(r.err);
    // What ran before the error stays done; what came after did not run.
    r = kavroErp({"sql", "--db", erp, "select count(*) n from kavro_pec.grupo_especie where id_grupo_especie = 9"});
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n"));

    // The screens' generation block on the demo's last day, as a read-only user may not
    // change anything else.
    r = kavroErp({"sql", "--db", erp, "--param", "DATA=2025-03-10", "--param", "EMPRESA=1", "--param", "G=1",
                  "--text", "T=P",
                  "BEGIN\n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, :G, :T);\n  COMMIT;\nEND;",
                  "select count(*) n from kavro_pec.boletim_abate where data = :DATA and codigo_empresa = :EMPRESA"});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.startsWith(QLatin1String("N\n"))) << qPrintable(r.out);
    // Skips the header, the two characters N and newline, to reach the number. The exact count
    // depends on the demo data, so only a positive one is required.
    EXPECT_GT(r.out.mid(2).trimmed().toInt(), 0) << qPrintable(r.out);

    // Any other SQLite database: the dialect without the ERP's routines.
    const QString plain = dir.path("plain.db");
    db::SqliteDriver::open(plain, true)->executeScript("CREATE TABLE T (A NUMBER); INSERT INTO T VALUES (2.5)");
    // nvl and decode are Oracle functions that SQLite lacks, so a correct row shows the dialect at
    // work on a database without ERP tables.
    r = kavroErp({"sql", "--db", plain, "select nvl(a, 0) a, decode(a, 2.5, 'x') b from t"});
    EXPECT_EQ(r.out, QStringLiteral("A\tB\n2.5\tx\n")) << qPrintable(r.err);

    // The flag get_NO_INSERT returns 1 for this user, which marks the session as read-only before
    // the write below is tried.
    r = kavroErp({"sql", "--db", erp, "--user", "consulta",
                  "select nvl(kavro.pkg_kavro.get_NO_INSERT,0) no_insert, kavro.pkg_kavro.get_empresa empresa from dual"});
    EXPECT_EQ(r.out, QStringLiteral("NO_INSERT\tEMPRESA\n1\t1\n")) << qPrintable(r.err);

    // A read-only user's write is refused by the database itself, nothing changed.
    r = kavroErp({"sql", "--db", erp, "--user", "consulta", "update kavro_pec.grupo_especie set descricao = 'X'"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("ORA-01031: insufficient privileges"))) << qPrintable(r.err);
    r = kavroErp({"sql", "--db", erp, "select count(*) n from kavro_pec.grupo_especie where descricao = 'X'"});
    EXPECT_EQ(r.out, QStringLiteral("N\n0\n")) << qPrintable(r.err);
}

// Another process that takes itself for the last user removes the log under an open
// connection (this process's locks were dropped by a descriptor of the file closed outside
// the engine): what the connection writes then fails, and nothing is reported as saved.
TEST(HostSession, ALogRemovedByAnotherProcessFailsLoudly) {
    // Runs two parties on one file: this process keeps a session open while kavroErp comes and
    // goes as the other process. The order of the steps matters, since each run of the other
    // process shows whether it still notices the open session.
    testsupport::TempDir dir;
    const QString erp = dir.path("erp.kdb");
    ASSERT_EQ(kavroErp({"init", "--db", erp, "--demo", "--days", "1", "--invoices-per-day", "2", "--until",
                        "2025-03-07"})
                  .code,
              0);
    auto shell = host::HostSession::open(erp);
    shell->login("ADMIN");
    const QString update = QStringLiteral("update kavro_pec.grupo_especie set descricao = :d where id_grupo_especie = 1");
    shell->connection().execute(update, {{"d", "ANTES"}});
    // Nothing in the process reads the file outside the engine: another process's use
    // leaves the log alone.
    ASSERT_EQ(erpdb::inspectFile(erp), erpdb::FileKind::Database);
    EXPECT_EQ(kavroErp({"sql", "--db", erp, "select 1 from dual"}).code, 0);
    // In WAL mode the last connection to close folds the log into the database and deletes it. The
    // log still being here proves that the other process saw this session's locks.
    ASSERT_TRUE(QFileInfo::exists(erp + "-wal"));
    // The last write made while the log is in place, and so the value that must be found at the
    // end.
    shell->connection().execute(update, {{"d", "DURANTE"}});

    {
        // POSIX drops all of a process's locks on a file when any of its descriptors for that file
        // is closed. The end of this block therefore strips the open session of its locks, though
        // the engine is not told.
        QFile f(erp);  // what a file dialog's type guess did
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        f.read(16);
    }
    // With no locks to see, this run takes itself for the last user: it moves DURANTE into the
    // database file and deletes the log on closing.
    EXPECT_EQ(kavroErp({"sql", "--db", erp, "select 1 from dual"}).code, 0);
    ASSERT_FALSE(QFileInfo::exists(erp + "-wal"));  // the other process removed the log
    // A single update and a block with its own COMMIT, so that both ways of saving are shown to
    // fail.
    const QStringList writes = {
        update,
        "BEGIN\n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, 1, 1, 'P');\n  COMMIT;\nEND;",
    };
    for (const QString& w : writes) {
        try {
            // One set of values serves both statements; each uses only the name it contains.
            shell->connection().execute(w, {{"d", "DEPOIS"}, {"DATA", QDate(2025, 3, 7).startOfDay()}});
            ADD_FAILURE() << "reported as saved into a removed log: " << qPrintable(w);
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-03113"))) << qPrintable(e.message());
        }
    }
    // Closes the session first, so that the final read also covers anything its closing might
    // write.
    shell.reset();
    const Outcome r = kavroErp({"sql", "--db", erp, "select descricao from kavro_pec.grupo_especie where id_grupo_especie = 1",
                                "select count(*) n from kavro_pec.boletim_abate where data = to_date('07/03/2025', 'DD/MM/YYYY')"});
    EXPECT_EQ(r.out, QStringLiteral("DESCRICAO\nDURANTE\nN\n0\n")) << qPrintable(r.err);
}

// Any other SQLite database stays in the journal mode its owner chose.
TEST(HostCli, SqlLeavesAForeignDatabaseAsItIs) {
    testsupport::TempDir dir;
    const QString plain = dir.path("plain.db");
    // Opened as it is, so that the journal mode set by the script is the one the file keeps until
    // the command runs.
    db::SqliteDriver::open(plain, true, db::SqliteDriver::Journal::AsIs)
        ->executeScript("PRAGMA journal_mode=DELETE; CREATE TABLE T (A NUMBER)");
    const Outcome r = kavroErp({"sql", "--db", plain, "insert into t values (1)", "select count(*) n from t"});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // SQLite keeps the write and read format versions at offsets 18 and 19 of the file header, 1
    // for a rollback journal and 2 for WAL, so the first 20 bytes are enough to see a change of
    // mode.
    const QByteArray header = f.read(20);
    EXPECT_EQ(header[18], 1);  // rollback journal, not WAL
    EXPECT_EQ(header[19], 1);
    EXPECT_EQ(QDir(dir.path("")).entryList({"*-wal", "*-shm"}, QDir::Files), QStringList{});
}

// The shell without a display: the bulletin screen's picture, the session rows consumed by
// the plug-in, and one line with a non-zero exit for what cannot be opened.
TEST(HostShell, ScreenshotAndWhatItRefuses) {
    testsupport::TempDir dir;
    const QString erp = dir.path("erp.db");
    ASSERT_EQ(kavroErp({"init", "--db", erp, "--demo", "--days", "3", "--invoices-per-day", "4"}).code, 0);
    const QString png = dir.path("boletim.png");
    // Without a command word the executable runs the shell, which here saves a picture, prints its
    // full path and ends.
    Outcome r = kavroErp({"--db", erp, "--screenshot", png});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QFileInfo(png).absoluteFilePath() + u'\n');
    const QImage shot(png);
    // Lower bounds only, as the exact size may vary with fonts and style. A picture that could not
    // be loaded has width 0 and fails here as well.
    EXPECT_GT(shot.width(), 600);
    EXPECT_GT(shot.height(), 300);
    // The asterisks are literal characters in LIKE; only the percent sign is a wildcard. Zero rows
    // means that the session rows did not outlive the run.
    r = kavroErp({"sql", "--db", erp, "select count(*) n from kavro.kavro_session where name like '*BDE*%'"});
    EXPECT_EQ(r.out, QStringLiteral("N\n0\n")) << qPrintable(r.err);

    struct Case {
        QStringList args;
        const char* says;
    };
    // The same failures are repeated per language: Portuguese when --lang is absent, Spanish for 2
    // and English for 3. The company cases use a known user and a company that user may not enter,
    // so they fail later than the unknown user does.
    const Case cases[] = {
        // The shell's own start-up failures follow its language too.
        {{"--db", dir.path("missing.db")}, "O arquivo de banco de dados '"},
        {{"--db", dir.path("missing.db"), "--lang", "2"}, "' no existe."},
        {{"--db", dir.path("missing.db"), "--lang", "3"}, "' does not exist"},
        {{"--db", erp, "--plugin", dir.path("nowhere.so")}, "Plug-in não encontrado"},
        {{"--db", erp, "--plugin", dir.path("nowhere.so"), "--lang", "2"}, "Plug-in no encontrado"},
        {{"--db", erp, "--plugin", dir.path("nowhere.so"), "--lang", "3"}, "plug-in not found"},
        {{"--db", erp, "--user", "ninguem"}, "Usuário 'ninguem' não cadastrado no banco de dados."},
        // The database's messages follow the shell's language.
        {{"--db", erp, "--user", "ninguem", "--lang", "2"}, "El usuario 'ninguem' no está registrado en la base de datos."},
        {{"--db", erp, "--user", "ninguem", "--lang", "3"}, "User 'ninguem' is not registered in the database."},
        {{"--db", erp, "--user", "operador", "--company", "3"}, "não tem acesso à empresa 3"},
        {{"--db", erp, "--user", "operador", "--company", "3", "--lang", "2"}, "no tiene acceso a la empresa 3"},
        {{"--db", erp, "--user", "operador", "--company", "3", "--lang", "3"}, "may not work with company 3"},
    };
    for (const Case& c : cases) {
        // Removes the picture of the successful run above, so that a file found after a refusal
        // can only come from the refused run.
        QFile::remove(png);
        r = kavroErp(c.args + QStringList{"--screenshot", png});
        EXPECT_FALSE(r.crashed) << qPrintable(c.args.join(' '));
        EXPECT_EQ(r.code, 1) << qPrintable(c.args.join(' '));
        // Libraries may write lines of their own to standard error, so only those with the
        // program's prefix are counted, and there must be exactly one.
        const QStringList ours = r.err.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("kavro-erp:"));
        ASSERT_EQ(ours.size(), 1) << qPrintable(r.err);
        EXPECT_TRUE(ours[0].contains(QString::fromUtf8(c.says))) << qPrintable(r.err);
        EXPECT_FALSE(QFileInfo::exists(png));
    }
}
