/*
 * Drives a modal screen that inserts, edits, shows or deletes a record of the caller's query, held
 * in MainTable. The insert and edit entry points read the permissions, put the query into the
 * matching state, show the window and cancel any editing left over when it closes. Saving and
 * deleting post to the query, apply its updates inside a transaction and call commitUpdates only
 * after the commit. An edit without update permission sets SaveObjectsNow, which makes the next
 * activation freeze the controls; thaw() undoes that before a new record. Closing with unsaved
 * changes asks whether to save, discard or stay.
 */
#include "framework/detailgrid5.h"

#include <QSignalBlocker>
#include <optional>

#include "session/services.h"
#include "framework/entrygrid5.h"
#include "framework/titlesort.h"
#include "platform/core/error.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

TF_DetailGrid5::TF_DetailGrid5(QObject* owner) : TF_Global_Form5(owner) {
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setKeyPreview(true);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* tb = ToolBar1;
    Template_Separator1 = tb->addSeparator(QStringLiteral("Template_Separator1"), false);
    B_Novo = tb->addButton(QStringLiteral("B_Novo"), UI_TEXT("&Novo"), ui::standardPicture("new"));
    B_Novo->setToolTip(UI_TEXT("Gravar e inserir um registro"));
    B_Grava = tb->addButton(QStringLiteral("B_Grava"), UI_TEXT("&Grava"), ui::standardPicture("save"));
    B_Grava->setToolTip(UI_TEXT("Gravar e fechar a tela"));
    Template_Separator2 = tb->addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Sair = tb->addButton(QStringLiteral("B_Sair"), UI_TEXT("&Sair"), ui::standardPicture("exit"));
    B_Sair->setToolTip(UI_TEXT("Fechar a janela"));
    tb->addStretch();

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), UI_TEXT("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), UI_TEXT("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S),
                                 B_Grava);
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), UI_TEXT("&Sair"), QKeySequence(Qt::Key_Escape), B_Sair);
    PopupMenu1->attachTo(this);
    // Unlike PopupMenu1, this menu is not attached to the form, whose Insert key already belongs
    // to Novo1.
    PopupMenu2 = new ui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), UI_TEXT("&Adiciona"), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), UI_TEXT("&Modifica"), QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), UI_TEXT("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    ui::on(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });
    ui::on(B_Grava, &QAbstractButton::clicked, this, [this] { B_GravaClick(); });
    ui::on(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    siLang_F_DetailGrid5 = new ui::Translator(this);
    siLang_F_DetailGrid5->setObjectName(QStringLiteral("siLang_F_DetailGrid5"));
    // The controls' captions follow the language through the translator; these are the
    // questions that code asks.
    siLang_F_DetailGrid5->setString(QStringLiteral("IDS_0"), {UI_TEXT("Deseja excluir registro?"), {}, {}});
    siLang_F_DetailGrid5->setString(QStringLiteral("IDS_1"), {UI_TEXT("Dados alterados. Deseja gravar o registro?"), {}, {}});
    FormCreate();
}

void TF_DetailGrid5::FormCreate() {
    // Empty handlers let Grava and ExcluiRegistro call OnCommit without testing it first; its
    // argument is true for a deletion and false for a save.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = activeControl();
}

// Throws when there is no query or the query has no database, so callers fail before any
// transaction is started.
db::Database& TF_DetailGrid5::database() {
    db::Database* d = MainTable ? MainTable->database() : nullptr;
    if (!d) throw core::Error(QStringLiteral("Database 'Data_Base' not found"));
    return *d;
}

void TF_DetailGrid5::readPermissionFlags() {
    const Permissions p = readPermissions();
    NO_Insert = p.noInsert;
    NO_Update = p.noUpdate;
    NO_Delete = p.noDelete;
}

void TF_DetailGrid5::thaw() {
    if (SavedObjectsCount > 0) {
        showAttached_ = true;
        // Latest freeze first: a control frozen twice ends with the state it had before the
        // first freeze, not the disabled one the second freeze found.
        ui::thawControls({SavedObjects.rbegin(), SavedObjects.rend()});
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::afterModal() {
    if (MainTable && (MainTable->state() == db::Query::State::Edit || MainTable->state() == db::Query::State::Insert))
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(db::Query* MTable) {
    MainTable = MTable;
    readPermissionFlags();
    // An earlier edit may have left the controls frozen, and a new record needs them usable.
    thaw();
    Novo();
    showModal();
    afterModal();
}

void TF_DetailGrid5::AlteraRegistro(db::Query* MTable) {
    MainTable = MTable;
    readPermissionFlags();
    showAttached_ = true;  // a previous freeze detached it; the frozen controls stay frozen
    // Only a request: the freeze itself waits for FormActivate.
    SaveObjectsNow = NO_Update;
    Altera();
    showModal();
    afterModal();
}

void TF_DetailGrid5::FormActivate() {
    // The flag is cleared at the end, so each request freezes once and later activations return
    // here.
    if (!SaveObjectsNow) return;
    raise();
    showAttached_ = false;
    // The exit button and its menu item stay enabled so that the user can still leave.
    const auto frozen = ui::freezeControls(this, {QStringLiteral("B_Sair"), QStringLiteral("Sair1")});
    // Appended, not replaced: AlteraRegistro does not thaw, so a second frozen edit adds its
    // states after the first set, and thaw() relies on that order.
    SavedObjects.insert(SavedObjects.end(), frozen.begin(), frozen.end());
    // The edits take no typing either: what the user may not save, he cannot type.
    const auto locked = ui::setDataControlsReadOnly(this, true);
    SavedObjects.insert(SavedObjects.end(), locked.begin(), locked.end());
    // The extra one keeps the count above zero even if nothing was frozen, so thaw() still knows a
    // freeze took place; 12 entries give 13.
    SavedObjectsCount = 1 + static_cast<int>(SavedObjects.size());
    SaveObjectsNow = false;
}

void TF_DetailGrid5::ConsultaRegistro(db::Query* MTable) {
    MainTable = MTable;
    // The present states are remembered rather than assumed to be enabled, because a previous
    // freeze may have disabled these items already.
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    // The destructor puts the states back even when showModal() throws.
    struct Restore {
        TF_DetailGrid5* f;
        bool grava, novo, grava1, novo1;
        ~Restore() {
            f->B_Grava->setEnabled(grava);
            f->B_Novo->setEnabled(novo);
            f->Grava1->setEnabled(grava1);
            f->Novo1->setEnabled(novo1);
        }
    } restore{this, grava, novo, grava1, novo1};
    showModal();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query* MTable, bool Pergunta, ui::ModalResult Retorno) {
    if (Pergunta)
        Retorno = ui::messageDlg(siLang_F_DetailGrid5->text(QStringLiteral("IDS_0")), ui::MsgType::Confirmation,
                                 ui::MsgButton::Yes | ui::MsgButton::No);
    // Without the question, the caller's Retorno is taken as the answer, and any value but Yes
    // deletes nothing.
    if (Retorno != ui::ModalResult::Yes) return;
    MainTable = MTable;
    db::Database& d = database();
    // A transaction that is already open is joined, yet the commit or rollback below ends it all
    // the same.
    if (!d.inTransaction()) d.startTransaction();
    try {
        MainTable->remove();
        MainTable->applyUpdates();
        // Called before the commit, so what the handler writes in this transaction stands or falls
        // with the deletion, and an exception from it rolls both back.
        OnCommit(true);
        if (d.inTransaction()) d.commit();
    } catch (...) {
        if (d.inTransaction()) d.rollback();
        // After the rollback the query's own pending deletion is dropped as well.
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Novo() { MainTable->insert(); }
void TF_DetailGrid5::Altera() { MainTable->edit(); }

void TF_DetailGrid5::Grava() {
    db::Database& d = database();
    if (!d.inTransaction()) d.startTransaction();
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (d.inTransaction()) d.commit();
    } catch (...) {
        if (d.inTransaction()) d.rollback();
        Altera();  // the user finds the record still being edited, with what was typed
        // Rethrowing stops the callers: B_GravaClick does not close the window and B_NovoClick
        // does not start another record.
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela() {
    if (MainTable) MainTable->cancelUpdates();
}

// Makes the focused control finish its exit work before a save or close. An edit first writes its
// text to the field, then loses the focus with its signals blocked, and only then gets exited
// emitted by hand, so that its handler runs once and an error from it reaches the caller. Other
// controls simply lose the focus. In both outcomes the focus returns to the control if it can
// still take it.
void TF_DetailGrid5::ExecutaOnExit() {
    QWidget* control = activeControl();
    auto* edit = qobject_cast<ui::DBEdit*>(control);
    std::optional<QSignalBlocker> detached;
    if (edit) detached.emplace(edit);  // its exit handler must not run on the way out
    try {
        // The edit writes its text into its field; explicitly, because a window that is
        // not active takes the focus away without telling the control.
        if (edit) edit->updateRecord();
        setActiveControl(nullptr);
        // Signals must be unblocked before the emit, or exited would be swallowed.
        detached.reset();
        if (edit) ui::propagating([&] { emit edit->exited(); });
    } catch (...) {
        detached.reset();
        if (control && control->isEnabled() && control->isVisible()) control->setFocus();
        throw;
    }
    // Checked only now, since the exit handler may have disabled or hidden the control.
    if (control && control->isEnabled() && control->isVisible()) control->setFocus();
}

void TF_DetailGrid5::B_NovoClick() {
    ExecutaOnExit();
    Grava();
    Novo();
    FormShow();
    // Taken last, so that values filled in by Novo() and FormShow() count as the screen's and not
    // as the user's.
    rememberNewRecord();
}

void TF_DetailGrid5::rememberNewRecord() {
    newRecord_.clear();
    if (!MainTable || MainTable->state() != db::Query::State::Insert) return;
    for (int i = 0; i < MainTable->fieldCount(); ++i) newRecord_ << MainTable->field(i).value();
}

bool TF_DetailGrid5::newRecordUntouched() const {
    if (!MainTable || MainTable->state() != db::Query::State::Insert) return false;
    // With no snapshot the sizes differ and the record counts as touched; the check also keeps the
    // index below within the list.
    if (newRecord_.size() != MainTable->fieldCount()) return false;
    for (int i = 0; i < MainTable->fieldCount(); ++i)
        if (MainTable->field(i).value() != newRecord_[i]) return false;
    return true;
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick() { close(); }

void TF_DetailGrid5::FormShow() {
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()) FirstTabField->setFocus();
}

void TF_DetailGrid5::FormClose(ui::CloseAction& action) {
    if (!MainTable || NO_Update) return;
    const auto state = MainTable->state();
    // Text still in the focused edit must reach its field before the checks for changes below.
    if (state == db::Query::State::Insert || state == db::Query::State::Edit) ExecutaOnExit();
    // A new record the user left as the screen filled it is no data to keep.
    if (newRecordUntouched() && !MainTable->updatesPending()) return;
    if (!MainTable->cachedUpdates() || !(MainTable->updatesPending() || QueryHasChanges(MainTable))) return;
    const auto answer = ui::messageDlg(siLang_F_DetailGrid5->text(QStringLiteral("IDS_1")), ui::MsgType::Confirmation,
                                       ui::MsgButton::Yes | ui::MsgButton::No | ui::MsgButton::Cancel);
    if (answer == ui::ModalResult::Yes) {
        const auto wanted = action;
        // If Grava() throws, this value is what remains; the requested action is restored only
        // after a successful save.
        action = ui::CloseAction::None;  // a failed save keeps the screen open
        Grava();
        action = wanted;
    } else if (answer == ui::ModalResult::No) {
        Cancela();
    } else {
        // Cancel keeps both the window and the pending changes.
        action = ui::CloseAction::None;
    }
}

void TF_DetailGrid5::wireTitleSort(ui::DBGrid* grid) {
    ui::on(grid, &ui::DBGrid::titleClicked, this, [this, grid](int column) { CliqueTitulo(grid, column); });
}

void TF_DetailGrid5::CliqueTitulo(ui::DBGrid* grid, int column) {
    // The query sorted is the clicked grid's own, not MainTable; a null grid or one without a
    // query ignores the click.
    db::Query* q = grid ? grid->dataSet() : nullptr;
    if (!q) return;
    sortQueryByField(*q, grid->fieldNameOf(column), QString(), MarkerRule::Detail);
}
