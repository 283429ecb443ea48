#pragma once
// Closing a text document for pre-printed stationery: its pages go to the preview window,
// from which the user prints through the system's printer manager or saves a PDF, or to a
// sink that tests and batch runs install instead of the window.
#include <QString>
#include <functional>

#include "platform/textprint/pagepicture.h"
#include "platform/textprint/textdocument.h"

struct TextPrintSettings {
    QString caption = QStringLiteral("Rdprint Preview");
    QString pdfFileName;  // what the PDF dialog offers; empty: the document's title, else the caption
    double zoomPercent = 100;  // the preview opens at the stationery's own size
    textprint::Paper paper = textprint::Paper::ofForm();  // the stationery's own size, at 100 %
};

// Where closed documents go instead of the window; an empty sink restores the window.
using TextDocumentSink = std::function<void(const textprint::TextDocument&)>;
void setTextDocumentSink(TextDocumentSink sink);

// Ends the document (Fechar) and shows it: in the sink when one is installed, else modally
// in the preview window, which is released afterwards.
void closeTextDocument(textprint::TextDocument& document, const TextPrintSettings& settings = {});
