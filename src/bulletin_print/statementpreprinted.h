#pragma once
// The ICMS credit statement on the pre-printed continuous form: every figure computed here,
// row by row, and placed at the form's lines and columns (50 lines of 215 columns at 17
// characters per inch, landscape).
#include <memory>

#include "bulletin_core/readers.h"
#include "bulletin_core/request.h"
#include "platform/textprint/textdocument.h"

namespace db {
class Database;
}

namespace bulletinprint {

class StatementPreprintedPrint {
public:
    explicit StatementPreprintedPrint(db::Database* database = nullptr);
    ~StatementPreprintedPrint();

    // `carried` is the last producer-invoice summary of the session: a buffalo statement
    // filters its entry invoices by the state it holds; every row's lookup replaces it.
    textprint::TextDocument print(const bulletincore::PrintRequest& request,
                                  bulletincore::ProducerInvoiceSummary& carried);

private:
    struct Run;
    db::Database* database_;
};

}  // namespace bulletinprint
