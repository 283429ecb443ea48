/*
 * Turns a data grid into a printable listing with a company header, column titles, detail rows and
 * a page footer. The base report builds the header and footer in its constructor; the listing then
 * adjusts them and inserts the title and detail bands between them. CriaRelatorio binds the grid's
 * data set and adds the visible columns from left to right, turning the page to landscape when one
 * runs past the edge. Positions are worked out in pixels and stored in the layout as millimetres.
 * The functions at the end build a listing, give it its title, and preview or export it.
 */
#include "framework/listing.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "session/services.h"
#include "framework/preview.h"
#include "framework/reportoutput.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/report/querypipeline.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"

using report::Band;
using report::BandKind;
using report::Element;
using report::HAlign;

namespace {

double mm(double px) { return report::mmFromPixels(px); }

report::FontStyle arial(double size, bool bold = false) {
    report::FontStyle f;
    f.family = QStringLiteral("Arial");
    f.size = size;
    f.bold = bold;
    return f;
}

// Design geometry of the base report (pixels, band top-left); the listing overrides some.
constexpr double kLineHeight = 17;   // a one-line label of the 10-point font
constexpr double kTitleHeight = 22;  // the 14-point title

// The pointer goes straight into the band's element list, so adding elements can invalidate it.
// Callers here use the result unchecked: the name must exist in the band.
Element* find(Band& band, const QString& name) {
    for (auto& el : band.elements)
        if (el.name == name) return &el;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TF_Relatorio_Default5

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("F_Relatorio_Default5"));
    // The default source; it can be replaced until the logo is first asked for.
    logoSource = [] { return CompanyLogo(); };

    report::Layout l;
    l.name = QStringLiteral("Visualização");
    l.page = report::PageSetup::a4();
    l.page.margins = {10, 10, 10, 10};
    const double bandMm = mm(bandWidthPixelsFor(l.page));

    Band header;
    header.kind = BandKind::PageHeader;
    header.name = QStringLiteral("QRBand2");
    header.height = mm(56);
    Element logo;
    logo.kind = report::ElementKind::Image;
    logo.name = QStringLiteral("QRImage1");
    logo.left = mm(4);
    logo.top = mm(2);
    logo.width = mm(145);
    logo.height = mm(50);
    logo.fit = report::ImageFit::Stretch;
    logo.image = defaultLogo();
    header.elements.push_back(logo);
    header.elements.push_back(report::makeLabel(QStringLiteral("QRLabel1"), 0, mm(30), bandMm, mm(kTitleHeight),
                                                tr("Título do Relatório"), arial(14), HAlign::Right));
    header.elements.push_back(report::makeHLine(QStringLiteral("QRShape2"), 0, mm(54), bandMm, 1));

    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.name = QStringLiteral("QRBand4");
    footer.height = mm(33);
    const double top = mm(8);
    footer.elements.push_back(report::makeHLine(QStringLiteral("ShapeRodape"), 0, mm(4), bandMm, 1));
    footer.elements.push_back(report::makeLabel(QStringLiteral("QRLabel4"), 0, top, mm(380), mm(kLineHeight),
                                                QStringLiteral(" ") + reportout::productNameLine(), arial(10)));
    footer.elements.push_back(report::makeLabel(QStringLiteral("QRLabel5"), mm(388), top, mm(56), mm(kLineHeight),
                                                tr("Emissão:"), arial(10)));
    footer.elements.push_back(report::makeSystemValue(QStringLiteral("QRSysData1"), mm(446), top, mm(170),
                                                      mm(kLineHeight), report::SystemValueKind::PrintDateTime,
                                                      arial(10)));
    footer.elements.push_back(report::makeLabel(QStringLiteral("QRLabel6"), mm(624), top, mm(52), mm(kLineHeight),
                                                tr("Página:"), arial(10)));
    // Right-aligned to the band: it spans the band and follows its width.
    footer.elements.push_back(report::makeSystemValue(QStringLiteral("QRSysData2"), 0, top, bandMm, mm(kLineHeight),
                                                      report::SystemValueKind::PageNumber, arial(10),
                                                      HAlign::Right));
    // Fixed boxes keep the widths given above, which the right-aligned title and page number need
    // to end at the band's edge.
    for (auto& el : footer.elements)
        if (el.isText()) el.autoSize = false;
    for (auto& el : header.elements)
        if (el.isText()) el.autoSize = false;

    l.bands = {header, footer};
    // The layout is moved into the report; from here on it is reached through report_->layout().
    report_ = std::make_unique<report::Report>(std::move(l));
    // The logo is asked for once per report: before it prints and before each page header,
    // until it has been asked for.
    report_->onBeforeGenerate([this](report::Report&) { loadLogo(); });
    report_->onBeforePrint(QStringLiteral("QRBand2"), [this](report::BandEvent&) { loadLogo(); });
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

// The factor is 96 pixels per inch over 25.4 mm. A4 portrait with 10 mm margins leaves 190 mm,
// about 718.1 pixels; landscape leaves 277 mm, about 1046.9.
double TF_Relatorio_Default5::bandWidthPixelsFor(const report::PageSetup& page) {
    return page.printableWidth() * 96.0 / 25.4;
}

double TF_Relatorio_Default5::bandWidthPixels() const { return bandWidthPixelsFor(report_->layout().page); }

bool TF_Relatorio_Default5::isLandscape() const {
    return report_->layout().page.orientation == report::Orientation::Landscape;
}

QString TF_Relatorio_Default5::title() const { return report_->element(QStringLiteral("QRLabel1")).text; }

void TF_Relatorio_Default5::loadLogo() {
    Element& image = QRImage1();
    // A hidden image returns without setting the tag, so the logo can still be loaded if the image
    // is shown later.
    if (!image.visible || QRImage1Tag != 0) return;
    // Set before the source is called, so a source that throws or has no logo is not asked again
    // on each page.
    QRImage1Tag = 1;
    try {
        const std::optional<QImage> logo = logoSource ? logoSource() : std::nullopt;
        if (logo && !logo->isNull()) image.image = *logo;
    } catch (...) {  // no logo: the layout's picture stays
    }
}

// Widens the elements that span the band and moves the middle footer texts by footerShift pixels.
// The shift is relative, so a second call would move them again; addColumn checks isLandscape
// first.
void TF_Relatorio_Default5::turnLandscape(double footerShift) {
    report::Layout& l = report_->layout();
    // The orientation must change first, because the band width below is computed from the page.
    l.page.orientation = report::Orientation::Landscape;
    const double bandMm = mm(bandWidthPixels());
    for (const char* name : {"QRLabel1", "QRShape2", "ShapeRodape", "QRSysData2"}) {
        Element& el = report_->element(QString::fromLatin1(name));
        el.left = 0;
        el.width = bandMm;
    }
    for (const char* name : {"QRLabel5", "QRSysData1", "QRLabel6"})
        report_->element(QString::fromLatin1(name)).left += mm(footerShift);
}

report::Document TF_Relatorio_Default5::generate() { return report_->generate(); }

void TF_Relatorio_Default5::exportPdf(const QString& path) { report_->exportPdf(path); }

void TF_Relatorio_Default5::preview() {
    // The title becomes the suggested PDF name, with characters that file names cannot hold
    // replaced: "A/B: C" gives "A_B_ C.pdf", and a blank title gives "listagem.pdf".
    QString file = title().trimmed();
    for (QChar& c : file)
        if (QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    previewReport(*report_, ui::Application::instance(), [&](TF_Preview& p) {
        p.setInitialZoom(report::PageView::ZoomMode::WholePage);
        p.setPdfFileName((file.isEmpty() ? QStringLiteral("listagem") : file) + QStringLiteral(".pdf"));
    });
}

QImage TF_Relatorio_Default5::defaultLogo() {
    // Drawn on first use and then shared by later reports. Drawing text needs the GUI application
    // to exist already.
    static const QImage logo = [] {
        QImage img(290, 122, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor navy(0, 0, 128);
        p.setPen(QPen(navy, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, 278, 110), 14, 14);
        // A steer's head in outline, drawn with two horns and a muzzle.
        QPainterPath head;
        // The horns mirror each other about x = 60, the centre of the muzzle: their x values pair
        // up to 120, such as 40 with 80 and 22 with 98.
        head.moveTo(40, 38);
        head.cubicTo(22, 30, 20, 18, 26, 14);
        head.moveTo(80, 38);
        head.cubicTo(98, 30, 100, 18, 94, 14);
        head.addRoundedRect(QRectF(40, 32, 40, 56), 14, 14);
        p.setPen(QPen(navy, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(head);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(44);
        f.setBold(true);
        p.setFont(f);
        p.setPen(navy);
        p.drawText(QRectF(112, 20, 170, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KAVRO"));
        f.setPixelSize(22);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRectF(114, 70, 170, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ERP"));
        return img;
    }();
    return logo;
}

// ---------------------------------------------------------------------------------------------
// TF_Listagem5

TF_Listagem5::TF_Listagem5(QObject* owner) : TF_Relatorio_Default5(owner) {
    setObjectName(QStringLiteral("F_Listagem5"));
    report::Layout& l = report_->layout();
    const double bandMm = mm(bandWidthPixels());

    // These references point into l.bands and become invalid at the insert below, so the header
    // and footer changes have to come first.
    Band& header = *l.band(BandKind::PageHeader);
    header.height = mm(66);
    Element& logo = *find(header, QStringLiteral("QRImage1"));
    // At 145 by 61 the box has exactly half the size of the 290 by 122 default picture, which
    // therefore keeps its proportions.
    logo.height = mm(61);
    find(header, QStringLiteral("QRLabel1"))->top = mm(40);
    find(header, QStringLiteral("QRShape2"))->visible = false;

    Band& footer = *l.band(BandKind::PageFooter);
    for (auto& el : footer.elements)
        if (el.isText()) el.top = mm(4);
    find(footer, QStringLiteral("QRLabel5"))->left = mm(393);
    // Moved right by 5 and narrowed by 5, so the print date still ends at 616 (451 + 165), clear
    // of the page label at 624.
    find(footer, QStringLiteral("QRSysData1"))->left = mm(451);
    find(footer, QStringLiteral("QRSysData1"))->width = mm(165);
    find(footer, QStringLiteral("ShapeRodape"))->visible = false;

    Band titles;
    titles.kind = BandKind::ColumnHeader;
    titles.name = QStringLiteral("ColumnHeaderBand1");
    titles.height = mm(20);
    Band detail;
    detail.kind = BandKind::Detail;
    detail.name = QStringLiteral("DetailBand1");
    detail.height = mm(17);
    // Bands in page order: header, column titles, detail, footer.
    l.bands.insert(l.bands.begin() + 1, {titles, detail});
    // The silver background of the column titles, under every title.
    Element& background = band(QStringLiteral("ColumnHeaderBand1")).elements.emplace_back(
        report::makeBox(QStringLiteral("ColumnHeaderBand1Color"), 0, 0, bandMm, mm(20), 0, QColor(192, 192, 192)));
    background.anchor = report::Anchor::Top;
}

TF_Listagem5::~TF_Listagem5() = default;

// The result is dereferenced unchecked, so the name must be one of the layout's bands.
Band& TF_Listagem5::band(const QString& name) { return *report_->findBand(name); }

// Right edge, in pixels, of the last column title, or -1 when there is none yet. Only labels
// count: the silver background box spans the whole band and would make every new column seem to
// start past the edge.
double TF_Listagem5::rightmostTitleEdge() {
    double right = -1;
    for (const auto& el : band(QStringLiteral("ColumnHeaderBand1")).elements)
        if (el.kind == report::ElementKind::Label) right = std::max(right, el.right());
    return right < 0 ? -1 : right * 96.0 / 25.4;
}

// Adds a title and its data field 10 pixels after the previous column. With a first column 100
// wide at 1, the edge is 101 and the next starts at 111. A column that passes the portrait width
// turns the page; if it does not fit in landscape either, it is taken out again and the result is
// false.
bool TF_Listagem5::addColumn(const QString& fieldName, const QString& title, int widthPixels, bool rightJustify) {
    Band& titles = band(QStringLiteral("ColumnHeaderBand1"));
    Band& detail = band(QStringLiteral("DetailBand1"));
    const double edge = rightmostTitleEdge();
    // Left edges stay whole pixels, as on the design.
    const double left = edge < 0 ? 1 : std::round(edge) + 10;
    const HAlign align = rightJustify ? HAlign::Right : HAlign::Left;
    // Not taken back when the column is refused: the numbering may skip, but element names stay
    // unique.
    ++columns_;

    Element t = report::makeLabel(QStringLiteral("ColumnTitle%1").arg(columns_), mm(left), mm(2), mm(widthPixels),
                                  mm(16), title, arial(10, true), align);
    t.autoSize = false;
    titles.elements.push_back(t);
    Element d = report::makeDataText(QStringLiteral("ColumnField%1").arg(columns_), mm(left), mm(1), mm(widthPixels),
                                     mm(15), QString::fromLatin1(kListingPipeline), fieldName, arial(10), align);
    d.autoSize = false;
    detail.elements.push_back(d);

    const double right = left + widthPixels;
    // The small tolerance keeps rounding in the unit conversions from rejecting a column that ends
    // exactly at the edge. For example, a column from 611 to 811 passes 718.1 and turns the page,
    // then fits within 1046.9.
    if (right > bandWidthPixels() + 1e-6 && !isLandscape()) {
        // The shift of 328 is close to the gain in band width, 1046.9 - 718.1, so the date and
        // page label keep their distance from the right edge.
        turnLandscape(328);
        // turnLandscape knows only the base report's elements, so the title background is widened
        // here.
        find(titles, QStringLiteral("ColumnHeaderBand1Color"))->width = mm(bandWidthPixels());
    }
    if (right > bandWidthPixels() + 1e-6) {
        // Both elements were added last, so removing the last of each list undoes exactly this
        // column. The page stays landscape.
        titles.elements.pop_back();
        detail.elements.pop_back();
        return false;
    }
    return true;
}

// Field names in print order; columns that addColumn refused are absent because their elements
// were removed.
QStringList TF_Listagem5::printedFields() const {
    QStringList out;
    for (const auto& el : report_->findBand(QStringLiteral("DetailBand1"))->elements)
        if (el.kind == report::ElementKind::DataText) out << el.field;
    return out;
}

// Without a grid or a data set it returns early, leaving the listing with no columns. Call it once
// per listing, since columns are added after those already there.
void TF_Listagem5::CriaRelatorio(ui::DBGrid* Grid, GridKind kind) {
    if (!Grid) return;
    db::Query* data = Grid->dataSet();
    if (!data) return;
    pipeline_ = std::make_shared<report::QueryPipeline>(data, report::QueryPipeline::Values::DisplayText);
    report_->setPipeline(QString::fromLatin1(kListingPipeline), pipeline_);
    // The detail fields made by addColumn refer to the same pipeline name.
    report_->layout().pipeline = QString::fromLatin1(kListingPipeline);

    const std::vector<db::GridColumn> cols = Grid->columns();
    auto* model = Grid->model();
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        // Hidden columns are skipped but still counted, so i stays valid for both the column list
        // and the grid's own calls.
        if (Grid->isColumnHidden(i)) continue;
        const db::GridColumn& c = cols[static_cast<size_t>(i)];
        const db::Field* f = Grid->fieldOf(i);
        // A column without a field is treated as text.
        const db::FieldKind fk = f ? f->kind() : db::FieldKind::Text;
        bool right = fk == db::FieldKind::Number;
        // A plain grid right-aligns only numbers; the other kinds right-align text and date-time
        // columns as well.
        if (kind != GridKind::Grid) right = right || fk == db::FieldKind::Text || fk == db::FieldKind::DateTime;
        // The heading comes from the grid's model when there is one, otherwise from the column
        // definition.
        const QString title = model ? model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() : c.title;
        if (!c.displayFormat.isEmpty()) pipeline_->setDisplayFormat(c.fieldName, c.displayFormat);
        // The result is not used: a column too wide for the page is left out, and a narrower one
        // after it may still be printed.
        addColumn(c.fieldName, title, Grid->columnWidth(i), right);
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
std::unique_ptr<TF_Listagem5> buildListing(ui::DBGrid* grid, const QString& title, TF_Listagem5::GridKind kind) {
    // The application is the QObject parent, but the unique_ptr does the deleting; a QObject
    // detaches from its parent when destroyed.
    auto listing = std::make_unique<TF_Listagem5>(ui::Application::instance());
    listing->CriaRelatorio(grid, kind);
    // Has to be set before the preview, which takes its file name from the title.
    listing->setTitle(title);
    return listing;
}
}  // namespace

void printGridListing(ui::DBGrid* grid, const QString& title, TF_Listagem5::GridKind kind) {
    // The listing is destroyed as soon as preview() returns.
    buildListing(grid, title, kind)->preview();
}

void printGridListingToPdf(ui::DBGrid* grid, const QString& title, const QString& pdfPath,
                           TF_Listagem5::GridKind kind) {
    buildListing(grid, title, kind)->exportPdf(pdfPath);
}
