#pragma once
// Renderers of a generated document. They paint the display list as it stands: no layout
// happens here, so the preview, the PDF and the printer show the same pages.
#include <QImage>
#include <QString>

#include "platform/report/document.h"

class QIODevice;
class QPainter;
class QPrinter;

namespace report {

// Paints page `pageIndex` (0-based) on a painter whose origin is the paper's top-left
// corner, at `pxPerMm` device pixels per millimetre.
void paintPage(QPainter& painter, const Document& doc, int pageIndex, double pxPerMm);

// Writes every page to a PDF file (exact millimetres, fonts embedded). Throws core::Error
// when the file cannot be written.
void writePdf(const Document& doc, const QString& path);
void writePdf(const Document& doc, QIODevice* device);

// Paints pages fromPage..toPage (1-based, toPage 0 = the last) on a printer the caller has
// set up (printer, copies, possibly through the print dialog). The paper size and
// orientation are taken from the document; the origin is the paper's corner.
void print(const Document& doc, QPrinter& printer, int fromPage = 1, int toPage = 0);

// The picture of one page (0-based) at `dpi` dots per inch, white paper.
QImage pageImage(const Document& doc, int pageIndex, double dpi);

}  // namespace report
