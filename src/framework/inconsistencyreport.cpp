/*
 * Builds the accounting-inconsistency report from a stored layout and the caller's query, then
 * prints it or writes it to PDF. Both output functions go through makeInconsistencyReport, which
 * binds the rows and registers a step that fills in the header and captions. That step runs when
 * the report is generated, so the texts follow the language active at that moment.
 */
#include "framework/inconsistencyreport.h"

#include <QCoreApplication>

#include "framework/reportoutput.h"
#include "platform/report/layoutjson.h"
#include "platform/report/querypipeline.h"
#include "platform/report/render.h"
#include "platform/report/report.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerReportResources() { Q_INIT_RESOURCE(reports); }

namespace {

// Only marked for translation here; the lookup happens at run time, under the same context name.
// It serves both as the report's heading and as the title passed on for printing.
const char* const kTitle = QT_TRANSLATE_NOOP("InconsistencyReport", "Relação Inconsistências Contabilização");

// The report's own captions in the active language (the layout holds them in Portuguese).
const struct {
    // Must match an element name in the layout resource.
    const char* element;
    const char* text;
} kCaptions[] = {
    {"ppLabelTitulo", kTitle},
    {"ppLabelEmpresa", QT_TRANSLATE_NOOP("InconsistencyReport", "Empresa:")},
    {"ppLabelPeriodo", QT_TRANSLATE_NOOP("InconsistencyReport", "Período:")},
    {"ppLabelColEmpresa", QT_TRANSLATE_NOOP("InconsistencyReport", "Empresa")},
    {"ppLabelColData", QT_TRANSLATE_NOOP("InconsistencyReport", "Data")},
    {"ppLabelColChave", QT_TRANSLATE_NOOP("InconsistencyReport", "Chave")},
    {"ppLabelColEspecie", QT_TRANSLATE_NOOP("InconsistencyReport", "Espécie")},
    {"ppLabelColDocumento", QT_TRANSLATE_NOOP("InconsistencyReport", "Documento")},
    {"ppLabelColDescricao", QT_TRANSLATE_NOOP("InconsistencyReport", "Descrição")},
    {"ppLabelEmissao", QT_TRANSLATE_NOOP("InconsistencyReport", "Emissão:")},
    {"ppLabelPagina", QT_TRANSLATE_NOOP("InconsistencyReport", "Pag.:")},
};

}  // namespace

std::unique_ptr<report::Report> makeInconsistencyReport(db::Query* rows, const QString& empresa,
                                                        const QString& periodo) {
    // A static initializer runs once per process, on the first call. It has to come before
    // loadLayout, which reads the layout from those resources.
    static const bool registered = (registerReportResources(), true);
    Q_UNUSED(registered);
    auto r = std::make_unique<report::Report>(
        report::loadLayout(QStringLiteral(":/framework/layouts/inconsistencia_contabil.json")));
    // The pipeline receives the caller's plain pointer, so keep the query alive for as long as the
    // report is in use.
    r->setPipeline(QStringLiteral("Q_Relatorio"), std::make_shared<report::QueryPipeline>(rows));
    // Before printing: the header shows the company and the period the dialog worked out.
    r->onBeforeGenerate([empresa, periodo](report::Report& rep) {
        rep.element(QStringLiteral("pplbEmpresa")).text = empresa;
        rep.element(QStringLiteral("pplbPeriodo")).text = periodo;
        rep.element(QStringLiteral("ppLabelProduto")).text = reportout::productNameLine();
        for (const auto& c : kCaptions)
            rep.element(QString::fromLatin1(c.element)).text = QCoreApplication::translate("InconsistencyReport", c.text);
    });
    return r;
}

bool printInconsistencyReport(db::Query* q, const QString& empresa, const QString& periodo, QPrinter* printer) {
    auto r = makeInconsistencyReport(q, empresa, periodo);
    // Generated before printDocument is called, so the rows have been read even when the user then
    // cancels the dialog.
    const report::Document doc = r->generate();
    // Printing to a file offers the title in the language.
    return reportout::printDocument(doc, printer, nullptr, QCoreApplication::translate("InconsistencyReport", kTitle));
}

void printInconsistencyReportToPdf(db::Query* q, const QString& empresa, const QString& periodo,
                                   const QString& pdfPath) {
    // The temporary report lives until the end of this statement, which covers the whole export.
    makeInconsistencyReport(q, empresa, periodo)->exportPdf(pdfPath);
}
