// The pre-printed bulletin: the day's entry items and certificates placed on continuous
// stationery, sheet after sheet, then the back page with the cattle movement.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "bulletin/boletimabate.h"
#include "bulletin/boletimabatedetalhe.h"
#include "bulletin_print/bulletinprint.h"
#include "frame/services.h"
#include "framework/textpreview.h"
#include "platform/core/numfmt.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

namespace {

using textprint::StyleFlag;
using textprint::Styles;

// Rows of one block of the stationery (lines 29-44 above, 53-68 below); the sheet count is
// worked out with the same figure, so every row gets a place.
constexpr int kRowsPerBlock = 16;
constexpr int kUpperBlockLine = 28;  // row n of the upper block goes on line 28 + n
constexpr int kLowerBlockLine = 52;
// A certificate's number from column 56, a blank before the next field: the state at 64 (II),
// the credit of up to nine characters before column 75 (IV).
constexpr int kCertificateIINumberColumns = 7;
constexpr int kCertificateIVNumberColumns = 9;

const Styles kNormal = StyleFlag::Normal;
const Styles kCondensed = StyleFlag::Comp17;

// PrintMovementPage indexes this list with the month number minus one and decodes it as UTF-8, so
// the calendar order and the encoding of "Março" both matter.
const char* const kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

QString fmt(const char* mask, double v) { return core::formatFloat(QString::fromLatin1(mask), v); }

// "A" for the first sheet; past "Z" the letters double ("AA", "AB", ...).
QString continuationLetter(int sheet) {
    QString s;
    // The n - 1 makes this a count without a zero digit. Sheet 26 gives 'Z' and leaves 25 / 26 =
    // 0, which ends the loop; sheet 28 gives 'B', leaves 27 / 26 = 1 and then puts 'A' in front,
    // hence "AB". Sheet 0 would give an empty string.
    for (int n = sheet; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

// Integer division rounded up: 16 rows give 31 / 16 = 1 sheet, 17 rows give 32 / 16 = 2, and an
// empty list gives 15 / 16 = 0.
int sheetsFor(int rows) { return (rows + kRowsPerBlock - 1) / kRowsPerBlock; }

double num(db::Query& q, const char* field) { return q.fieldByName(QString::fromLatin1(field)).asFloat(); }
QString text(db::Query& q, const char* field) { return q.fieldByName(QString::fromLatin1(field)).asString(); }

// Opens a list and fetches all of its rows; returns how many there are.
int openAndCount(db::Query& q) {
    q.open();
    // Going to the last row brings in the whole list before it is counted. The cursor stays there,
    // so a caller has to go back to the first row before reading.
    q.last();
    return q.recordCount();
}

// An analytic total read from any row of a list; 0 for an empty list.
double listTotal(db::Query& q, const char* field) {
    if (!q.isActive() || q.isEmpty()) return 0;
    // Row 0 is addressed directly because the cursor has already run past the end when the
    // movement page asks for its totals.
    return q.valueAt(0, q.fieldByName(QString::fromLatin1(field)).index()).toDouble();
}

}  // namespace

// Cuts a value to whole cents instead of rounding it: 12.349 gives 12 + 34 / 100 = 12.34. In
// binary, 0.29 * 100 comes out slightly below 29, and the small nudge keeps it from dropping to
// 28. The fraction is below 1 in size, so the cents stay within 100 and fit the 16-bit integer.
double TF_BoletimAbate::Truncar(double Valor) const {
    const double whole = std::trunc(Valor);
    const double f = Valor - whole;
    // The nudge goes away from zero, so that a cent held a hair short survives on either sign.
    const auto cents = static_cast<qint16>(std::trunc(f * 100 + std::copysign(0.0001, f)));
    return whole + cents / 100.0;
}

// Opens and counts the four lists, works out the number of sheets, prints them one by one and ends
// with the movement page. The lists stay open throughout, since the sheets read them through their
// cursors and the movement page takes the slaughter totals from them again.
void TF_BoletimAbate::printPreprintedBulletin() {
    if (!Q_MesmaUF || !Q_OutrasUF) return;  // the screen has closed
    // Counters and totals are members that the line methods add to, so without this reset a second
    // print from the same screen would start from the sums of the one before.
    Qtde_Boletins_MesmaUF = Qtde_Boletins_OutrasUF = Qtde_Boletins_MesmaUF2 = Qtde_Boletins_OutrasUF4 = 0;
    Qtde_Imprimir = ImpressaoAtual = LinhasMesmaUF = LinhasOutrasUF = 0;
    ImprimeLetraContinuacao = false;
    TotCabMesma1 = TotVlrMesma1 = TotKgMesma1 = TotVlrMesma2 = 0;
    TotCabOutras3 = TotVlrOutras3 = TotKgOutras3 = TotVlrOutras4 = 0;
    VrCredOutras = VrCredOutrasLiq = 0;

    // Both entry lists get the same parameters, so the two blocks describe the same day, company
    // and species group.
    const bulletin::EntryListParams params = entryListParams();
    Q_MesmaUF->close();
    bulletin::setEntryListParams(*Q_MesmaUF, params);
    Qtde_MesmaUF = openAndCount(*Q_MesmaUF);
    Q_OutrasUF->close();
    bulletin::setEntryListParams(*Q_OutrasUF, params);
    Qtde_OutrasUF = openAndCount(*Q_OutrasUF);

    const double bulletin = MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
    db::Query& certII = *F_BoletimAbateDetalhe->Q_CertificadoII;
    db::Query& certIV = *F_BoletimAbateDetalhe->Q_CertificadoIV;
    // Certificates are looked up by the bulletin's identifier, unlike the entry items, which are
    // selected through the list parameters.
    for (db::Query* certs : {&certII, &certIV}) {
        certs->close();
        certs->paramByName(QStringLiteral("BOLETIM_ABATE")).setAsFloat(bulletin);
    }
    Qtde_MesmaUF2 = openAndCount(certII);
    Qtde_OutrasUF4 = openAndCount(certIV);

    // Same-state rows and certificates II share the upper block, the others the lower one.
    const int upper = Qtde_MesmaUF + Qtde_MesmaUF2;
    const int lower = Qtde_OutrasUF + Qtde_OutrasUF4;
    // One overfull block is enough to number the sheets. With 10 items and 10 certificates above
    // and 5 rows below, the upper block needs sheetsFor(20) = 2 and the lower one 1, so two sheets
    // come out, lettered "A" and "B". The count uses the rows of a block together because its two
    // lists follow each other without a gap.
    if (upper > kRowsPerBlock || lower > kRowsPerBlock) {
        Qtde_Boletins_MesmaUF = sheetsFor(Qtde_MesmaUF);
        Qtde_Boletins_MesmaUF2 = sheetsFor(Qtde_MesmaUF2);
        Qtde_Boletins_OutrasUF = sheetsFor(Qtde_OutrasUF);
        Qtde_Boletins_OutrasUF4 = sheetsFor(Qtde_OutrasUF4);
        ImprimeLetraContinuacao = true;
        Qtde_Imprimir = std::max(sheetsFor(upper), sheetsFor(lower));
    } else {
        Qtde_Boletins_MesmaUF = Qtde_Boletins_MesmaUF2 = Qtde_Boletins_OutrasUF = Qtde_Boletins_OutrasUF4 = 1;
        // With no rows at all there is still one sheet, carrying the header and zero totals.
        Qtde_Imprimir = 1;
    }

    // Counting left the cursors on the last rows; without this step the loops below would print
    // just the end of each list.
    for (db::Query* q : {Q_MesmaUF, Q_OutrasUF, &certII, &certIV}) q->first();

    RDprint1.setTitle(QStringLiteral("Gerado por RDprint"));
    RDprint1.open();
    for (int i = 1; i <= Qtde_Imprimir; ++i) {
        if (i > 1) RDprint1.newPage();
        // Set before the header is printed, because the header derives the continuation letter
        // from it.
        ImpressaoAtual = i;
        PrintSheetHeader();
        LinhasMesmaUF = 0;
        LinhasOutrasUF = 0;
        // Rows that do not fit stay under the cursor for the next sheet.
        const auto fill = [this](int& lines, db::Query& rows, void (TF_BoletimAbate::*printRow)()) {
            // The counter goes up before the row is printed, since the line methods compute their
            // line from it. It is taken by reference, so the second list of a block carries on
            // where the first one stopped.
            for (; lines < kRowsPerBlock && !rows.eof(); rows.next()) {
                ++lines;
                (this->*printRow)();
            }
        };
        fill(LinhasMesmaUF, *Q_MesmaUF, &TF_BoletimAbate::PrintSameStateLine);
        fill(LinhasMesmaUF, certII, &TF_BoletimAbate::PrintCertificateIILine);
        fill(LinhasOutrasUF, *Q_OutrasUF, &TF_BoletimAbate::PrintOtherStateLine);
        fill(LinhasOutrasUF, certIV, &TF_BoletimAbate::PrintCertificateIVLine);
        PrintSheetTotals();
        // The lower credit total runs on over the sheets; the others restart.
        TotCabMesma1 = TotCabOutras3 = TotVlrMesma1 = TotVlrMesma2 = TotVlrOutras3 = TotKgMesma1 = TotKgOutras3 = 0;
    }
    // Must come after the last sheet: it starts its own page and reads the slaughter totals from
    // the entry lists while they are still open.
    PrintMovementPage();
    TextPrintSettings settings;
    settings.caption = tr("Rdprint Preview");
    settings.pdfFileName = documentFileName(Document::Bulletin);
    closeTextDocument(RDprint1, settings);
}

// Sets the page format and fills the fixed fields at the top of a sheet. It runs once per sheet,
// so the company, number and date are repeated on continuation sheets. Lines and columns are
// positions on the stationery and can't be moved on their own.
void TF_BoletimAbate::PrintSheetHeader() {
    textprint::PageFormat format;
    format.lines = 72;
    format.columns = 80;
    format.linesPerInch = 6;
    format.pitch = 10;
    RDprint1.setFormat(format);

    db::Query& b = *MainTable;
    db::Query& e = *Q_Empresa;
    // Three digits fill columns 70 to 72, so the letter at 73 follows directly and up to two
    // letters fit before the year at 75.
    RDprint1.imp(3, 70, fmt("000", num(b, "NUMERO")));
    if (ImprimeLetraContinuacao) RDprint1.imp(3, 73, continuationLetter(ImpressaoAtual));
    RDprint1.imp(3, 75, text(b, "ANO"));
    RDprint1.imp(7, 8, text(e, "RAZAO_EMPRESA"));
    RDprint1.imp(7, 61, text(e, "INSCRICAO_ESTADUAL"));
    RDprint1.imp(9, 8, text(e, "ENDERECO"));
    RDprint1.imp(9, 61, text(e, "CGC"));
    // Trimmed so that trailing blanks in the city don't push the state away from the dash.
    RDprint1.imp(11, 32, text(e, "CIDADE").trimmed() + QStringLiteral(" - ") + text(e, "UF"));
    RDprint1.imp(11, 61, text(e, "CNAE"));
    RDprint1.imp(13, 52, text(b, "DESCRICAO_GRUPO_ESPECIE"));

    PortariaCAT = static_cast<int>(e.fieldByName(QStringLiteral("PORTARIA_CAT")).asInteger());
    AnoPortariaCAT = num(e, "ANO_PORTARIA_CAT");

    // Own slaughter when the selected company is the session's; the slaughter kind plays no part.
    const QVariant session = CurrentCompany();
    const QVariant selected = DBLookupComboBox1->keyValue();
    // A missing company on either side counts as not own, and the mark then goes to column 48.
    const bool own = !session.isNull() && !selected.isNull() && session.toDouble() == selected.toDouble();
    RDprint1.imp(15, own ? 31 : 48, QStringLiteral("X"));

    // The day, month and year have separate boxes, so the text is cut at fixed positions of
    // dd/MM/yyyy. An invalid date formats to an empty text and leaves the three pieces empty.
    const QString date = b.fieldByName(QStringLiteral("DATA")).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    RDprint1.imp(15, 67, date.mid(0, 2));
    RDprint1.imp(15, 71, date.mid(3, 2));
    RDprint1.imp(15, 74, date.mid(6, 4));

    RDprint1.impD(19, 28, QString::number(PortariaCAT), kNormal);
    RDprint1.imp(19, 31, core::formatFloat(u"", AnoPortariaCAT));  // general form, regional separator
}

// Prints one same-state item on the line given by the block's counter and adds it to the sheet's
// totals. Species, quantity, unit price and weight stay blank when empty or zero, while the total
// and the credit are printed even at zero.
void TF_BoletimAbate::PrintSameStateLine() {
    db::Query& q = *Q_MesmaUF;
    const int line = LinhasMesmaUF + kUpperBlockLine;
    const QString especie = text(q, "ESPECIE");
    const double quantidade = num(q, "QUANTIDADE");
    const double unitario = num(q, "VALOR_UNITARIO");
    const double peso = num(q, "PESO");
    if (!especie.isEmpty()) RDprint1.impF(line, 7, especie.left(12), kCondensed);
    if (quantidade != 0) RDprint1.impD(line, 18, fmt("0", quantidade), kNormal);
    if (unitario != 0) RDprint1.impD(line, 28, fmt("###,##0.00", unitario), kNormal);
    RDprint1.impD(line, 40, fmt("###,##0.00", num(q, "VALOR_TOTAL")), kNormal);
    if (peso != 0) RDprint1.impD(line, 52, fmt("###,##0.0", peso), kNormal);
    RDprint1.impD(line, 75, fmt("###,##0.00", num(q, "VALOR_CREDITO")), kNormal);

    TotCabMesma1 += quantidade;
    TotVlrMesma1 += num(q, "VALOR_TOTAL");
    TotKgMesma1 += peso;
    TotVlrMesma2 += num(q, "VALOR_CREDITO");
}

// Certificates II share the line counter and the credit column with the same-state items. They
// carry no quantity, value or weight here, so the credit total is the one sum that changes.
void TF_BoletimAbate::PrintCertificateIILine() {
    db::Query& q = *F_BoletimAbateDetalhe->Q_CertificadoII;
    const int line = LinhasMesmaUF + kUpperBlockLine;
    // Each value keeps to its own columns: the number is cut before the state's column.
    RDprint1.impF(line, 56, text(q, "NUMERO_CERTIFICADO").left(kCertificateIINumberColumns), kNormal);
    RDprint1.impF(line, 64, text(q, "UF").left(2), kNormal);
    RDprint1.impD(line, 75, fmt("###,##0.00", num(q, "VALOR_CREDITO")), kNormal);
    TotVlrMesma2 += num(q, "VALOR_CREDITO");
}

// Prints one item from another state. Unlike a same-state item, its value, unit price and credit
// are not taken straight from the list: they are worked out from the ICMS found on the producer
// invoices, and the list's own credit is the fallback.
void TF_BoletimAbate::PrintOtherStateLine() {
    db::Query& q = *Q_OutrasUF;
    const int line = LinhasOutrasUF + kLowerBlockLine;
    const double ordem = num(q, "ID_ORDEM_COMPRA_GADO");
    // An item with purchase order 0 skips this call, and the query below then runs with order 0
    // and with UF_NFP as it stands.
    if (ordem != 0) Concatena_NFP(ordem, num(q, "ID_ENTIDADE"), num(q, "ID_PROPRIEDADE_RURAL"));

    // The ICMS stated on the producer invoices behind the item.
    auto icms = LibraryQuery(bulletinprint::speciesIcmsStatement(), this);
    icms->paramByName(QStringLiteral("Especie")).setAsFloat(num(q, "ID_ESPECIE_GADO"));
    icms->paramByName(QStringLiteral("ORDEM_COMPRA")).setAsFloat(ordem);
    icms->paramByName(QStringLiteral("PPDRURAL")).setAsFloat(num(q, "ID_PROPRIEDADE_RURAL"));
    icms->paramByName(QStringLiteral("NOTA_ENTRADA")).setAsFloat(num(q, "SEQUENCIAL_NOTA_ENTRADA"));
    icms->paramByName(QStringLiteral("ENTIDADE")).setAsFloat(num(q, "ID_ENTIDADE"));
    icms->paramByName(QStringLiteral("UF")).setAsString(UF_NFP);
    icms->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(tipoAbateCodigo());
    icms->open();
    const bool found = !icms->isEmpty();
    // With no statement found the ICMS counts as zero, so the taxed value below is the item's
    // total alone.
    VrCreditoAux = found ? num(*icms, "ICMS_TOTAL") : 0;

    // The stated ICMS is added to the item's value before the rate is applied. An item of 1000
    // with ICMS of 120 has a taxed value of 1120, and at a rate of 12 valor becomes 134.40. A
    // credit of 140 would then be cut to 134.40.
    VrCredOutrasLiq = num(q, "TOTAL_ITEM") + VrCreditoAux;
    valor = num(q, "ALIQUOTA_ICMS") * VrCredOutrasLiq / 100;
    // The special regime takes the full stated ICMS and other items the discounted figure. Without
    // a statement the credit comes from the list.
    if (found)
        VrCredOutras = num(q, "REGIME_ESPECIAL") != 0 ? VrCreditoAux : num(*icms, "VALOR_ICMS_COM_DESCONTO");
    else
        VrCredOutras = num(q, "VALOR_CREDITO");
    // The credit never exceeds the entry rate applied to the taxed value.
    if (valor < VrCredOutras) VrCredOutras = valor;

    const QString especie = text(q, "ESPECIE");
    const double quantidade = num(q, "QUANTIDADE");
    const double peso = num(q, "PESO");
    if (!especie.isEmpty()) RDprint1.impF(line, 7, especie.left(12), kCondensed);
    if (quantidade != 0) RDprint1.impD(line, 18, fmt("0", quantidade), kNormal);
    if (peso != 0) RDprint1.impD(line, 52, fmt("###,##0.0", peso), kNormal);
    RDprint1.impD(line, 40, fmt("###,##0.00", VrCredOutrasLiq), kNormal);
    // The unit price is derived so that it agrees with the printed value: 1120 for 4 head gives
    // 280.00. The test also keeps a zero quantity out of the division.
    if (quantidade > 0) RDprint1.impD(line, 28, fmt("###,##0.00", VrCredOutrasLiq / quantidade), kNormal);
    RDprint1.impD(line, 75, fmt("###,##0.00", VrCredOutras), kNormal);

    // The sums take the computed value and the capped credit, the same figures that were printed,
    // so columns and totals agree.
    TotCabOutras3 += quantidade;
    TotVlrOutras3 += VrCredOutrasLiq;
    TotKgOutras3 += peso;
    TotVlrOutras4 += VrCredOutras;
}

// Certificates IV continue the lower block after the other-state items. No state is printed for
// them, which leaves room for a longer number than in the upper block.
void TF_BoletimAbate::PrintCertificateIVLine() {
    db::Query& q = *F_BoletimAbateDetalhe->Q_CertificadoIV;
    const int line = LinhasOutrasUF + kLowerBlockLine;
    RDprint1.impF(line, 56, text(q, "NUMERO_CERTIFICADO").left(kCertificateIVNumberColumns), kNormal);
    RDprint1.impD(line, 75, fmt("###,##0.00", num(q, "VALOR_CREDITO")), kNormal);
    TotVlrOutras4 += num(q, "VALOR_CREDITO");
}

// Totals go on fixed lines, 47 and 70, however many rows were printed. They must be printed before
// the caller restarts the sums.
void TF_BoletimAbate::PrintSheetTotals() {
    RDprint1.impD(47, 18, fmt("0", TotCabMesma1), kNormal);
    RDprint1.impD(47, 40, fmt("###,###,##0.00", TotVlrMesma1), kNormal);
    RDprint1.impD(47, 52, fmt("###,###,##0.0", TotKgMesma1), kNormal);
    RDprint1.impD(47, 75, fmt("###,###,##0.00", TotVlrMesma2), kNormal);
    RDprint1.impD(70, 18, fmt("0", TotCabOutras3), kNormal);
    RDprint1.impD(70, 40, fmt("###,###,##0.00", TotVlrOutras3), kNormal);
    RDprint1.impD(70, 52, fmt("###,###,##0.0", TotKgOutras3), kNormal);
    // Computed credits can have more than two decimals, so this sum is cut to cents before it is
    // formatted: 1234.567 goes to the mask as 1234.56.
    RDprint1.impD(70, 75, fmt("###,###,##0.00", Truncar(TotVlrOutras4)), kNormal);
}

// Prints the back page: the balance carried over, the entries, the slaughter, the other exits and
// the resulting balance, each on its fixed line, with the date written out at the foot.
void TF_BoletimAbate::PrintMovementPage() {
    RDprint1.newPage();
    db::Query& b = *MainTable;
    TF_BoletimAbateDetalhe& detail = *F_BoletimAbateDetalhe;

    db::Query& anterior = *detail.Q_BoletimAnterior;
    detail.openPreviousBulletin(b);
    // Both a previous bulletin and a stored balance are required. Otherwise the movement starts
    // from 0 and the previous number and balance are left blank instead of showing zeros.
    const bool hasBalance = !anterior.isEmpty() && !anterior.fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).isNull();

    const bulletin::EntryListParams p = entryListParams();
    db::Query& entradas = *detail.Q_Entradas;
    // The entry counts use the same parameters as the two lists on the sheets, so both pages cover
    // the same selection.
    entradas.close();
    entradas.paramByName(QStringLiteral("UF")).setAsString(p.uf);
    entradas.paramByName(QStringLiteral("DATA")).setAsDateTime(p.data);
    entradas.paramByName(QStringLiteral("GRUPO_ESPECIE")).setAsFloat(p.especie.toDouble());
    entradas.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(p.codigoEmpresa.toDouble());
    entradas.paramByName(QStringLiteral("P_GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(p.gerarAgrupado);
    entradas.paramByName(QStringLiteral("TIPO_ABATE")).setAsString(p.tipoAbate);
    entradas.open();

    bulletinprint::Movement m;
    m.a = hasBalance ? num(anterior, "SALDO_PROXIMO_BOLETIM") : 0;
    m.deste = num(entradas, "QTDE_DENTRO");
    m.outro = num(entradas, "QTDE_FORA");
    // Each list contributes the total held in its first row, and an empty list contributes 0.
    m.abates = listTotal(*Q_MesmaUF, "TOTAL_ABATIDO") + listTotal(*Q_OutrasUF, "TOTAL_ABATIDO");
    m.emPe = num(b, "QTDE_SAIDA_EMPE");
    m.saida1 = num(b, "QUANTIDADE_SAIDA1");
    m.saida2 = num(b, "QUANTIDADE_SAIDA2");
    // Until this call b, c, d and e have not been filled in here; the lines below print them from
    // the completed result.
    m = bulletinprint::completeMovement(m);  // B is QTDE_TOTAL, the sum of the two entries

    if (hasBalance) {
        RDprint1.imp(5, 22, fmt("000", num(anterior, "NUMERO")));
        RDprint1.impD(5, 72, fmt("000", m.a), kNormal);
    }
    RDprint1.impD(7, 61, fmt("000", m.deste), kNormal);
    RDprint1.impD(9, 61, fmt("000", m.outro), kNormal);
    RDprint1.impD(12, 61, fmt("000", m.b), kNormal);
    RDprint1.impD(14, 73, fmt("000", m.c), kNormal);
    RDprint1.impD(16, 62, fmt("000", m.abates), kNormal);
    RDprint1.impD(18, 62, fmt("000", m.emPe), kNormal);
    RDprint1.impF(20, 20, text(b, "DESCRICAO_SAIDA1"), kNormal);
    RDprint1.impD(20, 62, fmt("000", m.saida1), kNormal);
    RDprint1.impF(21, 20, text(b, "DESCRICAO_SAIDA2"), kNormal);
    RDprint1.impD(21, 62, fmt("000", m.saida2), kNormal);
    RDprint1.impD(25, 62, fmt("000", m.d), kNormal);
    RDprint1.impD(27, 72, fmt("000", m.e), kNormal);

    const QDate day = b.fieldByName(QStringLiteral("DATA")).asDateTime().date();
    // An invalid date has month 0, which would index the month names at -1, so the date line is
    // left out.
    if (!day.isValid()) return;
    RDprint1.imp(57, 17, QString::number(day.day()));
    RDprint1.impF(57, 22, core::upperCase(QString::fromUtf8(kMonths[day.month() - 1])), kNormal);
    RDprint1.impF(57, 34, QString::number(day.year()).rightJustified(4, u'0'), kNormal);
}
