#pragma once
// Small helpers shared by the report tests: render a report to PDF and read it back.
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "support/pdfprobe.h"
#include "platform/core/error.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "support/tempdir.h"

namespace fixture {

// Word positions must match the layout to this many millimetres.
inline constexpr double kTol = 0.2;

struct Rendered {
    report::Document doc;
    QString path;
    probe::PdfText pdf;
};

inline Rendered renderPdf(report::Report& r, const testsupport::TempDir& tmp,
                          const QString& file = QStringLiteral("out.pdf")) {
    Rendered out;
    out.doc = r.generate();
    out.path = tmp.path(file);
    report::writePdf(out.doc, out.path);
    out.pdf = probe::readPdf(out.path);
    // KAVRO_REPORT_KEEP=<folder> keeps the PDFs for a look.
    const QString keep = qEnvironmentVariable("KAVRO_REPORT_KEEP");
    if (!keep.isEmpty()) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        QString name = QString::fromLatin1(info->test_suite_name()) + QLatin1Char('_') +
                       QString::fromLatin1(info->name()) + QLatin1Char('_') + file;
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile::remove(keep + QLatin1Char('/') + name);
        QFile::copy(out.path, keep + QLatin1Char('/') + name);
    }
    return out;
}

inline report::FontStyle font(double size, bool bold = false) {
    report::FontStyle f;
    f.size = size;
    f.bold = bold;
    return f;
}

inline report::Band band(report::BandKind kind, double height, const QString& name = {}) {
    report::Band b;
    b.kind = kind;
    b.height = height;
    b.name = name;
    return b;
}

}  // namespace fixture
