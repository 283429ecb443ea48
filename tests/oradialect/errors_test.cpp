// Engine failures reach the caller as the messages Oracle gives, naming the objects involved.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "oradb.h"
#include "oradialect/pg_errors.h"

using oratest::OraDb;

namespace {

// Provokes failures and compares the resulting text with the expected Oracle message. The fixture
// tests run SQL on three small tables whose constraints and rows are picked so that each failing
// statement breaks one chosen rule. One of them skips the SQL and hands result codes and texts
// straight to the dialect. The PostgreSQL test needs no fixture: it fills error reports by hand
// and passes them to pgOracleMessage.
class OracleErrors : public ::testing::Test {
protected:
    void SetUp() override {
        // Both keys carry names because the expected messages quote them. UK_BOLETIM_NUMERO covers
        // the pair, so (6, 2025) is free while (5, 2025) collides with the seeded row.
        db.run(QStringLiteral("CREATE TABLE KAVRO_PEC.BOLETIM (ID NUMBER CONSTRAINT PK_BOLETIM PRIMARY KEY, "
                              "NUMERO NUMBER NOT NULL, ANO NUMBER, CONSTRAINT UK_BOLETIM_NUMERO UNIQUE (NUMERO, ANO))"));
        db.run(QStringLiteral("CREATE TABLE KAVRO_PEC.CERTIFICADO (ID NUMBER PRIMARY KEY, ID_BOLETIM NUMBER, "
                              "CONSTRAINT FK_CERT_BOLETIM FOREIGN KEY (ID_BOLETIM) REFERENCES KAVRO_PEC.BOLETIM (ID))"));
        // The reference to BOLETIM is left unnamed on purpose, unlike FK_CERT_BOLETIM, so that a
        // message has to describe it by its tables and column.
        db.run(QStringLiteral("CREATE TABLE KAVRO_PEC.REL (ID NUMBER, ID_BOLETIM NUMBER REFERENCES KAVRO_PEC.BOLETIM (ID), "
                              "CODIGO VARCHAR2(5))"));
        // Uniqueness comes from a separate index here, and its name must appear in ORA-00001 just
        // as a constraint's does.
        db.run(QStringLiteral("CREATE UNIQUE INDEX KAVRO_PEC.UK_REL_CODIGO ON KAVRO_PEC.REL (CODIGO)"));
        // Later cases depend on these values: ID 1 and the pair (5, 2025) cause the duplicates,
        // and ANO - 2025 gives the zero divisor.
        db.run(QStringLiteral("INSERT INTO KAVRO_PEC.BOLETIM (ID, NUMERO, ANO) VALUES (1, 5, 2025)"));
        // This child row is what makes deleting bulletin 1 fail with ORA-02292.
        db.run(QStringLiteral("INSERT INTO KAVRO_PEC.CERTIFICADO (ID, ID_BOLETIM) VALUES (10, 1)"));
    }
    OraDb db;
};

}  // namespace

// The cases share one database and run in order. The second insert of CODIGO 'A' collides only
// because the row from the first is still there, so the two must stay in sequence.
TEST_F(OracleErrors, MapEngineFailures) {
    const struct {
        const char* sql;
        // Compared in full, including quoting: constraint names stand bare in parentheses, while
        // column names are quoted part by part.
        const char* message;
    } cases[] = {
        {"INSERT INTO KAVRO_PEC.BOLETIM (ID, NUMERO, ANO) VALUES (1, 6, 2025)",
         "ORA-00001: unique constraint (KAVRO_PEC.PK_BOLETIM) violated"},
        {"INSERT INTO KAVRO_PEC.BOLETIM (ID, NUMERO, ANO) VALUES (2, 5, 2025)",
         "ORA-00001: unique constraint (KAVRO_PEC.UK_BOLETIM_NUMERO) violated"},
        {"INSERT INTO KAVRO_PEC.REL (ID, CODIGO) VALUES (1, 'A')", ""},
        {"INSERT INTO KAVRO_PEC.REL (ID, CODIGO) VALUES (2, 'A')",
         "ORA-00001: unique constraint (KAVRO_PEC.UK_REL_CODIGO) violated"},
        {"INSERT INTO KAVRO_PEC.BOLETIM (ID, ANO) VALUES (3, 2025)",
         "ORA-01400: cannot insert NULL into (\"KAVRO_PEC\".\"BOLETIM\".\"NUMERO\")"},
        {"INSERT INTO KAVRO_PEC.BOLETIM (ID, NUMERO) VALUES (3, '')",
         "ORA-01400: cannot insert NULL into (\"KAVRO_PEC\".\"BOLETIM\".\"NUMERO\")"},
        {"UPDATE KAVRO_PEC.BOLETIM B SET B.NUMERO = NULL WHERE B.ID = 1",
         "ORA-01407: cannot update (\"KAVRO_PEC\".\"BOLETIM\".\"NUMERO\") to NULL"},
        {"INSERT INTO KAVRO_PEC.CERTIFICADO (ID, ID_BOLETIM) VALUES (11, 99)",
         "ORA-02291: integrity constraint (KAVRO_PEC.FK_CERT_BOLETIM) violated - parent key not found"},
        {"delete kavro_pec.boletim b where b.id = 1",
         "ORA-02292: integrity constraint (KAVRO_PEC.FK_CERT_BOLETIM) violated - child record found"},
        {"SELECT B.NADA FROM KAVRO_PEC.BOLETIM B", "ORA-00904: \"B\".\"NADA\": invalid identifier"},
        {"SELECT NADA FROM KAVRO_PEC.BOLETIM", "ORA-00904: \"NADA\": invalid identifier"},
        {"SELECT ID FROM KAVRO_PEC.NADA", "ORA-00942: table or view does not exist (KAVRO_PEC.NADA)"},
        {"DELETE KAVRO_PEC.NADA", "ORA-00942: table or view does not exist (KAVRO_PEC.NADA)"},
        {"SELECT ID FROM KAVRO_PEC.BOLETIM, KAVRO_PEC.CERTIFICADO", "ORA-00918: column ambiguously defined (ID)"},
        {"SELECT NUMERO / (ANO - 2025) FROM KAVRO_PEC.BOLETIM", "ORA-01476: divisor is equal to zero"},
        {"UPDATE KAVRO_PEC.BOLETIM SET ANO = :ANO", "ORA-01722: invalid number ('dois mil')"},
        {"SELECT KAVRO_PEC.SQ_NADA.NEXTVAL FROM DUAL", "ORA-02289: sequence does not exist (KAVRO_PEC.SQ_NADA)"},
        {"CREATE TABLE KAVRO_PEC.BOLETIM (X NUMBER)",
         "ORA-00955: name is already used by an existing object (\"KAVRO_PEC.BOLETIM\")"},
    };
    for (const auto& c : cases) {
        // The bind goes along with every statement, though only the UPDATE names :ANO. Its text is
        // not a number, and ORA-01722 must repeat it.
        const QString got = db.error(QString::fromUtf8(c.sql), {{"ANO", "dois mil"}});
        // The SQL is printed on a mismatch, since all cases fail at this same line.
        EXPECT_EQ(got, QString::fromUtf8(c.message)) << c.sql;
    }
    // nothing above was left half done
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.BOLETIM")).toInt(), 1);
}

TEST_F(OracleErrors, ParentTablesAreNamedWhenConstraintsHaveNoName) {
    // REL's reference to BOLETIM was declared without a name
    db.run(QStringLiteral("DELETE KAVRO_PEC.CERTIFICADO"));
    // With CERTIFICADO emptied first, this row is the only child of bulletin 1, so the delete
    // below can't be reported under FK_CERT_BOLETIM.
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.REL (ID, ID_BOLETIM) VALUES (1, 1)"));
    // Without a constraint name, the message falls back to child table and column, an arrow, and
    // the parent table.
    EXPECT_EQ(db.error(QStringLiteral("DELETE FROM KAVRO_PEC.BOLETIM")),
              QStringLiteral("ORA-02292: integrity constraint (KAVRO_PEC.REL.ID_BOLETIM -> KAVRO_PEC.BOLETIM) violated - "
                             "child record found"));
    // CODIGO stays null, so UK_REL_CODIGO can't be violated and the missing parent 7 is the only
    // failure.
    EXPECT_EQ(db.error(QStringLiteral("INSERT INTO KAVRO_PEC.REL (ID, ID_BOLETIM) VALUES (2, 7)")),
              QStringLiteral("ORA-02291: integrity constraint (KAVRO_PEC.REL.ID_BOLETIM -> KAVRO_PEC.BOLETIM) violated - "
                             "parent key not found"));
}

TEST_F(OracleErrors, CodesWithoutSqliteTextStillBecomeOracleMessages) {
    auto& d = db.dialect();
    EXPECT_TRUE(d.oracleMessage(SQLITE_BUSY, QStringLiteral("database is locked")).startsWith(QLatin1String("ORA-00054")));
    // Text that is already an Oracle message must come back as it is, not wrapped in another code.
    EXPECT_EQ(d.oracleMessage(SQLITE_ERROR, QStringLiteral("ORA-01476: divisor is equal to zero")),
              QStringLiteral("ORA-01476: divisor is equal to zero"));
    // The dotted name is split and each part quoted: KAVRO.PKG.F becomes "KAVRO"."PKG"."F".
    EXPECT_EQ(d.oracleMessage(SQLITE_ERROR, QStringLiteral("no such function: KAVRO.PKG.F")),
              QStringLiteral("ORA-00904: \"KAVRO\".\"PKG\".\"F\": invalid identifier"));
    // Unrecognised text falls through to ORA-00600; only the prefix is checked.
    EXPECT_TRUE(d.oracleMessage(SQLITE_ERROR, QStringLiteral("something new")).startsWith(QLatin1String("ORA-00600")));
    // Here the dotted name stays whole in single quotes, and the message spans two lines.
    EXPECT_EQ(ora::Dialect::undeclaredRoutineMessage(QStringLiteral("KAVRO.X")),
              QStringLiteral("ORA-06550: line 1, column 7:\nPLS-00201: identifier 'KAVRO.X' must be declared"));
}

// The server's reports that have no statement to provoke them in a test of one session
// (deadlock, lost connection, a cancelled statement) map as the file engine's do.
TEST(PostgresErrors, MapServerReportsToOracleMessages) {
    const struct {
        const char* sqlstate;
        // Both foreign key cases share SQLSTATE 23503, so only this wording tells them apart:
        // "still referenced" means a child exists, "not present" means the parent is missing.
        const char* detail;
        const char* want;
    } cases[] = {
        {"40P01", "", "ORA-00060: deadlock detected while waiting for resource"},
        {"55P03", "", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {"57P01", "", "ORA-03113: end-of-file on communication channel (server said no)"},
        {"08006", "", "ORA-03113: end-of-file on communication channel (server said no)"},
        {"57014", "", "ORA-01013: user requested cancel of current operation"},
        {"23503", "Key (ID)=(1) is still referenced from table \"FILHO\".",
         "ORA-02292: integrity constraint (KAVRO.FK_X) violated - child record found"},
        {"23503", "Key (ID_PAI)=(9) is not present in table \"PAI\".",
         "ORA-02291: integrity constraint (KAVRO.FK_X) violated - parent key not found"},
        {"XX000", "", "ORA-00600: internal error code, arguments: [XX000], [server said no]"},
    };
    for (const auto& c : cases) {
        // A new report for each case keeps fields from carrying over.
        ora::PgErrorReport e;
        e.sqlstate = QString::fromLatin1(c.sqlstate);
        // Shows which mappings keep the server's text: ORA-03113 and ORA-00600 include it, the
        // others drop it.
        e.message = QStringLiteral("server said no");
        e.detail = QString::fromUtf8(c.detail);
        // Schema and constraint are set for every case, but only the foreign key messages may show
        // them, joined as KAVRO.FK_X.
        e.schema = QStringLiteral("KAVRO");
        e.constraint = QStringLiteral("FK_X");
        EXPECT_EQ(ora::pgOracleMessage(e).toStdString(), c.want);
    }
    // a message our server functions raised passes unchanged
    ora::PgErrorReport raised;
    // P0001 is the state PostgreSQL gives to RAISE EXCEPTION by default, so the text already holds
    // its own ORA- code.
    raised.sqlstate = QStringLiteral("P0001");
    raised.message = QStringLiteral("ORA-20001: Boletim já gerado");
    EXPECT_EQ(ora::pgOracleMessage(raised), raised.message);
}
