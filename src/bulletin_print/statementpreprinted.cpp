/*
 * Prints the ICMS credit statement on pre-printed landscape stationery, one entry invoice after
 * another, with a total and the company's details below. The print method opens the entry list and
 * hands each row to Run, which looks up the producer invoices first, then the species figures that
 * depend on their state, and advances a shared line position. The producer-invoice summary belongs
 * to the caller: rows overwrite it, and what the last one leaves is there for the next print.
 * Figures that can't be found print as zero.
 */
#include "bulletin_print/statementpreprinted.h"

#include <algorithm>
#include <optional>

#include "bulletin_core/rules.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/printrows.h"
#include "platform/core/datetime.h"
#include "platform/core/numfmt.h"
#include "platform/db/query.h"

namespace bulletinprint {

namespace {

constexpr int kFirstRowLine = 5;
constexpr int kTotalLine = 37;  // "TOTAL OU TRANSPORTE"

QString amount(double v) { return core::formatFloat(u"###,###,##0.00", v); }
QString rate(double v) { return core::formatFloat(u"", v); }

// Right-aligned in the condensed style: on this 17-characters-per-inch page the text ends on
// the column, a single character one column to its left; never before column 1.
void impRight(textprint::TextDocument& doc, int line, int column, const QString& text) {
    // An empty text has no last character to align and would otherwise start one column past the
    // target.
    if (text.isEmpty()) return;
    const int length = static_cast<int>(text.size());
    // For column 39, "1234" starts at 36 and ends on 39, while "7" is placed at 38.
    const int start = length == 1 ? column - 1 : column - length + 1;
    doc.impF(line, std::max(1, start), text, textprint::StyleFlag::Comp17);
}

QString dateText(const QDateTime& dt) { return core::formatDateTime(core::shortDateFormat(), dt); }

}  // namespace

// One print's queries, running total and document.
struct StatementPreprintedPrint::Run {
    db::Database* database;
    // Held by reference, like the summary below, so both must outlive the run; it is a local of
    // print, which receives them from its caller.
    const bulletincore::PrintRequest& request;
    // The caller's own object, not a copy: row replaces its content for each entry.
    bulletincore::ProducerInvoiceSummary& nfp;
    PrintRows rows;
    std::unique_ptr<db::Query> entries, species, speciesUF, operationValue, invoices;
    textprint::TextDocument doc;
    // Sums the credits exactly as they are printed in the last column.
    double totalTransporte = 0;
    std::optional<double> contador;  // the same for every row of one print

    Run(db::Database* d, const bulletincore::PrintRequest& r, bulletincore::ProducerInvoiceSummary& carried)
        : database(d), request(r), nfp(carried), rows(d, r) {}

    // Takes the line to start on and leaves it on the next free one.
    void row(int& line, bool buffalo);
    void openSpecies(db::Query& q, bool withGroup);
    double periodCount();
};

StatementPreprintedPrint::StatementPreprintedPrint(db::Database* database) : database_(database) {}
StatementPreprintedPrint::~StatementPreprintedPrint() = default;

// Sets up the page, binds the entry list, prints its rows and then places the total and the footer
// relative to where the rows ended. The bulletin and company may be empty; their texts then print
// empty and their numbers bind as 0.
textprint::TextDocument StatementPreprintedPrint::print(const bulletincore::PrintRequest& request,
                                                        bulletincore::ProducerInvoiceSummary& carried) {
    Run r(database_, request, carried);
    db::Query* bulletin = r.rows.bulletin.get();
    db::Query* company = r.rows.company.get();
    // The species group's description decides this for the whole print. It changes the state
    // filter of the entry list and the query from which a row's figures are taken.
    const bool buffalo = currentText(bulletin, "DESCRICAO_GRUPO_ESPECIE") == QLatin1String("BUBALINOS");

    textprint::PageFormat form;
    form.lines = 50;
    form.columns = 215;
    form.linesPerInch = 6;
    form.pitch = 17;
    form.landscape = true;
    r.doc.setFormat(form);
    r.doc.open();

    // The entry list is opened once below. The other four are created here and opened again for
    // each row as needed.
    r.entries = bulletincore::queryOn(database_, bulletincore::entryInvoicesStatement());
    r.species = bulletincore::queryOn(database_, bulletincore::speciesStatement());
    r.speciesUF = bulletincore::queryOn(database_, bulletincore::speciesScheduleStatement());
    r.operationValue = bulletincore::queryOn(database_, bulletincore::operationValueStatement());
    r.invoices = bulletincore::queryOn(database_, bulletincore::producerInvoicesStatement());
    db::Query& rows = *r.entries;
    // A buffalo statement filters by the state that the last producer-invoice lookup left.
    rows.paramByName(QStringLiteral("UF")).setAsString(buffalo ? carried.uf : currentText(company, "UF"));
    rows.paramByName(QStringLiteral("DATA")).setAsDate(currentDateTime(bulletin, "DATA").date());
    rows.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(currentNumber(company, "CODIGO_EMPRESA"));
    rows.paramByName(QStringLiteral("ESPECIE")).setAsFloat(currentNumber(bulletin, "ID_GRUPO_ESPECIE"));
    rows.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(request.grouped);
    rows.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request.kindCode());
    rows.open();

    r.doc.imp(3, 9, currentText(bulletin, "ANO"));
    int line = kFirstRowLine;
    for (rows.first(); !rows.eof(); rows.next()) r.row(line, buffalo);

    // The total goes in its box, or under the last row when the rows went past it.
    const int total = std::max(line, kTotalLine);
    impRight(r.doc, total, 208, amount(r.totalTransporte));

    const QDateTime day = currentDateTime(bulletin, "DATA");
    const QDate date = day.date();
    r.doc.imp(total + 3, 44, currentText(company, "RAZAO_EMPRESA"));
    if (day.isValid()) r.doc.imp(total + 3, 134, dateText(day));
    // A missing bulletin prints no number and no date rather than zeros.
    if (currentField(bulletin, "NUMERO"))
        impRight(r.doc, total + 4, 11, core::formatFloat(u"000", currentNumber(bulletin, "NUMERO")));
    r.doc.imp(total + 4, 15, currentText(bulletin, "ANO"));
    if (date.isValid()) {
        r.doc.imp(total + 4, 23, QString::number(date.day()));
        r.doc.imp(total + 4, 30, QString::number(date.month()));
        r.doc.imp(total + 4, 35, QString::number(date.year()));
    }
    r.doc.imp(total + 5, 44, currentText(company, "ENDERECO"));
    r.doc.imp(total + 7, 44, currentText(company, "CIDADE"));
    r.doc.imp(total + 9, 44, currentText(company, "CNAE"));
    r.doc.imp(total + 9, 66, currentText(company, "CGC"));
    r.doc.imp(total + 9, 104, currentText(company, "INSCRICAO_ESTADUAL"));

    r.doc.newPage();
    r.doc.close();
    return r.doc;
}

// Prints one entry invoice and adds its credit to the total. A complement row takes its figures
// from the entry itself and leaves the proof's date, kind and numbers blank; other rows combine
// the producer invoices with the species queries.
void StatementPreprintedPrint::Run::row(int& line, bool buffalo) {
    db::Query& row = *entries;
    auto field = [&row](const char* name) -> db::Field& { return row.fieldByName(QString::fromLatin1(name)); };
    const bool complement = field("COMPLEMENTO").asFloat() != 0;

    // Has to come first, for complements too: openSpecies filters by the state found here, and the
    // result is what the next print inherits.
    nfp = bulletincore::readProducerInvoices(*invoices, field("ID_ORDEM_COMPRA_GADO").asFloat(), field("ID_ENTIDADE").asFloat(),
                                             field("ID_PROPRIEDADE_RURAL").asFloat(), request.kindCode());
    // A separate copy, so that the settlement's document can replace the numbers without changing
    // the carried summary.
    QString numbers = nfp.numbers;
    // A settlement that names its ICMS document prints that document instead.
    const QString document = field("DOCUMENTO_ICMS").asString();
    if (!document.isEmpty()) numbers = document;

    if (!complement) {
        const db::Field& proofDate = field("DATA_ICMS");
        // The settlement's own date wins over the invoices' issue date, and the first five
        // characters keep the day and month of a dd/MM/yyyy format.
        const QString dayMonth = proofDate.isNull() ? dateText(nfp.issued) : dateText(proofDate.asDateTime());
        doc.imp(line, 5, dayMonth.left(5));
        const QString kind = field("ESPECIE_ICMS").asString();
        doc.imp(line, 15, kind.isEmpty() ? QStringLiteral("NFP") : kind);
    }
    const QString serie = field("SERIE_ICMS").asString();
    doc.imp(line, 22, (serie.isEmpty() ? nfp.serie : serie).left(3));

    const QStringList pieces = bulletincore::numberPieces(numbers);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) ++line;
        if (!complement) impRight(doc, line, 39, pieces[i]);
    }
    const QString city = field("CIDADE_ICMS").asString();
    doc.imp(line, 41, city.isEmpty() ? nfp.city : city);

    db::Query& rowSpecies = buffalo ? *speciesUF : *species;
    openSpecies(rowSpecies, buffalo);
    const double contador = periodCount();
    // With a count above 1 the base is read from speciesUF, so it has to be open for this row even
    // when the figures come from species.
    if (contador > 1) openSpecies(*speciesUF, true);
    auto figure = [](db::Query& q, const char* name) { return currentNumber(&q, name); };

    QString uf;
    double base = 0, aliquota = 0;
    if (complement) {
        uf = field("UF").asString();
        base = field("BASE_CALCULO").asFloat();
        aliquota = field("ALIQUOTA").asFloat();
    } else {
        uf = nfp.uf;
        base = contador <= 1 ? nfp.totalBase : figure(*speciesUF, "VALOR_BASE");
        aliquota = nfp.rate;
    }

    // Used for complements, where this one amount fills the paid, computed and credited columns
    // alike.
    const double credited = field("IMPOSTO_CREDITADO").asFloat();
    double icmsComRegime = 0;
    double icmsNota = 0;
    if (complement) {
        icmsComRegime = credited;
    } else {
        // The order of the tests matters: the special regime wins over the buffalo case, and that
        // one over the period count. Only the first takes the full ICMS; the buffalo and the last
        // case read the discounted figure, and a count above 1 uses the entry's own ICMS_ORIGEM.
        if (field("REGIME_ESPECIAL").asFloat() != 0)
            icmsComRegime = figure(rowSpecies, "ICMS_TOTAL");
        else if (buffalo)
            icmsComRegime = figure(*speciesUF, "VALOR_ICMS_COM_DESCONTO");
        else if (contador > 1)
            icmsComRegime = field("ICMS_ORIGEM").asFloat();
        else
            icmsComRegime = figure(*species, "VALOR_ICMS_COM_DESCONTO");
        // The ICMS paid keeps the full value; the credit is capped at the entry invoice's ICMS.
        icmsNota = icmsComRegime;
        // With 500.00 from the invoices and 450.00 on the entry, column 120 shows 500.00 while
        // column 208 and the total take 450.00.
        icmsComRegime = bulletincore::capCredit(icmsComRegime, figure(rowSpecies, "VALOR_ICMS"));
    }

    operationValue->close();
    operationValue->paramByName(QStringLiteral("NOTA")).setAsFloat(field("SEQUENCIAL_NOTA_ENTRADA").asFloat());
    operationValue->open();
    const double vlrTotNFPs = figure(*operationValue, "TOTAL");
    // Computed from the entry's rate, not the producer invoices' rate: 12 on a total of 1000 gives
    // 120.00.
    const double icmsNFPs = field("ALIQUOTA_ICMS").asFloat() * vlrTotNFPs / 100;

    doc.imp(line, 64, uf);
    impRight(doc, line, 91, amount(base));
    doc.imp(line, 95, rate(aliquota));
    impRight(doc, line, 120, amount(complement ? credited : icmsNota));
    doc.imp(line, 126, core::formatFloat(u"0", field("NUMERO_NFE").asFloat()));
    doc.imp(line, 137, QStringLiteral("NFF2"));
    if (!complement) impRight(doc, line, 162, amount(vlrTotNFPs));
    impRight(doc, line, 185, amount(complement ? credited : icmsNFPs));
    impRight(doc, line, 208, amount(complement ? credited : icmsComRegime));

    // For a complement this equals the credited amount, so the total matches the column at 208 in
    // both cases.
    totalTransporte += icmsComRegime;
    ++line;
}

// Reopens a species query for the entry under the cursor. It relies on the producer invoices of
// that entry having been read already, as their state is one of the filters.
void StatementPreprintedPrint::Run::openSpecies(db::Query& q, bool withGroup) {
    db::Query& row = *entries;
    auto field = [&row](const char* name) { return row.fieldByName(QString::fromLatin1(name)).asFloat(); };
    q.close();
    q.paramByName(QStringLiteral("ORDEM_COMPRA")).setAsFloat(field("ID_ORDEM_COMPRA_GADO"));
    q.paramByName(QStringLiteral("PPDRURAL")).setAsFloat(field("ID_PROPRIEDADE_RURAL"));
    q.paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(field("SEQUENCIAL_NOTA_ENTRADA"));
    q.paramByName(QStringLiteral("UF")).setAsString(nfp.uf);
    q.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request.kindCode());
    // The flag has to match the statement: the callers pass true for speciesUF and false for
    // species, which is not given the group parameters.
    if (withGroup) {
        q.paramByName(QStringLiteral("ESPECIE")).setAsFloat(currentNumber(rows.bulletin.get(), "ID_GRUPO_ESPECIE"));
        q.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(request.grouped);
    }
    q.open();
}

// Counts over the request's whole period, not the bulletin's day. The result depends on nothing in
// the current row, so the first row runs the query and later rows reuse the stored value.
double StatementPreprintedPrint::Run::periodCount() {
    if (contador) return *contador;
    auto q = bulletincore::queryOn(database, bulletincore::periodCountStatement());
    q->paramByName(QStringLiteral("data_inicial")).setAsDate(request.from);
    q->paramByName(QStringLiteral("data_final")).setAsDate(request.to);
    q->paramByName(QStringLiteral("empresa")).setAsFloat(currentNumber(rows.company.get(), "CODIGO_EMPRESA"));
    q->open();
    contador = q->fieldByName(QStringLiteral("CONTADOR")).asFloat();
    return *contador;
}

}  // namespace bulletinprint
