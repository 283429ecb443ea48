#pragma once
// Text pages as graphical pages, for printing through the system's printer manager, for PDF
// and for the preview: every run drawn in a monospaced face at its line and column, on the
// stationery's own page at its own size, or on a given paper (the grid shrunk to fit it when
// it does not).
#include <QSizeF>
#include <QString>

#include "platform/report/document.h"
#include "platform/textprint/textdocument.h"

namespace textprint {

struct Paper {
    QSizeF size{210.0, 297.0};  // mm, portrait; landscape pages turn it
    double margin = 10.0;       // mm on each side
    bool shrinkToFit = true;
    QString family = QStringLiteral("Courier New");
    // Each page on a sheet of its form's own width and length, at 100 %, without margins
    // (size, margin and shrinkToFit are not used).
    bool formSized = false;

    static Paper ofForm() {
        Paper p;
        p.formSized = true;
        return p;
    }
};

// The grid's scale on the paper: 1, or less when the grid does not fit inside the margins
// and shrinking is on.
double gridScale(const PageFormat& format, const Paper& paper);

report::Document toReportDocument(const TextDocument& document, const Paper& paper = {});

}  // namespace textprint
