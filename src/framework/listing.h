#pragma once
// The grid listing: a plain report built at run time from what a grid shows. The base report
// carries the page header (company logo, title) and footer (product line, issue date-time,
// page number); the listing adds a column-title band and a detail band filled from the grid's
// visible columns, turning the page to landscape when they do not fit portrait and leaving out
// the columns that fit no page.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/report/report.h"

namespace ui {
class DBGrid;
}
namespace report {
class QueryPipeline;
}

// The base listing report (A4, 10 mm margins). Positions are kept in the design's screen
// pixels, 718 to the portrait band, and converted to millimetres.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);
    ~TF_Relatorio_Default5() override;

    report::Report& QuickRep1() { return *report_; }
    report::Element& QRImage1() { return report_->element(QStringLiteral("QRImage1")); }
    report::Element& QRLabel1() { return report_->element(QStringLiteral("QRLabel1")); }

    // The title (QRLabel1's caption).
    void setTitle(const QString& title) { QRLabel1().text = title; }
    QString title() const;

    // Where the company logo comes from (CompanyLogo by default; tests count the calls).
    std::function<std::optional<QImage>()> logoSource;
    // 1 once the company logo was asked for in this report.
    int QRImage1Tag = 0;

    // Band width in design pixels for the page as it is now turned.
    double bandWidthPixels() const;
    static double bandWidthPixelsFor(const report::PageSetup& page);
    bool isLandscape() const;

    report::Document generate();
    void exportPdf(const QString& path);
    // Shows the report in its preview: maximised, whole page, saving to PDF.
    void preview();

    // The picture the layout keeps for companies without a logo.
    static QImage defaultLogo();

protected:
    // Turns the page to landscape: the band-wide elements follow the wider band and the
    // footer's issue and page fields move `footerShift` pixels to the right.
    void turnLandscape(double footerShift);
    void loadLogo();

    std::unique_ptr<report::Report> report_;
};

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    // Which grid the columns come from: the plain grid, or one of the table views (whose
    // text and date columns print right-justified as well).
    enum class GridKind { Grid, TableView, BandedTableView };

    explicit TF_Listagem5(QObject* owner = nullptr);
    ~TF_Listagem5() override;

    // Binds the report to the grid's data set and adds one column per visible grid column, in
    // grid order. Without a data set the report stays empty.
    void CriaRelatorio(ui::DBGrid* Grid, GridKind kind = GridKind::Grid);

    // Adds one column: a title in the column-title band and a data field in the detail band.
    // False when the column fits no page and was left out.
    bool addColumn(const QString& fieldName, const QString& title, int widthPixels, bool rightJustify);

    // Names of the data fields the listing prints, in order.
    QStringList printedFields() const;

private:
    report::Band& band(const QString& name);
    double rightmostTitleEdge();

    std::shared_ptr<report::QueryPipeline> pipeline_;
    int columns_ = 0;
};

// The listing pipeline's name in the layout.
inline constexpr const char* kListingPipeline = "Grid";

// The browse screens' print action: builds the listing of `grid` (of the given kind) owned by
// the application, titles it `title` ("Listagem " and the screen's caption, translated by the
// caller), shows its preview modally and destroys it afterwards, also when building or
// showing fails.
void printGridListing(ui::DBGrid* grid, const QString& title,
                      TF_Listagem5::GridKind kind = TF_Listagem5::GridKind::Grid);
// The same listing written to a PDF file, without a window (tests, batch runs).
void printGridListingToPdf(ui::DBGrid* grid, const QString& title, const QString& pdfPath,
                           TF_Listagem5::GridKind kind = TF_Listagem5::GridKind::Grid);
