/*
 * Lets the user enter filter criteria in a modal dialog and turns them into the WHERE part of a
 * query. Filtro() is the way in: it notes the query's statement and parameters, shows the dialog,
 * has filtro::build() write the new lines, tries them on a separate query and then changes and
 * opens the caller's query. Until that trial has passed, the caller's statement stays untouched.
 * Criteria are rows of a table that the data-bound controls edit, and the handlers keep the two
 * value boxes in step with the operator of the current row.
 */
#include "framework/filtroglobal2.h"

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "framework/titlesort.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/lang.h"

// ---------------------------------------------------------------------------------------
// Building the clause

namespace filtro {

namespace {

// Tells how many values an operator takes: one, two joined by AND, a typed list, or none.
enum class Shape { Single, Between, List, Nothing };

// The signs in before and after are joined to the value before it is rendered, so they end up
// inside the quotes: INICIADO with AB gives LIKE 'AB%'. On a number field the sign makes the value
// fail the number test, so the LIKE operators are refused there.
struct Operator {
    const char* name;
    const char* sql;
    const char* before;  // pattern signs around the value
    const char* after;
    Shape shape;
};

// The names are screen texts (the list shows them translated); the rows keep the source text.
const Operator kOperators[] = {
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "IGUAL"), "=", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "DIFERENTE"), "<>", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "MAIOR"), ">", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "MAIOR IGUAL"), ">=", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "MENOR"), "<", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "MENOR IGUAL"), "<=", "", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "INICIADO"), "LIKE", "", "%", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "FINALIZADO"), "LIKE", "%", "", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "CONTENDO"), "LIKE", "%", "%", Shape::Single},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "ENTRE"), "BETWEEN", "", "", Shape::Between},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "DENTRO"), "IN", "", "", Shape::List},
    {QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "NULO"), "IS NULL", "", "", Shape::Nothing},
};

// Compares with the source names, case included, not with the translated ones. An unknown or empty
// name gives nullptr, which build() reports as an invalid criterion.
const Operator* findOperator(const QString& name) {
    for (const Operator& op : kOperators)
        if (name == QLatin1String(op.name)) return &op;
    return nullptr;
}

// Digits, at most one decimal point, an optional leading minus sign.
const QRegularExpression& numberPattern() {
    // Accepts 12, 12., 12.5, .5 and -3. The pattern itself is not anchored; callers match at an
    // offset and look at the captured length.
    static const QRegularExpression re(QStringLiteral("-?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)"));
    return re;
}

// The match has to cover the whole text: 12abc matches just its first 2 of 5 characters and is
// refused, and so is an empty value.
bool isNumber(const QString& v) {
    const auto m = numberPattern().match(v, 0, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() && m.capturedLength() == v.size();
}

// Doubles each single quote so that it stays part of the SQL literal: D'agua becomes 'D''agua'.
QString quoted(const QString& text) {
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Between double quotes the server takes the name exactly as written, upper and lower case
// included, so it has to be the field's own name and not what was typed.
QString quotedName(const QString& name) {
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

}  // namespace

QStringList operatorNames() {
    QStringList out;
    for (const Operator& op : kOperators) out << QString::fromLatin1(op.name);
    return out;
}

// Text is quoted, dates become a TO_DATE call, and the remaining kinds must be plain numbers.
// Numbers go into the statement without quotes, so the number test is what keeps other text out of
// it.
QString renderValue(const QString& value, db::FieldKind kind) {
    switch (kind) {
    case db::FieldKind::Text:
    case db::FieldKind::Memo:
        return quoted(value);
    case db::FieldKind::DateTime: {
        // One-digit days and months are accepted and padded: 5/3/2024 gives TO_DATE('05/03/2024',
        // 'DD-MM-YYYY'). Oracle lets the slashes stand for the dashes of the format. An empty text
        // or a day such as 31/2/2024 is invalid.
        const QDate d = QDate::fromString(value, QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) throw InvalidDate();
        return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    case db::FieldKind::Number:
    case db::FieldKind::Blob:
        break;
    }
    if (!isNumber(value)) throw InvalidCriterion();
    return value;
}

// Reads the typed list item by item and writes it anew, so nothing but quoted texts and numbers
// can reach the statement. For example 1,'a''b' becomes (1, 'a''b'). The kind of the field is not
// considered, so texts need their quotes.
QString renderList(const QString& typed) {
    QStringList items;
    const int n = static_cast<int>(typed.size());
    int i = 0;
    const auto skipBlanks = [&] {
        while (i < n && typed[i].isSpace()) ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= n) throw InvalidCriterion();  // an empty list or a trailing comma
        if (typed[i] == u'\'') {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (typed[i] == u'\'') {
                    // Two quotes in a row are one quote of the text, not its end. The text is
                    // collected with single quotes and quoted() doubles them again.
                    if (i + 1 < n && typed[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += typed[i++];
            }
            if (!closed) throw InvalidCriterion();
            items << quoted(text);
        } else {
            // Takes the longest number starting at i. Whatever follows it is judged by the comma
            // test below: 12abc stops at the a and is refused there.
            const auto m = numberPattern().match(typed, i, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch() || m.capturedLength() == 0) throw InvalidCriterion();
            items << m.captured();
            i += static_cast<int>(m.capturedLength());
        }
        skipBlanks();
        // The end of the text right after an item is the one regular way out of the loop.
        if (i >= n) break;
        if (typed[i] != u',') throw InvalidCriterion();
        ++i;
    }
    return u'(' + items.join(QStringLiteral(", ")) + u')';
}

FilteredStatement build(const QStringList& statement, const QList<Criterion>& criteria, db::Query& mainTable) {
    FilteredStatement out;
    out.work = statement;
    const int where = lastMarkerLine(out.work, kWhereMarker);
    const int orderBy = lastMarkerLine(out.work, kOrderByMarker);
    // A marker on the very first line counts as absent.
    if (orderBy > 0) {
        out.tail = out.work.mid(orderBy);
        out.work = out.work.mid(0, orderBy);
    }
    // The tail is already cut off here, so the size test ignores a where marker that stood behind
    // the order marker.
    if (where > 0 && where < out.work.size()) out.work = out.work.mid(0, where);

    // An invalid criterion is reported only after every row was written, as the server's test
    // would: an invalid date in a later row still has its own message.
    bool invalid = false;
    for (qsizetype row = 0; row < criteria.size(); ++row) {
        const Criterion& c = criteria[row];
        try {
            const Operator* op = findOperator(c.operador.trimmed());
            // Only a field of the main query can be named, and only by its own name.
            const db::Field* field = mainTable.findField(c.campo.trimmed());
            if (!op || !field) throw InvalidCriterion();
            const QString v1 = c.valor1.trimmed();
            QString value;
            switch (op->shape) {
            case Shape::Single:
                // The signs are added before rendering so that they fall inside the quotes of the
                // literal.
                value = renderValue(QLatin1String(op->before) + v1 + QLatin1String(op->after), field->kind());
                break;
            case Shape::Between:
                value = renderValue(v1, field->kind()) + QStringLiteral(" AND ") +
                        renderValue(c.valor2.trimmed(), field->kind());
                break;
            case Shape::List:
                value = renderList(v1);
                break;
            case Shape::Nothing:
                break;
            }
            QString connector;
            // The connector of the first row is ignored, as nothing stands before it. Later rows
            // need exactly E or OU.
            if (row > 0) {
                const QString conector = c.conector.trimmed();
                if (conector == QLatin1String("E"))
                    connector = QStringLiteral("AND");
                else if (conector == QLatin1String("OU"))
                    connector = QStringLiteral("OR");
                else
                    throw InvalidCriterion();
            }
            // The marker is written along with the clause so that the next build() can find these
            // lines and replace them. If the first row fails, later rows are added without a
            // WHERE, but the throw at the end keeps such a statement from being returned.
            if (row == 0) out.work << kWhereMarker << QStringLiteral("WHERE ");
            // No parentheses are added, so SQL precedence applies: A OU B E C is read as A OR (B
            // AND C). A second row may give AND  "NOME" LIKE 'AB%'; for IS NULL the value stays
            // empty.
            out.work << connector + QStringLiteral("  ") + quotedName(field->fieldName()) + u' ' +
                            QLatin1String(op->sql) + u' ' + value;
            // TestCriteria() uses the count to tell whether a WHERE has been written.
            ++out.criteria;
        } catch (const InvalidCriterion&) {
            invalid = true;
        }
    }
    if (invalid) throw InvalidCriterion();
    return out;
}

}  // namespace filtro

// ---------------------------------------------------------------------------------------
// TF_FiltroGlobal2

namespace {
// Indexed by number throughout the dialog: 0 connector, 1 field, 2 operator, 3 and 4 the values.
// The order must agree with the select of Q_Criterio and with the order in which criteria() fills
// a Criterion.
const QString kCriteriaColumns[] = {QStringLiteral("CONECTOR"), QStringLiteral("CAMPO"), QStringLiteral("OPERADOR"),
                                    QStringLiteral("VALOR1"), QStringLiteral("VALOR2")};

void showError(const QString& text) { ui::messageDlg(text, ui::MsgType::Error, ui::MsgButton::Ok); }
}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QObject* owner)
    : ui::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(UI_TEXT("Filtro"));

    // The criteria: an in-memory table that is never written to the database.
    Q_Criterio = new db::Query(this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Criterio->setCachedUpdates(true);
    Q_Criterio->sql().add(QStringLiteral(
        "select 'XX' conector, 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' campo, 'XXXXXXXXXXXXXXX' operador, "
        "'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' valor1, 'XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX' valor2"));
    Q_Criterio->sql().add(QStringLiteral("from dual"));
    Q_Criterio->sql().add(QStringLiteral("where 1 = 0"));
    Upd_Criterio = new db::UpdateSql(this);
    Upd_Criterio->setObjectName(QStringLiteral("Upd_Criterio"));
    Upd_Criterio->modifySql() << QStringLiteral("/* inserido para permitir alterar */");
    Upd_Criterio->insertSql() << QStringLiteral("/* inserido para permitir inserir */");
    Upd_Criterio->deleteSql() << QStringLiteral("/* inserido para permitir excluir */");
    Q_Criterio->setUpdateObject(Upd_Criterio);
    // Runs for rows added by the user and also for those the browse screen copies in, whose values
    // then replace the defaults.
    Q_Criterio->afterInsert = [this](db::Query& q) { Q_CriterioAfterInsert(q); };
    DS_Criterio = new db::DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->setDataSet(Q_Criterio);

    // A separate query for trying out a statement, so that a refused one does not disturb the
    // caller's query.
    QryTeste = new db::Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
    QryTeste->setDatabaseName(QStringLiteral("Data_Base"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The layout keeps the window at its preferred size, so the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);  // fixed border
    ToolBar1 = new ui::ToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    B_OK = ToolBar1->addButton(QStringLiteral("B_OK"), UI_TEXT("&OK"), ui::standardPicture(QStringLiteral("ok")));
    B_Cancela = ToolBar1->addButton(QStringLiteral("B_Cancela"), UI_TEXT("&Cancela"),
                                    ui::standardPicture(QStringLiteral("cancel")));
    ToolBar1->addStretch();
    outer->addWidget(ToolBar1);

    auto* client = new QWidget(this);
    auto* cl = new QVBoxLayout(client);
    cl->setContentsMargins(8, 6, 8, 8);
    cl->setSpacing(2);
    outer->addWidget(client);

    Label1 = new QLabel(UI_TEXT("Critério de Seleção"), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    cl->addWidget(Label1);

    // Columns of a criterion row: x and width inside the panel.
    struct Col {
        int x, width;
    };
    // Each column starts 4 pixels after the end of the one before: 64 + 200 + 4 = 268. The
    // captions use the same x values as the controls, so a change here moves both.
    const Col conector{4, 56}, campo{64, 200}, operador{268, 130}, valor1{402, 160}, valor2{566, 160};

    auto* header = new QWidget(client);
    header->setFixedHeight(18);
    Label2 = new QLabel(UI_TEXT("Campo"), header);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(campo.x, 2);
    Label3 = new QLabel(UI_TEXT("Operador"), header);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(operador.x, 2);
    Label4 = new QLabel(UI_TEXT("Valor"), header);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(valor1.x, 2);
    cl->addWidget(header);

    DBCtrlGrid1 = new TDBCtrlGrid(client);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setVisibleRows(8);
    DBCtrlGrid1->setPanelHeight(30);

    DBComboBox3 = new ui::DBComboBox(DBCtrlGrid1);
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    // build() compares the stored connector with exactly these texts, so a change here needs the
    // same change there.
    DBComboBox3->setItems({UI_TEXT("E"), UI_TEXT("OU")});
    ui::translateItems(DBComboBox3);
    DBComboBox1 = new ui::DBComboBox(DBCtrlGrid1);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox2 = new ui::DBComboBox(DBCtrlGrid1);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->setSorted(true);
    DBComboBox2->setItems(filtro::operatorNames());
    ui::translateItems(DBComboBox2, true);
    DBComboBox2->setMaxVisibleItems(12);
    DBEdit1 = new ui::DBEdit(DBCtrlGrid1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2 = new ui::DBEdit(DBCtrlGrid1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));

    const struct {
        QWidget* control;
        int column;
        Col at;
    } placed[] = {{DBComboBox3, 0, conector}, {DBComboBox1, 1, campo}, {DBComboBox2, 2, operador},
                  {DBEdit1, 3, valor1},       {DBEdit2, 4, valor2}};
    for (const auto& c : placed) DBCtrlGrid1->addControl(c.control, kCriteriaColumns[c.column], c.at.x, c.at.width);
    DBComboBox3->setDataSource(DS_Criterio);
    DBComboBox3->setDataField(kCriteriaColumns[0]);
    DBComboBox1->setDataSource(DS_Criterio);
    DBComboBox1->setDataField(kCriteriaColumns[1]);
    DBComboBox2->setDataSource(DS_Criterio);
    DBComboBox2->setDataField(kCriteriaColumns[2]);
    DBEdit1->setDataSource(DS_Criterio);
    DBEdit1->setDataField(kCriteriaColumns[3]);
    DBEdit2->setDataSource(DS_Criterio);
    DBEdit2->setDataField(kCriteriaColumns[4]);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    cl->addWidget(DBCtrlGrid1);

    DBNavigator1 = new TDBNavigator(client);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DS_Criterio);
    cl->addSpacing(4);
    cl->addWidget(DBNavigator1);

    ui::on(B_OK, &QAbstractButton::clicked, this, &TF_FiltroGlobal2::B_OK1Click);
    ui::on(B_Cancela, &QAbstractButton::clicked, this, &TF_FiltroGlobal2::B_Cancela1Click);
    ui::on(DBComboBox2, &ui::DBComboBox::changed, this, &TF_FiltroGlobal2::DBComboBox2Change);
    // The value boxes follow the operator of the row they show.
    const auto boxes = [this] {
        DBEdit1Click();
        DBEdit2Click();
    };
    ui::on(DS_Criterio, &db::DataSource::scrolled, this, boxes);
    ui::on(DS_Criterio, &db::DataSource::dataChanged, this, boxes);
    // The filter refreshes a value box when it is clicked or gets the focus, in addition to the
    // row signals above.
    DBEdit1->installEventFilter(this);
    DBEdit2->installEventFilter(this);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    // The hook calls into this object and reads DBComboBox1, so it is removed before the controls
    // are destroyed.
    Q_Criterio->afterInsert = nullptr;
    // The controls let go of the data source before it goes.
    DBCtrlGrid1->setDataSource(nullptr);
    DBNavigator1->setDataSource(nullptr);
}

// An event filter runs before the control handles the event, so the box is already locked or open
// when the click or focus arrives. The event is then passed on as usual.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == DBEdit1 && (t == QEvent::MouseButtonPress || t == QEvent::FocusIn))
        ui::runGuarded([this] { DBEdit1Click(); });
    else if (watched == DBEdit2 &&
             (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::FocusIn))
        ui::runGuarded([this] { DBEdit2Click(); });
    return ui::Form::eventFilter(watched, event);
}

void TF_FiltroGlobal2::formShow() {
    // Centres the window in the part of the screen that task bars leave free; without a screen the
    // position is left alone.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Returns an empty text when the table is closed or has no current row. The value boxes then
// behave as for a one-value operator: the first is open, the second locked.
QString TF_FiltroGlobal2::currentOperator() const {
    if (!Q_Criterio->isActive() || Q_Criterio->recNo() < 1) return {};
    db::Field* f = Q_Criterio->findField(kCriteriaColumns[2]);
    return f ? f->asString().trimmed() : QString();
}

void TF_FiltroGlobal2::B_OK1Click() {
    setActiveControl(nullptr);  // what is being typed reaches its field
    // Set after the focus has been dropped, because Filtro() reads the rows as soon as showModal()
    // returns. The criteria are checked there, after the dialog has closed.
    setModalResult(ui::ModalResult::Ok);
}

void TF_FiltroGlobal2::B_Cancela1Click() { setModalResult(ui::ModalResult::Cancel); }

// Gives a new row the connector E and the operator IGUAL, so the user can start with the value.
// The default field is written just when the field box has nothing selected.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::Query& dataSet) {
    dataSet.fieldByName(kCriteriaColumns[0]).setAsString(QStringLiteral("E"));
    dataSet.fieldByName(kCriteriaColumns[2]).setAsString(QStringLiteral("IGUAL"));
    if (DBComboBox1->currentIndex() < 0) dataSet.fieldByName(kCriteriaColumns[1]).setAsString(CampoDefault);
}

// Clears values the new operator does not take, so they do not stay behind in a locked box. Going
// from ENTRE to MAIOR keeps the first value and clears the second; NULO clears both; ENTRE clears
// none.
void TF_FiltroGlobal2::DBComboBox2Change() {
    const QString op = currentOperator();
    const bool clearFirst = op == QLatin1String("NULO");
    const bool clearSecond = op != QLatin1String("ENTRE");
    if (clearFirst || clearSecond) {
        // The row is put into edit mode just from Browse; a row already being edited or inserted
        // stays in its state.
        if (Q_Criterio->state() == db::Query::State::Browse) Q_Criterio->edit();
        if (clearFirst) {
            Q_Criterio->fieldByName(kCriteriaColumns[3]).clear();
            DBEdit1->reset();
        }
        if (clearSecond) {
            Q_Criterio->fieldByName(kCriteriaColumns[4]).clear();
            DBEdit2->reset();
        }
    }
    DBEdit1Click();
    DBEdit2Click();
}

void TF_FiltroGlobal2::DBEdit1Click() {
    const bool allowed = currentOperator() != QLatin1String("NULO");
    DBEdit1->setReadOnly(!allowed);
    DBEdit1->setCursor(allowed ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// The second value is open for ENTRE alone; the cursor shape shows the user why typing has no
// effect otherwise.
void TF_FiltroGlobal2::DBEdit2Click() {
    const bool allowed = currentOperator() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!allowed);
    DBEdit2->setCursor(allowed ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Copies the rows in table order, which matters because build() treats the first one differently.
// The cursor is left at the end; a closed table gives an empty list.
QList<filtro::Criterion> TF_FiltroGlobal2::criteria() {
    QList<filtro::Criterion> out;
    if (!Q_Criterio->isActive()) return out;
    for (Q_Criterio->first(); !Q_Criterio->eof(); Q_Criterio->next()) {
        const auto text = [this](int column) { return Q_Criterio->fieldByName(kCriteriaColumns[column]).asString(); };
        out.push_back({text(0), text(1), text(2), text(3), text(4)});
    }
    return out;
}

// Puts the noted values back by position, up to the shorter of the two lists: with 3 kept and 2 in
// the statement, the first 2 are set. Parameters that had no value are skipped.
void TF_FiltroGlobal2::applyParameters(db::Query& q) const {
    const int n = std::min(q.params().count(), static_cast<int>(ParametersValues.size()));
    for (int i = 0; i < n; ++i) {
        const db::Param& kept = ParametersValues[i];
        if (!kept.isBound()) continue;
        db::Param& p = q.params().at(i);
        p.setDataType(kept.dataType());
        p.setValue(kept.value());
    }
}

bool TF_FiltroGlobal2::TestCriteria(const filtro::FilteredStatement& s) {
    QStringList lines = s.work;
    // Without criteria build() has written no WHERE, so the extra condition must start one;
    // otherwise it continues the clause. It has to come after the conditions, which is why the
    // tail is left out of the trial.
    lines << (s.criteria > 0 ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
    QryTeste->sql().setLines(lines);
    applyParameters(*QryTeste);
    try {
        QryTeste->open();
    } catch (...) {  // whatever the server says, the criteria did not pass
    }
    // Read before close(), which would make the query inactive in either case.
    const bool passed = QryTeste->isActive();
    QryTeste->close();
    return passed;
}

// Leaves the caller's query as it was when the dialog is cancelled, a criterion is invalid or the
// trial fails. The query must already have its fields, since their names fill the field box and
// build() looks them up.
void TF_FiltroGlobal2::Filtro(db::Query* MTable) {
    if (!MTable) return;
    const QStringList names = MTable->fieldNames();
    DBComboBox1->setItems(names);
    CampoDefault = names.value(0);
    ParametersValues.clear();
    for (const db::Param& p : MTable->params()) ParametersValues.push_back(p);
    // The kept values go whatever happens.
    struct Forget {
        // Refers to the member itself, so its destructor empties ParametersValues on each way out,
        // early returns and exceptions included.
        QList<db::Param>& values;
        ~Forget() { values.clear(); }
    } forget{ParametersValues};
    const QStringList statement = MTable->sql().lines();

    // A table that is already open is kept, because the browse screen has filled it with the
    // criteria of the last filter.
    if (!Q_Criterio->isActive()) Q_Criterio->open();
    Q_Criterio->first();
    OK = false;
    if (showModal() != ui::ModalResult::Ok) return;

    filtro::FilteredStatement s;
    try {
        s = filtro::build(statement, criteria(), *MTable);
    } catch (const filtro::InvalidDate&) {
        showError(tr("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
        return;
    } catch (const filtro::InvalidCriterion&) {
        showError(tr("Erro no Critério de Seleção!"));
        return;
    }
    if (!TestCriteria(s)) {
        showError(tr("Erro no Critério de Seleção!"));
        return;
    }
    // The tail goes back behind the new conditions, so the sort order survives the filter.
    MTable->sql().setLines(s.work + s.tail);
    applyParameters(*MTable);
    MTable->open();
    // Reached just when open() did not throw; the caller takes this as leave to remember the
    // criteria.
    OK = true;
}
