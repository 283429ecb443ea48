#pragma once
// The library's report preview window: a page viewer with page navigation, a page-number box,
// a zoom list, printing through the print dialog and saving as PDF. It only shows a report:
// the report is generated once per showing, when the page-number box first takes the focus.
#include <QPointer>
#include <functional>
#include <memory>

#include "framework/reportoutput.h"
#include "platform/report/pageview.h"
#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QPrinter;
class QToolButton;
class TNumEdit;

namespace report {
class Report;
struct Document;
}
namespace ui {
class PopupMenu;
class ToolButton;
}  // namespace ui

class TF_Preview : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QObject* owner = nullptr);
    ~TF_Preview() override;

    // Shows `Report` modally; returns when the window closes. The report is not owned and must
    // outlive the call.
    void Execute(report::Report* Report);
    // The same for a document generated beforehand.
    void Execute(std::shared_ptr<const report::Document> document);
    // Generates `Report` and hands its pages to `sink` instead of showing the window.
    void ExecuteTo(report::Report* Report, const reportout::PreviewSink& sink);
    void ExecuteTo(std::shared_ptr<const report::Document> document, const reportout::PreviewSink& sink);

    // The zoom the window opens with (and the item its zoom list shows): page width unless set.
    void setInitialZoom(report::PageView::ZoomMode mode) { initialZoom_ = mode; }
    void setInitialZoomPercent(double percent) {
        initialZoom_ = report::PageView::ZoomMode::Percent;
        initialPercent_ = percent;
    }
    // The file name offered by the save dialog (without folder); the report's name when empty.
    void setPdfFileName(const QString& name) { pdfFileName_ = name; }
    // The file name the save dialog offers.
    QString pdfFileName() const;

    // Generates the report into the viewer unless that was done since the window was shown.
    void generateOnce();
    const report::Document* document() const { return doc_.get(); }
    // Prints the pages on a printer already set up (no dialog).
    void printTo(QPrinter& printer);
    // Writes the pages to a PDF file.
    void savePdf(const QString& path);

    bool Executed = false;

    report::PageView* ppViewer1 = nullptr;
    ui::ToolButton* B_Imprime = nullptr;
    ui::ToolButton* B_SalvaPDF = nullptr;
    ui::ToolButton* B_Sair = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QLabel* L_Paginacao = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QLabel* L_Zoom = nullptr;
    QComboBox* MerethComboBox1 = nullptr;
    QLabel* L_Status = nullptr;
    ui::PopupMenu* PopupMenu1 = nullptr;

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void MerethComboBox1Change();
    void B_ImprimeClick();
    void B_SalvaPDFClick();
    void B_SairClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void IrParaPagina1Click();
    void Zoom1Click();

protected:
    // A new language: the page status is said again in it.
    void changeEvent(QEvent* e) override;
    void formShow() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWindow();
    void goToTypedPage();
    void setDocument(std::shared_ptr<const report::Document> doc);

    report::Report* report_ = nullptr;
    std::shared_ptr<const report::Document> doc_;
    std::shared_ptr<const report::Document> given_;
    report::PageView::ZoomMode initialZoom_ = report::PageView::ZoomMode::PageWidth;
    double initialPercent_ = 100;
    QString pdfFileName_;
};

// The preview on show; set by previewReport() while its window is open.
extern TF_Preview* F_Preview;

// Creates a preview owned by `owner` (the application object when null), keeps it in
// F_Preview, shows `report` in it modally and releases the window afterwards, also when an
// error occurs. `setup` may adjust the window before it shows. With a preview sink installed
// (reportout::setPreviewSink) the pages go to the sink and the window is never shown.
void previewReport(report::Report& report, QObject* owner = nullptr,
                   const std::function<void(TF_Preview&)>& setup = {});

// The same for a document a print generated beforehand.
void previewDocument(report::Document document, QObject* owner = nullptr,
                     const std::function<void(TF_Preview&)>& setup = {});
