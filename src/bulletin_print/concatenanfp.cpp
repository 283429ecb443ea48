// The producer-invoice summary of one purchase order, producer and farm.
#include <cmath>

#include "bulletin/boletimabate.h"
#include "bulletin_print/bulletinprint.h"
#include "frame/services.h"
#include "platform/db/query.h"

// Returns the invoice numbers as text and leaves the rest of the summary in the form's members, so
// a caller must use those members before the next call replaces them.
QString TF_BoletimAbate::Concatena_NFP(double OC, double Pecuarista, double Fazenda) {
    auto q = LibraryQuery(bulletinprint::producerInvoicesStatement(), this);
    q->paramByName(QStringLiteral("OC")).setAsFloat(OC);
    q->paramByName(QStringLiteral("ENTIDADE")).setAsFloat(Pecuarista);
    q->paramByName(QStringLiteral("ID_PROPRIEDADE")).setAsFloat(Fazenda);
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(tipoAbateCodigo());
    q->open();

    QList<qint64> numbers;
    for (q->first(); !q->eof(); q->next())
        numbers << std::llround(q->fieldByName(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR")).asFloat());
    // With no invoice the members are reset, so nothing of an earlier order stays; the date
    // becomes 30 December 1899, day zero of Delphi dates.
    if (q->isEmpty()) {
        SerieNFP.clear();
        CidadeNFP.clear();
        UF_NFP.clear();
        TotalBaseNFP_OC = TotalIcmsNFP_OC = AliquotaIcmsNFP = 0;
        DataEmissaoNFP = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    } else {
        // The loop ended past the last row, so the cursor is put back on it. Series, city, state,
        // rate and date are therefore those of the last invoice.
        q->last();
        SerieNFP = q->fieldByName(QStringLiteral("SERIE")).asString();
        CidadeNFP = q->fieldByName(QStringLiteral("CIDADE")).asString();
        UF_NFP = q->fieldByName(QStringLiteral("UF")).asString();
        TotalBaseNFP_OC = q->fieldByName(QStringLiteral("SOMA_BASE_CALCULO")).asFloat();
        TotalIcmsNFP_OC = q->fieldByName(QStringLiteral("SOMA_VALOR_ICMS")).asFloat();
        AliquotaIcmsNFP = q->fieldByName(QStringLiteral("ALIQUOTA_ICMS")).asFloat();
        DataEmissaoNFP = q->fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime();
    }
    return bulletinprint::invoiceRuns(numbers);
}
