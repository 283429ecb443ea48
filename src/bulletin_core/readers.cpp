/*
 * Creates queries and runs the producer-invoice and previous-bulletin lookups. Each lookup closes
 * its query, binds by name and opens it, so one query can serve many calls. One overload builds a
 * query for a single call and hands it to the other, which does the reading.
 */
#include "bulletin_core/readers.h"

#include <cmath>

#include "bulletin_core/rules.h"
#include "bulletin_core/statements.h"
#include "platform/db/query.h"

namespace bulletincore {

std::unique_ptr<db::Query> queryOn(db::Database* database, const QStringList& lines) {
    auto q = std::make_unique<db::Query>();
    if (database)
        q->setDatabase(database);
    else
        q->setDatabaseName(QStringLiteral("Data_Base"));
    // An empty list leaves the query without a statement, so the caller has to set one before
    // binding.
    if (!lines.isEmpty()) q->sql().setLines(lines);
    return q;
}

ProducerInvoiceSummary readProducerInvoices(db::Database* database, double order, double producer, double farm,
                                            const QString& kindCode) {
    auto q = queryOn(database, producerInvoicesStatement());
    return readProducerInvoices(*q, order, producer, farm, kindCode);
}

ProducerInvoiceSummary readProducerInvoices(db::Query& q, double order, double producer, double farm,
                                            const QString& kindCode) {
    q.close();
    q.paramByName(QStringLiteral("OC")).setAsFloat(order);
    q.paramByName(QStringLiteral("ENTIDADE")).setAsFloat(producer);
    q.paramByName(QStringLiteral("ID_PROPRIEDADE")).setAsFloat(farm);
    q.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(kindCode);
    q.open();

    QList<qint64> numbers;
    // The numbers are read as doubles; llround turns them into whole numbers before runs are
    // compared.
    for (q.first(); !q.eof(); q.next())
        numbers << std::llround(q.fieldByName(QStringLiteral("NUMERO_NOTA_FISCAL_PRODUTOR")).asFloat());
    ProducerInvoiceSummary s;
    // Neighbours are compared, so row order matters: 101, 102, 104 gives "101 a 102 e 104".
    s.numbers = invoiceRuns(numbers);
    // Without rows the summary keeps its defaults, with "0" as numbers; the fields below need a
    // row.
    if (q.isEmpty()) return s;
    q.last();
    s.serie = q.fieldByName(QStringLiteral("SERIE")).asString();
    s.city = q.fieldByName(QStringLiteral("CIDADE")).asString();
    s.uf = q.fieldByName(QStringLiteral("UF")).asString();
    s.totalBase = q.fieldByName(QStringLiteral("SOMA_BASE_CALCULO")).asFloat();
    s.totalIcms = q.fieldByName(QStringLiteral("SOMA_VALOR_ICMS")).asFloat();
    s.rate = q.fieldByName(QStringLiteral("ALIQUOTA_ICMS")).asFloat();
    s.issued = q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime();
    return s;
}

void openPreviousBulletin(db::Query& previous, db::Query& bulletin) {
    const auto value = [&](const char* name) { return bulletin.fieldByName(QString::fromLatin1(name)).value(); };
    previous.close();
    // Bulletin 58 looks for 57, and bulletin 1 asks for number 0. No step is taken back to the
    // preceding year, as ANO is bound unchanged.
    previous.paramByName(QStringLiteral("NUMERO")).setAsFloat(value("NUMERO").toDouble() - 1);
    previous.paramByName(QStringLiteral("ANO")).setAsFloat(value("ANO").toDouble());
    previous.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(value("CODIGO_EMPRESA").toDouble());
    previous.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(value("TIPO_ABATE").toString());
    previous.paramByName(QStringLiteral("AGRUPADO_GRUPO_ESPECIE")).setAsFloat(value("AGRUPADO_GRUPO_ESPECIE").toDouble());
    previous.paramByName(QStringLiteral("ID_GRUPO_ESPECIE")).setAsFloat(value("ID_GRUPO_ESPECIE").toDouble());
    previous.open();
}

}  // namespace bulletincore
