#pragma once
// The slaughter-bulletin browse screen, the hub of the library: the bulletins of one company,
// period and slaughter kind; generation of a day's bulletins by the database; the detail
// screen; deletion with everything that hangs from a bulletin; the companion screens and
// the prints. Companion screens read its state through F_BoletimAbate at the moment they run:
// the selected bulletin (current row of MainTable), the selected company (current row of
// Q_Empresa), RadioGroup1, ChkBxGerarPorGrupoEspecie and CheckBox1.
#include <QCheckBox>
#include <QDateTime>

#include "bulletin/cfboletimabate.h"
#include "bulletin/entrylists.h"
#include "bulletin/radiogroup.h"
#include "platform/textprint/textdocument.h"

class TF_BoletimAbateDetalhe;
namespace icms {
class StatementPrint;
}
namespace report {
class Report;
struct BandEvent;
}  // namespace report

class TF_BoletimAbate : public TCF_BoletimAbate {
    Q_OBJECT
public:
    explicit TF_BoletimAbate(QObject* owner = nullptr);
    ~TF_BoletimAbate() override;

    bulletin::RadioGroup* RadioGroup1;          // "Abate": "Próprio", "Terceiro", "Todos"
    QCheckBox* ChkBxGerarPorGrupoEspecie;       // "Gerar Agrupado por Grupo de Espécie"
    QCheckBox* CheckBox1;                       // "Imprime Layout Formulário"

    QWidget* Panel_Botoes;
    ui::ToolButton* B_ImprimeBoletim;           // "Imprimir &Boletim"
    ui::ToolButton* B_ImprimeDemonstrativo;     // "Imprimir &Demonstrativo"
    ui::ToolButton* SpeedButton1;               // "Manutenção Boletim"
    ui::ToolButton* SpeedButton2;               // "Manutenção Demonstrativo"
    ui::ToolButton* SpeedButton3;               // "Observação Boletim"

    // The day's entry-invoice lists (same state, other states); closed until a user sets
    // their six parameters (setEntryListParams). Gone (null) once the screen has closed.
    db::Query* Q_MesmaUF;
    db::Query* Q_OutrasUF;

    // The continuation-letter flag of the pre-printed bulletin; false at every show.
    bool ImprimeLetraContinuacao = false;

    // The bulletin detail, created with this screen and reused for every bulletin.
    TF_BoletimAbateDetalhe* F_BoletimAbateDetalhe = nullptr;

    ui::Translator* siLang_F_BoletimAbate;

    // ---- The bulletin print (bulletin_print/).
    // Graphical bulletin: the same-state printed rows with the bulletin and the company
    // (pipeline ppBDE_Empresa) and the other-state printed rows (ppBDE_OutraUF); the standard
    // report and the variant chosen by the company's PORTARIA_BOLETIM_ABATE.
    db::Query* Q_For_Empresa = nullptr;
    db::Query* Q_For_OutraUF = nullptr;
    report::Report* ppReport1 = nullptr;
    icms::StatementPrint* statementPrint = nullptr;  // the ICMS statement's print action
    report::Report* ppReport3 = nullptr;
    // Pre-printed bulletin: the text document placed on the continuous stationery.
    textprint::TextDocument RDprint1;

    // Print state of the pre-printed bulletin; reset by every print, kept afterwards.
    int Qtde_MesmaUF = 0;
    int Qtde_OutrasUF = 0;
    int Qtde_MesmaUF2 = 0;
    int Qtde_OutrasUF4 = 0;
    int Qtde_Boletins_MesmaUF = 0;
    int Qtde_Boletins_OutrasUF = 0;
    int Qtde_Boletins_MesmaUF2 = 0;
    int Qtde_Boletins_OutrasUF4 = 0;
    int Qtde_Imprimir = 0;
    int ImpressaoAtual = 0;
    int LinhasMesmaUF = 0;
    int LinhasOutrasUF = 0;
    double TotCabMesma1 = 0;
    double TotVlrMesma1 = 0;
    double TotKgMesma1 = 0;
    double TotVlrMesma2 = 0;
    double TotCabOutras3 = 0;
    double TotVlrOutras3 = 0;
    double TotKgOutras3 = 0;
    double TotVlrOutras4 = 0;  // running over the sheets
    double VrCredOutrasLiq = 0;
    double VrCredOutras = 0;
    double VrCreditoAux = 0;
    double valor = 0;
    int PortariaCAT = 0;
    double AnoPortariaCAT = 0;

    // Cuts a value to two decimals (toward zero).
    double Truncar(double Valor) const;
    // Band events of the graphical bulletin: the cattle movement figures.
    void ppTitleBand2BeforePrint(report::BandEvent& event);
    void ppDetailBand7BeforePrint(report::BandEvent& event);

    // Producer-invoice summary of one purchase order, producer and farm: the invoice numbers
    // compressed into runs ("101 a 103 e 105"); leaves the summary fields below.
    QString Concatena_NFP(double OC, double Pecuarista, double Fazenda);
    QString SerieNFP;
    QString CidadeNFP;
    QString UF_NFP;
    double TotalBaseNFP_OC = 0;
    double TotalIcmsNFP_OC = 0;
    double AliquotaIcmsNFP = 0;
    QDateTime DataEmissaoNFP;

    // "P" for "Próprio", "T" for any other choice (generation, detail, entry lists, prints).
    QString tipoAbateCodigo() const;
    // 1 when "Gerar Agrupado por Grupo de Espécie" is ticked, else 0.
    int gerarAgrupadoFlag() const;
    // The file name the PDF dialog offers for a print of the selected bulletin, in the active
    // language: "Boletim 006-2026 empresa 01.pdf", "Demonstrativo 006-2026 empresa 01.pdf".
    enum class Document { Bulletin, Statement };
    QString documentFileName(Document document) const;
    // The six parameters of the entry-invoice lists for the selected bulletin and company.
    bulletin::EntryListParams entryListParams() const;

    void FormCreate();
    void FormShow() override;
    void FormClose(ui::CloseAction& action) override;
    void FormDestroy() override;

    void MainTableBeforeOpen(db::Query& dataSet);
    void MainTableAfterOpen(db::Query& dataSet);
    void MainTableAfterScroll(db::Query& dataSet);
    void MainTableBeforeDelete(db::Query& dataSet);
    void MainTableAfterDelete(db::Query& dataSet);

    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void B_PrintClick() override;
    void DBGrid1DblClick();
    void MerethDateTimeEdit1Change();
    void MerethDateTimeEdit2Change();
    void UpdateGenerateButton();

    void B_ImprimeBoletimClick();
    void B_ImprimeDemonstrativoClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // The current bulletin's printed rows (REL_BOLETIM_ABATE): whether it has any, and their
    // generation by the database from the day's invoices (the routine commits).
    bool hasPrintedRows();
    void generatePrintedRows();

private:
    // The bulletin print's queries and reports, made with the screen.
    void createBulletinPrint();
    void printGraphicalBulletin();
    void printPreprintedBulletin();
    void PrintSheetHeader();
    void PrintSameStateLine();
    void PrintCertificateIILine();
    void PrintOtherStateLine();
    void PrintCertificateIVLine();
    void PrintSheetTotals();
    void PrintMovementPage();

    // The base's button refresh.
    void refreshButtons();

    // Set by an opening that delivered no rows: the scroll that follows it moves to no
    // bulletin, so the grouping option keeps its state (a reload unlocks it itself).
    bool openedEmpty_ = false;
};

extern TF_BoletimAbate* F_BoletimAbate;
