#pragma once
// Layout model of a banded report. Every length is in millimetres, every font size and pen
// weight in points. Element positions are relative to their band: left from the page's left
// margin, top from the band's top. The model is plain data: it can be built in code or loaded
// from JSON (layoutjson.h), and a Report keeps its own copy that band events may change.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

enum class Orientation { Portrait, Landscape };

struct Margins {
    double top = 0, bottom = 0, left = 0, right = 0;
};

struct PageSetup {
    QString paperName = QStringLiteral("A4");  // "A4", "Letter", "Legal" or "Custom"
    double width = 210.0;                      // the paper held upright
    double height = 297.0;
    Orientation orientation = Orientation::Portrait;
    Margins margins;

    static PageSetup a4(Orientation o = Orientation::Portrait);
    static PageSetup letter(Orientation o = Orientation::Portrait);
    static PageSetup legal(Orientation o = Orientation::Portrait);
    static PageSetup custom(double width, double height, Orientation o = Orientation::Portrait);
    // Sets width and height from a paper name; false when the name is unknown.
    bool setPaper(const QString& name);

    // The sheet as printed, orientation applied.
    double paperWidth() const;
    double paperHeight() const;
    double printableWidth() const { return paperWidth() - margins.left - margins.right; }
};

struct FontStyle {
    QString family = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;

    bool operator==(const FontStyle& o) const = default;
};

enum class HAlign { Left, Center, Right };

enum class ElementKind {
    Label,        // one fixed line
    Memo,         // fixed lines, each aligned in the width
    DataText,     // one pipeline field on one line
    DataMemo,     // a pipeline field wrapped over lines; grows the band when the band can grow
    Variable,     // a value set in code (Report::setVariable), usually by a band event
    SystemValue,  // page number, page count, print date
    CheckBox,     // a square with an X when the value is true
    Box,          // rectangle, optionally rounded and filled
    Line,         // horizontal or vertical rule
    Image,
    SubReport,
};

// How an element follows its band when the band grows.
enum class Anchor {
    Top,      // stays where it is designed
    Bottom,   // moves down by the growth (keeps its distance to the band's bottom)
    Stretch,  // its height grows by the growth (frames and rules of a growing row)
};

enum class WrapMode { Words, Chars };
enum class SystemValueKind { PageNumber, PageCount, PageNofM, PrintDate, PrintTime, PrintDateTime };
enum class LineDirection { Horizontal, Vertical };
enum class ImageFit { Stretch, Proportional, None };
enum class SubReportMode {
    Child,    // rows of its pipeline inside a fixed area of the parent band
    Section,  // starts on a new page with its own bands
};

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, Summary, PageFooter };

struct Band;

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    Anchor anchor = Anchor::Top;

    // Text kinds.
    FontStyle font;
    HAlign align = HAlign::Left;
    QColor fill;            // background; invalid = transparent
    bool autoSize = false;  // false: the text is cut at the element's width
    QString text;           // label caption; memo lines separated by '\n'

    // Data kinds (data text, data memo, check box).
    QString pipeline;
    QString field;
    QString mask;        // number display format (core::formatFloat)
    QString editMask;    // edit mask laid over the text (core::formatMaskText)
    QString dateFormat;  // Qt date format; empty = the layout's
    WrapMode wrap = WrapMode::Words;
    bool canGrow = true;  // data memo: may grow its band

    // Variable and check box: the variable's name (empty = the element's name).
    QString variable;

    SystemValueKind systemValue = SystemValueKind::PageNumber;
    QString format;  // system value: date format, or "%1 de %2" for page N of M

    // Box, line, check box.
    double penWidth = 0.75;  // points; 0 = no outline
    QColor penColor = Qt::black;
    double radius = 0;  // rounded corners, mm
    LineDirection direction = LineDirection::Horizontal;

    // Image.
    QImage image;
    ImageFit fit = ImageFit::Stretch;
    bool center = true;

    // Sub-report: its pipeline is `pipeline`, its bands below. A child uses top and height
    // as its area; its rows' elements keep the parent band's horizontal origin.
    SubReportMode mode = SubReportMode::Child;
    std::vector<Band> bands;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool isText() const;
};

struct Band {
    BandKind kind = BandKind::Detail;
    QString name;  // band events are bound by name
    double height = 0;
    // Page header and column header: first page only. Detail: once even with a pipeline.
    bool printOnce = false;
    bool canGrow = false;
    bool visible = true;
    std::vector<Element> elements;
};

struct Layout {
    QString name;
    PageSetup page;
    QString pipeline;  // drives the detail band; empty = the detail prints once
    QString dateFormat = QStringLiteral("dd/MM/yyyy");
    std::vector<Band> bands;

    Band* band(BandKind kind);
    const Band* band(BandKind kind) const;
};

// Element factories for layouts built in code; each sets kind, name and geometry.
Element makeLabel(const QString& name, double left, double top, double width, double height,
                  const QString& text, const FontStyle& font = {}, HAlign align = HAlign::Left);
Element makeDataText(const QString& name, double left, double top, double width, double height,
                     const QString& pipeline, const QString& field, const FontStyle& font = {},
                     HAlign align = HAlign::Left, const QString& mask = {});
Element makeBox(const QString& name, double left, double top, double width, double height,
                double penWidth = 0.75, const QColor& fill = {}, double radius = 0);
Element makeHLine(const QString& name, double left, double top, double length,
                  double penWidth = 0.75);
Element makeVLine(const QString& name, double left, double top, double length,
                  double penWidth = 0.75);
Element makeSystemValue(const QString& name, double left, double top, double width,
                        double height, SystemValueKind value, const FontStyle& font = {},
                        HAlign align = HAlign::Left);

// Screen pixels of a design (96 per inch unless said) to millimetres.
inline double mmFromPixels(double px, double dpi = 96.0) { return px * 25.4 / dpi; }
inline double ptToMm(double pt) { return pt * 25.4 / 72.0; }

QString bandKindName(BandKind kind);
QString elementKindName(ElementKind kind);

}  // namespace report
