#pragma once
// Readers of the bulletin's figures: each runs its statement on the given connection and
// returns a value.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Database;
class Query;
}  // namespace db

namespace bulletincore {

// A query on `database` holding `lines` (the library's "Data_Base" when null).
std::unique_ptr<db::Query> queryOn(db::Database* database, const QStringList& lines);

// The producer invoices of one purchase order, producer and farm.
struct ProducerInvoiceSummary {
    QString numbers = QStringLiteral("0");  // the invoice numbers in runs ("101 a 103 e 105")
    QString serie;
    QString city;
    QString uf;
    double totalBase = 0;
    double totalIcms = 0;
    double rate = 0;
    QDateTime issued = QDateTime(QDate(1899, 12, 30), QTime(0, 0));  // the zero date-time without invoices
};
// Concatena_NFP: fields from the last invoice (the sums are the same on every row).
ProducerInvoiceSummary readProducerInvoices(db::Database* database, double order, double producer, double farm,
                                            const QString& kindCode);
// The same on a query of producerInvoicesStatement() kept for the rows of a print.
ProducerInvoiceSummary readProducerInvoices(db::Query& invoices, double order, double producer, double farm,
                                            const QString& kindCode);

// Opens `previous` (previousBulletinStatement) on the bulletin before the current row of
// `bulletin` in its own series: same company, kind and year (and species group when numbered
// per group), number - 1. The bulletin's own year counts, not the workstation's.
void openPreviousBulletin(db::Query& previous, db::Query& bulletin);

}  // namespace bulletincore
