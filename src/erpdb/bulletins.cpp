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
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/sql.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

namespace {

// The day's rows are read once for every company and kind (?1/?2 the day's bounds); each
// bulletin's routine picks its own from them (Session::dayValue): a day's bulletins are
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
    "       CID.ID_CIDADE, CID.UF, FORN.ID_ENTIDADE, ENT.REGIME_ESPECIAL, CID.DESCRICAO"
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
    ST_ORDER, ST_COMPANY, ST_KIND, ST_PROPERTY, ST_CEP, ST_CITY, ST_FARM_UF, ST_PRODUCER, ST_SPECIAL, ST_CITY_NAME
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
// without items). A producer invoice counts for the entry invoices of its own farm, so its
// farm's city is the one those found (dayProducerNotes).
const char* const kDayProducerNotes =
    "SELECT NFP.ID_NOTA_FISCAL_PRODUTOR, NFP.ID_ORDEM_COMPRA_GADO, NFP.ID_ENTIDADE, NFP.ID_PROPRIEDADE_RURAL,"
    "       NFP.NUMERO_NOTA_FISCAL_PRODUTOR, NFP.DATA_EMISSAO, NFP.SERIE, NFP.ALIQUOTA_ICMS, NFP.VALOR_TOTAL,"
    "       NFP.VALOR_ICMS, INFP.ID_NOTA_FISCAL_PRODUTOR, INFP.ID_ESPECIE_GADO, INFP.VALOR, INFP.QUANTIDADE"
    "  FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP"
    "  LEFT JOIN \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" INFP"
    "         ON INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR"
    " WHERE NFP.ID_ORDEM_COMPRA_GADO IN (SELECT AC.ID_ORDEM_COMPRA_GADO"
    "         FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF, \"KAVRO_PEC.ACERTO\" AC"
    "        WHERE ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND AC.ID_ACERTO = ANF.ID_ACERTO"
    "          AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2)";
enum NoteColumn {
    NF_ID, NF_ORDER, NF_ENTITY, NF_FARM, NF_NUMBER, NF_EMISSION, NF_SERIE, NF_RATE, NF_TOTAL, NF_ICMS, NF_ITEM,
    NF_SPECIES, NF_VALUE, NF_HEADS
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


// The tax schedule's value per head of every item of the orders of the day's entry
// invoices (an order's schedule rows multiply its species rows, as a join would).
const char* const kDayOrderSchedules =
    "SELECT IO.ID_ORDEM_COMPRA_GADO, IO.VALOR_PAUTA FROM \"KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO\" IO"
    " WHERE IO.ID_ORDEM_COMPRA_GADO IN (SELECT ACE.ID_ORDEM_COMPRA_GADO"
    "         FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF, \"KAVRO_PEC.ACERTO\" ACE"
    "        WHERE ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND ACE.ID_ACERTO = ANF.ID_ACERTO"
    "          AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2)";

// The statement's complement invoices of the day, through their tax record, with the
// invoice's own company. Columns: see ComplementColumn.
const char* const kStatementComplements =
    "SELECT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.SERIE, NE.ALIQUOTA_ICMS, NE.ID_PROPRIEDADE_RURAL,"
    "       NE.COMPLEMENTO, CID.DESCRICAO, ENT.ID_ENTIDADE, ENT.REGIME_ESPECIAL, CID.UF, T.BASE_CALCULO, T.ALIQUOTA,"
    "       T.IMPOSTO_CREDITADO, NE.CODIGO_EMPRESA"
    "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE, \"KAVRO_FIN.CIDADE\" CID, \"KAVRO_FIN.CEP\" CEP,"
    "       \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD, \"KAVRO_VEN.ENTIDADE\" ENT,"
    "       \"KAVRO_MAT.FORNECEDOR\" FORN, \"KAVRO_MAT.TRIBUTACAO_ENTRADA\" T"
    " WHERE NE.CODIGO_FORNECEDOR = FORN.CODIGO_FORNECEDOR AND FORN.ID_ENTIDADE = ENT.ID_ENTIDADE"
    "   AND NE.ID_PROPRIEDADE_RURAL = PPD.ID_PROPRIEDADE_RURAL AND PPD.CEP = CEP.CEP"
    "   AND CEP.CODIGO_CIDADE = CID.ID_CIDADE"
    "   AND NE.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA"
    "   AND NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2"
    "   AND NE.COMPLEMENTO = 1 AND T.CODIGO_TIPO_IMPOSTO = 1 AND NE.TIPO IS NULL";
enum ComplementColumn {
    CP_ENTRY, CP_NUMBER, CP_SERIE, CP_RATE, CP_FARM, CP_COMPLEMENT, CP_CITY, CP_PRODUCER, CP_SPECIAL, CP_UF, CP_BASE,
    CP_TAX_RATE, CP_CREDITED, CP_COMPANY
};

// Replacing a bulletin's printed rows and statement rows; their keys (?1) come from the
// sequences the grids use.
const char* const kDeletePrinted = "DELETE FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1";
const char* const kPrintedSequence = "KAVRO_PEC.SQ_REL_BOLETIM_ABATE";
const char* const kInsertPrinted =
    "INSERT INTO \"KAVRO_PEC.REL_BOLETIM_ABATE\" (ID_REL_BOLETIM_ABATE, ID_BOLETIM_ABATE, LOCALIDADE_UF,"
    " DESCRICAO_ESPECIE_GRUPO, DESCRICAO_ESPECIE_GADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PESO,"
    " VALOR_CREDITO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
const char* const kDeleteStatement = "DELETE FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" WHERE ID_BOLETIM_ABATE = ?1";
const char* const kStatementSequence = "KAVRO_PEC.SQ_REL_DEMONSTRATIVO_ICMS";
const char* const kInsertStatement =
    "INSERT INTO \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" (ID_REL_DEMONSTRATIVO_ICMS, ID_BOLETIM_ABATE, DATA_ICMS,"
    " ESPECIE_ICMS, SERIE_ICMS, DOCUMENTO_ICMS, CIDADE_ICMS, UF, BASE_CALCULO, ALIQUOTA_ICMS, ICMS_PAGO,"
    " NUMERO_NFE, SERIE, VALOR_OPERACAO, ICMS_INCIDENTE, CONTA_GRAFICA)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

// ---- the day's rows, read into their own types ----------------------------------------------

using Num = std::optional<double>;
using Text = std::optional<QString>;
// A date column: NULL is empty; a value that is no date stays as an invalid date-time.
using Date = std::optional<QDateTime>;

bool nullCell(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The cells of a statement's current row as the routines take them: numbers as doubles.
Num num(const Sql& q, int col) { return q.number(col); }
Text text(const Sql& q, int col) {
    const QVariant v = q.value(col);
    return nullCell(v) ? Text() : Text(v.toString());
}
Date date(const Sql& q, int col) {
    const QVariant v = q.value(col);
    return nullCell(v) ? Date() : Date(toDateTime(v));
}
bool found(const Sql& q, int col) { return !q.isNull(col); }

double nz(const Num& n) { return n.value_or(0.0); }
// A key of the lists a routine fills and looks up: NULL apart from every value.
qint64 keyOf(const Num& n) { return n ? std::llround(*n) : -1; }
// Equal and both not NULL, as a join condition.
bool same(const Num& a, const Num& b) { return a && b && *a == *b; }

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

// The rows of a query, each in its place for good: the lists joined from them point to them.
template <typename Row>
using Rows = std::deque<Row>;

// Every row of a bound statement.
template <typename Row>
Rows<Row> readAll(Sql& q, Row (*read)(const Sql&)) {
    Rows<Row> rows;
    while (q.step()) rows.push_back(read(q));
    return rows;
}

// Every row of a kept query whose ?1 and ?2 are the day's bounds.
template <typename Row>
Rows<Row> readDay(Session& s, const char* sql, const QDate& day, Row (*read)(const Sql&)) {
    Use use(s.statement(sql));
    (*use).bind(1, storedDate(day)).bind(2, storedDate(day.addDays(1)));
    return readAll(*use, read);
}

// A farm as a row joined to it finds it: its id when the farm is found, its postal code's
// city and the city's name and state when found.
struct FarmCity {
    Num property;
    bool cepFound = false;
    Num city;
    Text cityName, uf;

    // Farm, postal code and city all found.
    bool found() const { return property && cepFound && city; }
};

struct Settlement {
    Num entry, number;
    Text serie;
    Num entryRate, farm, complement;
    bool typed = false;  // the entry invoice has a type (not a plain purchase)
    Text noteKind;
    Num settlement, cancelled, icmsOrigin;
    Date icmsDate;
    Text icmsCity, icmsKind, icmsDocument, icmsSerie;
    Num gross, order, company;
    Text kind;
    FarmCity farmCity;  // of farm
    Num producer, special;
};

Settlement readSettlement(const Sql& q) {
    return {.entry = num(q, ST_ENTRY), .number = num(q, ST_NUMBER), .serie = text(q, ST_SERIE),
            .entryRate = num(q, ST_ENTRY_RATE), .farm = num(q, ST_FARM), .complement = num(q, ST_COMPLEMENT),
            .typed = found(q, ST_TIPO), .noteKind = text(q, ST_NOTE_KIND), .settlement = num(q, ST_SETTLEMENT),
            .cancelled = num(q, ST_CANCELLED), .icmsOrigin = num(q, ST_ICMS_ORIGIN), .icmsDate = date(q, ST_ICMS_DATE),
            .icmsCity = text(q, ST_ICMS_CITY), .icmsKind = text(q, ST_ICMS_KIND),
            .icmsDocument = text(q, ST_ICMS_DOCUMENT), .icmsSerie = text(q, ST_ICMS_SERIE), .gross = num(q, ST_GROSS),
            .order = num(q, ST_ORDER), .company = num(q, ST_COMPANY), .kind = text(q, ST_KIND),
            .farmCity = {.property = num(q, ST_PROPERTY), .cepFound = found(q, ST_CEP), .city = num(q, ST_CITY),
                         .cityName = text(q, ST_CITY_NAME), .uf = text(q, ST_FARM_UF)},
            .producer = num(q, ST_PRODUCER), .special = num(q, ST_SPECIAL)};
}

// A settlement the day's lists take: not cancelled (NULL counts as cancelled), of a plain
// entry invoice (no complement, no type), with its order found.
bool listed(const Settlement& st) {
    return st.cancelled && *st.cancelled != 1 && st.complement && *st.complement == 0 && !st.typed && st.order;
}

struct Lot {
    Num settlement, order, species, weight;
};
Lot readLot(const Sql& q) {
    return {num(q, LOT_SETTLEMENT), num(q, LOT_ORDER), num(q, LOT_SPECIES), num(q, LOT_WEIGHT)};
}

struct Item {
    Num entry, species, heads, unit, rate, total;
};
Item readItem(const Sql& q) {
    return {num(q, IT_ENTRY), num(q, IT_SPECIES), num(q, IT_HEADS), num(q, IT_UNIT), num(q, IT_RATE), num(q, IT_TOTAL)};
}

struct ProducerNote {
    Num id, order, entity, farm, number;
    Date emission;
    Text serie;
    Num rate, total, icms;
    bool hasItem = false;
    Num species, value, heads;
    FarmCity farmCity;  // of farm
};
ProducerNote readProducerNote(const Sql& q) {
    return {.id = num(q, NF_ID), .order = num(q, NF_ORDER), .entity = num(q, NF_ENTITY), .farm = num(q, NF_FARM),
            .number = num(q, NF_NUMBER), .emission = date(q, NF_EMISSION), .serie = text(q, NF_SERIE),
            .rate = num(q, NF_RATE), .total = num(q, NF_TOTAL), .icms = num(q, NF_ICMS), .hasItem = found(q, NF_ITEM),
            .species = num(q, NF_SPECIES), .value = num(q, NF_VALUE), .heads = num(q, NF_HEADS), .farmCity = {}};
}

struct Species {
    Num id;
    Text name;
    Num group;       // the species' own group column
    Num groupFound;  // the group, when the group exists
    Text groupName;
};
Species readSpecies(const Sql& q) {
    return {num(q, ES_ID), text(q, ES_NAME), num(q, ES_GROUP), num(q, ES_GROUP_FOUND), text(q, ES_GROUP_NAME)};
}

struct Schedule {
    Num species;
    Text uf;
    Num discount;
};
Schedule readSchedule(const Sql& q) { return {num(q, PCG_SPECIES), text(q, PCG_UF), num(q, PCG_DISCOUNT)}; }

Rows<Settlement> daySettlements(Session& s, const QDate& day) {
    return readDay(s, kDaySettlements, day, readSettlement);
}
Rows<Lot> dayLots(Session& s, const QDate& day) { return readDay(s, kDayLots, day, readLot); }
Rows<Item> dayItems(Session& s, const QDate& day) { return readDay(s, kDayItems, day, readItem); }
Rows<ProducerNote> dayProducerNotes(Session& s, const QDate& day) {
    Rows<ProducerNote> notes = readDay(s, kDayProducerNotes, day, readProducerNote);
    QHash<double, FarmCity> farms;  // of the day's entry invoices
    for (const Settlement& st : s.dayValue(kDaySettlements, day, daySettlements))
        if (st.farm) farms.insert(*st.farm, st.farmCity);
    // A farm no entry invoice of the day names stays not found: its producer invoices match
    // no entry invoice.
    for (ProducerNote& nf : notes)
        if (nf.farm) nf.farmCity = farms.value(*nf.farm);
    return notes;
}

Rows<Species> speciesTable(Session& s, const QDate&) {
    Use use(s.statement(kSpeciesTable));
    return readAll(*use, readSpecies);
}
Rows<Schedule> scheduleTable(Session& s, const QDate&) {
    Use use(s.statement(kScheduleTable));
    return readAll(*use, readSchedule);
}

// The rows under each value of a key (NULL under none), in their order.
template <typename Row>
QHash<double, QList<const Row*>> rowsBy(const Rows<Row>& rows, Num Row::*key) {
    QHash<double, QList<const Row*>> at;
    for (const Row& r : rows)
        if (r.*key) at[*(r.*key)].push_back(&r);
    return at;
}

// The row of each value of a key (the first, should it repeat).
template <typename Row>
QHash<double, const Row*> rowOf(const Rows<Row>& rows, Num Row::*key) {
    QHash<double, const Row*> at;
    for (const Row& r : rows)
        if (r.*key && !at.contains(*(r.*key))) at.insert(*(r.*key), &r);
    return at;
}

// The rows of the day's lists per company and kind. A row of no company or no kind belongs
// to no bulletin.
using Owner = QPair<double, QString>;
template <typename Row>
using ByOwner = QHash<Owner, std::vector<Row>>;

template <typename Row>
void file(ByOwner<Row>& rows, const Settlement& st, const Row& row) {
    if (st.company && st.kind) rows[{*st.company, *st.kind}].push_back(row);
}

template <typename Row>
const std::vector<Row>& ownRows(const ByOwner<Row>& rows, const Num& company, const QString& kind) {
    static const std::vector<Row> none;
    if (!company) return none;
    const auto it = rows.constFind({*company, kind});
    return it == rows.cend() ? none : *it;
}

// What a bulletin takes of its company's and kind's rows: all when it is for the whole
// day, those of its species group when grouped.
bool ofGroup(const Num& rowGroup, const Num& grouped, const Num& group) {
    if (!grouped) return false;
    if (*grouped == 0) return true;
    return *grouped == 1 && group && same(rowGroup, group);
}

// ---- the day's lists, joined from the day's reads ----------------------------------------

// The day's entry-invoice items of both origins, one per item and slaughter-lot price of its
// species, of listed settlements whose farm's city is found and whose species' group exists:
// the settlement (the supplier's entity, the ICMS proof, the farm's state, the company and
// kind), the item, its species and the lot's weight. The printed rows and the statement
// read them each their own way.
struct EntryItem {
    const Settlement* st;
    const Item* item;
    const Species* species;
    const Lot* lot;
};
const char* const kDayEntryItems = "day entry items";

ByOwner<EntryItem> deriveEntryItems(Session& s, const QDate& day) {
    const auto& settlements = s.dayValue(kDaySettlements, day, daySettlements);
    const auto lotsOf = rowsBy(s.dayValue(kDayLots, day, dayLots), &Lot::settlement);
    const auto itemsOf = rowsBy(s.dayValue(kDayItems, day, dayItems), &Item::entry);
    const auto speciesAt = rowOf(s.dayValue(kSpeciesTable, day, speciesTable), &Species::id);
    ByOwner<EntryItem> out;
    for (const Settlement& st : settlements) {
        if (!listed(st) || !st.farmCity.found() || !st.settlement || !st.entry) continue;
        const auto settlementLots = lotsOf.constFind(*st.settlement);
        const auto entryItems = itemsOf.constFind(*st.entry);
        if (settlementLots == lotsOf.cend() || entryItems == itemsOf.cend()) continue;
        for (const Lot* lot : *settlementLots) {
            if (!same(lot->order, st.order)) continue;
            for (const Item* item : *entryItems) {
                if (!same(item->species, lot->species)) continue;
                const auto sp = speciesAt.constFind(*item->species);
                if (sp == speciesAt.cend() || !(*sp)->groupFound) continue;
                file(out, st, EntryItem{&st, item, *sp, lot});
            }
        }
    }
    return out;
}

// The ICMS stated on the producer invoices behind the day's entry invoices: one row per
// producer-invoice item of the entry invoice's farm and settlement (so that each row of a
// list finds its own), of a known species with a schedule for the farm's state (the state of
// the producer invoices). The lists that read them group them as they need (speciesRows).
struct SpeciesIcmsRow {
    const Settlement* st;
    const ProducerNote* nf;
    Num discount;  // the schedule's
    Num group;     // the species'
};
const char* const kDaySpeciesIcms = "day species ICMS";

ByOwner<SpeciesIcmsRow> deriveSpeciesIcms(Session& s, const QDate& day) {
    const auto& settlements = s.dayValue(kDaySettlements, day, daySettlements);
    const auto notesOf = rowsBy(s.dayValue(kDayProducerNotes, day, dayProducerNotes), &ProducerNote::order);
    const auto speciesAt = rowOf(s.dayValue(kSpeciesTable, day, speciesTable), &Species::id);
    QHash<QPair<double, QString>, const Schedule*> scheduleAt;  // per species and state: the last
    for (const Schedule& r : s.dayValue(kScheduleTable, day, scheduleTable))
        if (r.species && r.uf) scheduleAt.insert({*r.species, *r.uf}, &r);
    ByOwner<SpeciesIcmsRow> out;
    for (const Settlement& st : settlements) {
        if (!st.order || !st.farmCity.found() || !st.farmCity.uf) continue;
        const auto orderNotes = notesOf.constFind(*st.order);
        if (orderNotes == notesOf.cend()) continue;
        for (const ProducerNote* nf : *orderNotes) {
            if (!nf->hasItem || !nf->species || !same(nf->farm, st.farmCity.property)) continue;
            const auto sp = speciesAt.constFind(*nf->species);
            const auto pcg = scheduleAt.constFind({*nf->species, *st.farmCity.uf});
            if (sp == speciesAt.cend() || pcg == scheduleAt.cend()) continue;
            file(out, st, SpeciesIcmsRow{&st, nf, (*pcg)->discount, (*sp)->group});
        }
    }
    return out;
}

// The producer invoices of the orders of the day's entry invoices whose farm's city is
// found, each once, in number order (no number last), with the order's settlement (its
// company and kind); a row's lookup takes those of its order, producer and farm.
struct ProducerInvoiceRow {
    const Settlement* oc;
    const ProducerNote* nf;
};
const char* const kProducerInvoices = "day producer invoices";

ByOwner<ProducerInvoiceRow> deriveProducerInvoices(Session& s, const QDate& day) {
    const auto& settlements = s.dayValue(kDaySettlements, day, daySettlements);
    const auto orderAt = rowOf(settlements, &Settlement::order);
    std::vector<ProducerInvoiceRow> rows;
    QSet<double> seen;  // a producer invoice comes once per item
    for (const ProducerNote& nf : s.dayValue(kDayProducerNotes, day, dayProducerNotes)) {
        if (!nf.id || seen.contains(*nf.id)) continue;
        seen.insert(*nf.id);
        const auto order = nf.order ? orderAt.constFind(*nf.order) : orderAt.cend();
        if (order == orderAt.cend() || !nf.farmCity.found()) continue;
        rows.push_back({*order, &nf});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ProducerInvoiceRow& a, const ProducerInvoiceRow& b) {
        const Num &an = a.nf->number, &bn = b.nf->number;
        if (!an || !bn) return an && !bn;
        return *an < *bn;
    });
    ByOwner<ProducerInvoiceRow> out;
    for (const ProducerInvoiceRow& r : rows) file(out, *r.oc, r);
    return out;
}

// The species groups slaughtered on the day per company and kind, each once, in order:
// of received orders with producer invoices, or of the species items of listed settlements.
const char* const kDayGroups = "day species groups";

DayGroup readGroup(const Sql& q) { return {num(q, 0), text(q, 1), num(q, 2)}; }

std::vector<DayGroup> deriveDayGroups(Session& s, const QDate& day) {
    // UNION ... ORDER BY 1, 2, 3: each company, kind and group once, NULL first
    std::map<std::tuple<Num, Text, Num>, DayGroup> groups;
    const auto add = [&](const DayGroup& g) { groups.try_emplace({g.company, g.kind, g.group}, g); };
    {
        Use use(s.statement(kSlaughteredGroups));
        Sql& q = *use;
        q.bind(1, storedDate(day));
        while (q.step()) add(readGroup(q));
    }
    const auto itemsOf = rowsBy(s.dayValue(kDayItems, day, dayItems), &Item::entry);
    const auto speciesAt = rowOf(s.dayValue(kSpeciesTable, day, speciesTable), &Species::id);
    for (const Settlement& st : s.dayValue(kDaySettlements, day, daySettlements)) {
        if (!listed(st) || !st.entry) continue;
        QSet<double> seen;  // an invoice's items of one species name its group once
        for (const Item* item : itemsOf.value(*st.entry)) {
            if (!item->species || seen.contains(*item->species)) continue;
            seen.insert(*item->species);
            const auto sp = speciesAt.constFind(*item->species);
            if (sp != speciesAt.cend()) add({st.company, st.kind, (*sp)->group});
        }
    }
    std::vector<DayGroup> out;
    out.reserve(groups.size());
    for (const auto& [key, g] : groups) out.push_back(g);
    return out;
}

// The schedule rows of the orders of the day's entry invoices.
const char* const kDayScheduleRows = "day schedule rows per order";

QHash<qint64, QList<Num>> dayOrderSchedules(Session& s, const QDate& day) {
    QHash<qint64, QList<Num>> out;
    Use use(s.statement(kDayOrderSchedules));
    Sql& q = *use;
    q.bind(1, storedDate(day)).bind(2, storedDate(day.addDays(1)));
    while (q.step())
        if (const Num order = num(q, 0)) out[std::llround(*order)].push_back(num(q, 1));
    return out;
}

// The gross value settled for each of the day's entry invoices (a NULL value adds nothing).
const char* const kDaySettled = "day settled value per entry invoice";

QHash<qint64, double> daySettled(Session& s, const QDate& day) {
    QHash<qint64, double> out;
    for (const Settlement& st : s.dayValue(kDaySettlements, day, daySettlements))
        if (st.entry) out[std::llround(*st.entry)] += nz(st.gross);
    return out;
}

// The statement's invoice layout: an entry invoice behind the bulletin's items from other
// states, or a complement invoice with its tax record.
struct InvoiceRow {
    Num seq, nfe;
    Text serie;
    Num aliq, farm, complement, order, icmsOrigem;
    Date dataIcms;
    Text cidadeIcms, especieIcms, documentoIcms, serieIcms;
    Num producer, regime;
    Text uf;
    Num base, aliquota, credited;
    Text farmUf;  // the state the statement sets apart

    // The columns the statement takes each distinct row of.
    auto distinct() const {
        return std::tie(seq, nfe, serie, aliq, farm, complement, order, icmsOrigem, dataIcms, cidadeIcms, especieIcms,
                        documentoIcms, serieIcms, producer, regime, uf, base, aliquota, credited);
    }
};

InvoiceRow invoiceOf(const Settlement& st) {
    return {.seq = st.entry, .nfe = st.number, .serie = st.serie, .aliq = st.entryRate, .farm = st.farm,
            .complement = st.complement, .order = st.order, .icmsOrigem = st.icmsOrigin, .dataIcms = st.icmsDate,
            .cidadeIcms = st.icmsCity, .especieIcms = st.icmsKind, .documentoIcms = st.icmsDocument,
            .serieIcms = st.icmsSerie, .producer = st.producer, .regime = st.special, .uf = {}, .base = 0.0,
            .aliquota = 0.0, .credited = 0.0, .farmUf = st.farmCity.uf};
}

// The statement's complement invoices of the day per company.
const char* const kDayComplements = "day complement invoices";

QHash<double, std::vector<InvoiceRow>> dayComplements(Session& s, const QDate& day) {
    struct Complement {
        Num company;
        InvoiceRow row;
    };
    QHash<double, std::vector<InvoiceRow>> out;
    for (const Complement& c : readDay(s, kStatementComplements, day, +[](const Sql& q) {
             return Complement{num(q, CP_COMPANY),
                               {.seq = num(q, CP_ENTRY), .nfe = num(q, CP_NUMBER), .serie = text(q, CP_SERIE),
                                .aliq = num(q, CP_RATE), .farm = num(q, CP_FARM), .complement = num(q, CP_COMPLEMENT),
                                .order = 0.0, .icmsOrigem = 0.0, .dataIcms = {}, .cidadeIcms = text(q, CP_CITY),
                                .especieIcms = {}, .documentoIcms = {}, .serieIcms = {},
                                .producer = num(q, CP_PRODUCER), .regime = num(q, CP_SPECIAL), .uf = text(q, CP_UF),
                                .base = num(q, CP_BASE), .aliquota = num(q, CP_TAX_RATE),
                                .credited = num(q, CP_CREDITED), .farmUf = text(q, CP_UF)}};
         }))
        if (c.company) out[*c.company].push_back(c.row);
    return out;
}

// ---- what the lists work out ----------------------------------------------------------------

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

// Of a bulletin's producer invoices, those of the orders.
QMap<Key3, ProducerInvoices> producerInvoices(const std::vector<ProducerInvoiceRow>& rows,
                                              const QSet<qint64>& orders) {
    QMap<Key3, ProducerInvoices> out;
    for (const ProducerInvoiceRow& row : rows) {
        const ProducerNote& nf = *row.nf;
        const qint64 order = keyOf(row.oc->order);
        if (!orders.contains(order)) continue;
        ProducerInvoices& r = out[{order, keyOf(nf.entity), keyOf(nf.farmCity.property)}];
        r.found = true;
        r.list.push_back(static_cast<qint64>(std::llround(nz(nf.number))));
        r.emission = nf.emission ? *nf.emission : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        r.serie = nf.serie.value_or(QString());
        r.rate = nz(nf.rate);
        r.city = nf.farmCity.cityName.value_or(QString());
        r.uf = nf.farmCity.uf.value_or(QString());
        r.totalBase += nz(nf.total);
        r.totalIcms += nz(nf.icms);
    }
    for (ProducerInvoices& r : out) r.numbers = compressNumbers(r.list);
    return out;
}

// One row of a species ICMS query: one producer invoice of one species.
struct SpeciesRow {
    qint64 species = 0;
    Num discount, value, producerRate, entryRate, gross, heads;
    double schedule = 0;
};

// The lists that read the day's species rows, each grouped as its query would group them.
enum class SpeciesList {
    Items,     // per entry invoice, order, producer and species, credit notes left out
    Orders,    // per entry invoice and order, whoever issued the producer invoices
    Schedule,  // per entry invoice and order, with the heads and the schedule's value per head
};

// A group's key: the list's own key, then species, producer rate, discount, producer
// invoice, entry rate and gross value (and for the schedule heads, value and schedule).
// Groups come in the order SQL sorts them: by each term, NULL first.
using SpeciesGroup = std::array<Num, 11>;

// A bulletin's species rows of the entry invoices, grouped for the list and filed under
// their key in group order; for the schedule, only the bulletin's group when grouped, each
// row once per schedule row of its order.
template <typename Key>
QMap<Key, QList<SpeciesRow>> speciesRows(SpeciesList list, const std::vector<SpeciesIcmsRow>& rows,
                                         const QSet<qint64>& entries, Key (*fileUnder)(const SpeciesGroup&),
                                         const QHash<qint64, QList<Num>>& schedules = {}, const Num& grouped = {},
                                         const Num& group = {}) {
    std::map<SpeciesGroup, Num> sums;  // SUM of the items' value: NULL when all are NULL
    const int own = list == SpeciesList::Items ? 1 : 0;  // the producer's place in the key
    for (const SpeciesIcmsRow& row : rows) {
        const Settlement& st = *row.st;
        const ProducerNote& nf = *row.nf;
        if (!entries.contains(keyOf(st.entry))) continue;
        if (list == SpeciesList::Items && (!st.noteKind || *st.noteKind == QLatin1String("C"))) continue;
        if (list == SpeciesList::Schedule && !ofGroup(row.group, grouped, group)) continue;
        SpeciesGroup g{};
        int n = 0;
        g[n++] = st.entry;
        g[n++] = st.order;
        if (own) g[n++] = nf.entity;
        for (const Num& v : {nf.species, nf.rate, row.discount, nf.number, st.entryRate, st.gross}) g[n++] = v;
        const auto add = [&](const SpeciesGroup& at) {
            Num& sum = sums[at];
            if (nf.value) sum = sum.value_or(0.0) + *nf.value;
        };
        if (list != SpeciesList::Schedule) {
            add(g);
            continue;
        }
        g[n++] = nf.heads;
        g[n++] = nf.value;
        for (const Num& perHead : schedules.value(keyOf(st.order))) {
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

std::vector<DayGroup> daySpeciesGroups(Session& session, const QDate& day) {
    return session.dayValue(kDayGroups, day, deriveDayGroups);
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
                                         const std::vector<DayGroup>& dayGroups,
                                         const std::function<qint64()>& nextId,
                                         const std::function<void()>& wrote) {
    const QString from = storedDate(day);

    QList<qint64> groups;  // in order, once each
    for (const DayGroup& g : dayGroups) {
        if (g.company && *g.company == double(company) && g.kind.value_or(QString()) == kind && g.group)
            groups.push_back(std::llround(*g.group));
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
    QList<CreatedBulletin> created;
    // One transaction: the day is read under the lock that numbering takes.
    atomically(driver_, QStringLiteral("erpdb_gerar"), [&] {
        if (!file_ && c) lookUp(statement(kHoldCompany), std::llround(*c));
        beginDayRows();
        const std::vector<DayGroup> dayGroups = daySpeciesGroups(*this, dt.date());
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

int Session::replaceBulletinRows(const QVariant& bulletin, const QString& savepoint,
                                 const std::function<int(qint64)>& write) {
    const auto id = numberArg(bulletin);
    if (!id) return 0;
    const qint64 bulletinId = std::llround(*id);
    int written = -1;  // none: no such bulletin
    // One transaction: the lookups and reads share one snapshot (on the file, under the
    // write lock it takes) and what is written follows from what was read.
    atomically(driver_, savepoint, [&] {
        if (!lookUp(statement(kBulletinExists), bulletinId).isValid()) return;
        if (!file_) lookUp(statement(kHoldBulletin), bulletinId);
        beginDayRows();
        written = write(bulletinId);
    });
    if (written < 0) return 0;
    driver_.commit();
    keepDayRows();
    return written;
}

int Session::relatorioBoletimAbate(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                   const QVariant& group, const QVariant& grouped, const QVariant& kind) {
    return replaceBulletinRows(bulletin, QStringLiteral("erpdb_rel_boletim"), [&](qint64 bulletinId) {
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
            struct OtherItem {
                qint64 entry, order, producer, species;
                QString name;
                double heads, rate, total, credit, weight;
                bool special;
            };
            // An item is counted once, however many of its settlement's lots it meets: the same
            // state's by what it shows, the other states' by what their credit depends on too.
            const auto sameItem = [](const EntryItem* a, const EntryItem* b) {
                const auto of = [](const EntryItem* e) {
                    return std::tie(e->st->entry, e->species->groupName, e->species->name, e->item->heads,
                                    e->item->unit, e->item->rate, e->item->total);
                };
                return of(a) < of(b);
            };
            const auto otherItem = [](const EntryItem* a, const EntryItem* b) {
                const auto of = [](const EntryItem* e) {
                    const Settlement& st = *e->st;
                    return std::tie(st.entry, st.number, e->species->groupName, e->species->id, e->species->name,
                                    e->item->heads, e->item->unit, e->item->rate, st.order, st.special, e->item->total,
                                    st.icmsOrigin, st.farmCity.property, st.producer);
                };
                return of(a) < of(b);
            };
            QMap<QString, Row> sameState, otherState;
            std::set<const EntryItem*, decltype(sameItem)> sameItems(sameItem);
            std::map<const EntryItem*, qsizetype, decltype(otherItem)> otherItems(otherItem);  // place in others
            QList<OtherItem> others;
            QSet<qint64> otherEntries;
            const auto& entryItems = dayValue(kDayEntryItems, dayB.day, deriveEntryItems);
            for (const EntryItem& e : ownRows(entryItems, c, k)) {
                const Settlement& st = *e.st;
                if (!st.farmCity.uf || !ofGroup(e.species->groupFound, flag, g)) continue;
                const QString name = e.species->name.value_or(QString());
                const Item& it = *e.item;
                if (*st.farmCity.uf == uf) {
                    Row& r = sameState[name];
                    r.locality = QStringLiteral("DE");
                    r.species = name;
                    r.weight += nz(e.lot->weight);
                    if (sameItems.insert(&e).second) {
                        r.heads += nz(it.heads);
                        r.value += nz(it.total);
                        r.credit += nz(it.total) * nz(it.rate) / 100.0;
                    }
                } else if (st.producer) {
                    const auto [at, added] = otherItems.try_emplace(&e, others.size());
                    if (!added) {  // the item's lots' weights add up
                        others[at->second].weight += nz(e.lot->weight);
                        continue;
                    }
                    others.push_back({keyOf(st.entry), keyOf(st.order), keyOf(st.producer), keyOf(e.species->id), name,
                                      nz(it.heads), nz(it.rate), nz(it.total), nz(it.total) * nz(it.rate) / 100.0,
                                      nz(e.lot->weight), nz(st.special) != 0});
                    otherEntries.insert(keyOf(st.entry));
                }
            }
            // Other states: each item's taxed value and credit as the pre-printed sheet has them.
            QMap<Key4, QList<SpeciesRow>> icms;
            if (!otherEntries.isEmpty())
                icms = speciesRows<Key4>(SpeciesList::Items,
                                         ownRows(dayValue(kDaySpeciesIcms, dayB.day, deriveSpeciesIcms), c, k),
                                         otherEntries, itemKey);
            for (const OtherItem& it : others) {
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

        Use delUse(statement(kDeletePrinted));
        (*delUse).bind(1, bulletinId).run();
        Use insUse(statement(kInsertPrinted));
        Sql& ins = *insUse;
        const QList<qint64> ids = nextValues(QLatin1String(kPrintedSequence), static_cast<int>(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            ins.bind(1, ids[i]).bind(2, bulletinId);
            ins.bind(3, r.locality).bind(4, groupName).bind(5, r.species.left(30));
            ins.bind(6, cleanAmount(r.heads));
            ins.bind(7, cleanAmount(r.heads > 0 ? r.value / r.heads : 0.0));
            ins.bind(8, cleanAmount(r.value)).bind(9, cleanAmount(r.weight)).bind(10, cleanAmount(r.credit));
            ins.run();
            wrote();
        }
        return static_cast<int>(rows.size());
    });
}

// ---- statement rows ----------------------------------------------------------------------------------

int Session::relatorioDemonstIcms(const QVariant& bulletin, const QVariant& day, const QVariant& company,
                                  const QVariant& group, const QVariant& uf, const QVariant& grouped,
                                  const QVariant& kind) {
    return replaceBulletinRows(bulletin, QStringLiteral("erpdb_rel_demonst"), [&](qint64 bulletinId) {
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
            Num numberNfe;
        };
        QList<Row> rows;
        if (dayB.valid && !state.isEmpty() && !k.isEmpty()) {
            // The invoices: the entry invoices behind the bulletin's items from other states, then
            // the company's complements from other states; each once, in invoice number order.
            std::vector<InvoiceRow> candidates;
            const Settlement* last = nullptr;  // an invoice's items come together and lay it out alike
            for (const EntryItem& e : ownRows(dayValue(kDayEntryItems, dayB.day, deriveEntryItems), c, k)) {
                const Settlement& st = *e.st;
                if (&st == last || !st.producer || !st.farmCity.uf || *st.farmCity.uf == state ||
                    !ofGroup(e.species->groupFound, flag, g))
                    continue;
                last = &st;
                candidates.push_back(invoiceOf(st));
            }
            if (c) {
                for (const InvoiceRow& r : dayValue(kDayComplements, dayB.day, dayComplements).value(*c))
                    if (r.farmUf && *r.farmUf != state) candidates.push_back(r);
            }
            const auto distinct = [](const InvoiceRow* a, const InvoiceRow* b) { return a->distinct() < b->distinct(); };
            std::set<const InvoiceRow*, decltype(distinct)> seen(distinct);
            std::vector<const InvoiceRow*> invoices;
            for (const InvoiceRow& r : candidates)
                if (seen.insert(&r).second) invoices.push_back(&r);
            std::stable_sort(invoices.begin(), invoices.end(), [](const InvoiceRow* a, const InvoiceRow* b) {
                if (a->nfe.has_value() != b->nfe.has_value()) return a->nfe.has_value();
                if (a->nfe && *a->nfe != *b->nfe) return *a->nfe < *b->nfe;
                return nz(a->seq) < nz(b->seq);
            });
            QSet<qint64> orders, entries;
            for (const InvoiceRow* i : invoices) {
                orders.insert(std::llround(nz(i->order)));
                entries.insert(keyOf(i->seq));
            }

            QMap<Key3, ProducerInvoices> nfps;
            if (!orders.isEmpty())
                nfps = producerInvoices(ownRows(dayValue(kProducerInvoices, dayB.day, deriveProducerInvoices), c, k),
                                        orders);
            QMap<Key3, QList<SpeciesRow>> plainRows, scheduleRows;
            static const QHash<qint64, double> noValues;
            const QHash<qint64, double>* settled = &noValues;
            if (!entries.isEmpty()) {
                const auto& species = ownRows(dayValue(kDaySpeciesIcms, dayB.day, deriveSpeciesIcms), c, k);
                if (!buffalo) plainRows = speciesRows<Key3>(SpeciesList::Orders, species, entries, invoiceOrderKey);
                if (buffalo || bulletinsInPeriod > 1)
                    scheduleRows = speciesRows<Key3>(SpeciesList::Schedule, species, entries, invoiceOrderKey,
                                                     dayValue(kDayScheduleRows, dayB.day, dayOrderSchedules), flag, g);
                settled = &dayValue(kDaySettled, dayB.day, daySettled);
            }

            for (const InvoiceRow* inv : invoices) {
                const InvoiceRow& i = *inv;
                const qint64 entry = keyOf(i.seq), order = std::llround(nz(i.order));
                Row r;
                r.numberNfe = i.nfe;
                r.serie = i.serie ? *i.serie : QStringLiteral("NFF2");
                const ProducerInvoices p = nfps.value({order, keyOf(i.producer), keyOf(i.farm)});
                r.serieIcms = (i.serieIcms ? *i.serieIcms : p.serie).left(3);
                r.cidade = i.cidadeIcms ? *i.cidadeIcms : p.city;
                if (nz(i.complement) != 0) {
                    // The complement invoice is its own proof: its tax record gives the figures.
                    r.dataIcms = dayB.day.startOfDay();
                    r.especie = QStringLiteral("NFC");
                    r.documento = i.nfe ? QString::number(std::llround(*i.nfe)) : QString();
                    r.uf = i.uf.value_or(QString());
                    r.base = nz(i.base);
                    r.rate = nz(i.aliquota);
                    r.paid = r.incident = r.credit = nz(i.credited);
                    r.operation = 0;
                } else {
                    r.dataIcms = i.dataIcms ? *i.dataIcms : p.emission;
                    r.especie = i.especieIcms ? *i.especieIcms : QStringLiteral("NFP");
                    r.documento = i.documentoIcms ? *i.documentoIcms : p.numbers;
                    r.uf = p.uf;
                    // The species figures exist only for a row whose producer invoices were found
                    // (their state selects the schedule).
                    const Key3 k3{entry, order, 0};
                    const bool looked = !p.uf.isEmpty();
                    const SpeciesIcms plain = looked ? summarise(plainRows.value(k3)) : SpeciesIcms{};
                    const SpeciesIcms schedule = looked ? summarise(scheduleRows.value(k3)) : SpeciesIcms{};
                    const SpeciesIcms& rowQuery = buffalo ? schedule : plain;
                    r.base = bulletinsInPeriod <= 1 ? p.totalBase : schedule.scheduleBase;
                    r.rate = p.rate;
                    double credit;
                    if (nz(i.regime) != 0)
                        credit = rowQuery.icmsTotal;
                    else if (buffalo)
                        credit = schedule.icmsWithDiscount;
                    else if (bulletinsInPeriod > 1)
                        credit = nz(i.icmsOrigem);
                    else
                        credit = plain.icmsWithDiscount;
                    r.paid = credit;
                    if (rowQuery.entryIcms < credit) credit = rowQuery.entryIcms;
                    r.credit = credit;
                    r.operation = settled->value(entry);
                    r.incident = nz(i.aliq) * r.operation / 100.0;
                }
                rows.push_back(r);
            }
        }

        Use delUse(statement(kDeleteStatement));
        (*delUse).bind(1, bulletinId).run();
        Use insUse(statement(kInsertStatement));
        Sql& ins = *insUse;
        const QList<qint64> ids = nextValues(QLatin1String(kStatementSequence), static_cast<int>(rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            ins.bind(1, ids[i]).bind(2, bulletinId);
            ins.bind(3, storedOrNull(r.dataIcms)).bind(4, r.especie).bind(5, r.serieIcms);
            ins.bind(6, r.documento).bind(7, r.cidade.left(60)).bind(8, r.uf);
            ins.bind(9, cleanAmount(r.base)).bind(10, cleanAmount(r.rate)).bind(11, cleanAmount(r.paid));
            if (r.numberNfe)
                ins.bind(12, *r.numberNfe);
            else
                ins.bindNull(12);
            ins.bind(13, r.serie.left(5)).bind(14, cleanAmount(r.operation));
            ins.bind(15, cleanAmount(r.incident)).bind(16, cleanAmount(r.credit)).run();
            wrote();
        }
        return static_cast<int>(rows.size());
    });
}

}  // namespace erpdb
