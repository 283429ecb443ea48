#pragma once
// The bulletin on the state's graphical form: the printed rows made sure of (the server
// generates them once), the report data opened, the layout chosen by the company's
// PORTARIA_BOLETIM_ABATE, the cattle movement figures set by the band events.
#include <memory>

#include "bulletin_core/request.h"
#include "platform/report/document.h"

namespace db {
class Database;
class Query;
}  // namespace db
namespace report {
class Report;
struct BandEvent;
}  // namespace report

namespace bulletinprint {

class BulletinFormPrint {
public:
    // Queries run on `database` (the library's "Data_Base" when null).
    explicit BulletinFormPrint(db::Database* database = nullptr);
    ~BulletinFormPrint();

    report::Document print(const bulletincore::PrintRequest& request);
    // The request's bulletin's printed rows (REL_BOLETIM_ABATE): whether it has any, and their
    // generation by the database from the day's invoices (the routine commits).
    bool hasRows(const bulletincore::PrintRequest& request);
    void generateRows(const bulletincore::PrintRequest& request);
    // The report the last print chose (the standard one before any print).
    report::Report& lastReport() { return *last_; }
    report::Report& standard() { return *standard_; }
    report::Report& variant() { return *variant_; }

private:
    void movementEvent(report::Report& r, bool variant);

    db::Database* database_;
    std::unique_ptr<db::Query> forEmpresa_;
    std::unique_ptr<db::Query> forOutraUF_;
    std::unique_ptr<report::Report> standard_;
    std::unique_ptr<report::Report> variant_;
    report::Report* last_;
    bulletincore::PrintRequest request_;
};

}  // namespace bulletinprint
