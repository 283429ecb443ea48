/*
 * Runs modal search dialogs over a query and returns one value of the chosen row, or an invalid
 * QVariant on cancel. The base builds the frame: a query feeding a read-only grid through a data
 * source, the buttons and a popup menu. Generations 2 and 5 wrap the caller's SQL between marker
 * lines, which Search and a title click later find to replace the WHERE or ORDER BY part.
 * Generation 1 keeps the statement it was given and changes just its WordSearch parameter, sorting
 * through toggleSortByTitle. The row is read before the query closes, so the value outlives the
 * dialog.
 */
#include "framework/pesquisaglobal.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/titlesort.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/lang.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

// The hourglass until the query has reopened, also on error.
struct Hourglass {
    // Qt keeps override cursors on a stack, so each push needs exactly one restore; copying is
    // deleted because a copy would restore a second time.
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Closes a query however the dialog ends.
struct CloseAfter {
    // Not owned: the query must be non-null and outlive this object.
    db::Query* q;
    ~CloseAfter() { q->close(); }
};

// Makes a field name usable as a quoted SQL identifier by doubling inner quotes: A"B becomes
// "A""B". Search and both title-click sorts build their statements with it.
QString quotedName(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

bool isRowId(const QString& name) { return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0; }

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);  // the dialog handles Enter itself
    return b;
}

// Reads a field of the current row by its position counted from 1, so position 1 is field(0). A
// closed or empty query, or a position outside 1 to fieldCount(), gives an invalid QVariant, the
// same result as a cancelled dialog.
QVariant valueOfField(db::Query* q, int position) {
    if (!q->isActive() || q->isEmpty() || position < 1 || position > q->fieldCount()) return {};
    return q->field(position - 1).value();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared frame

TPesquisaGlobalBase::TPesquisaGlobalBase(QObject* owner, const QString& searchItemCaption) : ui::Form(owner) {
    setWindowTitle(UI_TEXT("Pesquisa "));
    resize(620, 420);

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    // Query, DataSource1 and DBGrid1 form one chain, so the handlers work on the query alone and
    // the grid follows it.
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    static_cast<QFrame*>(Panel1)->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    // Left empty here: each derived constructor installs its own grid layout in this area and
    // places its search controls there.
    searchArea_ = new QWidget(Panel1);
    panelLayout->addWidget(searchArea_);
    // Belongs to no layout yet. The derived constructor adds it to its grid, which also moves it
    // into the search area; a new derived form that skips this leaves the edit unplaced over the
    // panel.
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    outer->addWidget(Panel1);

    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    outer->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    B_Tabela = button(QStringLiteral("B_Tabela"), UI_TEXT("&Tabela"), this);
    B_Tabela->setVisible(false);
    B_OK = button(QStringLiteral("B_OK"), UI_TEXT("&OK"), this);
    B_Cancela = button(QStringLiteral("B_Cancela"), UI_TEXT("&Cancela"), this);
    buttons->addWidget(B_Tabela);
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    outer->addLayout(buttons);

    PopupMenu1 = new ui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), searchItemCaption, QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), UI_TEXT("OK"), QKeySequence(Qt::Key_Return), B_OK);
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), UI_TEXT("Cancela"), QKeySequence(Qt::Key_Escape),
                                   B_Cancela);
    PopupMenu1->attachTo(this);
    PopupMenu1->attachTo(DBGrid1);

    ui::on(B_OK, &QAbstractButton::clicked, this, &TPesquisaGlobalBase::B_OKClick);
    ui::on(B_Cancela, &QAbstractButton::clicked, this, &TPesquisaGlobalBase::B_CancelaClick);
    ui::on(DBGrid1, &QAbstractItemView::doubleClicked, this, &TPesquisaGlobalBase::DBGrid1DblClick);
}

void TPesquisaGlobalBase::B_OKClick() { setModalResult(ui::ModalResult::Ok); }
void TPesquisaGlobalBase::B_CancelaClick() { setModalResult(ui::ModalResult::Cancel); }
// A double click on a row counts as OK, since the grid's current row is the one the result is read
// from.
void TPesquisaGlobalBase::DBGrid1DblClick() { setModalResult(ui::ModalResult::Ok); }

// ---------------------------------------------------------------------------------------
// Generations 2 and 5

TPesquisaGlobalWord::TPesquisaGlobalWord(QObject* owner, int generation, const QStringList& operators,
                                         const QString& searchCaption, const QString& localizarCaption)
    : TPesquisaGlobalBase(owner, searchCaption), generation_(generation) {
    // Laid out as a row with field, operator, search text and button, and below it the case choice
    // spanning all four columns. Column 2, the text, takes the spare width.
    auto* grid = new QGridLayout(searchArea());
    grid->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(searchArea());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    ComboBox2 = new QComboBox(searchArea());
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The order matters to callers: openWith picks the default operator by its position in this
    // list, and the two generations pass different orders.
    ComboBox2->addItems(operators);
    ui::translateItems(ComboBox2);
    searchButton_ = button(QString(), searchCaption, searchArea());
    grid->addWidget(ComboBox1, 0, 0);
    grid->addWidget(ComboBox2, 0, 1);
    grid->addWidget(Word_Search, 0, 2);
    grid->addWidget(searchButton_, 0, 3);
    grid->setColumnStretch(2, 1);
    auto* cases = new QHBoxLayout;
    // The three radio buttons exclude each other because they share one parent widget; giving one
    // another parent would let two be checked, and Search tests them in turn.
    RadioMaiuscula = new QRadioButton(UI_TEXT("&Maiúsculas"), searchArea());
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(UI_TEXT("Mi&núsculas"), searchArea());
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(UI_TEXT("&Idêntico"), searchArea());
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    cases->addStretch();
    grid->addLayout(cases, 1, 0, 1, 4);

    Pesquisar1->setButton(searchButton_);
    PopupMenu2 = new ui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 =
        PopupMenu2->addItem(QStringLiteral("Localizar1"), localizarCaption, QKeySequence(Qt::Key_Return), searchButton_);
    PopupMenu2->attachTo(Word_Search);

    ui::on(searchButton_, &QAbstractButton::clicked, this, &TPesquisaGlobalWord::Search);
    // Moves the focus to the grid so that a found row can be picked from the keyboard; the search
    // itself hangs on searchButton_.
    ui::on(Localizar1, &ui::MenuItem::clicked, this, [this] { DBGrid1->setFocus(); });
    ui::on(DBGrid1, &ui::DBGrid::titleClicked, this, &TPesquisaGlobalWord::DBGrid1TitleClick);
    // openWith takes ROWID out of the field choice for this generation too, so it can be neither
    // seen nor searched, yet ResultField may still point to it.
    if (generation_ == 5) {
        // ROWID may be returned but is never shown.
        Query->beforeOpen = [](db::Query& q) { q.fieldSettings(QStringLiteral("ROWID")).visible = false; };
    }
}

// Turns an operator word and the typed text into the right-hand side of a WHERE condition. The
// text goes out through `bound`, which may be null, and is not put into the SQL. "Contendo" with "
// silva " gives LIKE :WordSearch and %silva%; "Iniciado" gives silva% and "Finalizado" %silva.
// Comparison signs keep the trimmed text as it is, and an unknown operator throws before `bound`
// is written.
QString TPesquisaGlobalWord::Predicado(const QString& operador, const QString& valor, QString* bound) {
    const QString v = valor.trimmed();
    QString value = v;
    QString text;
    if (operador == QLatin1String("Contendo")) {
        text = QStringLiteral("LIKE :WordSearch");
        value = u'%' + v + u'%';
    } else if (operador == QLatin1String("Iniciado")) {
        text = QStringLiteral("LIKE :WordSearch");
        value = v + u'%';
    } else if (operador == QLatin1String("Finalizado")) {
        text = QStringLiteral("LIKE :WordSearch");
        value = u'%' + v;
    } else if (QStringList{QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<>")}
                   .contains(operador)) {
        text = operador + QStringLiteral(" :WordSearch");
    } else {
        throw core::Error(tr("Operador desconhecido: %1").arg(operador));
    }
    if (bound) *bound = value;
    return text;
}

// Opens the statement, prepares the search controls, shows the dialog and returns field
// ResultField of the chosen row. ResultField, DefaultField and DefaultOperator count from 1.
QVariant TPesquisaGlobalWord::openWith(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                       pgStyle Style, const QString& OrderField) {
    Query->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"), kWhereMarker, kOrderByMarker};
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedName(OrderField.trimmed());
    Query->sql().setLines(lines);
    // Declared before the open so that a failing open, a cancel and a normal return all close the
    // query.
    CloseAfter closeAfter{Query};
    Query->open();

    const bool word = Style == pgWordSearch;
    Panel1->setVisible(word);
    searchButton_->setVisible(word);
    Pesquisar1->setEnabled(word);
    if (word) {
        ComboBox1->clear();
        // The names come from the open query, so this has to follow open().
        ComboBox1->addItems(Query->fieldNames());
        // An index of -1, from a DefaultField of 0, leaves no field selected.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // The same number means different operators per generation: 1 is "Iniciado" in generation
        // 5 and "Contendo" in generation 2.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        if (generation_ == 5) {
            // Runs after the default was chosen, so DefaultField counts ROWID as well. With ROWID,
            // CODE, NAME and DefaultField 3, NAME is selected at index 2 and stays selected when
            // it moves to index 1. Going backwards keeps a removal from shifting entries not yet
            // checked.
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (isRowId(ComboBox1->itemText(i))) ComboBox1->removeItem(i);
        }
    }
    // formShow reads this to place the focus, so it must be set before showModal.
    openedForWordSearch_ = word;

    if (showModal() != ui::ModalResult::Ok) return {};
    // The value is taken before closeAfter closes the query, because the return value is built
    // before locals are destroyed.
    return valueOfField(Query, ResultField);
}

void TPesquisaGlobalWord::formShow() {
    if (generation_ == 5) {
        if (openedForWordSearch_) {
            Word_Search->setFocus();
            // The text of an earlier search is not cleared on opening; selecting it lets new
            // typing replace it.
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    } else if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) {
        Word_Search->setFocus();
    }
}

// Replaces the WHERE part with one built from the controls and reopens the query. The ordering
// after its marker stays, so a search keeps the sort picked by a title click.
void TPesquisaGlobalWord::Search() {
    Hourglass hourglass;
    QStringList lines = Query->sql().lines();
    const int w = lastMarkerLine(lines, kWhereMarker);
    const int o = lastMarkerLine(lines, kOrderByMarker);
    // Both markers must be there, WHERE first; a missing order marker gives -1 and is caught by o
    // < w.
    if (w < 0 || o < w) throw core::Error(QStringLiteral("Pesquisa: the statement lost its marker lines"));
    // Drops the WHERE marker and any condition of an earlier search, up to but not including the
    // order marker. With w = 3, the first search has o = 4 and removes one line, the second has o
    // = 5 and removes two, so conditions do not pile up.
    lines.erase(lines.begin() + w, lines.begin() + o);
    QString typed = Word_Search->text();
    QString column = quotedName(ComboBox1->currentText());
    // Column and typed text must be folded the same way, or they would not match; with
    // RadioIdentico both stay as they are.
    if (RadioMaiuscula->isChecked()) {
        column = QStringLiteral("Upper(") + column + u')';
        typed = core::upperCase(typed);
    } else if (RadioMinuscula->isChecked()) {
        column = QStringLiteral("Lower(") + column + u')';
        typed = core::lowerCase(typed);
    }
    QString value;
    // Predicado compares with the Portuguese source words, so it gets the item's source and not
    // the text displayed in the combo box.
    const QString predicate = Predicado(ui::itemSource(ComboBox2, ComboBox2->currentIndex()), typed, &value);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, QStringLiteral("WHERE ") + column + u' ' + predicate);
    Query->sql().setLines(lines);
    // Has to come after setLines: the parameter enters the statement with the WHERE line, and
    // openWith adds none.
    db::Param& p = Query->paramByName(QStringLiteral("WordSearch"));
    p.setDataType(db::ParamType::String);
    p.setAsString(value);
    Query->open();
    // In generation 5 a single hit is accepted at once, and openWith returns its value without a
    // further click. Several hits put the cursor on the first; no hit leaves the dialog open for
    // another try.
    if (generation_ == 5) {
        if (Query->recordCount() == 1)
            setModalResult(ui::ModalResult::Ok);
        else if (Query->recordCount() > 1)
            Query->first();
    }
}

// Replaces everything from the order marker on with an ascending sort by the clicked column. The
// WHERE part stands before that marker and survives, and clicking the same title again gives the
// same statement.
void TPesquisaGlobalWord::DBGrid1TitleClick(int column) {
    Hourglass hourglass;
    QStringList lines = Query->sql().lines();
    const int o = lastMarkerLine(lines, kOrderByMarker);
    if (o < 0) throw core::Error(QStringLiteral("Pesquisa: the statement lost its marker lines"));
    lines.erase(lines.begin() + o, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedName(DBGrid1->fieldNameOf(column));
    Query->sql().setLines(lines);  // the search value is kept by name
    Query->open();
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QObject* owner)
    : TPesquisaGlobalWord(owner, 5,
                          {UI_TEXT("Iniciado"), UI_TEXT("Finalizado"), UI_TEXT("Contendo"),
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<>")},
                          UI_TEXT("&Localizar"), UI_TEXT("Localizar")) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    // B_Localiza is another name for searchButton_, not a second button, so what is set here also
    // applies to the shared code.
    B_Localiza = searchButton_;
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    B_Localiza->setToolTip(UI_TEXT("Localiza um registro"));
    // Matches the empty edit at the start; textChanged then follows the text. Blanks alone count
    // as text here, although Predicado trims them away.
    B_Localiza->setEnabled(false);
    ui::on(Word_Search, &QLineEdit::textChanged, this,
           [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    return openWith(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QObject* owner)
    : TPesquisaGlobalWord(owner, 2,
                          {UI_TEXT("Contendo"), UI_TEXT("Iniciado"), UI_TEXT("Finalizado"),
                           QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                           QStringLiteral(">="), QStringLiteral("<>")},
                          UI_TEXT("&Pesquisar"), UI_TEXT("&Localizar")) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    B_Pesquisa = searchButton_;
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
}

// Passes no order field, so the rows have no outer ORDER BY until a title is clicked.
QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
    return openWith(SQL, ResultField, DefaultField, DefaultOperator, Style, QString());
}

// ---------------------------------------------------------------------------------------
// Generation 1

TF_PesquisaGlobal::TF_PesquisaGlobal(QObject* owner) : TPesquisaGlobalBase(owner, UI_TEXT("&Pesquisar")) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    auto* grid = new QGridLayout(searchArea());
    grid->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(UI_TEXT("Modo de Pesquisa:"), searchArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    // Each entry holds a reference to the member pointer, so the loop below assigns RadioButton1
    // to RadioButton3 themselves. They are unusable before it has run.
    const struct {
        QRadioButton*& radio;
        const char* name;
        const char* caption;
        const char* hint;
    } options[] = {
        {RadioButton1, "RadioButton1", QT_TR_NOOP("Conteúdo"), QT_TR_NOOP("Considera o conteúdo do campo para executar a pesquisa")},
        {RadioButton2, "RadioButton2", QT_TR_NOOP("Iniciado por"), QT_TR_NOOP("Considera o início do campo para executar a pesquisa")},
        {RadioButton3, "RadioButton3", QT_TR_NOOP("Finalizado por"), QT_TR_NOOP("Considera o final do campo para executar a pesquisa")},
    };
    auto* modes = new QHBoxLayout;
    modes->addWidget(Label1);
    for (const auto& o : options) {
        o.radio = new QRadioButton(QString::fromUtf8(o.caption), searchArea());
        o.radio->setObjectName(QString::fromLatin1(o.name));
        o.radio->setToolTip(QString::fromUtf8(o.hint));
        modes->addWidget(o.radio);
    }
    modes->addStretch();
    RadioButton1->setChecked(true);
    Word_Search->setText(QStringLiteral("%"));
    B_Pesquisa = button(QStringLiteral("B_Pesquisa"), UI_TEXT("&Pesquisar"), searchArea());
    grid->addLayout(modes, 0, 0, 1, 2);
    grid->addWidget(Word_Search, 1, 0);
    grid->addWidget(B_Pesquisa, 1, 1);

    Pesquisar1->setButton(B_Pesquisa);
    PopupMenu2 = new ui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 =
        PopupMenu2->addItem(QStringLiteral("Pesquisar2"), UI_TEXT("&Localizar"), QKeySequence(Qt::Key_Return),
                            B_Pesquisa);
    PopupMenu2->attachTo(Panel1);

    ui::on(B_Pesquisa, &QAbstractButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::on(Pesquisar2, &ui::MenuItem::clicked, this, [this] { DBGrid1->setFocus(); });
    ui::on(DBGrid1, &ui::DBGrid::titleClicked, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
}

// Puts the typed text, trimmed, upper-cased and with wildcards for the chosen mode, into the
// WordSearch parameter: "silva" becomes %SILVA%, SILVA% or %SILVA. The statement is not touched,
// so it has to bring its own comparison with upper-case text; without such a parameter nothing
// happens.
void TF_PesquisaGlobal::setWordSearchParameter() {
    const QString typed = core::upperCase(Word_Search->text().trimmed());
    QString value = typed;
    if (RadioButton1->isChecked())
        value = u'%' + typed + u'%';
    else if (RadioButton2->isChecked())
        value = typed + u'%';
    else if (RadioButton3->isChecked())
        value = u'%' + typed;
    if (db::Param* p = Query->params().findParam(QStringLiteral("WordSearch"))) {
        p->setDataType(db::ParamType::String);
        p->setAsString(value);
    }
}

// The query is opened here and not in Open(), so the statement and the WordSearch flag must be set
// before the dialog is shown.
void TF_PesquisaGlobal::formShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        // Must precede the open below. The edit was just cleared, so with RadioButton1 checked the
        // first run uses %%.
        setWordSearchParameter();
    } else {
        Panel1->hide();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    setWordSearchParameter();
    Query->close();
    Query->open();
}

// Shows the dialog, whose formShow opens the query, and on OK copies the whole current row into
// Results before the query closes. GetResults can then be asked for further fields afterwards. A
// cancel returns before Results is touched.
QVariant TF_PesquisaGlobal::Open() {
    CloseAfter closeAfter{Query};
    if (showModal() != ui::ModalResult::Ok) return {};
    Results.clear();
    if (Query->isActive() && !Query->isEmpty())
        for (int i = 0; i < Query->fieldCount(); ++i) Results << Query->field(i).value();
    return valueOfField(Query, ResultField);
}

// Counts from 1 like ResultField: GetResults(1) is Results[0], and an index out of range gives an
// invalid QVariant.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > Results.size()) return {};
    return Results[index - 1];
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) { toggleSortByTitle(DBGrid1, column); }

// Sorts a grid by rewriting its statement's text, for queries without marker lines. It splits the
// text into base, filter and ordering, puts them together with the new ordering and reopens. The
// first click on a column sorts ascending, the next descending, then ascending again.
void toggleSortByTitle(ui::DBGrid* grid, int column) {
    db::Query* q = grid ? grid->dataSet() : nullptr;
    if (!q) return;  // only grids over a query are sorted
    Hourglass hourglass;
    const QStringList oldLines = q->sql().lines();
    // A copy taken before the text changes, so the values can be given back to the new statement
    // and, after an error, to the old one.
    const db::Params saved = q->params();
    // The statement as one text, each line ended by a line break.
    const QString text = oldLines.join(u'\n') + u'\n';
    // Used just to find the keywords; the parts are cut from `text`, which keeps the case of names
    // and literals.
    const QString lower = text.toLower();
    const int end = static_cast<int>(text.size()) - 1;  // less the final line break
    const int where = static_cast<int>(lower.indexOf(QLatin1String("where")));
    const int orderBy = static_cast<int>(lower.indexOf(QLatin1String("order by")));
    // The base ends at whichever keyword comes first, or at the end of the text if there is none.
    // In "select * from t where a = 1 order by b" where is at 16 and order by at 28, so the base
    // is the first 16 characters.
    int cut = end;
    if (where >= 0) cut = std::min(cut, where);
    if (orderBy >= 0) cut = std::min(cut, orderBy);
    const QString base = text.left(cut);
    QString filter;
    if (where >= 0) {
        // Skips the five letters of "where" and one separator. In the example the filter runs from
        // 22 to 28 and is "a = 1 ", trimmed when it is put back.
        const int from = where + 6;
        const int to = orderBy > where ? orderBy : end;
        // The max matters when the keyword ends the text: a negative length would make mid()
        // return the whole rest instead of nothing.
        filter = text.mid(from, std::max(0, to - from));
    }
    // Skips "order by" and one separator, 8 + 1 characters; in the example this leaves "b".
    const QString oldOrdering = orderBy >= 0 ? text.mid(orderBy + 9, std::max(0, end - (orderBy + 9))) : QString();

    const QString name = quotedName(grid->fieldNameOf(column));
    QString sorted = base;
    if (!filter.trimmed().isEmpty()) sorted += QStringLiteral(" where ") + filter.trimmed();
    if (oldOrdering != name) {
        // The direction is remembered in the statement itself, as the SQL comment written below.
        // An ascending order without that comment is not recognised and is sorted ascending first.
        // The spelling here and in the next statement must stay identical, or the toggle stops
        // working.
        const bool ascending = text.contains(QStringLiteral(" order by ") + name + QStringLiteral(" ASC /* ORDER ASC */"));
        sorted += QStringLiteral(" order by ") + name +
                  (ascending ? QStringLiteral(" DESC /* ORDER DESC */") : QStringLiteral(" ASC /* ORDER ASC */"));
    }
    q->sql().setText(sorted);
    q->params().assignValues(saved);
    try {
        q->close();
        q->open();
    } catch (const std::exception&) {
        ui::messageDlg(QCoreApplication::translate("TPesquisaGlobalBase", "Erro no filtro!"), ui::MsgType::Error, ui::MsgButton::Ok);
        // Puts back the old lines and values and reopens, so the grid shows its earlier rows after
        // a failed sort. An error from this second open goes on to the caller.
        q->sql().setLines(oldLines);
        q->params().assignValues(saved);
        q->open();
    }
}
