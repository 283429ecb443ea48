#include "framework/reportoutput.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "platform/report/document.h"
#include "platform/report/render.h"
#include "platform/ui/testing.h"

namespace reportout {

namespace {
QString& productLine() {
    static QString line;
    return line;
}
PrinterHook& printerHook() {
    static PrinterHook hook;
    return hook;
}
SaveFileHook& saveHook() {
    static SaveFileHook hook;
    return hook;
}
PreviewSink& sink() {
    static PreviewSink s;
    return s;
}
}  // namespace

QString productNameLine() {
    if (!productLine().isEmpty()) return productLine();
    const QString env = qEnvironmentVariable("KAVRO_PRODUCT_LINE");
    if (!env.isEmpty()) return env;
    return QStringLiteral("Kavro ERP - Gestão Agroindustrial");
}

void setProductNameLine(const QString& text) { productLine() = text; }

void setPrinterHook(PrinterHook hook) { printerHook() = std::move(hook); }

void setSaveFileHook(SaveFileHook hook) { saveHook() = std::move(hook); }

void setPreviewSink(PreviewSink s) { sink() = std::move(s); }

const PreviewSink& previewSink() { return sink(); }

bool choosePrinter(QPrinter& printer, QWidget* parent, int pageCount) {
    if (printerHook()) return printerHook()(printer);
    if (ui::testing::headless()) {
        ui::testing::reportFailure(QStringLiteral("The print dialog would wait for a person"));
        return false;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

QString choosePdfFile(QWidget* parent, const QString& suggested) {
    if (saveHook()) return saveHook()(suggested);
    if (ui::testing::headless()) {
        ui::testing::reportFailure(QStringLiteral("The save dialog would wait for a person"));
        return {};
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar como PDF"),
                                                QDir(dir).filePath(suggested),
                                                QStringLiteral("Documento PDF (*.pdf)"));
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    return path;
}

bool printDocument(const report::Document& doc, QPrinter* printer, QWidget* parent) {
    if (printer) {
        report::print(doc, *printer);
        return true;
    }
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setDocName(doc.title);
    if (!choosePrinter(chosen, parent, doc.pageCount())) return false;
    int from = 1, to = 0;
    if (chosen.printRange() == QPrinter::PageRange) {
        from = std::max(1, chosen.fromPage());
        to = chosen.toPage();
    }
    report::print(doc, chosen, from, to);
    return true;
}

}  // namespace reportout
