// The statement on the pre-printed continuous form: every figure computed here, row by row,
// and placed at the form's lines and columns (50 lines of 215 columns at 17 characters per
// inch, landscape).
#include <algorithm>

#include "bulletin/boletimabate.h"
#include "frame/services.h"
#include "framework/textpreview.h"
#include "icms_statement/currentrow.h"
#include "icms_statement/statementprint.h"
#include "platform/core/datetime.h"
#include "platform/core/numfmt.h"
#include "platform/db/query.h"

namespace icms {

namespace {

// numberPieces cuts at this width; impRight does not enforce it, so a longer text would run left
// towards the series column.
constexpr int kBoxWidth = 13;       // characters of the form's number box
constexpr int kFirstRowLine = 5;
constexpr int kTotalLine = 37;      // "TOTAL OU TRANSPORTE"

QString amount(double v) { return core::formatFloat(u"###,###,##0.00", v); }
QString rate(double v) { return core::formatFloat(u"", v); }

// Right-aligned in the condensed style: on this 17-characters-per-inch page the text ends on
// the column, a single character one column to its left; never before column 1.
void impRight(textprint::TextDocument& doc, int line, int column, const QString& text) {
    // An empty text would otherwise get a start one column past its target.
    if (text.isEmpty()) return;
    const int length = static_cast<int>(text.size());
    // An eight-character amount for column 208 starts at 201 and ends on 208; a one-character text
    // for column 39 goes to 38.
    const int start = length == 1 ? column - 1 : column - length + 1;
    doc.impF(line, std::max(1, start), text, textprint::StyleFlag::Comp17);
}

QString dateText(const QDateTime& dt) { return core::formatDateTime(core::shortDateFormat(), dt); }

}  // namespace

// Gives at least one piece, the text itself when it fits, so the row printer can rely on one line
// per row. "123456, 234567, 345678" becomes "123456,", "234567," and "345678".
QStringList numberPieces(const QString& text) {
    if (text.size() <= kBoxWidth) return {text};
    QStringList pieces;
    qsizetype start = 0;
    // The loop condition guarantees a full 13-character window, which the indexing below depends
    // on.
    while (text.size() - start > kBoxWidth) {
        const QString window = text.mid(start, kBoxWidth);
        // The cut falls on the last blank, or right after it, scanning from the window's end.
        qsizetype cut = 0;
        // A blank in the window's first place is already met at k = 2 through the character before
        // it, so a cut found here is at least 2 and the start moves forward on every pass.
        // Scanning from k = 1 upwards would lose that and give the shortest piece instead of the
        // longest.
        for (qsizetype k = kBoxWidth; k >= 1; --k) {
            const QChar c = window[k - 1];
            const QChar before = k == 1 ? c : window[k - 2];
            if (c == u' ' || before == u' ') {
                cut = k;
                break;
            }
        }
        if (cut > 0) {
            // A window that starts with the blank before a word gives no piece of its own:
            // an empty line in the box would only push the figures down.
            const QString piece = window.left(cut - 1).trimmed();
            if (!piece.isEmpty()) pieces << piece;
            start += cut - 1;
        } else {
            // With no blank to cut at, a long number is split hard after 13 characters.
            pieces << window;
            start += kBoxWidth;
        }
    }
    // The remainder may keep the blank it was cut at; being right-aligned, its digits still end on
    // the box's column.
    pieces << text.mid(start);
    return pieces;
}

// Runs in a fixed order: reset the totals, open the document, open the invoice query, print its
// rows, then the total and the foot placed relative to it. The foot cannot be placed earlier
// because rows with long number lists take several lines.
void StatementPrint::printPreprinted() {
    db::Query* bulletin = screen_.MainTable;
    db::Query* company = screen_.Q_Empresa;
    const bool buffalo = currentText(bulletin, "DESCRICAO_GRUPO_ESPECIE") == QLatin1String("BUBALINOS");

    // These members outlive a print, and the transport total is only added to by the rows, so
    // without the reset a second print would start from the previous total.
    SomaVlrTot_NFPs = 0;
    SomaICMS_NFPs = 0;
    SomaTotalTransporte = 0;
    textprint::PageFormat form;
    form.lines = 50;
    form.columns = 215;
    form.linesPerInch = 6;
    form.pitch = 17;
    form.landscape = true;
    RDprint2.setFormat(form);
    RDprint2.open();

    // FormClose leaves the pointer null, so a print after it builds the query again under the same
    // object name. The species and value queries are not released there and need no such step.
    if (!Q_DemonstrativoCreditoICMS) {  // released when the screen closed
        Q_DemonstrativoCreditoICMS = LibraryQuery(entryInvoicesStatement(), this).release();
        Q_DemonstrativoCreditoICMS->setObjectName(QStringLiteral("Q_DemonstrativoCreditoICMS"));
    }
    db::Query& rows = *Q_DemonstrativoCreditoICMS;
    rows.close();
    // A buffalo statement filters by the state that the last producer-invoice lookup left.
    rows.paramByName(QStringLiteral("UF")).setAsString(buffalo ? screen_.UF_NFP : currentText(company, "UF"));
    // The time is dropped because the statement compares the truncated issue date with this value;
    // a time of day here would match no invoice.
    rows.paramByName(QStringLiteral("DATA")).setAsDate(currentDateTime(bulletin, "DATA").date());
    rows.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(currentNumber(company, "CODIGO_EMPRESA"));
    rows.paramByName(QStringLiteral("ESPECIE")).setAsFloat(currentNumber(bulletin, "ID_GRUPO_ESPECIE"));
    rows.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(screen_.gerarAgrupadoFlag());
    rows.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(screen_.tipoAbateCodigo());
    rows.open();

    RDprint2.imp(3, 9, currentText(bulletin, "ANO"));
    // Passed by reference: each row leaves it on the next free line.
    int line = kFirstRowLine;
    for (rows.first(); !rows.eof(); rows.next()) printPreprintedRow(line, buffalo);

    // The total goes in its box, or under the last row when the rows went past it.
    const int total = std::max(line, kTotalLine);
    impRight(RDprint2, total, 208, amount(SomaTotalTransporte));

    const QDateTime day = currentDateTime(bulletin, "DATA");
    const QDate date = day.date();
    RDprint2.imp(total + 3, 44, currentText(company, "RAZAO_EMPRESA"));
    if (day.isValid()) RDprint2.imp(total + 3, 134, dateText(day));
    // A missing bulletin prints no number and no date rather than zeros.
    if (currentField(bulletin, "NUMERO"))
        impRight(RDprint2, total + 4, 11, core::formatFloat(u"000", currentNumber(bulletin, "NUMERO")));
    RDprint2.imp(total + 4, 15, currentText(bulletin, "ANO"));
    if (date.isValid()) {
        RDprint2.imp(total + 4, 23, QString::number(date.day()));
        RDprint2.imp(total + 4, 30, QString::number(date.month()));
        RDprint2.imp(total + 4, 35, QString::number(date.year()));
    }
    RDprint2.imp(total + 5, 44, currentText(company, "ENDERECO"));
    RDprint2.imp(total + 7, 44, currentText(company, "CIDADE"));
    RDprint2.imp(total + 9, 44, currentText(company, "CNAE"));
    RDprint2.imp(total + 9, 66, currentText(company, "CGC"));
    RDprint2.imp(total + 9, 104, currentText(company, "INSCRICAO_ESTADUAL"));

    RDprint2.newPage();
    TextPrintSettings settings;
    settings.caption = tr("Rdprint Preview");
    settings.pdfFileName = screen_.documentFileName(TF_BoletimAbate::Document::Statement);
    closeTextDocument(RDprint2, settings);
}

// Prints the current invoice and adds its credit to the transport total. Date, kind and series go
// on the row's first line, while city and figures go on the line of the last number piece. A
// complement takes its state, base, rate and credit from its own columns; an ordinary invoice
// takes them from the screen's summary and the species queries.
void StatementPrint::printPreprintedRow(int& line, bool buffalo) {
    db::Query& row = *Q_DemonstrativoCreditoICMS;
    auto field = [&row](const char* name) -> db::Field& { return row.fieldByName(QString::fromLatin1(name)); };
    const bool complement = field("COMPLEMENTO").asFloat() != 0;

    // Must come first and run even when its text is replaced below: the date, series, city, state,
    // base and rate read later from the screen are the fields this lookup fills, and openSpecies
    // binds its state.
    QString numbers = screen_.Concatena_NFP(field("ID_ORDEM_COMPRA_GADO").asFloat(), field("ID_ENTIDADE").asFloat(),
                                            field("ID_PROPRIEDADE_RURAL").asFloat());
    // A settlement that names its ICMS document prints that document instead.
    const QString document = field("DOCUMENTO_ICMS").asString();
    if (!document.isEmpty()) numbers = document;

    if (!complement) {
        const db::Field& proofDate = field("DATA_ICMS");
        // The first five characters are day and month as long as the short date format begins that
        // way: "05/03/2024" gives "05/03".
        const QString dayMonth = proofDate.isNull() ? dateText(screen_.DataEmissaoNFP)
                                                    : dateText(proofDate.asDateTime());
        RDprint2.imp(line, 5, dayMonth.left(5));
        const QString kind = field("ESPECIE_ICMS").asString();
        RDprint2.imp(line, 15, kind.isEmpty() ? QStringLiteral("NFP") : kind);
    }
    const QString serie = field("SERIE_ICMS").asString();
    RDprint2.imp(line, 22, (serie.isEmpty() ? screen_.SerieNFP : serie).left(3));

    const QStringList pieces = numberPieces(numbers);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) ++line;
        if (!complement) impRight(RDprint2, line, 39, pieces[i]);
    }
    const QString city = field("CIDADE_ICMS").asString();
    RDprint2.imp(line, 41, city.isEmpty() ? screen_.CidadeNFP : city);

    // The query and the group flag go together: only the schedule statement has the group
    // parameters that openSpecies then sets.
    db::Query& species = buffalo ? *Q_EspeciesUF : *Q_Especies;
    openSpecies(species, buffalo);
    const double contador = periodCount();
    // With several bulletins in the period the base comes from the schedule query, so it is opened
    // for the other species groups too.
    if (contador > 1) openSpecies(*Q_EspeciesUF, true);
    // Reads 0 when a query has no current row, so a row without species data prints zeros.
    auto figure = [](db::Query& q, const char* name) { return currentNumber(&q, name); };

    QString uf;
    double base = 0, aliquota = 0;
    if (complement) {
        uf = field("UF").asString();
        base = field("BASE_CALCULO").asFloat();
        aliquota = field("ALIQUOTA").asFloat();
    } else {
        uf = screen_.UF_NFP;
        // One bulletin takes the base from the producer invoices, several take schedule price
        // times quantity.
        base = contador <= 1 ? screen_.TotalBaseNFP_OC : figure(*Q_EspeciesUF, "VALOR_BASE");
        aliquota = screen_.AliquotaIcmsNFP;
    }

    const double credited = field("IMPOSTO_CREDITADO").asFloat();
    SomaIcmsComRegime = 0;
    ValorICMSNota = 0;
    if (complement) {
        SomaIcmsComRegime = credited;
    } else {
        // The order of the tests decides: the special regime wins over buffalo, and buffalo over
        // several bulletins. For a species ICMS of 120.00 with a 10 percent discount, the special
        // regime takes 120.00 and the discounted cases 108.00; several bulletins take the
        // settlement's own amount.
        if (field("REGIME_ESPECIAL").asFloat() != 0)
            SomaIcmsComRegime = figure(species, "ICMS_TOTAL");
        else if (buffalo)
            SomaIcmsComRegime = figure(*Q_EspeciesUF, "VALOR_ICMS_COM_DESCONTO");
        else if (contador > 1)
            SomaIcmsComRegime = field("ICMS_ORIGEM").asFloat();
        else
            SomaIcmsComRegime = figure(*Q_Especies, "VALOR_ICMS_COM_DESCONTO");
        // The ICMS paid keeps the full value; the credit is capped at the entry invoice's ICMS.
        ValorICMS = figure(species, "VALOR_ICMS");
        // Copied before the cap. With 108.00 found and 95.00 on the entry invoice, column 120
        // shows 108.00 and column 208 shows 95.00.
        ValorICMSNota = SomaIcmsComRegime;
        if (ValorICMS < SomaIcmsComRegime) SomaIcmsComRegime = ValorICMS;
    }

    Q_ValorNFPs->close();
    Q_ValorNFPs->paramByName(QStringLiteral("NOTA")).setAsFloat(field("SEQUENCIAL_NOTA_ENTRADA").asFloat());
    Q_ValorNFPs->open();
    SomaVlrTot_NFPs = figure(*Q_ValorNFPs, "TOTAL");
    // A rate of 7 on an operation of 10,000.00 gives 700.00. An invoice without settlements has a
    // null sum, read as 0.
    SomaICMS_NFPs = field("ALIQUOTA_ICMS").asFloat() * SomaVlrTot_NFPs / 100;

    RDprint2.imp(line, 64, uf);
    impRight(RDprint2, line, 91, amount(base));
    RDprint2.imp(line, 95, rate(aliquota));
    impRight(RDprint2, line, 120, amount(complement ? credited : ValorICMSNota));
    RDprint2.imp(line, 126, core::formatFloat(u"0", field("NUMERO_NFE").asFloat()));
    RDprint2.imp(line, 137, QStringLiteral("NFF2"));
    if (!complement) impRight(RDprint2, line, 162, amount(SomaVlrTot_NFPs));
    impRight(RDprint2, line, 185, amount(complement ? credited : SomaICMS_NFPs));
    impRight(RDprint2, line, 208, amount(complement ? credited : SomaIcmsComRegime));

    // The same value as in column 208, so the total is the sum of that column, for complements as
    // well.
    SomaTotalTransporte += SomaIcmsComRegime;
    ++line;
}

// Binds the invoice row to a species query and runs it again. The flag must be true for the
// schedule statement and false for the plain one, which has no group parameters.
void StatementPrint::openSpecies(db::Query& q, bool withGroup) {
    db::Query& row = *Q_DemonstrativoCreditoICMS;
    auto field = [&row](const char* name) { return row.fieldByName(QString::fromLatin1(name)).asFloat(); };
    q.close();
    q.paramByName(QStringLiteral("ORDEM_COMPRA")).setAsFloat(field("ID_ORDEM_COMPRA_GADO"));
    q.paramByName(QStringLiteral("PPDRURAL")).setAsFloat(field("ID_PROPRIEDADE_RURAL"));
    q.paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(field("SEQUENCIAL_NOTA_ENTRADA"));
    q.paramByName(QStringLiteral("UF")).setAsString(screen_.UF_NFP);
    q.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(screen_.tipoAbateCodigo());
    if (withGroup) {
        q.paramByName(QStringLiteral("ESPECIE")).setAsFloat(currentNumber(screen_.MainTable, "ID_GRUPO_ESPECIE"));
        q.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsFloat(screen_.gerarAgrupadoFlag());
    }
    q.open();
}

// Counts the company's bulletins in the period chosen on the screen, whatever their species group;
// a COUNT yields one row, so it is read without testing for an empty result.
double StatementPrint::periodCount() {
    auto q = LibraryQuery(periodCountStatement());
    q->paramByName(QStringLiteral("data_inicial")).setAsDate(screen_.MerethDateTimeEdit1->date());
    q->paramByName(QStringLiteral("data_final")).setAsDate(screen_.MerethDateTimeEdit2->date());
    q->paramByName(QStringLiteral("empresa")).setAsFloat(currentNumber(screen_.Q_Empresa, "CODIGO_EMPRESA"));
    q->open();
    return q->fieldByName(QStringLiteral("CONTADOR")).asFloat();
}

}  // namespace icms
