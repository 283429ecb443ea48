// The schema: every table and column the library uses, keys, the version marker and the
// constraints a real ERP has.
#include <gtest/gtest.h>

#include <QSet>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"
#include "support/tempdir.h"

using testsupport::ErpFixture;

namespace {

// One table and the columns it must have. The columns are a single string split at each space, so
// names need exactly one space between them. A doubled or trailing space yields an empty name,
// which no table has, and where a list runs over several literals the space must stay inside the
// quotes.
struct TableColumns {
    const char* table;
    const char* columns;
};

// The tables and columns the library's statements name.
const TableColumns kUsed[] = {
    {"KAVRO.KAVRO_SESSION", "NAME C_VALUE N_VALUE"},
    {"KAVRO_PEC.ACERTO", "ID_ACERTO ID_ORDEM_COMPRA_GADO CANCELADO ICMS_ORIGEM VALOR_BRUTO DATA_ICMS "
                         "CIDADE_ICMS ESPECIE_ICMS DOCUMENTO_ICMS SERIE_ICMS"},
    {"KAVRO_PEC.ACERTO_LOTE", "ID_ACERTO ID_LOTE_ABATE"},
    {"KAVRO_PEC.ACERTO_NOTA_FISCAL", "SEQUENCIAL_NOTA_ENTRADA ID_ACERTO TIPO_NOTA"},
    {"KAVRO_PEC.BOLETIM_ABATE", "ID_BOLETIM_ABATE CODIGO_EMPRESA DATA NUMERO ANO ID_GRUPO_ESPECIE "
                                "AGRUPADO_GRUPO_ESPECIE TIPO_ABATE SALDO_PROXIMO_BOLETIM QTDE_SAIDA_EMPE "
                                "DESCRICAO_SAIDA1 QUANTIDADE_SAIDA1 DESCRICAO_SAIDA2 QUANTIDADE_SAIDA2 OBSERVACAO"},
    {"KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO",
     "ID_BOLETIM_ABATE_CERTIFICADO ID_BOLETIM_ABATE NUMERO_CERTIFICADO UF VALOR_CREDITO TIPO"},
    {"KAVRO_PEC.ESPECIE_GADO", "ID_ESPECIE_GADO ID_GRUPO_ESPECIE DESCRICAO"},
    {"KAVRO_PEC.GRUPO_ESPECIE", "ID_GRUPO_ESPECIE DESCRICAO"},
    {"KAVRO_PEC.ITEM_ESPECIE_NOTA",
     "SEQUENCIAL_NOTA_ENTRADA ID_ESPECIE_GADO QUANTIDADE VALOR_UNITARIO ALIQUOTA_ICMS VALOR_TOTAL"},
    {"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR", "ID_NOTA_FISCAL_PRODUTOR ID_ESPECIE_GADO QUANTIDADE VALOR"},
    {"KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO VALOR_PAUTA"},
    {"KAVRO_PEC.LOTE_ABATE", "ID_LOTE_ABATE ID_ORDEM_COMPRA_GADO"},
    {"KAVRO_PEC.LOTE_ABATE_PRECO", "ID_LOTE_ABATE ID_ESPECIE_GADO_NOTA PESO"},
    {"KAVRO_PEC.NOTA_FISCAL_PRODUTOR",
     "ID_NOTA_FISCAL_PRODUTOR ID_ORDEM_COMPRA_GADO ID_PROPRIEDADE_RURAL ID_ENTIDADE NUMERO_NOTA_FISCAL_PRODUTOR "
     "ALIQUOTA_ICMS DATA_EMISSAO SERIE VALOR_TOTAL VALOR_ICMS"},
    {"KAVRO_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO CODIGO_EMPRESA TIPO_ABATE DATA_ABATE"},
    {"KAVRO_PEC.PARAMETROS",
     "CODIGO_EMPRESA PORTARIA_BOLETIM_ABATE BOLETIM_ABATE_PORTARIA_CAT BOLETIM_ABATE_PORTARIA_CAT_ANO"},
    {"KAVRO_PEC.PAUTA_COMPRA_GADO", "ID_ESPECIE_GADO UF DESCONTO_ICMS"},
    {"KAVRO_PEC.PROPRIEDADE_RURAL", "ID_PROPRIEDADE_RURAL CEP"},
    {"KAVRO_PEC.RECEBIMENTO_GADO", "ID_ORDEM_COMPRA_GADO"},
    {"KAVRO_PEC.REL_BOLETIM_ABATE", "ID_REL_BOLETIM_ABATE ID_BOLETIM_ABATE LOCALIDADE_UF DESCRICAO_ESPECIE_GRUPO "
                                    "DESCRICAO_ESPECIE_GADO QUANTIDADE VALOR_UNITARIO VALOR_TOTAL PESO VALOR_CREDITO"},
    {"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS",
     "ID_REL_DEMONSTRATIVO_ICMS ID_BOLETIM_ABATE DATA_ICMS ESPECIE_ICMS SERIE_ICMS DOCUMENTO_ICMS CIDADE_ICMS UF "
     "BASE_CALCULO ALIQUOTA_ICMS ICMS_PAGO NUMERO_NFE SERIE VALOR_OPERACAO ICMS_INCIDENTE CONTA_GRAFICA"},
    {"KAVRO_MAT.ESTADO", "UF CODIGO_REGIAO_UF"},
    {"KAVRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR ID_ENTIDADE"},
    {"KAVRO_MAT.NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA NOTA_ENTRADA SERIE ALIQUOTA_ICMS ID_PROPRIEDADE_RURAL "
                               "COMPLEMENTO TIPO DATA_EMISSAO CODIGO_FORNECEDOR CODIGO_EMPRESA"},
    {"KAVRO_MAT.TRIBUTACAO_ENTRADA",
     "SEQUENCIAL_NOTA_ENTRADA CODIGO_TIPO_IMPOSTO BASE_CALCULO ALIQUOTA IMPOSTO_CREDITADO"},
    {"KAVRO_FIS.EMPRESA", "CODIGO_EMPRESA RAZAO_SOCIAL LOGOTIPO UF ENDERECO NUMERO CIDADE CAE CNAE CGC "
                          "INSCRICAO_ESTADUAL PORTARIA_CAT ANO_PORTARIA_CAT"},
    {"KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO", "CODIGO_EMPRESA DATA CHAVE ESPECIE DOCUMENTO DESCRICAO_ERRO"},
    {"KAVRO_FIN.CEP", "CEP CODIGO_CIDADE"},
    {"KAVRO_FIN.CIDADE", "ID_CIDADE UF DESCRICAO"},
    {"KAVRO_VEN.ENTIDADE", "ID_ENTIDADE REGIME_ESPECIAL"},
};

// Declared types the dataset layer reads kinds and widths from.
struct TypedColumn {
    const char* table;
    const char* column;
    // Compared as exact text, so the size, the brackets and the capitals all count: VARCHAR2(30)
    // does not match VARCHAR2(4000) or varchar2(30).
    const char* type;
};
// A selection, not the full schema. A column whose declared type changes has to change here as
// well.
const TypedColumn kTyped[] = {
    {"KAVRO_PEC.BOLETIM_ABATE", "DATA", "DATE"},
    {"KAVRO_PEC.BOLETIM_ABATE", "TIPO_ABATE", "VARCHAR2(1)"},
    {"KAVRO_PEC.BOLETIM_ABATE", "OBSERVACAO", "CLOB"},
    {"KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO", "UF", "VARCHAR2(2)"},
    {"KAVRO_PEC.REL_BOLETIM_ABATE", "LOCALIDADE_UF", "VARCHAR2(2)"},
    {"KAVRO_PEC.REL_BOLETIM_ABATE", "DESCRICAO_ESPECIE_GRUPO", "VARCHAR2(30)"},
    {"KAVRO_PEC.REL_BOLETIM_ABATE", "DESCRICAO_ESPECIE_GADO", "VARCHAR2(30)"},
    {"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS", "DOCUMENTO_ICMS", "CLOB"},
    {"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS", "DATA_ICMS", "DATE"},
    {"KAVRO_FIS.EMPRESA", "LOGOTIPO", "BLOB"},
    {"KAVRO_FIS.EMPRESA", "UF", "VARCHAR2(2)"},
    {"KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO", "DESCRICAO_ERRO", "CLOB"},
    {"KAVRO_MAT.NOTA_ENTRADA", "DATA_EMISSAO", "DATE"},
    {"KAVRO_PEC.ACERTO", "DOCUMENTO_ICMS", "VARCHAR2(4000)"},
};

}  // namespace

// Reads the column names SQLite reports for each table and looks up the wanted ones. Extra columns
// pass, so the schema may hold more than the library uses.
TEST(ErpSchema, HasEveryTableAndColumnTheLibraryUses) {
    ErpFixture erp;
    for (const TableColumns& t : kUsed) {
        QSet<QString> have;
        for (const QVariantList& r : erp.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(t.table)))
            have.insert(r[0].toString());
        ASSERT_FALSE(have.isEmpty()) << t.table;
        for (const QString& c : QString::fromLatin1(t.columns).split(u' '))
            EXPECT_TRUE(have.contains(c)) << t.table << "." << qPrintable(c);
    }
}

// SQLite keeps a declared type word for word and does not enforce sizes in it, so the Oracle types
// can be read back as they were written.
TEST(ErpSchema, DeclaresOracleTypes) {
    ErpFixture erp;
    for (const TypedColumn& c : kTyped) {
        const QVariant type = erp.scalar(
            QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = ?1").arg(c.table), {c.column});
        EXPECT_EQ(type.toString(), QString::fromLatin1(c.type)) << c.table << "." << c.column;
    }
}

TEST(ErpSchema, VersionMarkerTellsAnErpDatabaseFromAnotherFile) {
    ErpFixture erp;
    EXPECT_EQ(erpdb::schemaVersion(erp.driver()), erpdb::kSchemaVersion);
    testsupport::TempDir dir;
    // A valid SQLite database with a table of its own but no marker. This is the case to tell
    // apart, as opposed to a file that is no database at all.
    auto other = db::SqliteDriver::open(dir.path("other.db"), true);
    other->executeScript("CREATE TABLE T (A NUMBER)");
    EXPECT_FALSE(erpdb::isErpDatabase(*other));
    // Installing on a foreign file has to fail with an error; otherwise the session would start on
    // tables that are not there.
    EXPECT_THROW(erpdb::install(*other), core::Error);
}

TEST(ErpSchema, KeysAndRequiredColumnsAreEnforced) {
    ErpFixture erp;
    erp.addCompany({});
    // The key is kept because the first check below reuses it on another day, so the repeated key
    // is what the two bulletins share. The second check leaves DATA out of an insert that names
    // the other columns.
    const qint64 b = erp.addBulletin({.day = QDate(2025, 3, 5)});
    // Same key twice.
    EXPECT_THROW(erp.addBulletin({.id = b, .day = QDate(2025, 3, 6)}), core::Error);
    // A bulletin needs its day, a certificate its bulletin.
    EXPECT_THROW(erp.insert("KAVRO_PEC.BOLETIM_ABATE", {{"ID_BOLETIM_ABATE", 99},
                                                        {"CODIGO_EMPRESA", 1},
                                                        {"NUMERO", 1},
                                                        {"ANO", 2025},
                                                        {"ID_GRUPO_ESPECIE", 1}}),
                 core::Error);
    // No bulletin has the key 12345, so the foreign key must refuse the certificate. SQLite checks
    // foreign keys only on connections that have switched them on, so this covers the connection's
    // setup as well as the table.
    EXPECT_THROW(erp.addCertificate(12345, 1, "SP", 10), core::Error);
    // A row naming only the columns the screens write goes in.
    erp.insert("KAVRO_PEC.REL_BOLETIM_ABATE", {{"ID_REL_BOLETIM_ABATE", 1}, {"ID_BOLETIM_ABATE", b}});
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 1);
}

// Deleting a bulletin that still has printed rows, certificates or statement rows fails
// and leaves everything in place.
TEST(ErpSchema, BulletinWithChildrenCannotBeDeleted) {
    // Each table named here refers to a bulletin. A table added to the list also needs its own
    // branch below, because the last branch fills in the key column of REL_BOLETIM_ABATE.
    const char* const children[] = {"KAVRO_PEC.REL_BOLETIM_ABATE", "KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO",
                                     "KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"};
    for (const char* child : children) {
        // A new database for each child table, so that one kind of child alone stands in the way
        // of the delete.
        ErpFixture erp;
        erp.addCompany({});
        const qint64 b = erp.addBulletin({.day = QDate(2025, 3, 5)});
        // The tables are told apart by the end of their names. The certificate goes through the
        // fixture's own method; the other two get a bare row with a key and the bulletin's key.
        if (QString::fromLatin1(child).endsWith(QLatin1String("CERTIFICADO")))
            erp.addCertificate(b, 1, "SP", 100);
        else if (QString::fromLatin1(child).endsWith(QLatin1String("ICMS")))
            erp.insert(child, {{"ID_REL_DEMONSTRATIVO_ICMS", 1}, {"ID_BOLETIM_ABATE", b}});
        else
            erp.insert(child, {{"ID_REL_BOLETIM_ABATE", 1}, {"ID_BOLETIM_ABATE", b}});
        try {
            // Sent through the host's connection, with a comment between the verb and the table
            // and the key bound as a double. The key must still match the stored one, or the
            // delete would find no row and raise no error.
            erp.connection().execute("delete /*PRG# 3287*/ from KAVRO_PEC.BOLETIM_ABATE"
                                     " where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE",
                                     {{"OLD_ID_BOLETIM_ABATE", double(b)}});
            ADD_FAILURE() << "deleted a bulletin with rows in " << child;
        } catch (const core::Error& e) {
            // ORA-02292 is Oracle's code for a parent row that still has children, so SQLite's own
            // foreign key error has to arrive translated.
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-02292"))) << qPrintable(e.message());
        }
        EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1) << child;
        EXPECT_EQ(erp.count(child), 1) << child;
        // Children first, then the bulletin: as the browse screen deletes.
        erp.exec(QStringLiteral("DELETE FROM \"%1\"").arg(child));
        // With the child row gone the same bulletin can be deleted, which shows that the child was
        // the one obstacle.
        erp.exec("DELETE FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {b});
        EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 0) << child;
    }
}

// Declared sizes hold the same on a new file (check constraints) and on a file made before
// they existed (triggers added to its tables): the same statements, the same errors.
TEST(ErpSchema, DeclaredSizesHoldOnNewAndOlderFiles) {
    testsupport::TempDir dir;
    // One column for each kind of rule: A has a length, N a precision and scale, and Z is a NUMBER
    // without limits. The index, the log table and the trigger are there to show that adding the
    // checks does not lose what hangs on the table.
    const char* const table =
        "CREATE TABLE \"KAVRO_X.T\" (ID NUMBER NOT NULL, A VARCHAR2(3), N NUMBER(5,2), Z NUMBER,"
        " CONSTRAINT PK_T PRIMARY KEY (ID));"
        "CREATE INDEX \"KAVRO_X.IX_T_A\" ON \"KAVRO_X.T\" (A);"
        "CREATE TABLE \"KAVRO_X.LOG\" (ID NUMBER);"
        "CREATE TRIGGER \"KAVRO_X.TRG_T\" AFTER INSERT ON \"KAVRO_X.T\" BEGIN"
        " INSERT INTO \"KAVRO_X.LOG\" VALUES (NEW.ID); END;";
    // Three files with the same tables: one gets its checks the way a new file does, one the way
    // an older file does, and the third stays without any.
    auto asNew = db::SqliteDriver::open(dir.path("new.db"), true);
    auto older = db::SqliteDriver::open(dir.path("older.db"), true);
    auto none = db::SqliteDriver::open(dir.path("none.db"), true);
    for (auto* d : {asNew.get(), older.get(), none.get()}) d->executeScript(table);
    // The untouched file must answer false; otherwise the true expected of the other two further
    // down would prove nothing.
    EXPECT_FALSE(erpdb::hasSizeChecks(*none));
    // The checks are added while the tables are still empty, so no stored row can break them.
    erpdb::addSizeChecks(*asNew);
    erpdb::createSizeChecks(*older);
    // The whole message is compared, not just its code, so both ways of checking must word the
    // error alike, down to the column and the limit.
    const QString tooLong = "ORA-12899: value too large for column \"KAVRO_X\".\"T\".\"A\" (maximum: 3)";
    const QString tooBig =
        "ORA-01438: value larger than specified precision allowed for this column (\"KAVRO_X\".\"T\".\"N\", NUMBER(5,2))";
    struct Case {
        const char* sql;
        QString error;  // empty: accepted
    };
    // The cases run in order, and a refused insert leaves its key free: 2 is refused, then used,
    // and 3 is refused twice, then used. With NUMBER(5,2), 999.994 rounds to 999.99 and fits,
    // while 999.995 rounds to 1000.00 and needs a fourth digit before the point. Length counts
    // characters, so three accented letters fit VARCHAR2(3) though they take six bytes. The text
    // '1e20' is judged as a number, but 'texto' is not one and passes.
    const Case cases[] = {
        {"INSERT INTO \"KAVRO_X.T\" (ID, A, N, Z) VALUES (1, 'abc', 999.994, 1e30)", {}},
        {"INSERT INTO \"KAVRO_X.T\" (ID, A, N) VALUES (2, 'abcd', 1)", tooLong},
        {"INSERT INTO \"KAVRO_X.T\" (ID, A, N) VALUES (2, 'ÃÃÃ', -999.99)", {}},
        {"INSERT INTO \"KAVRO_X.T\" (ID, N) VALUES (3, 999.995)", tooBig},
        {"INSERT INTO \"KAVRO_X.T\" (ID, N) VALUES (3, '1e20')", tooBig},
        {"INSERT INTO \"KAVRO_X.T\" (ID, A, N) VALUES (3, NULL, 'texto')", {}},
        {"UPDATE \"KAVRO_X.T\" SET A = A || 'x' WHERE ID = 1", tooLong},
        {"UPDATE \"KAVRO_X.T\" SET N = N * 10", tooBig},
        {"UPDATE \"KAVRO_X.T\" SET Z = 123456789", {}},
    };
    // Reads the first column of the first row through a native statement, or an empty value when
    // there is no row.
    auto scalar = [](db::Driver& d, const char* sql) {
        auto st = d.prepareNative(QString::fromUtf8(sql));
        st->execute();
        return st->fetch() ? st->value(0) : QVariant();
    };
    for (auto* d : {asNew.get(), older.get()}) {
        EXPECT_TRUE(erpdb::hasSizeChecks(*d));
        for (const Case& c : cases) {
            try {
                // Two updates here have no WHERE. Multiplying N by ten takes row 1 from 999.994 to
                // 9999.94, so the whole statement is refused and the other rows keep their values
                // too.
                d->executeScript(QString::fromUtf8(c.sql));
                EXPECT_TRUE(c.error.isEmpty()) << c.sql;
            } catch (const core::Error& e) {
                // For a case that should pass, the expected text is empty, so an unexpected error
                // fails here and prints its message.
                EXPECT_EQ(e.message(), c.error) << c.sql;
            }
        }
        // A refused update changed no row; the table kept its index and trigger.
        EXPECT_EQ(scalar(*d, "SELECT group_concat(ID || ':' || ifnull(A, '-') || ':' || ifnull(N, '-') || ':' ||"
                             " ifnull(Z, '-'), ' ') FROM \"KAVRO_X.T\"")
                      .toString()
                      .toStdString(),
                  "1:abc:999.994:123456789 2:ÃÃÃ:-999.99:123456789 3:-:texto:123456789");
        // Looks the index and the trigger up by name in SQLite's catalogue, which would no longer
        // list them if the table had been rebuilt without them.
        EXPECT_EQ(scalar(*d, "SELECT count(*) FROM sqlite_master WHERE name IN ('KAVRO_X.IX_T_A', 'KAVRO_X.TRG_T')"),
                  2);
        // One log row for each accepted insert, keys 1, 2 and 3. The refused inserts left none,
        // and updates do not fire this trigger.
        EXPECT_EQ(scalar(*d, "SELECT count(*) FROM \"KAVRO_X.LOG\""), 3);
    }
}

// Sequences are created above the keys a database already holds, and then keep counting.
TEST(ErpSchema, SequencesStartAboveStoredKeys) {
    testsupport::TempDir dir;
    const QString path = dir.path("erp.db");
    {
        auto driver = db::SqliteDriver::open(path, true);
        // Creates the tables without installing a session, so the rows below are stored before the
        // test asks for any sequence value.
        erpdb::createSchema(*driver);
        // The bulletin comes before its printed row, which refers to it. The keys 41 and 700 are
        // far apart, so a sequence that looked at the wrong table would show.
        driver->executeScript(
            "INSERT INTO \"KAVRO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'E', 'SP');"
            "INSERT INTO \"KAVRO_PEC.BOLETIM_ABATE\" (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO,"
            " ID_GRUPO_ESPECIE) VALUES (41, 1, '2025-03-05 00:00:00', 1, 2025, 1);"
            "INSERT INTO \"KAVRO_PEC.REL_BOLETIM_ABATE\" (ID_REL_BOLETIM_ABATE, ID_BOLETIM_ABATE) VALUES (700, 41);");
    }
    // Opens the file as a new session would. The driver is returned along with the session because
    // it must stay alive while the session is used; moving its pointer leaves the driver object
    // where it is.
    auto open = [&] {
        auto driver = db::SqliteDriver::open(path);
        auto session = erpdb::install(*driver);
        return std::make_pair(std::move(driver), session);
    };
    {
        // The block ends this session and closes the file before the next one is opened.
        auto [driver, s] = open();
        // The highest stored key plus one: 41 gives 42, and 700 gives 701 on the next line.
        EXPECT_EQ(s->nextValue("KAVRO_PEC.SQ_BOLETIM_ABATE"), 42);
        EXPECT_EQ(s->nextValue("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), 701);
        // The lower-case name reaches the same sequence, so it goes on from 701 to 702 and does
        // not start another.
        EXPECT_EQ(s->nextValue("kavro_pec.sq_rel_boletim_abate"), 702);
        // The certificate and statement tables hold no rows, so their sequences begin at 1.
        EXPECT_EQ(s->nextValue("KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO"), 1);
        EXPECT_EQ(s->nextValue("KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS"), 1);
    }
    // A value handed out is never handed out again, even to a later session.
    auto [driver, s] = open();
    // The table still holds 700 as its highest key, since 701 and 702 were drawn but not stored in
    // a row. Counting from the table again would give 701, so 703 shows that the sequence's own
    // position is kept in the file.
    EXPECT_EQ(s->nextValue("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), 703);
}
