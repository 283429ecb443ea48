/*
 * Sends finished reports to a printer and asks the user for the printer or the PDF file name. A
 * hook installed by the program answers in place of a dialog; without one, a headless run reports
 * a failure and gets a refusal, so it does not block on a window. The hooks, the preview sink and
 * the product line are process-wide values, kept in function statics that setters and readers
 * share. File lists inside the dialogs get an icon provider that does not look into files.
 */
#include "framework/reportoutput.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStyle>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <memory>

#include "platform/report/document.h"
#include "platform/report/render.h"
#include "platform/ui/testing.h"

namespace reportout {

namespace {
// Looks the text up at the time of the call, so a change of language takes effect. The context
// must equal the one in the QT_TRANSLATE_NOOP marks, or no translation is found.
QString text(const char* source) { return QCoreApplication::translate("ReportOutput", source); }

// A function static is built on first use, so a setter may run early, even during the start-up of
// another source file. The functions below follow the same pattern.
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
// Icons and type names from the name alone. The default provider guesses a file's type
// from its contents: opening and closing a database file that this process has open drops
// the engine's locks on it, and another process may then remove its log under it.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override {
        QStyle* style = QApplication::style();
        switch (type) {
        case Folder:
            return style->standardIcon(QStyle::SP_DirIcon);
        case Drive:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
        case Computer:
            return style->standardIcon(QStyle::SP_ComputerIcon);
        default:
            return style->standardIcon(QStyle::SP_FileIcon);
        }
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return text(QT_TRANSLATE_NOOP("ReportOutput", "Pasta"));
        // The suffix is what follows the last dot: "dados.tar.gz" is listed as "Arquivo GZ".
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? text(QT_TRANSLATE_NOOP("ReportOutput", "Arquivo"))
                                : text(QT_TRANSLATE_NOOP("ReportOutput", "Arquivo %1")).arg(suffix.toUpper());
    }
};

// The dialogs and models keep a plain pointer and do not own the provider, so it has to outlive
// them.
NameOnlyIconProvider& nameOnlyIconProvider() {
    static NameOnlyIconProvider provider;
    return provider;
}

// Every file list inside a dialog (the print dialog's file name completer too).
void listByNameOnly(QObject* dialog) {
    // Reaches just the models that exist at the time of the call, so the dialog must have built
    // its widgets already.
    for (QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>())
        model->setIconProvider(&nameOnlyIconProvider());
}

}  // namespace

QFileDialog* createPdfFileDialog(QWidget* parent, const QString& path) {
    // Qt's own dialog: a platform dialog runs in this process too, with providers of its own.
    // Opened on the root first: its list starts filling at once, before the provider is set.
    auto* dialog = new QFileDialog(parent, text(QT_TRANSLATE_NOOP("ReportOutput", "Salvar como PDF")), QDir::rootPath(),
                                   text(QT_TRANSLATE_NOOP("ReportOutput", "Documento PDF (*.pdf)")));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setIconProvider(&nameOnlyIconProvider());
    listByNameOnly(dialog);
    // The wanted folder is opened only now, with the provider in place, so its files are not
    // examined by the default one.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(QFileInfo(path).fileName());
    return dialog;
}

// The line set by the program wins, then the environment variable, then the translated default.
// Setting an empty line brings the later two back.
QString productNameLine() {
    if (!productLine().isEmpty()) return productLine();
    const QString env = qEnvironmentVariable("KAVRO_PRODUCT_LINE");
    if (!env.isEmpty()) return env;
    return text(QT_TRANSLATE_NOOP("ReportOutput", "Kavro ERP - Gestão Agroindustrial"));
}

void setProductNameLine(const QString& text) { productLine() = text; }

// An empty hook counts as none and brings the dialog back; the same holds for the save hook.
void setPrinterHook(PrinterHook hook) { printerHook() = std::move(hook); }

void setSaveFileHook(SaveFileHook hook) { saveHook() = std::move(hook); }

void setPreviewSink(PreviewSink s) { sink() = std::move(s); }

const PreviewSink& previewSink() { return sink(); }

bool choosePrinter(QPrinter& printer, QWidget* parent, int pageCount) {
    // Asked before the headless test, so an unattended run can print when a hook is installed.
    if (printerHook()) return printerHook()(printer);
    if (ui::testing::headless()) {
        ui::testing::reportFailure(QStringLiteral("The print dialog would wait for a person"));
        return false;
    }
    QPrintDialog dialog(&printer, parent);
    listByNameOnly(&dialog);
    // A document without pages still gives the valid range 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

QString choosePdfFile(QWidget* parent, const QString& suggested) {
    // The hook's answer is returned as it is, without the folder or the ".pdf" handling below.
    if (saveHook()) return saveHook()(suggested);
    if (ui::testing::headless()) {
        ui::testing::reportFailure(QStringLiteral("The save dialog would wait for a person"));
        return {};
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    std::unique_ptr<QFileDialog> dialog(createPdfFileDialog(parent, QDir(dir).filePath(suggested)));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
    QString path = dialog->selectedFiles().constFirst();
    // "Vendas" becomes "Vendas.pdf" and "Vendas.PDF" stays; "Vendas.txt" becomes "Vendas.txt.pdf",
    // since another extension is not replaced.
    if (!path.isEmpty() && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    return path;
}

// With a printer given it prints at once, and docName and parent are not used. Without one the
// user chooses, and false means that the choice was refused or cancelled.
bool printDocument(const report::Document& doc, QPrinter* printer, QWidget* parent, const QString& docName) {
    if (printer) {
        report::print(doc, *printer);
        return true;
    }
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setDocName(docName.isEmpty() ? doc.title : docName);
    if (!choosePrinter(chosen, parent, doc.pageCount())) return false;
    // These values are passed on unless a page range was chosen; pages 3 to 5 give from 3 and to
    // 5. QPrinter reports 0 for a first page that is not set, which is raised to 1.
    int from = 1, to = 0;
    if (chosen.printRange() == QPrinter::PageRange) {
        from = std::max(1, chosen.fromPage());
        to = chosen.toPage();
    }
    report::print(doc, chosen, from, to);
    return true;
}

}  // namespace reportout
