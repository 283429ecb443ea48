#pragma once
// The Oracle statement texts of the bulletin and its ICMS statement, one home for the screens
// and the prints, as lines.
#include <QStringList>

namespace bulletincore {

// ---- lists of the browse screen
QStringList companiesStatement();          // Q_Empresa: the companies the user may see
QStringList bulletinListStatement();       // MainTable: the bulletins of a company, period and kind
QStringList certificatesStatement(int tipo);  // Q_CertificadoII (1) / Q_CertificadoIV (0)
QStringList previousBulletinStatement();   // Q_BoletimAnterior
QStringList entriesStatement();            // Q_Entradas: heads entered, inside and outside the state

// ---- the bulletin print
QStringList forEmpresaStatement();         // Q_For_Empresa
QStringList forOutraUFStatement();         // Q_For_OutraUF
QStringList bulletinRowsExistStatement();  // are the printed rows of a bulletin there?
QStringList generateBulletinRowsBlock();   // the server fills them
QStringList reportChoiceStatement();       // PORTARIA_BOLETIM_ABATE of the company
QStringList movementStatement();           // heads entered on the slaughter day, by state
QStringList speciesIcmsStatement();        // ICMS of the producer invoices behind an entry item
QStringList producerInvoicesStatement();   // producer invoices of an order, producer and farm

// ---- the ICMS statement print
QStringList statementRowsExistStatement();
QStringList generateStatementRowsBlock();
QStringList statementReportStatement();
QStringList entryInvoicesStatement();
// The inner select shared by both species queries is written out in each: the schedule
// variant adds columns, tables, joins and groups in the middle of it.
QStringList speciesStatement();
QStringList speciesScheduleStatement();
QStringList periodCountStatement();
QStringList operationValueStatement();

}  // namespace bulletincore
