// kavro-erp on a PostgreSQL server, run as the staff run it: init, sql, the shell and the
// batch print on a server database, and several clerks' processes at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/postgres_driver.h"
#include "support/pgfixture.h"
#include "support/tempdir.h"

namespace {

struct Outcome {
    int code = -1;
    QString out, err;
};

QProcess* start(const QStringList& args, const QStringList& extraEnv = {}) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : extraEnv) env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(KAVRO_ERP_EXE), args);
    return p;
}

Outcome finish(QProcess* p) {
    p->waitForFinished(120000);
    Outcome r;
    r.code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.out = QString::fromUtf8(p->readAllStandardOutput());
    r.err = QString::fromUtf8(p->readAllStandardError());
    delete p;
    return r;
}

Outcome kavroErp(const QStringList& args, const QStringList& extraEnv = {}) { return finish(start(args, extraEnv)); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kGenerate =
    "BEGIN KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(TO_DATE('10/03/2026','DD/MM/YYYY'), 1, 1, 'P'); END;";
const char* const kDayBulletins =
    "select count(*) n, count(distinct numero || '/' || ano || '/' || id_grupo_especie) d"
    " from kavro_pec.boletim_abate where codigo_empresa = 1 and data = to_date('10/03/2026','DD/MM/YYYY')";

class ServerHost : public pgtest::ServerTest {
protected:
    void SetUp() override {
        pgtest::ServerTest::SetUp();
        url = QStringLiteral("postgresql:///%1").arg(databaseName());
        const Outcome r = kavroErp({"init", "--db", url, "--demo", "--days", "4", "--invoices-per-day", "10",
                                    "--until", "2026-03-10", "--seed", "3"});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    }

    // Waits until `n` other sessions of the test's database wait for a lock.
    void waitForWaiters(int n) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            auto st = admin().prepareNative(QStringLiteral(
                "SELECT count(*) FROM pg_stat_activity WHERE datname = $1 AND wait_event_type = 'Lock'"));
            st->bind(0, databaseName());
            st->execute();
            if (st->fetch() && st->value(0).toInt() >= n) return;
            QThread::msleep(50);
        }
        FAIL() << "the other sessions never waited for the lock";
    }

    QString url;
};

TEST_F(ServerHost, InitSqlShellAndPrintWorkOnAServer) {
    Outcome r = kavroErp({"init", "--db", url, "--empty"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("--force"))) << qPrintable(r.err);
    r = kavroErp({"sql", "--db", url, "select razao_social from kavro_fis.empresa where codigo_empresa = 1"});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.startsWith(QLatin1String("RAZAO_SOCIAL\n"))) << qPrintable(r.out);
    // a password never travels in an argument
    r = kavroErp({"sql", "--db", QStringLiteral("postgresql://kavro:secret@localhost/%1").arg(databaseName()),
                  "select 1 from dual"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("PGPASSWORD"))) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains(QLatin1String("secret"))) << qPrintable(r.err);

    testsupport::TempDir dir;
    const QString png = dir.path("boletim.png");
    r = kavroErp({"--db", url, "--screenshot", png});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_GT(QImage(png).width(), 600);
    // the same documents as from a file made with the same options, page for page
    const QString file = dir.path("erp.db");
    ASSERT_EQ(kavroErp({"init", "--db", file, "--demo", "--days", "4", "--invoices-per-day", "10", "--until",
                        "2026-03-10", "--seed", "3"})
                  .code,
              0);
    for (const char* layout : {"preprinted", "form"}) {
        const QString fromServer = dir.path(QStringLiteral("server-%1").arg(QLatin1String(layout)));
        const QString fromFile = dir.path(QStringLiteral("file-%1").arg(QLatin1String(layout)));
        const QString format = qstrcmp(layout, "form") == 0 ? QStringLiteral("pdf") : QStringLiteral("runs");
        for (const auto& [db, out] : {std::pair{url, fromServer}, std::pair{file, fromFile}}) {
            r = kavroErp({"print", "--db", db, "--company", "1", "--date", "2026-03-07", "--to", "2026-03-09",
                          "--document", "both", "--layout", layout, "--format", format, "--out", out});
            ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        }
        const QStringList names = QDir(fromServer).entryList(QDir::Files, QDir::Name);
        ASSERT_GE(names.size(), 4) << layout;
        EXPECT_EQ(names, QDir(fromFile).entryList(QDir::Files, QDir::Name));
        if (format == QLatin1String("runs")) {
            for (const QString& name : names)
                EXPECT_EQ(readAll(QDir(fromServer).filePath(name)), readAll(QDir(fromFile).filePath(name)))
                    << qPrintable(name);
        }
    }
}

// Two clerks generate the same day of one company at once: one numbers the bulletins, the
// other waits for it and then finds nothing left to create.
TEST_F(ServerHost, TwoClerksGeneratingOneDayMakeEachBulletinOnce) {
    // a third session holds the company, so that both clerks are surely at the same point
    auto holder = open();
    holder->setTranslate(db::PostgresDriver::Translate::None);
    holder->executeScript(QStringLiteral(
        "BEGIN; SELECT 1 FROM \"KAVRO_FIS\".\"EMPRESA\" WHERE \"CODIGO_EMPRESA\" = 1 FOR UPDATE"));
    QProcess* a = start({"sql", "--db", url, kGenerate});
    QProcess* b = start({"sql", "--db", url, kGenerate});
    waitForWaiters(2);
    holder->executeScript(QStringLiteral("COMMIT"));
    const Outcome ra = finish(a), rb = finish(b);
    EXPECT_EQ(ra.code, 0) << qPrintable(ra.err);
    EXPECT_EQ(rb.code, 0) << qPrintable(rb.err);
    const Outcome n = kavroErp({"sql", "--db", url, kDayBulletins});
    const QStringList counts = n.out.split(u'\n').value(1).split(u'\t');
    ASSERT_EQ(counts.size(), 2) << qPrintable(n.out + n.err);
    EXPECT_GT(counts[0].toInt(), 0);
    EXPECT_EQ(counts[0], counts[1]) << "two bulletins of one number";

    // A clerk who cannot wait that long is told so in the host's terms.
    holder->executeScript(QStringLiteral(
        "BEGIN; SELECT 1 FROM \"KAVRO_FIS\".\"EMPRESA\" WHERE \"CODIGO_EMPRESA\" = 1 FOR UPDATE"));
    const Outcome late = kavroErp({"sql", "--db", url, kGenerate}, {"PGOPTIONS=-c lock_timeout=300ms"});
    holder->executeScript(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(late.code, 1);
    EXPECT_TRUE(late.err.startsWith(QLatin1String("ORA-00054"))) << qPrintable(late.err);
}

// A clerk's process killed in the middle of a generation: the server undoes what it wrote.
TEST_F(ServerHost, AClientKilledMidGenerationLeavesTheDayAsBefore) {
    const Outcome before = kavroErp({"sql", "--db", url, kDayBulletins});
    ASSERT_EQ(before.code, 0) << qPrintable(before.err);
    // Another session writes, uncommitted, the key the generation's second bulletin takes:
    // the clerk's process writes its first bulletin, then waits there.
    auto holder = open();
    holder->setTranslate(db::PostgresDriver::Translate::None);
    auto next = holder->prepareNative(QStringLiteral(
        "SELECT CASE WHEN is_called THEN last_value + 2 ELSE last_value + 1 END FROM \"KAVRO_PEC\".\"SQ_BOLETIM_ABATE\""));
    next->execute();
    ASSERT_TRUE(next->fetch());
    const qint64 second = next->value(0).toLongLong();
    holder->executeScript(QStringLiteral(
        "BEGIN; INSERT INTO \"KAVRO_PEC\".\"BOLETIM_ABATE\" (\"ID_BOLETIM_ABATE\", \"CODIGO_EMPRESA\", \"DATA\","
        " \"NUMERO\", \"ANO\", \"ID_GRUPO_ESPECIE\") VALUES (%1, 3, TIMESTAMP '2001-01-01 00:00:00', 1, 2001, 1)")
                              .arg(second));
    QProcess* clerk = start({"sql", "--db", url, kGenerate});
    waitForWaiters(1);
    clerk->kill();
    clerk->waitForFinished(10000);
    delete clerk;
    // the server notices the lost client and rolls its transaction back
    QElapsedTimer t;
    t.start();
    bool gone = false;
    while (!gone && t.elapsed() < 20000) {
        auto st = admin().prepareNative(QStringLiteral(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = $1 AND wait_event_type = 'Lock'"));
        st->bind(0, databaseName());
        st->execute();
        gone = st->fetch() && st->value(0).toInt() == 0;
        if (!gone) QThread::msleep(50);
    }
    holder->executeScript(QStringLiteral("ROLLBACK"));
    const Outcome after = kavroErp({"sql", "--db", url, kDayBulletins});
    EXPECT_EQ(after.out, before.out) << qPrintable(after.err);
    // and the day can still be generated whole
    EXPECT_EQ(kavroErp({"sql", "--db", url, kGenerate}).code, 0);
    EXPECT_NE(kavroErp({"sql", "--db", url, kDayBulletins}).out, before.out);
}

}  // namespace
