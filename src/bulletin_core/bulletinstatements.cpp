// The statement texts of the bulletin's prints, as the database receives them.
#include "bulletin_core/statements.h"

#include "session/services.h"

namespace bulletincore {

// Returns one row per same-state printed row, or a single row with null figures when there are
// none. The 'DE' filter sits inside the RB subquery so that the outer join still keeps such a
// bulletin. TO_CHAR leaves a blank for the sign; trim removes it, giving "005/2026", so that the
// SUBSTR cuts yield "005" and "2026". ORDER BY is nested because rownum is assigned before
// sorting; the highest ID then wins among duplicates. Number 1 looks for 0 in its own year, not
// for last year's final bulletin. The OVER() totals repeat on each row and must not be added up.
QStringList forEmpresaStatement() {
    // PARAMETROS is joined outward: a company without it still prints its own data. A bulletin
    // without same-state rows takes its species group from the bulletin itself. The previous
    // bulletin is number - 1 of the same series (company, kind, year, and group when grouped).
    return SqlLines({
        "SELECT /*PRG# 3287*/ SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,1,3),",
        "       SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,5,4),",
        "       t.*,",
        "       NVL(kavro_pec.pkg_boletim_abate.saldo_proximo_boletim(T.CODIGO_EMPRESA,",
        "                                                             SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,5,4),",
        "                                                             SUBSTR(T.NUMERO_BOLETIM_ANTERIOR,1,3),",
        "                                                             NVL(T.TIPO_ABATE,'P'),",
        "                                                             T.GRUPO_ESPECIE_SERIE),0) SALDO_BOLETIM_ANTERIOR",
        "  FROM (SELECT E.CODIGO_EMPRESA,",
        "               E.RAZAO_SOCIAL RAZAO_EMPRESA,",
        "               E.ENDERECO||' '||E.NUMERO ENDERECO,",
        "               E.CIDADE,",
        "               E.CAE,",
        "               E.CNAE,",
        "               E.CGC,",
        "               E.UF,",
        "               E.INSCRICAO_ESTADUAL,",
        "               NVL(P.BOLETIM_ABATE_PORTARIA_CAT, E.PORTARIA_CAT ) PORTARIA_CAT,",
        "               NVL(P.BOLETIM_ABATE_PORTARIA_CAT_ANO, E.ANO_PORTARIA_CAT ) ANO_PORTARIA_CAT,",
        "               TO_CHAR(BA.NUMERO, '000')||'/'||BA.ANO NUMERO_ANO,",
        "               BA.TIPO_ABATE,",
        "               DECODE(BA.AGRUPADO_GRUPO_ESPECIE,1,BA.ID_GRUPO_ESPECIE,NULL) GRUPO_ESPECIE_SERIE,",
        "               (SELECT numero_anterior",
        "                  FROM (SELECT trim(to_char(BANTERIOR.numero,'000')||'/'||BANTERIOR.ano) numero_anterior",
        "                          FROM KAVRO_PEC.BOLETIM_ABATE BANTERIOR,",
        "                               KAVRO_PEC.BOLETIM_ABATE BATUAL",
        "                         WHERE BATUAL.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE",
        "                           AND BANTERIOR.NUMERO = BATUAL.NUMERO - 1",
        "                           AND BANTERIOR.ANO = BATUAL.ANO",
        "                           AND BANTERIOR.CODIGO_EMPRESA = BATUAL.CODIGO_EMPRESA",
        "                           AND NVL(BANTERIOR.TIPO_ABATE,'P') = NVL(BATUAL.TIPO_ABATE,'P')",
        "                           AND ((NVL(BATUAL.AGRUPADO_GRUPO_ESPECIE,0) = 0)",
        "                                OR (BANTERIOR.ID_GRUPO_ESPECIE = BATUAL.ID_GRUPO_ESPECIE))",
        "                         ORDER BY BANTERIOR.id_boletim_abate DESC)",
        "                 WHERE rownum = 1) NUMERO_BOLETIM_ANTERIOR,",
        "               NVL(BA.QTDE_SAIDA_EMPE,0) QTDE_SAIDA_EMPE,",
        "               BA.DESCRICAO_SAIDA1,",
        "               NVL(BA.QUANTIDADE_SAIDA1,0) QUANTIDADE_SAIDA1,",
        "               BA.DESCRICAO_SAIDA2,",
        "               NVL(BA.QUANTIDADE_SAIDA2,0) QUANTIDADE_SAIDA2,",
        "               BA.DATA,",
        "               BA.OBSERVACAO,",
        "               NVL(RB.LOCALIDADE_UF,'DE') LOCALIDADE_UF,",
        "               NVL(RB.DESCRICAO_ESPECIE_GRUPO, (SELECT GE.DESCRICAO FROM KAVRO_PEC.GRUPO_ESPECIE GE",
        "                                                 WHERE GE.ID_GRUPO_ESPECIE = BA.ID_GRUPO_ESPECIE)) DESCRICAO_ESPECIE_GRUPO,",
        "               RB.DESCRICAO_ESPECIE_GADO,",
        "               RB.QUANTIDADE,",
        "               RB.VALOR_UNITARIO,",
        "               RB.VALOR_TOTAL,",
        "               RB.PESO,",
        "               RB.VALOR_CREDITO,",
        "               SUM(RB.QUANTIDADE) OVER() TOTAL_QUANTIDADE,",
        "               SUM(RB.VALOR_TOTAL) OVER() TOTAL_VALOR_TOTAL,",
        "               SUM(RB.PESO) OVER() TOTAL_PESO,",
        "               SUM(RB.VALOR_CREDITO) OVER() TOTAL_VALOR_CREDITO",
        "          FROM KAVRO_PEC.BOLETIM_ABATE BA,",
        "               KAVRO_FIS.EMPRESA E,",
        "               KAVRO_PEC.PARAMETROS P,",
        "               (SELECT * FROM KAVRO_PEC.REL_BOLETIM_ABATE RB",
        "                 WHERE RB.LOCALIDADE_UF = 'DE') RB",
        "         WHERE RB.ID_BOLETIM_ABATE(+) = BA.ID_BOLETIM_ABATE",
        "           AND BA.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
        "           AND P.CODIGO_EMPRESA(+) = E.CODIGO_EMPRESA",
        "           AND BA.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE) T",
    });
}

// The other-state counterpart, selecting 'FE' rows. There is no outer join to the bulletin here,
// so a bulletin without such rows gives an empty result, not a row of nulls. Each row carries the
// totals of the whole result: quantities 10 and 15 both come with TOTAL_QUANTIDADE 25. Without an
// ORDER BY, the row order is up to the database.
QStringList forOutraUFStatement() {
    return SqlLines({
        "SELECT /*PRG# 3287*/ DB.LOCALIDADE_UF,",
        "       DB.DESCRICAO_ESPECIE_GADO,",
        "       DB.QUANTIDADE,",
        "       DB.VALOR_UNITARIO,",
        "       DB.VALOR_TOTAL,",
        "       DB.PESO,",
        "       DB.VALOR_CREDITO,",
        "       SUM(DB.QUANTIDADE) OVER() TOTAL_QUANTIDADE,",
        "       SUM(DB.VALOR_TOTAL) OVER() TOTAL_VALOR_TOTAL,",
        "       SUM(DB.PESO) OVER() TOTAL_PESO,",
        "       SUM(DB.VALOR_CREDITO) OVER() TOTAL_VALOR_CREDITO",
        "  FROM KAVRO_PEC.REL_BOLETIM_ABATE DB",
        " WHERE DB.LOCALIDADE_UF = 'FE'",
        "   AND DB.ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE",
    });
}

// Existence is told by whether a row comes back, not by the constant 1. Same-state and other-state
// rows both count, and the result has one row for each of them.
QStringList bulletinRowsExistStatement() {
    return SqlLines({"SELECT /*PRG# 3287*/ 1 FROM KAVRO_PEC.REL_BOLETIM_ABATE WHERE ID_BOLETIM_ABATE = :P_BOLETIM_ABATE"});
}

// The arguments are passed by position, so their order must match the package routine's parameters
// whatever the binds are called. The two adjacent literals join into one line of the block. COMMIT
// ends the session's whole transaction: changes pending before the call become permanent with it,
// and a later rollback cannot undo the rows. If the routine raises an error, the COMMIT is not
// reached.
QStringList generateBulletinRowsBlock() {
    return SqlLines({
        "BEGIN",
        "  KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_BOLETIM_ABATE(:P_BOLETIM_ABATE, :P_DATA, :P_CODIGO_EMPRESA, "
        ":P_GRUPO_ESPECIE, :P_GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);",
        "  COMMIT;",
        "END;",
    });
}

// NVL covers a company whose PARAMETROS row leaves the column null, which reads as 0. A company
// with no row there gives an empty result instead, so the two cases look different to the reader.
QStringList reportChoiceStatement() {
    return SqlLines({"SELECT /*PRG# 3287*/ NVL(PORTARIA_BOLETIM_ABATE,0) PORTARIA_BOLETIM_ABATE FROM "
                  "KAVRO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :P_CODIGO_EMPRESA"});
}

// Splits the day's head count by the state of the farm, found through its postcode and city. With
// :UF = 'SP', 30 head from SP and 12 from MG give DESTE_ESTADO 30 and OUTRO_ESTADO 12. As an
// aggregate without GROUP BY it returns exactly one row, and both sums are null when no invoice
// matches. Flag 0 ignores the species group and flag 1 restricts the count to :ID_GRUPO_ESPECIE.
// The inner joins drop a farm whose postcode or city is not registered.
QStringList movementStatement() {
    return SqlLines({
        "SELECT /*PRG# 3287*/ SUM(DECODE(E.UF,:UF,INFP.QUANTIDADE,0)) DESTE_ESTADO,",
        "       SUM(DECODE(E.UF,:UF,0,INFP.QUANTIDADE)) OUTRO_ESTADO",
        "  FROM KAVRO_PEC.ORDEM_COMPRA_GADO OC,",
        "       KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP,",
        "       KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR INFP,",
        "       KAVRO_PEC.PROPRIEDADE_RURAL PR,",
        "       KAVRO_PEC.ESPECIE_GADO EG,",
        "       KAVRO_FIN.CEP CEP,",
        "       KAVRO_FIN.CIDADE CI,",
        "       KAVRO_MAT.ESTADO E",
        " WHERE OC.ID_ORDEM_COMPRA_GADO = NFP.ID_ORDEM_COMPRA_GADO",
        "   AND NFP.ID_NOTA_FISCAL_PRODUTOR = INFP.ID_NOTA_FISCAL_PRODUTOR",
        "   AND INFP.ID_ESPECIE_GADO = EG.ID_ESPECIE_GADO",
        "   AND NFP.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL",
        "   AND PR.CEP = CEP.CEP",
        "   AND CEP.CODIGO_CIDADE = CI.ID_CIDADE",
        "   AND CI.UF = E.UF",
        "   AND OC.DATA_ABATE = :DATA_ABATE",
        "   AND OC.TIPO_ABATE = :TIPO_ABATE",
        "   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(EG.ID_GRUPO_ESPECIE = :ID_GRUPO_ESPECIE)))",
    });
}

// The inner query works out the tax per producer invoice as item value times the invoice's rate;
// the outer one totals it with and without the discount. An invoice of 10000 at 12% gives 1200,
// and a 15% discount leaves 1020. The discounted amount is rounded per row before the sum, so two
// rows of 0.125 total 0.26, not 0.25, while ICMS_TOTAL is not rounded. Both totals repeat on each
// row, so one row is enough to read them. The test TIPO_NOTA <> 'C' also leaves out notes whose
// type is null.
QStringList speciesIcmsStatement() {
    return SqlLines({
        "SELECT /*PRG# 3287*/ ID_ESPECIE_GADO,",
        "       SUM(ICMS_ESPECIE) OVER() ICMS_TOTAL,",
        "       SUM(ROUND(ICMS_ESPECIE - (ICMS_ESPECIE * DESCONTO_ICMS / 100),2)) OVER () VALOR_ICMS_COM_DESCONTO",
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
        "           AND ACE.ID_ACERTO = ANF.ID_ACERTO",
        "           AND ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA",
        "           AND ACE.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "           AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "           AND NFP.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
        "           AND NE.ID_PROPRIEDADE_RURAL = :PPDRURAL",
        "           AND NE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_ENTRADA",
        "           AND OCG.ID_ORDEM_COMPRA_GADO = :ORDEM_COMPRA",
        "           AND PCG.UF = :UF",
        "           AND OCG.TIPO_ABATE = :TIPO_ABATE",
        "           AND NFP.ID_ENTIDADE = :ENTIDADE",
        "           AND INFP.ID_ESPECIE_GADO = :Especie",
        "           AND ANF.TIPO_NOTA <> 'C'",
        "         GROUP BY INFP.ID_ESPECIE_GADO,",
        "                  NFP.ALIQUOTA_ICMS,",
        "                  PCG.DESCONTO_ICMS,",
        "                  NFP.NUMERO_NOTA_FISCAL_PRODUTOR,",
        "                  NE.ALIQUOTA_ICMS,",
        "                  ACE.VALOR_BRUTO)",
    });
}

// Sorting by invoice number keeps neighbours together, which gathering 101, 102, 103 and 105 into
// runs relies on. The two sums cover the whole result and repeat on each row: invoices of 1000 and
// 500 both show SOMA_BASE_CALCULO 1500, so take them from one row. Series, rate, issue date and
// city belong to the single invoice and may differ between rows.
QStringList producerInvoicesStatement() {
    return SqlLines({
        "SELECT /*PRG# 3287*/ NFP.NUMERO_NOTA_FISCAL_PRODUTOR,",
        "       NFP.DATA_EMISSAO,",
        "       NFP.SERIE,",
        "       NFP.ALIQUOTA_ICMS,",
        "       CID.DESCRICAO CIDADE,",
        "       CID.UF,",
        "       SUM(NFP.VALOR_TOTAL) OVER() SOMA_BASE_CALCULO,",
        "       SUM(NFP.VALOR_ICMS) OVER() SOMA_VALOR_ICMS",
        "  FROM KAVRO_PEC.NOTA_FISCAL_PRODUTOR NFP,",
        "       KAVRO_FIN.CIDADE CID,",
        "       KAVRO_PEC.ORDEM_COMPRA_GADO OCG,",
        "       KAVRO_FIN.CEP,",
        "       KAVRO_PEC.PROPRIEDADE_RURAL PPR",
        " WHERE NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO",
        "   AND NFP.ID_PROPRIEDADE_RURAL = PPR.ID_PROPRIEDADE_RURAL",
        "   AND PPR.CEP = CEP.CEP",
        "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE",
        "   AND OCG.ID_ORDEM_COMPRA_GADO = :OC",
        "   AND NFP.ID_ENTIDADE = :ENTIDADE",
        "   AND OCG.TIPO_ABATE = :TIPO_ABATE",
        "   AND PPR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE",
        "ORDER BY NFP.NUMERO_NOTA_FISCAL_PRODUTOR",
    });
}

// RAZAO_SOCIAL is replaced by a label with the code in front, while RAZAO_EMPRESA keeps the plain
// name. TO_CHAR's sign blank stays in the label, so company 1 begins with "( 01) ". The outer
// ORDER BY sees the label, not the table's column, so two-digit codes sort by code rather than by
// name. Companies for which the permission function does not return 1 are left out.
QStringList companiesStatement() {
    return SqlLines({
        "select * from(",
        "select codigo_empresa,",
        "       '('||to_char(codigo_empresa,'09')||') '||razao_social RAZAO_SOCIAL,",
        "       uf,",
        "       Razao_Social RAZAO_EMPRESA,",
        "       Endereco||' '||numero ENDERECO,",
        "       cidade,",
        "       cae,",
        "       cnae,",
        "       cgc,",
        "       inscricao_estadual,",
        "       portaria_cat,",
        "       ano_portaria_cat",
        "from kavro_fis.empresa",
        "where kavro.permissao_empresa(empresa.codigo_empresa) = 1",
        ")order by razao_social",
    });
}

// Passing '0' as :TIPO_ABATE makes DECODE return the row's own kind, so the comparison holds for
// each row and all kinds are listed. Any other value is compared directly, with a null kind
// counting as 'P': asking for 'P' also lists bulletins without a kind. The NVL on both sides is
// needed because null never equals null. Both period ends are included. The year in NUMERO_ANO
// comes from DATA, not from ANO, and the inner join hides a bulletin without a species group.
QStringList bulletinListStatement() {
    return SqlLines({
        "SELECT /*PRG# 3287*/ * FROM (",
        "SELECT BOLETIM_ABATE.*,",
        "       TO_CHAR(BOLETIM_ABATE.NUMERO, '000')||'/'||TO_CHAR(BOLETIM_ABATE.DATA, 'YYYY') NUMERO_ANO,",
        "       GRUPO_ESPECIE.DESCRICAO DESCRICAO_GRUPO_ESPECIE",
        "  FROM KAVRO_PEC.BOLETIM_ABATE,",
        "       KAVRO_PEC.GRUPO_ESPECIE",
        " WHERE BOLETIM_ABATE.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE",
        "   AND BOLETIM_ABATE.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        "   AND BOLETIM_ABATE.CODIGO_EMPRESA = :EMPRESA",
        "   AND NVL(BOLETIM_ABATE.TIPO_ABATE,'P') = DECODE (:TIPO_ABATE, '0', "
        "NVL(BOLETIM_ABATE.TIPO_ABATE,'P'), :TIPO_ABATE)",
        ")",
    });
}

// The kind is written into the text as a number, so :BOLETIM_ABATE is the one bind to set. With
// tipo 2 the last line reads "AND TIPO = 2", and each kind makes a different statement text.
QStringList certificatesStatement(int tipo) {
    return {QStringLiteral("SELECT *"), QStringLiteral("  FROM KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"),
            QStringLiteral(" WHERE ID_BOLETIM_ABATE = :BOLETIM_ABATE"), QStringLiteral("   AND TIPO = %1").arg(tipo)};
}

// Looks up exactly the number it is given, so the caller does the subtraction: to find the
// predecessor of bulletin 6, bind 5. Several bulletins may match; the newest ID comes first, so
// the first row is the one to use. A null kind counts as 'P' on either side. A null or 0 grouping
// flag ignores the species group, and any other value requires it to match. The balance is the
// stored column, whereas forEmpresaStatement asks the package for it.
QStringList previousBulletinStatement() {
    return SqlLines({"SELECT NUMERO, ", "       SALDO_PROXIMO_BOLETIM ", "  FROM KAVRO_PEC.BOLETIM_ABATE ",
                     " WHERE NUMERO = :NUMERO ", "   AND ANO = :ANO ",
                     "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA ",
                     "   AND NVL(TIPO_ABATE,'P') = NVL(:TIPO_ABATE,'P') ",
                     "   AND ((NVL(:AGRUPADO_GRUPO_ESPECIE,0) = 0) OR (ID_GRUPO_ESPECIE = :ID_GRUPO_ESPECIE)) ",
                     " ORDER BY ID_BOLETIM_ABATE DESC "});
}

// Like movementStatement it splits head counts by state, but it takes the state straight from the
// city and counts only orders with a cattle receipt. EXISTS is used instead of a join so that an
// order received in several loads is not counted once per load. The slaughter date is tested
// inside it, on the order itself. With 30 head from within :UF and 12 from outside, the row holds
// 30, 12 and 42. One row always comes back, with three nulls when nothing matches.
QStringList entriesStatement() {
    return SqlLines({
        "SELECT SUM(DECODE(CIDADE.UF,:UF,ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE,0)) QTDE_DENTRO,",
        "       SUM(DECODE(CIDADE.UF,:UF,0,ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE)) QTDE_FORA,",
        "       SUM(ITEM_NOTA_FISCAL_PRODUTOR.QUANTIDADE) QTDE_TOTAL",
        "  FROM KAVRO_FIN.CIDADE,",
        "       KAVRO_PEC.GRUPO_ESPECIE,",
        "       KAVRO_PEC.ESPECIE_GADO,",
        "       KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR,",
        "       KAVRO_PEC.NOTA_FISCAL_PRODUTOR,",
        "       KAVRO_PEC.ORDEM_COMPRA_GADO,",
        "       KAVRO_FIN.CEP,",
        "       KAVRO_PEC.PROPRIEDADE_RURAL",
        " WHERE ORDEM_COMPRA_GADO.ID_ORDEM_COMPRA_GADO = NOTA_FISCAL_PRODUTOR.ID_ORDEM_COMPRA_GADO",
        "   AND ITEM_NOTA_FISCAL_PRODUTOR.ID_NOTA_FISCAL_PRODUTOR = NOTA_FISCAL_PRODUTOR.ID_NOTA_FISCAL_PRODUTOR",
        "   AND NOTA_FISCAL_PRODUTOR.ID_PROPRIEDADE_RURAL = PROPRIEDADE_RURAL.ID_PROPRIEDADE_RURAL",
        "   AND PROPRIEDADE_RURAL.CEP = CEP.CEP",
        "   AND CEP.CODIGO_CIDADE = CIDADE.ID_CIDADE",
        "   AND ESPECIE_GADO.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE",
        "   AND ITEM_NOTA_FISCAL_PRODUTOR.ID_ESPECIE_GADO = ESPECIE_GADO.ID_ESPECIE_GADO",
        "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
        "(ESPECIE_GADO.ID_GRUPO_ESPECIE = :GRUPO_ESPECIE)))",
        "   AND ORDEM_COMPRA_GADO.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND ORDEM_COMPRA_GADO.TIPO_ABATE = :TIPO_ABATE",
        "   AND EXISTS (SELECT 1 FROM KAVRO_PEC.RECEBIMENTO_GADO RG WHERE RG.ID_ORDEM_COMPRA_GADO = "
        "ORDEM_COMPRA_GADO.ID_ORDEM_COMPRA_GADO AND ORDEM_COMPRA_GADO.DATA_ABATE = :DATA)",
    });
}

}  // namespace bulletincore
