#pragma once
// Builds the pages of a report: runs the bands over the pipelines, grows bands, breaks pages
// and resolves page numbers. Internal to the engine; Report::generate() is the entry point.
#include <QDateTime>
#include <unordered_map>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/textmetrics.h"

namespace report {

class Paginator {
public:
    explicit Paginator(Report& report);
    Document run();

private:
    struct Body {
        Pipeline* pipeline = nullptr;
        const Band* title = nullptr;
        const Band* pageHeader = nullptr;
        const Band* columnHeader = nullptr;
        const Band* detail = nullptr;
        const Band* summary = nullptr;
        const Band* pageFooter = nullptr;
        bool pageOpen = false;
        int pages = 0;
    };
    struct LaidItem {
        Item item;
        const Element* system = nullptr;  // a system value still to be written
    };
    struct Laid {
        bool visible = true;
        double height = 0;
        std::vector<LaidItem> items;
        std::vector<const Element*> sections;
    };
    struct PendingCount {
        int page;
        size_t item;
        const Element* element;
    };

    Body makeBody(const std::vector<Band>& bands, Pipeline* pipeline) const;
    void runBody(Body& body);
    void printBand(Body& body, const Band& band);
    void openPage(Body& body);
    void closePage(Body& body);
    void place(Body& body, Laid& laid);
    void put(Laid& laid, double top);
    static Laid splitOff(Laid& laid, double cut);

    Laid layoutBand(const Band& band, Pipeline* defaultPipeline);
    void layoutChild(const Element& sub, double areaTop, double areaHeight, Pipeline* driving, Laid& into);
    void checkNotDriving(const Element& sub, Pipeline* p, Pipeline* driving) const;
    void addText(Laid& laid, const Element& el, const QString& text, const QRectF& box,
                 const TextMeasure& m, int font);
    void alignText(TextItem& t, const TextMeasure& m, HAlign align, bool autoSize) const;

    Pipeline* pipelineFor(const Element& el, Pipeline* defaultPipeline);
    QString fieldText(const Element& el, Pipeline* defaultPipeline);
    QString formatValue(const QVariant& v, const Element& el) const;
    QString systemText(const Element& el, int page, int pageCount) const;
    int imageIndex(const QImage& image);
    int currentPage() const { return static_cast<int>(doc_.pages.size()); }

    Report& r_;
    Document doc_;
    FontTable fonts_;
    QDateTime printed_;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    std::vector<PendingCount> pending_;
    // Pipelines of data elements, looked up once (their fields checked then).
    std::unordered_map<const Element*, Pipeline*> pipelineOf_;
    // Child lists whose rows outgrow their area continue in the same area when the band
    // prints again on the next page: the row each list starts at, and where each goes on.
    std::unordered_map<const Element*, int> childStart_;
    std::unordered_map<const Element*, int> childNext_;
    bool childrenContinue_ = false;
    bool continuable_ = false;  // only while laying out a body's band, never a page header
};

}  // namespace report
