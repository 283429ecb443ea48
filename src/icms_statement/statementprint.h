#pragma once
// The ICMS credit statement of the selected bulletin, printed from the browse screen's
// "Imprimir &Demonstrativo":
// - with "Imprime Layout Formulário" ticked, the database computes the statement rows once
//   per bulletin (REL_DEMONSTRATIVO_ICMS) and the state's graphical form shows them in the
//   report preview; rows edited in the statement maintenance print as edited;
// - otherwise every figure is computed here, row by row, and placed as text at fixed lines
//   and columns of the pre-printed continuous form.
// It reads the screen (current bulletin, company, options, period) at the moment it runs,
// and shares the screen's producer-invoice summary (Concatena_NFP and its fields) with the
// bulletin's pre-printed path.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/textprint/textdocument.h"

class TF_BoletimAbate;
namespace db {
class Query;
}
namespace report {
class Report;
struct BandEvent;
}  // namespace report

namespace icms {

class StatementPrint : public QObject {
    Q_OBJECT
public:
    // A child of the screen, made with it.
    explicit StatementPrint(TF_BoletimAbate& screen);
    ~StatementPrint() override;

    // The click of "Imprimir &Demonstrativo" on the current bulletin.
    void B_ImprimeDemonstrativoClick();
    // The current bulletin's statement rows: whether it has any, and their computation by
    // the database (the routine commits).
    bool hasRows();
    void generateRows();

    // ---- Form-layout mode: the stored rows of the bulletin on the state's form.
    db::Query* Q_For_DemonstrativoCreditoICMS;
    std::unique_ptr<report::Report> ppReport2;
    // The annex number and dates at the foot of the form, from the current bulletin.
    void ppSummaryBand4BeforePrint(report::BandEvent& event);

    // ---- Pre-printed mode.
    // Entry invoices of the bulletin date bought in other states; released when the screen
    // closes (FormClose), with the screen's other print queries.
    db::Query* Q_DemonstrativoCreditoICMS;
    db::Query* Q_Especies;    // species ICMS of a row (other species groups)
    db::Query* Q_EspeciesUF;  // the same with the tax schedule base (buffalo, several bulletins)
    db::Query* Q_ValorNFPs;   // value of the operation of an entry invoice
    textprint::TextDocument RDprint2;

    // Figures of the row being printed and the running total.
    double SomaVlrTot_NFPs = 0;
    double SomaICMS_NFPs = 0;
    double ValorICMSNota = 0;
    double ValorICMS = 0;
    double SomaIcmsComRegime = 0;
    double SomaTotalTransporte = 0;

    // The screen is closing: its print queries go.
    void FormClose();

private:
    void printFormLayout();
    void printPreprinted();
    void printPreprintedRow(int& line, bool buffalo);
    void openSpecies(db::Query& q, bool withGroup);
    double periodCount();

    TF_BoletimAbate& screen_;
};

// The statement texts, as lines.
QStringList rowsExistStatement();
QStringList generateRowsBlock();
QStringList reportStatement();
QStringList entryInvoicesStatement();
QStringList speciesStatement();
QStringList speciesScheduleStatement();
QStringList periodCountStatement();
QStringList operationValueStatement();

// The number text of a row cut into the pieces of the form's 13-character box, one per line:
// a number that does not fit whole moves to the next line.
QStringList numberPieces(const QString& text);

}  // namespace icms
