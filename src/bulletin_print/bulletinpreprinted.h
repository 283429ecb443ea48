#pragma once
// The bulletin on pre-printed continuous stationery: the day's entry items and certificates
// placed sheet after sheet (rows that do not fit go on the next sheet, with continuation
// letters), then the back page with the cattle movement.
#include <memory>

#include "bulletin_core/readers.h"
#include "bulletin_core/request.h"
#include "platform/textprint/textdocument.h"

namespace db {
class Database;
class Query;
}  // namespace db

namespace bulletinprint {

class BulletinPreprintedPrint {
public:
    explicit BulletinPreprintedPrint(db::Database* database = nullptr);
    ~BulletinPreprintedPrint();

    // `carried` is the last producer-invoice summary of the session: an other-state row
    // without a purchase order keeps its state; the print leaves its last one there.
    textprint::TextDocument print(const bulletincore::PrintRequest& request,
                                  bulletincore::ProducerInvoiceSummary& carried);

private:
    struct Sheet;
    db::Database* database_;
};

}  // namespace bulletinprint
