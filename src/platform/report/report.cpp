/*
 * Holds what a report run needs and starts it: names are bound to pipelines, variables and band
 * handlers under their upper-cased form, so lookups ignore case. generate() runs the caller's
 * hook, then hands the report to a Paginator, and exportPdf() writes the resulting document.
 */
#include "platform/report/report.h"

#include "platform/core/error.h"
#include "platform/report/paginator.h"
#include "platform/report/render.h"

namespace report {

namespace {
// Searches depth first in layout order, so of two elements with the same name the earlier one
// wins. The pointer leads into the band's own vector and goes stale when that vector grows or
// shrinks.
Element* findIn(std::vector<Band>& bands, const QString& name) {
    for (auto& band : bands)
        for (auto& el : band.elements) {
            if (el.name.compare(name, Qt::CaseInsensitive) == 0) return &el;
            if (Element* inner = findIn(el.bands, name)) return inner;
        }
    return nullptr;
}

Band* findBandIn(std::vector<Band>& bands, const QString& name) {
    for (auto& band : bands) {
        if (band.name.compare(name, Qt::CaseInsensitive) == 0) return &band;
        for (auto& el : band.elements)
            if (Band* inner = findBandIn(el.bands, name)) return inner;
    }
    return nullptr;
}
}  // namespace

Report::Report(Layout layout) : layout_(std::move(layout)) {}

Element* Report::findElement(const QString& name) { return findIn(layout_.bands, name); }

Band* Report::findBand(const QString& name) { return findBandIn(layout_.bands, name); }

Element& Report::element(const QString& name) {
    Element* el = findElement(name);
    if (!el)
        throw core::Error(
            QStringLiteral("report '%1': no element '%2'").arg(layout_.name, name));
    return *el;
}

void Report::setPipeline(const QString& name, Pipeline* pipeline) {
    pipelines_.insert(name.toUpper(), pipeline);
}

// Binding the name again replaces the pointer in the map, but the earlier pipeline stays alive in
// owned_.
void Report::setPipeline(const QString& name, std::shared_ptr<Pipeline> pipeline) {
    pipelines_.insert(name.toUpper(), pipeline.get());
    owned_.push_back(std::move(pipeline));
}

Pipeline* Report::pipeline(const QString& name) const {
    return pipelines_.value(name.toUpper(), nullptr);
}

void Report::setVariable(const QString& name, const QVariant& value) {
    variables_.insert(name.toUpper(), value);
}

QVariant Report::variable(const QString& name) const { return variables_.value(name.toUpper()); }

// The name is checked here, so the band must already be in the layout. A second handler for the
// same band replaces the first.
void Report::onBeforePrint(const QString& bandName, BandHandler handler) {
    if (!findBand(bandName))
        throw core::Error(
            QStringLiteral("report '%1': no band '%2'").arg(layout_.name, bandName));
    handlers_.insert(bandName.toUpper(), std::move(handler));
}

Document Report::generate() {
    // Runs before the Paginator exists, so pipelines, variables and layout changes made by the
    // hook are in place for the whole run.
    if (beforeGenerate_) beforeGenerate_(*this);
    Paginator p(*this);
    return p.run();
}

void Report::exportPdf(const QString& path) { writePdf(generate(), path); }

}  // namespace report
