/*
 * Ends a text document and hands it on by one of two ways. An installed sink gets the closed
 * document itself and the call returns there; without one the document is converted to report
 * pages, which a preview form shows.
 */
#include "framework/textpreview.h"

#include <memory>

#include "framework/preview.h"
#include "platform/ui/application.h"

namespace {
TextDocumentSink& sink() {
    static TextDocumentSink s;
    return s;
}
}  // namespace

void setTextDocumentSink(TextDocumentSink s) { sink() = std::move(s); }

void closeTextDocument(textprint::TextDocument& document, const TextPrintSettings& settings) {
    document.close();
    if (sink()) {
        sink()(document);
        return;
    }
    auto pages = std::make_shared<const report::Document>(textprint::toReportDocument(document, settings.paper));
    QPointer<TF_Preview> form = new TF_Preview(ui::Application::instance());
    // Releases the form on every way out, also when Execute throws. The QPointer turns null if the
    // form was destroyed meanwhile, so it is not released twice.
    struct Release {
        QPointer<TF_Preview>& form;
        ~Release() {
            if (form) form->release();
        }
    } release{form};
    form->setWindowTitle(settings.caption);
    form->setPdfFileName(!settings.pdfFileName.isEmpty() ? settings.pdfFileName
                         : document.title().isEmpty()    ? settings.caption
                                                         : document.title());
    form->setInitialZoomPercent(settings.zoomPercent);
    form->Execute(pages);
}
