/*
 * Reads the rows a print needs by opening the list statements and moving each cursor to the
 * requested bulletin or company. A list in which the row isn't found is closed again, so the
 * current-value helpers give empty values and never another row's data.
 */
#include "bulletin_print/printrows.h"

#include "bulletin_core/readers.h"
#include "bulletin_core/statements.h"

namespace bulletinprint {

PrintRows::PrintRows(db::Database* database, const bulletincore::PrintRequest& r, bool withCompany) {
    bulletin = bulletincore::queryOn(database, bulletincore::bulletinListStatement());
    bulletin->paramByName(QStringLiteral("EMPRESA")).setAsFloat(r.company);
    // The bulletin's own day and every kind: the row is found whatever the list shows now.
    bulletin->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(r.day.date());
    bulletin->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(r.day.date());
    bulletin->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(QStringLiteral("0"));
    bulletin->open();
    if (!bulletin->locate(QStringLiteral("ID_BOLETIM_ABATE"), {r.bulletinId})) bulletin->close();

    // The caller must then expect a null company query, which the helpers accept.
    if (!withCompany) return;
    company = bulletincore::queryOn(database, bulletincore::companiesStatement());
    company->open();
    if (!company->locate(QStringLiteral("CODIGO_EMPRESA"), {r.company})) company->close();
}

}  // namespace bulletinprint
