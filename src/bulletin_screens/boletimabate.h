#pragma once
// The slaughter-bulletin browse screen, the hub of the library: the bulletins of one company,
// period and slaughter kind; generation of a day's bulletins by the database; the detail
// screen; deletion with everything that hangs from a bulletin; the companion screens and
// the prints. Companion screens read its state through F_BoletimAbate at the moment they run:
// the selected bulletin (current row of MainTable), the selected company (current row of
// Q_Empresa), RadioGroup1, ChkBxGerarPorGrupoEspecie and CheckBox1.
#include <QCheckBox>
#include <QDateTime>
#include <memory>

#include "bulletin_screens/cfboletimabate.h"
#include "platform/ui/radiogroup.h"
#include "bulletin_core/entrylists.h"
#include "bulletin_core/request.h"

class TF_BoletimAbateDetalhe;
namespace bulletinprint {
struct Prints;
}

class TF_BoletimAbate : public TCF_BoletimAbate {
    Q_OBJECT
public:
    explicit TF_BoletimAbate(QObject* owner = nullptr);
    ~TF_BoletimAbate() override;

    ui::RadioGroup* RadioGroup1;          // "Abate": "Próprio", "Terceiro", "Todos"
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

    // The bulletin detail, created with this screen and reused for every bulletin.
    TF_BoletimAbateDetalhe* F_BoletimAbateDetalhe = nullptr;

    ui::Translator* siLang_F_BoletimAbate;

    // The prints of both documents; the screen only gathers what to print.
    std::unique_ptr<bulletinprint::Prints> prints;
    // What to print for the current bulletin, company and options.
    bulletincore::PrintRequest printRequest() const;

    // "P" for "Próprio", "T" for any other choice (generation, detail, entry lists, prints).
    QString tipoAbateCodigo() const;
    // 1 when "Gerar Agrupado por Grupo de Espécie" is ticked, else 0.
    int gerarAgrupadoFlag() const;
    // The file name the PDF dialog offers for a print of the selected bulletin, in the active
    // language: "Boletim 006-2026 empresa 01.pdf", "Demonstrativo 006-2026 empresa 01.pdf".
    enum class Document { Bulletin, Statement };
    QString documentFileName(Document document) const;
    // The six parameters of the entry-invoice lists for the selected bulletin and company.
    bulletincore::EntryListParams entryListParams() const;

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
    // The same for its ICMS statement rows (RELATORIO_DEMONST_ICMS).
    bool hasStatementRows();
    void generateStatementRows();

private:
    // The base's button refresh.
    void refreshButtons();

    // Set by an opening that delivered no rows: the scroll that follows it moves to no
    // bulletin, so the grouping option keeps its state (a reload unlocks it itself).
    bool openedEmpty_ = false;
};

extern TF_BoletimAbate* F_BoletimAbate;
