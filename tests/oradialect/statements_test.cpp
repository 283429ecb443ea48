// The screens' longest statements, exactly as they send them, on a small ERP database whose
// expected rows are worked out by hand in the comments.
#include <gtest/gtest.h>

#include <algorithm>

#include "oradb.h"
#include "platform/core/error.h"

using oratest::OraDb;
using oratest::Params;
using oratest::Result;

namespace {

// Tables are created in this order, so BOLETIM_ABATE has to stand before
// BOLETIM_ABATE_CERTIFICADO, whose foreign key refers to it. Column order matters as well: many
// rows in kData are inserted with VALUES and no column list, and the tests count and index the
// columns that `*` expands to. A column added to BOLETIM_ABATE would, for example, raise its 15
// columns to 16 and break the check for 17 in the bulletin list.
const char* const kSchema[] = {
    "CREATE TABLE kavro.kavro_session (name VARCHAR2(100), c_value VARCHAR2(4000), n_value NUMBER)",
    "CREATE TABLE KAVRO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60), LOGOTIPO BLOB, "
    "UF VARCHAR2(2), ENDERECO VARCHAR2(60), NUMERO VARCHAR2(10), CIDADE VARCHAR2(40), CAE VARCHAR2(10), "
    "CNAE VARCHAR2(10), CGC VARCHAR2(14), INSCRICAO_ESTADUAL VARCHAR2(20), PORTARIA_CAT NUMBER, ANO_PORTARIA_CAT NUMBER)",
    "CREATE TABLE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER, DATA DATE, CHAVE NUMBER, "
    "ESPECIE VARCHAR2(20), DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO CLOB)",
    "CREATE TABLE KAVRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(30))",
    "CREATE TABLE KAVRO_PEC.ESPECIE_GADO (ID_ESPECIE_GADO NUMBER PRIMARY KEY, ID_GRUPO_ESPECIE NUMBER, DESCRICAO VARCHAR2(30))",
    "CREATE TABLE KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, DATA DATE, "
    "NUMERO NUMBER, ANO NUMBER, ID_GRUPO_ESPECIE NUMBER, AGRUPADO_GRUPO_ESPECIE NUMBER, TIPO_ABATE VARCHAR2(1), "
    "SALDO_PROXIMO_BOLETIM NUMBER, QTDE_SAIDA_EMPE NUMBER, DESCRICAO_SAIDA1 VARCHAR2(30), QUANTIDADE_SAIDA1 NUMBER, "
    "DESCRICAO_SAIDA2 VARCHAR2(30), QUANTIDADE_SAIDA2 NUMBER, OBSERVACAO CLOB)",
    "CREATE TABLE KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO (ID_BOLETIM_ABATE_CERTIFICADO NUMBER PRIMARY KEY, "
    "ID_BOLETIM_ABATE NUMBER REFERENCES KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE), NUMERO_CERTIFICADO VARCHAR2(20), "
    "UF VARCHAR2(2), VALOR_CREDITO NUMBER, TIPO NUMBER)",
    "CREATE TABLE KAVRO_PEC.REL_BOLETIM_ABATE (ID_REL_BOLETIM_ABATE NUMBER PRIMARY KEY, ID_BOLETIM_ABATE NUMBER, "
    "LOCALIDADE_UF VARCHAR2(2), DESCRICAO_ESPECIE_GRUPO VARCHAR2(30), DESCRICAO_ESPECIE_GADO VARCHAR2(30), "
    "QUANTIDADE NUMBER, VALOR_UNITARIO NUMBER, VALOR_TOTAL NUMBER, PESO NUMBER, VALOR_CREDITO NUMBER)",
    "CREATE TABLE KAVRO_PEC.REL_DEMONSTRATIVO_ICMS (ID_REL_DEMONSTRATIVO_ICMS NUMBER PRIMARY KEY, ID_BOLETIM_ABATE NUMBER, "
    "DATA_ICMS DATE, ESPECIE_ICMS VARCHAR2(10), SERIE_ICMS VARCHAR2(10), DOCUMENTO_ICMS CLOB, CIDADE_ICMS VARCHAR2(40), "
    "UF VARCHAR2(2), BASE_CALCULO NUMBER, ALIQUOTA_ICMS NUMBER, ICMS_PAGO NUMBER, NUMERO_NFE NUMBER, SERIE VARCHAR2(5), "
    "VALOR_OPERACAO NUMBER, ICMS_INCIDENTE NUMBER, CONTA_GRAFICA NUMBER)",
    "CREATE TABLE KAVRO_PEC.PARAMETROS (CODIGO_EMPRESA NUMBER, PORTARIA_BOLETIM_ABATE NUMBER, "
    "BOLETIM_ABATE_PORTARIA_CAT NUMBER, BOLETIM_ABATE_PORTARIA_CAT_ANO NUMBER)",
    "CREATE TABLE KAVRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, "
    "TIPO_ABATE VARCHAR2(1), DATA_ABATE DATE)",
    "CREATE TABLE KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO NUMBER, VALOR_PAUTA NUMBER)",
    "CREATE TABLE KAVRO_PEC.RECEBIMENTO_GADO (ID_ORDEM_COMPRA_GADO NUMBER)",
    "CREATE TABLE KAVRO_PEC.ACERTO (ID_ACERTO NUMBER PRIMARY KEY, ID_ORDEM_COMPRA_GADO NUMBER, CANCELADO NUMBER, "
    "ICMS_ORIGEM NUMBER, VALOR_BRUTO NUMBER, DATA_ICMS DATE, CIDADE_ICMS VARCHAR2(40), ESPECIE_ICMS VARCHAR2(10), "
    "DOCUMENTO_ICMS VARCHAR2(255), SERIE_ICMS VARCHAR2(10))",
    "CREATE TABLE KAVRO_PEC.ACERTO_LOTE (ID_ACERTO NUMBER, ID_LOTE_ABATE NUMBER)",
    "CREATE TABLE KAVRO_PEC.ACERTO_NOTA_FISCAL (SEQUENCIAL_NOTA_ENTRADA NUMBER, ID_ACERTO NUMBER, TIPO_NOTA VARCHAR2(1))",
    "CREATE TABLE KAVRO_PEC.LOTE_ABATE (ID_LOTE_ABATE NUMBER PRIMARY KEY, ID_ORDEM_COMPRA_GADO NUMBER)",
    "CREATE TABLE KAVRO_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE NUMBER, ID_ESPECIE_GADO_NOTA NUMBER, PESO NUMBER)",
    "CREATE TABLE KAVRO_PEC.ITEM_ESPECIE_NOTA (SEQUENCIAL_NOTA_ENTRADA NUMBER, ID_ESPECIE_GADO NUMBER, QUANTIDADE NUMBER, "
    "VALOR_UNITARIO NUMBER, ALIQUOTA_ICMS NUMBER, VALOR_TOTAL NUMBER)",
    "CREATE TABLE KAVRO_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR NUMBER PRIMARY KEY, ID_ORDEM_COMPRA_GADO NUMBER, "
    "ID_PROPRIEDADE_RURAL NUMBER, ID_ENTIDADE NUMBER, NUMERO_NOTA_FISCAL_PRODUTOR NUMBER, ALIQUOTA_ICMS NUMBER, "
    "DATA_EMISSAO DATE, SERIE VARCHAR2(5), VALOR_TOTAL NUMBER, VALOR_ICMS NUMBER)",
    "CREATE TABLE KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR NUMBER, ID_ESPECIE_GADO NUMBER, "
    "QUANTIDADE NUMBER, VALOR NUMBER)",
    "CREATE TABLE KAVRO_PEC.PAUTA_COMPRA_GADO (ID_ESPECIE_GADO NUMBER, UF VARCHAR2(2), DESCONTO_ICMS NUMBER)",
    "CREATE TABLE KAVRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL NUMBER PRIMARY KEY, CEP VARCHAR2(9))",
    "CREATE TABLE KAVRO_MAT.ESTADO (UF VARCHAR2(2) PRIMARY KEY, CODIGO_REGIAO_UF VARCHAR2(2))",
    "CREATE TABLE KAVRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER PRIMARY KEY, ID_ENTIDADE NUMBER)",
    "CREATE TABLE KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER PRIMARY KEY, NOTA_ENTRADA NUMBER, SERIE VARCHAR2(5), "
    "ALIQUOTA_ICMS NUMBER, ID_PROPRIEDADE_RURAL NUMBER, COMPLEMENTO NUMBER, TIPO VARCHAR2(1), DATA_EMISSAO DATE, "
    "CODIGO_FORNECEDOR NUMBER, CODIGO_EMPRESA NUMBER)",
    "CREATE TABLE KAVRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER, CODIGO_TIPO_IMPOSTO NUMBER, "
    "BASE_CALCULO NUMBER, ALIQUOTA NUMBER, IMPOSTO_CREDITADO NUMBER)",
    "CREATE TABLE KAVRO_FIN.CEP (CEP VARCHAR2(9) PRIMARY KEY, CODIGO_CIDADE NUMBER)",
    "CREATE TABLE KAVRO_FIN.CIDADE (ID_CIDADE NUMBER PRIMARY KEY, UF VARCHAR2(2), DESCRICAO VARCHAR2(40))",
    "CREATE TABLE KAVRO_VEN.ENTIDADE (ID_ENTIDADE NUMBER PRIMARY KEY, REGIME_ESPECIAL NUMBER)",
};

// Rows written with the statements the screens use, values as the host would bind them.
const char* const kData[] = {
    "INSERT INTO KAVRO_FIS.EMPRESA VALUES (1, 'Frigorífico Alfa', NULL, 'SP', 'Rua A', '100', 'Lins', 'cae1', 'cnae1', "
    "'12345678000190', 'ie1', 10, 2020)",
    "INSERT INTO KAVRO_FIS.EMPRESA VALUES (2, 'Beta Carnes', NULL, 'MS', 'Rua B', '2', 'Campo Grande', NULL, 'cnae2', "
    "'22345678000190', 'ie2', 20, 2021)",
    "INSERT INTO KAVRO_FIS.EMPRESA VALUES (100, 'Gama', NULL, 'SP', 'Rua C', NULL, 'Bauru', NULL, NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO KAVRO_PEC.PARAMETROS VALUES (1, NULL, NULL, 2021)",
    "INSERT INTO KAVRO_PEC.GRUPO_ESPECIE VALUES (1, 'BOVINOS')",
    "INSERT INTO KAVRO_PEC.GRUPO_ESPECIE VALUES (2, 'BUBALINOS')",
    "INSERT INTO KAVRO_PEC.ESPECIE_GADO VALUES (10, 1, 'BOI')",
    "INSERT INTO KAVRO_PEC.ESPECIE_GADO VALUES (11, 1, 'VACA')",
    "INSERT INTO KAVRO_PEC.ESPECIE_GADO VALUES (20, 2, 'BUFALO')",
    // bulletins: 101 the day before, 102 and 103 on the 11th, 104 another company, 105 without a group
    "INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, TIPO_ABATE, "
    "SALDO_PROXIMO_BOLETIM) VALUES (101, 1, TO_DATE('10/03/2025', 'DD/MM/YYYY'), 4, 2025, 1, 'P', 7)",
    "INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, TIPO_ABATE, "
    "QTDE_SAIDA_EMPE, DESCRICAO_SAIDA1, QUANTIDADE_SAIDA1, OBSERVACAO) "
    "VALUES (102, 1, :DATA, 5, 2025, 1, '', 1, 'DOENTE', 2, 'obs')",
    "INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, TIPO_ABATE) "
    "VALUES (103, 1, :DATA, 1, 2025, 2, 'T')",
    "INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, TIPO_ABATE) "
    "VALUES (104, 2, :DATA, 5, 2025, 1, 'P')",
    "INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, TIPO_ABATE) "
    "VALUES (105, 1, :DATA, 6, 2025, 99, 'P')",
    // printed rows of bulletin 102: two from this state, one from others
    "INSERT INTO KAVRO_PEC.REL_BOLETIM_ABATE VALUES (1, 102, 'DE', 'BOVINOS', 'BOI', 10, 100, 1000, 2000.5, 120)",
    "INSERT INTO KAVRO_PEC.REL_BOLETIM_ABATE VALUES (2, 102, 'DE', 'BOVINOS', 'VACA', 5, 80, 400, 900, 48)",
    "INSERT INTO KAVRO_PEC.REL_BOLETIM_ABATE VALUES (3, 102, 'FE', 'BOVINOS', 'BOI', 3, 900, 2700, 400, 189)",
    "INSERT INTO KAVRO_PEC.REL_DEMONSTRATIVO_ICMS VALUES (1, 102, TO_DATE('05/03/2025', 'DD/MM/YYYY'), 'NFP', 'A', "
    "'55 a 56', 'Campo Grande', 'MS', 10000, 12, 1080, 9003, '1', 12000, 840, 600)",
    "INSERT INTO KAVRO_PEC.REL_DEMONSTRATIVO_ICMS VALUES (2, 102, NULL, NULL, NULL, NULL, 'Campo Grande', 'MS', 5000, 12, "
    "600, 9002, '1', NULL, 600, 189.5)",
    // places: farm 800 in SP, farm 801 in MS
    "INSERT INTO KAVRO_MAT.ESTADO VALUES ('SP', 'DE')",
    "INSERT INTO KAVRO_MAT.ESTADO VALUES ('MS', 'FE')",
    "INSERT INTO KAVRO_FIN.CIDADE VALUES (900, 'SP', 'Lins')",
    "INSERT INTO KAVRO_FIN.CIDADE VALUES (901, 'MS', 'Campo Grande')",
    "INSERT INTO KAVRO_FIN.CEP VALUES ('16400-000', 900)",
    "INSERT INTO KAVRO_FIN.CEP VALUES ('79000-000', 901)",
    "INSERT INTO KAVRO_PEC.PROPRIEDADE_RURAL VALUES (800, '16400-000')",
    "INSERT INTO KAVRO_PEC.PROPRIEDADE_RURAL VALUES (801, '79000-000')",
    "INSERT INTO KAVRO_VEN.ENTIDADE VALUES (1200, 1)",
    "INSERT INTO KAVRO_VEN.ENTIDADE VALUES (1201, 0)",
    "INSERT INTO KAVRO_MAT.FORNECEDOR VALUES (1000, 1200)",
    "INSERT INTO KAVRO_MAT.FORNECEDOR VALUES (1001, 1201)",
    // purchase orders 500 (SP farm) and 501 (MS farm) of own slaughter, 502 of third parties
    "INSERT INTO KAVRO_PEC.ORDEM_COMPRA_GADO VALUES (500, 1, 'P', :DATA)",
    "INSERT INTO KAVRO_PEC.ORDEM_COMPRA_GADO VALUES (501, 1, 'P', :DATA)",
    "INSERT INTO KAVRO_PEC.ORDEM_COMPRA_GADO VALUES (502, 1, 'T', :DATA)",
    "INSERT INTO KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO VALUES (501, 1500)",
    "INSERT INTO KAVRO_PEC.RECEBIMENTO_GADO VALUES (500)",
    "INSERT INTO KAVRO_PEC.RECEBIMENTO_GADO VALUES (501)",
    // settlements: 600 and 602 valid, 601 with CANCELADO null (excluded)
    "INSERT INTO KAVRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ICMS_ORIGEM, VALOR_BRUTO) "
    "VALUES (600, 500, 0, 0, 3000)",
    "INSERT INTO KAVRO_PEC.ACERTO VALUES (602, 501, 0, 50, 12000, TO_DATE('05/03/2025','DD/MM/YYYY'), 'Campo Grande', "
    "'NFP', '123', 'A')",
    "INSERT INTO KAVRO_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ICMS_ORIGEM, VALOR_BRUTO) "
    "VALUES (601, 500, NULL, 0, 1000)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE VALUES (1100, 500)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE VALUES (1101, 501)",
    "INSERT INTO KAVRO_PEC.ACERTO_LOTE VALUES (600, 1100)",
    "INSERT INTO KAVRO_PEC.ACERTO_LOTE VALUES (601, 1100)",
    "INSERT INTO KAVRO_PEC.ACERTO_LOTE VALUES (602, 1101)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE_PRECO VALUES (1100, 10, 250.5)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE_PRECO VALUES (1100, 10, 249.5)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE_PRECO VALUES (1100, 11, 300)",
    "INSERT INTO KAVRO_PEC.LOTE_ABATE_PRECO VALUES (1101, 10, 400)",
    // entry invoices of the 11th: 700 from SP, 701 from MS, 702 an MS complement, 703 SP on a cancelled settlement
    "INSERT INTO KAVRO_MAT.NOTA_ENTRADA VALUES (700, 9001, '1', 12, 800, 0, NULL, TO_DATE('11/03/2025 14:30', "
    "'DD/MM/YYYY HH24:MI'), 1000, 1)",
    "INSERT INTO KAVRO_MAT.NOTA_ENTRADA VALUES (701, 9002, '1', 7, 801, 0, '', TO_DATE('11/03/2025 08:00', "
    "'DD/MM/YYYY HH24:MI'), 1001, 1)",
    "INSERT INTO KAVRO_MAT.NOTA_ENTRADA VALUES (702, 9003, '1', 12, 801, 1, NULL, :DATA, 1001, 1)",
    "INSERT INTO KAVRO_MAT.NOTA_ENTRADA VALUES (703, 9004, '1', 12, 800, 0, NULL, :DATA, 1000, 1)",
    "INSERT INTO KAVRO_MAT.TRIBUTACAO_ENTRADA VALUES (702, 1, 5000, 12, 600)",
    "INSERT INTO KAVRO_PEC.ACERTO_NOTA_FISCAL VALUES (700, 600, 'N')",
    "INSERT INTO KAVRO_PEC.ACERTO_NOTA_FISCAL VALUES (701, 602, 'N')",
    "INSERT INTO KAVRO_PEC.ACERTO_NOTA_FISCAL VALUES (703, 601, 'N')",
    "INSERT INTO KAVRO_PEC.ITEM_ESPECIE_NOTA VALUES (700, 10, 2, 1000, 12, 2000)",
    "INSERT INTO KAVRO_PEC.ITEM_ESPECIE_NOTA VALUES (700, 11, 1, 800, 12, 800)",
    "INSERT INTO KAVRO_PEC.ITEM_ESPECIE_NOTA VALUES (701, 10, 3, 900, 7, 2700)",
    "INSERT INTO KAVRO_PEC.ITEM_ESPECIE_NOTA VALUES (703, 10, 5, 900, 12, 4500)",
    // producer invoices 55 and 56 of order 501 (MS farm), 57 of order 500 (SP farm)
    "INSERT INTO KAVRO_PEC.NOTA_FISCAL_PRODUTOR VALUES (1300, 501, 801, 1201, 55, 12, TO_DATE('04/03/2025','DD/MM/YYYY'), "
    "'A', 6000, 720)",
    "INSERT INTO KAVRO_PEC.NOTA_FISCAL_PRODUTOR VALUES (1301, 501, 801, 1201, 56, 12, TO_DATE('05/03/2025','DD/MM/YYYY'), "
    "'A', 4000, 480)",
    "INSERT INTO KAVRO_PEC.NOTA_FISCAL_PRODUTOR VALUES (1302, 500, 800, 1200, 57, 12, TO_DATE('05/03/2025','DD/MM/YYYY'), "
    "'B', 1000, 120)",
    "INSERT INTO KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR VALUES (1300, 10, 3, 6000)",
    "INSERT INTO KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR VALUES (1301, 10, 2, 4000)",
    "INSERT INTO KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR VALUES (1302, 11, 4, 1000)",
    "INSERT INTO KAVRO_PEC.PAUTA_COMPRA_GADO VALUES (10, 'MS', 10)",
    "INSERT INTO kavro_fis.inconsistencia_contabilizacao VALUES (1, :DATA, 7, 'NF', '123', :LONGO)",
    "INSERT INTO kavro.kavro_session VALUES ('*BDE*LANGUAGE', '2', 2)",
    "INSERT INTO kavro.kavro_session VALUES ('*BDE*DEFAULT COMPANY', NULL, 1)",
    "INSERT INTO kavro.kavro_session VALUES ('*bde*OTHER', 'x', 3)",
};

// Fixture shared by all the tests here. GoogleTest builds a new object for each test, so each one
// gets its own `db`, filled again by SetUp. That is why a test can delete bulletin 102, consume
// session rows or insert bulletin 90 without spoiling the hand-worked figures of the next one. The
// static helpers turn results into text so that a whole row can be compared at once.
class ScreenStatements : public ::testing::Test {
protected:
    // Order matters: tables first, then rows, then the stored functions that the screens'
    // statements call. The rows use none of those functions, so they can be registered last, but
    // both must be in place before a test runs the company list or the bulletin print statement.
    // Functions needed by a single test are registered in that test instead.
    void SetUp() override {
        for (const char* ddl : kSchema) db.run(QString::fromUtf8(ddl));
        // The same two values are passed with every row, including the many that mention neither
        // name, so `run` has to accept parameters that a statement does not use. DATA puts the
        // main rows on 11 March 2025. LONGO is 300 characters long on purpose: it must exceed the
        // 250 at which the inconsistency list cuts its description, or that cut would not show.
        const Params data{{"DATA", QDate(2025, 3, 11)}, {"LONGO", QString(300, u'e')}};
        for (const char* row : kData) db.run(QString::fromUtf8(row), data);
        // Stands in for the permission function of the company list. Company 2 gets 0 and any
        // other number gets 1, so of the companies 1, 2 and 100 in the fixture the filter `= 1`
        // keeps 1 and 100.
        db.dialect().registerFunction(QStringLiteral("kavro.permissao_empresa"), 1, [](const QVariantList& a) {
            return QVariant(a.value(0).toInt() == 2 ? 0 : 1);
        });
        // Stands in for the package function that the print statement calls with company, year,
        // number and kind. It captures `this` so that it can record its arguments in the fixture,
        // where the test can check what the SQL really passed.
        db.dialect().registerFunction(
            QStringLiteral("kavro_pec.pkg_boletim_abate.saldo_proximo_boletim"), 4, [this](const QVariantList& a) {
                // Each call overwrites the last one, so a test must look at `saldoArgs` right
                // after the statement it is interested in, before another print query runs.
                saldoArgs = a;
                // Argument 1 is the year cut from the previous bulletin's number. It is null when
                // there is no previous bulletin, and the function then returns null so that the
                // NVL around the call in the SQL is exercised and yields 0. Otherwise the answer
                // is a fixed 7.
                return a.value(1).isNull() ? QVariant() : QVariant(7);
            });
    }

    // Null gets its own mark so that an expected row can tell it from zero and from an empty text.
    // This matters because the dialect is expected to treat '' as null, as Oracle does: the tests
    // look for '~' where '' was inserted or selected.
    static QString text(const QVariant& v) { return v.isNull() ? QStringLiteral("~") : v.toString(); }
    // One row as text, columns joined by '|', NULL as '~'.
    static QString line(const oratest::Row& r) {
        QStringList parts;
        for (const QVariant& v : r) parts << text(v);
        return parts.join(u'|');
    }
    // Keeps the rows in the order the result gives them, so comparing this list with an expected
    // one also checks the statement's ORDER BY. Where the SQL leaves ties open, the caller has to
    // sort the list first.
    static QStringList lines(const Result& r) {
        QStringList out;
        for (const auto& row : r.rows) out << line(row);
        return out;
    }
    // Reads a value by column name instead of position. The match is exact, case included, and the
    // tests expect names in upper case, so `column` must be written that way even where the SQL
    // uses lower case. If a name occurs twice, the first column wins.
    static QVariant field(const Result& r, size_t row, const char* column) {
        const qsizetype i = r.columns.indexOf(QString::fromLatin1(column));
        // A missing name throws instead of returning a null value. Otherwise a check such as
        // `isNull()` would pass on a column that the statement never produced.
        if (i < 0) throw core::Error(QStringLiteral("no column %1").arg(QLatin1String(column)));
        return r.rows.at(row).at(i);
    }

    // Holds the tables, the rows and the registered functions of the running test; the tests reach
    // the functions and sequences through `db.dialect()`.
    OraDb db;
    // Arguments of the latest call to the previous-balance function, filled by the lambda in SetUp
    // and empty until a print statement has run.
    QVariantList saldoArgs;
};

// Parameters shared by the two entry lists, for own state and for other states. Numbers are bound
// as doubles, in the way the host sends them, so the comparisons with NUMBER columns must cope
// with 1.0 against 1. The grouping flag is 1, which makes the statements compare ESPECIE with the
// species group; with 0 that comparison would be skipped. Tests that vary a value copy this object
// first.
const Params kEntryParams{{"UF", "SP"},
                          {"DATA", QDate(2025, 3, 11)},
                          {"ESPECIE", 1.0},
                          {"CODIGO_EMPRESA", 1.0},
                          {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0},
                          {"TIPO_ABATE", "P"}};

}  // namespace

// Runs the list with three sets of parameters, then the update and delete statements of the same
// screen. The parts build on each other: `p` keeps its last values (kind P, two days) and is used
// again at the end to prove that the deleted bulletin has left the list.
TEST_F(ScreenStatements, BulletinListFiltersByPeriodCompanyAndKind) {
    // The kind filter relies on DECODE: for '0' it returns the row's own kind, so the comparison
    // holds for each row, and for any other value it returns the parameter itself. NVL on both
    // sides turns a missing kind into 'P'; without it, null = null would not be true and bulletin
    // 102 would vanish even from the unfiltered list. `:TIPO_ABATE` appears twice but is bound
    // once, by name.
    const QString sql = QStringLiteral(
        "SELECT /*PRG# 3287*/ * FROM (\n"
        "SELECT BOLETIM_ABATE.*,\n"
        "       TO_CHAR(BOLETIM_ABATE.NUMERO, '000')||'/'||TO_CHAR(BOLETIM_ABATE.DATA, 'YYYY') NUMERO_ANO,\n"
        "       GRUPO_ESPECIE.DESCRICAO DESCRICAO_GRUPO_ESPECIE\n"
        "  FROM KAVRO_PEC.BOLETIM_ABATE,\n"
        "       KAVRO_PEC.GRUPO_ESPECIE\n"
        " WHERE BOLETIM_ABATE.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE\n"
        "   AND BOLETIM_ABATE.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
        "   AND BOLETIM_ABATE.CODIGO_EMPRESA = :EMPRESA\n"
        "   AND NVL(BOLETIM_ABATE.TIPO_ABATE,'P') = DECODE (:TIPO_ABATE, '0', NVL(BOLETIM_ABATE.TIPO_ABATE,'P'), :TIPO_ABATE)\n"
        ")\n"
        "/* Clausula WHERE */\n"
        "/* Clausula ORDER BY */\n"
        "ORDER BY \"NUMERO_ANO\"");
    // First and last day are the same. BETWEEN includes both ends and the bulletins carry midnight
    // as their time, so a one-day period still finds the bulletins of the 11th.
    Params p{{"DATA_INICIAL", QDate(2025, 3, 11)}, {"DATA_FINAL", QDate(2025, 3, 11)}, {"EMPRESA", 1.0}, {"TIPO_ABATE", "0"}};
    Result r = db.run(sql, p);
    // BOLETIM_ABATE has 15 columns, and the statement adds the formatted number and the group
    // description: 15 + 2 = 17. The two added names are therefore found from index 15 on.
    ASSERT_EQ(r.columns.size(), 17);
    EXPECT_EQ(r.columns.mid(15).join(u','), QStringLiteral("NUMERO_ANO,DESCRICAO_GRUPO_ESPECIE"));
    // "Todos": 103 and 102 (105 has no group, 104 is another company, 101 another day)
    ASSERT_EQ(r.rows.size(), 2u);
    // The sort key is the formatted text, so 103 (number 1) comes before 102 (number 5) although
    // it was inserted later and has the higher key.
    EXPECT_EQ(text(field(r, 0, "ID_BOLETIM_ABATE")), QStringLiteral("103"));
    // TO_CHAR with '000' keeps a place for the sign, which is a blank for positive numbers. The
    // list shows that blank, so number 1 of 2025 becomes ' 001/2025', eight digits and slash plus
    // the leading space.
    EXPECT_EQ(text(field(r, 0, "NUMERO_ANO")), QStringLiteral(" 001/2025"));
    EXPECT_EQ(text(field(r, 1, "NUMERO_ANO")), QStringLiteral(" 005/2025"));
    EXPECT_EQ(text(field(r, 1, "DESCRICAO_GRUPO_ESPECIE")), QStringLiteral("BOVINOS"));
    EXPECT_EQ(text(field(r, 1, "DATA")), QStringLiteral("2025-03-11 00:00:00"));
    // "Próprio": a bulletin without kind counts as own slaughter
    p[QStringLiteral("TIPO_ABATE")] = QStringLiteral("P");
    // With kind P, bulletin 103 drops out because its kind is T, and 102 stays because NVL reads
    // its missing kind as P.
    r = db.run(sql, p);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(text(field(r, 0, "ID_BOLETIM_ABATE")), QStringLiteral("102"));
    // The kind of 102 was inserted as '' and must come back as null. The statement applies NVL
    // only in its WHERE clause, so the column that the list shows remains empty.
    EXPECT_TRUE(field(r, 0, "TIPO_ABATE").isNull());
    // a period of two days
    p[QStringLiteral("DATA_INICIAL")] = QDate(2025, 3, 10);
    // Widening the period brings in bulletin 101 of the 10th, which has kind P, beside 102.
    // Bulletin 105 also has kind P and lies in the period, but its group 99 does not exist in
    // GRUPO_ESPECIE, so the inner join drops it.
    EXPECT_EQ(db.run(sql, p).rows.size(), 2u);

    // the list's update and delete statements
    db.run(QStringLiteral("update /*PRG# 3287*/ KAVRO_PEC.BOLETIM_ABATE set ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE, "
                          "SALDO_PROXIMO_BOLETIM = :SALDO_PROXIMO_BOLETIM, DESCRICAO_SAIDA2 = :DESCRICAO_SAIDA2, "
                          "OBSERVACAO = :OBSERVACAO where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE"),
           {{"ID_BOLETIM_ABATE", 102.0}, {"SALDO_PROXIMO_BOLETIM", 9.0}, {"DESCRICAO_SAIDA2", ""},
            {"OBSERVACAO", ""}, {"OLD_ID_BOLETIM_ABATE", 102.0}});
    // The balance of 102 was null before, so 9 can only come from the update. The statement also
    // sets the key to the value it already had, and finds the row through the separate OLD_
    // parameter.
    EXPECT_EQ(db.value(QStringLiteral("SELECT SALDO_PROXIMO_BOLETIM FROM KAVRO_PEC.BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = 102"))
                  .toInt(),
              9);
    // The observation was 'obs' and the update bound an empty text. Reading null back shows that
    // '' becomes null when bound as a parameter too, and in a CLOB column.
    EXPECT_TRUE(db.value(QStringLiteral("SELECT OBSERVACAO FROM KAVRO_PEC.BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = 102")).isNull());
    // The dependent rows go first and the bulletin last, because certificates refer to it by
    // foreign key. The four texts also cover different spellings: DELETE with and without FROM,
    // with a table alias, and with a hint comment. Both parameter names are passed each time
    // although each statement uses just one, and the lower-case `:id_boletim_abate` has to match
    // the upper-case name in the map.
    for (const char* del : {"delete kavro_pec.rel_boletim_abate rb  where rb.id_boletim_abate = :id_boletim_abate",
                            "delete kavro_pec.boletim_abate_certificado bac  where bac.id_boletim_abate = :id_boletim_abate",
                            "delete kavro_pec.rel_demonstrativo_icms rdi   where rdi.id_boletim_abate = :id_boletim_abate",
                            "delete /*PRG# 3287*/ from KAVRO_PEC.BOLETIM_ABATE where ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE"})
        db.run(QString::fromUtf8(del), {{"ID_BOLETIM_ABATE", 102.0}, {"OLD_ID_BOLETIM_ABATE", 102.0}});
    // The fixture's three printed rows all belong to bulletin 102, so the table must now be empty.
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.REL_BOLETIM_ABATE")).toInt(), 0);
    // The same search gave two rows before the deletes. Only bulletin 101 is left.
    EXPECT_EQ(db.run(sql, p).rows.size(), 1u);
}

// Checks the list of companies as the screen shows it: filtered by a stored function, with a
// display text built in SQL and sorted by that text.
TEST_F(ScreenStatements, CompanyListShowsPermittedCompaniesByDisplayText) {
    // The outer query sorts by `razao_social`, which there means the built text '( 01) ...' and
    // not the table's column of the same name; the plain name survives as RAZAO_EMPRESA. The
    // format '09' has two digit places and one for the sign, so 1 becomes ' 01', while 100 does
    // not fit and becomes '###'. The blank sorts before '#', which puts company 1 ahead of company
    // 100.
    const Result r = db.run(QStringLiteral(
        "select * from(\n"
        "select codigo_empresa,\n"
        "       '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL,\n"
        "       uf,\n"
        "       Razao_Social RAZAO_EMPRESA,\n"
        "       Endereco||' '||numero ENDERECO,\n"
        "       cidade, cae, cnae, cgc, inscricao_estadual, portaria_cat, ano_portaria_cat\n"
        "from kavro_fis.empresa\n"
        "where kavro.permissao_empresa(empresa.codigo_empresa) = 1\n"
        ")order by razao_social"));
    // The statement writes these names in mixed and lower case, and the result must report them in
    // upper case, as Oracle does for unquoted names.
    EXPECT_EQ(r.columns.mid(0, 5).join(u','), QStringLiteral("CODIGO_EMPRESA,RAZAO_SOCIAL,UF,RAZAO_EMPRESA,ENDERECO"));
    // company 2 is not permitted; company 100 does not fit '09'; an empty number leaves the blank
    EXPECT_EQ(lines(r).join(u'\n').section(u'\n', 0, 1),
              QStringLiteral("1|( 01) Frigorífico Alfa|SP|Frigorífico Alfa|Rua A 100|Lins|cae1|cnae1|12345678000190|ie1|10|2020\n"
                             "100|(###) Gama|SP|Gama|Rua C |Bauru|~|~|~|~|~|~"));
    // The comparison above cuts out the first two lines and would not notice a third one, so the
    // row count is checked separately.
    EXPECT_EQ(r.rows.size(), 2u);
}

// Checks the two lists of entry invoices for a bulletin date: those from farms in the company's
// state and those from other states. The second statement is derived from the first by text
// replacement, so a change to the first text can affect both halves of the test.
TEST_F(ScreenStatements, EntryListsOfTheBulletinDate) {
    // Rows are reached from the invoice through its settlement to the purchase order, and from
    // there to the slaughter lots; the state comes from the farm's postal code and city. TRUNC
    // removes the time, so invoice 700 of 14:30 still matches a date without one. `CANCELADO <> 1`
    // is not true for null, so settlement 601 and with it invoice 703 are left out. Complement 702
    // fails `COMPLEMENTO = 0`.
    const QString mesmaUF = QStringLiteral(
        "SELECT /*PRG# 3287*/ * FROM(\n"
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, GR.DESCRICAO GRUPO, ES.DESCRICAO ESPECIE, IT.QUANTIDADE, IT.VALOR_UNITARIO,\n"
        "       IT.ALIQUOTA_ICMS, IT.VALOR_TOTAL, ((IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS) / 100) VALOR_CREDITO,\n"
        "       SUM(IT.QUANTIDADE) OVER() TOTAL_ABATIDO, SUM(LAP.PESO) PESO\n"
        "  FROM KAVRO_MAT.NOTA_ENTRADA NE, KAVRO_PEC.ACERTO_NOTA_FISCAL ANF, KAVRO_FIN.CIDADE CID,\n"
        "       KAVRO_PEC.ESPECIE_GADO ES, KAVRO_PEC.GRUPO_ESPECIE GR, KAVRO_PEC.ITEM_ESPECIE_NOTA IT,\n"
        "       KAVRO_PEC.ORDEM_COMPRA_GADO OC, KAVRO_PEC.ACERTO AC, KAVRO_PEC.ACERTO_LOTE AL, KAVRO_PEC.LOTE_ABATE LTA,\n"
        "       KAVRO_PEC.LOTE_ABATE_PRECO LAP, KAVRO_FIN.CEP, KAVRO_PEC.PROPRIEDADE_RURAL PPD\n"
        " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA\n"
        "   AND AC.ID_ACERTO = ANF.ID_ACERTO\n"
        "   AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
        "   AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
        "   AND AC.ID_ACERTO = AL.ID_ACERTO\n"
        "   AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA\n"
        "   AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO\n"
        "   AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE\n"
        "   AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE\n"
        "   AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO\n"
        "   AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE\n"
        "   AND ne.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL\n"
        "   AND PPD.CEP = CEP.CEP\n"
        "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE\n"
        "   AND CID.UF = :UF\n"
        "   AND OC.TIPO_ABATE = :TIPO_ABATE\n"
        "   AND AC.CANCELADO <> 1\n"
        "   AND TRUNC(NE.DATA_EMISSAO) = :DATA\n"
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND (GR.ID_GRUPO_ESPECIE = :ESPECIE)))\n"
        "   AND NE.COMPLEMENTO = 0\n"
        "   AND NE.TIPO IS NULL\n"
        "   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        " GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA, GR.DESCRICAO, ES.DESCRICAO, IT.QUANTIDADE, IT.VALOR_UNITARIO,\n"
        "          IT.ALIQUOTA_ICMS, IT.VALOR_TOTAL\n"
        ")ORDER BY SEQUENCIAL_NOTA_ENTRADA");
    // The window sum runs after the grouping. BOI has two lot rows, but they collapse into one
    // group before SUM(IT.QUANTIDADE) OVER() is taken, so the total is 2 + 1 = 3 head and not 5.
    // The weight is a plain aggregate and does add up both lot rows.
    Result r = db.run(mesmaUF, kEntryParams);
    EXPECT_EQ(r.columns.join(u','), QStringLiteral("SEQUENCIAL_NOTA_ENTRADA,GRUPO,ESPECIE,QUANTIDADE,VALOR_UNITARIO,"
                                                   "ALIQUOTA_ICMS,VALOR_TOTAL,VALOR_CREDITO,TOTAL_ABATIDO,PESO"));
    // invoice 700: BOI 2 head (lot weights 250.5 + 249.5), VACA 1 head (300); 703's settlement is cancelled (null)
    QStringList got = lines(r);
    // Both rows belong to invoice 700, and the statement orders by invoice only, so their order is
    // open. Sorting the texts makes the comparison independent of it.
    std::sort(got.begin(), got.end());
    // The credit is item value times rate: 2000 x 12 / 100 = 240 for BOI and 800 x 12 / 100 = 96
    // for VACA. The total of 3 head is repeated on both rows, while the weights 500 and 300 belong
    // to the species.
    EXPECT_EQ(got, (QStringList{QStringLiteral("700|BOVINOS|BOI|2|1000|12|2000|240|3|500"),
                                QStringLiteral("700|BOVINOS|VACA|1|800|12|800|96|3|300")}));

    // Works on a copy, since the first statement is needed again at the end of the test. Each
    // `replace` must find its text exactly, blanks and line breaks included; when it finds nothing
    // it changes nothing and gives no error.
    QString outrasUF = mesmaUF;
    // The new select list renames things: TOTAL_ITEM is the item's own value, while VALOR_TOTAL
    // now includes the settlement's ICMS_ORIGEM, and the unit value is worked out from that sum.
    // The credit expression that follows in the text is left alone and still uses IT.VALOR_TOTAL
    // without the addition.
    outrasUF.replace(QStringLiteral("SELECT NE.SEQUENCIAL_NOTA_ENTRADA, GR.DESCRICAO GRUPO, ES.DESCRICAO ESPECIE, IT.QUANTIDADE, IT.VALOR_UNITARIO,\n"
                                    "       IT.ALIQUOTA_ICMS, IT.VALOR_TOTAL,"),
                     QStringLiteral("SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, GR.DESCRICAO GRUPO, ES.ID_ESPECIE_GADO,\n"
                                    "       ES.DESCRICAO ESPECIE, IT.QUANTIDADE, IT.ALIQUOTA_ICMS, OC.ID_ORDEM_COMPRA_GADO,\n"
                                    "       ENT.REGIME_ESPECIAL, IT.VALOR_TOTAL TOTAL_ITEM, (IT.VALOR_TOTAL + AC.ICMS_ORIGEM) VALOR_TOTAL,\n"
                                    "       ((IT.VALOR_TOTAL + AC.ICMS_ORIGEM) / IT.QUANTIDADE) VALOR_UNITARIO,"));
    // The farm and entity keys are added after the last aggregate, so they end up as the last two
    // columns of the result.
    outrasUF.replace(QStringLiteral("SUM(LAP.PESO) PESO\n"), QStringLiteral("SUM(LAP.PESO) PESO, ppd.id_propriedade_rural, ent.id_entidade\n"));
    outrasUF.replace(QStringLiteral("KAVRO_PEC.PROPRIEDADE_RURAL PPD\n"),
                     QStringLiteral("KAVRO_PEC.PROPRIEDADE_RURAL PPD, KAVRO_VEN.ENTIDADE ENT, KAVRO_MAT.FORNECEDOR FORN\n"));
    // Supplier and entity are joined here because the list shows the entity's special regime. The
    // state test is turned from `=` to `<>`, so the same UF parameter 'SP' now selects farms
    // outside that state.
    outrasUF.replace(QStringLiteral("   AND CID.UF = :UF\n"),
                     QStringLiteral("   AND NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR\n   AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE\n"
                                    "   AND CID.UF <> :UF\n"));
    // Every selected column that is not aggregated has to be in the GROUP BY. That includes
    // AC.ICMS_ORIGEM, which appears only inside expressions, and the two keys added behind the
    // aggregates.
    outrasUF.replace(QStringLiteral(" GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA, GR.DESCRICAO, ES.DESCRICAO, IT.QUANTIDADE, IT.VALOR_UNITARIO,\n"
                                    "          IT.ALIQUOTA_ICMS, IT.VALOR_TOTAL\n"),
                     QStringLiteral(" GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, GR.DESCRICAO, ES.ID_ESPECIE_GADO, ES.DESCRICAO,\n"
                                    "          IT.QUANTIDADE, IT.VALOR_UNITARIO, IT.ALIQUOTA_ICMS, OC.ID_ORDEM_COMPRA_GADO,\n"
                                    "          ENT.REGIME_ESPECIAL, IT.VALOR_TOTAL, AC.ICMS_ORIGEM, ppd.id_propriedade_rural, ent.id_entidade\n"));
    outrasUF.replace(QStringLiteral(")ORDER BY SEQUENCIAL_NOTA_ENTRADA"), QStringLiteral(")ORDER BY NOTA_ENTRADA"));
    // Guards against a replacement that silently found nothing: without the changed state test,
    // the statement would list the wrong invoices. A failure of the select list replacements shows
    // up in the column names compared below.
    ASSERT_TRUE(outrasUF.contains(QLatin1String("CID.UF <> :UF")));
    r = db.run(outrasUF, kEntryParams);
    ASSERT_EQ(r.rows.size(), 1u);
    // invoice 701 from MS: 3 head at 7 %, settlement ICMS 50 added to the value
    EXPECT_EQ(r.columns.join(u','),
              QStringLiteral("SEQUENCIAL_NOTA_ENTRADA,NOTA_ENTRADA,GRUPO,ID_ESPECIE_GADO,ESPECIE,QUANTIDADE,ALIQUOTA_ICMS,"
                             "ID_ORDEM_COMPRA_GADO,REGIME_ESPECIAL,TOTAL_ITEM,VALOR_TOTAL,VALOR_UNITARIO,VALOR_CREDITO,"
                             "TOTAL_ABATIDO,PESO,ID_PROPRIEDADE_RURAL,ID_ENTIDADE"));
    // The first eleven fields are compared as text: item value 2700, plus settlement ICMS 50,
    // makes 2750. The empty kind of invoice 701 was inserted as '' and counts as null, otherwise
    // `NE.TIPO IS NULL` would exclude it.
    EXPECT_EQ(line(r.rows.front()).section(u'|', 0, 10), QStringLiteral("701|9002|BOVINOS|10|BOI|3|7|501|0|2700|2750"));
    // 2750 / 3 has no finite decimal form, so this column is taken out of the text comparison and
    // checked with a tolerance.
    EXPECT_NEAR(field(r, 0, "VALOR_UNITARIO").toDouble(), 2750.0 / 3.0, 1e-9);
    // Starts behind the unit value. The credit is 2700 x 7 / 100 = 189, based on the item value
    // without the 50 of the settlement; then come 3 head, lot weight 400, farm 801 and entity
    // 1201.
    EXPECT_EQ(line(r.rows.front()).section(u'|', 12), QStringLiteral("189|3|400|801|1201"));

    // the buffalo group with grouping on: nothing; a day without invoices: nothing
    Params other = kEntryParams;
    // The grouping flag remains 1, so ESPECIE is compared, and no invoice item in the fixture
    // belongs to group 2. With the flag at 0 this value would have no effect.
    other[QStringLiteral("ESPECIE")] = 2.0;
    EXPECT_TRUE(db.run(mesmaUF, other).rows.empty());
    other = kEntryParams;
    other[QStringLiteral("DATA")] = QDate(2025, 3, 12);
    EXPECT_TRUE(db.run(outrasUF, other).rows.empty());
}

// Checks the statement behind the printed bulletin, which joins the bulletin, its company, the
// parameters and the printed rows, and looks up the previous bulletin in a scalar sub-query. Two
// variants follow: the same sub-query in a shorter form and the query for the rows from other
// states.
TEST_F(ScreenStatements, PrintDriverReadsBulletinCompanyAndPreviousBulletin) {
    // The previous bulletin is the one with the highest key below the current one, for the same
    // company and group. TRIM matters here: '004/2025' lets SUBSTR take '004' from position 1 and
    // '2025' from position 5, whereas with the sign blank in front both cuts would be shifted by
    // one. The 'DE' filter sits inside the inline view, so the outer join `(+)` still keeps a
    // bulletin that has no such rows.
    const QString sql = QStringLiteral(
        "SELECT /*PRG# 3287*/ SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,1,3), SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,5,4), t.*,\n"
        "       NVL(kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(T.CODIGO_EMPRESA, SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,5,4),\n"
        "           SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,1,3), :p_tipo_abate), 0) SALDO_BOLETIM_ANTERIOR\n"
        "  FROM (\n"
        "SELECT E.CODIGO_EMPRESA, E.RAZAO_SOCIAL RAZAO_EMPRESA, E.ENDERECO||' '||E.NUMERO ENDERECO, E.CIDADE, E.CAE,\n"
        "       E.CNAE, E.CGC, E.UF, E.INSCRICAO_ESTADUAL,\n"
        "       NVL(P.BOLETIM_ABATE_PORTARIA_CAT, E.PORTARIA_CAT ) PORTARIA_CAT,\n"
        "       NVL(P.BOLETIM_ABATE_PORTARIA_CAT_ANO, E.ANO_PORTARIA_CAT ) ANO_PORTARIA_CAT,\n"
        "       TO_CHAR(BA.NUMERO, '000')||'/'||BA.ANO NUMERO_ANO,\n"
        "       (SELECT numero_anterior FROM (\n"
        "          SELECT trim(to_char(BANTERIOR.numero,'000')||'/'||BANTERIOR.ano) numero_anterior\n"
        "            FROM KAVRO_PEC.BOLETIM_ABATE BANTERIOR, KAVRO_PEC.BOLETIM_ABATE BATUAL\n"
        "           WHERE BATUAL.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE\n"
        "             AND BANTERIOR.ID_BOLETIM_ABATE < BATUAL.ID_BOLETIM_ABATE\n"
        "             AND BANTERIOR.CODIGO_EMPRESA = BATUAL.CODIGO_EMPRESA\n"
        "             AND BANTERIOR.ID_GRUPO_ESPECIE = BATUAL.ID_GRUPO_ESPECIE\n"
        "           ORDER BY BANTERIOR.id_boletim_abate DESC)\n"
        "         WHERE rownum = 1) NUMERO_BOLETIM_ANTERIOR,\n"
        "       NVL(BA.QTDE_SAIDA_EMPE,0) QTDE_SAIDA_EMPE, BA.DESCRICAO_SAIDA1, NVL(BA.QUANTIDADE_SAIDA1,0) QUANTIDADE_SAIDA1,\n"
        "       BA.DESCRICAO_SAIDA2, NVL(BA.QUANTIDADE_SAIDA2,0) QUANTIDADE_SAIDA2, BA.DATA, BA.OBSERVACAO,\n"
        "       NVL(RB.LOCALIDADE_UF,'DE') LOCALIDADE_UF, RB.DESCRICAO_ESPECIE_GRUPO, RB.DESCRICAO_ESPECIE_GADO,\n"
        "       RB.QUANTIDADE, RB.VALOR_UNITARIO, RB.VALOR_TOTAL, RB.PESO, RB.VALOR_CREDITO,\n"
        "       SUM(RB.QUANTIDADE) OVER() TOTAL_QUANTIDADE, SUM(RB.VALOR_TOTAL) OVER() TOTAL_VALOR_TOTAL,\n"
        "       SUM(RB.PESO) OVER() TOTAL_PESO, SUM(RB.VALOR_CREDITO) OVER() TOTAL_VALOR_CREDITO\n"
        "  FROM KAVRO_PEC.BOLETIM_ABATE BA, KAVRO_FIS.EMPRESA E, KAVRO_PEC.PARAMETROS P,\n"
        "       (SELECT * FROM KAVRO_PEC.REL_BOLETIM_ABATE RB\n"
        "        WHERE RB.LOCALIDADE_UF = 'DE') RB\n"
        " WHERE RB.ID_BOLETIM_ABATE(+) = BA.ID_BOLETIM_ABATE\n"
        "   AND BA.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        "   AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
        "   AND BA.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE\n"
        ") T");
    // The parameter `:ID_BOLETIM_ABATE` is used twice, in the sub-query and in the main WHERE
    // clause, and bound once.
    Result r = db.run(sql, {{"ID_BOLETIM_ABATE", 102.0}, {"p_tipo_abate", "P"}});
    // Two SUBSTR columns come first, then the 32 columns of the inner query through `t.*`, and
    // last the balance of the previous bulletin.
    ASSERT_EQ(r.columns.size(), 2 + 32 + 1);
    // The first two columns have no alias. Their names must be the text of the expression itself,
    // in upper case and without added blanks, which is how Oracle names them.
    EXPECT_EQ(r.columns.mid(0, 3).join(u','),
              QStringLiteral("SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,1,3),SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,5,4),CODIGO_EMPRESA"));
    EXPECT_EQ(r.columns.back(), QStringLiteral("SALDO_BOLETIM_ANTERIOR"));
    // two same-state rows; the previous bulletin of company 1, group 1 below 102 is 101 (number 4 of 2025)
    ASSERT_EQ(r.rows.size(), 2u);
    // Both rows must agree in all of these fields, since header data and window totals are
    // repeated on each printed row. Only the 'DE' rows count in the totals: 10 + 5 = 15 head, 1000
    // + 400 = 1400 in value, 2000.5 + 900 = 2900.5 in weight and 120 + 48 = 168 in credit. The row
    // from other states would have raised the head count to 18.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(text(r.rows[i][0]), QStringLiteral("004"));
        EXPECT_EQ(text(r.rows[i][1]), QStringLiteral("2025"));
        // The bulletin's own number keeps the sign blank, while the previous number below has lost
        // it through TRIM.
        EXPECT_EQ(text(field(r, i, "NUMERO_ANO")), QStringLiteral(" 005/2025"));
        EXPECT_EQ(text(field(r, i, "NUMERO_BOLETIM_ANTERIOR")), QStringLiteral("004/2025"));
        EXPECT_EQ(text(field(r, i, "ENDERECO")), QStringLiteral("Rua A 100"));
        // PARAMETROS has no number for company 1, so NVL falls back to the 10 stored with the
        // company. For the year the parameter 2021 is present and takes precedence over the
        // company's 2020.
        EXPECT_EQ(text(field(r, i, "PORTARIA_CAT")), QStringLiteral("10"));
        EXPECT_EQ(text(field(r, i, "ANO_PORTARIA_CAT")), QStringLiteral("2021"));
        EXPECT_EQ(text(field(r, i, "QTDE_SAIDA_EMPE")), QStringLiteral("1"));
        // The second exit quantity was never set for bulletin 102; the statement turns null into
        // 0.
        EXPECT_EQ(text(field(r, i, "QUANTIDADE_SAIDA2")), QStringLiteral("0"));
        EXPECT_EQ(text(field(r, i, "TOTAL_QUANTIDADE")), QStringLiteral("15"));
        EXPECT_EQ(text(field(r, i, "TOTAL_VALOR_TOTAL")), QStringLiteral("1400"));
        EXPECT_DOUBLE_EQ(field(r, i, "TOTAL_PESO").toDouble(), 2900.5);
        EXPECT_EQ(text(field(r, i, "TOTAL_VALOR_CREDITO")), QStringLiteral("168"));
        // This 7 is the answer of the registered function, passed through NVL.
        EXPECT_EQ(text(field(r, i, "SALDO_BOLETIM_ANTERIOR")), QStringLiteral("7"));
    }
    // the package function got the texts cut from the previous number
    EXPECT_EQ(saldoArgs, (QVariantList{1LL, QStringLiteral("2025"), QStringLiteral("004"), QStringLiteral("P")}));

    // bulletin 103 has no same-state rows and no previous bulletin: one row, blanks and zeros
    r = db.run(sql, {{"ID_BOLETIM_ABATE", 103.0}, {"p_tipo_abate", "T"}});
    // The outer join supplies one row with empty detail columns, so the bulletin can still be
    // printed.
    ASSERT_EQ(r.rows.size(), 1u);
    // No bulletin of company 1 and group 2 has a key below 103. The scalar sub-query then finds no
    // row and gives null, and SUBSTR of null is null again.
    EXPECT_TRUE(r.rows[0][0].isNull());
    // This 'DE' does not come from a printed row. NVL fills it in because the outer join left the
    // column empty.
    EXPECT_EQ(text(field(r, 0, "LOCALIDADE_UF")), QStringLiteral("DE"));
    EXPECT_TRUE(field(r, 0, "QUANTIDADE").isNull());
    // A window sum over nothing but nulls is null, not 0; the statement applies no NVL to the
    // totals.
    EXPECT_TRUE(field(r, 0, "TOTAL_QUANTIDADE").isNull());
    // Here the year passed to the function is null, so it answers null and the NVL around the call
    // turns that into 0.
    EXPECT_EQ(text(field(r, 0, "SALDO_BOLETIM_ANTERIOR")), QStringLiteral("0"));
    // a company without PARAMETROS gives no row
    EXPECT_TRUE(db.run(sql, {{"ID_BOLETIM_ABATE", 104.0}, {"p_tipo_abate", "P"}}).rows.empty());

    // the scalar sub-query written with ROWNUM beside its own ORDER BY gives the same number
    const QString direct = QStringLiteral(
        "SELECT (SELECT trim(to_char(BANTERIOR.numero,'000')||'/'||BANTERIOR.ano) numero_anterior\n"
        "          FROM KAVRO_PEC.BOLETIM_ABATE BANTERIOR, KAVRO_PEC.BOLETIM_ABATE BATUAL\n"
        "         WHERE BATUAL.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE\n"
        "           AND BANTERIOR.ID_BOLETIM_ABATE < BATUAL.ID_BOLETIM_ABATE\n"
        "           AND BANTERIOR.CODIGO_EMPRESA = BATUAL.CODIGO_EMPRESA\n"
        "           AND BANTERIOR.ID_GRUPO_ESPECIE = BATUAL.ID_GRUPO_ESPECIE\n"
        "           AND rownum = 1\n"
        "         ORDER BY BANTERIOR.id_boletim_abate DESC) NUMERO_BOLETIM_ANTERIOR FROM DUAL");
    // Bulletin 90 gives 102 two candidates, 90 and 101. Without it, 101 would be the only one and
    // the query would return the right number whichever row ROWNUM picked. It also gives 101 a
    // previous bulletin of its own.
    db.run(QStringLiteral("INSERT INTO KAVRO_PEC.BOLETIM_ABATE (ID_BOLETIM_ABATE, CODIGO_EMPRESA, NUMERO, ANO, ID_GRUPO_ESPECIE) "
                          "VALUES (90, 1, 3, 2025, 1)"));
    // The expected number belongs to 101, the highest key below 102, so the descending order has
    // to take effect before ROWNUM = 1 cuts the rows. Taking the lowest key would give '003/2025'.
    EXPECT_EQ(db.value(direct, {{"ID_BOLETIM_ABATE", 102.0}}).toString(), QStringLiteral("004/2025"));
    // Below 101 only the bulletin just inserted qualifies, which has number 3.
    EXPECT_EQ(db.value(direct, {{"ID_BOLETIM_ABATE", 101.0}}).toString(), QStringLiteral("003/2025"));

    // the other-state rows of the graphical bulletin
    const Result fe = db.run(QStringLiteral(
                                 "SELECT /*PRG# 3287*/ DB.LOCALIDADE_UF, DB.DESCRICAO_ESPECIE_GADO, DB.QUANTIDADE, DB.VALOR_UNITARIO,\n"
                                 "       DB.VALOR_TOTAL, DB.PESO, DB.VALOR_CREDITO, SUM(DB.QUANTIDADE) OVER() TOTAL_QUANTIDADE,\n"
                                 "       SUM(DB.VALOR_TOTAL) OVER() TOTAL_VALOR_TOTAL, SUM(DB.PESO) OVER() TOTAL_PESO,\n"
                                 "       SUM(DB.VALOR_CREDITO) OVER() TOTAL_VALOR_CREDITO\n"
                                 "  FROM KAVRO_PEC.REL_BOLETIM_ABATE DB\n"
                                 " WHERE DB.LOCALIDADE_UF = 'FE' AND DB.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE"),
                             {{"ID_BOLETIM_ABATE", 102.0}});
    // Bulletin 102 has a single row marked 'FE', so each of the four window totals equals the
    // value of the row itself.
    EXPECT_EQ(lines(fe), QStringList{QStringLiteral("FE|BOI|3|900|2700|400|189|3|2700|400|189")});
    // The column is null for company 1 and the NVL result takes the same name as the column it
    // reads. The fixture expects 0.
    EXPECT_EQ(db.value(QStringLiteral("SELECT /*PRG# 3287*/ NVL(PORTARIA_BOLETIM_ABATE,0) PORTARIA_BOLETIM_ABATE "
                                      "FROM KAVRO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :P_CODIGO_EMPRESA"),
                       {{"P_CODIGO_EMPRESA", 1.0}})
                  .toInt(),
              0);
}

// Counts the head of cattle for a date in two ways, once by region code and once by state, and
// then looks up the previous bulletin's number and balance. Both counts read the same producer
// invoices and must agree on 4 and 5.
TEST_F(ScreenStatements, MovementAndEntryCounts) {
    // producer invoices of the orders slaughtered on the 11th: 4 head from SP (57), 3 + 2 from MS (55, 56)
    const Result movement = db.run(QStringLiteral(
        "SELECT /*PRG# 3287*/ SUM(DECODE(E.CODIGO_REGIAO_UF,'DE',INFP.QUANTIDADE,0)) DESTE_ESTADO,\n"
        "       SUM(DECODE(E.CODIGO_REGIAO_UF,'DE',0,INFP.QUANTIDADE)) OUTRO_ESTADO\n"
        "  FROM KAVRO_PEC.ORDEM_COMPRA_GADO OC, KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP, KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR INFP,\n"
        "       KAVRO_PEC.PROPRIEDADE_RURAL PR, KAVRO_PEC.ESPECIE_GADO EG, KAVRO_FIN.CEP CEP, KAVRO_FIN.CIDADE CI,\n"
        "       KAVRO_MAT.ESTADO E\n"
        " WHERE OC.ID_ORDEM_COMPRA_GADO = NFP.ID_ORDEM_COMPRA_GADO\n"
        "   AND NFP.ID_NOTA_FISCAL_PRODUTOR = INFP.ID_NOTA_FISCAL_PRODUTOR\n"
        "   AND INFP.ID_ESPECIE_GADO = EG.ID_ESPECIE_GADO\n"
        "   AND NFP.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL\n"
        "   AND PR.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CI.ID_CIDADE AND CI.UF = E.UF\n"
        "   AND OC.DATA_ABATE = :DATA_ABATE AND OC.TIPO_ABATE = :TIPO_ABATE AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(EG.ID_GRUPO_ESPECIE = :ID_GRUPO_ESPECIE)))"),
        {{"DATA_ABATE", QDateTime(QDate(2025, 3, 11), QTime(0, 0))}, {"TIPO_ABATE", "P"}, {"CODIGO_EMPRESA", 1.0},
         {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"ID_GRUPO_ESPECIE", 1.0}});
    // DECODE sends each quantity to one of two sums and puts 0 in the other. SP has region code
    // 'DE', so the 4 head of invoice 57 go to the first column; MS has 'FE', so 3 + 2 = 5 go to
    // the second.
    EXPECT_EQ(lines(movement), QStringList{QStringLiteral("4|5")});

    // Here the city's state is compared with the UF parameter instead of going through the region
    // table. The date condition stands inside the EXISTS but concerns the outer order, so an order
    // counts only when it was slaughtered on that day and also has a receipt. EXISTS keeps the
    // quantities from being multiplied should an order have several receipts.
    const QString entradas = QStringLiteral(
        "SELECT SUM(DECODE(CIDADE.UF,:UF,ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE,0)) QTDE_DENTRO,\n"
        "       SUM(DECODE(CIDADE.UF,:UF,0,ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE)) QTDE_FORA,\n"
        "       SUM(ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE) QTDE_TOTAL\n"
        "  FROM KAVRO_FIN.CIDADE, KAVRO_PEC.GRUPO_ESPECIE, KAVRO_PEC.ESPECIE_GADO, KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR,\n"
        "       KAVRO_PEC.NOTA_FISCAL_PRODUTOR, KAVRO_PEC.ORDEM_COMPRA_GADO, KAVRO_FIN.CEP, KAVRO_PEC.PROPRIEDADE_RURAL\n"
        " WHERE ORDEM_COMPRA_GADO.ID_ORDEM_COMPRA_GADO = NOTA_FISCAL_PRODUTOR.ID_ORDEM_COMPRA_GADO\n"
        "   AND ITEM_NOTA_FISCAL_PRODUTOR.ID_NOTA_FISCAL_PRODUTOR = NOTA_FISCAL_PRODUTOR.ID_NOTA_FISCAL_PRODUTOR\n"
        "   AND NOTA_FISCAL_PRODUTOR.ID_PROPRIEDADE_RURAL = PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL\n"
        "   AND PROPRIEDADE_RURAL.CEP = CEP.CEP\n"
        "   AND CEP.CODIGO_CIDADE = CIDADE.ID_CIDADE\n"
        "   AND ESPECIE_GADO.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE\n"
        "   AND ITEM_NOTA_FISCAL_PRODUTOR.ID_ESPECIE_GADO = ESPECIE_GADO.ID_ESPECIE_GADO\n"
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(ESPECIE_GADO.ID_GRUPO_ESPECIE = :GRUPO_ESPECIE)))\n"
        "   AND ORDEM_COMPRA_GADO.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "   AND ORDEM_COMPRA_GADO.TIPO_ABATE = :TIPO_ABATE\n"
        "   AND EXISTS (SELECT 1 FROM KAVRO_PEC.RECEBIMENTO_GADO RG WHERE RG.ID_ORDEM_COMPRA_GADO = "
        "ORDEM_COMPRA_GADO.ID_ORDEM_COMPRA_GADO AND ORDEM_COMPRA_GADO.DATA_ABATE = :DATA)");
    // The date is bound as a date with time 00:00 here, while the entry lists bind a plain date.
    // Both forms have to equal the stored dates of the 11th.
    const Params p{{"UF", "SP"}, {"DATA", QDateTime(QDate(2025, 3, 11), QTime(0, 0))}, {"GRUPO_ESPECIE", 1.0},
                   {"CODIGO_EMPRESA", 1.0}, {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"TIPO_ABATE", "P"}};
    // Orders 500 and 501 both have receipts: 4 head from SP, 5 from MS, and 9 in total.
    EXPECT_EQ(lines(db.run(entradas, p)), QStringList{QStringLiteral("4|5|9")});
    Params none = p;
    // Order 502 is the only one of kind T, and it has neither receipts nor producer invoices, so
    // no row reaches the sums.
    none[QStringLiteral("TIPO_ABATE")] = QStringLiteral("T");
    // An aggregate without GROUP BY gives one row even when nothing matches, and SUM over no rows
    // is null. The caller therefore sees one row of nulls, not an empty result and not zeros.
    EXPECT_EQ(lines(db.run(entradas, none)), QStringList{QStringLiteral("~|~|~")});

    // Finds a bulletin by number and year. Only 101 has number 4 in the fixture, so exactly one
    // row is expected, with the balance 7 it was inserted with. The blanks before the line breaks
    // and after the last parameter belong to the statement and must not disturb the parser.
    const Result anterior = db.run(QStringLiteral("SELECT NUMERO, \n       SALDO_PROXIMO_BOLETIM \n  FROM KAVRO_PEC.BOLETIM_ABATE \n"
                                                  " WHERE NUMERO = :NUMERO \n   AND ANO = :ANO "),
                                   {{"NUMERO", 4.0}, {"ANO", 2025.0}});
    EXPECT_EQ(lines(anterior), QStringList{QStringLiteral("4|7")});
}

// Follows the ICMS statement from its printed report and maintenance grid back to the queries that
// collect its figures: the entry invoices, the ICMS per species, the producer invoices and the
// settlement values. Most of them revolve around invoice 701, purchase order 501 and farm 801.
TEST_F(ScreenStatements, IcmsStatementQueries) {
    // the graphical statement of bulletin 102
    const Result report = db.run(QStringLiteral(
        "SELECT /*PRG# 3287*/ EM.RAZAO_SOCIAL, EM.ENDERECO||' '||EM.NUMERO ENDERECO, EM.CIDADE, EM.CNAE, EM.CGC,\n"
        "       EM.INSCRICAO_ESTADUAL, TO_CHAR(TO_DATE(BA.DATA),'YYYY') ANO, TO_CHAR(RD.DATA_ICMS,'DD/MM')DATA_ICMS,\n"
        "       RD.ESPECIE_ICMS, RD.SERIE_ICMS, RD.DOCUMENTO_ICMS, RD.CIDADE_ICMS, RD.UF, RD.BASE_CALCULO, RD.ALIQUOTA_ICMS,\n"
        "       RD.ICMS_PAGO, RD.NUMERO_NFE, RD.SERIE, RD.VALOR_OPERACAO, RD.ICMS_INCIDENTE, RD.CONTA_GRAFICA,\n"
        "       SUM(RD.CONTA_GRAFICA) OVER() TOTAL_CONTA_GRAFICA\n"
        "  FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS RD, KAVRO_PEC.BOLETIM_ABATE BA, KAVRO_FIS.EMPRESA EM\n"
        " WHERE RD.ID_BOLETIM_ABATE = BA.ID_BOLETIM_ABATE AND BA.CODIGO_EMPRESA = EM.CODIGO_EMPRESA\n"
        "   AND BA.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE\n"
        " ORDER BY RD.NUMERO_NFE"),
        {{"ID_BOLETIM_ABATE", 102.0}});
    // Six company columns, the year, fourteen columns of the statement rows and the window total
    // make 22.
    ASSERT_EQ(report.columns.size(), 22);
    // In the SQL the alias follows the closing bracket of TO_CHAR without a blank. The name must
    // still be recognised as an alias and not swallowed by the expression.
    EXPECT_EQ(report.columns[7], QStringLiteral("DATA_ICMS"));
    // The rows are ordered by invoice number, so 9002 comes before 9003 although it was inserted
    // second. Its empty date stays null through TO_CHAR. The total 600 + 189.5 = 789.5 is repeated
    // on both rows.
    EXPECT_EQ(lines(report),
              (QStringList{QStringLiteral("Frigorífico Alfa|Rua A 100|Lins|cnae1|12345678000190|ie1|2025|~|~|~|~|Campo Grande|MS|"
                                          "5000|12|600|9002|1|~|600|189.5|789.5"),
                           QStringLiteral("Frigorífico Alfa|Rua A 100|Lins|cnae1|12345678000190|ie1|2025|05/03|NFP|A|55 a 56|"
                                          "Campo Grande|MS|10000|12|1080|9003|1|12000|840|600|789.5")}));

    // the maintenance grid reads every column plus the document cut to 255 characters
    const Result grid = db.run(QStringLiteral("SELECT R.*, SUBSTR(R.DOCUMENTO_ICMS,1,255) NUMERO_GRID\n"
                                              "FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS R\nWHERE ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE "),
                               {{"ID_BOLETIM_ABATE", 102.0}});
    // The table has 16 columns, and the shortened document text is the seventeenth.
    EXPECT_EQ(grid.columns.size(), 17);
    EXPECT_EQ(grid.columns.back(), QStringLiteral("NUMERO_GRID"));

    // the entry invoices of the pre-printed statement: ordinary ones from other states and complements
    const QString demonstrativo = QStringLiteral(
        "-- DEMONSTRATIVO <> UF\n"
        "SELECT DISTINCT /*PRG# 3287*/ * FROM(\n"
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA NUMERO_NFE, NE.SERIE, NE.ALIQUOTA_ICMS, NE.ID_PROPRIEDADE_RURAL,\n"
        "       NE.COMPLEMENTO, OC.ID_ORDEM_COMPRA_GADO, AC.ICMS_ORIGEM, AC.DATA_ICMS, AC.CIDADE_ICMS, AC.ESPECIE_ICMS,\n"
        "       AC.DOCUMENTO_ICMS, AC.SERIE_ICMS, E.ID_ENTIDADE, E.REGIME_ESPECIAL, '' UF, 0 BASE_CALCULO, 0 ALIQUOTA,\n"
        "       0 IMPOSTO_CREDITADO\n"
        "  FROM KAVRO_MAT.NOTA_ENTRADA NE, KAVRO_PEC.ACERTO_NOTA_FISCAL ANF, KAVRO_FIN.CIDADE CID, KAVRO_PEC.ESPECIE_GADO ES,\n"
        "       KAVRO_PEC.GRUPO_ESPECIE GR, KAVRO_PEC.ITEM_ESPECIE_NOTA IT, KAVRO_PEC.ORDEM_COMPRA_GADO OC, KAVRO_PEC.ACERTO AC,\n"
        "       KAVRO_PEC.ACERTO_LOTE AL, KAVRO_PEC.LOTE_ABATE LTA, KAVRO_PEC.LOTE_ABATE_PRECO LAP, KAVRO_FIN.CEP,\n"
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPD, KAVRO_MAT.FORNECEDOR F, KAVRO_VEN.ENTIDADE E\n"
        " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA AND ANF.ID_ACERTO = AC.ID_ACERTO\n"
        "   AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
        "   AND AC.ID_ACERTO = AL.ID_ACERTO AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA\n"
        "   AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE\n"
        "   AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO\n"
        "   AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL\n"
        "   AND PPD.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CID.ID_CIDADE\n"
        "   AND F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR AND F.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "   AND OC.TIPO_ABATE = :TIPO_ABATE\n"
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND (GR.ID_GRUPO_ESPECIE = :ESPECIE)))\n"
        "   AND NE.COMPLEMENTO = 0 AND AC.CANCELADO <> 1 AND CID.UF <> :UF AND NE.TIPO IS NULL\n"
        "   AND TRUNC(NE.DATA_EMISSAO) = :DATA AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        "UNION ALL\n"
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA NUMERO_NFE, NE.SERIE, NE.ALIQUOTA_ICMS, NE.ID_PROPRIEDADE_RURAL,\n"
        "       NE.COMPLEMENTO, 0 ID_ORDEM_COMPRA_GADO, 0 ICMS_ORIGEM, TO_DATE('', 'DD/MM/YYYY') DATA_ICMS,\n"
        "       CID.DESCRICAO CIDADE_ICMS, '' ESPECIE_ICMS, '' DOCUMENTO_ICMS, '' SERIE_ICMS, ENT.ID_ENTIDADE,\n"
        "       ENT.REGIME_ESPECIAL, CID.UF, T.BASE_CALCULO, T.ALIQUOTA, T.IMPOSTO_CREDITADO\n"
        "  FROM KAVRO_MAT.NOTA_ENTRADA NE, KAVRO_FIN.CIDADE CID, KAVRO_FIN.CEP, KAVRO_PEC.PROPRIEDADE_RURAL PPD,\n"
        "       KAVRO_VEN.ENTIDADE ENT, KAVRO_MAT.FORNECEDOR FORN, KAVRO_MAT.TRIBUTACAO_ENTRADA T\n"
        " WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE\n"
        "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL AND PPD.CEP = CEP.CEP\n"
        "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
        "   AND CID.UF <> :UF AND TRUNC(NE.DATA_EMISSAO) = :DATA AND NE.COMPLEMENTO = 1\n"
        "   AND T.CODIGO_TIPO_IMPOSTO = 1 AND NE.TIPO IS NULL AND NE.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
        ")ORDER BY NUMERO_NFE");
    // The first half of the UNION ALL finds ordinary invoices, the second finds complements
    // (COMPLEMENTO = 1) with their tax record of type 1. Both test `CID.UF <> :UF`; an empty UF
    // counts as null, the comparison is then never true, and neither half returns a row. The text
    // opens with a line comment and has its hint after DISTINCT, and `tipo_abate` is bound in
    // lower case against `:TIPO_ABATE`, so names must match without regard to case.
    Result r = db.run(demonstrativo, {{"tipo_abate", "P"}, {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"ESPECIE", 1.0},
                                      {"UF", "SP"}, {"DATA", QDate(2025, 3, 11)}, {"CODIGO_EMPRESA", 1.0}});
    // The names come from the first half of the UNION ALL, including those given to constants
    // there, such as UF for '' and BASE_CALCULO for 0.
    EXPECT_EQ(r.columns.join(u','),
              QStringLiteral("SEQUENCIAL_NOTA_ENTRADA,NUMERO_NFE,SERIE,ALIQUOTA_ICMS,ID_PROPRIEDADE_RURAL,COMPLEMENTO,"
                             "ID_ORDEM_COMPRA_GADO,ICMS_ORIGEM,DATA_ICMS,CIDADE_ICMS,ESPECIE_ICMS,DOCUMENTO_ICMS,SERIE_ICMS,"
                             "ID_ENTIDADE,REGIME_ESPECIAL,UF,BASE_CALCULO,ALIQUOTA,IMPOSTO_CREDITADO"));
    // Invoice 701 comes from the first half, so its state is null and its tax columns are 0.
    // Complement 702 comes from the second half: order and settlement ICMS are 0, the settlement's
    // date and document are null, the city is taken from the farm's address, and the tax record
    // gives 5000, 12 and 600.
    EXPECT_EQ(lines(r), (QStringList{QStringLiteral("701|9002|1|7|801|0|501|50|2025-03-05 00:00:00|Campo Grande|NFP|123|A|"
                                                    "1201|0|~|0|0|0"),
                                     QStringLiteral("702|9003|1|12|801|1|0|0|~|Campo Grande|~|~|~|1201|0|MS|5000|12|600")}));
    // before any producer-invoice lookup the state is empty: nothing is found
    EXPECT_TRUE(db.run(demonstrativo, {{"tipo_abate", "P"}, {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"ESPECIE", 1.0},
                                       {"UF", ""}, {"DATA", QDate(2025, 3, 11)}, {"CODIGO_EMPRESA", 1.0}})
                    .rows.empty());

    // species ICMS of a producer's invoices: 6000 and 4000 at 12 %, 10 % discount, entry rate 7 on 12000
    const QString especiesInner = QStringLiteral(
        "SELECT INFP.ID_ESPECIE_GADO, nfp.numero_nota_fiscal_produtor, PCG.DESCONTO_ICMS,\n"
        "       (SUM(INFP.VALOR) * NFP.ALIQUOTA_ICMS) / 100 ICMS_ESPECIE, NE.ALIQUOTA_ICMS, ACE.VALOR_BRUTO%1\n"
        "  FROM KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP, KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR INFP, KAVRO_PEC.ORDEM_COMPRA_GADO OCG,\n"
        "       KAVRO_MAT.NOTA_ENTRADA NE, KAVRO_PEC.ACERTO_NOTA_FISCAL ANF, KAVRO_PEC.ACERTO ACE,\n"
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPD, KAVRO_PEC.PAUTA_COMPRA_GADO PCG%2\n"
        " WHERE INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR AND INFP.ID_ESPECIE_GADO = PCG.ID_ESPECIE_GADO\n"
        "   AND NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO AND NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA\n"
        "   AND ACE.ID_ACERTO = ANF.ID_ACERTO AND ACE.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO\n"
        "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL AND NFP.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL\n"
        "   AND NE.ID_PROPRIEDADE_RURAL = :PPDRURAL AND NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA\n"
        "   AND OCG.ID_ORDEM_COMPRA_GADO = :ORDEM_COMPRA AND PCG.UF = :UF AND OCG.TIPO_ABATE = :TIPO_ABATE%3\n"
        " GROUP BY INFP.ID_ESPECIE_GADO, NFP.ALIQUOTA_ICMS, PCG.DESCONTO_ICMS, NFP.NUMERO_NOTA_FISCAL_PRODUTOR,\n"
        "          NE.ALIQUOTA_ICMS, ACE.VALOR_BRUTO%4");
    // The four empty arguments remove the places for extra columns, tables, conditions and group
    // columns, which leaves the plain form of the inner query. That query gives one row per
    // producer invoice: 6000 x 12 / 100 = 720 and 4000 x 12 / 100 = 480. The outer query adds them
    // up to 1200. With the 10 % discount each is rounded on its own, 648 + 432 = 1080. The entry
    // invoice gives 7 x 12000 / 100 = 840.
    const QString especies =
        QStringLiteral("SELECT ID_ESPECIE_GADO, SUM(ICMS_ESPECIE) OVER() ICMS_TOTAL,\n"
                       "       SUM(ROUND(ICMS_ESPECIE - (ICMS_ESPECIE * DESCONTO_ICMS / 100),2)) OVER () VALOR_ICMS_COM_DESCONTO,\n"
                       "       (ROUND((ALIQUOTA_ICMS * VALOR_BRUTO / 100), 2)) VALOR_ICMS\n  FROM (") +
        especiesInner.arg(QString(), QString(), QString(), QString()) + u')';
    // One parameter set serves both forms of the statement. The shorter one has neither the
    // grouping flag nor ESPECIE in its text, so those two go unused there.
    const Params ep{{"PPDRURAL", 801.0}, {"NOTA_ENTRADA", 701.0}, {"ORDEM_COMPRA", 501.0}, {"UF", "MS"}, {"TIPO_ABATE", "P"},
                    {"P_GERAR_AGRUPADO_GRUPO_ESPECIE", 1.0}, {"ESPECIE", 1.0}};
    // Two identical rows are right: the producer invoice number is part of the inner GROUP BY but
    // is not selected outside, and the window sums repeat the totals on each row.
    EXPECT_EQ(lines(db.run(especies, ep)), (QStringList{QStringLiteral("10|1200|1080|840"), QStringLiteral("10|1200|1080|840")}));

    // The same inner query with its four places filled: it adds the head count and the schedule
    // value from the order's item, plus the species group filter. The added columns have to be
    // repeated in the last argument, because the inner query groups its rows. Order 501 has a
    // single item row, so the extra join does not multiply the invoices. The quantities are summed
    // per species before the outermost query multiplies them.
    const QString especiesUF =
        QStringLiteral("SELECT TMP.ID_ESPECIE_GADO, TMP.ICMS_TOTAL, TMP.VALOR_ICMS_COM_DESCONTO, TMP.VALOR_ICMS,\n"
                       "       (VALOR_PAUTA * QUANTIDADE) VALOR_BASE\n  FROM (\n"
                       "SELECT ID_ESPECIE_GADO, SUM(ICMS_ESPECIE) OVER() ICMS_TOTAL,\n"
                       "       SUM(ROUND(ICMS_ESPECIE - (ICMS_ESPECIE * DESCONTO_ICMS / 100),2)) OVER () VALOR_ICMS_COM_DESCONTO,\n"
                       "       (ROUND((ALIQUOTA_ICMS * VALOR_BRUTO / 100), 2)) VALOR_ICMS,\n"
                       "       SUM(QUANTIDADE) OVER (PARTITION BY ID_ESPECIE_GADO) QUANTIDADE, VALOR_PAUTA\n  FROM (") +
        especiesInner.arg(
            QStringLiteral(", INFP.QUANTIDADE, IO.VALOR_PAUTA"),
            QStringLiteral(", KAVRO_PEC.ESPECIE_GADO EG, KAVRO_PEC.GRUPO_ESPECIE GE, KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO IO"),
            QStringLiteral("\n   AND EG.ID_ESPECIE_GADO = INFP.ID_ESPECIE_GADO AND EG.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE\n"
                           "   AND IO.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO\n"
                           "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
                           "(GE.ID_GRUPO_ESPECIE = :ESPECIE)))"),
            QStringLiteral(", INFP.QUANTIDADE, INFP.VALOR, IO.VALOR_PAUTA")) +
        QStringLiteral(")) TMP");
    // the base is the schedule value per head times the species' head count: 1500 x (3 + 2)
    EXPECT_EQ(lines(db.run(especiesUF, ep)),
              (QStringList{QStringLiteral("10|1200|1080|840|7500"), QStringLiteral("10|1200|1080|840|7500")}));

    // the producer-invoice summary of purchase order 501
    const Result nfp = db.run(QStringLiteral(
        "SELECT /*PRG# 3287*/ NFP.NUMERO_NOTA_FISCAL_PRODUTOR, NFP.DATA_EMISSAO, NFP.SERIE, NFP.ALIQUOTA_ICMS,\n"
        "       CID.DESCRICAO CIDADE, CID.UF, SUM(NFP.VALOR_TOTAL) OVER() SOMA_BASE_CALCULO,\n"
        "       SUM(NFP.VALOR_ICMS) OVER() SOMA_VALOR_ICMS\n"
        "  FROM KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP, KAVRO_FIN.CIDADE CID, KAVRO_PEC.ORDEM_COMPRA_GADO OCG, KAVRO_FIN.CEP,\n"
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPR\n"
        " WHERE NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO AND NFP.ID_PROPRIEDADE_RURAL = PPR.ID_PROPRIEDADE_RURAL\n"
        "   AND PPR.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CID.ID_CIDADE\n"
        "   AND OCG.ID_ORDEM_COMPRA_GADO = :OC AND NFP.ID_ENTIDADE = :ENTIDADE AND OCG.TIPO_ABATE = :TIPO_ABATE\n"
        "   AND PPR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE\n"
        "ORDER BY NFP.NUMERO_NOTA_FISCAL_PRODUTOR"),
        {{"OC", 501.0}, {"ENTIDADE", 1201.0}, {"TIPO_ABATE", "P"}, {"ID_PROPRIEDADE", 801.0}});
    // Window sums add the invoice totals without grouping, so each invoice keeps its own row
    // beside the sums 6000 + 4000 = 10000 and 720 + 480 = 1200. Invoice 57 belongs to order 500
    // and is not counted.
    EXPECT_EQ(lines(nfp), (QStringList{QStringLiteral("55|2025-03-04 00:00:00|A|12|Campo Grande|MS|10000|1200"),
                                       QStringLiteral("56|2025-03-05 00:00:00|A|12|Campo Grande|MS|10000|1200")}));

    // bulletins of the company in the browse period, and the value of an entry invoice's settlements
    EXPECT_EQ(db.value(QStringLiteral(" SELECT /*PRG# 3287*/ COUNT(1) contador FROM KAVRO_PEC.BOLETIM_ABATE B, "
                                      "KAVRO_PEC.GRUPO_ESPECIE GE WHERE B.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE "
                                      "AND B.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND B.CODIGO_EMPRESA = :EMPRESA"),
                       {{"data_inicial", QDate(2025, 3, 10)}, {"data_final", QDate(2025, 3, 11)}, {"empresa", 1.0}})
                  .toInt(),
              3);
    // Sums the gross value of the settlements linked to an entry invoice, through an inline view
    // with its own alias.
    const QString valor = QStringLiteral(
        "SELECT /*PRG# 3287*/ SUM(M.VALOR_BRUTO) TOTAL FROM (SELECT ACE.VALOR_BRUTO FROM KAVRO_PEC.ACERTO ACE, "
        "KAVRO_PEC.ACERTO_NOTA_FISCAL ANF WHERE ANF.ID_ACERTO = ACE.ID_ACERTO AND ANF.SEQUENCIAL_NOTA_ENTRADA = :NOTA) M");
    // Invoice 701 is linked to settlement 602 alone, whose gross value is 12000.
    EXPECT_EQ(db.value(valor, {{"NOTA", 701.0}}).toInt(), 12000);
    // No settlement is linked to invoice 999. SUM over no rows gives a null value, which a caller
    // must not confuse with a sum of 0.
    EXPECT_TRUE(db.value(valor, {{"NOTA", 999.0}}).isNull());
}

// Covers the statements that belong to the surrounding framework and not to one screen: session
// parameters, filter and search dialogs, permissions, error texts, sequences and pick lists. The
// functions and the sequence they need are created along the way, each before the first statement
// that uses it.
TEST_F(ScreenStatements, FrameworkStatements) {
    // session parameters: read in order, then consumed; the asterisks are no wildcards, case counts
    const Result session = db.run(QStringLiteral("SELECT * FROM kavro.kavro_session WHERE name like '*BDE*%' ORDER BY n_value"));
    // Ordered by n_value, so the company default (1) comes before the language (2) although it was
    // inserted later. Its text value is null.
    EXPECT_EQ(lines(session), (QStringList{QStringLiteral("*BDE*DEFAULT COMPANY|~|1"), QStringLiteral("*BDE*LANGUAGE|2|2")}));
    // Uses the same pattern as the query above, so that exactly the parameters that were read are
    // removed.
    db.run(QStringLiteral("delete kavro.kavro_session where name like '*BDE*%'"));
    // The lower-case entry did not match the pattern, so it was neither read nor deleted.
    EXPECT_EQ(lines(db.run(QStringLiteral("select name from kavro.kavro_session"))), QStringList{QStringLiteral("*bde*OTHER")});

    // the criteria memory: columns and widths without rows; a filter test that brings none
    const Result criteria = db.run(QStringLiteral(
        "SELECT CAST(NULL AS VARCHAR2(2)) conector, CAST(NULL AS VARCHAR2(30)) campo, CAST(NULL AS VARCHAR2(15)) operador, "
        "CAST(NULL AS VARCHAR2(40)) valor1, CAST(NULL AS VARCHAR2(40)) valor2 FROM dual where 1 = 0"));
    // The condition 1 = 0 brings no rows, so the column names have to be available from the
    // statement itself and not from a first row.
    EXPECT_EQ(criteria.columns.join(u','), QStringLiteral("CONECTOR,CAMPO,OPERADOR,VALOR1,VALOR2"));
    EXPECT_TRUE(criteria.rows.empty());

    // a filter the dialog writes between the marker lines, and the search dialog's wrapping
    const QString filter = QStringLiteral(
        "SELECT * FROM KAVRO_PEC.BOLETIM_ABATE\n/* Clausula WHERE */\nWHERE \n"
        "  \"DATA\" BETWEEN TO_DATE('10/03/2025', 'DD-MM-YYYY') AND TO_DATE('11/03/2025', 'DD-MM-YYYY')\n"
        "AND  \"DESCRICAO_SAIDA1\" LIKE 'DOE%'\nAND  \"NUMERO\" IN (4, 5)");
    // This is how a filter can be tried out: an added condition that is never true makes the
    // database check the statement without returning data. The text must remain valid when AND is
    // appended after the IN list.
    EXPECT_TRUE(db.run(filter + QStringLiteral("\nAND 1 = 0")).rows.empty());
    // Of the bulletins on these two days, only 102 has an exit description beginning with 'DOE';
    // for the others it is null, and LIKE on null is not true. The date texts use slashes while
    // the format has hyphens, which TO_DATE must accept.
    const Result filtered = db.run(filter + QStringLiteral("\n/* Clausula ORDER BY */\nORDER BY \"NUMERO\" DESC"));
    ASSERT_EQ(filtered.rows.size(), 1u);
    EXPECT_EQ(text(field(filtered, 0, "ID_BOLETIM_ABATE")), QStringLiteral("102"));
    // The search dialog wraps the original query in brackets and puts its own condition and order
    // outside. The column is converted to upper case but the search word is not, so the word has
    // to be passed in upper case already.
    const QString search = QStringLiteral(
        "SELECT * FROM (\nSELECT DESCRICAO, ID_ESPECIE_GADO FROM KAVRO_PEC.ESPECIE_GADO\n)\n/* Clausula WHERE */\n"
        "WHERE Upper(\"DESCRICAO\") LIKE :WordSearch\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\"");
    // BOI and BUFALO begin with B, and VACA does not. The rows come in the order of the
    // description.
    EXPECT_EQ(lines(db.run(search, {{"WordSearch", "B%"}})),
              (QStringList{QStringLiteral("BOI|10"), QStringLiteral("BUFALO|20")}));

    // permissions and the error message routine, from DUAL
    db.dialect().registerFunction(QStringLiteral("kavro.pkg_kavro.get_NO_INSERT"), 0, [](const QVariantList&) { return QVariant(1); });
    // Returns null on purpose, while the insert function returns 1 and the delete function 0.
    // Together they cover a set, a missing and a cleared permission.
    db.dialect().registerFunction(QStringLiteral("kavro.pkg_kavro.get_NO_UPDATE"), 0, [](const QVariantList&) { return QVariant(); });
    db.dialect().registerFunction(QStringLiteral("kavro.pkg_kavro.get_NO_DELETE"), 0, [](const QVariantList&) { return QVariant(0); });
    // Puts a fixed prefix before its argument, so the result shows that the text arrived complete.
    db.dialect().registerFunction(QStringLiteral("kavro.pkg_erro.mensagem_erro"), 1,
                                  [](const QVariantList& a) { return QVariant(QStringLiteral("Erro: ") + a.value(0).toString()); });
    // The package functions are called without brackets, as Oracle allows for functions without
    // arguments. The dialect has to see that these dotted names are function calls and not
    // columns.
    const Result perms = db.run(QStringLiteral(
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL"));
    EXPECT_EQ(perms.columns.join(u','), QStringLiteral("NO_INSERT,NO_UPDATE,NO_DELETE"));
    // The null of the update permission has become 0 through NVL, so it looks the same as the
    // delete permission that was 0 from the start.
    EXPECT_EQ(lines(perms), QStringList{QStringLiteral("1|0|0")});
    // The parameter is named by a number here, and it is bound under the name "1". The bound text
    // itself contains a colon and brackets, which must be treated as data.
    const Result msg = db.run(QStringLiteral("select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                              {{"1", "ORA-00001: unique constraint (X) violated"}});
    EXPECT_EQ(msg.columns, QStringList{QStringLiteral("MENSAGEM")});
    EXPECT_EQ(lines(msg), QStringList{QStringLiteral("Erro: ORA-00001: unique constraint (X) violated")});

    // the accounting inconsistencies, description cut to 250 characters
    const Result inc = db.run(QStringLiteral(
        "SELECT i.*, substr(i.descricao_erro, 1, 250) descricao FROM kavro_fis.inconsistencia_contabilizacao i "
        "ORDER BY i.data, i.especie"));
    // `i.*` is followed by one more column in the same select list, so DESCRICAO comes after the
    // table's six columns. Expected names are in upper case, though the statement is written in
    // lower case.
    EXPECT_EQ(inc.columns.join(u','), QStringLiteral("CODIGO_EMPRESA,DATA,CHAVE,ESPECIE,DOCUMENTO,DESCRICAO_ERRO,DESCRICAO"));
    ASSERT_EQ(inc.rows.size(), 1u);
    // The stored description has 300 characters, so a length of exactly 250 shows that SUBSTR
    // worked on the CLOB column.
    EXPECT_EQ(inc.rows[0].back().toString().size(), 250);

    // the company name and logo of the session
    db.dialect().registerFunction(QStringLiteral("KAVRO.PKG_KAVRO.GET_EMPRESA"), 0, [](const QVariantList&) { return QVariant(1); });
    // Only the number of rows is checked, because the logo of company 1 is null in the fixture.
    // The function is again called without brackets, this time in a WHERE clause.
    EXPECT_EQ(db.run(QStringLiteral("SELECT LOGOTIPO FROM KAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = KAVRO.PKG_KAVRO.GET_EMPRESA"))
                  .rows.size(),
              1u);
    // Column and parameter are written in mixed case and directly around the equals sign, and the
    // accented name must come back unchanged.
    EXPECT_EQ(db.value(QStringLiteral("select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
                       {{"empresa", 1.0}})
                  .toString(),
              QStringLiteral("Frigorífico Alfa"));

    // certificate lists and their writes, with a key from the sequence
    db.dialect().createSequence(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO"));
    // The sequence was created just before, so its first value is expected to be 1; the key shown
    // in the list below depends on that.
    const QVariant key = db.value(QStringLiteral("SELECT KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO.NEXTVAL SEQUENCIAL FROM DUAL"));
    db.run(QStringLiteral("insert into KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO (ID_BOLETIM_ABATE_CERTIFICADO, ID_BOLETIM_ABATE, "
                          "NUMERO_CERTIFICADO, UF, VALOR_CREDITO, TIPO) values (:ID_BOLETIM_ABATE_CERTIFICADO, :ID_BOLETIM_ABATE, "
                          ":NUMERO_CERTIFICADO, :UF, :VALOR_CREDITO, :TIPO)"),
           {{"ID_BOLETIM_ABATE_CERTIFICADO", key.toDouble()}, {"ID_BOLETIM_ABATE", 102.0}, {"NUMERO_CERTIFICADO", "C1"},
            {"UF", "SP"}, {"VALOR_CREDITO", 10.5}, {"TIPO", 1.0}});
    // Reads the certificate back through the screen's list, which filters by bulletin and by type.
    // The insert succeeds only because bulletin 102 exists, as the foreign key demands.
    const Result cert = db.run(QStringLiteral("SELECT *\n  FROM KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO\n WHERE ID_BOLETIM_ABATE = "
                                              ":BOLETIM_ABATE\n   AND TIPO = 1"),
                               {{"BOLETIM_ABATE", 102.0}});
    // The key and the bulletin number were bound as doubles and must read as '1' and '102',
    // without decimals, while the credit keeps its fraction as '10.5'.
    EXPECT_EQ(lines(cert), QStringList{QStringLiteral("1|102|C1|SP|10.5|1")});

    // the maintenance grid's pick lists
    EXPECT_EQ(lines(db.run(QStringLiteral("SELECT * FROM \n(\nSELECT 'DE' localidade FROM dual\nUNION ALL\n"
                                          "SELECT 'FE' localidade FROM dual\n)"))),
              (QStringList{QStringLiteral("DE"), QStringLiteral("FE")}));
    // Only the column name is checked: the alias replaces DESCRICAO.
    EXPECT_EQ(db.run(QStringLiteral("SELECT DESCRICAO ESPECIE_GADO \nFROM KAVRO_PEC.ESPECIE_GADO")).columns,
              QStringList{QStringLiteral("ESPECIE_GADO")});
    // An existence test: ROWNUM = 1 stops at the first of the three printed rows of bulletin 102,
    // and the constant 1 is returned.
    EXPECT_EQ(db.value(QStringLiteral("SELECT /*PRG# 3287*/ 1 FROM KAVRO_PEC.REL_BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = "
                                      ":P_BOLETIM_ABATE AND ROWNUM = 1"),
                       {{"P_BOLETIM_ABATE", 102.0}})
                  .toInt(),
              1);
}
