// The translator's contract: kinds, parameters, result column names, blocks, the cache,
// the Oracle rewrites, and clear errors for what it cannot take.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "oradb.h"
#include "platform/core/error.h"

using oratest::OraDb;
using Kind = ora::Translation::Kind;
using StepKind = ora::Translation::Step::Kind;

namespace {

QString translateError(ora::Dialect& d, const QString& sql) {
    try {
        d.translate(sql);
    } catch (const core::Error& e) {
        return e.message();
    }
    return QString();
}

void makeTables(OraDb& db) {
    db.run(QStringLiteral("CREATE TABLE KAVRO_PEC.GRUPO (ID NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(30))"));
    db.run(QStringLiteral("CREATE TABLE KAVRO_PEC.ITEM (ID NUMBER PRIMARY KEY, ID_GRUPO NUMBER, QTDE NUMBER, "
                          "\"Nota\" VARCHAR2(10))"));
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.GRUPO VALUES (1, 'BOVINOS')"));
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.GRUPO VALUES (2, 'BUBALINOS')"));
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.ITEM VALUES (10, 1, 5, 'a')"));
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.ITEM VALUES (11, 1, 7, 'b')"));
}

}  // namespace

TEST(Translation, NamesResultColumnsAsOracleDoes) {
    OraDb db;
    makeTables(db);
    const struct {
        const char* sql;
        const char* names;
    } cases[] = {
        {"SELECT SYSDATE \"Data\" FROM DUAL", "Data"},
        {"select id, descricao nome, g.descricao AS \"Desc\" from kavro_pec.grupo g", "ID|NOME|Desc"},
        {"SELECT SUBSTR(G.DESCRICAO,1,3), substr( g.descricao , 5, 4 ) FROM KAVRO_PEC.GRUPO G",
         "SUBSTR(G.DESCRICAO,1,3)|SUBSTR(G.DESCRICAO,5,4)"},
        {"SELECT TO_CHAR(G.ID,'09')ID_TXT, COUNT(1) contador FROM KAVRO_PEC.GRUPO G GROUP BY G.ID", "ID_TXT|CONTADOR"},
        {"SELECT * FROM KAVRO_PEC.GRUPO", "ID|DESCRICAO"},
        {"SELECT I.*, G.DESCRICAO FROM KAVRO_PEC.ITEM I, KAVRO_PEC.GRUPO G", "ID|ID_GRUPO|QTDE|Nota|DESCRICAO"},
        {"SELECT KAVRO_PEC.GRUPO.* FROM KAVRO_PEC.GRUPO", "ID|DESCRICAO"},
        {"SELECT * FROM (SELECT 'DE' localidade FROM dual UNION ALL SELECT 'FE' localidade FROM dual)", "LOCALIDADE"},
        {"SELECT 1, 'x', NULL FROM DUAL", "1|'X'|NULL"},
        {"SELECT * FROM DUAL", "DUMMY"},
        {"SELECT DUMMY, dual.dummy FROM dual", "DUMMY|DUMMY"},
        {"SELECT * FROM KAVRO_PEC.GRUPO JOIN KAVRO_PEC.ITEM I ON I.ID_GRUPO = GRUPO.ID",
         "ID|DESCRICAO|ID|ID_GRUPO|QTDE|Nota"},
        {"WITH g AS (SELECT id, descricao d FROM kavro_pec.grupo) SELECT * FROM g", "ID|D"},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        std::shared_ptr<const ora::Translation> t;
        try {
            t = db.dialect().translate(sql);
        } catch (const core::Error& e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(t->kind, Kind::Query) << c.sql;
        EXPECT_EQ(t->columnNames.join(u'|'), QString::fromUtf8(c.names)) << c.sql;
        // what SQLite returns has as many columns, and runs
        EXPECT_EQ(db.run(sql).columns.size(), t->columnNames.size()) << c.sql;
    }
}

TEST(Translation, ParametersAreDistinctNamesInOrderOfAppearance) {
    OraDb db;
    const auto t = db.dialect().translate(QStringLiteral(
        "SELECT :b, ':not_a_param', :A FROM DUAL -- :comment\n WHERE :B = :b /* :x */ AND :1 IS NULL AND :Especie = 1"));
    EXPECT_EQ(t->paramNames, (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("1"),
                                          QStringLiteral("ESPECIE")}));
    // one value for every place a name occurs
    const auto r = db.run(QStringLiteral("SELECT :p + :P FROM DUAL WHERE :p = 2"), {{"P", 2}});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows.front().front().toInt(), 4);
    // a name nobody binds is NULL, not a crash
    EXPECT_TRUE(db.value(QStringLiteral("SELECT NVL(:nobody, 'unbound') FROM DUAL")).toString() == QLatin1String("unbound"));
}

TEST(Translation, KindsTargetsAndIgnoredTexts) {
    OraDb db;
    makeTables(db);
    auto& d = db.dialect();
    EXPECT_EQ(d.translate(QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY segredo"))->kind, Kind::Ignored);
    EXPECT_EQ(d.translate(QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY s3gr!d0'"))->kind, Kind::Ignored);
    EXPECT_EQ(d.translate(QStringLiteral("/* inserido para permitir alterar */"))->kind, Kind::Ignored);
    EXPECT_EQ(d.translate(QStringLiteral("  -- nada\n  "))->kind, Kind::Ignored);
    const auto del = d.translate(QStringLiteral("delete kavro_pec.item it  where it.id_grupo = :id"));
    EXPECT_EQ(del->kind, Kind::Dml);
    EXPECT_EQ(del->target, QStringLiteral("KAVRO_PEC.ITEM"));
    const auto upd = d.translate(QStringLiteral("update /*PRG# 3287*/ KAVRO_PEC.ITEM set QTDE = :QTDE where ID = :OLD_ID"));
    EXPECT_EQ(upd->kind, Kind::Dml);
    EXPECT_EQ(upd->paramNames, (QStringList{QStringLiteral("QTDE"), QStringLiteral("OLD_ID")}));
    EXPECT_EQ(d.translate(QStringLiteral("CREATE TABLE KAVRO.X (A NUMBER)"))->kind, Kind::Ddl);
}

TEST(Translation, DeleteWithoutFromAndWithAliasRuns) {
    OraDb db;
    makeTables(db);
    db.run(QStringLiteral("delete kavro_pec.item it  where it.id_grupo = :id_grupo AND IT.QTDE > 5"), {{"id_grupo", 1}});
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.ITEM")).toInt(), 1);
    db.run(QStringLiteral("DELETE KAVRO_PEC.ITEM"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.ITEM")).toInt(), 0);
    db.run(QStringLiteral("delete /*PRG# 3287*/ from KAVRO_PEC.GRUPO where ID = :OLD_ID"), {{"OLD_ID", 2}});
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.GRUPO")).toInt(), 1);
}

TEST(Translation, BlocksSplitIntoSteps) {
    OraDb db;
    makeTables(db);
    const auto t = db.dialect().translate(QStringLiteral(
        "BEGIN \n  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA + 1, NVL(:GRUPO, 0), 'P');\n"
        "  COMMIT;\nEND; "));
    ASSERT_EQ(t->kind, Kind::Block);
    ASSERT_EQ(t->steps.size(), 2u);
    EXPECT_EQ(t->steps[0].kind, StepKind::Call);
    EXPECT_EQ(t->steps[0].routine, QStringLiteral("KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE"));
    EXPECT_EQ(t->steps[0].body->paramNames,
              (QStringList{QStringLiteral("DATA"), QStringLiteral("EMPRESA"), QStringLiteral("GRUPO")}));
    EXPECT_EQ(t->steps[1].kind, StepKind::Commit);
    EXPECT_EQ(t->paramNames, t->steps[0].body->paramNames);

    // calls with binds and expressions; DML statements; NULL; COMMIT
    QVariantList got;
    db.addProcedure(QStringLiteral("kavro.pkg_kavro.set_empresa"), [&](const QVariantList& args) { got = args; });
    db.addProcedure(QStringLiteral("KAVRO_FIS.PKG.ZERA"), [&](const QVariantList& args) { got = args; });
    db.run(QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa * 2); END;"), {{"empresa", 3.0}});
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.front().toInt(), 6);
    db.run(QStringLiteral("BEGIN  KAVRO_FIS.PKG.zera;  DELETE KAVRO_PEC.ITEM;  NULL;END;"));
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.ITEM")).toInt(), 0);
    // a routine nobody registered translates; running it reports it
    EXPECT_EQ(db.dialect().translate(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"))->steps.size(), 1u);
    EXPECT_TRUE(db.error(QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;")).contains(QLatin1String("PLS-00201")));
}

TEST(Translation, PackageFunctionsWithAndWithoutParentheses) {
    OraDb db;
    makeTables(db);
    db.dialect().registerFunction(QStringLiteral("KAVRO.PKG_KAVRO.GET_EMPRESA"), 0,
                                  [](const QVariantList&) { return QVariant(1); });
    db.dialect().registerFunction(QStringLiteral("kavro.permissao_empresa"), 1,
                                  [](const QVariantList& a) { return QVariant(a.value(0).toInt() == 1 ? 1 : 0); });
    EXPECT_TRUE(db.dialect().isFunction(QStringLiteral("Kavro.Pkg_Kavro.Get_Empresa")));
    EXPECT_EQ(db.value(QStringLiteral("select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual")).toInt(), 1);
    EXPECT_EQ(db.value(QStringLiteral("SELECT NVL(kavro.pkg_kavro.get_empresa, 0) + 1 FROM DUAL")).toInt(), 2);
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.GRUPO WHERE kavro.permissao_empresa(GRUPO.ID) = 1"))
                  .toInt(),
              1);
    // a dotted name that is no registered function is a column
    EXPECT_EQ(db.value(QStringLiteral("SELECT GRUPO.DESCRICAO FROM KAVRO_PEC.GRUPO WHERE GRUPO.ID = 2")).toString(),
              QStringLiteral("BUBALINOS"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT KAVRO_PEC.GRUPO.DESCRICAO FROM KAVRO_PEC.GRUPO WHERE ID = 1")).toString(),
              QStringLiteral("BOVINOS"));
    // an unregistered dotted call fails when run, naming it
    EXPECT_EQ(db.error(QStringLiteral("SELECT kavro.nao_existe(1) FROM DUAL")),
              QStringLiteral("ORA-00904: \"KAVRO\".\"NAO_EXISTE\": invalid identifier"));
    // errors raised by a registered function reach the statement's error
    db.dialect().registerFunction(QStringLiteral("KAVRO.FALHA"), 0,
                                  [](const QVariantList&) -> QVariant { throw core::Error(QStringLiteral("CTB_ONLINE falhou")); });
    EXPECT_EQ(db.error(QStringLiteral("SELECT KAVRO.FALHA FROM DUAL")), QStringLiteral("ORA-20000: CTB_ONLINE falhou"));
}

TEST(Translation, CacheIsKeyedByTextAndDroppedOnRegistration) {
    OraDb db;
    auto& d = db.dialect();
    const QString sql = QStringLiteral("SELECT 1 FROM DUAL");
    const auto a = d.translate(sql);
    EXPECT_EQ(d.translate(sql).get(), a.get());
    EXPECT_NE(d.translate(sql + u' ').get(), a.get());
    EXPECT_EQ(d.cacheSize(), 2);
    d.registerFunction(QStringLiteral("KAVRO.X"), 0, [](const QVariantList&) { return QVariant(); });
    EXPECT_EQ(d.cacheSize(), 0);
    // the meaning of a cached dotted name follows the registration
    const QString call = QStringLiteral("SELECT KAVRO.Y FROM DUAL");
    EXPECT_TRUE(db.error(call).startsWith(QLatin1String("ORA-00904")));
    d.registerFunction(QStringLiteral("KAVRO.Y"), 0, [](const QVariantList&) { return QVariant(5); });
    EXPECT_EQ(db.value(call).toInt(), 5);
}

TEST(Translation, SequencesNeverRepeatAValue) {
    OraDb db;
    db.dialect().createSequence(QStringLiteral("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), 10);
    db.dialect().createSequence(QStringLiteral("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), 500);  // exists: kept
    const QString next = QStringLiteral("SELECT KAVRO_PEC.SQ_REL_BOLETIM_ABATE.NEXTVAL SEQUENCIAL FROM DUAL");
    EXPECT_EQ(db.dialect().translate(next)->columnNames, QStringList{QStringLiteral("SEQUENCIAL")});
    EXPECT_EQ(db.value(next).toLongLong(), 10);
    db.exec("BEGIN");
    EXPECT_EQ(db.value(next).toLongLong(), 11);
    EXPECT_EQ(db.value(QStringLiteral("SELECT kavro_pec.sq_rel_boletim_abate.currval FROM DUAL")).toLongLong(), 11);
    db.exec("ROLLBACK");
    EXPECT_EQ(db.value(next).toLongLong(), 12);
    // CREATE SEQUENCE statements work too, with the schema left out when unique
    db.run(QStringLiteral("CREATE SEQUENCE KAVRO.SQ_X START WITH 100 INCREMENT BY 5"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT SQ_X.NEXTVAL FROM DUAL")).toLongLong(), 100);
    EXPECT_EQ(db.value(QStringLiteral("SELECT KAVRO.SQ_X.NEXTVAL FROM DUAL")).toLongLong(), 105);
    EXPECT_TRUE(db.error(QStringLiteral("CREATE SEQUENCE KAVRO.SQ_X")).startsWith(QLatin1String("ORA-00955")));
    db.run(QStringLiteral("DROP SEQUENCE KAVRO.SQ_X"));
    EXPECT_TRUE(db.error(QStringLiteral("SELECT KAVRO.SQ_X.NEXTVAL FROM DUAL"))
                    .startsWith(QLatin1String("ORA-02289: sequence does not exist")));
    // in an insert
    db.run(QStringLiteral("CREATE TABLE KAVRO.T (ID NUMBER)"));
    db.run(QStringLiteral("INSERT INTO KAVRO.T (ID) VALUES (KAVRO_PEC.SQ_REL_BOLETIM_ABATE.NEXTVAL)"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT ID FROM KAVRO.T")).toLongLong(), 13);
}

TEST(Translation, OldStyleOuterJoinsKeepRowsWithoutPartner) {
    OraDb db;
    makeTables(db);
    const auto r = db.run(QStringLiteral(
        "SELECT G.ID, NVL(SUM(I.QTDE), 0) QTDE FROM KAVRO_PEC.GRUPO G, KAVRO_PEC.ITEM I "
        "WHERE I.ID_GRUPO(+) = G.ID AND I.QTDE(+) > 5 GROUP BY G.ID ORDER BY G.ID"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][1].toInt(), 7);  // only the item above 5 joins
    EXPECT_EQ(r.rows[1][1].toInt(), 0);  // a group without items stays
    // the outer side is an inline view; the condition on it is in the view
    const auto v = db.run(QStringLiteral(
        "SELECT G.DESCRICAO, X.QTDE FROM KAVRO_PEC.GRUPO G, (SELECT * FROM KAVRO_PEC.ITEM IT WHERE IT.QTDE = 5) X "
        "WHERE X.ID_GRUPO(+) = G.ID ORDER BY G.DESCRICAO"));
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.rows[0][1].toInt(), 5);
    EXPECT_TRUE(v.rows[1][1].isNull());
    const struct {
        const char* sql;
        const char* code;
    } bad[] = {
        {"SELECT 1 FROM KAVRO_PEC.GRUPO G, KAVRO_PEC.ITEM I WHERE I.ID_GRUPO(+) = G.ID OR I.ID = 1", "ORA-01719"},
        {"SELECT 1 FROM KAVRO_PEC.GRUPO G, KAVRO_PEC.ITEM I WHERE I.ID_GRUPO(+) = G.ID(+)", "ORA-01468"},
        {"SELECT 1 FROM KAVRO_PEC.GRUPO G, KAVRO_PEC.ITEM I WHERE I.ID_GRUPO(+) = G.ID AND G.ID(+) = I.ID",
         "ORA-01416"},
        {"SELECT 1 FROM KAVRO_PEC.GRUPO G JOIN KAVRO_PEC.ITEM I ON 1 = 1 WHERE I.ID_GRUPO(+) = G.ID", "ORA-25156"},
    };
    for (const auto& b : bad)
        EXPECT_TRUE(translateError(db.dialect(), QString::fromUtf8(b.sql)).startsWith(QLatin1String(b.code))) << b.sql;
}

TEST(Translation, RownumLimitsRows) {
    OraDb db;
    makeTables(db);
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.ITEM VALUES (12, 2, 1, 'c')"));
    const struct {
        const char* sql;
        int rows;
    } cases[] = {
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE ROWNUM = 1", 1},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE ROWNUM <= 2", 2},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE 3 > ROWNUM", 2},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE ROWNUM = 2", 0},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE ROWNUM > 1", 0},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE ID_GRUPO = 1 AND ROWNUM < :N", 1},
        {"SELECT ID FROM KAVRO_PEC.ITEM WHERE 1 = 1 UNION ALL SELECT ID FROM KAVRO_PEC.ITEM WHERE ROWNUM = 1", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(db.run(QString::fromUtf8(c.sql), {{"N", 2}}).rows.size()), c.rows) << c.sql;
    // the first row of an ordered inline view
    EXPECT_EQ(db.value(QStringLiteral("SELECT ID FROM (SELECT ID FROM KAVRO_PEC.ITEM ORDER BY QTDE DESC) WHERE rownum = 1"))
                  .toInt(),
              11);
    // ROWNUM as a value numbers the rows
    const auto r = db.run(QStringLiteral("SELECT ROWNUM, ID FROM KAVRO_PEC.ITEM WHERE ROWNUM <= 2"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[1][0].toInt(), 2);
    EXPECT_TRUE(translateError(db.dialect(), QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.ITEM WHERE ROWNUM = 1"))
                    .startsWith(QLatin1String("ORA-03001")));
}

TEST(Translation, UnknownConstructsAndBadTextFailClearly) {
    OraDb db;
    makeTables(db);
    const struct {
        const char* sql;
        const char* start;
        const char* mentions;
    } cases[] = {
        {"SELECT 'abc FROM DUAL", "ORA-01756: quoted string not properly terminated", "line 1, column 8"},
        {"SELECT \"abc FROM DUAL", "ORA-01740", "line 1, column 8"},
        {"SELECT 1 /* never closed", "ORA-01742", "line 1"},
        {"SELECT (1 + 2 FROM DUAL", "ORA-00907: missing right parenthesis", "near \"FROM\""},
        {"SELECT 1 + FROM DUAL", "ORA-00936: missing expression", "line 1, column 12"},
        {"SELECT 1 DUAL", "ORA-00923", "at the end of the text"},
        {"SELECT 1 FROM DUAL WHERE", "ORA-00936", "at the end of the text"},
        {"SELECT 1 FROM DUAL )", "ORA-00933: SQL command not properly ended", "near \")\""},
        {"SELECT FOO(1) FROM DUAL", "ORA-00904: \"FOO\": invalid identifier", "line 1, column 8"},
        {"SELECT SUBSTR('a') FROM DUAL", "ORA-00909", "SUBSTR"},
        {"SELECT ROW_NUMBER() FROM DUAL", "ORA-30484", "ROW_NUMBER"},
        {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", "ORA-03001: unimplemented feature: CONNECT BY", "line 1"},
        {"MERGE INTO KAVRO.X USING DUAL ON (1 = 1)", "ORA-03001: unimplemented feature: MERGE", "line 1, column 1"},
        {"SELECT * FROM KAVRO_PEC.NAO_EXISTE", "ORA-00942: table or view does not exist (KAVRO_PEC.NAO_EXISTE)",
         "line 1"},
        {"SELECT 1 FROM DUAL ? x", "ORA-00911: invalid character", "line 1, column 20"},
        {"EXPLAIN PLAN FOR SELECT 1 FROM DUAL", "ORA-00900: invalid SQL statement", "line 1, column 1"},
        {"SELECT 1 FROM DUAL\nWHERE 1 = = 1", "ORA-00936", "line 2, column 11"},
        {"BEGIN KAVRO.X(1; END;", "ORA-06550: line 1, column 16:", "PLS-00103"},
        {"BEGIN KAVRO.X(:a); ", "ORA-06550", "PLS-00103"},
        {"BEGIN X := 1; END;", "ORA-06550", "assignments"},
        {"BEGIN\n  SELECT 1 INTO :x FROM DUAL;\nEND;", "ORA-06550: line 2, column 3:", "SELECT ... INTO"},
        {"BEGIN 'unterminated; END;", "ORA-06550: line 1, column 7:", "ORA-01756"},
        {"DECLARE v NUMBER; BEGIN NULL; END;", "ORA-06550", "DECLARE"},
    };
    for (const auto& c : cases) {
        const QString m = translateError(db.dialect(), QString::fromUtf8(c.sql));
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.start))) << c.sql << " -> " << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.mentions))) << c.sql << " -> " << m.toStdString();
    }
}

TEST(Translation, DeepNestingIsRefusedAndLongStatementsWork) {
    OraDb db;
    makeTables(db);
    // nesting: a clear error, not a stack overflow
    for (const QString& deep : {QString(5000, u'(') + u'1' + QString(5000, u')'),
                                QStringLiteral("NOT ").repeated(5000) + QStringLiteral("1 = 1"),
                                QStringLiteral("- ").repeated(5000) + u'1',
                                QStringLiteral("(SELECT ").repeated(3000) + u'1' +
                                    QStringLiteral(" FROM DUAL)").repeated(3000)}) {
        const QString m = translateError(db.dialect(), QStringLiteral("SELECT ") + deep + QStringLiteral(" FROM DUAL"));
        EXPECT_TRUE(m.startsWith(QLatin1String("ORA-03001: unimplemented feature: nesting deeper than")))
            << m.left(200).toStdString();
    }
    // nesting the translator takes but the engine does not: an Oracle error, not a crash
    const QString calls = QStringLiteral("SELECT ") + QStringLiteral("ABS(").repeated(40) + u'1' + QString(40, u')') +
                          QStringLiteral(" FROM DUAL");
    EXPECT_TRUE(db.error(calls).startsWith(QLatin1String("ORA-03001: unimplemented feature: statement nested too deeply")));
    // operators alternating between classes nest too
    QString alternating = QStringLiteral("SELECT 1");
    for (int i = 0; i < 3000; ++i) alternating += i % 2 ? QStringLiteral(" + 1") : QStringLiteral(" || 1");
    EXPECT_TRUE(translateError(db.dialect(), alternating + QStringLiteral(" FROM DUAL")).startsWith(QLatin1String("ORA-03001")));

    // a 10,000-line statement: long lists and chains are flat
    QString sql = QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.ITEM\nWHERE 1 = 1\n");
    for (int i = 0; i < 5000; ++i) sql += QStringLiteral("  AND QTDE <> %1\n").arg(1000 + i);
    sql += QStringLiteral("  AND ID IN (");
    for (int i = 0; i < 5000; ++i) sql += (i ? QStringLiteral(",\n") : QString()) + QString::number(i + 10);
    sql += QStringLiteral(")\n");
    EXPECT_GT(sql.count(u'\n'), 10000);
    EXPECT_EQ(db.value(sql).toInt(), 2);
    QString concat = QStringLiteral("SELECT 'x'");
    for (int i = 0; i < 10000; ++i) concat += QStringLiteral("\n || 'y'");
    EXPECT_EQ(db.value(concat + QStringLiteral(" FROM DUAL")).toString().size(), 10001);
    QString unions;
    for (int i = 0; i < 400; ++i) unions += (i ? QStringLiteral("\nUNION ALL\n") : QString()) + QStringLiteral("SELECT %1 N FROM DUAL").arg(i);
    EXPECT_EQ(db.run(unions).rows.size(), 400u);
}

TEST(Translation, DdlMapsSchemasAndOracleTypes) {
    OraDb db;
    db.run(QStringLiteral(
        "CREATE TABLE KAVRO_PEC.PAI (ID NUMBER(10) CONSTRAINT PK_PAI PRIMARY KEY, NOME VARCHAR2(30 CHAR) NOT NULL, "
        "OBS CLOB, FOTO BLOB, DATA DATE DEFAULT SYSDATE, VALOR NUMBER(15,2)) TABLESPACE USERS"));
    db.run(QStringLiteral(
        "CREATE TABLE KAVRO_PEC.FILHO (ID NUMBER, ID_PAI NUMBER, "
        "CONSTRAINT FK_FILHO_PAI FOREIGN KEY (ID_PAI) REFERENCES KAVRO_PEC.PAI (ID))"));
    db.run(QStringLiteral("CREATE UNIQUE INDEX UK_FILHO ON KAVRO_PEC.FILHO (ID)"));
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.PAI (ID, NOME, VALOR) VALUES (1, 'a', 2.5)"));
    const auto r = db.run(QStringLiteral("SELECT P.*, PAI.ROWID FROM KAVRO_PEC.PAI P, KAVRO_PEC.PAI"));
    EXPECT_EQ(r.columns.mid(0, 6).join(u','), QStringLiteral("ID,NOME,OBS,FOTO,DATA,VALOR"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][4].toString().size(), 19);  // the default date in the stored form
    db.run(QStringLiteral("ALTER TABLE KAVRO_PEC.PAI ADD (EXTRA VARCHAR2(5))"));
    EXPECT_EQ(db.run(QStringLiteral("SELECT * FROM KAVRO_PEC.PAI")).columns.size(), 7);
    db.run(QStringLiteral("TRUNCATE TABLE KAVRO_PEC.FILHO"));
    db.run(QStringLiteral("DROP TABLE KAVRO_PEC.FILHO CASCADE CONSTRAINTS"));
    EXPECT_TRUE(db.error(QStringLiteral("SELECT * FROM KAVRO_PEC.FILHO")).startsWith(QLatin1String("ORA-00942")));
}
