#pragma once
// Printer side of text printing: the control sequences of a dot-matrix printer model, the
// byte stream of a document for it, accent transliteration, and the printer family that a
// printer's name selects.
#include <QByteArray>
#include <QString>

#include "platform/textprint/textdocument.h"

namespace textprint {

// Control sequences of a printer model, each as configured: decimal byte values separated by
// blanks ("27 69"). Sequences that are not set are not sent.
struct EscapeTable {
    QString name;
    QString eighthsSpacing;   // 1/8-inch line spacing
    QString sixthsSpacing;    // 1/6-inch line spacing
    QString formFeed;
    QString pageLength;
    QString bold;
    QString italic;
    QString underline;
    QString expanded;
    QString pitch10;
    QString pitch12;
    QString pitch15;
    QString pitch17;
    QString pitch20;
    QString reset;            // every attribute off, 10 cpi
    QString initialize;
    // Absolute horizontal position: these bytes, then the distance from the left margin in
    // 1/60 inch as two bytes, low byte first. A model without it reaches its runs with blanks.
    QString absolutePosition;

    // "Modelo Personalizado - (Epson)", the model the plant's forms are set up for.
    static EscapeTable customEpson();
};

// Bytes of a configured sequence. Throws core::Error naming the sequence when a value is not
// a number from 0 to 255.
QByteArray escapeBytes(const QString& sequence);

// Accented letters replaced by plain ones ("ç" -> "c", "Ã" -> "A", "º" -> "o"); anything else
// outside ASCII becomes "?". The printer receives these bytes.
QByteArray transliterate(const QString& text);

// The byte stream of a document: initialise, line spacing and default pitch, then each page
// line by line (the head brought to each run, then the run with its style switched on before
// and reset after), lines ended by CR LF. The head moves with default-pitch blanks when whole
// blanks land on the run's exact start; otherwise (after condensed or expanded text) with the
// model's absolute position, to the nearest 1/60 inch, and without one with the blanks of the
// character grid (up to one column late). Every page is advanced with line feeds to its full line count, so the
// continuous form stays in step whatever page length the printer holds; the document ends at
// the top of the next form.
QByteArray encode(const TextDocument& document, const EscapeTable& table);

enum class PrinterFamily { Graphic, EpsonDotMatrix, Rima, HpPcl, Roll40 };

// The driver family a printer's name selects (upper-cased; the first family whose marker the
// name contains, in the order graphic, Epson, RIMA, PCL, roll); the graphic family when none.
PrinterFamily printerFamily(const QString& printerName);

}  // namespace textprint
