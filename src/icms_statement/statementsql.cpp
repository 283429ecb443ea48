// The statement texts of the ICMS statement print, as the database receives them.
#include "icms_statement/statementprint.h"

namespace icms {

namespace {

// Turns the literals into one list entry each. Neighbouring literals without a comma between them
// are joined by the compiler into a single entry: the five literals of generateRowsBlock make four
// lines. A comma lost by accident therefore merges two lines silently.
QStringList lines(std::initializer_list<const char*> text) {
    QStringList out;
    for (const char* line : text) out << QString::fromUtf8(line);
    return out;
}

}  // namespace

// Returns a 1 for each stored row of the bulletin. The caller looks only at whether the result is
// empty, so the selected value carries no meaning.
QStringList rowsExistStatement() {
    return lines({"SELECT /*PRG# 3287*/ 1 FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS WHERE ID_BOLETIM_ABATE = :P_BOLETIM_ABATE"});
}

// An anonymous PL/SQL block, which is why its statements end in semicolons while the selects here
// have none. The arguments are passed by position, so their order must follow the procedure's
// declaration; the names matter only to generateRows, which sets all seven.
QStringList generateRowsBlock() {
    // The COMMIT makes the computed rows permanent at once, before the report reads them. It ends
    // the session's whole transaction, so other uncommitted work on the same connection is
    // committed with it.
    return lines({
        "BEGIN",
        "  KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_DEMONST_ICMS(:P_BOLETIM_ABATE, :P_DATA, :P_CODIGO_EMPRESA, "
        ":P_GRUPO_ESPECIE, :P_UF, :P_GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);",
        "  COMMIT;",
        "END;",
    });
}

// Reads the stored rows back with the company's data repeated on each of them, without computing
// any tax again, which is why edited rows print as edited. The joins are inner: a bulletin whose
// company is not found gives no rows.
QStringList reportStatement() {
    // The total is a window sum over the whole result, so it stands on every row and needs no
    // second query: rows of 100.00 and 250.00 both carry 350.00. Grouping instead would collapse
    // the detail rows that the form lists. The ICMS date leaves as day and month text, such as
    // "05/03".
    return lines({
        "SELECT /*PRG# 3287*/ EM.RAZAO_SOCIAL,",
        "       EM.ENDERECO||' '||EM.NUMERO ENDERECO,",
        "       EM.CIDADE,",
        "       EM.CNAE,",
        "       EM.CGC,",
        "       EM.INSCRICAO_ESTADUAL,",
        "       TO_CHAR(TO_DATE(BA.DATA),'YYYY') ANO,",
        "       TO_CHAR(RD.DATA_ICMS,'DD/MM')DATA_ICMS,",
        "       RD.ESPECIE_ICMS,",
        "       RD.SERIE_ICMS,",
        "       RD.DOCUMENTO_ICMS,",
        "       RD.CIDADE_ICMS,",
        "       RD.UF,",
        "       RD.BASE_CALCULO,",
        "       RD.ALIQUOTA_ICMS,",
        "       RD.ICMS_PAGO,",
        "       RD.NUMERO_NFE,",
        "       RD.SERIE,",
        "       RD.VALOR_OPERACAO,",
        "       RD.ICMS_INCIDENTE,",
        "       RD.CONTA_GRAFICA,",
        "       SUM(RD.CONTA_GRAFICA) OVER() TOTAL_CONTA_GRAFICA",
        "  FROM KAVRO_PEC.REL_DEMONSTRATIVO_ICMS RD,",
        "       KAVRO_PEC.BOLETIM_ABATE BA,",
        "       KAVRO_FIS.EMPRESA EM",
        " WHERE RD.ID_BOLETIM_ABATE = BA.ID_BOLETIM_ABATE",
        "   AND BA.CODIGO_EMPRESA = EM.CODIGO_EMPRESA",
        "   AND BA.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE",
        "ORDER BY RD.NUMERO_NFE",
    });
}

// Two kinds of entry invoice in one list, ordered by number. The first select reaches ordinary
// invoices through their settlement, which supplies the ICMS document data. The second takes
// complements, which get their base, rate and credit from the entry tax table instead. Each select
// fills the columns it has no source for with constants, and a union matches columns by position,
// so a column added to one must be added at the same place in the other.
QStringList entryInvoicesStatement() {
    // The first line is an SQL comment, so the lines must reach the database with their line
    // breaks: joined by blanks, the whole statement would be commented out. DISTINCT is needed
    // because the first select joins items, lots and lot prices: an invoice with two lots comes
    // out twice with equal columns and would be printed and totalled twice. A group flag of 0
    // accepts every species group, 1 only the one in :ESPECIE. A null never satisfies <>, so a
    // settlement with a null CANCELADO, or a city with a null state, is left out.
    return lines({
        "-- DEMONSTRATIVO <> UF",
        "SELECT DISTINCT /*PRG# 3287*/ * FROM(",
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA,",
        "       NE.NOTA_ENTRADA NUMERO_NFE,",
        "       NE.SERIE,",
        "       NE.ALIQUOTA_ICMS,",
        "       NE.ID_PROPRIEDADE_RURAL,",
        "       NE.COMPLEMENTO,",
        "       OC.ID_ORDEM_COMPRA_GADO,",
        "       AC.ICMS_ORIGEM,",
        "       AC.DATA_ICMS,",
        "       AC.CIDADE_ICMS,",
        "       AC.ESPECIE_ICMS,",
        "       AC.DOCUMENTO_ICMS,",
        "       AC.SERIE_ICMS,",
        "       E.ID_ENTIDADE,",
        "       E.REGIME_ESPECIAL,",
        "       '' UF,",
        "       0 BASE_CALCULO,",
        "       0 ALIQUOTA,",
        "       0 IMPOSTO_CREDITADO",
        "  FROM KAVRO_MAT.NOTA_ENTRADA NE,",
        "       KAVRO_PEC.ACERTO_NOTA_FISCAL ANF,",
        "       KAVRO_FIN.CIDADE CID,",
        "       KAVRO_PEC.ESPECIE_GADO ES,",
        "       KAVRO_PEC.GRUPO_ESPECIE GR,",
        "       KAVRO_PEC.ITEM_ESPECIE_NOTA IT,",
        "       KAVRO_PEC.ORDEM_COMPRA_GADO OC,",
        "       KAVRO_PEC.ACERTO AC,",
        "       KAVRO_PEC.ACERTO_LOTE AL,",
        "       KAVRO_PEC.LOTE_ABATE LTA,",
        "       KAVRO_PEC.LOTE_ABATE_PRECO LAP,",
        "       KAVRO_FIN.CEP,",
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPD,",
        "       KAVRO_MAT.FORNECEDOR F,",
        "       KAVRO_VEN.ENTIDADE E",
        " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA",
        "   AND ANF.ID_ACERTO = AC.ID_ACERTO",
        "   AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO",
        "   AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO",
        "   AND AC.ID_ACERTO = AL.ID_ACERTO",
        "   AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA",
        "   AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO",
        "   AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE",
        "   AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE",
        "   AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO",
        "   AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE",
        "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "   AND PPD.CEP = CEP.CEP",
        "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE",
        "   AND F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR",
        "   AND F.ID_ENTIDADE = E.ID_ENTIDADE",
        "   AND OC.TIPO_ABATE = :TIPO_ABATE",
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(GR.ID_GRUPO_ESPECIE = :ESPECIE)))",
        "   AND NE.COMPLEMENTO = 0",
        "   AND AC.CANCELADO <> 1",
        "   AND CID.UF <> :UF",
        "   AND NE.TIPO IS NULL",
        "   AND TRUNC(NE.DATA_EMISSAO) = :DATA",
        "   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "UNION ALL",
        "SELECT NE.SEQUENCIAL_NOTA_ENTRADA,",
        "       NE.NOTA_ENTRADA NUMERO_NFE,",
        "       NE.SERIE,",
        "       NE.ALIQUOTA_ICMS,",
        "       NE.ID_PROPRIEDADE_RURAL,",
        "       NE.COMPLEMENTO,",
        "       0 ID_ORDEM_COMPRA_GADO,",
        "       0 ICMS_ORIGEM,",
        "       TO_DATE('', 'DD/MM/YYYY') DATA_ICMS,",
        "       CID.DESCRICAO CIDADE_ICMS,",
        "       '' ESPECIE_ICMS,",
        "       '' DOCUMENTO_ICMS,",
        "       '' SERIE_ICMS,",
        "       ENT.ID_ENTIDADE,",
        "       ENT.REGIME_ESPECIAL,",
        "       CID.UF,",
        "       T.BASE_CALCULO,",
        "       T.ALIQUOTA,",
        "       T.IMPOSTO_CREDITADO",
        "  FROM KAVRO_MAT.NOTA_ENTRADA NE,",
        "       KAVRO_FIN.CIDADE CID,",
        "       KAVRO_FIN.CEP,",
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPD,",
        "       KAVRO_VEN.ENTIDADE ENT,",
        "       KAVRO_MAT.FORNECEDOR FORN,",
        "       KAVRO_MAT.TRIBUTACAO_ENTRADA T",
        " WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR",
        "   AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE",
        "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "   AND PPD.CEP = CEP.CEP",
        "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE",
        "   AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA",
        "   AND CID.UF <> :UF",
        "   AND TRUNC(NE.DATA_EMISSAO) = :DATA",
        "   AND NE.COMPLEMENTO = 1",
        "   AND T.CODIGO_TIPO_IMPOSTO = 1",
        "   AND NE.TIPO IS NULL",
        "   AND NE.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        ")ORDER BY NUMERO_NFE",
    });
}

// The inner select shared by both species queries is written out in each: the schedule
// variant adds columns, tables, joins and groups in the middle of it.
QStringList speciesStatement() {
    // The inner select works out the ICMS per species and producer invoice, and the outer one adds
    // it up over all rows, so the print can read the totals from the first row. Values of 1,000.00
    // and 500.00 at 12 percent give 120.00 and 60.00, an ICMS_TOTAL of 180.00; with a 10 percent
    // discount the rows become 108.00 and 54.00, together 162.00. Rounding is done per row before
    // the sum. VALOR_ICMS is not a total: it applies the entry invoice's rate to the settlement's
    // gross value.
    return lines({
        "SELECT /*PRG# 3287*/ ID_ESPECIE_GADO,",
        "       SUM(ICMS_ESPECIE) OVER() ICMS_TOTAL,",
        "       SUM(ROUND(ICMS_ESPECIE - (ICMS_ESPECIE * DESCONTO_ICMS / 100),2)) OVER () VALOR_ICMS_COM_DESCONTO,",
        "       (ROUND((ALIQUOTA_ICMS * VALOR_BRUTO / 100), 2)) VALOR_ICMS",
        "  FROM (SELECT INFP.ID_ESPECIE_GADO,",
        "               nfp.numero_nota_fiscal_produtor,",
        "               PCG.DESCONTO_ICMS,",
        "               (SUM(INFP.VALOR) * NFP.ALIQUOTA_ICMS) / 100 ICMS_ESPECIE,",
        "               NE.ALIQUOTA_ICMS,",
        "               ACE.VALOR_BRUTO",
        "          FROM KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP,",
        "               KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR INFP,",
        "               KAVRO_PEC.ORDEM_COMPRA_GADO OCG,",
        "               KAVRO_MAT.NOTA_ENTRADA NE,",
        "               KAVRO_PEC.ACERTO_NOTA_FISCAL ANF,",
        "               KAVRO_PEC.ACERTO ACE,",
        "               KAVRO_PEC.PROPRIEDADE_RURAL PPD,",
        "               KAVRO_PEC.PAUTA_COMPRA_GADO PCG",
        "         WHERE INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR",
        "           AND INFP.ID_ESPECIE_GADO = PCG.ID_ESPECIE_GADO",
        "           AND NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "           AND NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA",
        "           AND ACE.ID_ACERTO = ANF.ID_ACERTO",
        "           AND ACE.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "           AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "           AND NFP.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "           AND NE.ID_PROPRIEDADE_RURAL = :PPDRURAL",
        "           AND NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA",
        "           AND OCG.ID_ORDEM_COMPRA_GADO = :ORDEM_COMPRA",
        "           AND PCG.UF = :UF",
        "           AND OCG.TIPO_ABATE = :TIPO_ABATE",
        "         GROUP BY INFP.ID_ESPECIE_GADO,",
        "                  NFP.ALIQUOTA_ICMS,",
        "                  PCG.DESCONTO_ICMS,",
        "                  NFP.NUMERO_NOTA_FISCAL_PRODUTOR,",
        "                  NE.ALIQUOTA_ICMS,",
        "                  ACE.VALOR_BRUTO)",
    });
}

// Adds the schedule price of the order's items and the quantity to the plain species figures, and
// can restrict them to one species group. The three shared ICMS columns keep their names and
// formulas, so printPreprintedRow can read either query through the same reference; a change to a
// formula in one statement belongs in the other too.
QStringList speciesScheduleStatement() {
    // The extra outer level exists because VALOR_BASE needs the quantity already summed per
    // species, and a select cannot use its own alias in another of its columns. Written one level
    // down, QUANTIDADE would mean the single item's quantity. With one order item priced at
    // 1,200.00 and quantities of 10 and 15 for a species, both rows show 25 and a base of
    // 30,000.00. Quantity and item value are also grouping columns, so items that differ in either
    // stay separate rows until the window sum adds them.
    return lines({
        "SELECT /*PRG# 3287*/ TMP.ID_ESPECIE_GADO,",
        "       TMP.ICMS_TOTAL,",
        "       TMP.VALOR_ICMS_COM_DESCONTO,",
        "       TMP.VALOR_ICMS,",
        "       (VALOR_PAUTA * QUANTIDADE) VALOR_BASE",
        "  FROM (SELECT ID_ESPECIE_GADO,",
        "               SUM(ICMS_ESPECIE) OVER() ICMS_TOTAL,",
        "               SUM(ROUND(ICMS_ESPECIE - (ICMS_ESPECIE * DESCONTO_ICMS / 100),2)) OVER () VALOR_ICMS_COM_DESCONTO,",
        "               (ROUND((ALIQUOTA_ICMS * VALOR_BRUTO / 100), 2)) VALOR_ICMS,",
        "               SUM(QUANTIDADE) OVER (PARTITION BY ID_ESPECIE_GADO) QUANTIDADE,",
        "               VALOR_PAUTA",
        "          FROM (SELECT INFP.ID_ESPECIE_GADO,",
        "                       nfp.numero_nota_fiscal_produtor,",
        "                       PCG.DESCONTO_ICMS,",
        "                       (SUM(INFP.VALOR) * NFP.ALIQUOTA_ICMS) / 100 ICMS_ESPECIE,",
        "                       NE.ALIQUOTA_ICMS,",
        "                       ACE.VALOR_BRUTO,",
        "                       INFP.QUANTIDADE,",
        "                       IO.VALOR_PAUTA",
        "                  FROM KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP,",
        "                       KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR INFP,",
        "                       KAVRO_PEC.ORDEM_COMPRA_GADO OCG,",
        "                       KAVRO_MAT.NOTA_ENTRADA NE,",
        "                       KAVRO_PEC.ACERTO_NOTA_FISCAL ANF,",
        "                       KAVRO_PEC.ACERTO ACE,",
        "                       KAVRO_PEC.PROPRIEDADE_RURAL PPD,",
        "                       KAVRO_PEC.PAUTA_COMPRA_GADO PCG,",
        "                       KAVRO_PEC.ESPECIE_GADO EG,",
        "                       KAVRO_PEC.GRUPO_ESPECIE GE,",
        "                       KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO IO",
        "                 WHERE INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR",
        "                   AND INFP.ID_ESPECIE_GADO = PCG.ID_ESPECIE_GADO",
        "                   AND NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "                   AND NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA",
        "                   AND ACE.ID_ACERTO = ANF.ID_ACERTO",
        "                   AND ACE.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "                   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "                   AND NFP.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "                   AND EG.ID_ESPECIE_GADO = INFP.ID_ESPECIE_GADO",
        "                   AND EG.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE",
        "                   AND IO.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "                   AND NE.ID_PROPRIEDADE_RURAL = :PPDRURAL",
        "                   AND NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA",
        "                   AND OCG.ID_ORDEM_COMPRA_GADO = :ORDEM_COMPRA",
        "                   AND PCG.UF = :UF",
        "                   AND OCG.TIPO_ABATE = :TIPO_ABATE",
        "                   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(GE.ID_GRUPO_ESPECIE = :ESPECIE)))",
        "                 GROUP BY INFP.ID_ESPECIE_GADO,",
        "                          NFP.ALIQUOTA_ICMS,",
        "                          PCG.DESCONTO_ICMS,",
        "                          NFP.NUMERO_NOTA_FISCAL_PRODUTOR,",
        "                          NE.ALIQUOTA_ICMS,",
        "                          ACE.VALOR_BRUTO,",
        "                          INFP.QUANTIDADE,",
        "                          INFP.VALOR,",
        "                          IO.VALOR_PAUTA)) TMP",
    });
}

// Both ends of the period are included. The group is joined but not filtered, so two bulletins of
// different species groups on the same day count as 2, which is enough to switch
// printPreprintedRow to the schedule base. A bulletin without a matching group is not counted.
QStringList periodCountStatement() {
    return lines({
        " SELECT /*PRG# 3287*/ COUNT(1) contador",
        "   FROM KAVRO_PEC.BOLETIM_ABATE B,",
        "        KAVRO_PEC.GRUPO_ESPECIE GE",
        "  WHERE B.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE",
        "    AND B.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        "    AND B.CODIGO_EMPRESA = :EMPRESA",
    });
}

// An entry invoice can be tied to several settlements, and the value of the operation is the sum
// of their gross values: 8,000.00 and 2,000.00 give 10,000.00. The aggregate returns one row even
// when nothing matches, with a null total that currentNumber turns into 0.
QStringList operationValueStatement() {
    // The inner select keeps duplicates on purpose of the sum: two settlements of the same amount
    // must both count, so a DISTINCT here would lose one of them.
    return lines({
        "SELECT /*PRG# 3287*/ SUM(M.VALOR_BRUTO) TOTAL",
        "  FROM (SELECT ACE.VALOR_BRUTO",
        "          FROM KAVRO_PEC.ACERTO ACE,",
        "               KAVRO_PEC.ACERTO_NOTA_FISCAL ANF",
        "         WHERE ANF.ID_ACERTO = ACE.ID_ACERTO",
        "           AND ANF.SEQUENCIAL_NOTA_ENTRADA = :NOTA) M",
    });
}

}  // namespace icms
