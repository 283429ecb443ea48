#pragma once
// Demo data for plants' IT staff to try the library, and a whole-file database builder.
#include <QDate>
#include <QString>

namespace db {
class Driver;
}

namespace erpdb {

class Session;

struct DemoOptions {
    int days = 60;            // days of purchases and slaughter, ending on `until`
    int invoicesPerDay = 20;  // entry invoices (purchase orders) per day, all companies
    quint64 seed = 1;
    QDate until;              // invalid: today
};

// What a demo (or an empty database) holds; `line()` is the one-line summary.
struct DemoSummary {
    QDate from, until;
    int companies = 0;
    int users = 0;
    int producers = 0;
    int farms = 0;
    int orders = 0;
    int entryInvoices = 0;
    int complementInvoices = 0;
    int producerInvoices = 0;
    int settlements = 0;
    int bulletins = 0;
    qint64 rows = 0;
    QString line() const;
};

// Demo companies, users and groups (fixed by the generator).
namespace demo {
inline constexpr int kPlantCompany = 1;       // SP plant, online accounting, logo
inline constexpr int kVariantCompany = 2;     // MS, variant bulletin layout, ungrouped bulletins, logo
inline constexpr int kRestrictedCompany = 3;  // GO, hidden from the restricted user, no logo
inline const QString kReadOnlyUser = QStringLiteral("CONSULTA");
inline const QString kRestrictedUser = QStringLiteral("OPERADOR");
inline constexpr int kBovinos = 1;
inline constexpr int kBubalinos = 2;
}  // namespace demo

// Fills an empty ERP database (schema created, session installed) with demo data:
// deterministic for the options. Every day before `until` has its bulletins; `until`
// has purchases and none, ready for generation. All or nothing.
DemoSummary populateDemo(Session& session, const DemoOptions& options);

// Creates a new database file at `path`: the schema, and the demo when `demo` is given.
// It is built in a temporary file in the same folder and renamed into place at the end,
// so `path` never holds a half-written database. Refuses an existing file unless
// `overwrite`. Throws core::Error.
DemoSummary createDatabaseFile(const QString& path, const DemoOptions* demo, bool overwrite);

// The same in a PostgreSQL database (the connection's): the ERP's schemas, and the demo
// when `demo` is given, in one transaction. Refuses a database that already holds the
// ERP's schemas unless `overwrite`, which drops them first. Throws core::Error.
DemoSummary createServerDatabase(db::Driver& driver, const DemoOptions* demo, bool overwrite);

}  // namespace erpdb
