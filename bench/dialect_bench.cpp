// The Oracle translator against SQLite's own compilation of the translated text: translating
// the statement screen's entry-invoice query should cost no more than preparing it.
#include <sqlite3.h>

#include <QStringList>

#include "harness.h"
#include "oradialect/dialect.h"

namespace {

// SQLite resolves every table and column while preparing, so whatever kStatement names must exist
// here. If the query gains a column, it must be added here too; otherwise the prepare fails early
// and the peer's time means nothing. The tables stay empty, because neither side runs the query.
// They are written in Oracle's syntax and pass through the same translator as the query, so table
// names are treated alike in both.
const char* const kTables[] = {
    "CREATE TABLE KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER PRIMARY KEY, NOTA_ENTRADA NUMBER, "
    "SERIE VARCHAR2(5), ALIQUOTA_ICMS NUMBER, ID_PROPRIEDADE_RURAL NUMBER, COMPLEMENTO NUMBER, TIPO VARCHAR2(1), "
    "DATA_EMISSAO DATE, CODIGO_FORNECEDOR NUMBER, CODIGO_EMPRESA NUMBER)",
    "CREATE TABLE KAVRO_PEC.ACERTO_NOTA_FISCAL (SEQUENCIAL_NOTA_ENTRADA NUMBER, ID_ACERTO NUMBER, TIPO_NOTA VARCHAR2(1))",
    "CREATE TABLE KAVRO_FIN.CIDADE (ID_CIDADE NUMBER PRIMARY KEY, UF VARCHAR2(2), DESCRICAO VARCHAR2(40))",
    "CREATE TABLE KAVRO_PEC.ESPECIE_GADO (ID_ESPECIE_GADO NUMBER PRIMARY KEY, ID_GRUPO_ESPECIE NUMBER, DESCRICAO VARCHAR2(30))",
    "CREATE TABLE KAVRO_PEC.GRUPO_ESPECIE (ID_GRUPO_ESPECIE NUMBER PRIMARY KEY, DESCRICAO VARCHAR2(30))",
    "CREATE TABLE KAVRO_PEC.ITEM_ESPECIE_NOTA (SEQUENCIAL_NOTA_ENTRADA NUMBER, ID_ESPECIE_GADO NUMBER, QUANTIDADE NUMBER, "
    "VALOR_UNITARIO NUMBER, ALIQUOTA_ICMS NUMBER, VALOR_TOTAL NUMBER)",
    "CREATE TABLE KAVRO_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO NUMBER PRIMARY KEY, CODIGO_EMPRESA NUMBER, "
    "TIPO_ABATE VARCHAR2(1), DATA_ABATE DATE)",
    "CREATE TABLE KAVRO_PEC.ACERTO (ID_ACERTO NUMBER PRIMARY KEY, ID_ORDEM_COMPRA_GADO NUMBER, CANCELADO NUMBER, "
    "ICMS_ORIGEM NUMBER, VALOR_BRUTO NUMBER, DATA_ICMS DATE, CIDADE_ICMS VARCHAR2(40), ESPECIE_ICMS VARCHAR2(10), "
    "DOCUMENTO_ICMS VARCHAR2(255), SERIE_ICMS VARCHAR2(10))",
    "CREATE TABLE KAVRO_PEC.ACERTO_LOTE (ID_ACERTO NUMBER, ID_LOTE_ABATE NUMBER)",
    "CREATE TABLE KAVRO_PEC.LOTE_ABATE (ID_LOTE_ABATE NUMBER PRIMARY KEY, ID_ORDEM_COMPRA_GADO NUMBER)",
    "CREATE TABLE KAVRO_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE NUMBER, ID_ESPECIE_GADO_NOTA NUMBER, PESO NUMBER)",
    "CREATE TABLE KAVRO_FIN.CEP (CEP VARCHAR2(9) PRIMARY KEY, CODIGO_CIDADE NUMBER)",
    "CREATE TABLE KAVRO_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL NUMBER PRIMARY KEY, CEP VARCHAR2(9))",
    "CREATE TABLE KAVRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR NUMBER PRIMARY KEY, ID_ENTIDADE NUMBER)",
    "CREATE TABLE KAVRO_VEN.ENTIDADE (ID_ENTIDADE NUMBER PRIMARY KEY, REGIME_ESPECIAL NUMBER)",
    "CREATE TABLE KAVRO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA NUMBER, CODIGO_TIPO_IMPOSTO NUMBER, "
    "BASE_CALCULO NUMBER, ALIQUOTA NUMBER, IMPOSTO_CREDITADO NUMBER)",
};

// Q_DemonstrativoCreditoICMS, both branches, as the statement screen sends it.
const char* const kStatement =
    "-- DEMONSTRATIVO <> UF\n"
    "SELECT DISTINCT /*PRG# 3287*/ * FROM(\n"
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA,\n"
    "       NE.NOTA_ENTRADA NUMERO_NFE,\n"
    "       NE.SERIE,\n"
    "       NE.ALIQUOTA_ICMS,\n"
    "       NE.ID_PROPRIEDADE_RURAL,\n"
    "       NE.COMPLEMENTO,\n"
    "       OC.ID_ORDEM_COMPRA_GADO,\n"
    "       AC.ICMS_ORIGEM,\n"
    "       AC.DATA_ICMS,\n"
    "       AC.CIDADE_ICMS,\n"
    "       AC.ESPECIE_ICMS,\n"
    "       AC.DOCUMENTO_ICMS,\n"
    "       AC.SERIE_ICMS,\n"
    "       E.ID_ENTIDADE,\n"
    "       E.REGIME_ESPECIAL,\n"
    "       '' UF,\n"
    "       0 BASE_CALCULO,\n"
    "       0 ALIQUOTA,\n"
    "       0 IMPOSTO_CREDITADO\n"
    "  FROM KAVRO_MAT.NOTA_ENTRADA NE,\n"
    "       KAVRO_PEC.ACERTO_NOTA_FISCAL ANF,\n"
    "       KAVRO_FIN.CIDADE CID,\n"
    "       KAVRO_PEC.ESPECIE_GADO ES,\n"
    "       KAVRO_PEC.GRUPO_ESPECIE GR,\n"
    "       KAVRO_PEC.ITEM_ESPECIE_NOTA IT,\n"
    "       KAVRO_PEC.ORDEM_COMPRA_GADO OC,\n"
    "       KAVRO_PEC.ACERTO AC,\n"
    "       KAVRO_PEC.ACERTO_LOTE AL,\n"
    "       KAVRO_PEC.LOTE_ABATE LTA,\n"
    "       KAVRO_PEC.LOTE_ABATE_PRECO LAP,\n"
    "       KAVRO_FIN.CEP,\n"
    "       KAVRO_PEC.PROPRIEDADE_RURAL PPD,\n"
    "       KAVRO_MAT.FORNECEDOR F,\n"
    "       KAVRO_VEN.ENTIDADE E\n"
    " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA\n"
    "   AND ANF.ID_ACERTO = AC.ID_ACERTO\n"
    "   AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
    "   AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO\n"
    "   AND AC.ID_ACERTO = AL.ID_ACERTO\n"
    "   AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA\n"
    "   AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO\n"
    "   AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE\n"
    "   AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE\n"
    "   AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO\n"
    "   AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE\n"
    "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL\n"
    "   AND PPD.CEP = CEP.CEP\n"
    "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE\n"
    "   AND F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR\n"
    "   AND F.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND OC.TIPO_ABATE = :TIPO_ABATE\n"
    "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND (GR.ID_GRUPO_ESPECIE = :ESPECIE)))\n"
    "   AND NE.COMPLEMENTO = 0\n"
    "   AND AC.CANCELADO <> 1\n"
    "   AND CID.UF <> :UF\n"
    "   AND NE.TIPO IS NULL\n"
    "   AND TRUNC(NE.DATA_EMISSAO) = :DATA\n"
    "   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "UNION ALL\n"
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA,\n"
    "       NE.NOTA_ENTRADA NUMERO_NFE,\n"
    "       NE.SERIE,\n"
    "       NE.ALIQUOTA_ICMS,\n"
    "       NE.ID_PROPRIEDADE_RURAL,\n"
    "       NE.COMPLEMENTO,\n"
    "       0 ID_ORDEM_COMPRA_GADO,\n"
    "       0 ICMS_ORIGEM,\n"
    "       TO_DATE('', 'DD/MM/YYYY') DATA_ICMS,\n"
    "       CID.DESCRICAO CIDADE_ICMS,\n"
    "       '' ESPECIE_ICMS,\n"
    "       '' DOCUMENTO_ICMS,\n"
    "       '' SERIE_ICMS,\n"
    "       ENT.ID_ENTIDADE,\n"
    "       ENT.REGIME_ESPECIAL,\n"
    "       CID.UF,\n"
    "       T.BASE_CALCULO,\n"
    "       T.ALIQUOTA,\n"
    "       T.IMPOSTO_CREDITADO\n"
    "  FROM KAVRO_MAT.NOTA_ENTRADA NE,\n"
    "       KAVRO_FIN.CIDADE CID,\n"
    "       KAVRO_FIN.CEP,\n"
    "       KAVRO_PEC.PROPRIEDADE_RURAL PPD,\n"
    "       KAVRO_VEN.ENTIDADE ENT,\n"
    "       KAVRO_MAT.FORNECEDOR FORN,\n"
    "       KAVRO_MAT.TRIBUTACAO_ENTRADA T\n"
    " WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR\n"
    "   AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE\n"
    "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL\n"
    "   AND PPD.CEP = CEP.CEP\n"
    "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE\n"
    "   AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA\n"
    "   AND CID.UF <> :UF\n"
    "   AND TRUNC(NE.DATA_EMISSAO) = :DATA\n"
    "   AND NE.COMPLEMENTO = 1\n"
    "   AND T.CODIGO_TIPO_IMPOSTO = 1\n"
    "   AND NE.TIPO IS NULL\n"
    "   AND NE.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    ")ORDER BY NUMERO_NFE";

// Repetitions inside one timed call, the same for both sides, so their ratio is unaffected. A
// figure covers all 50: a call of 5 ms means 100 microseconds per statement.
constexpr int kRepeat = 50;

// An in-memory SQLite database with the query's tables and a translator working on the same
// handle. It owns the handle, and the unique_ptr member makes it non-copyable, so the handle
// cannot be closed twice through a copy.
struct DialectDb {
    sqlite3* db = nullptr;
    std::unique_ptr<ora::Dialect> dialect;
    DialectDb() {
        sqlite3_open(":memory:", &db);
        // The translator is created on the open handle and before the tables, since their
        // definitions have to pass through it.
        dialect = std::make_unique<ora::Dialect>(db);
        for (const char* ddl : kTables) {
            const auto t = dialect->translate(QString::fromUtf8(ddl));
            // The temporary UTF-8 buffer lives until the end of this full expression, which is
            // long enough because sqlite3_exec finishes with the text before it returns.
            sqlite3_exec(db, t->sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
    ~DialectDb() {
        // This reset is required, not just tidy: members are destroyed after the destructor's
        // body, so without it the translator would outlive the handle it was given.
        dialect.reset();
        // sqlite3_close refuses while statements are still open, so every statement prepared on
        // this handle must be finalized first, as the benchmark's loop does.
        sqlite3_close(db);
    }
};

KAVRO_BENCHMARK("dialect_translate", [](bench::Reporter& r) {
    // One database serves all the measurements below, so its creation is not timed, but the
    // translator's cache carries over from one to the next.
    DialectDb b;
    const QString text = QString::fromUtf8(kStatement);
    // Translated once, outside the timing, so that the peer pays for SQLite's compilation alone.
    // The bytes are kept in a local because each of the peer's passes reads them again.
    const QByteArray translated = b.dialect->translate(text)->sql.toUtf8();
    // The lengths and counts added here are never printed; the volatile is there so that the
    // compiler cannot discard the work behind them.
    volatile qsizetype sink = 0;
    r.compare(
        "dialect_translate",
        [&] {
            for (int i = 0; i < kRepeat; ++i) {
                // Without this, only the first of the 50 passes could do a real translation and
                // the rest would be answered from the cache. The cost of clearing is part of the
                // figure.
                b.dialect->clearCache();
                sink = sink + b.dialect->translate(text)->sql.size();
            }
        },
        [&] {
            for (int i = 0; i < kRepeat; ++i) {
                sqlite3_stmt* st = nullptr;
                // A fresh statement is compiled in each pass. It is never stepped, so the
                // parameters need no values and the time contains no execution.
                sqlite3_prepare_v2(b.db, translated.constData(), static_cast<int>(translated.size()), &st, nullptr);
                sink = sink + sqlite3_bind_parameter_count(st);
                // Finalizing belongs to each pass: it releases the compiled statement, so 50
                // passes do not pile up open statements that would later block the close.
                sqlite3_finalize(st);
            }
        });
    // The same call with the cache left in place. Every clearCache above is followed by a
    // translation of this same text, so the entry is already there on the first pass and all 50
    // measure the lookup. It has no peer, so it is measured alone.
    r.measure("dialect_translate_cached", [&] {
        for (int i = 0; i < kRepeat; ++i) sink = sink + b.dialect->translate(text)->sql.size();
    });
});

}  // namespace
