// The bulletin routines of KAVRO_PEC.PKG_BOLETIM_ABATE.
//
// The printed rows follow the same sources and rules as the library's own pre-printed
// documents, so that the graphical bulletin and statement show the figures the
// pre-printed ones would: the day's entry-invoice items (same state "DE", other states
// "FE"), the producer invoices behind them, the purchase price schedule's ICMS discount
// and the entry rate as the credit's ceiling.
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/sql.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

namespace {

// The day's rows are read once for every company and kind (?1/?2 the day's bounds); each
// bulletin's routine picks its own from them (Session::dayRows): a day's bulletins are
// generated and printed one after another. The lists the routines work on share most of
// their joins (the day's entry invoices, settlements, orders, farms and producer
// invoices), so those are read once each and the lists are joined here, as the database
// would join them (an inner join keeps a row only where every side is found; NULL
// matches nothing).

// The day's entry invoices with each of their settlements, the settlement's order, the
// farm's city and the supplier's entity when found. Columns: see SettlementColumn.
const char* const kDaySettlements =
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.SERIE, NE.ALIQUOTA_ICMS, NE.ID_PROPRIEDADE_RURAL,"
    "       NE.COMPLEMENTO, NE.TIPO, ANF.TIPO_NOTA, AC.ID_ACERTO, AC.CANCELADO, AC.ICMS_ORIGEM, AC.DATA_ICMS,"
    "       AC.CIDADE_ICMS, AC.ESPECIE_ICMS, AC.DOCUMENTO_ICMS, AC.SERIE_ICMS, AC.VALOR_BRUTO,"
    "       OC.ID_ORDEM_COMPRA_GADO, OC.CODIGO_EMPRESA, OC.TIPO_ABATE, PPD.ID_PROPRIEDADE_RURAL, CEP.CEP,"
    "       CID.ID_CIDADE, CID.UF, FORN.ID_ENTIDADE, ENT.REGIME_ESPECIAL"
    "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE"
    "  JOIN \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF ON ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
    "  JOIN \"KAVRO_PEC.ACERTO\" AC ON AC.ID_ACERTO = ANF.ID_ACERTO"
    "  LEFT JOIN \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OC ON OC.ID_ORDEM_COMPRA_GADO = AC.ID_ORDEM_COMPRA_GADO"
    "  LEFT JOIN \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD ON PPD.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL"
    "  LEFT JOIN \"KAVRO_FIN.CEP\" CEP ON CEP.CEP = PPD.CEP"
    "  LEFT JOIN \"KAVRO_FIN.CIDADE\" CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
    "  LEFT JOIN \"KAVRO_MAT.FORNECEDOR\" FORN ON FORN.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"
    "  LEFT JOIN \"KAVRO_VEN.ENTIDADE\" ENT ON ENT.ID_ENTIDADE = FORN.ID_ENTIDADE"
    " WHERE NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2";
enum SettlementColumn {
    ST_ENTRY, ST_NUMBER, ST_SERIE, ST_ENTRY_RATE, ST_FARM, ST_COMPLEMENT, ST_TIPO, ST_NOTE_KIND, ST_SETTLEMENT,
    ST_CANCELLED, ST_ICMS_ORIGIN, ST_ICMS_DATE, ST_ICMS_CITY, ST_ICMS_KIND, ST_ICMS_DOCUMENT, ST_ICMS_SERIE, ST_GROSS,
    ST_ORDER, ST_COMPANY, ST_KIND, ST_PROPERTY, ST_CEP, ST_CITY, ST_FARM_UF, ST_PRODUCER, ST_SPECIAL
};

// The slaughter-lot weights per species of the day's settlements, with the lot's order.
const char* const kDayLots =
    "SELECT AL.ID_ACERTO, LTA.ID_ORDEM_COMPRA_GADO, LAP.ID_ESPECIE_GADO_NOTA, LAP.PESO"
    "  FROM \"KAVRO_PEC.ACERTO_LOTE\" AL, \"KAVRO_PEC.LOTE_ABATE\" LTA, \"KAVRO_PEC.LOTE_ABATE_PRECO\" LAP"
    " WHERE LTA.ID_LOTE_ABATE = AL.ID_LOTE_ABATE AND LAP.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE"
    "   AND AL.ID_ACERTO IN (SELECT ANF.ID_ACERTO"
    "         FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF"
    "        WHERE ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
    "          AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2)";
enum LotColumn { LOT_SETTLEMENT, LOT_ORDER, LOT_SPECIES, LOT_WEIGHT };

// The species items of the day's entry invoices.
const char* const kDayItems =
    "SELECT IT.SEQUENCIAL_NOTA_ENTRADA, IT.ID_ESPECIE_GADO, IT.QUANTIDADE, IT.VALOR_UNITARIO, IT.ALIQUOTA_ICMS,"
    "       IT.VALOR_TOTAL"
    "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" IT"
    " WHERE IT.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
    "   AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2";
enum ItemColumn { IT_ENTRY, IT_SPECIES, IT_HEADS, IT_UNIT, IT_RATE, IT_TOTAL };

// The producer invoices of the orders of the day's entry invoices, one row per item (one
// without items), with the farm's city when found.
const char* const kDayProducerNotes =
    "SELECT NFP.ID_NOTA_FISCAL_PRODUTOR, NFP.ID_ORDEM_COMPRA_GADO, NFP.ID_ENTIDADE, NFP.ID_PROPRIEDADE_RURAL,"
    "       NFP.NUMERO_NOTA_FISCAL_PRODUTOR, NFP.DATA_EMISSAO, NFP.SERIE, NFP.ALIQUOTA_ICMS, NFP.VALOR_TOTAL,"
    "       NFP.VALOR_ICMS, PPR.ID_PROPRIEDADE_RURAL, CEP.CEP, CID.ID_CIDADE, CID.DESCRICAO, CID.UF,"
    "       INFP.ID_NOTA_FISCAL_PRODUTOR, INFP.ID_ESPECIE_GADO, INFP.VALOR, INFP.QUANTIDADE"
    "  FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP"
    "  LEFT JOIN \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPR ON PPR.ID_PROPRIEDADE_RURAL = NFP.ID_PROPRIEDADE_RURAL"
    "  LEFT JOIN \"KAVRO_FIN.CEP\" CEP ON CEP.CEP = PPR.CEP"
    "  LEFT JOIN \"KAVRO_FIN.CIDADE\" CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
    "  LEFT JOIN \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" INFP"
    "         ON INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR"
    " WHERE NFP.ID_ORDEM_COMPRA_GADO IN (SELECT AC.ID_ORDEM_COMPRA_GADO"
    "         FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF, \"KAVRO_PEC.ACERTO\" AC"
    "        WHERE ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND AC.ID_ACERTO = ANF.ID_ACERTO"
    "          AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2)";
enum NoteColumn {
    NF_ID, NF_ORDER, NF_ENTITY, NF_FARM, NF_NUMBER, NF_EMISSION, NF_SERIE, NF_RATE, NF_TOTAL, NF_ICMS, NF_PROPERTY,
    NF_CEP, NF_CITY, NF_CITY_NAME, NF_UF, NF_ITEM, NF_SPECIES, NF_VALUE, NF_HEADS
};

// The species with their group when found, and the purchase schedules' ICMS discount per
// species and state: small tables, read whole.
const char* const kSpeciesTable =
    "SELECT ES.ID_ESPECIE_GADO, ES.DESCRICAO, ES.ID_GRUPO_ESPECIE, GR.ID_GRUPO_ESPECIE, GR.DESCRICAO"
    "  FROM \"KAVRO_PEC.ESPECIE_GADO\" ES"
    "  LEFT JOIN \"KAVRO_PEC.GRUPO_ESPECIE\" GR ON GR.ID_GRUPO_ESPECIE = ES.ID_GRUPO_ESPECIE";
enum SpeciesTableColumn { ES_ID, ES_NAME, ES_GROUP, ES_GROUP_FOUND, ES_GROUP_NAME };
const char* const kScheduleTable =
    "SELECT PCG.ID_ESPECIE_GADO, PCG.UF, PCG.DESCONTO_ICMS FROM \"KAVRO_PEC.PAUTA_COMPRA_GADO\" PCG";
enum ScheduleTableColumn { PCG_SPECIES, PCG_UF, PCG_DISCOUNT };

// The species groups of the day's received orders with producer invoices, per company and
// kind (?1 the day).
const char* const kSlaughteredGroups =
    "SELECT DISTINCT OC.CODIGO_EMPRESA, OC.TIPO_ABATE, ES.ID_GRUPO_ESPECIE"
    "  FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OC"
    "  JOIN \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP ON NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO"
    "  JOIN \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" INFP ON INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR"
    "  JOIN \"KAVRO_PEC.ESPECIE_GADO\" ES ON ES.ID_ESPECIE_GADO = INFP.ID_ESPECIE_GADO"
    " WHERE OC.DATA_ABATE = ?1"
    "   AND EXISTS (SELECT 1 FROM \"KAVRO_PEC.RECEBIMENTO_GADO\" RG"
    "                WHERE RG.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO)";

// The lists the routines read, joined from the rows above (see the derivations below).

// The species groups slaughtered on the day per company and kind, each once, in order:
// of received orders with producer invoices (above), or of the species items of the
// uncancelled settlements of plain entry invoices. Columns: company, kind, group.
const char* const kDayGroups = "day species groups";

// The day's entry-invoice items of both origins, one row per item and slaughter-lot price,
// of uncancelled settlements of plain invoices: the supplier's entity, the settlement's
// ICMS proof and the farm's state, and the row's company, kind and species group. The
// printed rows and the statement read them each their own way. Columns: see EntryColumn.
const char* const kDayEntryItems = "day entry items";
enum EntryColumn {
    EI_ENTRY, EI_NUMBER, EI_SERIE, EI_ENTRY_RATE, EI_FARM, EI_COMPLEMENT, EI_ORDER, EI_ICMS_ORIGIN, EI_ICMS_DATE,
    EI_ICMS_CITY, EI_ICMS_KIND, EI_ICMS_DOCUMENT, EI_ICMS_SERIE, EI_PRODUCER, EI_SPECIAL, EI_FARM_UF, EI_GROUP_NAME,
    EI_SPECIES, EI_SPECIES_NAME, EI_HEADS, EI_UNIT, EI_RATE, EI_TOTAL, EI_WEIGHT, EI_PROPERTY, EI_COMPANY, EI_KIND,
    EI_GROUP
};

// The producer invoices of the orders of the day's entry invoices whose farm's city is
// found, in number order (no number last), with the order's company and kind last; a
// row's lookup takes those of its order, producer and farm. Columns: the order, producer,
// farm, number, emission, series, rate, city, state, value, ICMS, company, kind.
const char* const kProducerInvoices = "day producer invoices";
constexpr int kProducerInvoiceCompany = 11;

// The ICMS stated on the producer invoices behind the day's entry invoices: one row per
// producer-invoice item and settlement of the entry invoice (so that each row of a list
// finds its own), with the order's company and kind. The schedule is the one of the
// producer invoices' state, which is the state of the farm's city. The three lists that
// read it group these rows as they need (speciesRows). Columns: see SpeciesColumn.
const char* const kDaySpeciesIcms = "day species ICMS";
enum SpeciesColumn {
    SP_ENTRY, SP_ORDER, SP_PRODUCER, SP_SPECIES, SP_DISCOUNT, SP_VALUE, SP_PRODUCER_RATE, SP_ENTRY_RATE,
    SP_GROSS, SP_NFP_NUMBER, SP_HEADS, SP_NOTE_KIND, SP_GROUP, SP_COMPANY
};

// The tax schedule's value per head of every item of the orders of the day's entry
// invoices (an order's schedule rows multiply its species rows, as a join would).
const char* const kDayOrderSchedules =
    "SELECT IO.ID_ORDEM_COMPRA_GADO, IO.VALOR_PAUTA FROM \"KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO\" IO"
    " WHERE IO.ID_ORDEM_COMPRA_GADO IN (SELECT ACE.ID_ORDEM_COMPRA_GADO"
    "         FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF, \"KAVRO_PEC.ACERTO\" ACE"
    "        WHERE ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND ACE.ID_ACERTO = ANF.ID_ACERTO"
    "          AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2)";

// What the statement works out of those once a day (Session::dayValue): the schedule rows
// per order, the gross value settled for each entry invoice.
const char* const kDayScheduleRows = "day schedule rows per order";
const char* const kDaySettled = "day settled value per entry invoice";

// The statement's complement invoices of the day, through their tax record, in the
// statement's invoice layout (see Invoice columns below), the company the invoice's own.
const char* const kStatementComplements =
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.SERIE, NE.ALIQUOTA_ICMS,"
    "       NE.ID_PROPRIEDADE_RURAL, NE.COMPLEMENTO, 0, 0, NULL, CID.DESCRICAO, NULL, NULL, NULL,"
    "       ENT.ID_ENTIDADE, ENT.REGIME_ESPECIAL, CID.UF, T.BASE_CALCULO, T.ALIQUOTA,"
    "       T.IMPOSTO_CREDITADO, CID.UF, NE.CODIGO_EMPRESA, NULL, NULL, 1"
    "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_FIN.CIDADE\" CID, \"KAVRO_FIN.CEP\" CEP,"
    "       \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD, \"KAVRO_VEN.ENTIDADE\" ENT,"
    "       \"KAVRO_MAT.FORNECEDOR\" FORN, \"KAVRO_MAT.TRIBUTACAO_ENTRADA\" T"
    " WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE"
    "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL AND PPD.CEP = CEP.CEP"
    "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE"
    "   AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"
    "   AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2"
    "   AND NE.COMPLEMENTO = 1 AND T.CODIGO_TIPO_IMPOSTO = 1 AND NE.TIPO IS NULL";
constexpr int kComplementCompany = 20;

// Replacing a bulletin's printed rows and statement rows; their keys come from the
// sequences the grids use (the dialect's sequence function).
const char* const kDeletePrinted = "DELETE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1";
const char* const kInsertPrinted =
    "INSERT INTO \"KAVRO_PEC.REL_BOLETIM_ABATE\" (ID_REL_BOLETIM_ABATE, ID_BOLETIM_ABATE, LOCALIDADE_UF,"
    " DESCRICAO_ESPECIE_GRUPO, DESCRICAO_ESPECIE_GADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PESO,"
    " VALOR_CREDITO) VALUES (ORA_NEXTVAL('KAVRO_PEC.SQ_REL_BOLETIM_ABATE'), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
const char* const kDeleteStatement = "DELETE FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" WHERE ID_BOLETIM_ABATE = ?1";
const char* const kInsertStatement =
    "INSERT INTO \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" (ID_REL_DEMONSTRATIVO_ICMS, ID_BOLETIM_ABATE, DATA_ICMS,"
    " ESPECIE_ICMS, SERIE_ICMS, DOCUMENTO_ICMS, CIDADE_ICMS, UF, BASE_CALCULO, ALIQUOTA_ICMS, ICMS_PAGO,"
    " NUMERO_NFE, SERIE, VALOR_OPERACAO, ICMS_INCIDENTE, CONTA_GRAFICA)"
    " VALUES (ORA_NEXTVAL('KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS'), ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
    " ?13, ?14, ?15)";

// ---- values as the reading side sees them -----------------------------------------------

// A kept row of a day's query, read as a statement's current row is.
class Cells {
public:
    explicit Cells(const QVariantList& row) : r_(row) {}
    bool isNull(int col) const { return !r_[col].isValid() || r_[col].isNull(); }
    double real(int col) const { return r_[col].toDouble(); }
    qint64 integer(int col) const { return std::llround(r_[col].toDouble()); }
    QString text(int col) const { return r_[col].toString(); }
    const QVariant& value(int col) const { return r_[col]; }

private:
    const QVariantList& r_;
};

template <typename Row>
double nz(const Row& q, int col) {
    return q.isNull(col) ? 0.0 : q.real(col);
}

// The values of some columns of a row as one key, NULL apart from every value: rows with
// equal keys hold equal values there, as SQL's DISTINCT and GROUP BY see them.
QByteArray rowKey(const Cells& r, std::initializer_list<int> cols) {
    QByteArray k;
    k.reserve(static_cast<qsizetype>(cols.size()) * 12);
    for (int col : cols) {
        const QVariant& v = r.value(col);
        if (r.isNull(col)) {
            k += '\0';
        } else if (v.typeId() == QMetaType::Double) {
            double d = v.toDouble();
            if (d == 0) d = 0;  // -0 is 0
            k += 'n';
            k.append(reinterpret_cast<const char*>(&d), sizeof d);
        } else {
            const QString t = v.toString();
            const qsizetype n = t.size();
            k += 't';
            k.append(reinterpret_cast<const char*>(&n), sizeof n);
            k.append(reinterpret_cast<const char*>(t.constData()), n * qsizetype(sizeof(QChar)));
        }
    }
    return k;
}

// What a bulletin's routine keeps of the day's rows, whose columns from `col` on are the
// company, the kind and the species group: its company and kind, and its group when
// grouped. A NULL on either side matches nothing, as in the database.
bool ofBulletin(const Cells& r, int col, const std::optional<double>& company, const QString& kind,
                const std::optional<double>& grouped, const std::optional<double>& group) {
    if (!company || r.isNull(col) || r.real(col) != *company) return false;
    if (r.isNull(col + 1) || r.text(col + 1) != kind || !grouped) return false;
    if (*grouped == 0) return true;
    return *grouped == 1 && group && !r.isNull(col + 2) && r.real(col + 2) == *group;
}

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

// Keys for lists a query fills once and the rows look up.
template <typename Row>
qint64 key(const Row& q, int col) {
    return q.isNull(col) ? -1 : q.integer(col);
}

// A kept statement, ready for its next use when this one ends.
class Use {
public:
    explicit Use(Sql& q) : q_(q) {}
    ~Use() {
        q_.reset();
        q_.clearBindings();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Sql& operator*() { return q_; }

private:
    Sql& q_;
};
using Key3 = std::tuple<qint64, qint64, qint64>;
using Key4 = std::tuple<qint64, qint64, qint64, qint64>;

// Producer invoices of an order, producer and farm, summarised as the producer-invoice
// summary does: the numbers in runs, the last invoice's series, city, state, rate and
// date, the totals of value and ICMS.
struct ProducerInvoices {
    bool found = false;
    QString numbers = QStringLiteral("0");
    QString serie, city, uf;
    double totalBase = 0, totalIcms = 0, rate = 0;
    QDateTime emission = QDateTime(QDate(1899, 12, 30), QTime(0, 0));  // zero date-time when none
    QList<qint64> list;
};

// From the rows of kProducerInvoices: those of the orders and kind.
QMap<Key3, ProducerInvoices> producerInvoices(const QList<QVariantList>& rows, const QSet<qint64>& orders,
                                              const QString& kind) {
    QMap<Key3, ProducerInvoices> out;
    for (const QVariantList& row : rows) {
        const Cells q(row);
        const int kindCol = kProducerInvoiceCompany + 1;
        if (!orders.contains(key(q, 0)) || q.isNull(kindCol) || q.text(kindCol) != kind) continue;
        ProducerInvoices& r = out[{key(q, 0), key(q, 1), key(q, 2)}];
        r.found = true;
        r.list.push_back(static_cast<qint64>(std::llround(nz(q, 3))));
        r.emission = q.isNull(4) ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : toDateTime(q.value(4));
        r.serie = q.text(5);
        r.rate = nz(q, 6);
        r.city = q.text(7);
        r.uf = q.text(8);
        r.totalBase += nz(q, 9);
        r.totalIcms += nz(q, 10);
    }
    for (ProducerInvoices& r : out) r.numbers = compressNumbers(r.list);
    return out;
}

// One row of a species ICMS query: one producer invoice of one species.
struct SpeciesRow {
    qint64 species = 0;
    std::optional<double> discount, value, producerRate, entryRate, gross, heads;
    double schedule = 0;
};

std::optional<double> opt(const Cells& q, int col) {
    return q.isNull(col) ? std::nullopt : std::optional<double>(q.real(col));
}

// ---- the day's lists, joined from the day's reads ----------------------------------------

QList<QVariantList> speciesTable(Session& s, const QDate&) { return readRows(s.statement(kSpeciesTable)); }
QList<QVariantList> scheduleTable(Session& s, const QDate&) { return readRows(s.statement(kScheduleTable)); }

// The places of the rows under each value of a numeric column; NULL is under none.
QHash<double, QList<qsizetype>> rowsBy(const QList<QVariantList>& rows, int col) {
    QHash<double, QList<qsizetype>> at;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Cells r(rows[i]);
        if (!r.isNull(col)) at[r.real(col)].push_back(i);
    }
    return at;
}

// The place of the row of each value of a key column (the first, should it repeat).
QHash<double, qsizetype> rowOf(const QList<QVariantList>& rows, int col) {
    QHash<double, qsizetype> at;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Cells r(rows[i]);
        if (!r.isNull(col) && !at.contains(r.real(col))) at.insert(r.real(col), i);
    }
    return at;
}

// Equal and both not NULL, as a join condition.
bool same(const Cells& a, int colA, const Cells& b, int colB) {
    return !a.isNull(colA) && !b.isNull(colB) && a.real(colA) == b.real(colB);
}

// A settlement the day's lists take: not cancelled (NULL counts as cancelled), of a plain
// entry invoice (no complement, no type), with its order found.
bool listed(const Cells& st) {
    return !st.isNull(ST_CANCELLED) && st.real(ST_CANCELLED) != 1 && !st.isNull(ST_COMPLEMENT) &&
           st.real(ST_COMPLEMENT) == 0 && st.isNull(ST_TIPO) && !st.isNull(ST_ORDER);
}

// The settlement's farm has its city (farm, postal code and city all found).
bool farmCityFound(const Cells& st) {
    return !st.isNull(ST_PROPERTY) && !st.isNull(ST_CEP) && !st.isNull(ST_CITY);
}

QList<QVariantList> deriveEntryItems(Session& s, const QDate& day) {
    const QList<QVariantList> settlements = s.dayRows(kDaySettlements, day);
    const QList<QVariantList> lots = s.dayRows(kDayLots, day);
    const QList<QVariantList> items = s.dayRows(kDayItems, day);
    const QList<QVariantList> species = s.dayRows(kSpeciesTable, day, speciesTable);
    const auto lotsOf = rowsBy(lots, LOT_SETTLEMENT);
    const auto itemsOf = rowsBy(items, IT_ENTRY);
    const auto speciesAt = rowOf(species, ES_ID);
    QList<QVariantList> out;
    for (const QVariantList& row : settlements) {
        const Cells st(row);
        if (!listed(st) || !farmCityFound(st)) continue;
        const auto settlementLots = lotsOf.constFind(st.real(ST_SETTLEMENT));
        const auto entryItems = itemsOf.constFind(st.real(ST_ENTRY));
        if (settlementLots == lotsOf.cend() || entryItems == itemsOf.cend()) continue;
        for (qsizetype l : *settlementLots) {
            const Cells lot(lots[l]);
            if (!same(lot, LOT_ORDER, st, ST_ORDER)) continue;
            for (qsizetype i : *entryItems) {
                const Cells item(items[i]);
                if (!same(item, IT_SPECIES, lot, LOT_SPECIES)) continue;
                const auto sp = speciesAt.constFind(item.real(IT_SPECIES));
                if (sp == speciesAt.cend()) continue;
                const QVariantList& es = species[*sp];
                if (Cells(es).isNull(ES_GROUP_FOUND)) continue;
                const QVariantList& it = items[i];
                out << QVariantList{row[ST_ENTRY], row[ST_NUMBER], row[ST_SERIE], row[ST_ENTRY_RATE], row[ST_FARM],
                                    row[ST_COMPLEMENT], row[ST_ORDER], row[ST_ICMS_ORIGIN], row[ST_ICMS_DATE],
                                    row[ST_ICMS_CITY], row[ST_ICMS_KIND], row[ST_ICMS_DOCUMENT], row[ST_ICMS_SERIE],
                                    row[ST_PRODUCER], row[ST_SPECIAL], row[ST_FARM_UF], es[ES_GROUP_NAME], es[ES_ID],
                                    es[ES_NAME], it[IT_HEADS], it[IT_UNIT], it[IT_RATE], it[IT_TOTAL],
                                    lots[l][LOT_WEIGHT], row[ST_PROPERTY], row[ST_COMPANY], row[ST_KIND],
                                    es[ES_GROUP_FOUND]};
            }
        }
    }
    return out;
}

QList<QVariantList> deriveSpeciesIcms(Session& s, const QDate& day) {
    const QList<QVariantList> settlements = s.dayRows(kDaySettlements, day);
    const QList<QVariantList> notes = s.dayRows(kDayProducerNotes, day);
    const QList<QVariantList> species = s.dayRows(kSpeciesTable, day, speciesTable);
    const QList<QVariantList> schedules = s.dayRows(kScheduleTable, day, scheduleTable);
    const auto notesOf = rowsBy(notes, NF_ORDER);
    const auto speciesAt = rowOf(species, ES_ID);
    QHash<QPair<double, QString>, qsizetype> scheduleAt;  // per species and state
    for (qsizetype i = 0; i < schedules.size(); ++i) {
        const Cells r(schedules[i]);
        if (!r.isNull(PCG_SPECIES) && !r.isNull(PCG_UF)) scheduleAt.insert({r.real(PCG_SPECIES), r.text(PCG_UF)}, i);
    }
    QList<QVariantList> out;
    for (const QVariantList& row : settlements) {
        const Cells st(row);
        if (st.isNull(ST_ORDER) || !farmCityFound(st) || st.isNull(ST_FARM_UF)) continue;
        const auto orderNotes = notesOf.constFind(st.real(ST_ORDER));
        if (orderNotes == notesOf.cend()) continue;
        const QString uf = st.text(ST_FARM_UF);
        for (qsizetype n : *orderNotes) {
            const Cells note(notes[n]);
            // an item of a producer invoice of the entry invoice's farm, of a known species
            // with a schedule for the farm's state
            if (note.isNull(NF_ITEM) || note.isNull(NF_SPECIES) || !same(note, NF_FARM, st, ST_PROPERTY)) continue;
            const auto sp = speciesAt.constFind(note.real(NF_SPECIES));
            const auto pcg = scheduleAt.constFind({note.real(NF_SPECIES), uf});
            if (sp == speciesAt.cend() || pcg == scheduleAt.cend()) continue;
            const QVariantList& nf = notes[n];
            out << QVariantList{row[ST_ENTRY], row[ST_ORDER], nf[NF_ENTITY], nf[NF_SPECIES],
                                schedules[*pcg][PCG_DISCOUNT], nf[NF_VALUE], nf[NF_RATE], row[ST_ENTRY_RATE],
                                row[ST_GROSS], nf[NF_NUMBER], nf[NF_HEADS], row[ST_NOTE_KIND],
                                species[*sp][ES_GROUP], row[ST_COMPANY], row[ST_KIND]};
        }
    }
    return out;
}

QList<QVariantList> deriveProducerInvoices(Session& s, const QDate& day) {
    const QList<QVariantList> settlements = s.dayRows(kDaySettlements, day);
    const QList<QVariantList> notes = s.dayRows(kDayProducerNotes, day);
    const auto orderAt = rowOf(settlements, ST_ORDER);
    QList<QVariantList> out;
    QSet<double> seen;  // a producer invoice comes once per item
    for (const QVariantList& nf : notes) {
        const Cells note(nf);
        if (note.isNull(NF_ID) || seen.contains(note.real(NF_ID))) continue;
        seen.insert(note.real(NF_ID));
        const auto order = note.isNull(NF_ORDER) ? orderAt.cend() : orderAt.constFind(note.real(NF_ORDER));
        if (order == orderAt.cend() || note.isNull(NF_PROPERTY) || note.isNull(NF_CEP) || note.isNull(NF_CITY))
            continue;
        const QVariantList& oc = settlements[*order];
        out << QVariantList{oc[ST_ORDER], nf[NF_ENTITY], nf[NF_PROPERTY], nf[NF_NUMBER], nf[NF_EMISSION],
                            nf[NF_SERIE], nf[NF_RATE], nf[NF_CITY_NAME], nf[NF_UF], nf[NF_TOTAL], nf[NF_ICMS],
                            oc[ST_COMPANY], oc[ST_KIND]};
    }
    constexpr int number = 3;
    std::stable_sort(out.begin(), out.end(), [](const QVariantList& a, const QVariantList& b) {
        const bool an = Cells(a).isNull(number), bn = Cells(b).isNull(number);
        if (an || bn) return !an && bn;
        return a[number].toDouble() < b[number].toDouble();
    });
    return out;
}

QList<QVariantList> deriveDayGroups(Session& s, const QDate& day) {
    // UNION ... ORDER BY 1, 2, 3: each company, kind and group once, NULL first
    using GroupKey = std::tuple<std::optional<double>, std::optional<QString>, std::optional<double>>;
    std::map<GroupKey, QVariantList> groups;
    const auto add = [&](const QVariant& company, const QVariant& kind, const QVariant& group) {
        const auto text = [](const QVariant& v) {
            return v.isValid() && !v.isNull() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        const auto number = [](const QVariant& v) {
            return v.isValid() && !v.isNull() ? std::optional<double>(v.toDouble()) : std::nullopt;
        };
        groups.try_emplace({number(company), text(kind), number(group)}, QVariantList{company, kind, group});
    };
    Sql& slaughtered = s.statement(kSlaughteredGroups);
    slaughtered.bind(1, storedDate(day));
    for (const QVariantList& row : readRows(slaughtered)) add(row[0], row[1], row[2]);
    const QList<QVariantList> settlements = s.dayRows(kDaySettlements, day);
    const QList<QVariantList> items = s.dayRows(kDayItems, day);
    const QList<QVariantList> species = s.dayRows(kSpeciesTable, day, speciesTable);
    const auto itemsOf = rowsBy(items, IT_ENTRY);
    const auto speciesAt = rowOf(species, ES_ID);
    for (const QVariantList& row : settlements) {
        const Cells st(row);
        if (!listed(st)) continue;
        QSet<double> seen;  // an invoice's items of one species name its group once
        for (qsizetype i : itemsOf.value(st.real(ST_ENTRY))) {
            const Cells item(items[i]);
            if (item.isNull(IT_SPECIES) || seen.contains(item.real(IT_SPECIES))) continue;
            seen.insert(item.real(IT_SPECIES));
            const auto sp = speciesAt.constFind(item.real(IT_SPECIES));
            if (sp != speciesAt.cend()) add(row[ST_COMPANY], row[ST_KIND], species[*sp][ES_GROUP]);
        }
    }
    QList<QVariantList> out;
    out.reserve(static_cast<qsizetype>(groups.size()));
    for (auto& [key, row] : groups) out << row;
    return out;
}


// The lists that read the day's species rows, each grouped as its query would group them.
enum class SpeciesList {
    Items,     // per entry invoice, order, producer and species, credit notes left out
    Orders,    // per entry invoice and order, whoever issued the producer invoices
    Schedule,  // per entry invoice and order, with the heads and the schedule's value per head
};

using Number = std::optional<double>;
// A group's key: the list's own key, then species, producer rate, discount, producer
// invoice, entry rate and gross value (and for the schedule heads, value and schedule).
// Groups come in the order SQL sorts them: by each term, NULL first.
using SpeciesGroup = std::array<Number, 11>;

qint64 keyOf(const Number& n) { return n ? std::llround(*n) : -1; }

// The rows of kDaySpeciesIcms of the entry invoices and kind, grouped for the list and
// filed under their key in group order; for the schedule, only the bulletin's group when
// grouped, each row once per schedule row of its order.
template <typename Key>
QMap<Key, QList<SpeciesRow>> speciesRows(SpeciesList list, const QList<QVariantList>& rows,
                                         const QSet<qint64>& entries, const QString& kind,
                                         Key (*fileUnder)(const SpeciesGroup&),
                                         const QHash<qint64, QList<Number>>& schedules = {},
                                         const std::optional<double>& grouped = {},
                                         const std::optional<double>& group = {}) {
    std::map<SpeciesGroup, Number> sums;  // SUM of the items' value: NULL when all are NULL
    const int own = list == SpeciesList::Items ? 1 : 0;  // the producer's place in the key
    for (const QVariantList& row : rows) {
        const Cells q(row);
        if (!entries.contains(key(q, SP_ENTRY)) || q.isNull(SP_COMPANY + 1) || q.text(SP_COMPANY + 1) != kind)
            continue;
        if (list == SpeciesList::Items && (q.isNull(SP_NOTE_KIND) || q.text(SP_NOTE_KIND) == QLatin1String("C")))
            continue;
        if (list == SpeciesList::Schedule &&
            !(grouped && (*grouped == 0 || (*grouped == 1 && group && !q.isNull(SP_GROUP) &&
                                            q.real(SP_GROUP) == *group))))
            continue;
        SpeciesGroup g{};
        int n = 0;
        g[n++] = opt(q, SP_ENTRY);
        g[n++] = opt(q, SP_ORDER);
        if (own) g[n++] = opt(q, SP_PRODUCER);
        for (int col : {SP_SPECIES, SP_PRODUCER_RATE, SP_DISCOUNT, SP_NFP_NUMBER, SP_ENTRY_RATE, SP_GROSS})
            g[n++] = opt(q, col);
        const Number value = opt(q, SP_VALUE);
        const auto add = [&](const SpeciesGroup& at) {
            Number& sum = sums[at];
            if (value) sum = sum.value_or(0.0) + *value;
        };
        if (list != SpeciesList::Schedule) {
            add(g);
            continue;
        }
        g[n++] = opt(q, SP_HEADS);
        g[n++] = value;
        for (const Number& perHead : schedules.value(key(q, SP_ORDER))) {
            g[n] = perHead;
            add(g);
        }
    }
    QMap<Key, QList<SpeciesRow>> out;
    for (const auto& [g, sum] : sums) {
        SpeciesRow r;
        r.species = keyOf(g[2 + own]);
        r.producerRate = g[3 + own];
        r.discount = g[4 + own];
        r.entryRate = g[6 + own];
        r.gross = g[7 + own];
        r.value = sum;
        if (list == SpeciesList::Schedule) {
            r.heads = g[8];
            r.schedule = g[10].value_or(0.0);
        }
        out[fileUnder(g)].push_back(r);
    }
    return out;
}

// The schedule rows of the orders of the day's entry invoices.
QHash<qint64, QList<Number>> dayOrderSchedules(Session& s, const QDate& day) {
    QHash<qint64, QList<Number>> out;
    for (const QVariantList& row : s.dayRows(kDayOrderSchedules, day)) {
        const Cells q(row);
        if (!q.isNull(0)) out[q.integer(0)].push_back(opt(q, 1));
    }
    return out;
}

// The gross value settled for each of the day's entry invoices (a NULL value adds nothing).
QHash<qint64, double> daySettled(Session& s, const QDate& day) {
    QHash<qint64, double> out;
    for (const QVariantList& row : s.dayRows(kDaySettlements, day)) {
        const Cells st(row);
        if (!st.isNull(ST_ENTRY)) out[st.integer(ST_ENTRY)] += nz(st, ST_GROSS);
    }
    return out;
}

// The totals of a species ICMS query over its rows: the stated ICMS, the ICMS less the
// schedule's discount (each term rounded to cents), the first row's entry rate over the
// settlement's gross value and, with the schedule, the first row's value per head times
// the heads of its species.
struct SpeciesIcms {
    bool found = false;
    double icmsTotal = 0;
    double icmsWithDiscount = 0;
    double entryIcms = 0;
    double scheduleBase = 0;
};

SpeciesIcms summarise(const QList<SpeciesRow>& rows) {
    SpeciesIcms r;
    if (rows.isEmpty()) return r;
    r.found = true;
    QHash<qint64, double> headsPerSpecies;
    for (const SpeciesRow& row : rows) {
        if (row.value && row.producerRate) {
            const double icms = *row.value * *row.producerRate / 100.0;
            r.icmsTotal += icms;
            if (row.discount) r.icmsWithDiscount += core::roundHalfAway(icms - icms * *row.discount / 100.0, 2);
        }
        if (row.heads) headsPerSpecies[row.species] += *row.heads;
    }
    const SpeciesRow& first = rows.first();
    if (first.entryRate && first.gross) r.entryIcms = core::roundHalfAway(*first.entryRate * *first.gross / 100.0, 2);
    r.scheduleBase = first.schedule * headsPerSpecies.value(first.species);
    return r;
}

Key4 itemKey(const SpeciesGroup& g) { return {keyOf(g[0]), keyOf(g[1]), keyOf(g[2]), keyOf(g[3])}; }
Key3 invoiceOrderKey(const SpeciesGroup& g) { return {keyOf(g[0]), keyOf(g[1]), 0}; }

// Lookups of the routines, prepared once per session.
const char* const kBulletinExists = "SELECT 1 FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1";
// On a server many sessions write at once (the file has one writer at a time): a routine
// holds what it numbers or replaces until it commits, so that two sessions never give two
// bulletins one number nor leave one bulletin the rows of both. The other waits (at most
// the lock timeout, then ORA-00054).
const char* const kHoldCompany = "SELECT 1 FROM \"KAVRO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = ?1 FOR UPDATE";
const char* const kHoldBulletin = "SELECT 1 FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1 FOR UPDATE";
const char* const kCompanyState = "SELECT UF FROM \"KAVRO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = ?1";
const char* const kGroupName = "SELECT DESCRICAO FROM \"KAVRO_PEC.GRUPO_ESPECIE\" WHERE ID_GRUPO_ESPECIE = ?1";
const char* const kBulletinsOfDay =
    "SELECT COUNT(1) FROM \"KAVRO_PEC.BOLETIM_ABATE\" B, \"KAVRO_PEC.GRUPO_ESPECIE\" GE"
    " WHERE B.ID_GRUPO_ESPECIE = GE.ID_GRUPO_ESPECIE AND B.DATA BETWEEN ?1 AND ?1"
    "   AND B.CODIGO_EMPRESA = ?2";

// The first column of a kept lookup's first row for one argument (invalid when none).
template <typename Arg>
QVariant lookUp(Sql& q, const Arg& arg) {
    Use use(q);
    return q.bind(1, arg).scalar();
}

// Generation: the day's bulletins of a company and kind, the next number of a series, a
// new bulletin.
const char* const kDayBulletins =
    "SELECT ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE FROM \"KAVRO_PEC.BOLETIM_ABATE\""
    " WHERE CODIGO_EMPRESA = ?1 AND DATA = ?2 AND COALESCE(TIPO_ABATE, 'P') = ?3";
const char* const kNextBulletinNumber =
    "SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM \"KAVRO_PEC.BOLETIM_ABATE\""
    " WHERE CODIGO_EMPRESA = ?1 AND ANO = ?2 AND COALESCE(TIPO_ABATE, 'P') = ?3"
    "   AND (?5 = 0 OR ID_GRUPO_ESPECIE = ?4)";
const char* const kInsertBulletin =
    "INSERT INTO \"KAVRO_PEC.BOLETIM_ABATE\" (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO,"
    " ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE, TIPO_ABATE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";

QString kindArg(const QVariant& kind) {
    const QString k = textArg(kind).trimmed().toUpper();
    if (k == QLatin1String("P") || k == QLatin1String("T")) return k;
    raiseApplicationError(20003, message(QT_TRANSLATE_NOOP("erpdb::Messages",
                                                           "Tipo de abate inválido: '%1' (informe P para abate "
                                                           "próprio ou T para abate de terceiros)."))
                                     .arg(textArg(kind)));
}

}  // namespace

QList<QVariantList> daySpeciesGroups(Session& session, const QDate& day) {
    return session.dayRows(kDayGroups, day, deriveDayGroups);
}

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

QList<CreatedBulletin> generateBulletins(Session& session, const QDate& day, qint64 company,
                                         bool grouped, const QString& kind,
                                         const QList<QVariantList>& dayGroups,
                                         const std::function<qint64()>& nextId,
                                         const std::function<void()>& wrote) {
    const QString from = storedDate(day);

    QList<qint64> groups;  // in order, once each
    for (const QVariantList& r : dayGroups) {
        if (r[0].isValid() && r[0].toDouble() == double(company) && r[1].toString() == kind && r[2].isValid())
            groups.push_back(std::llround(r[2].toDouble()));
    }
    QSet<qint64> existingGroups;
    bool dayCovered = false;  // an existing bulletin for the whole day
    {
        Use use(session.statement(kDayBulletins));
        Sql& q = *use;
        q.bind(1, company).bind(2, from).bind(3, kind);
        while (q.step()) {
            existingGroups.insert(q.integer(0));
            if (q.isNull(1) || q.integer(1) != 1) dayCovered = true;
        }
    }
    if (groups.isEmpty()) {
        if (!existingGroups.isEmpty()) return {};
        const char* const sentence =
            kind == QLatin1String("P")
                ? QT_TRANSLATE_NOOP("erpdb::Messages", "Não há abate próprio da empresa %1 em %2 para gerar o boletim de abate.")
                : QT_TRANSLATE_NOOP("erpdb::Messages",
                                    "Não há abate de terceiros da empresa %1 em %2 para gerar o boletim de abate.");
        raiseApplicationError(20001, message(sentence).arg(company).arg(day.toString(QStringLiteral("dd/MM/yyyy"))));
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
    Use nextUse(session.statement(kNextBulletinNumber)), insUse(session.statement(kInsertBulletin));
    Sql &next = *nextUse, &ins = *insUse;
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
        raiseApplicationError(20002, message(QT_TRANSLATE_NOOP("erpdb::Messages", "Data do boletim de abate não informada.")));
    const QString k = kindArg(kind);
    const auto c = numberArg(company);
    const auto g = numberArg(grouped);
    beginDayRows();
    const QList<QVariantList> dayGroups = daySpeciesGroups(*this, dt.date());
    QList<CreatedBulletin> created;
    atomically(driver_, QStringLiteral("erpdb_gerar"), [&] {
        if (!file_ && c) lookUp(statement(kHoldCompany), std::llround(*c));
        created = generateBulletins(
            *this, dt.date(), c ? std::llround(*c) : 0, g && *g == 1, k, dayGroups,
            [this] { return nextValue(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE")); },
            [this] { wrote(); });
    });
    driver_.commit();
    keepDayRows();
    return static_cast<int>(created.size());
}

// ---- printed bulletin rows ---------------------------------------------------------------------

int Session::relatorioBoletimAbate(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                   const QVariant& group, const QVariant& grouped, const QVariant& kind) {
    const auto id = numberArg(bulletin);
    if (!id || !lookUp(statement(kBulletinExists), std::llround(*id)).isValid()) return 0;
    const qint64 bulletinId = std::llround(*id);
    beginDayRows();
    const auto c = numberArg(company);
    const auto g = numberArg(group);
    const auto flag = numberArg(grouped);
    const QString k = textArg(kind);
    const DayBounds dayB = dayBounds(day);

    QString uf, groupName;
    if (c) uf = textArg(lookUp(statement(kCompanyState), *c));
    if (g) groupName = textArg(lookUp(statement(kGroupName), *g)).left(30);

    struct Row {
        QString locality, species;
        double heads = 0, value = 0, weight = 0, credit = 0;
    };
    QList<Row> rows;
    if (dayB.valid && !uf.isEmpty() && !k.isEmpty()) {
        struct Item {
            qint64 entry, order, producer, species;
            QString name;
            double heads, rate, total, credit, weight;
            bool special;
        };
        QMap<QString, Row> sameState, otherState;
        QSet<QByteArray> sameItems;  // the same-state list's items, each counted once
        QList<Item> others;
        QHash<QByteArray, qsizetype> otherItems;  // an item's place in others: its lots' weights add up
        QSet<qint64> otherEntries;
        for (const QVariantList& row : dayRows(kDayEntryItems, dayB.day, EI_COMPANY, c, k, deriveEntryItems)) {
            const Cells items(row);
            if (items.isNull(EI_FARM_UF) || !ofBulletin(items, EI_COMPANY, c, k, flag, g)) continue;
            if (items.text(EI_FARM_UF) == uf) {
                Row& r = sameState[items.text(EI_SPECIES_NAME)];
                r.locality = QStringLiteral("DE");
                r.species = items.text(EI_SPECIES_NAME);
                r.weight += nz(items, EI_WEIGHT);
                const QByteArray item = rowKey(items, {EI_ENTRY, EI_GROUP_NAME, EI_SPECIES_NAME, EI_HEADS, EI_UNIT,
                                                    EI_RATE, EI_TOTAL});
                if (!sameItems.contains(item)) {
                    sameItems.insert(item);
                    r.heads += nz(items, EI_HEADS);
                    r.value += nz(items, EI_TOTAL);
                    r.credit += nz(items, EI_TOTAL) * nz(items, EI_RATE) / 100.0;
                }
            } else if (!items.isNull(EI_PRODUCER)) {
                const QByteArray item =
                    rowKey(items, {EI_ENTRY, EI_NUMBER, EI_GROUP_NAME, EI_SPECIES, EI_SPECIES_NAME, EI_HEADS, EI_UNIT,
                                    EI_RATE, EI_ORDER, EI_SPECIAL, EI_TOTAL, EI_ICMS_ORIGIN, EI_PROPERTY, EI_PRODUCER});
                const auto at = otherItems.constFind(item);
                if (at != otherItems.constEnd()) {
                    others[*at].weight += nz(items, EI_WEIGHT);
                    continue;
                }
                otherItems.insert(item, others.size());
                others.push_back({items.integer(EI_ENTRY), key(items, EI_ORDER), items.integer(EI_PRODUCER),
                                  key(items, EI_SPECIES), items.text(EI_SPECIES_NAME), nz(items, EI_HEADS),
                                  nz(items, EI_RATE), nz(items, EI_TOTAL),
                                  nz(items, EI_TOTAL) * nz(items, EI_RATE) / 100.0, nz(items, EI_WEIGHT),
                                  nz(items, EI_SPECIAL) != 0});
                otherEntries.insert(items.integer(EI_ENTRY));
            }
        }
        // Other states: each item's taxed value and credit as the pre-printed sheet has them.
        QMap<Key4, QList<SpeciesRow>> icms;
        if (!otherEntries.isEmpty())
            icms = speciesRows<Key4>(SpeciesList::Items, dayRows(kDaySpeciesIcms, dayB.day, SP_COMPANY, c, k, deriveSpeciesIcms),
                                     otherEntries, k, itemKey);
        for (const Item& it : others) {
            const SpeciesIcms s = summarise(icms.value({it.entry, it.order, it.producer, it.species}));
            const double taxed = it.total + s.icmsTotal;
            const double ceiling = it.rate * taxed / 100.0;
            double credit = s.found ? (it.special ? s.icmsTotal : s.icmsWithDiscount) : it.credit;
            if (ceiling < credit) credit = ceiling;
            Row& r = otherState[it.name];
            r.locality = QStringLiteral("FE");
            r.species = it.name;
            r.heads += it.heads;
            r.value += taxed;
            r.weight += it.weight;
            r.credit += credit;
        }
        for (const Row& r : sameState) rows.push_back(r);
        for (const Row& r : otherState) rows.push_back(r);
    }

    atomically(driver_, QStringLiteral("erpdb_rel_boletim"), [&] {
        if (!file_) lookUp(statement(kHoldBulletin), bulletinId);
        Use delUse(statement(kDeletePrinted));
        (*delUse).bind(1, bulletinId).run();
        Use insUse(statement(kInsertPrinted));
        Sql& ins = *insUse;
        for (const Row& r : rows) {
            ins.bind(1, bulletinId);
            ins.bind(2, r.locality).bind(3, groupName).bind(4, r.species.left(30));
            ins.bind(5, cleanAmount(r.heads));
            ins.bind(6, cleanAmount(r.heads > 0 ? r.value / r.heads : 0.0));
            ins.bind(7, cleanAmount(r.value)).bind(8, cleanAmount(r.weight)).bind(9, cleanAmount(r.credit));
            ins.run();
            wrote();
        }
    });
    driver_.commit();
    keepDayRows();
    return static_cast<int>(rows.size());
}

// ---- statement rows ----------------------------------------------------------------------------------

int Session::relatorioDemonstIcms(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                  const QVariant& group, const QVariant& uf, const QVariant& grouped,
                                  const QVariant& kind) {
    const auto id = numberArg(bulletin);
    if (!id || !lookUp(statement(kBulletinExists), std::llround(*id)).isValid()) return 0;
    const qint64 bulletinId = std::llround(*id);
    beginDayRows();
    const auto c = numberArg(company);
    const auto g = numberArg(group);
    const auto flag = numberArg(grouped);
    const QString k = textArg(kind);
    const QString state = textArg(uf);
    const DayBounds dayB = dayBounds(day);

    bool buffalo = false;
    if (g) buffalo = textArg(lookUp(statement(kGroupName), *g)) == QLatin1String("BUBALINOS");
    // The statement counts the company's bulletins of the period; the server's period is
    // the bulletin's day.
    qint64 bulletinsInPeriod = 0;
    if (dayB.valid && c) {
        Sql& q = statement(kBulletinsOfDay);
        Use use(q);
        bulletinsInPeriod = static_cast<qint64>(q.bind(1, dayB.from).bind(2, *c).scalar().toDouble());
    }

    struct Row {
        QDateTime dataIcms;
        QString especie, serieIcms, documento, cidade, uf, serie;
        double base = 0, rate = 0, paid = 0, operation = 0, incident = 0, credit = 0;
        QVariant numberNfe;
    };
    QList<Row> rows;
    if (dayB.valid && !state.isEmpty() && !k.isEmpty()) {
        // The invoices, then what their rows look up, each in one query.
        struct Invoice {
            qint64 entry, order, farm, producer;
            QVariant numberNfe;
            QString serie, cidadeIcms, especieIcms, documentoIcms, serieIcms, uf;
            QDateTime dataIcms;
            double rate, icmsOrigem, base, aliquota, credited;
            bool complement, special;
            bool hasSerieIcms, hasCidadeIcms, hasEspecieIcms, hasDocumentoIcms, hasDataIcms;
        };
        enum { SEQ, NFE, SERIE, ALIQ, FARM, COMPL, ORDER, ICMS_ORIGEM, DATA_ICMS, CIDADE_ICMS, ESPECIE_ICMS,
               DOCUMENTO_ICMS, SERIE_ICMS, PRODUCER, REGIME, UF, BASE, ALIQUOTA, CREDITADO, FARM_UF, COMPANY,
               COMPLEMENT_ROW = COMPANY + 3 };
        static_assert(COMPANY == kComplementCompany && int(PRODUCER) == int(EI_PRODUCER) && int(REGIME) == int(EI_SPECIAL));
        // The bulletin's rows from other states, each once, in invoice number order.
        QList<QVariantList> picked;
        QSet<QByteArray> seen;
        // The settled invoices in this layout (those with a supplier), then the complements.
        QList<QVariantList> invoiceRows;
        for (const QVariantList& item : dayRows(kDayEntryItems, dayB.day, EI_COMPANY, c, k, deriveEntryItems)) {
            // only the bulletin's rows from other states are laid out (the test below, early)
            const Cells cells(item);
            if (cells.isNull(EI_PRODUCER) || cells.isNull(EI_FARM_UF) || cells.text(EI_FARM_UF) == state ||
                !ofBulletin(cells, EI_COMPANY, c, k, flag, g))
                continue;
            QVariantList row = item.mid(EI_ENTRY, EI_FARM_UF - EI_ENTRY);
            row << QVariant() << 0 << 0 << 0 << item[EI_FARM_UF] << item[EI_COMPANY] << item[EI_KIND]
                << item[EI_GROUP] << 0;
            invoiceRows << row;
        }
        invoiceRows += dayRows(kStatementComplements, dayB.day, kComplementCompany, c, k);
        for (const QVariantList& row : std::as_const(invoiceRows)) {
            const Cells r(row);
            if (r.isNull(FARM_UF) || r.text(FARM_UF) == state) continue;
            const bool ofThis = r.integer(COMPLEMENT_ROW) == 1
                                    ? c && !r.isNull(COMPANY) && r.real(COMPANY) == *c
                                    : ofBulletin(r, COMPANY, c, k, flag, g);
            if (!ofThis) continue;
            const QByteArray distinct = rowKey(r, {SEQ, NFE, SERIE, ALIQ, FARM, COMPL, ORDER, ICMS_ORIGEM, DATA_ICMS,
                                                   CIDADE_ICMS, ESPECIE_ICMS, DOCUMENTO_ICMS, SERIE_ICMS, PRODUCER,
                                                   REGIME, UF, BASE, ALIQUOTA, CREDITADO});
            if (seen.contains(distinct)) continue;
            seen.insert(distinct);
            picked << row;
        }
        std::stable_sort(picked.begin(), picked.end(), [](const QVariantList& a, const QVariantList& b) {
            const bool an = !a[NFE].isValid(), bn = !b[NFE].isValid();
            if (an != bn) return bn;
            if (!an && a[NFE].toDouble() != b[NFE].toDouble()) return a[NFE].toDouble() < b[NFE].toDouble();
            return a[SEQ].toDouble() < b[SEQ].toDouble();
        });
        QList<Invoice> invoices;
        QSet<qint64> orders, entries;
        {
            for (const QVariantList& row : picked) {
                const Cells inv(row);
                Invoice i;
                i.entry = key(inv, SEQ);
                i.order = static_cast<qint64>(std::llround(nz(inv, ORDER)));
                i.farm = key(inv, FARM);
                i.producer = key(inv, PRODUCER);
                i.numberNfe = inv.value(NFE);
                i.serie = inv.isNull(SERIE) ? QStringLiteral("NFF2") : inv.text(SERIE);
                i.hasCidadeIcms = !inv.isNull(CIDADE_ICMS);
                i.cidadeIcms = inv.text(CIDADE_ICMS);
                i.hasEspecieIcms = !inv.isNull(ESPECIE_ICMS);
                i.especieIcms = inv.text(ESPECIE_ICMS);
                i.hasDocumentoIcms = !inv.isNull(DOCUMENTO_ICMS);
                i.documentoIcms = inv.text(DOCUMENTO_ICMS);
                i.hasSerieIcms = !inv.isNull(SERIE_ICMS);
                i.serieIcms = inv.text(SERIE_ICMS);
                i.hasDataIcms = !inv.isNull(DATA_ICMS);
                i.dataIcms = toDateTime(inv.value(DATA_ICMS));
                i.uf = inv.text(UF);
                i.rate = nz(inv, ALIQ);
                i.icmsOrigem = nz(inv, ICMS_ORIGEM);
                i.base = nz(inv, BASE);
                i.aliquota = nz(inv, ALIQUOTA);
                i.credited = nz(inv, CREDITADO);
                i.complement = nz(inv, COMPL) != 0;
                i.special = nz(inv, REGIME) != 0;
                invoices.push_back(i);
                orders.insert(i.order);
                entries.insert(i.entry);
            }
        }
        QMap<Key3, ProducerInvoices> nfps;
        if (!orders.isEmpty()) nfps = producerInvoices(dayRows(kProducerInvoices, dayB.day, kProducerInvoiceCompany, c, k, deriveProducerInvoices), orders, k);
        QMap<Key3, QList<SpeciesRow>> plainRows, scheduleRows;
        static const QHash<qint64, double> noValues;
        const QHash<qint64, double>* settled = &noValues;
        if (!entries.isEmpty()) {
            const QList<QVariantList> species = dayRows(kDaySpeciesIcms, dayB.day, SP_COMPANY, c, k, deriveSpeciesIcms);
            if (!buffalo) plainRows = speciesRows<Key3>(SpeciesList::Orders, species, entries, k, invoiceOrderKey);
            if (buffalo || bulletinsInPeriod > 1)
                scheduleRows = speciesRows<Key3>(SpeciesList::Schedule, species, entries, k, invoiceOrderKey,
                                                 dayValue(kDayScheduleRows, dayB.day, dayOrderSchedules), flag, g);
            settled = &dayValue(kDaySettled, dayB.day, daySettled);
        }

        for (const Invoice& i : invoices) {
            Row r;
            r.numberNfe = i.numberNfe;
            r.serie = i.serie;
            const ProducerInvoices p = nfps.value({i.order, i.producer, i.farm});
            r.serieIcms = (i.hasSerieIcms ? i.serieIcms : p.serie).left(3);
            r.cidade = i.hasCidadeIcms ? i.cidadeIcms : p.city;
            if (i.complement) {
                // The complement invoice is its own proof: its tax record gives the figures.
                r.dataIcms = dayB.day.startOfDay();
                r.especie = QStringLiteral("NFC");
                r.documento = i.numberNfe.isValid() ? QString::number(std::llround(i.numberNfe.toDouble())) : QString();
                r.uf = i.uf;
                r.base = i.base;
                r.rate = i.aliquota;
                r.paid = r.incident = r.credit = i.credited;
                r.operation = 0;
            } else {
                r.dataIcms = i.hasDataIcms ? i.dataIcms : p.emission;
                r.especie = i.hasEspecieIcms ? i.especieIcms : QStringLiteral("NFP");
                r.documento = i.hasDocumentoIcms ? i.documentoIcms : p.numbers;
                r.uf = p.uf;
                // The species figures exist only for a row whose producer invoices were found
                // (their state selects the schedule).
                const Key3 k3{i.entry, i.order, 0};
                const bool looked = !p.uf.isEmpty();
                const SpeciesIcms plain = looked ? summarise(plainRows.value(k3)) : SpeciesIcms{};
                const SpeciesIcms schedule = looked ? summarise(scheduleRows.value(k3)) : SpeciesIcms{};
                const SpeciesIcms& rowQuery = buffalo ? schedule : plain;
                r.base = bulletinsInPeriod <= 1 ? p.totalBase : schedule.scheduleBase;
                r.rate = p.rate;
                double credit;
                if (i.special)
                    credit = rowQuery.icmsTotal;
                else if (buffalo)
                    credit = schedule.icmsWithDiscount;
                else if (bulletinsInPeriod > 1)
                    credit = i.icmsOrigem;
                else
                    credit = plain.icmsWithDiscount;
                r.paid = credit;
                if (rowQuery.entryIcms < credit) credit = rowQuery.entryIcms;
                r.credit = credit;
                r.operation = settled->value(i.entry);
                r.incident = i.rate * r.operation / 100.0;
            }
            rows.push_back(r);
        }
    }

    atomically(driver_, QStringLiteral("erpdb_rel_demonst"), [&] {
        if (!file_) lookUp(statement(kHoldBulletin), bulletinId);
        Use delUse(statement(kDeleteStatement));
        (*delUse).bind(1, bulletinId).run();
        Use insUse(statement(kInsertStatement));
        Sql& ins = *insUse;
        for (const Row& r : rows) {
            ins.bind(1, bulletinId);
            ins.bind(2, storedOrNull(r.dataIcms)).bind(3, r.especie).bind(4, r.serieIcms);
            ins.bind(5, r.documento).bind(6, r.cidade.left(60)).bind(7, r.uf);
            ins.bind(8, cleanAmount(r.base)).bind(9, cleanAmount(r.rate)).bind(10, cleanAmount(r.paid));
            ins.bind(11, r.numberNfe).bind(12, r.serie.left(5)).bind(13, cleanAmount(r.operation));
            ins.bind(14, cleanAmount(r.incident)).bind(15, cleanAmount(r.credit)).run();
            wrote();
        }
    });
    driver_.commit();
    keepDayRows();
    return static_cast<int>(rows.size());
}

}  // namespace erpdb
