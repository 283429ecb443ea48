#pragma once
// Common ground of the report-window tests: a headless screen layer (uitest.h), a private
// SQLite database, a temporary folder, and PDFs kept for a look on request.
#include <QFile>
#include <QPrinter>

#include "support/dbfixture.h"
#include "framework/reportoutput.h"
#include "platform/db/datasource.h"
#include "support/pdfprobe.h"
#include "platform/core/numfmt.h"
#include "support/tempdir.h"
#include "support/uitest.h"

// Word positions must match the layout to this many millimetres.
inline constexpr double kTol = 0.2;

inline double px(double pixels) { return pixels * 25.4 / 96.0; }

// A grid column as a screen declares it: field, title, width in pixels.
inline db::GridColumn gridColumn(const char* field, const char* title, int width) {
    db::GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

class ReportsTest : public UiTest {
protected:
    testsupport::TempDir tmp;

    void SetUp() override {
        UiTest::SetUp();
        core::FormatSettings::setLibrary(core::FormatSettings::brazil());
    }
    void TearDown() override {
        reportout::setPrinterHook({});
        reportout::setSaveFileHook({});
        UiTest::TearDown();
    }

    // Reads a PDF back; KAVRO_REPORT_KEEP=<folder> keeps a copy named after the test.
    probe::PdfText read(const QString& path) {
        const QString keep = qEnvironmentVariable("KAVRO_REPORT_KEEP");
        if (!keep.isEmpty()) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            const QString name = keep + QLatin1Char('/') + QString::fromLatin1(info->test_suite_name()) +
                                 QLatin1Char('_') + QString::fromLatin1(info->name()) + QLatin1Char('_') +
                                 path.section(QLatin1Char('/'), -1);
            QFile::remove(name);
            QFile::copy(path, name);
        }
        return probe::readPdf(path);
    }

    // A printer hook that prints to a PDF file instead of asking.
    void printToPdf(const QString& path, int* calls = nullptr) {
        reportout::setPrinterHook([path, calls](QPrinter& p) {
            if (calls) ++*calls;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        });
    }
};
