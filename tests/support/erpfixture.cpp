/*
 * Every builder turns a spec into rows through one chain: insert() composes an INSERT, exec() runs
 * it, and prepared() binds its arguments on the driver of the current connection. Keys come from
 * in-memory counters, except for bulletins and certificates, which draw on database sequences
 * through the session. Reference rows are written on first need and remembered in members, so
 * builders can be called repeatedly. Those members describe the file and not the connection, which
 * is why they stay valid when reopen() swaps connection and session.
 */
#include "support/erpfixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"

namespace testsupport {

namespace {

// Binding indexes count from 0 while the placeholders count from 1: args[0] fills ?1, args[1]
// fills ?2.
std::unique_ptr<db::Statement> prepared(db::SqliteDriver& d, const QString& sql, const QVariantList& args) {
    auto st = d.prepareNative(sql);
    for (int i = 0; i < args.size(); ++i) st->bind(i, args[i]);
    return st;
}

// Rounds to cents, so that stored amounts and the sums made of them carry no more than two
// decimals.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

// path_ is built from dir_, which works because the header declares dir_ first. The inner block
// ends the life of the driver that created the schema before reopen() opens the same file again.
ErpFixture::ErpFixture() : path_(dir_.path(QStringLiteral("erp.db"))) {
    {
        auto driver = db::SqliteDriver::open(path_, true);
        erpdb::createSchema(*driver);
    }
    reopen();
}

// The session was installed on the connection, so it is released first. The directory member is
// declared before both and therefore outlives them.
ErpFixture::~ErpFixture() {
    session_.reset();
    connection_.reset();
}

// The cast holds because reopen() is the one place that creates the connection, and it gives it a
// SqliteDriver. Don't keep the reference across reopen(), which replaces the connection.
db::SqliteDriver& ErpFixture::driver() { return static_cast<db::SqliteDriver&>(connection_->driver()); }

// Old session, old connection, new connection, new session: each step relies on the one before.
// References taken earlier from connection(), driver() or session() are stale afterwards. Rows,
// key counters and cached references carry over, since the file is the same.
void ErpFixture::reopen(const QString& user) {
    session_.reset();
    connection_.reset();
    connection_ = std::make_unique<db::Connection>(db::SqliteDriver::open(path_));
    session_ = erpdb::install(*connection_);
    session_->login(user);
}

// Rows are fetched and dropped, so SQL that returns some also runs to its end.
void ErpFixture::exec(const QString& sql, const QVariantList& args) {
    auto st = prepared(driver(), sql, args);
    st->execute();
    while (st->fetch()) {
    }
}

// Gives the first column of the first row; further rows are ignored. Without a row the result is
// an invalid QVariant, which converts to 0 or an empty string.
QVariant ErpFixture::scalar(const QString& sql, const QVariantList& args) {
    auto st = prepared(driver(), sql, args);
    st->execute();
    return st->fetch() ? st->value(0) : QVariant();
}

QList<QVariantList> ErpFixture::rows(const QString& sql, const QVariantList& args) {
    auto st = prepared(driver(), sql, args);
    st->execute();
    QList<QVariantList> out;
    while (st->fetch()) {
        QVariantList row;
        for (int c = 0; c < st->columnCount(); ++c) row << st->value(c);
        out << row;
    }
    return out;
}

// The table name goes inside one pair of quotes, so "KAVRO_MAT.ESTADO" is a single identifier
// whose dot is part of the name. The condition is pasted in as SQL, and its ?1, ?2 take their
// values from args.
qint64 ErpFixture::count(const QString& table, const QString& where, const QVariantList& args) {
    QString sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, args).toLongLong();
}

// Columns, marks and arguments grow in step, so position n of each list belongs to the same pair.
// Two pairs for UF and CODIGO_REGIAO_UF give (UF,CODIGO_REGIAO_UF) VALUES (?1,?2). Column names
// are not quoted, unlike the table, and values are always bound, never written into the text.
void ErpFixture::insert(const QString& table, const QList<QPair<QString, QVariant>>& values) {
    QStringList cols, marks;
    QVariantList args;
    for (const auto& [col, value] : values) {
        cols << col;
        // marks.size() is read before the new mark is appended, hence the + 1 that makes the first
        // one ?1.
        marks << QStringLiteral("?%1").arg(marks.size() + 1);
        args << value;
    }
    exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), args);
}

// Each name has its own counter. A missing entry starts at 0 and is raised before it is returned,
// so the first key is 1 and 0 stays free to mean "not given" in the specs.
qint64 ErpFixture::nextKey(const char* key) { return ++keys_[QString::fromLatin1(key)]; }

// ---- references -------------------------------------------------------------------------------

void ErpFixture::ensureSpeciesCatalogue() {
    if (species_) return;
    species_ = true;
    // Groups come before species because the species rows refer to them by ID_GRUPO_ESPECIE.
    insert("KAVRO_PEC.GRUPO_ESPECIE", {{"ID_GRUPO_ESPECIE", kBovinos}, {"DESCRICAO", "BOVINOS"}});
    insert("KAVRO_PEC.GRUPO_ESPECIE", {{"ID_GRUPO_ESPECIE", kBubalinos}, {"DESCRICAO", "BUBALINOS"}});
    insert("KAVRO_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", kBoi}, {"ID_GRUPO_ESPECIE", kBovinos}, {"DESCRICAO", "BOI"}});
    insert("KAVRO_PEC.ESPECIE_GADO", {{"ID_ESPECIE_GADO", kVaca}, {"ID_GRUPO_ESPECIE", kBovinos}, {"DESCRICAO", "VACA"}});
    insert("KAVRO_PEC.ESPECIE_GADO",
           {{"ID_ESPECIE_GADO", kBufalo}, {"ID_GRUPO_ESPECIE", kBubalinos}, {"DESCRICAO", QStringLiteral("BÚFALO")}});
}

// One city and one postal code serve a state for the fixture's whole life; later calls return the
// cached code.
QString ErpFixture::ensureCep(const QString& uf) {
    auto it = cepByUf_.constFind(uf);
    if (it != cepByUf_.constEnd()) return it.value();
    // The table is asked, not the cache, because a test may have inserted the state itself. SP
    // gets region code DE, all others FE.
    if (count("KAVRO_MAT.ESTADO", "UF = ?1", {uf}) == 0)
        insert("KAVRO_MAT.ESTADO", {{"UF", uf}, {"CODIGO_REGIAO_UF", uf == QLatin1String("SP") ? "DE" : "FE"}});
    const qint64 city = nextKey("city");
    insert("KAVRO_FIN.CIDADE", {{"ID_CIDADE", city}, {"DESCRICAO", QStringLiteral("CIDADE %1").arg(uf)}, {"UF", uf}});
    // The city key makes the code unique: city 1 gives 10001000, city 2 gives 10002000, always
    // eight digits while keys stay small.
    const QString cep = QStringLiteral("%1").arg(10000000 + city * 1000, 8, 10, QChar(u'0'));
    insert("KAVRO_FIN.CEP", {{"CEP", cep}, {"CODIGO_CIDADE", city}});
    cepByUf_.insert(uf, cep);
    return cep;
}

// ---- builders -----------------------------------------------------------------------------------

qint64 ErpFixture::addCompany(const Company& c) {
    // The postal code is not needed here; the call is made for the state and city rows behind it.
    // The city name written below follows the same "CIDADE <uf>" pattern.
    ensureCep(c.uf);
    insert("KAVRO_FIS.EMPRESA", {{"CODIGO_EMPRESA", c.code},
                                 {"RAZAO_SOCIAL", c.name.isEmpty() ? QStringLiteral("EMPRESA %1").arg(c.code) : c.name},
                                 {"UF", c.uf},
                                 {"CIDADE", QStringLiteral("CIDADE %1").arg(c.uf)},
                                 {"CONTABILIZACAO_ONLINE", c.onlineAccounting ? 1 : 0}});
    // Only the parameters flag decides whether this row exists. An invalid variantLayout still
    // writes the row, with that value passed on as it is.
    if (c.parameters)
        insert("KAVRO_PEC.PARAMETROS", {{"CODIGO_EMPRESA", c.code}, {"PORTARIA_BOLETIM_ABATE", c.variantLayout}});
    // The logged-in user's current company follows the first company added.
    if (!session_->currentCompany().isValid()) session_->setCurrentCompany(c.code);
    return c.code;
}

// The login is stored in upper case in both tables, so the company rows match their user. An empty
// company list sets TODAS_EMPRESAS to 1 and writes no company rows; any entry sets it to 0 and the
// list decides.
void ErpFixture::addUser(const User& u) {
    insert("KAVRO.USUARIO", {{"LOGIN", u.login.toUpper()},
                             {"NO_INSERT", u.noInsert},
                             {"NO_UPDATE", u.noUpdate},
                             {"NO_DELETE", u.noDelete},
                             {"TODAS_EMPRESAS", u.companies.isEmpty() ? 1 : 0},
                             {"CODIGO_EMPRESA_PADRAO", u.defaultCompany}});
    for (qint64 c : u.companies)
        insert("KAVRO.USUARIO_EMPRESA", {{"LOGIN", u.login.toUpper()}, {"CODIGO_EMPRESA", c}});
}

qint64 ErpFixture::addBulletin(const Bulletin& b) {
    ensureSpeciesCatalogue();
    // An explicit id does not advance the sequence, so mixing chosen and drawn ids in one test
    // needs chosen ones the sequence will not reach.
    const qint64 id = b.id ? b.id : session_->nextValue(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE"));
    insert("KAVRO_PEC.BOLETIM_ABATE", {{"ID_BOLETIM_ABATE", id},
                                       {"CODIGO_EMPRESA", b.company},
                                       {"DATA", b.day},
                                       {"NUMERO", b.number},
                                       {"ANO", b.year ? b.year : b.day.year()},
                                       {"ID_GRUPO_ESPECIE", b.group},
                                       {"AGRUPADO_GRUPO_ESPECIE", b.grouped},
                                       {"TIPO_ABATE", b.kind},
                                       {"SALDO_PROXIMO_BOLETIM", b.balance}});
    return id;
}

// The first producer is entity 101 with supplier 5101 and farm 301; the offsets keep the three
// kinds of key apart in a test's output. The distance of 5000 between entity and supplier is
// repeated in addPurchase() and addComplement(), so all of them must change together.
qint64 ErpFixture::addProducer(const QString& uf, bool specialRegime) {
    const qint64 entity = 100 + nextKey("producer");
    insert("KAVRO_VEN.ENTIDADE", {{"ID_ENTIDADE", entity},
                                  {"NOME", QStringLiteral("PRODUTOR %1").arg(entity)},
                                  {"REGIME_ESPECIAL", specialRegime ? 1 : 0}});
    insert("KAVRO_MAT.FORNECEDOR", {{"CODIGO_FORNECEDOR", entity + 5000}, {"ID_ENTIDADE", entity}});
    const qint64 farm = 300 + nextKey("farm");
    insert("KAVRO_PEC.PROPRIEDADE_RURAL", {{"ID_PROPRIEDADE_RURAL", farm}, {"CEP", ensureCep(uf)}, {"ID_ENTIDADE", entity}});
    farmOfProducer_.insert(entity, farm);
    return entity;
}

// Knows only producers made by addProducer(); for others it returns 0, which the builders would
// then write as the farm key.
qint64 ErpFixture::farmOf(qint64 producer) const { return farmOfProducer_.value(producer); }

// Writes parents before children: order, producer invoices, entry invoice, settlement, lot. The
// keys collected in k tie the rows together and let a test address them later. A given producer
// must come from addProducer(), and farmUf and specialRegime then have no effect.
ErpFixture::PurchaseKeys ErpFixture::addPurchase(const Purchase& p) {
    ensureSpeciesCatalogue();
    PurchaseKeys k;
    k.producer = p.producer ? p.producer : addProducer(p.farmUf, p.specialRegime);
    k.supplier = k.producer + 5000;
    k.farm = farmOf(k.producer);
    k.order = nextKey("order");
    insert("KAVRO_PEC.ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", k.order},
                                           {"CODIGO_EMPRESA", p.company},
                                           {"TIPO_ABATE", p.kind},
                                           {"DATA_ABATE", p.day},
                                           {"ID_ENTIDADE", k.producer},
                                           {"ID_PROPRIEDADE_RURAL", k.farm}});
    // Each item is rounded before it is added, so the total equals the sum of the item values
    // stored with the entry invoice.
    double heads = 0, total = 0;
    for (const Item& i : p.items) {
        heads += i.heads;
        total += round2(i.heads * i.unitValue);
        insert("KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO", {{"ID_ORDEM_COMPRA_GADO", k.order},
                                                    {"ID_ESPECIE_GADO", i.species},
                                                    {"QUANTIDADE", i.heads},
                                                    {"VALOR_PAUTA", p.scheduleValue}});
    }
    if (p.received)
        insert("KAVRO_PEC.RECEBIMENTO_GADO", {{"ID_ORDEM_COMPRA_GADO", k.order}, {"QUANTIDADE", heads}});

    // Producer invoices: each item's heads and value split evenly (the last takes the rest).
    qint64 number = p.firstInvoiceNumber ? p.firstInvoiceNumber : 1000 + 10 * nextKey("nfpnumber");
    // Zero or negative counts still produce one invoice. Default numbers start at 1010 for the
    // first purchase that needs them, 1020 for the next, so up to ten invoices per purchase stay
    // clear of the following range.
    const int n = std::max(1, p.producerInvoices);
    for (int j = 0; j < n; ++j) {
        const qint64 id = nextKey("nfp");
        double value = 0;
        // The parts are gathered first because the invoice row needs their sum, while the item
        // rows need the invoice's key. The pointers lead into p.items, which outlives the loop.
        QList<QPair<const Item*, QPair<double, double>>> parts;
        for (const Item& i : p.items) {
            // Whole heads for all but the last invoice: 10 heads over 3 invoices give 3, 3 and 4.
            const double h = j < n - 1 ? std::floor(i.heads / n) : i.heads - std::floor(i.heads / n) * (n - 1);
            // The last invoice takes what the rounded shares leave, so nothing is lost: 10000 over
            // 3 gives 3333.33, 3333.33 and 3333.34. The rounding below removes the binary residue
            // of the subtraction.
            const double v = j < n - 1 ? round2(round2(i.heads * i.unitValue) / n)
                                       : round2(i.heads * i.unitValue) - round2(round2(i.heads * i.unitValue) / n) * (n - 1);
            parts.push_back({&i, {h, round2(v)}});
            value += round2(v);
        }
        // Tax follows from this invoice's own share: 3333.33 at 12 percent is stored as 400.00.
        // Each row also moves the number on by one.
        insert("KAVRO_PEC.NOTA_FISCAL_PRODUTOR",
               {{"ID_NOTA_FISCAL_PRODUTOR", id},
                {"ID_ORDEM_COMPRA_GADO", k.order},
                {"ID_PROPRIEDADE_RURAL", k.farm},
                {"ID_ENTIDADE", k.producer},
                {"NUMERO_NOTA_FISCAL_PRODUTOR", number++},
                {"ALIQUOTA_ICMS", p.producerRate},
                {"DATA_EMISSAO", p.producerInvoiceDate.isValid() ? p.producerInvoiceDate : QVariant(p.day.addDays(-1))},
                {"SERIE", p.producerSerie},
                {"VALOR_TOTAL", value},
                {"VALOR_ICMS", round2(value * p.producerRate / 100.0)}});
        for (const auto& [item, hv] : parts)
            insert("KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR", {{"ID_NOTA_FISCAL_PRODUTOR", id},
                                                           {"ID_ESPECIE_GADO", item->species},
                                                           {"QUANTIDADE", hv.first},
                                                           {"VALOR", hv.second}});
        k.producerInvoices << id;
    }

    // The counter is shared with addComplement(), since both write to NOTA_ENTRADA and their keys
    // must not meet. The default invoice number is derived from it: key 1 gives 5001.
    k.entryInvoice = nextKey("ne");
    insert("KAVRO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", k.entryInvoice},
                                      {"NOTA_ENTRADA", p.entryNumber ? p.entryNumber : 5000 + k.entryInvoice},
                                      {"SERIE", p.entrySerie},
                                      {"ALIQUOTA_ICMS", p.entryRate},
                                      {"ID_PROPRIEDADE_RURAL", k.farm},
                                      {"COMPLEMENTO", 0},
                                      {"TIPO", p.entryType},
                                      {"DATA_EMISSAO", QDateTime(p.day, p.issuedAt)},
                                      {"CODIGO_FORNECEDOR", k.supplier},
                                      {"CODIGO_EMPRESA", p.company},
                                      {"VALOR_TOTAL", total}});
    for (const Item& i : p.items)
        insert("KAVRO_PEC.ITEM_ESPECIE_NOTA", {{"SEQUENCIAL_NOTA_ENTRADA", k.entryInvoice},
                                               {"ID_ESPECIE_GADO", i.species},
                                               {"QUANTIDADE", i.heads},
                                               {"VALOR_UNITARIO", i.unitValue},
                                               {"ALIQUOTA_ICMS", p.entryRate},
                                               {"VALOR_TOTAL", round2(i.heads * i.unitValue)}});

    // The settlement is the hub: it names the order itself, and two link tables join it to the
    // entry invoice and the slaughter lot.
    k.settlement = nextKey("acerto");
    insert("KAVRO_PEC.ACERTO", {{"ID_ACERTO", k.settlement},
                                {"ID_ORDEM_COMPRA_GADO", k.order},
                                {"CANCELADO", p.cancelled},
                                {"ICMS_ORIGEM", p.icmsOrigem},
                                {"VALOR_BRUTO", p.grossValue.isValid() ? p.grossValue : QVariant(total)}});
    insert("KAVRO_PEC.ACERTO_NOTA_FISCAL",
           {{"SEQUENCIAL_NOTA_ENTRADA", k.entryInvoice}, {"ID_ACERTO", k.settlement}, {"TIPO_NOTA", p.noteKind}});
    k.lot = nextKey("lote");
    insert("KAVRO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", k.lot}, {"ID_ORDEM_COMPRA_GADO", k.order}, {"DATA_ABATE", p.day}});
    insert("KAVRO_PEC.ACERTO_LOTE", {{"ID_ACERTO", k.settlement}, {"ID_LOTE_ABATE", k.lot}});
    // A weight of 0 is taken literally; only a negative one means the default, so 10 heads weigh
    // 2500.
    for (const Item& i : p.items)
        insert("KAVRO_PEC.LOTE_ABATE_PRECO", {{"ID_LOTE_ABATE", k.lot},
                                              {"ID_ESPECIE_GADO_NOTA", i.species},
                                              {"PESO", i.weight >= 0 ? i.weight : i.heads * 250}});
    return k;
}

// Stands alone, without order, settlement or lot. The credited tax is written as given and not
// computed: the defaults agree (12 percent of 1000 is 120), but a test that changes base or rate
// must set credited too.
qint64 ErpFixture::addComplement(const Complement& c) {
    const qint64 producer = c.producer ? c.producer : addProducer(c.farmUf);
    const qint64 ne = nextKey("ne");
    insert("KAVRO_MAT.NOTA_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", ne},
                                      {"NOTA_ENTRADA", c.entryNumber ? c.entryNumber : 5000 + ne},
                                      {"SERIE", "2"},
                                      {"ALIQUOTA_ICMS", c.rate},
                                      {"ID_PROPRIEDADE_RURAL", farmOf(producer)},
                                      {"COMPLEMENTO", 1},
                                      {"DATA_EMISSAO", QDateTime(c.day, QTime(15, 0))},
                                      {"CODIGO_FORNECEDOR", producer + 5000},
                                      {"CODIGO_EMPRESA", c.company},
                                      {"VALOR_TOTAL", c.base}});
    insert("KAVRO_MAT.TRIBUTACAO_ENTRADA", {{"SEQUENCIAL_NOTA_ENTRADA", ne},
                                            {"CODIGO_TIPO_IMPOSTO", 1},
                                            {"BASE_CALCULO", c.base},
                                            {"ALIQUOTA", c.rate},
                                            {"IMPOSTO_CREDITADO", c.credited}});
    return ne;
}

// Deleting first leaves one row per species and state, whatever was set before.
void ErpFixture::setSchedule(qint64 species, const QString& uf, const QVariant& discount, double valuePerHead) {
    ensureSpeciesCatalogue();
    exec("DELETE FROM \"KAVRO_PEC.PAUTA_COMPRA_GADO\" WHERE ID_ESPECIE_GADO = ?1 AND UF = ?2", {species, uf});
    insert("KAVRO_PEC.PAUTA_COMPRA_GADO",
           {{"ID_ESPECIE_GADO", species}, {"UF", uf}, {"DESCONTO_ICMS", discount}, {"VALOR_PAUTA", valuePerHead}});
}

// The bulletin must exist already, its key coming from addBulletin(). Certificates share the
// default number unless the test names one.
qint64 ErpFixture::addCertificate(qint64 bulletin, int type, const QString& uf, double credit, const QString& number) {
    const qint64 id = session_->nextValue(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO"));
    insert("KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO", {{"ID_BOLETIM_ABATE_CERTIFICADO", id},
                                                   {"ID_BOLETIM_ABATE", bulletin},
                                                   {"NUMERO_CERTIFICADO", number},
                                                   {"UF", uf},
                                                   {"VALOR_CREDITO", credit},
                                                   {"TIPO", type}});
    return id;
}

// Dates are stored as given; overlaps with earlier periods are not checked.
void ErpFixture::addAccountingPeriod(qint64 company, const QDate& from, const QDate& to, bool closed) {
    insert("KAVRO_FIS.PERIODO_CONTABIL",
           {{"CODIGO_EMPRESA", company}, {"DATA_INICIAL", from}, {"DATA_FINAL", to}, {"FECHADO", closed ? 1 : 0}});
}

}  // namespace testsupport
