#pragma once
// A generated report: a list of pages, each a display list of primitives placed in
// millimetres from the paper's top-left corner. Renderers paint this list and nothing else.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

#include "platform/report/layout.h"

namespace report {

struct TextItem {
    QPointF origin;   // start of the baseline
    QRectF box;       // the element's box
    bool clip = false;  // cut at the box
    int font = 0;     // index into Document::fonts
    QColor color = Qt::black;
    QString text;
};

struct LineItem {
    QPointF from, to;
    double penWidth = 0.75;  // points
    QColor color = Qt::black;
};

struct RectItem {
    QRectF rect;
    double radius = 0;       // mm
    double penWidth = 0.75;  // points; 0 = no outline
    QColor penColor = Qt::black;
    QColor fill;             // invalid = none
};

struct ImageItem {
    QRectF target;
    QRectF clip;  // the element's box
    int image = 0;  // index into Document::images
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

struct Page {
    QSizeF size;  // paper, mm
    Orientation orientation = Orientation::Portrait;
    std::vector<Item> items;
};

struct Document {
    QString title;
    std::vector<Page> pages;
    std::vector<FontStyle> fonts;  // families already resolved to installed ones
    std::vector<QImage> images;
    int overflowRows = 0;  // rows of child lists left out (in a page header, or an area too small for one row)

    int pageCount() const { return static_cast<int>(pages.size()); }
};

}  // namespace report
