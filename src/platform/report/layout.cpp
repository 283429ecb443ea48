/*
 * Supplies the building blocks for a layout assembled in code: page setups with known paper sizes,
 * elements of the common kinds, and lookup of a band by its kind. Two private helpers fill in the
 * fields shared by the paper and element factories, and the public factories add what is
 * particular to their kind. Sizes are stored for the paper held upright, and orientation is
 * applied when the printed size is asked for. The kind names at the end use the spelling of the
 * JSON format, so the parser's messages can quote them.
 */
#include "platform/report/layout.h"

namespace report {

namespace {
// Takes the upright size whatever the orientation; margins stay at zero until the caller sets
// them.
PageSetup paper(const QString& name, double w, double h, Orientation o) {
    PageSetup p;
    p.paperName = name;
    p.width = w;
    p.height = h;
    p.orientation = o;
    return p;
}
}  // namespace

PageSetup PageSetup::a4(Orientation o) { return paper(QStringLiteral("A4"), 210.0, 297.0, o); }
PageSetup PageSetup::letter(Orientation o) {
    return paper(QStringLiteral("Letter"), 215.9, 279.4, o);
}
PageSetup PageSetup::legal(Orientation o) {
    return paper(QStringLiteral("Legal"), 215.9, 355.6, o);
}
PageSetup PageSetup::custom(double w, double h, Orientation o) {
    return paper(QStringLiteral("Custom"), w, h, o);
}

// Matches without regard to case but stores the canonical spelling, so "a4" becomes "A4".
// Orientation and margins are kept, and an unknown name changes nothing.
bool PageSetup::setPaper(const QString& name) {
    PageSetup p;
    if (name.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0) p = a4();
    else if (name.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0) p = letter();
    else if (name.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0) p = legal();
    else if (name.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
        // Custom has no size of its own, so the current width and height stay until the caller
        // replaces them.
        paperName = QStringLiteral("Custom");
        return true;
    } else return false;
    paperName = p.paperName;
    width = p.width;
    height = p.height;
    return true;
}

// A4 in landscape gives a paperWidth of 297 and a paperHeight of 210, while the width field still
// holds 210.
double PageSetup::paperWidth() const {
    return orientation == Orientation::Portrait ? width : height;
}
double PageSetup::paperHeight() const {
    return orientation == Orientation::Portrait ? height : width;
}

// The JSON parser reads font, align, fill and autoSize for these kinds alone. A check box is left
// out although it can show a field's value.
bool Element::isText() const {
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::Memo:
    case ElementKind::DataText:
    case ElementKind::DataMemo:
    case ElementKind::Variable:
    case ElementKind::SystemValue: return true;
    default: return false;
    }
}

// Returns the first band of that kind, or null when there is none. The pointer leads into the
// bands vector, so adding or removing bands can invalidate it.
Band* Layout::band(BandKind kind) {
    for (auto& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}
const Band* Layout::band(BandKind kind) const {
    for (const auto& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}

namespace {
// Fields not passed here keep the defaults of Element, such as visible and anchored to the top.
Element base(ElementKind kind, const QString& name, double l, double t, double w, double h) {
    Element e;
    e.kind = kind;
    e.name = name;
    e.left = l;
    e.top = t;
    e.width = w;
    e.height = h;
    return e;
}
}  // namespace

// autoSize is switched on so that a caption wider than its box isn't cut, the same default as a
// label read from JSON.
Element makeLabel(const QString& name, double l, double t, double w, double h,
                  const QString& text, const FontStyle& font, HAlign align) {
    Element e = base(ElementKind::Label, name, l, t, w, h);
    e.text = text;
    e.font = font;
    e.align = align;
    e.autoSize = true;
    return e;
}

// autoSize stays false, so a value wider than the element is cut at its width.
Element makeDataText(const QString& name, double l, double t, double w, double h,
                     const QString& pipeline, const QString& field, const FontStyle& font,
                     HAlign align, const QString& mask) {
    Element e = base(ElementKind::DataText, name, l, t, w, h);
    e.pipeline = pipeline;
    e.field = field;
    e.font = font;
    e.align = align;
    e.mask = mask;
    return e;
}

Element makeBox(const QString& name, double l, double t, double w, double h, double penWidth,
                const QColor& fill, double radius) {
    Element e = base(ElementKind::Box, name, l, t, w, h);
    e.penWidth = penWidth;
    e.fill = fill;
    e.radius = radius;
    return e;
}

// The length becomes the width and the height is zero; makeVLine swaps the two.
Element makeHLine(const QString& name, double l, double t, double length, double penWidth) {
    Element e = base(ElementKind::Line, name, l, t, length, 0);
    e.direction = LineDirection::Horizontal;
    e.penWidth = penWidth;
    return e;
}

Element makeVLine(const QString& name, double l, double t, double length, double penWidth) {
    Element e = base(ElementKind::Line, name, l, t, 0, length);
    e.direction = LineDirection::Vertical;
    e.penWidth = penWidth;
    return e;
}

Element makeSystemValue(const QString& name, double l, double t, double w, double h,
                        SystemValueKind value, const FontStyle& font, HAlign align) {
    Element e = base(ElementKind::SystemValue, name, l, t, w, h);
    e.systemValue = value;
    e.font = font;
    e.align = align;
    return e;
}

// The words are those the JSON parser accepts for a band's kind, so a change here must be made
// there too.
QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::PageHeader: return QStringLiteral("pageHeader");
    case BandKind::ColumnHeader: return QStringLiteral("columnHeader");
    case BandKind::Detail: return QStringLiteral("detail");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::PageFooter: return QStringLiteral("pageFooter");
    }
    // Reached just for a value outside the enum; the switch has no default, which lets a compiler
    // warn about a new kind without a name.
    return {};
}

// Same pairing with the JSON format: these are the words the parser compares an element's kind
// with.
QString elementKindName(ElementKind kind) {
    switch (kind) {
    case ElementKind::Label: return QStringLiteral("label");
    case ElementKind::Memo: return QStringLiteral("memo");
    case ElementKind::DataText: return QStringLiteral("dataText");
    case ElementKind::DataMemo: return QStringLiteral("dataMemo");
    case ElementKind::Variable: return QStringLiteral("variable");
    case ElementKind::SystemValue: return QStringLiteral("systemValue");
    case ElementKind::CheckBox: return QStringLiteral("checkBox");
    case ElementKind::Box: return QStringLiteral("box");
    case ElementKind::Line: return QStringLiteral("line");
    case ElementKind::Image: return QStringLiteral("image");
    case ElementKind::SubReport: return QStringLiteral("subReport");
    }
    return {};
}

}  // namespace report
