#pragma once
// The accounting-inconsistency report: the rows the server recorded for a failed accounting
// run, one per inconsistency, with the full description over as many lines as it needs.
// Its layout is the resource ":/framework/layouts/inconsistencia_contabil.json".
#include <QString>
#include <memory>

class QPrinter;

namespace db {
class Query;
}
namespace report {
class Report;
}

// The report over `rows` (a query of KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO rows, read
// without scrolling it), headed with the company and the period.
std::unique_ptr<report::Report> makeInconsistencyReport(db::Query* rows, const QString& empresa,
                                                        const QString& periodo);

// Prints the report on `printer`, or with nullptr on the printer chosen in the print dialog.
// False when the dialog was cancelled.
bool printInconsistencyReport(db::Query* q, const QString& empresa, const QString& periodo, QPrinter* printer);
// Writes the report to a PDF file (tests and batch runs).
void printInconsistencyReportToPdf(db::Query* q, const QString& empresa, const QString& periodo,
                                   const QString& pdfPath);
