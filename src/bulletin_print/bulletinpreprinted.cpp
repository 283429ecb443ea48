/*
 * Writes the bulletin as text at fixed lines and columns of pre-printed sheets. print() opens the
 * two item lists and the two certificate lists, counts their rows to plan the sheets, then fills
 * an upper and a lower block on each sheet, items first and certificates below them. The steps
 * share one Sheet: the list cursors carry unprinted rows to the next sheet, the row methods add to
 * its totals, and totals() writes them before the per-sheet ones restart. movementPage() must run
 * while the item lists are still open, because the slaughtered heads come from them.
 */
#include "bulletin_print/bulletinpreprinted.h"

#include <QDate>
#include <algorithm>

#include "bulletin_core/entrylists.h"
#include "bulletin_core/rules.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/printrows.h"
#include "platform/core/numfmt.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

namespace bulletinprint {

namespace {

using bulletincore::kRowsPerBlock;
using textprint::StyleFlag;
using textprint::Styles;

constexpr int kUpperBlockLine = 28;  // row n of the upper block goes on line 28 + n
constexpr int kLowerBlockLine = 52;
// A certificate's number from column 56, a blank before the next field: the state at 64 (II),
// the credit of up to nine characters before column 75 (IV).
constexpr int kCertificateIINumberColumns = 7;
constexpr int kCertificateIVNumberColumns = 9;
constexpr int kCreditEndColumn = 75;

const Styles kNormal = StyleFlag::Normal;
const Styles kCondensed = StyleFlag::Comp17;

const char* const kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

QString fmt(const char* mask, double v) { return core::formatFloat(QString::fromLatin1(mask), v); }

// A certificate's credit ends on its column with a blank after the field before it; a figure too
// wide for that goes condensed, so every digit shows and none lands on the state or the number.
void impCredit(textprint::TextDocument& doc, int line, int firstFreeColumn, double value) {
    const QString text = fmt("###,##0.00", value);
    // The subtraction gives the column where the figure would begin. 1.234,56 has eight characters
    // and begins at 75 - 8 = 67, which just fits when the first free column is 67; 12.345,67
    // begins at 66 and goes condensed there, but still fits normally where the first free column
    // is 66.
    const bool fits = kCreditEndColumn - static_cast<int>(text.size()) >= firstFreeColumn;
    doc.impD(line, kCreditEndColumn, text, fits ? kNormal : kCondensed);
}

double num(db::Query& q, const char* field) { return q.fieldByName(QString::fromLatin1(field)).asFloat(); }
QString text(db::Query& q, const char* field) { return q.fieldByName(QString::fromLatin1(field)).asString(); }

// Opens a list and fetches all of its rows; returns how many there are.
int openAndCount(db::Query& q) {
    // Moving to the last row makes the query fetch to the end before the count is taken. The
    // cursor stays there, so the caller must call first() before it walks the list.
    q.open();
    q.last();
    return q.recordCount();
}

// An analytic total read from any row of a list; 0 for an empty list.
double listTotal(db::Query& q, const char* field) {
    // Reading row 0 by index leaves the cursor alone, so the total can still be had after the
    // sheets have run the list to its end.
    if (!q.isActive() || q.isEmpty()) return 0;
    return q.valueAt(0, q.fieldByName(QString::fromLatin1(field)).index()).toDouble();
}

}  // namespace

// One print's lists, totals and document.
struct BulletinPreprintedPrint::Sheet {
    db::Database* database;
    // This reference and the next belong to the caller of print(), so a Sheet must not outlive
    // that call. What the rows write to nfp goes straight to the caller's summary.
    const bulletincore::PrintRequest& request;
    bulletincore::ProducerInvoiceSummary& nfp;
    PrintRows rows;
    std::unique_ptr<db::Query> mesmaUF, outrasUF, certII, certIV;
    std::unique_ptr<db::Query> invoices, icms;  // run again for each other-state row
    textprint::TextDocument doc;
    bool letters = false;
    int sheet = 0;
    int linesMesmaUF = 0, linesOutrasUF = 0;
    double totCabMesma1 = 0, totVlrMesma1 = 0, totKgMesma1 = 0, totVlrMesma2 = 0;
    double totCabOutras3 = 0, totVlrOutras3 = 0, totKgOutras3 = 0;
    double totVlrOutras4 = 0;  // running over the sheets

    Sheet(db::Database* d, const bulletincore::PrintRequest& r, bulletincore::ProducerInvoiceSummary& carried)
        : database(d), request(r), nfp(carried), rows(d, r) {}

    void header();
    void sameStateLine();
    void certificateIILine();
    void otherStateLine();
    void certificateIVLine();
    void totals();
    void movementPage();
};

BulletinPreprintedPrint::BulletinPreprintedPrint(db::Database* database) : database_(database) {}
BulletinPreprintedPrint::~BulletinPreprintedPrint() = default;

textprint::TextDocument BulletinPreprintedPrint::print(const bulletincore::PrintRequest& request,
                                                       bulletincore::ProducerInvoiceSummary& carried) {
    Sheet s(database_, request, carried);
    const bulletincore::EntryListParams params = bulletincore::entryListParams(request);

    s.mesmaUF = bulletincore::queryOn(database_, {});
    bulletincore::writeMesmaUFStatement(*s.mesmaUF);
    bulletincore::setEntryListParams(*s.mesmaUF, params);
    const int mesmaUF = openAndCount(*s.mesmaUF);
    s.outrasUF = bulletincore::queryOn(database_, {});
    bulletincore::writeOutrasUFStatement(*s.outrasUF);
    bulletincore::setEntryListParams(*s.outrasUF, params);
    const int outrasUF = openAndCount(*s.outrasUF);

    s.certII = bulletincore::queryOn(database_, bulletincore::certificatesStatement(1));
    s.certIV = bulletincore::queryOn(database_, bulletincore::certificatesStatement(0));
    for (db::Query* certs : {s.certII.get(), s.certIV.get()})
        certs->paramByName(QStringLiteral("BOLETIM_ABATE")).setAsFloat(request.bulletinId);
    const int certII = openAndCount(*s.certII);
    const int certIV = openAndCount(*s.certIV);

    const bulletincore::SheetPlan plan = bulletincore::planSheets(mesmaUF, certII, outrasUF, certIV);
    s.letters = plan.letters;

    // Counting left each cursor on its last row; without this the sheets would begin at the end of
    // the lists.
    for (db::Query* q : {s.mesmaUF.get(), s.outrasUF.get(), s.certII.get(), s.certIV.get()}) q->first();

    s.doc.setTitle(QStringLiteral("Gerado por RDprint"));
    s.doc.open();
    for (int i = 1; i <= plan.sheets; ++i) {
        if (i > 1) s.doc.newPage();
        s.sheet = i;
        s.header();
        s.linesMesmaUF = 0;
        s.linesOutrasUF = 0;
        // Rows that do not fit stay under the cursor for the next sheet.
        const auto fill = [&s](int& lines, db::Query& rows, void (Sheet::*printRow)()) {
            for (; lines < kRowsPerBlock && !rows.eof(); rows.next()) {
                ++lines;
                (s.*printRow)();
            }
        };
        fill(s.linesMesmaUF, *s.mesmaUF, &Sheet::sameStateLine);
        fill(s.linesMesmaUF, *s.certII, &Sheet::certificateIILine);
        fill(s.linesOutrasUF, *s.outrasUF, &Sheet::otherStateLine);
        fill(s.linesOutrasUF, *s.certIV, &Sheet::certificateIVLine);
        s.totals();
        // The lower credit total runs on over the sheets; the others restart.
        s.totCabMesma1 = s.totCabOutras3 = s.totVlrMesma1 = s.totVlrMesma2 = s.totVlrOutras3 = s.totKgMesma1 =
            s.totKgOutras3 = 0;
    }
    s.movementPage();
    s.doc.close();
    return s.doc;
}

void BulletinPreprintedPrint::Sheet::header() {
    textprint::PageFormat format;
    format.lines = 72;
    format.columns = 80;
    format.linesPerInch = 6;
    format.pitch = 10;
    doc.setFormat(format);

    db::Query& b = *rows.bulletin;
    db::Query& e = *rows.company;
    doc.imp(3, 70, fmt("000", num(b, "NUMERO")));
    if (letters) doc.imp(3, 73, bulletincore::continuationLetter(sheet));
    doc.imp(3, 75, text(b, "ANO"));
    doc.imp(7, 8, text(e, "RAZAO_EMPRESA"));
    doc.imp(7, 61, text(e, "INSCRICAO_ESTADUAL"));
    doc.imp(9, 8, text(e, "ENDERECO"));
    doc.imp(9, 61, text(e, "CGC"));
    doc.imp(11, 32, text(e, "CIDADE").trimmed() + QStringLiteral(" - ") + text(e, "UF"));
    doc.imp(11, 61, text(e, "CNAE"));
    doc.imp(13, 52, text(b, "DESCRICAO_GRUPO_ESPECIE"));

    const int portariaCAT = static_cast<int>(e.fieldByName(QStringLiteral("PORTARIA_CAT")).asInteger());
    const double anoPortariaCAT = num(e, "ANO_PORTARIA_CAT");

    // Own slaughter when the selected company is the session's; the slaughter kind plays no part.
    doc.imp(15, request.ownCompany ? 31 : 48, QStringLiteral("X"));

    const QString date = b.fieldByName(QStringLiteral("DATA")).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    // Day, month and year go to separate columns: 07/03/2024 gives 07, 03 and 2024. An invalid
    // date formats as an empty text, and the three pieces are then empty.
    doc.imp(15, 67, date.mid(0, 2));
    doc.imp(15, 71, date.mid(3, 2));
    doc.imp(15, 74, date.mid(6, 4));

    doc.impD(19, 28, QString::number(portariaCAT), kNormal);
    doc.imp(19, 31, core::formatFloat(u"", anoPortariaCAT));  // general form, regional separator
}

// Takes the line from linesMesmaUF, which the caller has already raised for this row. A zero
// quantity, unit value or weight leaves its column blank, while the total and the credit are
// printed even when zero. The raw figures go into the totals, not the formatted ones.
void BulletinPreprintedPrint::Sheet::sameStateLine() {
    db::Query& q = *mesmaUF;
    const int line = linesMesmaUF + kUpperBlockLine;
    const QString especie = text(q, "ESPECIE");
    const double quantidade = num(q, "QUANTIDADE");
    const double unitario = num(q, "VALOR_UNITARIO");
    const double peso = num(q, "PESO");
    if (!especie.isEmpty()) doc.impF(line, 7, especie.left(12), kCondensed);
    if (quantidade != 0) doc.impD(line, 18, fmt("0", quantidade), kNormal);
    if (unitario != 0) doc.impD(line, 28, fmt("###,##0.00", unitario), kNormal);
    doc.impD(line, 40, fmt("###,##0.00", num(q, "VALOR_TOTAL")), kNormal);
    if (peso != 0) doc.impD(line, 52, fmt("###,##0.0", peso), kNormal);
    doc.impD(line, 75, fmt("###,##0.00", num(q, "VALOR_CREDITO")), kNormal);

    totCabMesma1 += quantidade;
    totVlrMesma1 += num(q, "VALOR_TOTAL");
    totKgMesma1 += peso;
    totVlrMesma2 += num(q, "VALOR_CREDITO");
}

void BulletinPreprintedPrint::Sheet::certificateIILine() {
    db::Query& q = *certII;
    const int line = linesMesmaUF + kUpperBlockLine;
    // Each value keeps to its own columns: the number is cut before the state's column.
    doc.impF(line, 56, text(q, "NUMERO_CERTIFICADO").left(kCertificateIINumberColumns), kNormal);
    doc.impF(line, 64, text(q, "UF").left(2), kNormal);
    impCredit(doc, line, 64 + 2 + 1, num(q, "VALOR_CREDITO"));
    totVlrMesma2 += num(q, "VALOR_CREDITO");
}

// Prints an item from another state, with its value and credit worked out with the help of the
// producer invoices. The order matters: the invoice summary comes first because its state is a
// parameter of the ICMS lookup.
void BulletinPreprintedPrint::Sheet::otherStateLine() {
    db::Query& q = *outrasUF;
    const int line = linesOutrasUF + kLowerBlockLine;
    const double ordem = num(q, "ID_ORDEM_COMPRA_GADO");
    // Without an order the summary is left as it was, so the lookup below runs with the state of
    // an earlier row, or with the one the caller passed in when no row has read a summary yet.
    if (ordem != 0) {
        if (!invoices) invoices = bulletincore::queryOn(database, bulletincore::producerInvoicesStatement());
        nfp = bulletincore::readProducerInvoices(*invoices, ordem, num(q, "ID_ENTIDADE"), num(q, "ID_PROPRIEDADE_RURAL"),
                                                 request.kindCode());
    }

    // The ICMS stated on the producer invoices behind the item.
    if (!icms) icms = bulletincore::queryOn(database, bulletincore::speciesIcmsStatement());
    icms->close();
    icms->paramByName(QStringLiteral("Especie")).setAsFloat(num(q, "ID_ESPECIE_GADO"));
    icms->paramByName(QStringLiteral("ORDEM_COMPRA")).setAsFloat(ordem);
    icms->paramByName(QStringLiteral("PPDRURAL")).setAsFloat(num(q, "ID_PROPRIEDADE_RURAL"));
    icms->paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(num(q, "SEQUENCIAL_NOTA_ENTRADA"));
    icms->paramByName(QStringLiteral("ENTIDADE")).setAsFloat(num(q, "ID_ENTIDADE"));
    icms->paramByName(QStringLiteral("UF")).setAsString(nfp.uf);
    icms->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(request.kindCode());
    icms->open();
    const bool found = !icms->isEmpty();
    const double creditoAux = found ? num(*icms, "ICMS_TOTAL") : 0;

    // The printed value is the item's total plus the ICMS found: 1,000.00 with 120.00 of ICMS
    // gives 1,120.00. Without a result the addition is 0 and the item's total stands alone.
    const double credOutrasLiq = num(q, "TOTAL_ITEM") + creditoAux;
    double credOutras = 0;
    // With a lookup result, a non-zero REGIME_ESPECIAL takes the whole ICMS and zero takes the
    // discounted figure. Without a result the credit stored on the item is used.
    if (found)
        credOutras = num(q, "REGIME_ESPECIAL") != 0 ? creditoAux : num(*icms, "VALOR_ICMS_COM_DESCONTO");
    else
        credOutras = num(q, "VALOR_CREDITO");
    // The limit is the rate applied to the value with ICMS included: at 12 percent, 1,120.00 gives
    // 134.40.
    credOutras = bulletincore::capCredit(credOutras, num(q, "ALIQUOTA_ICMS") * credOutrasLiq / 100);

    const QString especie = text(q, "ESPECIE");
    const double quantidade = num(q, "QUANTIDADE");
    const double peso = num(q, "PESO");
    if (!especie.isEmpty()) doc.impF(line, 7, especie.left(12), kCondensed);
    if (quantidade != 0) doc.impD(line, 18, fmt("0", quantidade), kNormal);
    if (peso != 0) doc.impD(line, 52, fmt("###,##0.0", peso), kNormal);
    doc.impD(line, 40, fmt("###,##0.00", credOutrasLiq), kNormal);
    // The unit value is derived here, not read: 1,120.00 over 4 heads prints 280.00. The test also
    // keeps a zero quantity from dividing.
    if (quantidade > 0) doc.impD(line, 28, fmt("###,##0.00", credOutrasLiq / quantidade), kNormal);
    doc.impD(line, 75, fmt("###,##0.00", credOutras), kNormal);

    totCabOutras3 += quantidade;
    totVlrOutras3 += credOutrasLiq;
    totKgOutras3 += peso;
    totVlrOutras4 += credOutras;
}

void BulletinPreprintedPrint::Sheet::certificateIVLine() {
    db::Query& q = *certIV;
    const int line = linesOutrasUF + kLowerBlockLine;
    doc.impF(line, 56, text(q, "NUMERO_CERTIFICADO").left(kCertificateIVNumberColumns), kNormal);
    impCredit(doc, line, 56 + kCertificateIVNumberColumns + 1, num(q, "VALOR_CREDITO"));
    totVlrOutras4 += num(q, "VALOR_CREDITO");
}

// Runs once per sheet, before the per-sheet sums are cleared. The lower credit is the running one:
// credits of 300.00 on the first sheet and 200.00 on the second print 300.00 and then 500.00. It
// alone goes through truncar(), and only for printing, so the sum itself is carried on
// untruncated.
void BulletinPreprintedPrint::Sheet::totals() {
    doc.impD(47, 18, fmt("0", totCabMesma1), kNormal);
    doc.impD(47, 40, fmt("###,###,##0.00", totVlrMesma1), kNormal);
    doc.impD(47, 52, fmt("###,###,##0.0", totKgMesma1), kNormal);
    doc.impD(47, 75, fmt("###,###,##0.00", totVlrMesma2), kNormal);
    doc.impD(70, 18, fmt("0", totCabOutras3), kNormal);
    doc.impD(70, 40, fmt("###,###,##0.00", totVlrOutras3), kNormal);
    doc.impD(70, 52, fmt("###,###,##0.0", totKgOutras3), kNormal);
    doc.impD(70, 75, fmt("###,###,##0.00", bulletincore::truncar(totVlrOutras4)), kNormal);
}

void BulletinPreprintedPrint::Sheet::movementPage() {
    doc.newPage();
    db::Query& b = *rows.bulletin;

    auto anterior = bulletincore::queryOn(database, bulletincore::previousBulletinStatement());
    bulletincore::openPreviousBulletin(*anterior, b);
    // A previous bulletin whose balance is null counts as none: A enters the arithmetic as 0, and
    // its number and balance are left blank on the page instead of printing 000.
    const bool hasBalance = !anterior->isEmpty() && !anterior->fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).isNull();

    auto entradas = bulletincore::queryOn(database, bulletincore::entriesStatement());
    bulletincore::setEntriesParams(*entradas, bulletincore::entryListParams(request));
    entradas->open();

    bulletincore::Movement m;
    m.a = hasBalance ? num(*anterior, "SALDO_PROXIMO_BOLETIM") : 0;
    m.deste = num(*entradas, "QTDE_DENTRO");
    m.outro = num(*entradas, "QTDE_FORA");
    m.abates = listTotal(*mesmaUF, "TOTAL_ABATIDO") + listTotal(*outrasUF, "TOTAL_ABATIDO");
    m.emPe = num(b, "QTDE_SAIDA_EMPE");
    m.saida1 = num(b, "QUANTIDADE_SAIDA1");
    m.saida2 = num(b, "QUANTIDADE_SAIDA2");
    // Must follow the assignments above, as it works from them: A 10, with 30 and 5 entries, gives
    // B 35 and C 45. E is C less D.
    m = bulletincore::completeMovement(m);  // B is QTDE_TOTAL, the sum of the two entries

    if (hasBalance) {
        doc.imp(5, 22, fmt("000", num(*anterior, "NUMERO")));
        doc.impD(5, 72, fmt("000", m.a), kNormal);
    }
    doc.impD(7, 61, fmt("000", m.deste), kNormal);
    doc.impD(9, 61, fmt("000", m.outro), kNormal);
    doc.impD(12, 61, fmt("000", m.b), kNormal);
    doc.impD(14, 73, fmt("000", m.c), kNormal);
    doc.impD(16, 62, fmt("000", m.abates), kNormal);
    doc.impD(18, 62, fmt("000", m.emPe), kNormal);
    doc.impF(20, 20, text(b, "DESCRICAO_SAIDA1"), kNormal);
    doc.impD(20, 62, fmt("000", m.saida1), kNormal);
    doc.impF(21, 20, text(b, "DESCRICAO_SAIDA2"), kNormal);
    doc.impD(21, 62, fmt("000", m.saida2), kNormal);
    doc.impD(25, 62, fmt("000", m.d), kNormal);
    doc.impD(27, 72, fmt("000", m.e), kNormal);

    const QDate day = b.fieldByName(QStringLiteral("DATA")).asDateTime().date();
    // Without a valid date the page keeps its figures and leaves only the date blank. The month
    // indexes kMonths below, so it has to be valid from here on.
    if (!day.isValid()) return;
    doc.imp(57, 17, QString::number(day.day()));
    doc.impF(57, 22, core::upperCase(QString::fromUtf8(kMonths[day.month() - 1])), kNormal);
    doc.impF(57, 34, QString::number(day.year()).rightJustified(4, u'0'), kNormal);
}

}  // namespace bulletinprint
