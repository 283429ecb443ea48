/*
 * Gives list screens their shared behaviour: a main query, buttons and menu items that follow its
 * state, a filter step and a printed listing. The constructor builds the queries, tool bar and
 * menu and hooks the button refresh to the main query's open, post and delete. Showing the screen
 * reads the permission flags before it opens the main query, because that hook already uses them.
 * The filter criteria are kept in a small query of their own from show to close, so the dialog can
 * offer them again. Derived screens supply the grid and override the click handlers.
 */
#include "framework/entrygrid5.h"

#include <memory>

#include <QHeaderView>

#include "framework/listing.h"
#include "framework/titlesort.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"

#include "framework/filtroglobal2.h"

// The flags come back as one row from DUAL. NVL turns an unset flag into 0 and just the value 1
// forbids, so a user without a setting may do everything. The unique_ptr frees the query even when
// open() throws.
Permissions readPermissions() {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->sql().add(QStringLiteral(
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q->open();
    Permissions p;
    p.noInsert = q->fieldByName(QStringLiteral("NO_INSERT")).asFloat() == 1;
    p.noUpdate = q->fieldByName(QStringLiteral("NO_UPDATE")).asFloat() == 1;
    p.noDelete = q->fieldByName(QStringLiteral("NO_DELETE")).asFloat() == 1;
    return p;
}

TF_EntryGrid5::TF_EntryGrid5(QObject* owner) : TF_Global_Form5(owner) {
    setObjectName(QStringLiteral("F_EntryGrid5"));

    MainTable = new db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    MainTable->setCachedUpdates(true);
    UPD_MainTable = new db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    // One hook serves three events, so the buttons follow the row count by themselves: deleting
    // the last row, for instance, disables change, delete and print.
    const auto buttons = [this](db::Query&) { Ativa_Desativa_Botoes(); };
    MainTable->afterOpen = buttons;
    MainTable->afterPost = buttons;
    MainTable->afterDelete = buttons;
    DS_MainTable = new db::DataSource(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataSet(MainTable);

    // The criteria memory of the filter dialog: an in-memory table that is never written.
    Q_Criterio_Filtro2 = new db::Query(this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setDatabaseName(QStringLiteral("Data_base"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    // The condition 1 = 0 returns no row; the literals merely give the columns their names and
    // widths. The column order has to match Q_Criterio in the filter dialog, because
    // copyCriteria() copies by position.
    Q_Criterio_Filtro2->sql().add(QStringLiteral(
        "select 'XX' conector, 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' campo, 'XXXXXXXXXXXXXXX' operador, "
        "'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' valor1, 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' valor2"));
    Q_Criterio_Filtro2->sql().add(QStringLiteral("from dual"));
    Q_Criterio_Filtro2->sql().add(QStringLiteral("where 1 = 0"));
    Upd_Criterio = new db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->modifySql() << QStringLiteral("/* inserido para permitir alterar */");
    Upd_Criterio->insertSql() << QStringLiteral("/* inserido para permitir inserir */");
    Upd_Criterio->deleteSql() << QStringLiteral("/* inserido para permitir excluir */");
    Q_Criterio_Filtro2->setUpdateObject(Upd_Criterio);

    auto* tb = ToolBar1;
    Template_Separator1 = tb->addSeparator(QStringLiteral("Template_Separator1"), false);
    B_Novo = tb->addButton(QStringLiteral("B_Novo"), UI_TEXT("&Novo"), ui::standardPicture("new"));
    B_Altera = tb->addButton(QStringLiteral("B_Altera"), UI_TEXT("&Altera"), ui::standardPicture("edit"));
    B_Exclui = tb->addButton(QStringLiteral("B_Exclui"), UI_TEXT("&Exclui"), ui::standardPicture("delete"));
    Template_Separator2 = tb->addSeparator(QStringLiteral("Template_Separator2"), true);
    B_Localiza = tb->addButton(QStringLiteral("B_Localiza"), UI_TEXT("&Localiza"), ui::standardPicture("find"));
    B_Pesquisa_Principal =
        tb->addButton(QStringLiteral("B_Pesquisa_Principal"), UI_TEXT("&Pesquisa"), ui::standardPicture("search"));
    // Hidden here and given no click handler below, so a screen that shows it has to connect its
    // own.
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = tb->addButton(QStringLiteral("B_Filtro"), UI_TEXT("&Filtro"), ui::standardPicture("filter"));
    B_Print = tb->addButton(QStringLiteral("B_Print"), UI_TEXT("&Imprime"), ui::standardPicture("print"));
    Template_Separator3 = tb->addSeparator(QStringLiteral("Template_Separator3"), true);
    B_Sair = tb->addButton(QStringLiteral("B_Sair"), UI_TEXT("&Sair"), ui::standardPicture("exit"));
    tb->addStretch();
    const struct {
        ui::ToolButton* b;
        const char* hint;
        bool shown;
    } hints[] = {{B_Novo, QT_TR_NOOP("Cria um novo registro"), false},
                 {B_Altera, QT_TR_NOOP("Altera o registro corrente"), true},
                 {B_Exclui, QT_TR_NOOP("Exclui o registro corrente"), true},
                 {B_Localiza, QT_TR_NOOP("Localiza um registro"), false},
                 {B_Pesquisa_Principal, QT_TR_NOOP("Localiza um registro"), false},
                 {B_Filtro, QT_TR_NOOP("Filtra os dados"), true},
                 {B_Print, QT_TR_NOOP("Imprime relatório de conferência"), true},
                 {B_Sair, QT_TR_NOOP("Fechar a janela"), true}};
    for (const auto& h : hints) {
        h.b->setToolTip(QString::fromUtf8(h.hint));
        h.b->setShowHint(h.shown);
    }

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), UI_TEXT("&Novo"), QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), UI_TEXT("&Altera"),
                                  QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), UI_TEXT("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), UI_TEXT("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                                  B_Filtro);
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), UI_TEXT("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    N2 = PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), UI_TEXT("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    PopupMenu1->attachTo(this);

    // The handlers are virtual and called through lambdas, so a click reaches the override of a
    // derived screen.
    ui::on(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });
    ui::on(B_Altera, &QAbstractButton::clicked, this, [this] { B_AlteraClick(); });
    ui::on(B_Exclui, &QAbstractButton::clicked, this, [this] { B_ExcluiClick(); });
    ui::on(B_Localiza, &QAbstractButton::clicked, this, [this] { B_LocalizaClick(); });
    ui::on(B_Filtro, &QAbstractButton::clicked, this, [this] { B_FiltroClick(); });
    ui::on(B_Print, &QAbstractButton::clicked, this, [this] { B_PrintClick(); });
    ui::on(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    siLang_F_EntryGrid5 = new ui::Translator(this);
    siLang_F_EntryGrid5->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
    siLang_F_EntryGrid5->setString(QStringLiteral("IDS_0"), {UI_TEXT("Listagem"), {}, {}});
}

// A virtual call in a destructor stops at this class, so an override of FormDestroy() in a derived
// screen does not run from here.
TF_EntryGrid5::~TF_EntryGrid5() { FormDestroy(); }

void TF_EntryGrid5::wireTitleSort(ui::DBGrid* grid) {
    ui::on(grid, &ui::DBGrid::titleClicked, this, [this, grid](int column) { CliqueTitulo(grid, column); });
}

void TF_EntryGrid5::FormShow() {
    Q_Criterio_Filtro2->open();
    ui::processMessages();  // the screen paints before the queries run
    // The flags must be in place before MainTable opens: its afterOpen hook runs
    // Ativa_Desativa_Botoes(), which reads them.
    const Permissions p = readPermissions();
    NO_Insert = p.noInsert;
    NO_Update = p.noUpdate;
    NO_Delete = p.noDelete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

// Closing drops the remembered criteria. The select returns no rows, so the next show starts with
// an empty memory.
void TF_EntryGrid5::FormClose(ui::CloseAction&) { Q_Criterio_Filtro2->close(); }

void TF_EntryGrid5::FormDestroy() {
    if (MainTable) MainTable->close();
}

// Enter acts like Tab. In a grid it moves to the next column; elsewhere the key is blanked, so the
// control does not handle it as well, and the focus moves on.
void TF_EntryGrid5::FormKeyPress(QChar& key) {
    if (key != QChar(13)) return;
    QWidget* focused = activeControl();
    if (ui::DBGrid* grid = qobject_cast<ui::DBGrid*>(focused)) {
        grid->selectNextColumn();
        return;
    }
    key = QChar();
    selectNext(true);
}

// New depends on the permission alone, since it must work on an empty table; the others also need
// a record. With one row and NO_Delete set, change and print are enabled and delete is not.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRecord = MainTable->isActive() && !MainTable->isEmpty();
    if (hasRecord) {
        // isHidden() tells whether the button itself was hidden, so the test also works while the
        // window is not yet on screen, where isVisible() would be false.
        if (!B_Altera->isHidden()) B_Altera->setEnabled(true);
        if (!B_Print->isHidden()) B_Print->setEnabled(true);
        if (!B_Exclui->isHidden()) B_Exclui->setEnabled(!NO_Delete);
    } else {
        if (!B_Altera->isHidden()) B_Altera->setEnabled(false);
        if (!B_Exclui->isHidden()) B_Exclui->setEnabled(false);
        if (!B_Print->isHidden()) B_Print->setEnabled(false);
    }
    // Copied from the buttons, so these lines must stay after the branches above; otherwise the
    // shortcuts would follow the previous state.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(ui::DBGrid* grid, int column) {
    db::Query* q = grid ? grid->dataSet() : nullptr;
    if (!q) return;
    sortQueryByField(*q, grid->fieldNameOf(column), QString(), MarkerRule::Browse);
}

// Takes the direction from the header's sort mark: a first click on a column sorts ascending, a
// second descending, a third ascending again. A click on another column starts over with
// ascending.
void TF_EntryGrid5::CliqueTituloCxGrid(ui::DBGrid* view) {
    db::Query* q = view ? view->dataSet() : nullptr;
    if (!q) return;
    const int column = view->selectedColumn();
    auto* header = view->horizontalHeader();
    const bool ascending = header->isSortIndicatorShown() && header->sortIndicatorSection() == column &&
                           header->sortIndicatorOrder() == Qt::AscendingOrder;
    const QString direction = ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sortQueryByField(*q, view->fieldNameOf(column), direction, MarkerRule::Browse);
    // The mark moves after the sort, so a sort that throws leaves the header showing the old
    // order.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TF_EntryGrid5::B_LocalizaClick() { setActiveControl(nullptr); }

void TF_EntryGrid5::B_FiltroClick() {
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // The dialog runs modally and may be destroyed meanwhile; the QPointer then turns null, which
    // is why it is tested before each later use.
    QPointer<TF_FiltroGlobal2> dialog = F_FiltroGlobal2;
    try {
        copyCriteria(*Q_Criterio_Filtro2, *dialog->Q_Criterio);
        dialog->Filtro(MainTable);
        // OK is set after the new statement has been opened, so a cancelled or refused filter
        // leaves the remembered criteria as they were.
        if (dialog && dialog->OK) copyCriteria(*dialog->Q_Criterio, *Q_Criterio_Filtro2);
    } catch (...) {
        if (dialog) dialog->release();
        throw;
    }
    if (dialog) dialog->release();
}

// Reopening empties the target, since its select returns no rows. Fields are matched by position
// up to the shorter row, and the source cursor is left at its end.
void TF_EntryGrid5::copyCriteria(db::Query& from, db::Query& to) {
    to.close();
    to.open();
    if (!from.isActive()) return;
    for (from.first(); !from.eof(); from.next()) {
        to.append();
        // When the target is the dialog's table, append() has already filled in defaults through
        // its afterInsert hook; these values overwrite them.
        for (int i = 0; i < from.fieldCount() && i < to.fieldCount(); ++i) to.field(i).setValue(from.field(i).value());
        to.post();
    }
}

void TF_EntryGrid5::B_PrintClick() {
    // The kind decides the alignments: the table views right-justify text and dates too.
    using Kind = TF_Listagem5::GridKind;
    // The first grid set wins, in the order Grid, cxGridTV, cxGridBandTV. The kind below repeats
    // the same tests and has to keep the same order, or the listing would get the alignments of
    // another grid.
    ui::DBGrid* grid = Grid ? Grid : cxGridTV ? cxGridTV : cxGridBandTV;
    if (!grid) return;
    const Kind kind = Grid ? Kind::Grid : cxGridTV ? Kind::TableView : Kind::BandedTableView;
    printGridListing(grid, siLang_F_EntryGrid5->text(QStringLiteral("IDS_0")) + u' ' + windowTitle(), kind);
}

void TF_EntryGrid5::B_SairClick() { close(); }
