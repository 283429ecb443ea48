#pragma once
// The ICMS credit statement on the state's graphical form: the database computes the rows once
// per bulletin (RELATORIO_DEMONST_ICMS); rows edited in the statement maintenance print as edited.
#include <memory>

#include "bulletin_core/request.h"
#include "platform/report/document.h"

namespace db {
class Database;
class Query;
}  // namespace db
namespace report {
class Report;
}

namespace bulletinprint {

class StatementFormPrint {
public:
    explicit StatementFormPrint(db::Database* database = nullptr);
    ~StatementFormPrint();

    report::Document print(const bulletincore::PrintRequest& request);
    report::Report& report() { return *report_; }
    // The request's bulletin's statement rows: whether it has any, and their computation by
    // the database (the routine commits).
    bool hasRows(const bulletincore::PrintRequest& request);
    void generateRows(const bulletincore::PrintRequest& request);

private:
    bool hasRows(double bulletinId);
    void generateRows(double bulletinId, const QDateTime& day, double speciesGroup,
                      const bulletincore::PrintRequest& request);

    db::Database* database_;
    std::unique_ptr<db::Query> rows_;
    std::unique_ptr<report::Report> report_;
    QString number_;
    QDateTime day_;
};

}  // namespace bulletinprint
