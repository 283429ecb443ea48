#pragma once
// Pieces of the slaughter-bulletin print shared by its two paths (graphical report and
// pre-printed stationery): statement texts, the two report layouts, the cattle movement
// arithmetic and the invoice-number runs of the producer-invoice summary.
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/report/layout.h"

namespace db {
class Query;
}
namespace report {
class Report;
}

namespace bulletinprint {

// Statement texts, as lines.
QStringList forEmpresaStatement();     // Q_For_Empresa
QStringList forOutraUFStatement();     // Q_For_OutraUF
QStringList rowsExistStatement();      // are the printed rows of a bulletin there?
QStringList generateRowsBlock();       // the server fills them
QStringList reportChoiceStatement();   // PORTARIA_BOLETIM_ABATE of the company
QStringList movementStatement();       // heads entered on the slaughter day, by state
QStringList speciesIcmsStatement();    // ICMS of the producer invoices behind an entry item
QStringList producerInvoicesStatement();  // producer invoices of an order, producer and farm


// The standard bulletin (front and back) and the variant printed under the company's
// ordinance parameter, from the library's resources.
report::Layout standardLayout();
report::Layout variantLayout();
// The copy marking of the standard front: "1ª via: Posto Fiscal" and "2ª via: Emitente"
// written upwards on a 44 x 122 pixel picture.
QImage copyMarking();

// The cattle movement statement of a bulletin, in heads.
struct Movement {
    double a = 0;        // balance brought forward
    double deste = 0;    // entries from this state
    double outro = 0;    // entries from other states
    double b = 0;        // entries
    double c = 0;        // A + B
    double abates = 0;   // slaughtered
    double emPe = 0;     // live exits
    double saida1 = 0;
    double saida2 = 0;
    double d = 0;        // exits
    double e = 0;        // C - D, carried to the next bulletin
};
// Fills b, c, d and e from the others.
Movement completeMovement(Movement m);

// Producer-invoice numbers in ascending order compressed into runs of consecutive numbers:
// 101, 102, 103, 105 gives "101 a 103 e 105"; no number gives "0".
QString invoiceRuns(const QList<qint64>& numbers);

// Owns the screen's two graphical reports; a child of the screen.
class ReportHolder : public QObject {
public:
    explicit ReportHolder(QObject* parent);
    ~ReportHolder() override;
    std::unique_ptr<report::Report> standard;
    std::unique_ptr<report::Report> variant;
};

}  // namespace bulletinprint
