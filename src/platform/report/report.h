#pragma once
// A report: a layout, the pipelines its elements read, the variables and band events that
// code supplies. generate() turns it into a Document (pages of primitives); the renderers
// (render.h) paint that document to PDF, a printer or page pictures.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/core/numfmt.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/report/pipeline.h"

namespace report {

class Report;

struct BandEvent {
    Report& report;
    const Band& band;
    int page;  // 1-based page on which the band is about to print
};

class Report {
public:
    using BandHandler = std::function<void(BandEvent&)>;

    explicit Report(Layout layout);

    Layout& layout() { return layout_; }
    const Layout& layout() const { return layout_; }

    // Elements and bands by name (sub-reports included); nullptr when there is none.
    Element* findElement(const QString& name);
    Band* findBand(const QString& name);
    // As findElement, but an unknown name is an error.
    Element& element(const QString& name);

    // Pipelines are bound by the names the layout uses. The plain pointer is not owned.
    void setPipeline(const QString& name, Pipeline* pipeline);
    void setPipeline(const QString& name, std::shared_ptr<Pipeline> pipeline);
    Pipeline* pipeline(const QString& name) const;

    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;

    // Runs each time the named band is about to print, before its contents are read: it may
    // set variables, change elements (visible, text) and read the pipelines' current rows.
    void onBeforePrint(const QString& bandName, BandHandler handler);
    // Runs once at the start of generate().
    void onBeforeGenerate(std::function<void(Report&)> handler) { beforeGenerate_ = std::move(handler); }

    // The date printed by system values; the current time when not set.
    void setPrintDateTime(const QDateTime& when) { printDateTime_ = when; }
    void setFormatSettings(const core::FormatSettings& s) { settings_ = s; }
    const core::FormatSettings& formatSettings() const { return settings_; }

    Document generate();
    // generate() and write the pages to a PDF file.
    void exportPdf(const QString& path);

private:
    friend class Paginator;
    Layout layout_;
    QHash<QString, Pipeline*> pipelines_;
    std::vector<std::shared_ptr<Pipeline>> owned_;
    QHash<QString, QVariant> variables_;
    QHash<QString, BandHandler> handlers_;
    std::function<void(Report&)> beforeGenerate_;
    QDateTime printDateTime_;
    core::FormatSettings settings_ = core::FormatSettings::library();
};

}  // namespace report
