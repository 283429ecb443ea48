#pragma once
// What the printed reports of the library share: the product line of their footers, and the
// system dialogs that choose a printer or a file. Tests and batch runs answer those dialogs
// through hooks; in a headless run without a hook they are reported instead of waiting.
#include <QString>
#include <functional>

class QFileDialog;
class QPrinter;
class QWidget;

namespace report {
struct Document;
}

namespace reportout {

// The product's name line printed in report footers: the deployment's text (environment
// KAVRO_PRODUCT_LINE, or set by the host), else the library's own.
QString productNameLine();
void setProductNameLine(const QString& text);

// Answers the print dialog: set up the printer (a PDF-format printer in tests) and return
// true, or return false for Cancel. An empty hook restores the system dialog.
using PrinterHook = std::function<bool(QPrinter& printer)>;
void setPrinterHook(PrinterHook hook);
// Answers the save dialog: the chosen path, or empty for Cancel.
using SaveFileHook = std::function<QString(const QString& suggested)>;
void setSaveFileHook(SaveFileHook hook);

// Where report previews go instead of the window (batch runs write PDFs from it): the
// generated pages and the file name the save dialog would offer. An empty sink restores
// the window.
using PreviewSink = std::function<void(const report::Document& doc, const QString& pdfName)>;
void setPreviewSink(PreviewSink sink);
const PreviewSink& previewSink();

// The system print dialog over `printer` (pages 1..pageCount). False when cancelled.
bool choosePrinter(QPrinter& printer, QWidget* parent, int pageCount);
// The save dialog for a PDF file. Empty when cancelled.
QString choosePdfFile(QWidget* parent, const QString& suggested);
// That dialog, not yet shown, in the folder of `path` with its name offered. Its lists
// never open a file to tell its kind or icon (the caller owns it).
QFileDialog* createPdfFileDialog(QWidget* parent, const QString& path);

// Prints a generated document: on `printer` as it is set up, or, without one, on the printer
// chosen in the print dialog (with the page range chosen there; printing to a file offers
// `docName`, the document's title when empty). False when cancelled.
bool printDocument(const report::Document& doc, QPrinter* printer, QWidget* parent = nullptr,
                   const QString& docName = {});

}  // namespace reportout
