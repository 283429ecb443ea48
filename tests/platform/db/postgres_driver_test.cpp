// The server engine behind db::Driver: values, errors, transactions, lost connections and
// connection strings, each as the embedded engine gives them.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include "support/dbfixture.h"
#include "support/pgfixture.h"
#include "platform/db/query.h"
#include "platform/db/database.h"

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

using PostgresDriverTest = pgtest::ServerTest;

// Bound values come back as the SQLite driver gives them: numbers as doubles, dates as local
// date-times, '' and NULL as an invalid QVariant, bytes as bytes.
TEST_F(PostgresDriverTest, StoresAndReadsValuesAsTheEmbeddedEngine) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (ID NUMBER(10) PRIMARY KEY, N NUMBER(12,2), "
                                 "S VARCHAR2(20), D DATE, M CLOB, B BLOB)"));
    struct Case {
        QVariant n, s, d, m, b;
        QVariant wantN, wantS, wantD;
    };
    const QByteArray bytes("\x00\x01\xffz", 4);
    const std::vector<Case> cases = {
        {7, QStringLiteral("SP"), at(2025, 3, 14, 8, 30, 5), QStringLiteral("longo"), bytes,
         7.0, QStringLiteral("SP"), at(2025, 3, 14, 8, 30, 5)},
        {1234.25, QString::fromUtf8("observação"), QDate(2025, 12, 31), QVariant(), QVariant(),
         1234.25, QString::fromUtf8("observação"), at(2025, 12, 31)},
        {QVariant(), QString(), QVariant(), QString(), QByteArray(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("42.5"), QStringLiteral("05/03/2025"), QStringLiteral("05/03/2025"), QVariant(), QVariant(),
         42.5, QStringLiteral("05/03/2025"), at(2025, 3, 5)},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        conn->execute(QStringLiteral("INSERT INTO KAVRO.T (ID, N, S, D, M, B) VALUES (:ID, :N, :S, :D, :M, :B)"),
                      {{"ID", static_cast<int>(i)}, {"N", cases[i].n}, {"S", cases[i].s}, {"D", cases[i].d},
                       {"M", cases[i].m}, {"B", cases[i].b}});
    auto st = session().prepare(QStringLiteral("SELECT id, n, s, d, m, b, n * 2 twice, s || 'x' FROM kavro.t ORDER BY id"));
    st->execute();
    ASSERT_EQ(st->columnCount(), 8);
    const QStringList names = {"ID", "N", "S", "D", "M", "B", "TWICE", "S||'X'"};
    const db::FieldKind kinds[] = {db::FieldKind::Number, db::FieldKind::Number, db::FieldKind::Text,
                                   db::FieldKind::DateTime, db::FieldKind::Memo, db::FieldKind::Blob,
                                   db::FieldKind::Number, db::FieldKind::Text};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(st->column(c).name, names[c]);
        EXPECT_EQ(st->column(c).kind, kinds[c]) << names[c].toStdString();
    }
    EXPECT_EQ(st->column(2).size, 20);
    for (const Case& c : cases) {
        ASSERT_TRUE(st->fetch());
        SCOPED_TRACE(c.wantS.toString().toStdString());
        EXPECT_EQ(st->value(1), c.wantN);
        EXPECT_EQ(st->value(1).typeId(), c.wantN.isValid() ? QMetaType::Double : QMetaType::UnknownType);
        EXPECT_EQ(st->value(2), c.wantS);
        EXPECT_EQ(st->value(3), c.wantD);
        EXPECT_EQ(st->value(4), c.m.toString().isEmpty() ? QVariant() : c.m);
        EXPECT_EQ(st->value(5), c.b.toByteArray().isEmpty() ? QVariant() : c.b);
    }
    EXPECT_FALSE(st->fetch());
}

// Engine failures come back as the host's Oracle messages, naming the constraint.
TEST_F(PostgresDriverTest, ReportsFailuresAsOracleMessages) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.PAI (ID NUMBER(5) CONSTRAINT PK_PAI PRIMARY KEY, "
                                 "NOME VARCHAR2(5) NOT NULL, V NUMBER(4,2))"));
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.FILHO (ID NUMBER(5), ID_PAI NUMBER(5) "
                                 "CONSTRAINT FK_FILHO_PAI REFERENCES KAVRO.PAI (ID))"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.PAI (ID, NOME) VALUES (1, 'um')"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.FILHO (ID, ID_PAI) VALUES (1, 1)"));
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"INSERT INTO KAVRO.PAI (ID, NOME) VALUES (1, 'x')", "ORA-00001: unique constraint (KAVRO.PK_PAI) violated"},
        {"INSERT INTO KAVRO.FILHO (ID, ID_PAI) VALUES (2, 9)",
         "ORA-02291: integrity constraint (KAVRO.FK_FILHO_PAI) violated - parent key not found"},
        {"DELETE FROM KAVRO.PAI WHERE ID = 1",
         "ORA-02292: integrity constraint (KAVRO.FK_FILHO_PAI) violated - child record found"},
        {"INSERT INTO KAVRO.PAI (ID, NOME) VALUES (2, '')", "ORA-01400: cannot insert NULL into (\"KAVRO\".\"PAI\".\"NOME\")"},
        {"UPDATE KAVRO.PAI SET NOME = NULL", "ORA-01407: cannot update (\"KAVRO\".\"PAI\".\"NOME\") to NULL"},
        {"INSERT INTO KAVRO.PAI (ID, NOME) VALUES (3, 'longo demais')", "ORA-12899"},
        {"UPDATE KAVRO.PAI SET V = 123", "ORA-01438"},
        {"SELECT 1 / (ID - 1) FROM KAVRO.PAI", "ORA-01476: divisor is equal to zero"},
        {"SELECT * FROM KAVRO.NADA", "ORA-00942"},
    };
    for (const auto& c : cases) {
        const QString got = errorOf(*conn, QString::fromUtf8(c.sql));
        EXPECT_TRUE(got.startsWith(QString::fromUtf8(c.message))) << c.sql << "\n  gave: " << got.toStdString();
    }
}

// Inside a transaction a failed statement undoes only itself (the server would otherwise
// refuse everything up to the rollback); savepoints and rollback behave as on the file.
TEST_F(PostgresDriverTest, FailedStatementInATransactionUndoesOnlyItself) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (ID NUMBER PRIMARY KEY)"));
    auto count = [&] { return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T")).toInt(); };
    db::Driver& d = conn->driver();
    d.startTransaction();
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (1)"));
    EXPECT_TRUE(errorOf(*conn, QStringLiteral("INSERT INTO KAVRO.T VALUES (1)")).startsWith("ORA-00001"));
    EXPECT_TRUE(errorOf(*conn, QStringLiteral("SELECT 1/0 FROM DUAL")).startsWith("ORA-01476"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (2)"));
    d.savepoint(QStringLiteral("antes"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (3)"));
    d.rollbackToSavepoint(QStringLiteral("antes"));
    d.releaseSavepoint(QStringLiteral("antes"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (4)"));
    d.commit();
    EXPECT_EQ(count(), 3);
    d.startTransaction();
    conn->execute(QStringLiteral("DELETE FROM KAVRO.T"));
    d.rollback();
    EXPECT_EQ(count(), 3);
    // a savepoint outside a transaction: all or nothing, committed by its release
    d.savepoint(QStringLiteral("s"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (5)"));
    d.releaseSavepoint(QStringLiteral("s"));
    auto other = open();
    EXPECT_EQ(db::Connection(std::move(other)).scalar(QStringLiteral("SELECT COUNT(*) FROM KAVRO.T")).toInt(), 4);
}

// A native statement ($1 named "1") stopped after its first row and reset is over; run
// again with the bindings it had, it starts from its first row.
TEST_F(PostgresDriverTest, ANativeQueryResetHalfWayRunsAgainFromItsStart) {
    session().executeScript(QStringLiteral("CREATE TABLE t (id integer, name text);"
                                           "INSERT INTO t VALUES (1, 'um'), (2, 'dois');"));
    auto half = session().prepareNative(QStringLiteral("SELECT name FROM t WHERE id >= $1 ORDER BY id"));
    ASSERT_EQ(half->parameterNames(), QStringList{QStringLiteral("1")});
    stopAfterFirstRow(*half);
    if (HasFatalFailure()) return;
    session().executeScript(QStringLiteral("UPDATE t SET name = 'one' WHERE id = 1"));
    half->execute();
    EXPECT_EQ(restOf(*half), (QStringList{QStringLiteral("one"), QStringLiteral("dois")}));
}

// A row another session holds is reported as busy, not waited on forever.
TEST_F(PostgresDriverTest, ReportsARowLockedByAnotherSessionAsBusy) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (ID NUMBER PRIMARY KEY, V NUMBER)"));
    conn->execute(QStringLiteral("INSERT INTO KAVRO.T VALUES (1, 0)"));
    conn->driver().startTransaction();
    conn->execute(QStringLiteral("UPDATE KAVRO.T SET V = 1 WHERE ID = 1"));
    db::Connection other(open());
    static_cast<db::PostgresDriver&>(other.driver()).executeScript(QStringLiteral("SET lock_timeout = '200ms'"));
    EXPECT_TRUE(errorOf(other, QStringLiteral("UPDATE KAVRO.T SET V = 2 WHERE ID = 1"))
                    .startsWith(QLatin1String("ORA-00054: resource busy")));
    conn->driver().commit();
    EXPECT_EQ(other.execute(QStringLiteral("UPDATE KAVRO.T SET V = 2 WHERE ID = 1")), 1);
}

// A dropped connection is reported, and stays dropped: no silent reconnect.
TEST_F(PostgresDriverTest, ReportsALostConnectionAndDoesNotReconnect) {
    const int pid = PQbackendPID(session().handle());
    admin().prepareNative(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid))->execute();
    const QString first = errorOf(*conn, QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_TRUE(first.startsWith(QLatin1String("ORA-03113"))) << first.toStdString();
    const QString second = errorOf(*conn, QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_TRUE(second.startsWith(QLatin1String("ORA-03114"))) << second.toStdString();
    auto sessions = admin().prepareNative(
        QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1'").arg(databaseName()));
    sessions->execute();
    ASSERT_TRUE(sessions->fetch());
    EXPECT_EQ(sessions->value(0).toInt(), 0);
}

// The usual libpq forms reach the server; a password never rides in the string, and a wrong
// one is refused without being shown.
TEST_F(PostgresDriverTest, ConnectsThroughTheUsualLibpqForms) {
    const QString host = qEnvironmentVariable("PGHOST");
    const QString port = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    const QString user = qEnvironmentVariable("PGUSER");
    const QStringList forms = {
        QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host, port, databaseName()),
        QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(host, port, user, databaseName()),
        QStringLiteral("dbname=%1").arg(databaseName()),
    };
    for (const QString& form : forms) {
        db::Connection c(db::PostgresDriver::open(form));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT 6 * 7 FROM DUAL")).toDouble(), 42.0) << form.toStdString();
    }
    const QStringList withPassword = {
        QStringLiteral("postgresql://%1:s3gr3d0@%2:%3/%4").arg(user, host, port, databaseName()),
        QStringLiteral("dbname=%1 password=s3gr3d0").arg(databaseName()),
    };
    for (const QString& form : withPassword) {
        try {
            db::PostgresDriver::open(form);
            ADD_FAILURE() << "accepted " << form.toStdString();
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01017"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("s3gr3d0")));
        }
    }
    const QByteArray saved = qgetenv("PGPASSWORD");
    qputenv("PGPASSWORD", "errada-123");
    QString refused;
    try {
        db::PostgresDriver::open(QStringLiteral("dbname=%1").arg(databaseName()));
    } catch (const core::Error& e) {
        refused = e.message();
    }
    qputenv("PGPASSWORD", saved);
    EXPECT_TRUE(refused.startsWith(QLatin1String("ORA-01017"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QLatin1String("errada-123")));
}

// A text runs from one server-side statement however often it is prepared; the dataset layer
// works over the driver as over the file.
TEST_F(PostgresDriverTest, PreparesEachTextOnceAndServesTheDataset) {
    conn->execute(QStringLiteral("CREATE TABLE KAVRO.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20))"));
    const QString insert = QStringLiteral("INSERT INTO KAVRO.T (ID, NOME) VALUES (:ID, :NOME)");
    for (int i = 1; i <= 5; ++i) conn->execute(insert, {{"ID", i}, {"NOME", QStringLiteral("n%1").arg(i)}});
    const int cached = session().cachedStatements();
    for (int i = 6; i <= 8; ++i) conn->execute(insert, {{"ID", i}, {"NOME", QStringLiteral("n%1").arg(i)}});
    EXPECT_EQ(session().cachedStatements(), cached);
    auto prepared = session().prepareNative(
        QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT%'"));
    prepared->execute();
    ASSERT_TRUE(prepared->fetch());
    EXPECT_EQ(prepared->value(0).toInt(), 1);

    db::Database database(QStringLiteral("Data_Base"));
    database.attach(conn.get());
    db::Query q;
    q.sql().add("SELECT ID, NOME FROM KAVRO.T WHERE ID > :DESDE ORDER BY ID DESC");
    q.paramByName("DESDE").setValue(5);
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName("NOME").value(), QVariant(QStringLiteral("n8")));
    EXPECT_EQ(q.fieldByName("ID").value(), QVariant(8.0));
}

}  // namespace

TEST(PostgresConnectionString, APasswordNeverShows) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://kavro:s3cr%40t@db.plant/erp", "postgresql://kavro:***@db.plant/erp"},
        {"postgres://kavro@db.plant/erp", "postgres://kavro@db.plant/erp"},
        {"postgresql://db.plant/erp?user=kavro&password=abc&sslmode=require",
         "postgresql://db.plant/erp?user=kavro&password=***&sslmode=require"},
        {"host=db.plant dbname=erp password='a b\\'c' user=kavro", "host=db.plant dbname=erp password=*** user=kavro"},
        {"host=db.plant password = abc dbname=erp", "host=db.plant password = *** dbname=erp"},
    };
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(db::PostgresDriver::redacted(QString::fromUtf8(given)).toStdString(), shown) << given;
}
