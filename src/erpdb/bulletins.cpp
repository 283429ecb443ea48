// The bulletin routines of KAVRO_PEC.PKG_BOLETIM_ABATE.
//
// The printed rows follow the same sources and rules as the library's own pre-printed
// documents, so that the graphical bulletin and statement show the figures the
// pre-printed ones would: the day's entry-invoice items (same state "DE", other states
// "FE"), the producer invoices behind them, the purchase price schedule's ICMS discount
// and the entry rate as the credit's ceiling.
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/native.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

namespace {

const char* const kDayGroups = R"SQL(
SELECT DISTINCT ES.ID_GRUPO_ESPECIE
  FROM "KAVRO_PEC.ESPECIE_GADO" ES
 WHERE ES.ID_ESPECIE_GADO IN (
       SELECT INFP.ID_ESPECIE_GADO
         FROM "KAVRO_PEC.ORDEM_COMPRA_GADO" OC
         JOIN "KAVRO_PEC.NOTA_FISCAL_PRODUTOR" NFP ON NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO
         JOIN "KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR" INFP ON INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR
        WHERE OC.CODIGO_EMPRESA = ?1 AND OC.TIPO_ABATE = ?2 AND OC.DATA_ABATE = ?3
          AND EXISTS (SELECT 1 FROM "KAVRO_PEC.RECEBIMENTO_GADO" RG
                       WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO)
       UNION
       SELECT IT.ID_ESPECIE_GADO
         FROM "KAVRO_MAT.NOTA_ENTRADA" NE
         JOIN "KAVRO_PEC.ITEM_ESPECIE_NOTA" IT ON IT.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
         JOIN "KAVRO_PEC.ACERTO_NOTA_FISCAL" ANF ON ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA
         JOIN "KAVRO_PEC.ACERTO" AC ON AC.ID_ACERTO = ANF.ID_ACERTO
         JOIN "KAVRO_PEC.ORDEM_COMPRA_GADO" OC ON OC.ID_ORDEM_COMPRA_GADO = AC.ID_ORDEM_COMPRA_GADO
        WHERE NE.DATA_EMISSAO >= ?3 AND NE.DATA_EMISSAO < ?4 AND NE.COMPLEMENTO = 0 AND NE.TIPO IS NULL
          AND AC.CANCELADO <> 1 AND +OC.CODIGO_EMPRESA = ?1 AND OC.TIPO_ABATE = ?2)
 ORDER BY 1
)SQL";

// The day's entry invoices are few among all: the queries start from the issue-date index
// (a unary + keeps the planner off the company indexes, which select far more rows).

// The joins of the day's entry-invoice items (one row per item and slaughter-lot weight).
#define ENTRY_ITEM_TABLES                                                                      \
    " FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF,"               \
    " \"KAVRO_FIN.CIDADE\" CID, \"KAVRO_PEC.ESPECIE_GADO\" ES, \"KAVRO_PEC.GRUPO_ESPECIE\" GR," \
    " \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" IT, \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OC,"                  \
    " \"KAVRO_PEC.ACERTO\" AC, \"KAVRO_PEC.ACERTO_LOTE\" AL, \"KAVRO_PEC.LOTE_ABATE\" LTA,"     \
    " \"KAVRO_PEC.LOTE_ABATE_PRECO\" LAP, \"KAVRO_FIN.CEP\" CEP, \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD"
#define ENTRY_ITEM_JOINS                                                                           \
    " NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA AND AC.ID_ACERTO = ANF.ID_ACERTO"  \
    " AND AC.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO"                                       \
    " AND LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO AND AC.ID_ACERTO = AL.ID_ACERTO"      \
    " AND NE.SEQUENCIAL_NOTA_ENTRADA = IT.SEQUENCIAL_NOTA_ENTRADA"                                 \
    " AND IT.ID_ESPECIE_GADO = ES.ID_ESPECIE_GADO AND ES.ID_GRUPO_ESPECIE = GR.ID_GRUPO_ESPECIE"  \
    " AND LTA.ID_LOTE_ABATE = LAP.ID_LOTE_ABATE AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO" \
    " AND AL.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL" \
    " AND PPD.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CID.ID_CIDADE"
// ?2 kind, ?3/?4 the day's bounds, ?5 grouped flag, ?6 species group, ?7 company.
#define ENTRY_ITEM_FILTER                                                                        \
    " AND OC.TIPO_ABATE = ?2 AND AC.CANCELADO <> 1"                                              \
    " AND NE.DATA_EMISSAO >= ?3 AND NE.DATA_EMISSAO < ?4"                                        \
    " AND ((?5 = 0) OR ((?5 = 1) AND (GR.ID_GRUPO_ESPECIE = ?6)))"                               \
    " AND NE.COMPLEMENTO = 0 AND NE.TIPO IS NULL AND +OC.CODIGO_EMPRESA = ?7"

// Same-state items, summed per species.
const char* const kSameStateRows =
    "SELECT ESPECIE, SUM(QUANTIDADE), SUM(VALOR_TOTAL), SUM(PESO), SUM(VALOR_CREDITO) FROM ("
    " SELECT ES.DESCRICAO ESPECIE, IT.QUANTIDADE QUANTIDADE, IT.VALOR_TOTAL VALOR_TOTAL,"
    "        ((IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS) / 100.0) VALOR_CREDITO, SUM(LAP.PESO) PESO"
    ENTRY_ITEM_TABLES
    " WHERE" ENTRY_ITEM_JOINS " AND CID.UF = ?1" ENTRY_ITEM_FILTER
    " GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA, GR.DESCRICAO, ES.DESCRICAO, IT.QUANTIDADE,"
    "          IT.VALOR_UNITARIO, IT.ALIQUOTA_ICMS, IT.VALOR_TOTAL"
    ") GROUP BY ESPECIE ORDER BY ESPECIE";

// Other-state items, one row each (their credit depends on the producer invoices).
const char* const kOtherStateItems =
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, ES.ID_ESPECIE_GADO, ES.DESCRICAO, IT.QUANTIDADE,"
    "       IT.ALIQUOTA_ICMS, OC.ID_ORDEM_COMPRA_GADO, ENT.REGIME_ESPECIAL, IT.VALOR_TOTAL,"
    "       ((IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS) / 100.0), SUM(LAP.PESO),"
    "       PPD.ID_PROPRIEDADE_RURAL, ENT.ID_ENTIDADE"
    ENTRY_ITEM_TABLES ", \"KAVRO_VEN.ENTIDADE\" ENT, \"KAVRO_MAT.FORNECEDOR\" FORN"
    " WHERE" ENTRY_ITEM_JOINS
    " AND NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE"
    " AND CID.UF <> ?1" ENTRY_ITEM_FILTER
    " GROUP BY NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, GR.DESCRICAO, ES.ID_ESPECIE_GADO,"
    "          ES.DESCRICAO, IT.QUANTIDADE, IT.VALOR_UNITARIO, IT.ALIQUOTA_ICMS,"
    "          OC.ID_ORDEM_COMPRA_GADO, ENT.REGIME_ESPECIAL, IT.VALOR_TOTAL, AC.ICMS_ORIGEM,"
    "          PPD.ID_PROPRIEDADE_RURAL, ENT.ID_ENTIDADE"
    " ORDER BY NE.NOTA_ENTRADA, NE.SEQUENCIAL_NOTA_ENTRADA";

// The producer invoices of a purchase order, producer and farm (?1 order, ?2 producer,
// ?3 kind, ?4 farm), in number order.
const char* const kProducerInvoices =
    "SELECT NFP.NUMERO_NOTA_FISCAL_PRODUTOR, NFP.DATA_EMISSAO, NFP.SERIE, NFP.ALIQUOTA_ICMS,"
    "       CID.DESCRICAO, CID.UF, NFP.VALOR_TOTAL, NFP.VALOR_ICMS"
    "  FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP, \"KAVRO_FIN.CIDADE\" CID,"
    "       \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OCG, \"KAVRO_FIN.CEP\" CEP, \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPR"
    " WHERE NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO"
    "   AND NFP.ID_PROPRIEDADE_RURAL = PPR.ID_PROPRIEDADE_RURAL"
    "   AND PPR.CEP = CEP.CEP AND CEP.CODIGO_CIDADE = CID.ID_CIDADE"
    "   AND OCG.ID_ORDEM_COMPRA_GADO = ?1 AND NFP.ID_ENTIDADE = ?2 AND OCG.TIPO_ABATE = ?3"
    "   AND PPR.ID_PROPRIEDADE_RURAL = ?4"
    " ORDER BY NFP.NUMERO_NOTA_FISCAL_PRODUTOR";

// The ICMS stated on the producer invoices behind an entry item, per producer invoice:
// ?1 farm, ?2 entry invoice, ?3 order, ?4 state of the producer invoices, ?5 kind;
// further filters are appended per use.
#define SPECIES_ICMS_TABLES                                                                          \
    " FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP, \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" INFP,"     \
    " \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OCG, \"KAVRO_MAT.NOTA_ENTRADA\" NE,"                           \
    " \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF, \"KAVRO_PEC.ACERTO\" ACE,"                               \
    " \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD, \"KAVRO_PEC.PAUTA_COMPRA_GADO\" PCG"
#define SPECIES_ICMS_WHERE                                                                       \
    " WHERE INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR"                          \
    " AND INFP.ID_ESPECIE_GADO = PCG.ID_ESPECIE_GADO"                                            \
    " AND NFP.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO AND ACE.ID_ACERTO = ANF.ID_ACERTO" \
    " AND ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"                              \
    " AND ACE.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO"                                   \
    " AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL"                                    \
    " AND NFP.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL"                                   \
    " AND NE.ID_PROPRIEDADE_RURAL = ?1 AND NE.SEQUENCIAL_NOTA_ENTRADA = ?2"                      \
    " AND OCG.ID_ORDEM_COMPRA_GADO = ?3 AND PCG.UF = ?4 AND OCG.TIPO_ABATE = ?5"
#define SPECIES_ICMS_GROUPS                                                              \
    "INFP.ID_ESPECIE_GADO, NFP.ALIQUOTA_ICMS, PCG.DESCONTO_ICMS,"                        \
    " NFP.NUMERO_NOTA_FISCAL_PRODUTOR, NE.ALIQUOTA_ICMS, ACE.VALOR_BRUTO"

// Columns: 0 species, 1 discount, 2 items' value, 3 producer rate, 4 entry rate, 5 gross value.
#define SPECIES_ICMS_COLUMNS                                                            \
    "SELECT INFP.ID_ESPECIE_GADO, PCG.DESCONTO_ICMS, SUM(INFP.VALOR), NFP.ALIQUOTA_ICMS," \
    " NE.ALIQUOTA_ICMS, ACE.VALOR_BRUTO"

// The bulletin's other-state item: one species of one producer (?6 producer, ?7 species),
// credit notes excluded.
const char* const kItemSpeciesIcms =
    SPECIES_ICMS_COLUMNS SPECIES_ICMS_TABLES SPECIES_ICMS_WHERE
    " AND NFP.ID_ENTIDADE = ?6 AND INFP.ID_ESPECIE_GADO = ?7 AND ANF.TIPO_NOTA <> 'C'"
    " GROUP BY " SPECIES_ICMS_GROUPS " ORDER BY " SPECIES_ICMS_GROUPS;

// The statement's row: every species of the order.
const char* const kOrderSpeciesIcms =
    SPECIES_ICMS_COLUMNS SPECIES_ICMS_TABLES SPECIES_ICMS_WHERE
    " GROUP BY " SPECIES_ICMS_GROUPS " ORDER BY " SPECIES_ICMS_GROUPS;

// The same with heads and the tax schedule value per head (6 heads, 7 schedule value);
// ?6 grouped flag, ?7 species group.
const char* const kOrderSpeciesIcmsWithSchedule =
    SPECIES_ICMS_COLUMNS ", INFP.QUANTIDADE, IO.VALOR_PAUTA"
    SPECIES_ICMS_TABLES ", \"KAVRO_PEC.ESPECIE_GADO\" EG, \"KAVRO_PEC.GRUPO_ESPECIE\" GE,"
    " \"KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO\" IO"
    SPECIES_ICMS_WHERE
    " AND EG.ID_ESPECIE_GADO = INFP.ID_ESPECIE_GADO AND EG.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE"
    " AND IO.ID_ORDEM_COMPRA_GADO = OCG.ID_ORDEM_COMPRA_GADO"
    " AND ((?6 = 0) OR ((?6 = 1) AND (GE.ID_GRUPO_ESPECIE = ?7)))"
    " GROUP BY " SPECIES_ICMS_GROUPS ", INFP.QUANTIDADE, INFP.VALOR, IO.VALOR_PAUTA"
    " ORDER BY " SPECIES_ICMS_GROUPS ", INFP.QUANTIDADE, INFP.VALOR, IO.VALOR_PAUTA";

// The statement's entry invoices from other states: ordinary ones through their
// settlements, complement invoices through their tax record. ?1 state, ?2 kind, ?3/?4 day,
// ?5 grouped flag, ?6 species group, ?7 company.
const char* const kStatementInvoices =
    "SELECT DISTINCT * FROM ("
    " SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA NUMERO_NFE, NE.SERIE, NE.ALIQUOTA_ICMS,"
    "        NE.ID_PROPRIEDADE_RURAL, NE.COMPLEMENTO, OC.ID_ORDEM_COMPRA_GADO, AC.ICMS_ORIGEM,"
    "        AC.DATA_ICMS, AC.CIDADE_ICMS, AC.ESPECIE_ICMS, AC.DOCUMENTO_ICMS, AC.SERIE_ICMS,"
    "        E.ID_ENTIDADE, E.REGIME_ESPECIAL, NULL UF, 0 BASE_CALCULO, 0 ALIQUOTA,"
    "        0 IMPOSTO_CREDITADO"
    ENTRY_ITEM_TABLES ", \"KAVRO_MAT.FORNECEDOR\" F, \"KAVRO_VEN.ENTIDADE\" E"
    " WHERE" ENTRY_ITEM_JOINS
    " AND F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR AND F.ID_ENTIDADE = E.ID_ENTIDADE"
    " AND CID.UF <> ?1" ENTRY_ITEM_FILTER
    " UNION ALL"
    " SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.SERIE, NE.ALIQUOTA_ICMS,"
    "        NE.ID_PROPRIEDADE_RURAL, NE.COMPLEMENTO, 0, 0, NULL, CID.DESCRICAO, NULL, NULL, NULL,"
    "        ENT.ID_ENTIDADE, ENT.REGIME_ESPECIAL, CID.UF, T.BASE_CALCULO, T.ALIQUOTA,"
    "        T.IMPOSTO_CREDITADO"
    "   FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_FIN.CIDADE\" CID, \"KAVRO_FIN.CEP\" CEP,"
    "        \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD, \"KAVRO_VEN.ENTIDADE\" ENT,"
    "        \"KAVRO_MAT.FORNECEDOR\" FORN, \"KAVRO_MAT.TRIBUTACAO_ENTRADA\" T"
    "  WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE"
    "    AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL AND PPD.CEP = CEP.CEP"
    "    AND CEP.CODIGO_CIDADE = CID.ID_CIDADE"
    "    AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"
    "    AND CID.UF <> ?1 AND NE.DATA_EMISSAO >= ?3 AND NE.DATA_EMISSAO < ?4"
    "    AND NE.COMPLEMENTO = 1 AND T.CODIGO_TIPO_IMPOSTO = 1 AND NE.TIPO IS NULL"
    "    AND +NE.CODIGO_EMPRESA = ?7"
    ") ORDER BY NUMERO_NFE IS NULL, NUMERO_NFE, SEQUENCIAL_NOTA_ENTRADA";

// ---- values as the reading side sees them -----------------------------------------------

inline double nz(const Native& q, int col) { return q.isNull(col) ? 0.0 : q.real(col); }

QString storedOrNull(const QDateTime& dt) { return dt.isValid() ? storedDateTime(dt) : QString(); }

// The day bounds of a date argument: TRUNC(x) = :DATA can only hold for a date without
// time of day; anything else matches nothing.
struct DayBounds {
    bool valid = false;
    QDate day;
    QString from, to;
};

DayBounds dayBounds(const QVariant& v) {
    DayBounds b;
    const QDateTime dt = toDateTime(v);
    if (!dt.isValid() || dt.time() != QTime(0, 0)) return b;
    b.valid = true;
    b.day = dt.date();
    b.from = storedDate(b.day);
    b.to = storedDate(b.day.addDays(1));
    return b;
}

// Binds a number argument, NULL when absent (a NULL matches nothing, as on the server).
void bindNumber(Native& q, int i, const std::optional<double>& n) {
    if (n) q.bind(i, *n); else q.bindNull(i);
}

// Producer invoices of an order, producer and farm, summarised.
struct ProducerInvoices {
    bool found = false;
    QString numbers = QStringLiteral("0");
    QString serie, city, uf;
    double totalBase = 0, totalIcms = 0, rate = 0;
    QDateTime emission;  // zero date-time when none
};

ProducerInvoices producerInvoices(Native& q, double order, const QVariant& producer,
                                  const QString& kind, const QVariant& farm) {
    ProducerInvoices r;
    r.emission = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    q.reset();
    q.bind(1, order).bind(2, producer).bind(3, kind).bind(4, farm);
    QList<qint64> numbers;
    while (q.step()) {
        r.found = true;
        numbers.push_back(static_cast<qint64>(std::llround(nz(q, 0))));
        r.emission = q.isNull(1) ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : toDateTime(q.value(1));
        r.serie = q.text(2);
        r.rate = nz(q, 3);
        r.city = q.text(4);
        r.uf = q.text(5);
        r.totalBase += nz(q, 6);
        r.totalIcms += nz(q, 7);
    }
    q.reset();
    if (r.found) r.numbers = compressNumbers(numbers);
    return r;
}

// Totals of a species ICMS query over its rows (each row one producer invoice of a
// species): the stated ICMS, the ICMS less the schedule's discount (each term rounded to
// cents), and the first row's entry rate over the settlement's gross value.
struct SpeciesIcms {
    bool found = false;
    double icmsTotal = 0;
    double icmsWithDiscount = 0;
    double entryIcms = 0;   // VALOR_ICMS of the first row
    double scheduleBase = 0;  // VALOR_BASE of the first row (schedule queries)
};

SpeciesIcms speciesIcms(Native& q, bool withSchedule) {
    SpeciesIcms r;
    QMap<qint64, double> headsPerSpecies;
    bool first = true;
    qint64 firstSpecies = 0;
    double firstSchedule = 0;
    while (q.step()) {
        r.found = true;
        const bool hasIcms = !q.isNull(2) && !q.isNull(3);
        const double icms = hasIcms ? q.real(2) * q.real(3) / 100.0 : 0.0;
        if (hasIcms) {
            r.icmsTotal += icms;
            if (!q.isNull(1)) r.icmsWithDiscount += core::roundHalfAway(icms - icms * q.real(1) / 100.0, 2);
        }
        if (withSchedule && !q.isNull(6)) headsPerSpecies[q.integer(0)] += q.real(6);
        if (first) {
            first = false;
            if (!q.isNull(4) && !q.isNull(5))
                r.entryIcms = core::roundHalfAway(q.real(4) * q.real(5) / 100.0, 2);
            firstSpecies = q.integer(0);
            if (withSchedule) firstSchedule = nz(q, 7);
        }
    }
    q.reset();
    if (withSchedule && r.found) r.scheduleBase = firstSchedule * headsPerSpecies.value(firstSpecies);
    return r;
}

bool bulletinExists(db::SqliteDriver& driver, qint64 id) {
    Native q(driver, "SELECT 1 FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1");
    q.bind(1, id);
    return q.scalar().isValid();
}

QString kindArg(const QVariant& kind) {
    const QString k = textArg(kind).trimmed().toUpper();
    if (k == QLatin1String("P") || k == QLatin1String("T")) return k;
    raiseApplicationError(20003, QStringLiteral("Tipo de abate inválido: '%1' (informe P para abate próprio "
                                                "ou T para abate de terceiros).")
                                     .arg(textArg(kind)));
}

}  // namespace

// ---- numbers ------------------------------------------------------------------------------------

QString compressNumbers(const QList<qint64>& numbers) {
    if (numbers.isEmpty()) return QStringLiteral("0");
    QStringList runs;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= numbers.size(); ++i) {
        if (i < numbers.size() && numbers[i] == numbers[i - 1] + 1) continue;
        if (i - 1 == start)
            runs << QString::number(numbers[start]);
        else
            runs << QStringLiteral("%1 a %2").arg(numbers[start]).arg(numbers[i - 1]);
        start = i;
    }
    return runs.join(QStringLiteral(" e "));
}

// ---- generation ------------------------------------------------------------------------------------

QList<CreatedBulletin> generateBulletins(db::SqliteDriver& driver, const QDate& day, qint64 company,
                                         bool grouped, const QString& kind,
                                         const std::function<qint64()>& nextId,
                                         const std::function<void()>& wrote) {
    const QString from = storedDate(day);
    const QString to = storedDate(day.addDays(1));

    QList<qint64> groups;
    {
        Native q(driver, kDayGroups);
        q.bind(1, company).bind(2, kind).bind(3, from).bind(4, to);
        while (q.step()) groups.push_back(q.integer(0));
    }
    QSet<qint64> existingGroups;
    bool dayCovered = false;  // an existing bulletin for the whole day
    {
        Native q(driver,
                 "SELECT ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE FROM \"KAVRO_PEC.BOLETIM_ABATE\""
                 " WHERE CODIGO_EMPRESA = ?1 AND DATA = ?2 AND COALESCE(TIPO_ABATE, 'P') = ?3");
        q.bind(1, company).bind(2, from).bind(3, kind);
        while (q.step()) {
            existingGroups.insert(q.integer(0));
            if (q.isNull(1) || q.integer(1) != 1) dayCovered = true;
        }
    }
    if (groups.isEmpty()) {
        if (!existingGroups.isEmpty()) return {};
        raiseApplicationError(
            20001, QStringLiteral("Não há abate %1 da empresa %2 em %3 para gerar o boletim de abate.")
                       .arg(kind == QLatin1String("P") ? QStringLiteral("próprio") : QStringLiteral("de terceiros"))
                       .arg(company)
                       .arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    if (dayCovered || (!grouped && !existingGroups.isEmpty())) return {};

    QList<qint64> toCreate;
    if (grouped) {
        for (qint64 g : groups)
            if (!existingGroups.contains(g)) toCreate.push_back(g);
    } else {
        toCreate.push_back(groups.first());
    }

    // A grouped bulletin continues its group's series; a bulletin for the whole day
    // continues after every bulletin of the company, year and kind.
    Native next(driver,
                "SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM \"KAVRO_PEC.BOLETIM_ABATE\""
                " WHERE CODIGO_EMPRESA = ?1 AND ANO = ?2 AND COALESCE(TIPO_ABATE, 'P') = ?3"
                "   AND (?5 = 0 OR ID_GRUPO_ESPECIE = ?4)");
    Native ins(driver,
               "INSERT INTO \"KAVRO_PEC.BOLETIM_ABATE\" (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO,"
               " ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE, TIPO_ABATE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    QList<CreatedBulletin> created;
    for (qint64 g : toCreate) {
        CreatedBulletin b;
        b.group = g;
        b.year = day.year();
        next.bind(1, company).bind(2, b.year).bind(3, kind).bind(4, g).bind(5, grouped ? 1 : 0);
        b.number = static_cast<int>(next.scalar().toDouble());
        b.id = nextId();
        ins.bind(1, b.id).bind(2, company).bind(3, from).bind(4, b.number).bind(5, b.year);
        ins.bind(6, g).bind(7, grouped ? 1 : 0).bind(8, kind).run();
        created.push_back(b);
        if (wrote) wrote();
    }
    return created;
}

int Session::gerarBoletimAbate(const QVariant& day, const QVariant& company, const QVariant& grouped,
                               const QVariant& kind) {
    const QDateTime dt = toDateTime(day);
    if (!dt.isValid())
        raiseApplicationError(20002, QStringLiteral("Data do boletim de abate não informada."));
    const QString k = kindArg(kind);
    const auto c = numberArg(company);
    const auto g = numberArg(grouped);
    QList<CreatedBulletin> created;
    atomically(driver_, QStringLiteral("erpdb_gerar"), [&] {
        created = generateBulletins(
            driver_, dt.date(), c ? std::llround(*c) : 0, g && *g == 1, k,
            [this] { return nextValue(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE")); },
            [this] { wrote(); });
    });
    driver_.commit();
    return static_cast<int>(created.size());
}

// ---- printed bulletin rows ---------------------------------------------------------------------

int Session::relatorioBoletimAbate(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                   const QVariant& group, const QVariant& grouped, const QVariant& kind) {
    const auto id = numberArg(bulletin);
    if (!id || !bulletinExists(driver_, std::llround(*id))) return 0;
    const qint64 bulletinId = std::llround(*id);
    const auto c = numberArg(company);
    const auto g = numberArg(group);
    const auto flag = numberArg(grouped);
    const QString k = textArg(kind);
    const DayBounds dayB = dayBounds(day);

    QString uf, groupName;
    if (c) {
        Native q(driver_, "SELECT UF FROM \"KAVRO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = ?1");
        q.bind(1, *c);
        uf = textArg(q.scalar());
    }
    if (g) {
        Native q(driver_, "SELECT DESCRICAO FROM \"KAVRO_PEC.GRUPO_ESPECIE\" WHERE ID_GRUPO_ESPECIE = ?1");
        q.bind(1, *g);
        groupName = textArg(q.scalar()).left(30);
    }

    struct Row {
        QString locality, species;
        double heads = 0, value = 0, weight = 0, credit = 0;
    };
    QList<Row> rows;
    const bool canMatch = dayB.valid && !uf.isEmpty() && !k.isEmpty();
    auto bindCommon = [&](Native& q) {
        q.bind(1, uf).bind(2, k).bind(3, dayB.from).bind(4, dayB.to);
        bindNumber(q, 5, flag);
        bindNumber(q, 6, g);
        bindNumber(q, 7, c);
    };
    if (canMatch) {
        Native same(driver_, kSameStateRows);
        bindCommon(same);
        while (same.step()) {
            rows.push_back({QStringLiteral("DE"), same.text(0), nz(same, 1), nz(same, 2), nz(same, 3),
                            nz(same, 4)});
        }

        // Other states: each item's taxed value and credit as the pre-printed sheet has them.
        Native items(driver_, kOtherStateItems);
        bindCommon(items);
        Native nfp(driver_, kProducerInvoices);
        Native icms(driver_, kItemSpeciesIcms);
        QMap<QString, Row> perSpecies;
        while (items.step()) {
            const QVariant producer = items.value(11);
            const QVariant farm = items.value(10);
            const double order = nz(items, 5);
            QString ufNfp;
            if (order != 0) ufNfp = producerInvoices(nfp, order, producer, k, farm).uf;
            icms.bind(1, farm).bind(2, items.value(0)).bind(3, order).bind(4, ufNfp).bind(5, k);
            icms.bind(6, producer).bind(7, items.value(1));
            const SpeciesIcms s = speciesIcms(icms, false);
            const double taxed = nz(items, 7) + s.icmsTotal;
            const double ceiling = nz(items, 4) * taxed / 100.0;
            double credit = s.found ? (nz(items, 6) != 0 ? s.icmsTotal : s.icmsWithDiscount) : nz(items, 8);
            if (ceiling < credit) credit = ceiling;
            Row& r = perSpecies[items.text(2)];
            r.locality = QStringLiteral("FE");
            r.species = items.text(2);
            r.heads += nz(items, 3);
            r.value += taxed;
            r.weight += nz(items, 9);
            r.credit += credit;
        }
        for (const Row& r : perSpecies) rows.push_back(r);
    }

    atomically(driver_, QStringLiteral("erpdb_rel_boletim"), [&] {
        Native del(driver_, "DELETE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1");
        del.bind(1, bulletinId).run();
        Native ins(driver_,
                   "INSERT INTO \"KAVRO_PEC.REL_BOLETIM_ABATE\" (ID_REL_BOLETIM_ABATE, ID_BOLETIM_ABATE,"
                   " LOCALIDADE_UF, DESCRICAO_ESPECIE_GRUPO, DESCRICAO_ESPECIE_GADO, QUANTIDADE,"
                   " VALOR_UNITARIO, VALOR_TOTAL, PESO, VALOR_CREDITO)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        for (const Row& r : rows) {
            ins.bind(1, nextValue(QStringLiteral("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"))).bind(2, bulletinId);
            ins.bind(3, r.locality).bind(4, groupName).bind(5, r.species.left(30));
            ins.bind(6, cleanAmount(r.heads));
            ins.bind(7, cleanAmount(r.heads > 0 ? r.value / r.heads : 0.0));
            ins.bind(8, cleanAmount(r.value)).bind(9, cleanAmount(r.weight)).bind(10, cleanAmount(r.credit));
            ins.run();
            wrote();
        }
    });
    driver_.commit();
    return static_cast<int>(rows.size());
}

// ---- statement rows ----------------------------------------------------------------------------------

int Session::relatorioDemonstIcms(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                  const QVariant& group, const QVariant& uf, const QVariant& grouped,
                                  const QVariant& kind) {
    const auto id = numberArg(bulletin);
    if (!id || !bulletinExists(driver_, std::llround(*id))) return 0;
    const qint64 bulletinId = std::llround(*id);
    const auto c = numberArg(company);
    const auto g = numberArg(group);
    const auto flag = numberArg(grouped);
    const QString k = textArg(kind);
    const QString state = textArg(uf);
    const DayBounds dayB = dayBounds(day);

    bool buffalo = false;
    if (g) {
        Native q(driver_, "SELECT DESCRICAO FROM \"KAVRO_PEC.GRUPO_ESPECIE\" WHERE ID_GRUPO_ESPECIE = ?1");
        q.bind(1, *g);
        buffalo = textArg(q.scalar()) == QLatin1String("BUBALINOS");
    }
    // The statement counts the company's bulletins of the period; the server's period is
    // the bulletin's day.
    qint64 bulletinsInPeriod = 0;
    if (dayB.valid && c) {
        Native q(driver_,
                 "SELECT COUNT(1) FROM \"KAVRO_PEC.BOLETIM_ABATE\" B, \"KAVRO_PEC.GRUPO_ESPECIE\" GE"
                 " WHERE B.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE AND B.DATA BETWEEN ?1 AND ?1"
                 "   AND B.CODIGO_EMPRESA = ?2");
        q.bind(1, dayB.from).bind(2, *c);
        bulletinsInPeriod = static_cast<qint64>(q.scalar().toDouble());
    }

    struct Row {
        QDateTime dataIcms;
        QString especie, serieIcms, documento, cidade, uf, serie;
        double base = 0, rate = 0, paid = 0, operation = 0, incident = 0, credit = 0;
        QVariant numberNfe;
    };
    QList<Row> rows;
    if (dayB.valid && !state.isEmpty() && !k.isEmpty()) {
        Native inv(driver_, kStatementInvoices);
        inv.bind(1, state).bind(2, k).bind(3, dayB.from).bind(4, dayB.to);
        bindNumber(inv, 5, flag);
        bindNumber(inv, 6, g);
        bindNumber(inv, 7, c);
        Native nfp(driver_, kProducerInvoices);
        Native species(driver_, kOrderSpeciesIcms);
        Native speciesSchedule(driver_, kOrderSpeciesIcmsWithSchedule);
        Native gross(driver_,
                     "SELECT SUM(ACE.VALOR_BRUTO) FROM \"KAVRO_PEC.ACERTO\" ACE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF"
                     " WHERE ANF.ID_ACERTO = ACE.ID_ACERTO AND ANF.SEQUENCIAL_NOTA_ENTRADA = ?1");
        // Columns of kStatementInvoices.
        enum { SEQ, NFE, SERIE, ALIQ, FARM, COMPL, ORDER, ICMS_ORIGEM, DATA_ICMS, CIDADE_ICMS, ESPECIE_ICMS,
               DOCUMENTO_ICMS, SERIE_ICMS, PRODUCER, REGIME, UF, BASE, ALIQUOTA, CREDITADO };
        while (inv.step()) {
            Row r;
            r.numberNfe = inv.value(NFE);
            r.serie = inv.isNull(SERIE) ? QStringLiteral("NFF2") : inv.text(SERIE);
            const ProducerInvoices p =
                producerInvoices(nfp, nz(inv, ORDER), inv.value(PRODUCER), k, inv.value(FARM));
            const bool complement = nz(inv, COMPL) != 0;
            r.serieIcms = (inv.isNull(SERIE_ICMS) ? p.serie : inv.text(SERIE_ICMS)).left(3);
            r.cidade = inv.isNull(CIDADE_ICMS) ? p.city : inv.text(CIDADE_ICMS);
            if (complement) {
                // The complement invoice is its own proof: its tax record gives the figures.
                r.dataIcms = dayB.day.startOfDay();
                r.especie = QStringLiteral("NFC");
                r.documento = inv.isNull(NFE) ? QString() : QString::number(inv.integer(NFE));
                r.uf = inv.text(UF);
                r.base = nz(inv, BASE);
                r.rate = nz(inv, ALIQUOTA);
                r.paid = r.incident = r.credit = nz(inv, CREDITADO);
                r.operation = 0;
            } else {
                r.dataIcms = inv.isNull(DATA_ICMS) ? p.emission : toDateTime(inv.value(DATA_ICMS));
                r.especie = inv.isNull(ESPECIE_ICMS) ? QStringLiteral("NFP") : inv.text(ESPECIE_ICMS);
                r.documento = inv.isNull(DOCUMENTO_ICMS) ? p.numbers : inv.text(DOCUMENTO_ICMS);
                r.uf = p.uf;
                auto bindSpecies = [&](Native& q) {
                    q.bind(1, inv.value(FARM)).bind(2, inv.value(SEQ)).bind(3, nz(inv, ORDER));
                    q.bind(4, p.uf).bind(5, k);
                };
                SpeciesIcms plain, schedule;
                const bool needSchedule = buffalo || bulletinsInPeriod > 1;
                if (needSchedule) {
                    bindSpecies(speciesSchedule);
                    bindNumber(speciesSchedule, 6, flag);
                    bindNumber(speciesSchedule, 7, g);
                    schedule = speciesIcms(speciesSchedule, true);
                }
                if (!buffalo) {
                    bindSpecies(species);
                    plain = speciesIcms(species, false);
                }
                const SpeciesIcms& rowQuery = buffalo ? schedule : plain;
                r.base = bulletinsInPeriod <= 1 ? p.totalBase : schedule.scheduleBase;
                r.rate = p.rate;
                double credit;
                if (nz(inv, REGIME) != 0)
                    credit = rowQuery.icmsTotal;
                else if (buffalo)
                    credit = schedule.icmsWithDiscount;
                else if (bulletinsInPeriod > 1)
                    credit = nz(inv, ICMS_ORIGEM);
                else
                    credit = plain.icmsWithDiscount;
                r.paid = credit;
                if (rowQuery.entryIcms < credit) credit = rowQuery.entryIcms;
                r.credit = credit;
                gross.bind(1, inv.value(SEQ));
                r.operation = gross.step() ? nz(gross, 0) : 0.0;
                gross.reset();
                r.incident = nz(inv, ALIQ) * r.operation / 100.0;
            }
            rows.push_back(r);
        }
    }

    atomically(driver_, QStringLiteral("erpdb_rel_demonst"), [&] {
        Native del(driver_, "DELETE FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" WHERE ID_BOLETIM_ABATE = ?1");
        del.bind(1, bulletinId).run();
        Native ins(driver_,
                   "INSERT INTO \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" (ID_REL_DEMONSTRATIVO_ICMS, ID_BOLETIM_ABATE,"
                   " DATA_ICMS, ESPECIE_ICMS, SERIE_ICMS, DOCUMENTO_ICMS, CIDADE_ICMS, UF, BASE_CALCULO,"
                   " ALIQUOTA_ICMS, ICMS_PAGO, NUMERO_NFE, SERIE, VALOR_OPERACAO, ICMS_INCIDENTE, CONTA_GRAFICA)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        for (const Row& r : rows) {
            ins.bind(1, nextValue(QStringLiteral("KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS"))).bind(2, bulletinId);
            ins.bind(3, storedOrNull(r.dataIcms)).bind(4, r.especie).bind(5, r.serieIcms);
            ins.bind(6, r.documento).bind(7, r.cidade.left(60)).bind(8, r.uf);
            ins.bind(9, cleanAmount(r.base)).bind(10, cleanAmount(r.rate)).bind(11, cleanAmount(r.paid));
            ins.bind(12, r.numberNfe).bind(13, r.serie.left(5)).bind(14, cleanAmount(r.operation));
            ins.bind(15, cleanAmount(r.incident)).bind(16, cleanAmount(r.credit)).run();
            wrote();
        }
    });
    driver_.commit();
    return static_cast<int>(rows.size());
}

}  // namespace erpdb
