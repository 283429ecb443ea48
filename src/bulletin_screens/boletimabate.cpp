/*
 * Lists the slaughter bulletins of one company and date range, has the database generate a day's
 * bulletins, deletes them with their dependent rows, and hands the selected one to the detail
 * screen or the prints. Control runs through the opening of MainTable: the before-open hook reads
 * company, dates and kind from the controls, and the after-open and scroll hooks set the buttons
 * and the grouping option from what came back. FormShow must therefore open the company list and
 * set the dates before it triggers the first search. The print handlers gather the controls and
 * the current row into one request first, and both pre-printed documents share the summary kept in
 * prints->carried.
 */
#include "bulletin_screens/boletimabate.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <memory>
#include <utility>

#include "bulletin_screens/boletimabatedetalhe.h"
#include "bulletin_screens/observacao.h"
#include "bulletin_screens/relboletimabate.h"
#include "session/services.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/prints.h"
#include "framework/preview.h"
#include "framework/textpreview.h"
#include "bulletin_screens/reldemonsticms.h"
#include "platform/core/error.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/lang.h"

// The constructor does not set this pointer. Whoever creates the screen must assign it before a
// companion screen runs, because those screens find the current bulletin and options through it.
TF_BoletimAbate* F_BoletimAbate = nullptr;

namespace {

// With auto-raise on, Qt draws the frame only under the mouse; turning it off makes these look
// like ordinary push buttons. The minimum width keeps short captions aligned, while a longer
// caption can still widen its button.
ui::ToolButton* bottomButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new ui::ToolButton(name, caption, parent);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    b->setMinimumSize(150, 28);
    return b;
}

}  // namespace

TF_BoletimAbate::TF_BoletimAbate(QObject* owner) : TCF_BoletimAbate(owner) {
    setObjectName(QStringLiteral("F_BoletimAbate"));
    setWindowTitle(UI_TEXT("Boletim Abate"));
    setKeyPreview(true);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    B_Novo->setText(UI_TEXT("&Gerar"));
    B_Novo->setToolTip(UI_TEXT("Gerar Boletim Abate"));
    Novo1->setVisible(false);  // its shortcut (Insert) still generates while "&Gerar" is enabled

    RadioGroup1 = new ui::RadioGroup(Panel_Filtro);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setTitle(UI_TEXT("Abate"));
    // The order of these items is a contract: tipoAbateCodigo, printRequest and
    // MainTableBeforeOpen read the choice by index, 0 for own, 1 for third party and 2 for both.
    // Reordering the captions without changing those three would select the wrong kind of
    // slaughter.
    RadioGroup1->setItems({UI_TEXT("Próprio"), UI_TEXT("Terceiro"), UI_TEXT("Todos")});
    RadioGroup1->setColumns(3);
    RadioGroup1->setItemIndex(0);
    ChkBxGerarPorGrupoEspecie = new QCheckBox(UI_TEXT("Gerar Agrupado por Grupo de Espécie"), Panel_Filtro);
    ChkBxGerarPorGrupoEspecie->setObjectName(QStringLiteral("ChkBxGerarPorGrupoEspecie"));
    // Starts ticked and locked. From the first search on, MainTableAfterScroll and B_LocalizaClick
    // decide whether the user may change it.
    ChkBxGerarPorGrupoEspecie->setChecked(true);
    ChkBxGerarPorGrupoEspecie->setEnabled(false);
    CheckBox1 = new QCheckBox(UI_TEXT("Imprime Layout Formulário"), Panel_Filtro);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    filterLayout()->addWidget(RadioGroup1, 0, 2, 2, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(ChkBxGerarPorGrupoEspecie);
    options->addWidget(CheckBox1);
    filterLayout()->addLayout(options, 0, 3, 2, 1);

    Panel_Botoes = new QWidget(ClientArea);
    Panel_Botoes->setObjectName(QStringLiteral("Panel_Botoes"));
    auto* bottom = new QHBoxLayout(Panel_Botoes);
    bottom->setContentsMargins(0, 4, 0, 0);
    B_ImprimeBoletim = bottomButton(QStringLiteral("B_ImprimeBoletim"), UI_TEXT("Imprimir &Boletim"), Panel_Botoes);
    B_ImprimeDemonstrativo = bottomButton(QStringLiteral("B_ImprimeDemonstrativo"),
                                          UI_TEXT("Imprimir &Demonstrativo"), Panel_Botoes);
    SpeedButton1 = bottomButton(QStringLiteral("SpeedButton1"), UI_TEXT("Manutenção Boletim"), Panel_Botoes);
    SpeedButton2 = bottomButton(QStringLiteral("SpeedButton2"), UI_TEXT("Manutenção Demonstrativo"), Panel_Botoes);
    SpeedButton3 = bottomButton(QStringLiteral("SpeedButton3"), UI_TEXT("Observação Boletim"), Panel_Botoes);
    for (auto* b : {B_ImprimeBoletim, B_ImprimeDemonstrativo, SpeedButton1, SpeedButton2, SpeedButton3})
        bottom->addWidget(b);
    bottom->addStretch();
    clientLayout()->addWidget(Panel_Botoes);

    // Both entry lists only get their SQL here. The detail screen opens them with the parameters
    // from entryListParams when it totals the slaughtered heads, and FormClose deletes them before
    // this object itself goes, so every user has to test for null.
    Q_MesmaUF = new db::Query(this);
    Q_MesmaUF->setObjectName(QStringLiteral("Q_MesmaUF"));
    Q_MesmaUF->setDatabaseName(QStringLiteral("Data_Base"));
    Q_MesmaUF->setCachedUpdates(true);
    bulletincore::writeMesmaUFStatement(*Q_MesmaUF);
    Q_OutrasUF = new db::Query(this);
    Q_OutrasUF->setObjectName(QStringLiteral("Q_OutrasUF"));
    Q_OutrasUF->setDatabaseName(QStringLiteral("Data_Base"));
    Q_OutrasUF->setCachedUpdates(true);
    bulletincore::writeOutrasUFStatement(*Q_OutrasUF);

    MainTable->sql().setLines(bulletincore::bulletinListStatement());
    // The OLD_ parameter carries the key as it was read, which finds the row even if the key field
    // was assigned since. No insert statement is given here because new bulletins come from the
    // database routine called in B_NovoClick.
    UPD_MainTable->modifySql() = QStringList{
        QStringLiteral("update /*PRG# 3287*/ KAVRO_PEC.BOLETIM_ABATE"),
        QStringLiteral("set"),
        QStringLiteral("  ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE,"),
        QStringLiteral("  CODIGO_EMPRESA = :CODIGO_EMPRESA,"),
        QStringLiteral("  DATA = :DATA,"),
        QStringLiteral("  NUMERO = :NUMERO,"),
        QStringLiteral("  ID_GRUPO_ESPECIE = :ID_GRUPO_ESPECIE,"),
        QStringLiteral("  SALDO_PROXIMO_BOLETIM = :SALDO_PROXIMO_BOLETIM,"),
        QStringLiteral("  QTDE_SAIDA_EMPE = :QTDE_SAIDA_EMPE,"),
        QStringLiteral("  DESCRICAO_SAIDA1 = :DESCRICAO_SAIDA1,"),
        QStringLiteral("  DESCRICAO_SAIDA2 = :DESCRICAO_SAIDA2,"),
        QStringLiteral("  QUANTIDADE_SAIDA1 = :QUANTIDADE_SAIDA1,"),
        QStringLiteral("  QUANTIDADE_SAIDA2 = :QUANTIDADE_SAIDA2,"),
        QStringLiteral("  OBSERVACAO = :OBSERVACAO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE"),
    };
    // Removes the bulletin row alone; the rows that depend on it are deleted beforehand in
    // MainTableBeforeDelete.
    UPD_MainTable->deleteSql() = QStringList{
        QStringLiteral("delete /*PRG# 3287*/ from KAVRO_PEC.BOLETIM_ABATE"),
        QStringLiteral("where"),
        QStringLiteral("  ID_BOLETIM_ABATE = :OLD_ID_BOLETIM_ABATE"),
    };

    // The hooks have to be in place before the first opening: without the before-open hook the
    // list's parameters would not be filled.
    MainTable->beforeOpen = [this](db::Query& q) { MainTableBeforeOpen(q); };
    MainTable->afterOpen = [this](db::Query& q) { MainTableAfterOpen(q); };
    MainTable->afterScroll = [this](db::Query& q) { MainTableAfterScroll(q); };
    MainTable->beforeDelete = [this](db::Query& q) { MainTableBeforeDelete(q); };
    MainTable->afterDelete = [this](db::Query& q) { MainTableAfterDelete(q); };
    MainTable->afterPost = [this](db::Query&) { refreshButtons(); };

    ui::on(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::on(MerethDateTimeEdit1, &ui::DateEdit::changed, this, &TF_BoletimAbate::MerethDateTimeEdit1Change);
    ui::on(MerethDateTimeEdit2, &ui::DateEdit::changed, this, &TF_BoletimAbate::MerethDateTimeEdit2Change);
    ui::on(B_ImprimeBoletim, &QAbstractButton::clicked, this, &TF_BoletimAbate::B_ImprimeBoletimClick);
    ui::on(B_ImprimeDemonstrativo, &QAbstractButton::clicked, this, &TF_BoletimAbate::B_ImprimeDemonstrativoClick);
    ui::on(SpeedButton1, &QAbstractButton::clicked, this, &TF_BoletimAbate::SpeedButton1Click);
    ui::on(SpeedButton2, &QAbstractButton::clicked, this, &TF_BoletimAbate::SpeedButton2Click);
    ui::on(SpeedButton3, &QAbstractButton::clicked, this, &TF_BoletimAbate::SpeedButton3Click);

    // Registered after the base's translator, so a language switch keeps "&Gerar".
    siLang_F_BoletimAbate = new ui::Translator(this);
    siLang_F_BoletimAbate->setObjectName(QStringLiteral("siLang_F_BoletimAbate"));
    siLang_F_BoletimAbate->setCaption(QStringLiteral("B_Novo"), {UI_TEXT("&Gerar"), {}, {}});
    siLang_F_BoletimAbate->setCaption(QStringLiteral("F_BoletimAbate"), {UI_TEXT("Boletim Abate"), {}, {}});

    // Comes last because the detail screen created there binds its edits to this screen's data
    // source and looks for its owner.
    FormCreate();
}

TF_BoletimAbate::~TF_BoletimAbate() { FormDestroy(); }

void TF_BoletimAbate::FormCreate() {
    // Passing this screen as owner matters: the detail checks the owner's type to bind its edits
    // to the current bulletin. The one instance is reused, so it must reset its own figures on
    // each show.
    F_BoletimAbateDetalhe = new TF_BoletimAbateDetalhe(this);
    prints = std::make_unique<bulletinprint::Prints>();
}

QString TF_BoletimAbate::tipoAbateCodigo() const {
    return RadioGroup1->itemIndex() == 0 ? QStringLiteral("P") : QStringLiteral("T");
}

// Builds the name from the bulletin's own row, including its company, not from the company box.
// Without a bulletin the three parts are empty strings.
QString TF_BoletimAbate::documentFileName(Document document) const {
    const bool bulletin = MainTable->isActive() && !MainTable->isEmpty();
    const auto number = [](double value, int digits) {
        // The cast drops any fraction and the width is a minimum, not a limit: with 3 digits, 12
        // becomes "012" and 1234 stays "1234".
        return QStringLiteral("%1").arg(static_cast<qint64>(value), digits, 10, QLatin1Char('0'));
    };
    const QString numero = bulletin ? number(MainTable->fieldByName(QStringLiteral("NUMERO")).asFloat(), 3) : QString();
    const QString ano =
        bulletin ? QString::number(MainTable->fieldByName(QStringLiteral("DATA")).asDateTime().date().year()) : QString();
    const QString empresa =
        bulletin ? number(MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 2) : QString();
    // The numbered places let a translation put number, year and company in another order; the
    // argument order below must stay number, year, company.
    const QString name = document == Document::Bulletin ? tr("Boletim %1-%2 empresa %3") : tr("Demonstrativo %1-%2 empresa %3");
    return name.arg(numero, ano, empresa) + QStringLiteral(".pdf");
}

int TF_BoletimAbate::gerarAgrupadoFlag() const { return ChkBxGerarPorGrupoEspecie->isChecked() ? 1 : 0; }

bulletincore::PrintRequest TF_BoletimAbate::printRequest() const {
    // Takes a snapshot: controls and current row are read at the moment of the call, so later
    // scrolling does not alter a request already built. A missing company gives 0 and an empty
    // state; a missing bulletin leaves bulletinId, day and speciesGroup as PrintRequest
    // initialises them.
    bulletincore::PrintRequest r;
    const bool company = Q_Empresa->isActive() && !Q_Empresa->isEmpty();
    const bool bulletin = MainTable->isActive() && !MainTable->isEmpty();
    r.company = company ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0;
    r.companyUf = company ? Q_Empresa->fieldByName(QStringLiteral("UF")).asString() : QString();
    r.from = MerethDateTimeEdit1->date();
    r.to = MerethDateTimeEdit2->date();
    const int kind = RadioGroup1->itemIndex();
    r.kind = kind == 0   ? bulletincore::KindChoice::Own
             : kind == 1 ? bulletincore::KindChoice::Third
                         : bulletincore::KindChoice::All;
    r.grouped = gerarAgrupadoFlag();
    if (bulletin) {
        r.bulletinId = MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
        r.day = MainTable->fieldByName(QStringLiteral("DATA")).asDateTime();
        r.speciesGroup = MainTable->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat();
    }
    // Own slaughter on the pre-printed form when the selected company is the session's.
    const QVariant session = CurrentCompany();
    const QVariant selected = DBLookupComboBox1->keyValue();
    // Nulls are ruled out first because a null QVariant converts to 0, so two missing companies
    // would otherwise compare equal. Comparing as doubles lets an integer 1 match a floating 1.0
    // from the other source.
    r.ownCompany = !session.isNull() && !selected.isNull() && session.toDouble() == selected.toDouble();
    r.layout = CheckBox1->isChecked() ? bulletincore::Layout::Form : bulletincore::Layout::Preprinted;
    return r;
}

bulletincore::EntryListParams TF_BoletimAbate::entryListParams() const {
    // Unlike printRequest, this keeps absence visible: without a company or bulletin the codes
    // stay null variants and the date stays invalid, not 0. The detail screen passes the result to
    // its entries query and to both entry lists, so all of them work on the same company, day and
    // species group.
    bulletincore::EntryListParams p;
    const bool company = Q_Empresa->isActive() && !Q_Empresa->isEmpty();
    const bool bulletin = MainTable->isActive() && !MainTable->isEmpty();
    p.uf = company ? Q_Empresa->fieldByName(QStringLiteral("UF")).asString() : QString();
    p.codigoEmpresa = company ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : QVariant();
    p.data = bulletin ? MainTable->fieldByName(QStringLiteral("DATA")).asDateTime() : QDateTime();
    p.especie = bulletin ? MainTable->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).value() : QVariant();
    p.gerarAgrupado = gerarAgrupadoFlag();
    p.tipoAbate = tipoAbateCodigo();
    return p;
}

void TF_BoletimAbate::FormShow() {
    // Must be open before the company key is set and before the search below, since
    // MainTableBeforeOpen refuses to run without a company row.
    Q_Empresa->open();
    // A company the user may not see leaves the box blank and the list on its first row.
    DBLookupComboBox1->setKeyValue(CurrentCompany());
    // The server's date keeps the default day independent of the workstation clock. Giving both
    // edits the same day also meets the single-day condition of UpdateGenerateButton, so an empty
    // day can be generated at once.
    const QDate today = ServerDateTime().date();
    MerethDateTimeEdit1->setDate(today);
    MerethDateTimeEdit2->setDate(today);
    B_LocalizaClick();
    TCF_BoletimAbate::FormShow();
}

void TF_BoletimAbate::FormClose(ui::CloseAction& action) {
    TCF_BoletimAbate::FormClose(action);
    // None means the closing was refused, so the screen stays in use and must keep its entry
    // lists.
    if (action == ui::CloseAction::None) return;
    delete Q_MesmaUF;
    // The object can outlive its closing, so the pointers are cleared: the pre-printed bulletin
    // and the detail screen test them and stop instead of using deleted queries.
    Q_MesmaUF = nullptr;
    delete Q_OutrasUF;
    Q_OutrasUF = nullptr;
}

void TF_BoletimAbate::FormDestroy() {
    // Called from the destructor, while this class's members still exist for the detail screen to
    // reach during its own teardown. Clearing the pointer afterwards makes a repeated deletion
    // harmless.
    TCF_BoletimAbate::FormDestroy();
    delete F_BoletimAbateDetalhe;
    F_BoletimAbateDetalhe = nullptr;
}

void TF_BoletimAbate::MainTableBeforeOpen(db::Query& q) {
    // Throwing from the before-open hook carries the error out of open(), so the list is not
    // queried with a company that does not exist.
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty())
        throw core::Error(tr("'' não é um valor de ponto flutuante válido"));
    q.paramByName(QStringLiteral("EMPRESA")).setAsFloat(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
    q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(MerethDateTimeEdit1->date());
    q.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(MerethDateTimeEdit2->date());
    const int kind = RadioGroup1->itemIndex();
    q.paramByName(QStringLiteral("TIPO_ABATE"))
        .setAsString(kind == 0 ? QStringLiteral("P") : kind == 1 ? QStringLiteral("T") : QStringLiteral("0"));
}

void TF_BoletimAbate::MainTableAfterOpen(db::Query& q) {
    refreshButtons();
    UpdateGenerateButton();
    // These are head counts, shown without decimals. findField is tested for null, so a column
    // absent from the result is skipped and does not break the opening.
    for (const char* name : {"QTDE_SAIDA_EMPE", "QUANTIDADE_SAIDA1", "QUANTIDADE_SAIDA2", "SALDO_PROXIMO_BOLETIM"})
        if (db::Field* f = q.findField(QString::fromLatin1(name))) f->setDisplayFormat(QStringLiteral("0"));
    // Consumed by the next MainTableAfterScroll, so it must be set before that event arrives.
    openedEmpty_ = q.isEmpty();
}

void TF_BoletimAbate::MainTableAfterScroll(db::Query& q) {
    // The exchange reads and clears the flag in one step, so just one scroll is skipped and later
    // moves are handled normally.
    if (std::exchange(openedEmpty_, false)) return;
    // The option shows, read-only, how the current bulletin was generated.
    const QVariant grouped = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("AGRUPADO_GRUPO_ESPECIE")).value();
    // No stored value unlocks the option and leaves the tick alone; 1 ticks and locks it; 0
    // unticks and locks it. Any other number changes nothing.
    if (!grouped.isValid() || grouped.isNull()) {
        ChkBxGerarPorGrupoEspecie->setEnabled(true);
    } else if (grouped.toDouble() == 1) {
        ChkBxGerarPorGrupoEspecie->setChecked(true);
        ChkBxGerarPorGrupoEspecie->setEnabled(false);
    } else if (grouped.toDouble() == 0) {
        ChkBxGerarPorGrupoEspecie->setChecked(false);
        ChkBxGerarPorGrupoEspecie->setEnabled(false);
    }
}

void TF_BoletimAbate::MainTableBeforeDelete(db::Query& q) {
    // The rows that hang from the bulletin go first, each statement on its own.
    const QVariant id = q.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).value();
    const char* const statements[] = {
        "delete kavro_pec.rel_boletim_abate rb  where rb.id_boletim_abate = :id_boletim_abate",
        "delete kavro_pec.boletim_abate_certificado bac  where bac.id_boletim_abate = :id_boletim_abate",
        "delete kavro_pec.rel_demonstrativo_icms rdi   where rdi.id_boletim_abate = :id_boletim_abate",
    };
    for (const char* text : statements) {
        // Each statement is executed at once through its own query, unlike the bulletin's
        // deletion, which waits in MainTable until applyUpdates. An exception leaves the loop, and
        // the remaining statements do not run.
        auto del = LibraryQuery();
        del->sql().add(QString::fromUtf8(text));
        del->paramByName(QStringLiteral("id_boletim_abate")).setAsFloat(id.toDouble());
        del->execSQL();
    }
}

void TF_BoletimAbate::MainTableAfterDelete(db::Query& q) {
    // By now the row has left the list but its deletion is still only cached; applyUpdates below
    // sends it to the database using the delete statement set in the constructor.
    refreshButtons();
    try {
        q.applyUpdates();
    } catch (...) {
        // The bulletin is still in the database: show it again rather than keep a deletion
        // that a later save of another bulletin would retry.
        q.cancelUpdates();
        refreshButtons();
        throw;
    }
    // Applied changes are forgotten, so the detail screen's save question sees only its own.
    q.commitUpdates();
}

void TF_BoletimAbate::UpdateGenerateButton() {
    // Generation needs the right to insert, a list without rows and one valid day. With an empty
    // list, 5 March to 5 March enables the button and 5 to 6 March disables it. The validity test
    // matters because two blank dates also compare equal.
    const QDate start = MerethDateTimeEdit1->date();
    const bool singleDay = start.isValid() && start == MerethDateTimeEdit2->date();
    const bool empty = !MainTable->isActive() || MainTable->isEmpty();
    B_Novo->setEnabled(!NO_Insert && empty && singleDay);
    // The menu item must follow the button, since its shortcut works even though the item is
    // hidden.
    Novo1->setEnabled(B_Novo->isEnabled());
}

// Changing a date does not reload the list: the button is judged against the rows already loaded
// until the next search.
void TF_BoletimAbate::MerethDateTimeEdit1Change() { UpdateGenerateButton(); }
void TF_BoletimAbate::MerethDateTimeEdit2Change() { UpdateGenerateButton(); }

void TF_BoletimAbate::B_NovoClick() {
    TCF_BoletimAbate::B_NovoClick();
    // Runs the generation as one anonymous block. The reload at the end brings in the new
    // bulletins and, through the hooks, turns the button off again once rows exist.
    auto q = LibraryQuery();
    q->sql().add(QStringLiteral("BEGIN "));
    q->sql().add(QStringLiteral(
        "  KAVRO_PEC.PKG_BOLETIM_ABATE.GERAR_BOLETIM_ABATE(:DATA, :EMPRESA, :GERAR_AGRUPADO_GRUPO_ESPECIE, :TIPO_ABATE);"));
    // Committing inside the block makes the result permanent as soon as execSQL returns. If the
    // routine raises an error, this statement is not reached.
    q->sql().add(QStringLiteral("  COMMIT;"));
    q->sql().add(QStringLiteral("END; "));
    const bool company = Q_Empresa->isActive() && !Q_Empresa->isEmpty();
    q->paramByName(QStringLiteral("EMPRESA"))
        .setAsFloat(company ? Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0);
    // The start date alone is enough, because the button is enabled only when both dates are the
    // same day.
    q->paramByName(QStringLiteral("DATA")).setAsDate(MerethDateTimeEdit1->date());
    q->paramByName(QStringLiteral("GERAR_AGRUPADO_GRUPO_ESPECIE")).setAsInteger(gerarAgrupadoFlag());
    q->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(tipoAbateCodigo());
    q->execSQL();
    B_LocalizaClick();
}

void TF_BoletimAbate::B_AlteraClick() {
    TCF_BoletimAbate::B_AlteraClick();
    try {
        // The detail screen works directly on MainTable's current row. The state is read again
        // after a failure because the detail may or may not have put the row into editing; cancel
        // runs only if it did.
        F_BoletimAbateDetalhe->AlteraRegistro(MainTable);
    } catch (...) {
        // A detail that failed to show must not leave the bulletin in editing.
        const auto state = MainTable->state();
        if (state == db::Query::State::Edit || state == db::Query::State::Insert) MainTable->cancel();
        throw;
    }
}

void TF_BoletimAbate::B_ExcluiClick() {
    TCF_BoletimAbate::B_ExcluiClick();
    if (ui::messageBox(tr("Deseja excluir o registro? "), tr("Atenção"),
                       ui::MsgButton::Yes | ui::MsgButton::No, ui::MsgType::Confirmation) == ui::ModalResult::Yes)
        MainTable->remove();
}

void TF_BoletimAbate::B_LocalizaClick() {
    TCF_BoletimAbate::B_LocalizaClick();
    // The parameters are filled in the before-open hook, so the list has to be closed and opened
    // again to take up changed filters.
    MainTable->close();
    MainTable->open();
    // MainTableAfterScroll returns early after an empty opening, so the option is unlocked here,
    // keeping its last tick as the choice for the next generation.
    if (MainTable->isEmpty()) ChkBxGerarPorGrupoEspecie->setEnabled(true);
}

void TF_BoletimAbate::B_PrintClick() { B_ImprimeBoletimClick(); }

void TF_BoletimAbate::DBGrid1DblClick() {
    if (B_Altera->isEnabled()) B_AlteraClick();
}

void TF_BoletimAbate::B_ImprimeBoletimClick() {
    // Without a bulletin there is nothing to print.
    if (!MainTable->isActive() || MainTable->isEmpty()) return;
    const bulletincore::PrintRequest request = printRequest();
    const QString fileName = documentFileName(Document::Bulletin);
    if (request.layout == bulletincore::Layout::Form) {
        // The lambda holds fileName by reference, so previewDocument has to call it before this
        // method returns.
        previewDocument(prints->bulletinForm.print(request), this,
                        [&fileName](TF_Preview& p) { p.setPdfFileName(fileName); });
        return;
    }
    if (!Q_MesmaUF || !Q_OutrasUF) return;  // the screen has closed
    textprint::TextDocument document = prints->bulletinPreprinted.print(request, prints->carried);
    TextPrintSettings settings;
    settings.caption = tr("Rdprint Preview");
    settings.pdfFileName = fileName;
    closeTextDocument(document, settings);
}

void TF_BoletimAbate::B_ImprimeDemonstrativoClick() {
    // Without a bulletin the official form would go out blank.
    if (!MainTable->isActive() || MainTable->isEmpty()) {
        // Uses the "StatementPrint" translation context instead of this class's own, so the text
        // must stay identical to the entry under that context.
        ui::messageDlg(QCoreApplication::translate("StatementPrint", "Não há boletim selecionado para imprimir."),
                       ui::MsgType::Information, ui::MsgButton::Ok);
        return;
    }
    const bulletincore::PrintRequest request = printRequest();
    const QString fileName = documentFileName(Document::Statement);
    if (request.layout == bulletincore::Layout::Form) {
        previewDocument(prints->statementForm.print(request), this,
                        [&fileName](TF_Preview& p) { p.setPdfFileName(fileName); });
        return;
    }
    // The summary outlives the single print on purpose of its use: a buffalo statement filters by
    // the state left in it. Passing a fresh one here would change which entry invoices such a
    // statement selects.
    textprint::TextDocument document = prints->statementPreprinted.print(request, prints->carried);
    TextPrintSettings settings;
    settings.caption = tr("Rdprint Preview");
    settings.pdfFileName = fileName;
    closeTextDocument(document, settings);
}

// These four helpers go through the form prints even when CheckBox1 selects the pre-printed
// layout. Each call builds a new request, so checking and then generating refer to the same
// bulletin only if the current row has not moved in between.
bool TF_BoletimAbate::hasPrintedRows() { return prints->bulletinForm.hasRows(printRequest()); }

void TF_BoletimAbate::generatePrintedRows() { prints->bulletinForm.generateRows(printRequest()); }

bool TF_BoletimAbate::hasStatementRows() { return prints->statementForm.hasRows(printRequest()); }

void TF_BoletimAbate::generateStatementRows() { prints->statementForm.generateRows(printRequest()); }

void TF_BoletimAbate::SpeedButton1Click() {
    openRelBoletimAbate();
}

void TF_BoletimAbate::SpeedButton2Click() {
    openRelDemonstICMS();
}

void TF_BoletimAbate::SpeedButton3Click() {
    if (!MainTable->isActive() || MainTable->isEmpty()) return;
    // The observation screen receives no argument, so the bulletin is put into editing first; this
    // needs a current row, hence the test above.
    MainTable->edit();
    openObservacaoBoletim();
}

void TF_BoletimAbate::refreshButtons() { Ativa_Desativa_Botoes(); }
