/*
 * Builds and binds the two entry-item lists, one for the company's state and one for the others.
 * Both writers assemble their text from the same table, join and condition blocks, adding their
 * own columns, last tables, state test and grouping around them. The statement has to be written
 * into the query first, because the setters look its parameters up by name.
 * openAndReadTotalAbatido then binds, opens and reads the total, while entryListParams turns a
 * print request into the values the setters take.
 */
#include "bulletin_core/entrylists.h"

#include <QStringList>

#include "platform/db/query.h"

namespace bulletincore {

namespace {

// Sources, joins and conditions shared by both lists.
const char* const kCommonTables[] = {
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
};

// PPD is not in the shared table block: each writer must add PROPRIEDADE_RURAL under that alias,
// or these joins do not resolve. They are inner joins, so an item without a matching farm, CEP or
// lot price row drops out of the list.
const char* const kCommonJoins[] = {
    " WHERE NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA",
    "   AND AC.ID_ACERTO = ANF.ID_ACERTO",
    "   AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO",
    "   AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO",
    "   AND AC.ID_ACERTO = AL.ID_ACERTO",
    "   AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA",
    "   AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO",
    "   AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE",
    "   AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE",
    "   AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO",
    "   AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE",
    "   AND ne.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL",
    "   AND PPD.CEP = CEP.CEP",
    "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE",
};

// The grouping parameter works as a switch: with 0 the first branch holds for every row, with 1
// only rows of group :ESPECIE pass. Any other value matches neither branch and empties the list.
const char* const kCommonConditions[] = {
    "   AND OC.TIPO_ABATE = :TIPO_ABATE",
    "   AND AC.CANCELADO <> 1",
    "   AND TRUNC(NE.DATA_EMISSAO) = :DATA",
    "   AND ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 0) OR ((:P_GERAR_AGRUPADO_GRUPO_ESPECIE = 1) AND "
    "(GR.ID_GRUPO_ESPECIE = :ESPECIE)))",
    "   AND NE.COMPLEMENTO = 0",
    "   AND NE.TIPO IS NULL",
    "   AND OC.CODIGO_EMPRESA = :CODIGO_EMPRESA",
};

template <size_t N>
void addLines(QStringList& out, const char* const (&lines)[N]) {
    for (const char* l : lines) out << QString::fromUtf8(l);
}

}  // namespace

void writeMesmaUFStatement(db::Query& q) {
    // The lines go in at once: the statement is read for its parameters once, not per line.
    QStringList lines;
    lines << QStringLiteral("SELECT /*PRG# 3287*/ * FROM(");
    lines << QStringLiteral("SELECT NE.SEQUENCIAL_NOTA_ENTRADA,");
    lines << QStringLiteral("       GR.DESCRICAO GRUPO,");
    lines << QStringLiteral("       ES.DESCRICAO ESPECIE,");
    lines << QStringLiteral("       IT.QUANTIDADE,");
    lines << QStringLiteral("       IT.VALOR_UNITARIO,");
    lines << QStringLiteral("       IT.ALIQUOTA_ICMS,");
    lines << QStringLiteral("       IT.VALOR_TOTAL,");
    lines << QStringLiteral("       ((IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS) / 100) VALOR_CREDITO,");
    // The window sum runs after GROUP BY, over the finished rows: items of 30 and 12 heads put 42
    // on both. Join rows repeated for several lot prices have been folded by then and do not count
    // their heads twice.
    lines << QStringLiteral("       SUM(IT.QUANTIDADE) OVER() TOTAL_ABATIDO,");
    lines << QStringLiteral("       SUM(LAP.PESO) PESO");
    // The shared block ends in a comma, so at least one more table has to follow it.
    addLines(lines, kCommonTables);
    lines << QStringLiteral("       KAVRO_PEC.PROPRIEDADE_RURAL PPD");
    addLines(lines, kCommonJoins);
    lines << QStringLiteral("   AND CID.UF = :UF");
    addLines(lines, kCommonConditions);
    // Oracle requires each selected column outside an aggregate to be grouped, so a column added
    // above must be added here too. VALOR_CREDITO needs no entry, being computed from grouped
    // columns.
    lines << QStringLiteral(" GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA,");
    lines << QStringLiteral("          GR.DESCRICAO,");
    lines << QStringLiteral("          ES.DESCRICAO,");
    lines << QStringLiteral("          IT.QUANTIDADE,");
    lines << QStringLiteral("          IT.VALOR_UNITARIO,");
    lines << QStringLiteral("          IT.ALIQUOTA_ICMS,");
    lines << QStringLiteral("          IT.VALOR_TOTAL");
    lines << QStringLiteral(")ORDER BY SEQUENCIAL_NOTA_ENTRADA");
    q.sql().clear();
    q.sql().setLines(lines);
}

void writeOutrasUFStatement(db::Query& q) {
    // The lines go in at once: the statement is read for its parameters once, not per line.
    QStringList lines;
    lines << QStringLiteral("SELECT /*PRG# 3287*/ * FROM(");
    lines << QStringLiteral("SELECT NE.SEQUENCIAL_NOTA_ENTRADA,");
    lines << QStringLiteral("       NE.NOTA_ENTRADA,");
    lines << QStringLiteral("       GR.DESCRICAO GRUPO,");
    lines << QStringLiteral("       ES.ID_ESPECIE_GADO,");
    lines << QStringLiteral("       ES.DESCRICAO ESPECIE,");
    lines << QStringLiteral("       IT.QUANTIDADE,");
    lines << QStringLiteral("       IT.ALIQUOTA_ICMS,");
    lines << QStringLiteral("       OC.ID_ORDEM_COMPRA_GADO,");
    lines << QStringLiteral("       ENT.REGIME_ESPECIAL,");
    lines << QStringLiteral("       IT.VALOR_TOTAL TOTAL_ITEM,");
    // Here the origin ICMS is added to the item value and the unit price is derived from that sum,
    // while the credit stays on the bare item value. With 1000 plus 120 for 10 heads at 12
    // percent: total 1120, unit price 112, credit 120.
    lines << QStringLiteral("       (IT.VALOR_TOTAL + AC.ICMS_ORIGEM) VALOR_TOTAL,");
    lines << QStringLiteral("       ((IT.VALOR_TOTAL + AC.ICMS_ORIGEM) / IT.QUANTIDADE) VALOR_UNITARIO,");
    lines << QStringLiteral("       ((IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS) / 100) VALOR_CREDITO,");
    lines << QStringLiteral("       SUM(IT.QUANTIDADE) OVER() TOTAL_ABATIDO,");
    lines << QStringLiteral("       SUM(LAP.PESO) PESO,");
    lines << QStringLiteral("       ppd.id_propriedade_rural,");
    lines << QStringLiteral("       ent.id_entidade");
    addLines(lines, kCommonTables);
    lines << QStringLiteral("       KAVRO_PEC.PROPRIEDADE_RURAL PPD,");
    lines << QStringLiteral("       KAVRO_VEN.ENTIDADE ENT,");
    lines << QStringLiteral("       KAVRO_MAT.FORNECEDOR FORN");
    addLines(lines, kCommonJoins);
    lines << QStringLiteral("   AND NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR");
    lines << QStringLiteral("   AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE");
    lines << QStringLiteral("   AND CID.UF <> :UF");
    addLines(lines, kCommonConditions);
    lines << QStringLiteral(" GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA,");
    lines << QStringLiteral("          NE.NOTA_ENTRADA,");
    lines << QStringLiteral("          GR.DESCRICAO,");
    lines << QStringLiteral("          ES.ID_ESPECIE_GADO,");
    lines << QStringLiteral("          ES.DESCRICAO,");
    lines << QStringLiteral("          IT.QUANTIDADE,");
    // Grouped although the list shows a computed VALOR_UNITARIO instead: items that differ only in
    // stored unit price remain separate rows.
    lines << QStringLiteral("          IT.VALOR_UNITARIO,");
    lines << QStringLiteral("          IT.ALIQUOTA_ICMS,");
    lines << QStringLiteral("          OC.ID_ORDEM_COMPRA_GADO,");
    lines << QStringLiteral("          ENT.REGIME_ESPECIAL,");
    lines << QStringLiteral("          IT.VALOR_TOTAL,");
    lines << QStringLiteral("          AC.ICMS_ORIGEM,");
    lines << QStringLiteral("          ppd.id_propriedade_rural,");
    lines << QStringLiteral("          ent.id_entidade");
    lines << QStringLiteral(")ORDER BY NOTA_ENTRADA");
    q.sql().clear();
    q.sql().setLines(lines);
}

void setEntryListParams(db::Query& q, const EntryListParams& p) {
    q.paramByName(QStringLiteral("UF")).setAsString(p.uf);
    // Only the date is bound, to match TRUNC(NE.DATA_EMISSAO); a time of day here would match no
    // invoice.
    q.paramByName(QStringLiteral("DATA")).setAsDate(p.data.date());
    // Bound even when the grouping switch is 0, since the text names the parameter either way. A
    // null QVariant converts to 0.
    q.paramByName(QStringLiteral("ESPECIE")).setAsFloat(p.especie.toDouble());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(p.codigoEmpresa.toDouble());
    q.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(p.gerarAgrupado);
    q.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(p.tipoAbate);
}

EntryListParams entryListParams(const PrintRequest& r) {
    EntryListParams p;
    p.uf = r.companyUf;
    p.codigoEmpresa = r.company;
    p.data = r.day;
    p.especie = r.speciesGroup;
    p.gerarAgrupado = r.grouped;
    // An All choice also arrives as "T", because kindCode() knows only two codes.
    p.tipoAbate = r.kindCode();
    return p;
}

void setEntriesParams(db::Query& q, const EntryListParams& p) {
    q.paramByName(QStringLiteral("UF")).setAsString(p.uf);
    // Unlike the two lists, this statement gets DATA with its time of day, and the group under the
    // name GRUPO_ESPECIE.
    q.paramByName(QStringLiteral("DATA")).setAsDateTime(p.data);
    q.paramByName(QStringLiteral("GRUPO_ESPECIE")).setAsFloat(p.especie.toDouble());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(p.codigoEmpresa.toDouble());
    q.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(p.gerarAgrupado);
    q.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(p.tipoAbate);
}

double openAndReadTotalAbatido(db::Query& q, const EntryListParams& p) {
    q.close();
    setEntryListParams(q, p);
    q.open();
    // The total sits on the rows themselves, so an empty list has none to read.
    if (q.isEmpty()) return 0;
    q.first();
    return q.fieldByName(QStringLiteral("TOTAL_ABATIDO")).asFloat();
}

}  // namespace bulletincore
