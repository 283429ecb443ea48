/*
 * Edits one bulletin's cattle movement and its two lists of credit certificates, and keeps the
 * balance for the next bulletin up to date. One class builds the controls, and the class derived
 * from it adds queries, bindings and behaviour. On each show the entries, the previous balance and
 * the slaughtered heads are read, and the balance is written into the browse screen's current row;
 * entering or leaving a quantity edit then recomputes it from the totals kept in members. The
 * screen is reused from bulletin to bulletin, so FormShow must reset those totals before anything
 * adds to them. Certificates are held as cached updates, with key, bulletin and type filled in on
 * insertion.
 */
#include "bulletin_screens/boletimabatedetalhe.h"

#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/certificado.h"
#include "bulletin_core/readers.h"
#include "bulletin_core/statements.h"
#include "session/services.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"

namespace {

// Serves both as the format for head counts and as the literal text shown for the first bulletin's
// previous quantity, so changing it affects both uses.
const QString kWhole = QStringLiteral("0");

QString whole(double v) { return core::formatFloat(kWhole, v); }

QLabel* caption(const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The dash stands for a figure not yet calculated; FormShow replaces it. The object name lets the
// label be found by name.
QLabel* figure(const QString& name, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

ui::DBEdit* edit(const QString& name, QWidget* parent) {
    auto* e = new ui::DBEdit(parent);
    e->setObjectName(name);
    return e;
}

ui::ToolButton* gridButton(const QString& name, const char* picture, const QString& hint, QWidget* parent) {
    auto* b = new ui::ToolButton(name, QString(), parent);
    b->setPicture(ui::standardPicture(QString::fromLatin1(picture)));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setMinimumSize(26, 26);
    b->setToolTip(hint);
    return b;
}

std::vector<db::GridColumn> certificateColumns() {
    // One definition serves both grids, so they cannot drift apart. QT_TRANSLATE_NOOP only marks a
    // title for Qt's translation tools and yields the source text unchanged, so the titles stored
    // here are the Portuguese ones.
    const auto column = [](const QString& field, const QString& title, int width, Qt::Alignment alignment) {
        db::GridColumn c;
        c.fieldName = field;
        c.title = title;
        c.width = width;
        c.alignment = alignment;
        return c;
    };
    return {column(QStringLiteral("NUMERO_CERTIFICADO"), QString::fromUtf8(QT_TRANSLATE_NOOP("TCF_BoletimAbateDetalhe", "Certificado")), 110,
                   Qt::AlignRight | Qt::AlignVCenter),
            column(QStringLiteral("UF"), QString::fromUtf8(QT_TRANSLATE_NOOP("TCF_BoletimAbateDetalhe", "U.F.")), 40, Qt::AlignCenter),
            column(QStringLiteral("VALOR_CREDITO"), QString::fromUtf8(QT_TRANSLATE_NOOP("TCF_BoletimAbateDetalhe", "Valor do Crédito")), 110,
                   Qt::AlignRight | Qt::AlignVCenter)};
}

void writeCertificateStatements(db::Query& q, db::UpdateSql& u, int tipo) {
    // The type affects just the selection: 1 for list II, 0 for list IV. The three writing
    // statements are the same for both lists and take TIPO from the row, which is why
    // certificateDefaults must fill it in.
    q.sql().setLines(bulletincore::certificatesStatement(tipo));
    // The parameters carry the field names of the list, so a column added here also has to be
    // selected by the list's statement. The key is supplied by the row, not by the insert itself.
    u.insertSql() = QStringList{
        QStringLiteral("insert into KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"),
        QStringLiteral("  (ID_BOLETIM_ABATE_CERTIFICADO, ID_BOLETIM_ABATE, NUMERO_CERTIFICADO, UF, VALOR_CREDITO, TIPO)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ID_BOLETIM_ABATE_CERTIFICADO, :ID_BOLETIM_ABATE, :NUMERO_CERTIFICADO, :UF, :VALOR_CREDITO, :TIPO)"),
    };
    u.modifySql() = QStringList{
        QStringLiteral("update KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"),
        QStringLiteral("set"),
        QStringLiteral("  ID_BOLETIM_ABATE_CERTIFICADO = :ID_BOLETIM_ABATE_CERTIFICADO,"),
        QStringLiteral("  ID_BOLETIM_ABATE = :ID_BOLETIM_ABATE,"),
        QStringLiteral("  NUMERO_CERTIFICADO = :NUMERO_CERTIFICADO,"),
        QStringLiteral("  UF = :UF,"),
        QStringLiteral("  VALOR_CREDITO = :VALOR_CREDITO,"),
        QStringLiteral("  TIPO = :TIPO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_BOLETIM_ABATE_CERTIFICADO = :OLD_ID_BOLETIM_ABATE_CERTIFICADO"),
    };
    // Finds the row by the key as it was read, the same rule the update above follows.
    u.deleteSql() = QStringList{
        QStringLiteral("delete from KAVRO_PEC.BOLETIM_ABATE_CERTIFICADO"),
        QStringLiteral("where"),
        QStringLiteral("  ID_BOLETIM_ABATE_CERTIFICADO = :OLD_ID_BOLETIM_ABATE_CERTIFICADO"),
    };
}

// A new certificate whose screen could not open (its key failed) leaves no empty row behind.
template <typename Fn>
void openingCertificate(db::Query& list, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        // Only an insertion is undone, because a row being changed existed before the click. The
        // list is tested for being open before its state is asked, and the error is passed on so
        // the user still learns of it.
        if (list.isActive() && list.state() == db::Query::State::Insert) list.cancel();
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

TCF_BoletimAbateDetalhe::TCF_BoletimAbateDetalhe(QObject* owner) : TF_DetailGrid5(owner) {
    // Creates and places controls only; no query is touched here. The derived constructor relies
    // on every edit, grid and button already existing when it attaches data and handlers.
    setObjectName(QStringLiteral("CF_BoletimAbateDetalhe"));

    GroupBox1 = new QGroupBox(UI_TEXT("Demonstrativo da Movimentação do Gado"), ClientArea);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);
    lblSaldoAnterior = figure(QStringLiteral("lblSaldoAnterior"), GroupBox1);
    lblQuantidadeAnterior = figure(QStringLiteral("lblQuantidadeAnterior"), GroupBox1);
    lblEntradaMesmaUF = figure(QStringLiteral("lblEntradaMesmaUF"), GroupBox1);
    lblEntradaOutrasUF = figure(QStringLiteral("lblEntradaOutrasUF"), GroupBox1);
    lblEntradaSoma = figure(QStringLiteral("lblEntradaSoma"), GroupBox1);
    lblEntradaSubtotal = figure(QStringLiteral("lblEntradaSubtotal"), GroupBox1);
    lblSaidaAbates = figure(QStringLiteral("lblSaidaAbates"), GroupBox1);
    lblSaidasSoma = figure(QStringLiteral("lblSaidasSoma"), GroupBox1);
    DBEdit1 = edit(QStringLiteral("DBEdit1"), GroupBox1);
    DBEdit2 = edit(QStringLiteral("DBEdit2"), GroupBox1);
    DBEdit3 = edit(QStringLiteral("DBEdit3"), GroupBox1);
    DBEdit4 = edit(QStringLiteral("DBEdit4"), GroupBox1);
    DBEdit5 = edit(QStringLiteral("DBEdit5"), GroupBox1);
    // Descriptions are typed in capitals; the three quantity edits below are right-aligned like
    // the computed figures above and below them.
    DBEdit2->setCharCase(ui::CharCase::Upper);
    DBEdit4->setCharCase(ui::CharCase::Upper);
    for (ui::DBEdit* e : {DBEdit1, DBEdit3, DBEdit5}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(90);
    }
    // The closing balance is a bound text, not a plain label: once attached to
    // SALDO_PROXIMO_BOLETIM it follows the field, so the code that recalculates the balance only
    // has to write the field.
    DBText1 = new ui::DBText(GroupBox1);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);

    // Each line of the table uses the counter twice: the left cell reads it and the right cell
    // reads and then advances it. The first caption and lblSaldoAnterior both land on row 0, and
    // the next pair on row 1. A new line must keep this pattern or the figures slip against their
    // captions.
    int r = 0;
    g->addWidget(caption(UI_TEXT("Saldo do Boletim Anterior"), GroupBox1), r, 0, 1, 2);
    g->addWidget(lblSaldoAnterior, r++, 3);
    g->addWidget(caption(UI_TEXT("Quantidade (A)"), GroupBox1), r, 0, 1, 2);
    g->addWidget(lblQuantidadeAnterior, r++, 3);
    g->addWidget(caption(UI_TEXT("Entradas: "), GroupBox1, true), r, 0);
    g->addWidget(caption(UI_TEXT("Deste Estado"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblEntradaMesmaUF, r++, 3);
    g->addWidget(caption(UI_TEXT("De Outra Unidade da Federação"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblEntradaOutrasUF, r++, 3);
    g->addWidget(caption(UI_TEXT("Soma (B)"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblEntradaSoma, r++, 3);
    g->addWidget(caption(UI_TEXT("Subtotal (C) = A + B"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblEntradaSubtotal, r++, 3);
    g->addWidget(caption(UI_TEXT("Saídas: "), GroupBox1, true), r, 0);
    g->addWidget(caption(UI_TEXT("Abates"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblSaidaAbates, r++, 3);
    g->addWidget(caption(UI_TEXT("Saídas em Pé"), GroupBox1), r, 1, 1, 2);
    g->addWidget(DBEdit1, r++, 3);
    g->addWidget(DBEdit2, r, 1, 1, 2);
    g->addWidget(DBEdit3, r++, 3);
    g->addWidget(DBEdit4, r, 1, 1, 2);
    g->addWidget(DBEdit5, r++, 3);
    g->addWidget(caption(UI_TEXT("Soma (D)"), GroupBox1), r, 1, 1, 2);
    g->addWidget(lblSaidasSoma, r++, 3);
    g->addWidget(caption(UI_TEXT("Saldo para o próximo boletim (C - D)"), GroupBox1, true), r, 0, 1, 3);
    g->addWidget(DBText1, r++, 3);
    g->setColumnStretch(2, 1);

    // The certificate block: a grid with its three buttons on each side.
    auto* certs = new QHBoxLayout;
    // The control pointers come in by reference because the lambda assigns the class members
    // themselves. Each call appends its block to the shared row, so the first call ends up on the
    // left.
    const auto block = [&](QLabel*& title, const QString& text, ui::DBGrid*& grid, const QString& gridName,
                           ui::ToolButton*& add, const QString& addName, ui::ToolButton*& change,
                           const QString& changeName, ui::ToolButton*& remove, const QString& removeName) {
        auto* column = new QVBoxLayout;
        title = caption(text, ClientArea, true);
        title->setAlignment(Qt::AlignCenter);
        grid = new ui::DBGrid(ClientArea);
        grid->setObjectName(gridName);
        grid->setReadOnly(true);
        grid->setRowSelect(true);
        grid->setTitleAlignment(Qt::AlignCenter);
        grid->setMinimumHeight(120);
        grid->setMinimumWidth(290);
        add = gridButton(addName, "insert", UI_TEXT("Inclui Acerto"), ClientArea);
        change = gridButton(changeName, "edit", UI_TEXT("Altera Acerto"), ClientArea);
        remove = gridButton(removeName, "remove", UI_TEXT("Exclui Acerto"), ClientArea);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(change);
        buttons->addWidget(remove);
        buttons->addStretch();
        auto* row = new QHBoxLayout;
        row->addWidget(grid, 1);
        row->addLayout(buttons);
        column->addWidget(title);
        column->addLayout(row, 1);
        certs->addLayout(column, 1);
    };
    // The button numbers do not run in sequence: list II uses 4, 5 and 6 to add, change and
    // remove, and list IV uses 2, 3 and 7. The click handlers and the rights set in FormShow
    // depend on this assignment.
    block(Label_CertificadoII, UI_TEXT("Crédito Utilizado (II)"), DBGrid1, QStringLiteral("DBGrid1"),
          SpeedButton4, QStringLiteral("SpeedButton4"), SpeedButton5, QStringLiteral("SpeedButton5"), SpeedButton6,
          QStringLiteral("SpeedButton6"));
    block(Label_CertificadoIV, UI_TEXT("Crédito a Utilizar na Conta Gráfica (IV)"), DBGrid2,
          QStringLiteral("DBGrid2"), SpeedButton2, QStringLiteral("SpeedButton2"), SpeedButton3,
          QStringLiteral("SpeedButton3"), SpeedButton7, QStringLiteral("SpeedButton7"));

    clientLayout()->addWidget(GroupBox1);
    clientLayout()->addLayout(certs, 1);
    resize(720, 600);

    // Grid II uses the base's detail-grid menu; grid IV gets the same three actions.
    Adiciona1->setButton(SpeedButton4);
    Modifica1->setButton(SpeedButton5);
    Exclui1->setButton(SpeedButton6);
    PopupMenu2->attachTo(DBGrid1);
    PopupMenu3 = new ui::PopupMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // The last argument ties the menu item to its button, as the setButton calls above do for grid
    // II, so menu, shortcut and button lead to one action.
    Adiciona2 = PopupMenu3->addItem(QStringLiteral("Adiciona2"), UI_TEXT("&Adiciona"),
                                    QKeySequence(Qt::Key_Insert), SpeedButton2);
    Modifica2 = PopupMenu3->addItem(QStringLiteral("Modifica2"), UI_TEXT("&Modifica"),
                                    QKeySequence(Qt::Key_Return), SpeedButton3);
    Exclui2 = PopupMenu3->addItem(QStringLiteral("Exclui2"), UI_TEXT("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), SpeedButton7);
    PopupMenu3->attachTo(DBGrid2);

    // Only saving and closing on this screen: "&Novo" and the menu's "&Novo"/"&Grava" are off.
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    Novo1->setVisible(false);
    // Hiding is not enough, since a hidden menu item's shortcut can still fire while the item is
    // enabled.
    Novo1->setEnabled(false);
    Grava1->setVisible(false);
    Grava1->setEnabled(false);

    // Qt places the second widget right after the first, so the pairs must be given in sequence,
    // each starting where the previous one ended.
    setTabOrder(DBGrid1, DBGrid2);
    setTabOrder(DBGrid2, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
}

// ---------------------------------------------------------------------------------------
// Behaviour

TF_BoletimAbateDetalhe::TF_BoletimAbateDetalhe(QObject* owner) : TCF_BoletimAbateDetalhe(owner) {
    // The base constructor has already built the controls. What follows creates the queries, then
    // hooks, bindings and signals, and ends with FormCreate, which needs the queries to exist.
    setObjectName(QStringLiteral("F_BoletimAbateDetalhe"));
    setWindowTitle(UI_TEXT("Detalhes Boletim Abate"));

    // Builds query, update object and data source as one set, assigned through references to the
    // members. Cached updates keep certificate changes in memory until they are applied, and the
    // update object supplies the SQL for applying them.
    const auto makeList = [this](db::Query*& q, db::DataSource*& ds, db::UpdateSql*& u, const QString& suffix, int tipo) {
        q = new db::Query(this);
        q->setObjectName(QStringLiteral("Q_Certificado") + suffix);
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setCachedUpdates(true);
        u = new db::UpdateSql(this);
        u->setObjectName(QStringLiteral("UPD_Certificado") + suffix);
        q->setUpdateObject(u);
        writeCertificateStatements(*q, *u, tipo);
        ds = new db::DataSource(this);
        ds->setObjectName(QStringLiteral("DS_Certificado") + suffix);
        ds->setDataSet(q);
    };
    // The numbers 1 and 0 must match those passed to certificateDefaults, or a new certificate
    // would be stored under the other list's type and appear there after reloading.
    makeList(Q_CertificadoII, DS_CertificadoII, UPD_CertificadoII, QStringLiteral("II"), 1);
    makeList(Q_CertificadoIV, DS_CertificadoIV, UPD_CertificadoIV, QStringLiteral("IV"), 0);
    // The open hooks format the credit column; the insert hooks fill in the fields the user does
    // not type.
    Q_CertificadoII->afterOpen = [this](db::Query& q) { Q_CertificadoIIAfterOpen(q); };
    Q_CertificadoIV->afterOpen = [this](db::Query& q) { Q_CertificadoIVAfterOpen(q); };
    Q_CertificadoII->afterInsert = [this](db::Query& q) { Q_CertificadoIIAfterInsert(q); };
    Q_CertificadoIV->afterInsert = [this](db::Query& q) { Q_CertificadoIVAfterInsert(q); };
    DBGrid1->setDataSource(DS_CertificadoII);
    DBGrid1->setColumns(certificateColumns());
    DBGrid2->setDataSource(DS_CertificadoIV);
    DBGrid2->setColumns(certificateColumns());
    wireTitleSort(DBGrid1);
    wireTitleSort(DBGrid2);

    // These two queries are only read, so they have no cached updates or update object. Their SQL
    // is set in FormCreate and their parameters on each show.
    Q_BoletimAnterior = new db::Query(this);
    Q_BoletimAnterior->setObjectName(QStringLiteral("Q_BoletimAnterior"));
    Q_BoletimAnterior->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Entradas = new db::Query(this);
    Q_Entradas->setObjectName(QStringLiteral("Q_Entradas"));
    Q_Entradas->setDatabaseName(QStringLiteral("Data_Base"));

    // The controls edit the browse screen's current bulletin.
    if (TF_BoletimAbate* b = qobject_cast<TF_BoletimAbate*>(owner)) {
        // Binding uses the owner itself, not the fallback in browse(), so this screen has to be
        // created with the browse screen as its owner. The edits then work directly on the browse
        // list's current row, with no copy in between.
        const struct {
            ui::DBEdit* edit;
            const char* field;
        } bound[] = {{DBEdit1, "QTDE_SAIDA_EMPE"},   {DBEdit2, "DESCRICAO_SAIDA1"}, {DBEdit3, "QUANTIDADE_SAIDA1"},
                     {DBEdit4, "DESCRICAO_SAIDA2"}, {DBEdit5, "QUANTIDADE_SAIDA2"}};
        for (const auto& e : bound) {
            e.edit->setDataSource(b->DS_MainTable);
            e.edit->setDataField(QString::fromLatin1(e.field));
        }
        DBText1->setDataSource(b->DS_MainTable);
        DBText1->setDataField(QStringLiteral("SALDO_PROXIMO_BOLETIM"));
    }
    // Exits are counts of heads; a refusal names the edit by what the screen shows beside it.
    const struct {
        ui::DBEdit* edit;
        const char* caption;
        bool count;
    } typed[] = {{DBEdit1, QT_TRANSLATE_NOOP("TF_BoletimAbateDetalhe", "Saídas em Pé"), true},
                 {DBEdit2, QT_TRANSLATE_NOOP("TF_BoletimAbateDetalhe", "Descrição da saída 1"), false},
                 {DBEdit3, QT_TRANSLATE_NOOP("TF_BoletimAbateDetalhe", "Quantidade da saída 1"), true},
                 {DBEdit4, QT_TRANSLATE_NOOP("TF_BoletimAbateDetalhe", "Descrição da saída 2"), false},
                 {DBEdit5, QT_TRANSLATE_NOOP("TF_BoletimAbateDetalhe", "Quantidade da saída 2"), true}};
    for (const auto& t : typed) {
        // The table holds source texts that QT_TRANSLATE_NOOP merely marked, so the translation is
        // looked up here, under the same context name.
        t.edit->setCaption(QCoreApplication::translate("TF_BoletimAbateDetalhe", t.caption));
        // The three quantities accept whole counts; the two descriptions stay free text.
        if (t.count) t.edit->setInputRule(ui::InputRule::WholeCount);
    }

    // Each quantity edit recomputes on entering and on leaving.
    for (auto [e, handler] : {std::pair{DBEdit1, &TF_BoletimAbateDetalhe::DBEdit1Enter},
                              std::pair{DBEdit3, &TF_BoletimAbateDetalhe::DBEdit3Enter},
                              std::pair{DBEdit5, &TF_BoletimAbateDetalhe::DBEdit5Enter}}) {
        // Entering brings the balance up to date before typing starts, and leaving takes in the
        // number just typed. Both signals use one handler because the calculation does not depend
        // on which edit raised it.
        ui::on(e, &ui::DBEdit::entered, this, handler);
        ui::on(e, &ui::DBEdit::exited, this, handler);
    }
    ui::on(SpeedButton4, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton4Click);
    ui::on(SpeedButton5, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton5Click);
    ui::on(SpeedButton6, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton6Click);
    ui::on(SpeedButton2, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton2Click);
    ui::on(SpeedButton3, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton3Click);
    ui::on(SpeedButton7, &QAbstractButton::clicked, this, &TF_BoletimAbateDetalhe::SpeedButton7Click);
    ui::on(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::on(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { DBGrid2DblClick(); });

    FormCreate();
}

TF_BoletimAbateDetalhe::~TF_BoletimAbateDetalhe() { FormDestroy(); }

TF_BoletimAbate* TF_BoletimAbateDetalhe::browse() const {
    // Prefers the real owner and falls back to the global pointer when the owner is of another
    // type. The result can still be null, so callers must test it.
    if (auto* b = qobject_cast<TF_BoletimAbate*>(owner())) return b;
    return F_BoletimAbate;
}

db::Query& TF_BoletimAbateDetalhe::bulletinList() const {
    // The list this screen was given takes precedence over the browse screen's own. Since a
    // reference cannot be null, a missing browse screen is reported by an exception.
    if (MainTable) return *MainTable;
    TF_BoletimAbate* b = browse();
    if (!b) throw core::Error(tr("Boletim Abate: tela principal não encontrada"));
    return *b->MainTable;
}

void TF_BoletimAbateDetalhe::FormCreate() {
    TCF_BoletimAbateDetalhe::FormCreate();
    // Keyboard entry starts in the certificate grid, which also heads the tab order set up in the
    // layout.
    FirstTabField = DBGrid1;
    F_BoletimAbateCertificadoII = new TF_BoletimAbateCertificadoII(this);
    F_BoletimAbateCertificadoIV = new TF_BoletimAbateCertificadoIV(this);
    // Setting the SQL once is enough for the screen's lifetime; each show only changes parameters
    // and reopens.
    Q_BoletimAnterior->sql().setLines(bulletincore::previousBulletinStatement());
    Q_Entradas->sql().setLines(bulletincore::entriesStatement());
}

void TF_BoletimAbateDetalhe::FormDestroy() {
    // Runs from this class's destructor, before Qt deletes the child queries, so the certificate
    // screens go while the lists they edit still exist.
    delete F_BoletimAbateCertificadoII;
    F_BoletimAbateCertificadoII = nullptr;
    delete F_BoletimAbateCertificadoIV;
    F_BoletimAbateCertificadoIV = nullptr;
}

void TF_BoletimAbateDetalhe::FormShow() {
    TCF_BoletimAbateDetalhe::FormShow();
    // A certificate is added with the right to insert and removed with the right to delete.
    for (ui::ToolButton* add : {SpeedButton4, SpeedButton2}) add->setEnabled(!NO_Insert);
    // Rights are applied on every show, to both lists alike, so the two grids cannot differ in
    // what the user may do.
    for (ui::ToolButton* remove : {SpeedButton6, SpeedButton7}) remove->setEnabled(!NO_Delete);
    // The previous bulletin's totals are still in these members when the screen is shown again.
    // SubtotalSaidas in particular is added to further down and would grow with each show without
    // this reset.
    SubtotalEntradas = 0;
    SubtotalSaidas = 0;
    QtdeAbatida = 0;
    PrimeiroBoletim = false;

    TF_BoletimAbate* b = browse();
    if (!b) throw core::Error(tr("Boletim Abate: tela principal não encontrada"));
    db::Query& bulletin = bulletinList();
    // Taken once and used for the entries query and both slaughter totals, so all the figures
    // belong to the same company, day and species group.
    const bulletincore::EntryListParams p = b->entryListParams();
    const QVariant id = bulletin.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).value();

    for (db::Query* certs : {Q_CertificadoII, Q_CertificadoIV}) {
        // Each list is closed before its parameter changes and then reopened; otherwise it would
        // go on showing the certificates of the bulletin seen before.
        certs->close();
        certs->paramByName(QStringLiteral("BOLETIM_ABATE")).setAsFloat(id.toDouble());
        certs->open();
    }

    Q_Entradas->close();
    bulletincore::setEntriesParams(*Q_Entradas, p);
    Q_Entradas->open();

    const double numero = bulletin.fieldByName(QStringLiteral("NUMERO")).asFloat();
    // Number 1 or below means there is no earlier bulletin to carry a balance from, so the lookup
    // is skipped and the opening quantity is 0.
    if (numero <= 1) {
        lblQuantidadeAnterior->setText(kWhole);
        // The previous number is not looked up; a number from another bulletin must not linger.
        lblSaldoAnterior->setText(QStringLiteral("-"));
        PrimeiroBoletim = true;
    } else {
        openPreviousBulletin(bulletin);
        lblSaldoAnterior->setText(whole(Q_BoletimAnterior->fieldByName(QStringLiteral("NUMERO")).asFloat()));
        const db::Field& saldo = Q_BoletimAnterior->fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM"));
        if (!saldo.isNull()) lblQuantidadeAnterior->setText(whole(saldo.asFloat()));
    }

    const double total = Q_Entradas->fieldByName(QStringLiteral("QTDE_TOTAL")).asFloat();
    lblEntradaMesmaUF->setText(whole(Q_Entradas->fieldByName(QStringLiteral("QTDE_DENTRO")).asFloat()));
    lblEntradaOutrasUF->setText(whole(Q_Entradas->fieldByName(QStringLiteral("QTDE_FORA")).asFloat()));
    lblEntradaSoma->setText(whole(total));

    // This is line C, the heads available. With 10 carried over and 50 entered it is 60; for a
    // first bulletin, or when no earlier one is found, nothing is carried and C equals the
    // entries, 50.
    if (PrimeiroBoletim) {
        SubtotalEntradas = total;
    } else {
        const bool found = Q_BoletimAnterior->isActive() && !Q_BoletimAnterior->isEmpty();
        SubtotalEntradas =
            total + (found ? Q_BoletimAnterior->fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).asFloat() : 0.0);
    }
    lblEntradaSubtotal->setText(whole(SubtotalEntradas));

    // The browse screen deletes both entry lists when it closes, so they are checked before being
    // dereferenced.
    if (!b->Q_MesmaUF || !b->Q_OutrasUF) throw core::Error(tr("Boletim Abate: a tela principal foi fechada"));
    // The slaughtered heads are the sum of the two lists, same state and other states: 25 and 15
    // give 40. The total is kept in a member so that later recalculations need no further query.
    QtdeAbatida = bulletincore::openAndReadTotalAbatido(*b->Q_MesmaUF, p) + bulletincore::openAndReadTotalAbatido(*b->Q_OutrasUF, p);
    lblSaidaAbates->setText(whole(QtdeAbatida));
    // Holds the slaughter alone at this point; recomputeExits later replaces it with the full
    // total of exits. The balance below uses the local sum instead.
    SubtotalSaidas += QtdeAbatida;

    // This is line D. With 5 heads leaving on foot, 40 slaughtered and nothing in the two free
    // lines it is 45, and from an available 60 the balance written below is 15.
    const double exits = bulletin.fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).asFloat() + QtdeAbatida +
                         bulletin.fieldByName(QStringLiteral("QUANTIDADE_SAIDA1")).asFloat() +
                         bulletin.fieldByName(QStringLiteral("QUANTIDADE_SAIDA2")).asFloat();
    lblSaidasSoma->setText(whole(exits));
    // A field can be assigned only while the row is being edited. The state is tested because the
    // row may already be in editing, and editing must not be started twice.
    if (bulletin.state() == db::Query::State::Browse) bulletin.edit();
    bulletin.fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).setAsFloat(SubtotalEntradas - exits);
}

void TF_BoletimAbateDetalhe::openPreviousBulletin(db::Query& bulletin) {
    bulletincore::openPreviousBulletin(*Q_BoletimAnterior, bulletin);
}

void TF_BoletimAbateDetalhe::FormClose(ui::CloseAction& action) {
    // The balance recomputed on show is not the clerk's change: with nothing typed, closing
    // leaves the stored bulletin as it is and asks nothing.
    db::Query* bulletin = MainTable;
    // The quiet exit applies only to a row in editing, by a user with the right to update, with no
    // changes still waiting to be applied. Every other case goes to the base class's closing at
    // the end.
    if (bulletin && !NO_Update && bulletin->state() == db::Query::State::Edit && !bulletin->updatesPending()) {
        ExecutaOnExit();
        // Null and invalid values become an empty text, so a null description equals an empty one.
        // A null quantity that became 0 does differ, as empty text against "0", and counts as
        // typed.
        const auto text = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
        bool typed = false;
        // Lists the five fields the clerk can type. The balance is left out because FormShow
        // itself writes it, which would make every visit look like a change; a new editable field
        // has to be added here or its changes would be dropped on closing.
        for (const char* name : {"QTDE_SAIDA_EMPE", "DESCRICAO_SAIDA1", "QUANTIDADE_SAIDA1", "DESCRICAO_SAIDA2",
                                 "QUANTIDADE_SAIDA2"}) {
            const db::Field& f = bulletin->fieldByName(QString::fromLatin1(name));
            typed = typed || text(f.value()) != text(f.oldValue());
        }
        if (!typed) {
            // Discards the recalculated balance and takes the row out of editing. Returning here
            // skips the base class's closing, and the requested close action stays as it came in.
            bulletin->cancel();
            return;
        }
    }
    TCF_BoletimAbateDetalhe::FormClose(action);
}

void TF_BoletimAbateDetalhe::recomputeExits() {
    db::Query& bulletin = bulletinList();
    // Adds up the whole of line D afresh instead of adjusting the old total, so repeated calls
    // give the same result. With 60 available and 40 slaughtered, raising the exits on foot from 5
    // to 8 moves the total from 45 to 48 and the balance from 15 to 12.
    SubtotalSaidas = bulletin.fieldByName(QStringLiteral("QTDE_SAIDA_EMPE")).asFloat() + QtdeAbatida +
                     bulletin.fieldByName(QStringLiteral("QUANTIDADE_SAIDA1")).asFloat() +
                     bulletin.fieldByName(QStringLiteral("QUANTIDADE_SAIDA2")).asFloat();
    lblSaidasSoma->setText(whole(SubtotalSaidas));
    if (bulletin.state() == db::Query::State::Browse) bulletin.edit();
    // Relies on SubtotalEntradas and QtdeAbatida as left by FormShow, so this method is valid only
    // after the screen has been shown. Writing the field also updates the bound balance text.
    bulletin.fieldByName(QStringLiteral("SALDO_PROXIMO_BOLETIM")).setAsFloat(SubtotalEntradas - SubtotalSaidas);
}

void TF_BoletimAbateDetalhe::DBEdit1Enter() { recomputeExits(); }
void TF_BoletimAbateDetalhe::DBEdit3Enter() { recomputeExits(); }
void TF_BoletimAbateDetalhe::DBEdit5Enter() { recomputeExits(); }

void TF_BoletimAbateDetalhe::Q_CertificadoIIAfterOpen(db::Query& q) {
    // Applied on each opening, when the field is available. The format keeps one digit before the
    // decimal mark and two after it, so a zero credit is still visible.
    q.fieldByName(QStringLiteral("VALOR_CREDITO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_BoletimAbateDetalhe::Q_CertificadoIVAfterOpen(db::Query& q) {
    q.fieldByName(QStringLiteral("VALOR_CREDITO")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_BoletimAbateDetalhe::certificateDefaults(db::Query& q, int tipo) {
    // The key is fetched first because this is the step that can fail; the exception then reaches
    // openingCertificate, which cancels the new row. A sequence value already drawn is not given
    // back if the user abandons the certificate.
    q.fieldByName(QStringLiteral("ID_BOLETIM_ABATE_CERTIFICADO"))
        .setAsFloat(NextSequenceValue(QStringLiteral("KAVRO_PEC.SQ_BOLETIM_ABATE_CERTIFICADO")));
    TF_BoletimAbate* b = browse();
    // Links the certificate to the browse screen's current bulletin. Without a browse screen the
    // link stays null.
    q.fieldByName(QStringLiteral("ID_BOLETIM_ABATE"))
        .setValue(b ? b->MainTable->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).value() : QVariant());
    // Decides which of the two lists selects this certificate when it is next read.
    q.fieldByName(QStringLiteral("TIPO")).setAsInteger(tipo);
}

void TF_BoletimAbateDetalhe::Q_CertificadoIIAfterInsert(db::Query& q) { certificateDefaults(q, 1); }
void TF_BoletimAbateDetalhe::Q_CertificadoIVAfterInsert(db::Query& q) { certificateDefaults(q, 0); }

void TF_BoletimAbateDetalhe::SpeedButton4Click() {
    // Inserting the row triggers the after-insert hook, so the defaults are filled in while this
    // call is running; that is why the whole call is wrapped by the cleanup.
    openingCertificate(*Q_CertificadoII, [this] { F_BoletimAbateCertificadoII->NovoRegistro(Q_CertificadoII); });
}

void TF_BoletimAbateDetalhe::SpeedButton5Click() {
    // A change goes through the same wrapper, but an error here finds the row in editing, not
    // insertion, and so leaves it to the certificate screen.
    openingCertificate(*Q_CertificadoII, [this] { F_BoletimAbateCertificadoII->AlteraRegistro(Q_CertificadoII); });
}

void TF_BoletimAbateDetalhe::SpeedButton6Click() {
    // No wrapper is needed, because a removal does not insert a row that could be left behind
    // empty.
    F_BoletimAbateCertificadoII->ExcluiRegistro(Q_CertificadoII, true, ui::ModalResult::Yes);
}

void TF_BoletimAbateDetalhe::SpeedButton2Click() {
    // List IV repeats the pattern of list II with its own query and certificate screen; the two
    // lists must not be crossed, since the type is set by the query's insert hook.
    openingCertificate(*Q_CertificadoIV, [this] { F_BoletimAbateCertificadoIV->NovoRegistro(Q_CertificadoIV); });
}

void TF_BoletimAbateDetalhe::SpeedButton3Click() {
    openingCertificate(*Q_CertificadoIV, [this] { F_BoletimAbateCertificadoIV->AlteraRegistro(Q_CertificadoIV); });
}

void TF_BoletimAbateDetalhe::SpeedButton7Click() {
    F_BoletimAbateCertificadoIV->ExcluiRegistro(Q_CertificadoIV, true, ui::ModalResult::Yes);
}

// A double click edits like the grid's edit button, and not while that button is off.
void TF_BoletimAbateDetalhe::DBGrid1DblClick() {
    if (SpeedButton5->isEnabled()) SpeedButton5Click();
}

void TF_BoletimAbateDetalhe::DBGrid2DblClick() {
    // The same rule for list IV, whose edit button is SpeedButton3.
    if (SpeedButton3->isEnabled()) SpeedButton3Click();
}
