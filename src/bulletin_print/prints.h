#pragma once
// The prints of one session: both documents in both layouts on one connection, and the
// producer-invoice summary that carries over from one print to the next.
#include "bulletin_print/bulletinform.h"
#include "bulletin_print/bulletinpreprinted.h"
#include "bulletin_print/statementform.h"
#include "bulletin_print/statementpreprinted.h"

namespace bulletinprint {

struct Prints {
    explicit Prints(db::Database* database = nullptr)
        : bulletinForm(database), bulletinPreprinted(database), statementForm(database), statementPreprinted(database) {}

    BulletinFormPrint bulletinForm;
    BulletinPreprintedPrint bulletinPreprinted;
    StatementFormPrint statementForm;
    StatementPreprintedPrint statementPreprinted;
    bulletincore::ProducerInvoiceSummary carried;
};

}  // namespace bulletinprint
