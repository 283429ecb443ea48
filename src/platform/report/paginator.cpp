/*
 * Turns a report's bands and pipeline rows into pages of positioned items, measured in
 * millimetres. run() starts runBody(), which opens a page, prints the detail band for the rows and
 * then the summary; layoutBand() builds a band's items relative to its top, place() breaks pages
 * and put() moves the items to their final spot. Section sub-reports go through runBody() again on
 * pages of their own, while layoutChild() fits child sub-reports into an area of the parent band.
 * The vertical position and body limits are shared by nested bodies, so openPage() has to set them
 * before anything is placed. Texts that need the page total wait in pending_ until the end of
 * run().
 */
#include "platform/report/paginator.h"

#include <QDate>
#include <cmath>

#include "platform/core/error.h"

namespace report {

namespace {
// Slack in mm for comparing summed heights, so that rounding noise neither breaks a page nor drops
// a line that fits exactly.
constexpr double kEps = 1e-6;

void translate(Item& item, double dx, double dy) {
    std::visit(
        [&](auto& it) {
            using T = std::decay_t<decltype(it)>;
            // The origin is the start of the baseline and is stored apart from the box, so both
            // have to move or the text would leave its box.
            if constexpr (std::is_same_v<T, TextItem>) {
                it.origin += QPointF(dx, dy);
                it.box.translate(dx, dy);
            } else if constexpr (std::is_same_v<T, LineItem>) {
                it.from += QPointF(dx, dy);
                it.to += QPointF(dx, dy);
            } else if constexpr (std::is_same_v<T, RectItem>) {
                it.rect.translate(dx, dy);
            } else {
                it.target.translate(dx, dy);
                it.clip.translate(dx, dy);
            }
        },
        item);
}

// Text counts as true only for the listed words, after trimming and ignoring case: " s " is true,
// while "N", "2" and an empty text are false. Numbers are true when not zero.
bool truthy(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("1") || s == QLatin1String("T") || s == QLatin1String("S") ||
               s == QLatin1String("TRUE") || s == QLatin1String("Y");
    }
    default: return v.toDouble() != 0;
    }
}

// A memo grows by one line height for each line past those its designed height holds (at
// least one), so that elements anchored to the band's bottom stay on its last line.
double memoGrowth(const Element& el, qsizetype lines, const TextMeasure& m) {
    // With a height of 10 and lines of 4, the element holds 2 lines, so 5 lines grow it by 3 * 4 =
    // 12. The slack keeps a height of exactly three lines from being cut down to two.
    const qsizetype holds = std::max<qsizetype>(1, static_cast<qsizetype>((el.height + kEps) / m.lineHeight()));
    return lines > holds ? static_cast<double>(lines - holds) * m.lineHeight() : 0.0;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}
}  // namespace

Paginator::Paginator(Report& report) : r_(report) {}

// The result points into `bands`, which must outlive it and must not be resized meanwhile. If a
// kind occurs twice, the later band wins.
Paginator::Body Paginator::makeBody(const std::vector<Band>& bands, Pipeline* pipeline) const {
    Body b;
    b.pipeline = pipeline;
    for (const auto& band : bands) {
        switch (band.kind) {
        case BandKind::Title: b.title = &band; break;
        case BandKind::PageHeader: b.pageHeader = &band; break;
        case BandKind::ColumnHeader: b.columnHeader = &band; break;
        case BandKind::Detail: b.detail = &band; break;
        case BandKind::Summary: b.summary = &band; break;
        case BandKind::PageFooter: b.pageFooter = &band; break;
        }
    }
    return b;
}

// Good for one run per object, since the finished document is moved out at the end.
Document Paginator::run() {
    printed_ = r_.printDateTime_.isValid() ? r_.printDateTime_ : QDateTime::currentDateTime();
    doc_.title = r_.layout_.name;
    // Elements may name a pipeline that no band drives; rewinding them all makes such elements
    // read the first row.
    for (Pipeline* p : std::as_const(r_.pipelines_))
        if (p) p->first();
    Pipeline* main = nullptr;
    if (!r_.layout_.pipeline.isEmpty()) {
        main = r_.pipeline(r_.layout_.pipeline);
        if (!main)
            throw core::Error(QStringLiteral("report '%1': no pipeline '%2' is bound")
                                  .arg(r_.layout_.name, r_.layout_.pipeline));
    }
    Body body = makeBody(r_.layout_.bands, main);
    runBody(body);

    // All pages exist now, so the number of the current page is also the total.
    const int count = currentPage();
    for (const auto& p : pending_) {
        // Entries hold page and item indexes rather than pointers because both vectors move their
        // contents as they grow. The indexes stay valid because pages and items are only appended.
        auto& text = std::get<TextItem>(doc_.pages[static_cast<size_t>(p.page)].items[p.item]);
        text.text = systemText(*p.element, p.page + 1, count);
        const int font = text.font;
        // The position of centred and right-aligned text depends on its width, which is known only
        // now.
        alignText(text, fonts_.measure(font), p.element->align, p.element->autoSize);
    }
    doc_.fonts = fonts_.fonts();
    return std::move(doc_);
}

void Paginator::runBody(Body& body) {
    // The headers printed by openPage() read the current row, so the rewind has to come first.
    if (body.pipeline) body.pipeline->first();
    openPage(body);  // prints the title under the first page header
    if (body.detail) {
        // An empty pipeline prints no detail, yet headers, summary and footer still appear.
        // Without a pipeline, or with printOnce, the band prints exactly once.
        if (body.pipeline && !body.detail->printOnce) {
            for (; !body.pipeline->eof(); body.pipeline->next()) printBand(body, *body.detail);
        } else {
            printBand(body, *body.detail);
        }
    }
    if (body.summary) printBand(body, *body.summary);
    // If the last band ended with a section, its page was closed before the section began and none
    // is open here.
    if (body.pageOpen) closePage(body);
}

void Paginator::printBand(Body& body, const Band& band) {
    // Sections of the previous band leave no page open. Opening the next one only when there is
    // something to print avoids a blank page after a closing section.
    if (!body.pageOpen) openPage(body);
    // The row positions belong to one printing of one band; left over from the previous row, they
    // would make its child lists skip rows.
    childStart_.clear();
    childNext_.clear();
    const auto layOut = [&] {
        childrenContinue_ = false;
        // Set only while this band is laid out. Headers and footers, laid out by openPage() and
        // closePage(), thus cannot ask for a continuation.
        continuable_ = true;
        Laid laid = layoutBand(band, body.pipeline);
        continuable_ = false;
        return laid;
    };
    Laid laid = layOut();
    if (!laid.visible) return;
    // Rows no fixed area could hold are not dropped: the band prints again on the next page,
    // its lists going on where they stopped (its frames and captions repeat with them).
    while (childrenContinue_) {
        place(body, laid);
        closePage(body);
        openPage(body);
        // A list of 50 rows in an area for 20 starts at rows 0, 20 and 40 on successive pages. A
        // shorter list beside it that has finished keeps its row count as start and so prints no
        // rows again.
        childStart_ = childNext_;
        laid = layOut();
    }
    place(body, laid);
    for (const Element* section : laid.sections) {
        // Sections come after the whole band is placed. For a second section this call does
        // nothing, as the page is already closed.
        closePage(body);
        // With null as default, a section that names no pipeline gets none instead of taking over
        // its parent's.
        Pipeline* p = section->pipeline.isEmpty() ? nullptr : pipelineFor(*section, nullptr);
        checkNotDriving(*section, p, body.pipeline);
        Body sub = makeBody(section->bands, p);
        runBody(sub);
        if (p) p->first();
    }
}

// Headers go in the order page header, title, column header, without a check that they fit. The
// title, and headers marked printOnce, appear on the first page of each body, so a section prints
// its own.
void Paginator::openPage(Body& body) {
    const PageSetup& setup = r_.layout_.page;
    Page page;
    page.size = QSizeF(setup.paperWidth(), setup.paperHeight());
    page.orientation = setup.orientation;
    // The page has to exist before its headers are laid out, because put() writes to the last page
    // of the document.
    doc_.pages.push_back(std::move(page));
    body.pageOpen = true;
    ++body.pages;
    y_ = setup.margins.top;
    // The footer's designed height is reserved up front: paper of 297 with a bottom margin of 8
    // and a footer of 10 ends the body at 279.
    bodyBottom_ = setup.paperHeight() - setup.margins.bottom -
                  (body.pageFooter && body.pageFooter->visible ? body.pageFooter->height : 0);
    const bool first = body.pages == 1;
    for (const Band* header : {body.pageHeader, first ? body.title : nullptr, body.columnHeader}) {
        if (!header || (header->printOnce && !first)) continue;
        Laid laid = layoutBand(*header, body.pipeline);
        if (!laid.visible) continue;
        put(laid, y_);
        y_ += laid.height;
    }
    // place() compares against this to tell whether the page still has nothing below its headers.
    bodyTop_ = y_;
}

void Paginator::closePage(Body& body) {
    if (!body.pageOpen) return;
    // Cleared first, so a second call returns at once and the footer prints once per page. The
    // footer reads the pipeline's current row, which, when a row did not fit, is the one about to
    // print overleaf.
    body.pageOpen = false;
    if (!body.pageFooter) return;
    Laid laid = layoutBand(*body.pageFooter, body.pipeline);
    if (!laid.visible) return;
    const PageSetup& setup = r_.layout_.page;
    // Uses the designed height, as openPage() did when reserving the space, so a footer that grows
    // extends downwards and not up into the body.
    put(laid, setup.paperHeight() - setup.margins.bottom - body.pageFooter->height);
}

// Moves to a new page when the band does not fit and something is already printed below the
// headers. With the body ending at 279 and the position at 275, a band of 4 stays and one of 6
// moves. Without the second test, a band taller than the body would first leave a page with
// headers only.
void Paginator::place(Body& body, Laid& laid) {
    if (y_ + laid.height > bodyBottom_ + kEps && y_ > bodyTop_ + kEps) {
        closePage(body);
        openPage(body);
    }
    // A band taller than a whole page is cut between its lines and continues overleaf.
    while (y_ + laid.height > bodyBottom_ + kEps && bodyBottom_ - y_ > 1.0) {
        // On a body of 250, a band of 600 prints as 250, 250 and 100, or a little less on a page
        // where a text line moves the cut up. The loop needs more than 1 mm of room; if the
        // headers leave less, the band is put down whole instead of opening pages without end.
        Laid head = splitOff(laid, bodyBottom_ - y_);
        put(head, y_);
        closePage(body);
        openPage(body);
    }
    put(laid, y_);
    y_ += laid.height;
}

// Moves the items out of `laid`, which must not be printed again afterwards. The page margin is
// added here, so layout code works from the band's own left edge.
void Paginator::put(Laid& laid, double top) {
    const double left = r_.layout_.page.margins.left;
    const size_t pageIndex = doc_.pages.size() - 1;
    auto& items = doc_.pages[pageIndex].items;
    items.reserve(items.size() + laid.items.size());
    for (auto& li : laid.items) {
        translate(li.item, left, top);
        if (li.system) {
            auto& text = std::get<TextItem>(li.item);
            const SystemValueKind k = li.system->systemValue;
            if (k == SystemValueKind::PageCount || k == SystemValueKind::PageNofM) {
                // The text stays empty until run() knows the total. The index is taken before the
                // item is appended, so it is the item's own.
                pending_.push_back({static_cast<int>(pageIndex), items.size(), li.system});
            } else {
                // Filled in here and not during layout because place() may have moved the band to
                // a later page in between.
                text.text = systemText(*li.system, currentPage(), 0);
                alignText(text, fonts_.measure(text.font), li.system->align, li.system->autoSize);
            }
        }
        items.push_back(std::move(li.item));
    }
}

// Returns the part above the cut and leaves the rest in `laid`, shifted to start at 0. The band's
// sections stay with the rest, so printBand() still finds them after the last piece.
Paginator::Laid Paginator::splitOff(Laid& laid, double cut) {
    // Move the cut up to the top of any text line it would go through.
    double at = cut;
    // Repeats because a raised cut can hit another line: from 50, a line at 47 to 51 raises it to
    // 47, and a neighbour at 44 to 48 then raises it to 44. A line at the very top of the band
    // does not raise it, as nothing would remain for the upper part.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& li : laid.items) {
            if (const auto* t = std::get_if<TextItem>(&li.item)) {
                if (t->box.top() < at - kEps && t->box.bottom() > at + kEps && t->box.top() > kEps) {
                    at = t->box.top();
                    moved = true;
                }
            }
        }
    }
    if (at <= kEps) at = cut;
    Laid head;
    head.height = at;
    std::vector<LaidItem> tail;
    for (auto& li : laid.items) {
        bool toHead = true, toTail = false;
        std::visit(
            [&](auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, TextItem>) {
                    // Text is never divided; it goes where its top lies. Images follow the same
                    // rule.
                    toHead = it.box.top() < at - kEps;
                    toTail = !toHead;
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    const double top = std::min(it.from.y(), it.to.y());
                    const double bottom = std::max(it.from.y(), it.to.y());
                    // A horizontal line exactly on the cut stays in the upper part only, closing
                    // the frame at the foot of the page.
                    toHead = top < at + kEps;
                    toTail = bottom > at + kEps;
                } else if constexpr (std::is_same_v<T, RectItem>) {
                    toHead = it.rect.top() < at - kEps;
                    toTail = it.rect.bottom() > at + kEps;
                } else {
                    toHead = it.target.top() < at - kEps;
                    toTail = !toHead;
                }
            },
            li.item);
        if (toHead && toTail) {
            LaidItem lower = li;
            if (auto* line = std::get_if<LineItem>(&li.item)) {
                auto* l2 = std::get_if<LineItem>(&lower.item);
                // Puts the upper end first, so that below the head is shortened at `to` and the
                // tail at `from`.
                if (line->from.y() > line->to.y()) std::swap(line->from, line->to);
                *l2 = *line;
                line->to.setY(at);
                l2->from.setY(at);
            } else if (auto* rect = std::get_if<RectItem>(&li.item)) {
                auto* r2 = std::get_if<RectItem>(&lower.item);
                rect->rect.setBottom(at);
                r2->rect.setTop(at);
            }
            translate(lower.item, 0, -at);
            tail.push_back(std::move(lower));
            head.items.push_back(std::move(li));
        } else if (toHead) {
            head.items.push_back(std::move(li));
        } else {
            translate(li.item, 0, -at);
            tail.push_back(std::move(li));
        }
    }
    laid.items = std::move(tail);
    laid.height -= at;
    return head;
}

// For a box from 10 to 40 and a text 12 wide, right alignment starts at 28 and centring at 19.
// Text wider than its box is clipped unless the element sizes itself; right-aligned, it then
// begins left of the box.
void Paginator::alignText(TextItem& t, const TextMeasure& m, HAlign align, bool autoSize) const {
    const double w = m.width(t.text);
    double x = t.box.left();
    if (align == HAlign::Right) x = t.box.right() - w;
    else if (align == HAlign::Center) x = t.box.left() + (t.box.width() - w) / 2;
    t.origin.setX(x);
    t.clip = !autoSize && w > t.box.width() + kEps;
}

void Paginator::addText(Laid& laid, const Element& el, const QString& text, const QRectF& box,
                        const TextMeasure& m, int font) {
    TextItem t;
    t.box = box;
    t.font = font;
    t.color = el.font.color;
    t.text = text;
    // The origin lies on the baseline, one ascent below the top of the line.
    t.origin = QPointF(box.left(), box.top() + m.ascent());
    alignText(t, m, el.align, el.autoSize);
    laid.items.push_back({std::move(t), nullptr});
}

// Lays out a band for the current row with its top at 0, without touching any page. It runs again
// for each page a band's child lists continue on, and the band's handler runs again with it.
Paginator::Laid Paginator::layoutBand(const Band& band, Pipeline* defaultPipeline) {
    Laid laid;
    if (!band.name.isEmpty()) {
        // Handlers are looked up by upper-case name, so they must be stored that way. The call
        // comes before `visible` and the elements are read, so whatever it changes there counts
        // for this printing.
        const auto it = r_.handlers_.constFind(band.name.toUpper());
        if (it != r_.handlers_.cend() && it.value()) {
            BandEvent ev{r_, band, currentPage()};
            it.value()(ev);
        }
    }
    if (!band.visible) {
        laid.visible = false;
        return laid;
    }

    // First the data memos, whose lines decide how much the band grows.
    const size_t n = band.elements.size();
    std::vector<QStringList> memoLines;
    double growth = 0;
    for (size_t i = 0; i < n; ++i) {
        const Element& el = band.elements[i];
        if (!el.visible || el.kind != ElementKind::DataMemo) continue;
        // Sized only when the band has a visible data memo. The second pass reads an entry only
        // for such elements, each of which was filled here.
        if (memoLines.empty()) memoLines.resize(n);
        const int font = fonts_.indexOf(el.font);
        const TextMeasure& m = fonts_.measure(font);
        memoLines[i] = m.wrap(fieldText(el, defaultPipeline), el.width, el.wrap);
        // The neediest memo decides: with memos short by 4 and by 12, the band grows by 12, not
        // 16.
        if (band.canGrow && el.canGrow) growth = std::max(growth, memoGrowth(el, memoLines[i].size(), m));
    }
    laid.height = band.height + growth;

    for (size_t i = 0; i < n; ++i) {
        const Element& el = band.elements[i];
        if (!el.visible) continue;
        // Bottom-anchored elements move down by the band's growth and stretched ones become taller
        // by it, so both keep their distance to the lower edge.
        const double dy = el.anchor == Anchor::Bottom ? growth : 0;
        const double dh = el.anchor == Anchor::Stretch ? growth : 0;
        const QRectF box(el.left, el.top + dy, el.width, el.height + dh);
        // Data memos are left out because their filled height can differ from this box; they add
        // their own fill below.
        if (el.isText() && el.fill.isValid() && el.kind != ElementKind::DataMemo)
            laid.items.push_back({RectItem{box, 0, 0, Qt::black, el.fill}, nullptr});
        switch (el.kind) {
        case ElementKind::Label:
        case ElementKind::DataText:
        case ElementKind::Variable: {
            QString text;
            if (el.kind == ElementKind::Label) text = el.text;
            else if (el.kind == ElementKind::DataText) text = fieldText(el, defaultPipeline);
            else text = formatValue(r_.variable(el.variable.isEmpty() ? el.name : el.variable), el);
            // These kinds print on a single line, so a line break in the value becomes a space.
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            const int font = fonts_.indexOf(el.font);
            const TextMeasure& m = fonts_.measure(font);
            // The box is one line tall whatever the element's height, which lets splitOff() cut
            // between lines.
            addText(laid, el, text, QRectF(box.left(), box.top(), box.width(), m.lineHeight()), m,
                    font);
            break;
        }
        case ElementKind::Memo: {
            const int font = fonts_.indexOf(el.font);
            const TextMeasure& m = fonts_.measure(font);
            // Fixed lines do not take part in the growth and are all printed, even past the
            // element's height.
            const QStringList lines = el.text.split(QLatin1Char('\n'));
            double top = box.top();
            for (const auto& line : lines) {
                addText(laid, el, line, QRectF(box.left(), top, box.width(), m.lineHeight()), m,
                        font);
                top += m.lineHeight();
            }
            break;
        }
        case ElementKind::DataMemo: {
            const int font = fonts_.indexOf(el.font);
            const TextMeasure& m = fonts_.measure(font);
            const bool grows = band.canGrow && el.canGrow;
            // A growing memo is filled for its own lines, not for the band's growth: one short by
            // 4 in a band growing by 12 becomes 4 taller.
            const double h = grows ? el.height + memoGrowth(el, memoLines[i].size(), m) : el.height + dh;
            if (el.fill.isValid())
                laid.items.push_back(
                    {RectItem{QRectF(box.left(), box.top(), box.width(), h), 0, 0, Qt::black,
                              el.fill},
                     nullptr});
            double top = box.top();
            for (const auto& line : memoLines[i]) {
                // Without growing, lines past the element's height are left out (one always shows).
                if (!grows && top > box.top() + kEps && top + m.lineHeight() > box.top() + h + kEps)
                    break;
                addText(laid, el, line, QRectF(box.left(), top, box.width(), m.lineHeight()), m,
                        font);
                top += m.lineHeight();
            }
            break;
        }
        case ElementKind::SystemValue: {
            const int font = fonts_.indexOf(el.font);
            const TextMeasure& m = fonts_.measure(font);
            TextItem t;
            t.box = QRectF(box.left(), box.top(), box.width(), m.lineHeight());
            t.font = font;
            t.color = el.font.color;
            t.origin = QPointF(box.left(), box.top() + m.ascent());
            // Stored without text but with its element, from which put() or run() makes the text
            // once the page is known. The element must therefore stay in place until the run ends.
            laid.items.push_back({std::move(t), &el});
            break;
        }
        case ElementKind::CheckBox: {
            // The box is square, using the smaller side; a height of 0 means that the width alone
            // counts.
            const double side = el.height > 0 ? std::min(el.width, el.height) : el.width;
            const QRectF sq(box.left(), box.top(), side, side);
            laid.items.push_back({RectItem{sq, 0, el.penWidth, el.penColor, {}}, nullptr});
            QVariant v;
            if (!el.field.isEmpty()) {
                Pipeline* p = pipelineFor(el, defaultPipeline);
                v = p ? p->value(el.field) : QVariant();
            } else {
                // Without a field the value is a variable, named by the element itself if it names
                // none.
                v = r_.variable(el.variable.isEmpty() ? el.name : el.variable);
            }
            if (truthy(v)) {
                // Insets the cross from the frame: a side of 5 leaves 0.9 on each edge. The pen is
                // at least 1, so the cross shows even in a box without a frame.
                const double in = side * 0.18;
                const QRectF x = sq.adjusted(in, in, -in, -in);
                const double pen = std::max(el.penWidth, 1.0);
                laid.items.push_back({LineItem{x.topLeft(), x.bottomRight(), pen, el.penColor}, nullptr});
                laid.items.push_back({LineItem{x.bottomLeft(), x.topRight(), pen, el.penColor}, nullptr});
            }
            break;
        }
        case ElementKind::Box:
            laid.items.push_back(
                {RectItem{box, el.radius, el.penWidth, el.penColor, el.fill}, nullptr});
            break;
        case ElementKind::Line:
            if (el.direction == LineDirection::Horizontal)
                laid.items.push_back({LineItem{box.topLeft(), QPointF(box.right(), box.top()),
                                               el.penWidth, el.penColor},
                                      nullptr});
            else
                laid.items.push_back({LineItem{box.topLeft(), QPointF(box.left(), box.bottom()),
                                               el.penWidth, el.penColor},
                                      nullptr});
            break;
        case ElementKind::Image: {
            if (el.image.isNull()) break;
            QRectF target = box;
            if (el.fit != ImageFit::Stretch) {
                const QSizeF natural(mmFromPixels(el.image.width()), mmFromPixels(el.image.height()));
                QSizeF size = natural;
                // Fits the picture inside the box, enlarging it if needed: a square picture in a
                // box of 40 by 20 becomes 20 by 20. It sits at the top left unless centred.
                if (el.fit == ImageFit::Proportional) size = natural.scaled(box.size(), Qt::KeepAspectRatio);
                target.setSize(size);
                if (el.center) target.moveCenter(box.center());
            }
            // The element's box is passed as the clip, as an unscaled picture can be larger than
            // its element.
            laid.items.push_back({ImageItem{target, box, imageIndex(el.image)}, nullptr});
            break;
        }
        case ElementKind::SubReport:
            if (el.mode == SubReportMode::Section) laid.sections.push_back(&el);
            else layoutChild(el, box.top(), box.height(), defaultPipeline, laid);
            break;
        }
    }
    return laid;
}

// A sub-report reads its pipeline to the end and rewinds it. Sharing the parent's would put the
// parent's detail loop back on the first row each time, and it would never finish.
void Paginator::checkNotDriving(const Element& sub, Pipeline* p, Pipeline* driving) const {
    if (p && p == driving)
        throw core::Error(QStringLiteral("report '%1': sub-report '%2' reads pipeline '%3', which drives its parent band")
                              .arg(r_.layout_.name, sub.name, sub.pipeline));
}

// Prints title, detail rows and summary into a fixed area of the parent band; the sub-report's
// page and column headers and its footer are not used. Page breaks are left to printBand(), which
// learns of unprinted rows through childrenContinue_.
void Paginator::layoutChild(const Element& sub, double areaTop, double areaHeight, Pipeline* driving,
                            Laid& into) {
    Pipeline* p = sub.pipeline.isEmpty() ? nullptr : pipelineFor(sub, nullptr);
    checkNotDriving(sub, p, driving);
    Body body = makeBody(sub.bands, p);
    double y = 0;
    auto add = [&](const Band& band) {
        Laid laid = layoutBand(band, p);
        // An invisible band takes no room but counts as printed, so the rows go on. False is
        // returned only when the band does not fit, and then nothing of it is added.
        if (!laid.visible) return true;
        if (y + laid.height > areaHeight + kEps) return false;
        for (auto& li : laid.items) {
            translate(li.item, 0, areaTop + y);
            into.items.push_back(std::move(li));
        }
        y += laid.height;
        return true;
    };
    if (body.title) add(*body.title);
    if (body.detail) {
        if (p && !body.detail->printOnce) {
            const auto started = childStart_.find(&sub);
            const int start = started == childStart_.end() ? 0 : started->second;
            int row = 0;
            // Pipelines are read from the front, so rows printed on earlier pages are stepped over
            // one by one.
            for (p->first(); !p->eof() && row < start; p->next()) ++row;
            for (; !p->eof(); p->next(), ++row) {
                if (!add(*body.detail)) {
                    // At least one row must have been passed since `start`; that progress is what
                    // ends the loop in printBand().
                    if (continuable_ && row > start) {
                        childrenContinue_ = true;
                    } else {
                        // In a page header, or not even one row fits: going on would never end.
                        for (; !p->eof(); p->next()) ++doc_.overflowRows;
                    }
                    break;
                }
            }
            // Names the first row not yet printed, or the row count when the list is finished.
            childNext_[&sub] = row;
            p->first();  // the parent's later elements read the first row again
        } else {
            add(*body.detail);
        }
    }
    if (body.summary) add(*body.summary);
}

// An element's own pipeline name goes before the default. A missing pipeline throws, so the result
// is not null.
Pipeline* Paginator::pipelineFor(const Element& el, Pipeline* defaultPipeline) {
    if (el.pipeline.isEmpty()) {
        if (!defaultPipeline)
            throw core::Error(QStringLiteral("report '%1': element '%2' names no pipeline")
                                  .arg(r_.layout_.name, el.name));
        return defaultPipeline;
    }
    Pipeline* p = r_.pipeline(el.pipeline);
    if (!p)
        throw core::Error(QStringLiteral("report '%1': element '%2': no pipeline '%3' is bound")
                              .arg(r_.layout_.name, el.name, el.pipeline));
    return p;
}

QString Paginator::fieldText(const Element& el, Pipeline* defaultPipeline) {
    // Remembers the pipeline per element, so name and field are checked on the first row only. The
    // key is the element's address, and a pipeline bound anew during the run would not be noticed.
    Pipeline*& p = pipelineOf_[&el];
    if (!p) {
        Pipeline* found = pipelineFor(el, defaultPipeline);
        if (!found->hasField(el.field))
            throw core::Error(QStringLiteral("report '%1': element '%2': pipeline '%3' has no field '%4'")
                                  .arg(r_.layout_.name, el.name,
                                       el.pipeline.isEmpty() ? r_.layout_.pipeline : el.pipeline,
                                       el.field));
        p = found;
    }
    return formatValue(p->value(el.field), el);
}

// The type decides first, then the mask, then the plain form; null prints as nothing. A time
// without its own format does not use the layout's date format, which need not have any time
// fields.
QString Paginator::formatValue(const QVariant& v, const Element& el) const {
    if (!v.isValid() || v.isNull()) return {};
    const QString dateFormat = el.dateFormat.isEmpty() ? r_.layout_.dateFormat : el.dateFormat;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(dateFormat);
    case QMetaType::QDateTime: return v.toDateTime().toString(dateFormat);
    case QMetaType::QTime: return v.toTime().toString(el.dateFormat.isEmpty() ? QStringLiteral("hh:mm:ss") : el.dateFormat);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    if (!el.mask.isEmpty()) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Applies to any value that converts to a number, numeric text included. Other text falls
        // through and prints unmasked.
        if (ok) return core::formatFloat(el.mask, d, r_.settings_);
    }
    if (isNumber(v)) {
        const double d = v.toDouble();
        // Whole numbers print without decimals: 1500.0 gives "1500". The limit keeps the value
        // well inside the integer's range. Text made of digits does not come here, so "007" keeps
        // its zeros.
        if (std::abs(d) < 1e15 && d == std::trunc(d)) return QString::number(static_cast<qlonglong>(d));
        return core::formatFloat(u"", d, r_.settings_);
    }
    QString s = v.toString();
    if (!el.editMask.isEmpty()) s = core::formatMaskText(el.editMask, s);
    return s;
}

QString Paginator::systemText(const Element& el, int page, int pageCount) const {
    switch (el.systemValue) {
    case SystemValueKind::PageNumber: return QString::number(page);
    case SystemValueKind::PageCount: return QString::number(pageCount);
    case SystemValueKind::PageNofM:
        // Each arg() replaces the lowest-numbered marker left, so a custom format needs %1 for the
        // page and %2 for the total. Page 3 of 12 gives "3 de 12" by default.
        return (el.format.isEmpty() ? QStringLiteral("%1 de %2") : el.format)
            .arg(page)
            .arg(pageCount);
    case SystemValueKind::PrintDate:
        // The moment was fixed at the start of run(), so all pages show the same date and time.
        return printed_.date().toString(el.format.isEmpty() ? r_.layout_.dateFormat : el.format);
    case SystemValueKind::PrintTime:
        return printed_.time().toString(el.format.isEmpty() ? QStringLiteral("hh:mm:ss") : el.format);
    case SystemValueKind::PrintDateTime:
        return printed_.toString(el.format.isEmpty() ? r_.layout_.dateFormat + QStringLiteral(" hh:mm:ss")
                                                     : el.format);
    }
    return {};
}

int Paginator::imageIndex(const QImage& image) {
    // Copies of a QImage share a cache key until one is modified, so a logo repeated in a header
    // is stored once. The same picture loaded twice has two keys and is stored twice.
    for (size_t i = 0; i < doc_.images.size(); ++i)
        if (doc_.images[i].cacheKey() == image.cacheKey()) return static_cast<int>(i);
    doc_.images.push_back(image);
    return static_cast<int>(doc_.images.size()) - 1;
}

}  // namespace report
