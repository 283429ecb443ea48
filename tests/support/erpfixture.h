#pragma once
// ErpFixture: an empty ERP database in a temporary file, with the server routines
// installed and ADMIN logged in, plus builders for the rows a test needs.
//
//   testsupport::ErpFixture erp;
//   erp.addCompany({.code = 1, .uf = "SP"});
//   auto p = erp.addPurchase({.day = QDate(2025, 3, 5), .farmUf = "MS",
//                             .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 5000}}});
//   qint64 b = erp.addBulletin({.day = QDate(2025, 3, 5)});
//
// References (states, a city and postal code per state, the species catalogue, producers,
// farms) are created on first use. Builders write native SQL: they prepare data, they do
// not exercise the library's statements.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include "support/tempdir.h"

// The builders' specs are written with designated initializers naming only what a test
// cares about. g++ 12 reports every member left out as missing although it takes its
// default member initializer (later compilers no longer do), so that report is off
// wherever the fixture is used.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace db {
class Connection;
class SqliteDriver;
}  // namespace db
namespace erpdb {
class Session;
}

namespace testsupport {

class ErpFixture {
public:
    // The species catalogue the builders use.
    static constexpr qint64 kBovinos = 1;
    static constexpr qint64 kBubalinos = 2;
    static constexpr qint64 kBoi = 1;      // BOVINOS
    static constexpr qint64 kVaca = 2;     // BOVINOS
    static constexpr qint64 kBufalo = 3;   // BUBALINOS "BÚFALO"

    struct Company {
        qint64 code = 1;
        QString uf = QStringLiteral("SP");
        QString name;                  // default "EMPRESA <code>"
        bool onlineAccounting = false;
        QVariant variantLayout;        // PARAMETROS.PORTARIA_BOLETIM_ABATE; invalid: no PARAMETROS row
        bool parameters = true;        // write a PARAMETROS row
    };

    struct User {
        QString login;
        int noInsert = 0, noUpdate = 0, noDelete = 0;
        QList<qint64> companies;       // empty: every company
        QVariant defaultCompany;
    };

    struct Bulletin {
        qint64 id = 0;                 // 0: the next value of KAVRO_PEC.SQ_BOLETIM_ABATE
        qint64 company = 1;
        QDate day;
        int number = 1;
        int year = 0;                  // 0: the day's year
        qint64 group = kBovinos;
        QVariant grouped = 1;          // AGRUPADO_GRUPO_ESPECIE
        QVariant kind = QStringLiteral("P");
        QVariant balance;              // SALDO_PROXIMO_BOLETIM
    };

    struct Item {
        qint64 species = kBoi;
        double heads = 10;
        double unitValue = 1000;       // per head; the item's value is heads * unitValue
        double weight = -1;            // slaughter-lot weight; -1: 250 kg per head
    };

    // One purchase of cattle slaughtered on `day`: order (with receipt and order items),
    // producer invoices, the plant's entry invoice issued that day, a settlement linking
    // them and a slaughter lot with the weights.
    struct Purchase {
        qint64 company = 1;
        QDate day;
        QString kind = QStringLiteral("P");
        QString farmUf = QStringLiteral("SP");
        qint64 producer = 0;           // 0: a new producer (entity + supplier) with a new farm
        bool specialRegime = false;    // of a new producer
        QList<Item> items = {Item{}};
        double entryRate = 12;         // entry invoice and its items
        double producerRate = 12;      // producer invoices
        int producerInvoices = 1;      // heads split over this many invoices, consecutive numbers
        qint64 firstInvoiceNumber = 0; // 0: next free number
        QVariant producerInvoiceDate;  // default: the day before
        QString producerSerie = QStringLiteral("A");
        double icmsOrigem = 0;
        QVariant grossValue;           // settlement's VALOR_BRUTO; default: the entry invoice's total
        QVariant cancelled = 0;        // ACERTO.CANCELADO
        QVariant noteKind = QStringLiteral("N");  // ACERTO_NOTA_FISCAL.TIPO_NOTA
        QVariant entryType;            // NOTA_ENTRADA.TIPO
        bool received = true;          // a RECEBIMENTO_GADO row
        QTime issuedAt = QTime(10, 30);
        qint64 entryNumber = 0;        // NOTA_ENTRADA.NOTA_ENTRADA; 0: next
        QString entrySerie = QStringLiteral("2");
        double scheduleValue = 0;      // ITEM_ORDEM_COMPRA_GADO.VALOR_PAUTA per head
    };

    struct PurchaseKeys {
        qint64 order = 0;
        qint64 entryInvoice = 0;
        qint64 settlement = 0;
        qint64 lot = 0;
        qint64 producer = 0;           // ID_ENTIDADE
        qint64 supplier = 0;
        qint64 farm = 0;
        QList<qint64> producerInvoices;
    };

    // A complement invoice (COMPLEMENTO 1) with its tax record (CODIGO_TIPO_IMPOSTO 1).
    struct Complement {
        qint64 company = 1;
        QDate day;
        QString farmUf = QStringLiteral("MS");
        qint64 producer = 0;
        double base = 1000, rate = 12, credited = 120;
        qint64 entryNumber = 0;
    };

    // A new database, ADMIN logged in, current company 1.
    ErpFixture();
    ~ErpFixture();
    ErpFixture(const ErpFixture&) = delete;
    ErpFixture& operator=(const ErpFixture&) = delete;

    const QString& path() const { return path_; }
    db::Connection& connection() { return *connection_; }
    db::SqliteDriver& driver();
    erpdb::Session& session() { return *session_; }
    // A fresh connection and session on the same file, logged in as `user`.
    void reopen(const QString& user = QStringLiteral("ADMIN"));

    // Native SQL; arguments bind to ?1, ?2 ... (QDate binds as the day at 00:00:00).
    void exec(const QString& sql, const QVariantList& args = {});
    QVariant scalar(const QString& sql, const QVariantList& args = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& args = {});
    qint64 count(const QString& table, const QString& where = {}, const QVariantList& args = {});
    // INSERT naming only the given columns; table as "SCHEMA.TABLE".
    void insert(const QString& table, const QList<QPair<QString, QVariant>>& values);

    // ---- builders
    qint64 addCompany(const Company& c);
    void addUser(const User& u);
    qint64 addBulletin(const Bulletin& b);
    PurchaseKeys addPurchase(const Purchase& p);
    qint64 addComplement(const Complement& c);
    // The purchase price schedule of a species in a state (replaces an existing row).
    void setSchedule(qint64 species, const QString& uf, const QVariant& discount, double valuePerHead = 0);
    // A certificate of a bulletin: type 1 = II, 0 = IV.
    qint64 addCertificate(qint64 bulletin, int type, const QString& uf, double credit,
                          const QString& number = QStringLiteral("C-1"));
    // An accounting period of a company.
    void addAccountingPeriod(qint64 company, const QDate& from, const QDate& to, bool closed);
    // A producer (entity + supplier) with one farm in `uf`; returns ID_ENTIDADE.
    qint64 addProducer(const QString& uf, bool specialRegime = false);
    qint64 farmOf(qint64 producer) const;

    // References, created on first use.
    void ensureSpeciesCatalogue();
    QString ensureCep(const QString& uf);  // a postal code of a city in uf

private:
    qint64 nextKey(const char* key);

    TempDir dir_;
    QString path_;
    std::unique_ptr<db::Connection> connection_;
    std::shared_ptr<erpdb::Session> session_;
    QHash<QString, QString> cepByUf_;
    QHash<qint64, qint64> farmOfProducer_;
    QHash<QString, qint64> keys_;
    bool species_ = false;
};

}  // namespace testsupport
