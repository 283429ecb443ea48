#pragma once
// Reads back what a PDF shows, through poppler's command-line tools: word boxes from
// `pdftotext -bbox` and page pictures from `pdftoppm`, all converted to millimetres.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace probe {

struct Word {
    int page = 0;  // 1-based
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // mm from the page's top-left
};

struct PdfText {
    std::vector<QSizeF> pages;  // mm
    std::vector<Word> words;

    // Words of one page, in reading order.
    std::vector<Word> onPage(int page) const;
    // The first word equal to `text` on `page` (0 = any page); fails the test when absent.
    Word find(const QString& text, int page = 0) const;
    int count(const QString& text, int page = 0) const;
    // All the words of a page joined by blanks.
    QString pageText(int page) const;
};

PdfText readPdf(const QString& pdfPath);

// Page `page` (1-based) rendered at `pxPerMm` pixels per millimetre.
QImage rasterPage(const QString& pdfPath, int page, int pxPerMm);

// Probing a rendered page (mm in, mm out): the centres of the dark runs met along a
// horizontal or vertical line through the picture.
std::vector<double> darkAlongRow(const QImage& img, int pxPerMm, double yMm, double fromMm, double toMm);
std::vector<double> darkAlongColumn(const QImage& img, int pxPerMm, double xMm, double fromMm, double toMm);

// The smallest box (mm) holding every non-white pixel of a rendered page; empty when blank.
QRectF inkBox(const QImage& img, int pxPerMm);

// Printers leave a border unprinted: every mark of every page of the PDF must lie at least
// `border` mm inside the paper (checked on pictures of the pages).
void expectInsideThePaper(const QString& pdfPath, double border);

// The fonts a PDF names, as `pdffonts` lists them ("name embedded").
QStringList pdfFonts(const QString& pdfPath);

}  // namespace probe
