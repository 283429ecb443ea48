/*
 * Builds an ERP database, as a new file or inside a PostgreSQL database, and can fill it with
 * invented trading data. Both create functions run schema, optional demo rows and sequences in one
 * transaction; populateDemo does the middle step through a Generator. The generator first writes
 * reference rows, companies, users and producers, then walks the days in order: each purchase
 * order leaves an OrderFacts entry, and the day's entries become the head balances of its
 * bulletins, which carry over to later days. One seeded Rng feeds the random choices, so adding,
 * dropping or moving a draw changes the data after it.
 */
#include "erpdb/demo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "erpdb/erpdb.h"
#include "erpdb/internal.h"
#include "erpdb/server.h"
#include "erpdb/sql.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

// A summary without companies is what the create functions return when they got no demo options,
// so that count alone decides between the two texts. The two dates go in through a single arg()
// call; each later arg() fills the lowest placeholder still open, so the calls must stay in the
// order of the numbers in the text.
QString DemoSummary::line() const {
    if (companies == 0) return QStringLiteral("empty ERP database (schema version %1, user %2)").arg(kSchemaVersion).arg(kAdminUser);
    return QStringLiteral("demo ERP database: %1 to %2, %3 companies, %4 users, %5 producers, %6 farms, "
                          "%7 purchase orders, %8 entry invoices (%9 complements), %10 producer invoices, "
                          "%11 settlements, %12 bulletins, %13 rows")
        .arg(from.toString(Qt::ISODate), until.toString(Qt::ISODate))
        .arg(companies)
        .arg(users)
        .arg(producers)
        .arg(farms)
        .arg(orders)
        .arg(entryInvoices)
        .arg(complementInvoices)
        .arg(producerInvoices)
        .arg(settlements)
        .arg(bulletins)
        .arg(rows);
}

namespace {

// splitmix64: small, fast, the same sequence everywhere.
class Rng {
public:
    explicit Rng(quint64 seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    // The state only moves on by a fixed step, wrapping at 64 bits, which is well defined for
    // unsigned values; the mixing works on a copy, so it never feeds back into the state.
    quint64 next() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // result is at least 0 and always below 1.
    double real() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Both ends are included and hi must not be below lo: between(2, 9) is 2 plus a remainder of 0
    // to 7.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<quint64>(hi - lo + 1)); }
    // Uses up one draw whatever p is. As real() stays below 1, chance(1) always holds and
    // chance(0) never does.
    bool chance(double p) { return real() < p; }
    // The list must not be empty, since between(0, -1) would divide by zero. Listing a value
    // several times makes it that much likelier.
    template <typename T>
    const T& pick(const QList<T>& list) { return list[between(0, static_cast<int>(list.size()) - 1)]; }

private:
    quint64 s_;
};

struct StateInfo {
    const char* uf;
    const char* name;
};
const StateInfo kStates[] = {
    {"AC", "ACRE"}, {"AL", "ALAGOAS"}, {"AM", "AMAZONAS"}, {"AP", "AMAPÁ"}, {"BA", "BAHIA"},
    {"CE", "CEARÁ"}, {"DF", "DISTRITO FEDERAL"}, {"ES", "ESPÍRITO SANTO"}, {"GO", "GOIÁS"},
    {"MA", "MARANHÃO"}, {"MG", "MINAS GERAIS"}, {"MS", "MATO GROSSO DO SUL"}, {"MT", "MATO GROSSO"},
    {"PA", "PARÁ"}, {"PB", "PARAÍBA"}, {"PE", "PERNAMBUCO"}, {"PI", "PIAUÍ"}, {"PR", "PARANÁ"},
    {"RJ", "RIO DE JANEIRO"}, {"RN", "RIO GRANDE DO NORTE"}, {"RO", "RONDÔNIA"}, {"RR", "RORAIMA"},
    {"RS", "RIO GRANDE DO SUL"}, {"SC", "SANTA CATARINA"}, {"SE", "SERGIPE"}, {"SP", "SÃO PAULO"},
    {"TO", "TOCANTINS"},
};

// The name is UTF-8 and has to be read with fromUtf8, while uf is plain ASCII. Cities that share a
// uf pool their postal codes in reference().
struct CityInfo {
    int id;
    const char* name;
    const char* uf;
    int cep;  // first postal code of the city; farms use the next ones
};
const CityInfo kCities[] = {
    {1, "PRESIDENTE PRUDENTE", "SP", 19010000}, {2, "ARAÇATUBA", "SP", 16010000},
    {3, "BARRETOS", "SP", 14780000},            {4, "SÃO JOSÉ DO RIO PRETO", "SP", 15010000},
    {5, "LINS", "SP", 16400000},                {6, "REGISTRO", "SP", 11900000},
    {7, "CAMPO GRANDE", "MS", 79002000},        {8, "DOURADOS", "MS", 79800000},
    {9, "TRÊS LAGOAS", "MS", 79600000},         {10, "AQUIDAUANA", "MS", 79200000},
    {11, "RIO VERDE", "GO", 75900000},          {12, "JATAÍ", "GO", 75800000},
    {13, "RONDONÓPOLIS", "MT", 78700000},       {14, "BARRA DO GARÇAS", "MT", 78600000},
    {15, "UBERABA", "MG", 38010000},            {16, "UBERLÂNDIA", "MG", 38400000},
    {17, "UMUARAMA", "PR", 87500000},           {18, "PARANAVAÍ", "PR", 87700000},
    {19, "SOURE", "PA", 68870000},              {20, "CACHOEIRA DO ARARI", "PA", 68840000},
    {21, "PARAGOMINAS", "PA", 68625000},        {22, "MACAPÁ", "AP", 68900000},
    {23, "JI-PARANÁ", "RO", 76900000},          {24, "ARAGUAÍNA", "TO", 77800000},
};

// weight, price and schedule are midpoints: order() varies weight by up to 12% per head and price
// by up to 15% per line, and reference() varies the schedule value by up to 10% per state. The
// order items take the schedule value unvaried.
struct SpeciesInfo {
    int id;
    int group;
    const char* name;
    double weight;  // carcass kg per head
    double price;   // price per head
    double schedule;  // tax schedule value per head
};
const SpeciesInfo kSpecies[] = {
    {1, demo::kBovinos, "BOI", 290, 5200, 4800},
    {2, demo::kBovinos, "VACA", 230, 4300, 3900},
    {3, demo::kBovinos, "NOVILHA", 220, 4100, 3700},
    {4, demo::kBubalinos, "BÚFALO", 280, 4000, 3600},
    {5, demo::kBubalinos, "BÚFALA", 240, 3500, 3100},
};

// The flags steer the generator as well as the company's row: grouped decides how bulletins()
// splits and sums heads, online whether accountingPeriods() writes anything, and logo whether the
// picture column is filled or null.
struct CompanyInfo {
    int code;
    const char* name;
    const char* uf;
    const char* city;
    const char* street;
    const char* number;
    const char* cnpj;
    const char* ie;
    int portaria;
    int portariaYear;
    bool online;
    bool logo;
    bool grouped;      // its bulletins are generated per species group
    int variant;       // PARAMETROS.PORTARIA_BOLETIM_ABATE
    double share;      // of the day's purchase orders
};
// The shares add up to 1, and day() picks by their running sum: 0.60, 0.88, 1.00. A new company
// therefore has to take its share from the others, or part of it will never be drawn.
const CompanyInfo kCompanies[] = {
    {demo::kPlantCompany, "FRIGORÍFICO KAVRO LTDA", "SP", "LINS", "RODOVIA SP-300 KM 432", "S/N",
     "12345678000190", "419012345110", 89, 2005, true, true, true, 0, 0.60},
    {demo::kVariantCompany, "KAVRO ALIMENTOS S.A.", "MS", "CAMPO GRANDE", "AVENIDA DOS FRIGORÍFICOS", "1500",
     "23456789000104", "283456789", 12, 2019, false, true, false, 1, 0.28},
    {demo::kRestrictedCompany, "FRIGORÍFICO BOI DOURADO LTDA", "GO", "RIO VERDE", "RUA DO MATADOURO", "77",
     "34567890000118", "104567890", 45, 2011, false, false, true, 0, 0.12},
};

// Where farms are, per species group.
const QList<QString> kCattleStates = {QStringLiteral("SP"), QStringLiteral("SP"), QStringLiteral("SP"),
                                      QStringLiteral("MS"), QStringLiteral("MS"), QStringLiteral("GO"),
                                      QStringLiteral("MT"), QStringLiteral("MG"), QStringLiteral("PR"),
                                      QStringLiteral("RO"), QStringLiteral("TO")};
// Repeated states are weights: PA is drawn half the time here, AP and SP a quarter each. Every
// state in this list and in kCattleStates needs at least one city in kCities, because producers()
// picks a postal code from that state's pool.
const QList<QString> kBuffaloStates = {QStringLiteral("PA"), QStringLiteral("PA"), QStringLiteral("AP"),
                                       QStringLiteral("SP")};

// The lengths of this table and the next two (14, 13 and 10) are written out as draw limits in
// producers(), so a name added here is not used until the limit there is raised as well.
const char* const kFirstNames[] = {"JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO",
                                   "LUCAS", "MARIA", "ANA", "MÁRCIA", "SEBASTIÃO", "LUIZ", "RAIMUNDO"};
const char* const kLastNames[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA",
                                  "ALVES", "PEREIRA", "LIMA", "GOMES", "RIBEIRO", "CARVALHO", "BARBOSA"};
const char* const kFarmNames[] = {"FAZENDA SANTA RITA", "FAZENDA BOA VISTA", "FAZENDA SÃO JOÃO",
                                  "FAZENDA ESPERANÇA", "FAZENDA DO BURITI", "FAZENDA TRÊS IRMÃOS",
                                  "FAZENDA ÁGUA LIMPA", "FAZENDA RECANTO", "FAZENDA MARAJÓ",
                                  "FAZENDA PONTAL"};

// ES is not in the set, so it counts with the rest of the country on both sides of
// interstateRate().
bool southOrSoutheast(const QString& uf) {
    static const QSet<QString> s = {QStringLiteral("SP"), QStringLiteral("MG"), QStringLiteral("RJ"),
                                    QStringLiteral("PR"), QStringLiteral("SC"), QStringLiteral("RS")};
    return s.contains(uf);
}

// Interstate ICMS: 7% from the South/Southeast to the rest, 12% otherwise (and inside a state).
double interstateRate(const QString& from, const QString& to) {
    // Direction matters: SP to MS gives 7, MS to SP gives 12, and SP to SP or SP to PR gives 12.
    if (from != to && southOrSoutheast(from) && !southOrSoutheast(to)) return 7;
    return 12;
}

// Draws the picture in code, so the demo needs no image file. The plant gets one brand colour and
// any other company the second.
QByteArray makeLogo(int code) {
    QImage img(160, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor brand = code == demo::kPlantCompany ? QColor(128, 24, 24) : QColor(20, 70, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(brand);
    p.drawRoundedRect(QRectF(4, 4, 152, 72), 10, 10);
    // A stylised bull's head: horns and a face.
    p.setBrush(Qt::white);
    // One closed outline for both horns: from the left tip down to the head, across, up to the
    // right tip, and back along the lower edge to the starting point.
    QPainterPath horns;
    horns.moveTo(20, 22);
    horns.quadTo(40, 46, 62, 34);
    horns.lineTo(98, 34);
    horns.quadTo(120, 46, 140, 22);
    horns.quadTo(124, 56, 96, 46);
    horns.lineTo(64, 46);
    horns.quadTo(36, 56, 20, 22);
    p.drawPath(horns);
    p.drawEllipse(QRectF(62, 38, 36, 34));
    p.setBrush(brand);
    p.drawEllipse(QRectF(70, 58, 6, 6));
    p.drawEllipse(QRectF(84, 58, 6, 6));
    // Painting has to end before the image is saved, so that everything drawn is in it.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return bytes;
}

struct Farm {
    qint64 id = 0;
    QString uf;
    QString city;
    QString cep;
};

// farms holds positions in Generator::farms_, which only grows, so they stay valid. nextInvoice is
// the producer's own running number and moves on with each producer invoice, whichever company
// buys.
struct Producer {
    qint64 entity = 0;
    qint64 supplier = 0;
    bool special = false;
    bool buffalo = false;
    QList<int> farms;  // indexes into the farm list
    qint64 nextInvoice = 0;
    QString serie;
};

// What one purchase order brought, for the bulletins' movement figures.
struct OrderFacts {
    int company = 0;
    QString kind;
    int group = 0;
    // Includes a head that arrived but was not slaughtered, so it can exceed the heads on the
    // entry invoice by one.
    double entered = 0;      // heads on the producer invoices
    double slaughtered = 0;  // heads on the listed entry invoice
};

class Generator {
public:
    // Keeps references to the session and its driver, which must both outlive the generator; the
    // options are copied.
    Generator(Session& session, const DemoOptions& o)
        : s_(session), d_(session.driver()), o_(o), rng_(o.seed) {}

    DemoSummary run();

private:
    // Prepares each statement once and finds it again by key. The SQL text is looked at only on
    // first use, so two different texts must never share a key. The hash holds shared pointers, so
    // a returned reference stays good while further statements are added, which order() relies on
    // when it holds many at once.
    Sql& stmt(const char* key, const char* sql) {
        auto it = stmts_.find(key);
        if (it == stmts_.end()) it = stmts_.insert(key, std::make_shared<Sql>(d_, sql));
        return *it.value();
    }
    // Every row written through here counts towards the total. Updates run directly and are not
    // counted, and bulletins() adds the bulletin rows itself because generateBulletins() writes
    // them.
    void insert(Sql& st) {
        st.run();
        ++sum_.rows;
    }
    void reference();
    void companiesAndUsers();
    void producers();
    void day(const QDate& day, QList<OrderFacts>& facts);
    void order(const QDate& day, const CompanyInfo& company, QList<OrderFacts>& facts);
    void complement(const QDate& day, const CompanyInfo& company);
    void bulletins(const QDate& day, const QList<OrderFacts>& facts);
    void accountingPeriods();

    Session& s_;
    db::Driver& d_;
    DemoOptions o_;
    Rng rng_;
    DemoSummary sum_;
    QHash<QByteArray, std::shared_ptr<Sql>> stmts_;
    QList<Farm> farms_;
    QList<Producer> producers_;
    QHash<QString, QList<QString>> cepsByUf_;
    QHash<QString, QString> cityOfCep_;
    // A missing company starts at 0, so its first invoice is number 1. Ordinary and complement
    // invoices draw from the same counter and form one unbroken series per company.
    QHash<int, qint64> entryNumber_;  // per company
    QHash<QString, double> prevBalance_;  // per company, kind and group
    // Last id handed out for each table. They are raised before use, so ids begin at 1 and do not
    // depend on what the tables hold.
    qint64 orderId_ = 0, nfpId_ = 0, neId_ = 0, settlementId_ = 0, lotId_ = 0, bulletinId_ = 0,
           certificateId_ = 0;
};

void Generator::reference() {
    Sql& st = stmt("estado", "INSERT INTO \"KAVRO_MAT.ESTADO\" (UF, DESCRICAO, CODIGO_REGIAO_UF) VALUES (?1, ?2, ?3)");
    for (const StateInfo& s : kStates) {
        // The plant's state is "this state" of the movement statement.
        st.bind(1, s.uf).bind(2, QString::fromUtf8(s.name)).bind(3, qstrcmp(s.uf, "SP") == 0 ? "DE" : "FE");
        insert(st);
    }
    Sql& city = stmt("cidade", "INSERT INTO \"KAVRO_FIN.CIDADE\" (ID_CIDADE, DESCRICAO, UF) VALUES (?1, ?2, ?3)");
    Sql& cep = stmt("cep", "INSERT INTO \"KAVRO_FIN.CEP\" (CEP, CODIGO_CIDADE, LOGRADOURO) VALUES (?1, ?2, ?3)");
    for (const CityInfo& c : kCities) {
        city.bind(1, c.id).bind(2, QString::fromUtf8(c.name)).bind(3, c.uf);
        insert(city);
        // Four codes per city, ten apart: 19010000 is the centre, and 19010010, 19010020 and
        // 19010030 are rural.
        for (int k = 0; k < 4; ++k) {
            const QString code = QStringLiteral("%1").arg(c.cep + k * 10, 8, 10, QChar(u'0'));
            cep.bind(1, code).bind(2, c.id).bind(3, k == 0 ? QStringLiteral("CENTRO") : QStringLiteral("ZONA RURAL"));
            insert(cep);
            // Only the rural codes go into the pools, so no farm lies in a city centre. Both maps
            // have to be filled before producers() runs.
            if (k > 0) {
                cepsByUf_[QString::fromLatin1(c.uf)].push_back(code);
                cityOfCep_.insert(code, QString::fromUtf8(c.name));
            }
        }
    }
    Sql& group = stmt("grupo", "INSERT INTO \"KAVRO_PEC.GRUPO_ESPECIE\" (ID_GRUPO_ESPECIE, DESCRICAO) VALUES (?1, ?2)");
    group.bind(1, demo::kBovinos).bind(2, "BOVINOS");
    insert(group);
    group.bind(1, demo::kBubalinos).bind(2, "BUBALINOS");
    insert(group);
    Sql& sp = stmt("especie",
                      "INSERT INTO \"KAVRO_PEC.ESPECIE_GADO\" (ID_ESPECIE_GADO, ID_GRUPO_ESPECIE, DESCRICAO) VALUES (?1, ?2, ?3)");
    Sql& pauta = stmt("pauta",
                         "INSERT INTO \"KAVRO_PEC.PAUTA_COMPRA_GADO\" (ID_ESPECIE_GADO, UF, DESCONTO_ICMS, VALOR_PAUTA)"
                         " VALUES (?1, ?2, ?3, ?4)");
    static const double kDiscounts[] = {0, 5, 10, 12.5};
    for (const SpeciesInfo& e : kSpecies) {
        sp.bind(1, e.id).bind(2, e.group).bind(3, QString::fromUtf8(e.name));
        insert(sp);
        // Every species gets a row for every state, 5 times 27, or 135 rows. For BOI, with a
        // schedule value of 4800, the stored value falls between 4320 and 5280.
        for (const StateInfo& s : kStates) {
            pauta.bind(1, e.id).bind(2, s.uf).bind(3, kDiscounts[rng_.between(0, 3)]);
            pauta.bind(4, core::roundHalfAway(e.schedule * (0.9 + 0.2 * rng_.real()), 2));
            insert(pauta);
        }
    }
}

// Writes one EMPRESA and one PARAMETROS row per company, then two users next to the ADMIN row,
// which must already exist.
void Generator::companiesAndUsers() {
    Sql& emp = stmt("empresa",
                       "INSERT INTO \"KAVRO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, UF, ENDERECO, NUMERO,"
                       " CIDADE, CAE, CNAE, CGC, INSCRICAO_ESTADUAL, PORTARIA_CAT, ANO_PORTARIA_CAT,"
                       " CONTABILIZACAO_ONLINE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    Sql& par = stmt("parametros",
                       "INSERT INTO \"KAVRO_PEC.PARAMETROS\" (CODIGO_EMPRESA, PORTARIA_BOLETIM_ABATE,"
                       " BOLETIM_ABATE_PORTARIA_CAT, BOLETIM_ABATE_PORTARIA_CAT_ANO) VALUES (?1, ?2, ?3, ?4)");
    for (const CompanyInfo& c : kCompanies) {
        emp.bind(1, c.code).bind(2, QString::fromUtf8(c.name));
        // The same statement serves all companies, so the column is set on both branches; a
        // company without a logo then cannot depend on what was bound for the one before.
        if (c.logo) emp.bind(3, makeLogo(c.code)); else emp.bindNull(3);
        emp.bind(4, c.uf).bind(5, QString::fromUtf8(c.street)).bind(6, c.number).bind(7, QString::fromUtf8(c.city));
        emp.bind(8, "1011-2").bind(9, "1011201").bind(10, c.cnpj).bind(11, c.ie);
        emp.bind(12, c.portaria).bind(13, c.portariaYear).bind(14, c.online ? 1 : 0);
        insert(emp);
        par.bind(1, c.code).bind(2, c.variant);
        // Only a company with a non-zero variant has a separate order for its bulletins, made from
        // its general one: 12/2019 becomes 112/2029. The others store null in both columns.
        if (c.variant) par.bind(3, c.portaria + 100).bind(4, c.portariaYear + 10); else par.bindNull(3).bindNull(4);
        insert(par);
        ++sum_.companies;
    }
    // ADMIN comes with the schema; the demo gives it the plant as default company.
    Sql(d_, "UPDATE \"KAVRO.USUARIO\" SET CODIGO_EMPRESA_PADRAO = 1 WHERE LOGIN = 'ADMIN'").run();
    Sql& user = stmt("usuario",
                        "INSERT INTO \"KAVRO.USUARIO\" (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE, TODAS_EMPRESAS,"
                        " CODIGO_EMPRESA_PADRAO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    user.bind(1, demo::kReadOnlyUser).bind(2, "Consulta (somente leitura)").bind(3, 1).bind(4, 1).bind(5, 1);
    user.bind(6, 1).bind(7, demo::kPlantCompany);
    insert(user);
    user.bind(1, demo::kRestrictedUser).bind(2, "Operador do abate").bind(3, 0).bind(4, 0).bind(5, 0);
    user.bind(6, 0).bind(7, demo::kVariantCompany);
    insert(user);
    Sql& ue = stmt("usuario_empresa",
                      "INSERT INTO \"KAVRO.USUARIO_EMPRESA\" (LOGIN, CODIGO_EMPRESA) VALUES (?1, ?2)");
    // The restricted user has no right to all companies and gets rows for these two only, which
    // leaves kRestrictedCompany as the one the user is not listed for.
    for (int code : {demo::kPlantCompany, demo::kVariantCompany}) {
        ue.bind(1, demo::kRestrictedUser).bind(2, code);
        insert(ue);
    }
    // Counts ADMIN too, although its row came with the schema and is not part of the row total.
    sum_.users = 3;
}

// Needs the postal code pools from reference(). Entities, suppliers and farms are numbered from
// 1000, 5000 and 2000, so a farm's id is its position in farms_ plus 2000.
void Generator::producers() {
    // Three producers per daily order, but at least 24: 10 orders a day give 30 producers, while 8
    // or fewer give 24.
    const int count = std::max(24, o_.invoicesPerDay * 3);
    Sql& ent = stmt("entidade",
                       "INSERT INTO \"KAVRO_VEN.ENTIDADE\" (ID_ENTIDADE, NOME, CPF_CNPJ, REGIME_ESPECIAL) VALUES (?1, ?2, ?3, ?4)");
    Sql& forn = stmt("fornecedor",
                        "INSERT INTO \"KAVRO_MAT.FORNECEDOR\" (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (?1, ?2)");
    Sql& farm = stmt("propriedade",
                        "INSERT INTO \"KAVRO_PEC.PROPRIEDADE_RURAL\" (ID_PROPRIEDADE_RURAL, NOME, CEP, ID_ENTIDADE)"
                        " VALUES (?1, ?2, ?3, ?4)");
    for (int i = 0; i < count; ++i) {
        Producer p;
        p.entity = 1000 + i;
        p.supplier = 5000 + i;
        p.special = rng_.chance(0.2);
        p.buffalo = rng_.chance(0.15);
        p.nextInvoice = 100 + rng_.between(0, 800);
        p.serie = rng_.chance(0.7) ? QStringLiteral("A") : QStringLiteral("U");
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirstNames[rng_.between(0, 13)]),
                                                          QString::fromUtf8(kLastNames[rng_.between(0, 12)]));
        // The sum lies between 10000000000 and 99999999998, so the number always has 11 digits.
        ent.bind(1, p.entity).bind(2, name).bind(3, QStringLiteral("%1").arg(10000000000LL + static_cast<qint64>(rng_.next() % 89999999999ULL), 11, 10, QChar(u'0')));
        ent.bind(4, p.special ? 1 : 0);
        insert(ent);
        forn.bind(1, p.supplier).bind(2, p.entity);
        insert(forn);
        const int nFarms = rng_.chance(0.3) ? 2 : 1;
        for (int f = 0; f < nFarms; ++f) {
            Farm fm;
            fm.id = 2000 + farms_.size();
            fm.uf = rng_.pick(p.buffalo ? kBuffaloStates : kCattleStates);
            // pick() fails on an empty list, and value() returns one for a state without a city,
            // so the state lists and kCities must agree.
            fm.cep = rng_.pick(cepsByUf_.value(fm.uf));
            fm.city = cityOfCep_.value(fm.cep);
            farm.bind(1, fm.id).bind(2, QString::fromUtf8(kFarmNames[rng_.between(0, 9)])).bind(3, fm.cep);
            farm.bind(4, p.entity);
            insert(farm);
            // Stored before the farm is appended, when the size of the list is still the position
            // the farm will get.
            p.farms.push_back(static_cast<int>(farms_.size()));
            farms_.push_back(fm);
        }
        producers_.push_back(p);
    }
    sum_.producers = static_cast<int>(producers_.size());
    sum_.farms = static_cast<int>(farms_.size());
}

// Writes one purchase order with all that follows from it: items, receipt, producer invoices,
// entry invoice, slaughter lot and settlements. At the end it adds one entry to facts for
// bulletins(). Parent rows go in before the rows that point to them.
void Generator::order(const QDate& day, const CompanyInfo& company, QList<OrderFacts>& facts) {
    // Taken by reference and not const, because the producer's invoice counter has to keep its new
    // value for later orders.
    Producer& p = producers_[rng_.between(0, static_cast<int>(producers_.size()) - 1)];
    const Farm& farm = farms_[p.farms[rng_.between(0, static_cast<int>(p.farms.size()) - 1)]];
    const int group = p.buffalo ? demo::kBubalinos : demo::kBovinos;
    const QString kind = rng_.chance(0.12) ? QStringLiteral("T") : QStringLiteral("P");
    const QString plantUf = QString::fromLatin1(company.uf);
    const bool otherState = farm.uf != plantUf;

    // Species and heads of the order.
    struct Line {
        const SpeciesInfo* sp;
        int heads;
        double unit;
        double weight;
    };
    QList<Line> lines;
    QList<const SpeciesInfo*> candidates;
    for (const SpeciesInfo& e : kSpecies)
        if (e.group == group) candidates.push_back(&e);
    // Two species in about a third of the orders. Starting at a random candidate and wrapping
    // round keeps them distinct: with three candidates, a start at 2 gives 2 and then 0.
    const int nSpecies = std::min<int>(static_cast<int>(candidates.size()), rng_.chance(0.35) ? 2 : 1);
    const int firstSp = rng_.between(0, static_cast<int>(candidates.size()) - 1);
    for (int k = 0; k < nSpecies; ++k) {
        const SpeciesInfo* sp = candidates[(firstSp + k) % candidates.size()];
        Line l{sp, rng_.between(5, 40), core::roundHalfAway(sp->price * (0.85 + 0.3 * rng_.real()), 2), 0};
        l.weight = 0;
        // Each head gets its own weight, between 88% and 112% of the species' figure, so larger
        // lots lie closer to the average.
        for (int h = 0; h < l.heads; ++h) l.weight += sp->weight * (0.88 + 0.24 * rng_.real());
        // Rounds to half kilograms: 1234.3 doubles to 2468.6, rounds to 2469 and comes back as
        // 1234.5.
        l.weight = std::round(l.weight * 2) / 2;
        lines.push_back(l);
    }

    const qint64 oc = ++orderId_;
    Sql& ocs = stmt("ordem",
                       "INSERT INTO \"KAVRO_PEC.ORDEM_COMPRA_GADO\" (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, TIPO_ABATE,"
                       " DATA_ABATE, DATA_COMPRA, ID_ENTIDADE, ID_PROPRIEDADE_RURAL) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    ocs.bind(1, oc).bind(2, company.code).bind(3, kind).bind(4, day).bind(5, day.addDays(-rng_.between(2, 9)));
    ocs.bind(6, p.entity).bind(7, farm.id);
    insert(ocs);
    ++sum_.orders;

    Sql& ioc = stmt("item_ordem",
                       "INSERT INTO \"KAVRO_PEC.ITEM_ORDEM_COMPRA_GADO\" (ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO,"
                       " QUANTIDADE, VALOR_PAUTA) VALUES (?1, ?2, ?3, ?4)");
    for (const Line& l : lines) {
        ioc.bind(1, oc).bind(2, l.sp->id).bind(3, l.heads).bind(4, core::roundHalfAway(l.sp->schedule, 2));
        insert(ioc);
    }
    Sql& rec = stmt("recebimento",
                       "INSERT INTO \"KAVRO_PEC.RECEBIMENTO_GADO\" (ID_ORDEM_COMPRA_GADO, DATA_RECEBIMENTO, QUANTIDADE)"
                       " VALUES (?1, ?2, ?3)");
    int heads = 0;
    for (const Line& l : lines) heads += l.heads;
    // Now and then a head more arrives than is slaughtered: it stays in the pen.
    const int kept = rng_.chance(0.04) ? 1 : 0;
    rec.bind(1, oc).bind(2, day.addDays(-1)).bind(3, heads + kept);
    insert(rec);

    // Producer invoices: one, or the heads split over two consecutive numbers.
    const double nfpRate = interstateRate(farm.uf, plantUf);
    const int nNfp = rng_.chance(0.3) ? 2 : 1;
    Sql& nfp = stmt("nfp",
                       "INSERT INTO \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO,"
                       " ID_PROPRIEDADE_RURAL, ID_ENTIDADE, NUMERO_NOTA_FISCAL_PRODUTOR, ALIQUOTA_ICMS, DATA_EMISSAO,"
                       " SERIE, VALOR_TOTAL, VALOR_ICMS) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    Sql& infp = stmt("item_nfp",
                        "INSERT INTO \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" (ID_NOTA_FISCAL_PRODUTOR, ID_ESPECIE_GADO,"
                        " QUANTIDADE, VALOR) VALUES (?1, ?2, ?3, ?4)");
    double icmsOrigin = 0;
    for (int n = 0; n < nNfp; ++n) {
        const qint64 id = ++nfpId_;
        double total = 0;
        // Points into lines, which must not grow or shrink from here on. The test for the first
        // line below compares addresses and depends on the same elements.
        QList<std::pair<const Line*, int>> parts;
        for (const Line& l : lines) {
            // The second invoice takes whatever the first left, so odd numbers lose nothing: 15
            // heads split into 7 and 8.
            int h = nNfp == 1 ? l.heads : (n == 0 ? l.heads / 2 : l.heads - l.heads / 2);
            // The kept head goes on the last invoice, under the first species. The invoices
            // together then show exactly the heads received.
            if (n == nNfp - 1) h += kept * (&l == &lines.constFirst() ? 1 : 0);
            if (h > 0) parts.push_back({&l, h});
        }
        // Adds up amounts already rounded per species, the same ones the items store below, so the
        // header always equals the sum of its items.
        for (const auto& [l, h] : parts) total += core::roundHalfAway(h * l->unit, 2);
        const double icms = core::roundHalfAway(total * nfpRate / 100.0, 2);
        icmsOrigin += icms;
        // The number moves on here, so a split order gets two consecutive ones.
        nfp.bind(1, id).bind(2, oc).bind(3, farm.id).bind(4, p.entity).bind(5, p.nextInvoice++);
        nfp.bind(6, nfpRate).bind(7, day.addDays(-1)).bind(8, p.serie).bind(9, total).bind(10, icms);
        insert(nfp);
        ++sum_.producerInvoices;
        for (const auto& [l, h] : parts) {
            infp.bind(1, id).bind(2, l->sp->id).bind(3, h).bind(4, core::roundHalfAway(h * l->unit, 2));
            insert(infp);
        }
    }

    // The plant's entry invoice for the cattle.
    const qint64 ne = ++neId_;
    const qint64 number = ++entryNumber_[company.code];
    // Some purchases from another state are entered at 7 although the producer's invoice may say
    // 12, which gives the data invoices whose two rates differ. Inside the state no draw is made
    // and the rates match.
    const double entryRate = otherState && rng_.chance(0.15) ? 7.0 : nfpRate;
    // Such an invoice is stored, numbered and counted like the others, but the order then reports
    // no slaughtered heads, so all of its heads stay in the pen balance.
    const bool otherType = rng_.chance(0.02);  // e.g. a return: not in the bulletin
    double neTotal = 0;
    for (const Line& l : lines) neTotal += core::roundHalfAway(l.heads * l.unit, 2);
    Sql& nes = stmt("nota_entrada",
                       "INSERT INTO \"KAVRO_MAT.NOTA_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, ALIQUOTA_ICMS,"
                       " ID_PROPRIEDADE_RURAL, COMPLEMENTO, TIPO, DATA_EMISSAO, CODIGO_FORNECEDOR, CODIGO_EMPRESA,"
                       " VALOR_TOTAL) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, ?9, ?10)");
    const QDateTime issued(day, QTime(rng_.between(6, 17), rng_.between(0, 59), rng_.between(0, 59)));
    nes.bind(1, ne).bind(2, number).bind(3, "2").bind(4, entryRate).bind(5, farm.id);
    // TIPO is set on both branches because the statement is shared by all orders; null marks the
    // ordinary purchase.
    if (otherType) nes.bind(6, "D"); else nes.bindNull(6);
    nes.bind(7, storedDateTime(issued)).bind(8, p.supplier).bind(9, company.code).bind(10, neTotal);
    insert(nes);
    ++sum_.entryInvoices;
    Sql& it = stmt("item_especie",
                      "INSERT INTO \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" (SEQUENCIAL_NOTA_ENTRADA, ID_ESPECIE_GADO, QUANTIDADE,"
                      " VALOR_UNITARIO, ALIQUOTA_ICMS, VALOR_TOTAL) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const Line& l : lines) {
        it.bind(1, ne).bind(2, l.sp->id).bind(3, l.heads).bind(4, l.unit).bind(5, entryRate);
        it.bind(6, core::roundHalfAway(l.heads * l.unit, 2));
        insert(it);
    }

    // Settlements: now and then a cancelled one came first.
    Sql& ac = stmt("acerto",
                      "INSERT INTO \"KAVRO_PEC.ACERTO\" (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, ICMS_ORIGEM,"
                      " VALOR_BRUTO, DATA_ICMS, CIDADE_ICMS, ESPECIE_ICMS, DOCUMENTO_ICMS, SERIE_ICMS, DATA_ACERTO)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    Sql& anf = stmt("acerto_nf",
                       "INSERT INTO \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" (SEQUENCIAL_NOTA_ENTRADA, ID_ACERTO, TIPO_NOTA)"
                       " VALUES (?1, ?2, 'N')");
    Sql& lot = stmt("lote",
                       "INSERT INTO \"KAVRO_PEC.LOTE_ABATE\" (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, DATA_ABATE) VALUES (?1, ?2, ?3)");
    Sql& al = stmt("acerto_lote",
                      "INSERT INTO \"KAVRO_PEC.ACERTO_LOTE\" (ID_ACERTO, ID_LOTE_ABATE) VALUES (?1, ?2)");
    Sql& lap = stmt("lote_preco",
                       "INSERT INTO \"KAVRO_PEC.LOTE_ABATE_PRECO\" (ID_LOTE_ABATE, ID_ESPECIE_GADO_NOTA, PESO, PRECO_KG)"
                       " VALUES (?1, ?2, ?3, ?4)");
    const qint64 lotId = ++lotId_;
    lot.bind(1, lotId).bind(2, oc).bind(3, day);
    insert(lot);
    for (const Line& l : lines) {
        lap.bind(1, lotId).bind(2, l.sp->id).bind(3, l.weight);
        // Turns the price per head into a price per kilogram: 10 heads at 5200 weighing 2900 kg
        // give 17.9310. The lower bound of 1 keeps the division defined whatever the weight.
        lap.bind(4, core::roundHalfAway(l.heads * l.unit / std::max(1.0, l.weight), 4));
        insert(lap);
    }
    // A cancelled settlement is linked to the same invoice and lot as the valid one that follows
    // it, with a gross value 3% higher. Joining from the invoice to its settlements then yields
    // two rows unless CANCELADO is tested.
    auto settlement = [&](bool cancelled) {
        const qint64 id = ++settlementId_;
        ac.bind(1, id).bind(2, oc).bind(3, cancelled ? 1 : 0).bind(4, otherState ? icmsOrigin : 0.0);
        ac.bind(5, cancelled ? core::roundHalfAway(neTotal * 1.03, 2) : neTotal);
        // One draw decides both questions below: under 0.12 there is a collection document, and
        // under 0.03, a quarter of those cases, it is a long list. It is drawn even where it
        // cannot matter.
        const double r = rng_.real();
        if (otherState && !cancelled && r < 0.12) {
            // The ICMS of origin was paid by a collection document instead of the invoices.
            ac.bind(6, day.addDays(-2)).bind(7, farm.city).bind(8, "GNRE");
            // Six digits to begin with. Each further number adds 9 characters and n stays at six
            // digits, so the list stops at 303 characters after 33 additions, the first length
            // above 300.
            QString doc = QStringLiteral("%1").arg(rng_.between(100000, 999999));
            if (r < 0.03) {
                // Paid in many instalments: the list of documents outgrows a grid cell.
                qint64 n = rng_.between(100000, 900000);
                while (doc.size() <= 300) doc += QStringLiteral(" e %1").arg(n += rng_.between(1, 40));
            }
            ac.bind(9, doc).bind(10, "1");
        } else {
            // Without a collection document all five columns are null together, including on
            // cancelled settlements and on purchases within the state.
            ac.bindNull(6).bindNull(7).bindNull(8).bindNull(9).bindNull(10);
        }
        ac.bind(11, day);
        insert(ac);
        ++sum_.settlements;
        anf.bind(1, ne).bind(2, id);
        insert(anf);
        al.bind(1, id).bind(2, lotId);
        insert(al);
    };
    if (rng_.chance(0.02)) settlement(true);
    settlement(false);

    OrderFacts f;
    f.company = company.code;
    f.kind = kind;
    f.group = group;
    f.entered = heads + kept;
    f.slaughtered = otherType ? 0 : heads;
    facts.push_back(f);
}

// Writes a complement invoice that belongs to no purchase order: it has no items and no settlement
// and leaves no entry in the day's facts, so bulletin balances ignore it.
void Generator::complement(const QDate& day, const CompanyInfo& company) {
    // A complement invoice from a producer of another state, with its own tax record.
    const QString plantUf = QString::fromLatin1(company.uf);
    // Draws again when the producer's first farm is in the company's own state. After 20 misses it
    // gives up and writes nothing, so ids and numbers are raised only once a producer fits.
    for (int tries = 0; tries < 20; ++tries) {
        const Producer& p = producers_[rng_.between(0, static_cast<int>(producers_.size()) - 1)];
        const Farm& farm = farms_[p.farms.first()];
        if (farm.uf == plantUf) continue;
        const qint64 ne = ++neId_;
        const double value = core::roundHalfAway(800 + 4000 * rng_.real(), 2);
        const double rate = interstateRate(farm.uf, plantUf);
        // Has a key of its own although the table is the one order() writes, because the column
        // list differs and stmt() would otherwise return the other text.
        Sql& nes = stmt("complemento",
                           "INSERT INTO \"KAVRO_MAT.NOTA_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE,"
                           " ALIQUOTA_ICMS, ID_PROPRIEDADE_RURAL, COMPLEMENTO, DATA_EMISSAO, CODIGO_FORNECEDOR,"
                           " CODIGO_EMPRESA, VALOR_TOTAL) VALUES (?1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8, ?9)");
        nes.bind(1, ne).bind(2, ++entryNumber_[company.code]).bind(3, "2").bind(4, rate).bind(5, farm.id);
        nes.bind(6, storedDateTime(QDateTime(day, QTime(rng_.between(8, 17), 0)))).bind(7, p.supplier);
        nes.bind(8, company.code).bind(9, value);
        insert(nes);
        Sql& trib = stmt("tributacao",
                            "INSERT INTO \"KAVRO_MAT.TRIBUTACAO_ENTRADA\" (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO,"
                            " BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO) VALUES (?1, 1, ?2, ?3, ?4)");
        trib.bind(1, ne).bind(2, value).bind(3, rate).bind(4, core::roundHalfAway(value * rate / 100.0, 2));
        insert(trib);
        ++sum_.entryInvoices;
        ++sum_.complementInvoices;
        return;
    }
}

// Creates the day's bulletins and then completes each with its pen figures. The day's orders must
// be stored already, and days must come in ascending order, because each balance starts from the
// one before.
void Generator::bulletins(const QDate& day, const QList<OrderFacts>& facts) {
    Sql& upd = stmt("saldo",
                       "UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET SALDO_PROXIMO_BOLETIM = ?2, QTDE_SAIDA_EMPE = ?3,"
                       " DESCRICAO_SAIDA1 = ?4, QUANTIDADE_SAIDA1 = ?5, OBSERVACAO = ?6 WHERE ID_BOLETIM_ABATE = ?1");
    Sql& cert = stmt("certificado",
                        "INSERT INTO \"KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO\" (ID_BOLETIM_ABATE_CERTIFICADO,"
                        " ID_BOLETIM_ABATE, NUMERO_CERTIFICADO, UF, VALOR_CREDITO, TIPO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s_.beginDayRows();
    // Worked out once for the day and passed on for every company and kind.
    const std::vector<DayGroup> dayGroups = daySpeciesGroups(s_, day);
    for (const CompanyInfo& c : kCompanies) {
        for (const QString& kind : {QStringLiteral("P"), QStringLiteral("T")}) {
            bool any = false;
            for (const OrderFacts& f : facts) any = any || (f.company == c.code && f.kind == kind);
            // No bulletin is made where the company had no order of this kind, and its balance
            // waits unchanged for the next day that has one.
            if (!any) continue;
            const QList<CreatedBulletin> made =
                generateBulletins(s_, day, c.code, c.grouped, kind, dayGroups, [this] { return ++bulletinId_; }, {});
            for (const CreatedBulletin& b : made) {
                ++sum_.rows;
                ++sum_.bulletins;
                double entered = 0, slaughtered = 0;
                for (const OrderFacts& f : facts) {
                    // A bulletin of a grouped company counts only its own species group; any other
                    // company's counts all groups together.
                    if (f.company != c.code || f.kind != kind || (c.grouped && f.group != b.group)) continue;
                    entered += f.entered;
                    slaughtered += f.slaughtered;
                }
                // The key has to split balances just as the bulletins are split, so companies
                // without grouping share group 0.
                const QString key = QStringLiteral("%1/%2/%3").arg(c.code).arg(kind).arg(c.grouped ? b.group : 0);
                const double previous = prevBalance_.value(key);
                // For example, 1 head left before, 51 entered and 50 slaughtered leave 2. If one
                // goes out alive and one dies, 0 is carried on; if neither happens, 2.
                double left = previous + entered - slaughtered;
                double alive = 0, died = 0;
                // At most what is in the pen can leave, and at least one whole head must be there.
                // With an empty pen no draw is made.
                if (left >= 1 && rng_.chance(0.3)) alive = std::min(left, static_cast<double>(rng_.between(1, 2)));
                left -= alive;
                if (left >= 1 && rng_.chance(0.1)) died = 1;
                left -= died;
                // Stored after both deductions, so the next bulletin under this key opens with
                // exactly the figure this one closes with.
                prevBalance_.insert(key, left);
                upd.bind(1, b.id).bind(2, left).bind(3, alive);
                if (died > 0) upd.bind(4, "MORTE NO CURRAL").bind(5, died); else upd.bindNull(4).bindNull(5);
                if (rng_.chance(0.05)) upd.bind(6, "ABATE INTERROMPIDO POR FALTA DE ENERGIA DAS 10H ÀS 11H.");
                else upd.bindNull(6);
                upd.run();
                if (c.code == demo::kPlantCompany && rng_.chance(0.15)) {
                    const bool ii = rng_.chance(0.5);
                    cert.bind(1, ++certificateId_).bind(2, b.id);
                    cert.bind(3, QStringLiteral("%1/%2").arg(rng_.between(1000, 9999)).arg(day.year()));
                    // Skips the first three entries of kCattleStates, which are all SP, so that
                    // these certificates always name another state. The SP entries must stay in
                    // front for this to hold.
                    cert.bind(4, ii ? QStringLiteral("SP") : rng_.pick(kCattleStates.mid(3)));
                    cert.bind(5, core::roundHalfAway(500 + 5000 * rng_.real(), 2)).bind(6, ii ? 1 : 0);
                    insert(cert);
                }
            }
        }
    }
}

// Depends on the date range that run() puts into the summary, so it cannot be called before that
// is set.
void Generator::accountingPeriods() {
    // Monthly periods of the companies that account online, from two months before the
    // last day's month at least; a month that ended more than a week before the last day
    // is closed (so there is always a closed one).
    Sql& per = stmt("periodo",
                       "INSERT INTO \"KAVRO_FIS.PERIODO_CONTABIL\" (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, FECHADO)"
                       " VALUES (?1, ?2, ?3, ?4)");
    for (const CompanyInfo& c : kCompanies) {
        if (!c.online) continue;
        // Starts at the first day's month or two months before the last day's month, whichever is
        // earlier, so even a one-day demo gets three periods.
        QDate m = std::min(QDate(sum_.from.year(), sum_.from.month(), 1),
                           QDate(sum_.until.year(), sum_.until.month(), 1).addMonths(-2));
        while (m <= sum_.until) {
            const QDate end = m.addMonths(1).addDays(-1);
            // With the last day on the 8th, the previous month ended 8 days earlier and is closed;
            // on the 7th it ended exactly 7 days earlier and stays open.
            per.bind(1, c.code).bind(2, m).bind(3, end).bind(4, end < sum_.until.addDays(-7) ? 1 : 0);
            insert(per);
            m = m.addMonths(1);
        }
    }
}

// Adds the day's orders, each for a company drawn by share, and then perhaps a complement for
// every company but the restricted one.
void Generator::day(const QDate& d, QList<OrderFacts>& facts) {
    for (int i = 0; i < o_.invoicesPerDay; ++i) {
        const double r = rng_.real();
        double acc = 0;
        // Used when rounding leaves the running sum just below 1 and the draw falls into that gap.
        const CompanyInfo* company = &kCompanies[0];
        for (const CompanyInfo& c : kCompanies) {
            acc += c.share;
            // A draw of 0.70 passes over the first company at 0.60 and stops at the second, whose
            // sum is 0.88.
            if (r < acc) {
                company = &c;
                break;
            }
        }
        order(d, *company, facts);
    }
    for (const CompanyInfo& c : kCompanies)
        if (c.code != demo::kRestrictedCompany && rng_.chance(0.15)) complement(d, c);
}

// The steps depend on each other: producers need the postal codes from reference(), and orders
// need the producers. An invalid end date means today.
DemoSummary Generator::run() {
    sum_.until = o_.until.isValid() ? o_.until : QDate::currentDate();
    const int days = std::max(1, o_.days);
    // Both ends count, so 30 days reach back 29 from the last one. Zero or fewer days are treated
    // as one.
    sum_.from = sum_.until.addDays(-(days - 1));
    reference();
    companiesAndUsers();
    producers();
    for (QDate d = sum_.from; d <= sum_.until; d = d.addDays(1)) {
        QList<OrderFacts> facts;
        day(d, facts);
        // The last day keeps its orders but gets no bulletins, leaving one day for which they can
        // still be generated. A one-day demo has none at all.
        if (d < sum_.until) bulletins(d, facts);
    }
    accountingPeriods();
    return sum_;
}

// Removes what an interrupted build left: temporary files whose builder is gone.
void removeStaleTemporaries(const QString& target) {
    const QFileInfo fi(target);
    QDir dir = fi.absoluteDir();
    const QString prefix = fi.fileName() + QStringLiteral(".init-");
    const QStringList names = dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        bool ok = false;
        const pid_t pid = name.mid(prefix.size()).section(u'.', 0, 0).toInt(&ok);
        if (!ok) continue;
        // Signal 0 only asks whether the process exists. Just ESRCH counts as gone: a refusal
        // means it is alive under another user, and its file stays. A file with this process's own
        // id must come from an earlier process, as ours is not created yet.
        if (pid == getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) dir.remove(name);
    }
}

}  // namespace

// Needs the schema in place and is meant for a fresh one, since ids start from fixed numbers. The
// generator and its prepared statements are gone when the callback returns; only the counts leave
// it.
DemoSummary populateDemo(Session& session, const DemoOptions& options) {
    DemoSummary sum;
    atomically(session.driver(), QStringLiteral("erpdb_demo"), [&] {
        Generator g(session, options);
        sum = g.run();
    });
    return sum;
}

// Builds under a temporary name and moves the result into place at the end, so a failure during
// the build leaves an existing database untouched. A null demo gives a database with the schema
// but no demo rows.
DemoSummary createDatabaseFile(const QString& path, const DemoOptions* demo, bool overwrite) {
    const QFileInfo target(path);
    if (target.exists() && !overwrite)
        throw core::Error(QStringLiteral("'%1' already exists (use --force to replace it)").arg(path));
    // Reached with overwrite set as well: permission to replace covers regular files, not a folder
    // of that name.
    if (target.exists() && !target.isFile())
        throw core::Error(QStringLiteral("'%1' is not a file").arg(path));
    if (!target.absoluteDir().exists())
        throw core::Error(QStringLiteral("folder '%1' does not exist").arg(target.absolutePath()));
    removeStaleTemporaries(path);
    // Lies in the target's own folder, since rename() cannot move a file to another file system.
    // The process id keeps simultaneous builds apart and is what removeStaleTemporaries() reads
    // back.
    const QString temp = target.absoluteFilePath() + QStringLiteral(".init-%1.tmp").arg(getpid());
    auto removeTemp = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                      QStringLiteral("-journal")})
            QFile::remove(temp + suffix);
    };
    removeTemp();
    DemoSummary sum;
    try {
        auto driver = db::SqliteDriver::open(temp, true);
        // The whole build is one transaction: keep its pages in memory. The generator writes
        // parents before children; the keys are checked once at the end, not row by row.
        driver->executeScript(QStringLiteral("PRAGMA cache_size = -131072; PRAGMA foreign_keys = OFF"));
        driver->startTransaction();
        createSchema(*driver);
        {
            auto session = registerRoutines(*driver);
            if (demo) sum = populateDemo(*session, *demo);
        }
        // Created once the keys are written, so that they count on above them.
        createSequences(*driver);
        {
            Sql check(*driver, "PRAGMA foreign_key_check");
            if (check.step())
                throw core::Error(QStringLiteral("the new database breaks a foreign key of %1").arg(check.text(0)));
        }
        driver->commit();
        // Statistics for the planner of every later session (sampled: enough for its choices).
        driver->executeScript(QStringLiteral("PRAGMA analysis_limit = 1000; ANALYZE"));
        // Everything into the main file, so that renaming it moves the whole database.
        driver->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // The connection has to be closed before the file is renamed. If an exception is thrown
        // earlier, unwinding closes it before the handler deletes the files.
        driver.reset();
    } catch (...) {
        removeTemp();
        throw;
    }
    // These belong to the database being replaced. SQLite looks for them by name, so they must not
    // end up beside the new main file.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(target.absoluteFilePath() + suffix);
    // Replaces an existing target in one step, so other processes see either the old file or the
    // new one under that name.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        // Read before removeTemp(), whose own file calls could overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        removeTemp();
        throw core::Error(QStringLiteral("cannot move the new database into '%1': %2").arg(path, why));
    }
    // The main file has moved away by now, so this only clears companion files left under the
    // temporary name.
    removeTemp();
    return sum;
}

// The counterpart of createDatabaseFile() for a server: the database itself must exist already,
// and only the ERP's schemas in it are created or replaced.
DemoSummary createServerDatabase(db::Driver& driver, const DemoOptions* demo, bool overwrite) {
    if (!onServer(driver)) throw core::Error(QStringLiteral("not a PostgreSQL server connection"));
    DemoSummary sum;
    // One transaction: a failure (or a killed build) leaves the database as it was.
    driver.startTransaction();
    try {
        if (hasServerSchemas(driver)) {
            if (!overwrite)
                throw core::Error(QStringLiteral(
                    "the database already holds the ERP's schemas (use --force to replace them)"));
            // PostgreSQL can undo the dropping of schemas, so if a later step fails the rollback
            // brings the old ones back with their data.
            dropServerSchemas(driver);
        }
        createSchema(driver);
        {
            auto session = registerRoutines(driver);
            if (demo) sum = populateDemo(*session, *demo);
        }
        // Follows the demo rows, as in the file version, so that numbering continues above the ids
        // they use.
        createSequences(driver);
        driver.commit();
    } catch (...) {
        driver.rollback();
        throw;
    }
    // Runs after the commit, so an error here is reported to the caller but no longer undoes the
    // new database.
    driver.executeScript(QStringLiteral("ANALYZE"));
    return sum;
}

}  // namespace erpdb
