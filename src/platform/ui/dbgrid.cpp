/*
 * Shows a dataset as an editable table whose current cell and current record stay on the same row.
 * A move in the view passes through GridSelection, which moves the dataset first and then takes
 * the row the dataset ended on. A move made by the dataset comes back through syncFromDataSet(),
 * and syncing_ keeps the two directions from calling each other in a loop. Editing puts the
 * dataset into editing before a cell editor opens, and the delegate writes the result into the
 * field. Steps that the dataset can refuse run inside runGuarded(), whose false result leaves the
 * view where it was.
 */
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "platform/db/query.h"
#include "platform/ui/guard.h"

namespace ui {

// The view moves its current cell through this: the dataset moves first, and the view only
// follows when it could.
class GridSelection : public QItemSelectionModel {
public:
    GridSelection(QAbstractItemModel* model, DBGrid* grid) : QItemSelectionModel(model, grid), grid_(grid) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QModelIndex target = index;
        if (!grid_->syncing_ && index.isValid()) {
            // Read before the move, because posting the old row can rebuild the model and leave
            // the index stale.
            const int column = index.column();
            if (!grid_->moveDataSet(index.row())) return;
            db::Query* q = grid_->dataSet();
            if (!q || q->recNo() < 1) return;
            // The row is taken from the dataset, not from the request: dropping an untouched new
            // row at index 2 while going to index 5 ends on index 4.
            target = model()->index(q->recNo() - 1, column);
        }
        // Remembered so the column survives a time without a current cell, such as an empty
        // dataset or a model reset.
        if (target.isValid()) grid_->lastColumn_ = target.column();
        QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    DBGrid* grid_;
};

namespace {

// Cell editors: a drop-down list where the column has a pick list, the usual line edit
// elsewhere. Writing into the record is guarded: a value that does not convert is reported
// and the cell keeps its value.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const QStringList pick = grid_->datasetModel()->pickListOf(index.column());
        if (pick.isEmpty()) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            // Typing stops at the field's width.
            const db::Field* f = grid_->fieldOf(index.column());
            // The default factory picks the editor by the value's type, so it need not be a line
            // edit; a width of 0 or less sets no limit.
            if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && inputWidth(*f) > 0)
                line->setMaxLength(inputWidth(*f));
            return editor;
        }
        auto* box = new QComboBox(parent);
        box->addItems(pick);
        box->setFrame(false);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A value missing from the pick list gives -1, so the box opens with nothing chosen,
            // and setModelData() then writes nothing unless the user picks an item.
            box->setCurrentIndex(box->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        runGuarded([&] {
            if (auto* box = qobject_cast<QComboBox*>(editor)) {
                // Choosing the item already shown leaves the record untouched, so opening and
                // closing the list does not put a change into it.
                if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::DisplayRole).toString())
                    model->setData(index, box->currentText(), Qt::EditRole);
                return;
            }
            QVariant v = editor->property("text");
            // Text equal to the edit value is not written, so passing through a cell does not
            // modify the record.
            if (v.isValid() && v.toString() == index.data(Qt::EditRole).toString()) return;
            db::Field* f = grid_->fieldOf(index.column());
            db::Query* q = grid_->dataSet();
            // An editor without a text property, or a lookup field, goes through the model's own
            // setData() instead of the checked write below.
            if (!v.isValid() || !f || !q || f->isLookup()) {
                QStyledItemDelegate::setModelData(editor, model, index);
                return;
            }
            // Checked against the field, the refusal naming the column.
            if (q->recNo() != index.row() + 1) q->setRecNo(index.row() + 1);
            // A row already in Edit or Insert keeps its state; only a browsing dataset has to be
            // switched first.
            if (q->state() == db::Query::State::Browse) q->edit();
            writeInput(*f, v.toString(), grid_->inputRule(f->fieldName()),
                       model->headerData(index.column(), Qt::Horizontal).toString());
        });
    }

private:
    DBGrid* grid_;
};

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    setWordWrap(false);
    on(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { emit titleClicked(section); });
    focusWatch_ = on(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // The viewport and an open cell editor are children of the grid, so moving between them is
        // neither entering nor leaving. When the whole application loses the focus, now is null
        // and the grid still counts as entered.
        const bool inside = now && (now == this || isAncestorOf(now));
        if (inside && !focusInside_) {
            focusInside_ = true;
            emit entered();
        } else if (!inside && focusInside_ && now && now->window() == window()) {
            // Only another control of the same window is a leaving; a message box is not.
            focusInside_ = false;
            emit exited();
        }
        Q_UNUSED(old);
    });
}

// A focused grid loses the focus in the base's destructor: the focus watch and the data
// connections must not reach this grid by then.
DBGrid::~DBGrid() {
    disconnect(focusWatch_);
    for (const auto& c : connections_) disconnect(c);
}

void DBGrid::hideEvent(QHideEvent* e) {
    // A hidden screen shown again enters its grid afresh.
    focusInside_ = false;
    QTableView::hideEvent(e);
}

void DBGrid::setDataSource(db::DataSource* ds) {
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    ds_ = ds;
    // The old selection and model are deleted only after setModel() and setSelectionModel() have
    // replaced them, so the view does not hold a deleted object. Both have to be deleted by hand:
    // their parent is the grid, which would keep them until its own end.
    QItemSelectionModel* oldSelection = selectionModel();
    db::DatasetModel* oldModel = model_;
    model_ = ds ? new db::DatasetModel(ds, this) : nullptr;
    // Settings made before a data source existed are kept in the grid and handed to each new model
    // before the view sees it.
    if (model_) {
        model_->readOnly = readOnly_;
        model_->titleText = titleText_;
        model_->setColumns(columns_);
    }
    setModel(model_);
    // setModel() installs a plain selection model of its own, so the one that moves the dataset
    // has to be set after it.
    if (model_) setSelectionModel(new GridSelection(model_, this));
    delete oldSelection;
    delete oldModel;
    if (!ds) return;
    // A reset clears the view's current cell. This handler is connected after setModel(), so it
    // runs after the view's own reset handling and can restore widths and position.
    connections_ << on(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        syncFromDataSet();
    });
    connections_ << on(ds, &db::DataSource::scrolled, this, [this] { syncFromDataSet(); });
    connections_ << on(ds, &db::DataSource::stateChanged, this, [this] { viewport()->update(); });
    applyColumns();
    syncFromDataSet();
}

db::Query* DBGrid::dataSet() const { return ds_ ? ds_->dataSet() : nullptr; }

void DBGrid::setColumns(const std::vector<db::GridColumn>& columns) {
    columns_ = columns;
    if (model_) model_->setColumns(columns);
}

// Without a model the columns as they were set are returned; with one, the list the model really
// shows.
std::vector<db::GridColumn> DBGrid::columns() const { return model_ ? model_->effectiveColumns() : columns_; }

int DBGrid::columnCount() const { return model_ ? model_->columnCount() : 0; }

QString DBGrid::fieldNameOf(int column) const {
    const auto cols = columns();
    return column >= 0 && column < static_cast<int>(cols.size()) ? cols[column].fieldName : QString();
}

db::Field* DBGrid::fieldOf(int column) const { return model_ ? model_->fieldOf(column) : nullptr; }

void DBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    if (model_) model_->readOnly = on;
    // Reverting closes the editor without writing what was typed.
    if (on && state() == QAbstractItemView::EditingState) {
        if (QWidget* ed = indexWidget(currentIndex())) closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
    }
    viewport()->update();
}

void DBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::setTitleText(std::function<QString(const QString&)> fn) {
    titleText_ = std::move(fn);
    if (!model_) return;
    model_->titleText = titleText_;
    const int n = model_->columnCount();
    // The view repaints its titles on this signal; the check avoids the range 0 to -1 when there
    // are no columns.
    if (n > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, n - 1);
}

void DBGrid::setTitleAlignment(Qt::Alignment a) { horizontalHeader()->setDefaultAlignment(a | Qt::AlignVCenter); }

int DBGrid::selectedColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : lastColumn_;
}

void DBGrid::setSelectedColumn(int column) {
    if (!model_ || column < 0 || column >= model_->columnCount()) return;
    // Stored even when there is no current row, so that syncFromDataSet() lands in this column
    // once a row appears.
    lastColumn_ = column;
    db::Query* q = dataSet();
    const int row = q && q->recNo() > 0 ? q->recNo() - 1 : -1;
    if (row < 0) return;
    const QModelIndex i = model_->index(row, column);
    // The row is the dataset's own, so moveDataSet() finds nothing to move and only the column
    // changes.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                             (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                : QItemSelectionModel::NoUpdate));
    scrollTo(i);
}

void DBGrid::selectNextColumn() {
    const int n = columnCount();
    if (n == 0) return;
    // Wraps around: with 5 columns, the step from column 4 goes to 0.
    setSelectedColumn((selectedColumn() + 1) % n);
}

DBGrid* DBGrid::ofWidget(QWidget* w) {
    // Starts with the widget itself, so a grid, its viewport and a cell editor inside it all lead
    // to the same grid; null gives null.
    for (; w; w = w->parentWidget())
        if (auto* g = qobject_cast<DBGrid*>(w)) return g;
    return nullptr;
}

bool DBGrid::moveDataSet(int row) {
    db::Query* q = dataSet();
    // True means the view may go ahead, which includes having no active dataset or being on the
    // row already. False means the dataset refused.
    if (!q || !q->isActive()) return true;
    const int from = q->recNo() - 1;
    if (row == from) return true;
    // Signals from the dataset during the move would otherwise pull the view along halfway; the
    // caller sets the final cell itself.
    syncing_ = true;
    const bool ok = runGuarded([&] {
        // Has to be read before checkBrowseMode(), which takes the dataset out of Insert.
        const bool untouchedInsert = q->state() == db::Query::State::Insert && !q->modified();
        q->checkBrowseMode();
        int target = row;
        // An untouched new row is dropped, and the rows below it move up.
        if (untouchedInsert && row > from) --target;
        // The count is checked after the row was settled, since that can change the number of
        // records.
        if (target >= 0 && target < q->recordCount()) q->setRecNo(target + 1);
    });
    syncing_ = false;
    // Runs after the flag is cleared, because syncFromDataSet() returns at once while it is set.
    if (!ok) syncFromDataSet();
    return ok;
}

void DBGrid::syncFromDataSet() {
    if (syncing_ || !model_) return;
    db::Query* q = dataSet();
    const int row = q && q->isActive() ? q->recNo() - 1 : -1;
    // Lets GridSelection pass the cell straight to its base instead of moving the dataset again.
    syncing_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        int column = currentIndex().isValid() ? currentIndex().column() : lastColumn_;
        // The remembered column can lie beyond a shorter column list: column 6 with 4 columns
        // becomes 3.
        column = std::clamp(column, 0, std::max(0, model_->columnCount() - 1));
        const QModelIndex i = model_->index(row, column);
        selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect |
                   (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        scrollTo(i);
    } else {
        // With no record to stand on, both the selection and the current cell go; lastColumn_
        // keeps the column.
        selectionModel()->clear();
    }
    syncing_ = false;
}

void DBGrid::applyColumns() {
    if (!model_) return;
    const auto& cols = model_->effectiveColumns();
    const QFontMetrics fm(font());
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        int w = cols[i].width;
        // Without a set width, the field decides: its display width, else a text field's size up
        // to 40, else 10 characters. A text field of size 60 counts as 40; with a digit 7 pixels
        // wide that gives 280 + 12 = 292, unless the title is wider.
        if (w <= 0) {
            int chars = 10;
            if (db::Field* f = model_->fieldOf(i)) {
                if (f->settings().displayWidth > 0)
                    chars = f->settings().displayWidth;
                else if (f->kind() == db::FieldKind::Text && f->size() > 0)
                    chars = std::min(f->size(), 40);
            }
            const QString title = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            w = std::max(fm.horizontalAdvance(u'0') * chars, fm.horizontalAdvance(title)) + 12;
        }
        setColumnWidth(i, w);
    }
}

void DBGrid::postCurrent() {
    db::Query* q = dataSet();
    // Does nothing while browsing. Errors from post() are not caught here; closeEditor() and
    // keyPressEvent() wrap the call in runGuarded().
    if (q && (q->state() == db::Query::State::Edit || q->state() == db::Query::State::Insert)) q->post();
}

// Keys are stored in upper case and looked up the same way, so the spelling of the field name does
// not matter; a field without a rule gets Any.
void DBGrid::setInputRule(const QString& fieldName, InputRule rule) { rules_[fieldName.toUpper()] = rule; }

InputRule DBGrid::inputRule(const QString& fieldName) const { return rules_.value(fieldName.toUpper(), InputRule::Any); }

void DBGrid::setRowRights(bool insert, bool update) {
    insertRight_ = insert;
    updateRight_ = update;
    // A right taken away while a cell is open closes that editor and drops its text, as
    // setReadOnly() does.
    if (!mayChangeCurrentRow() && state() == QAbstractItemView::EditingState) {
        if (QWidget* ed = indexWidget(currentIndex())) closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
    }
}

bool DBGrid::mayChangeCurrentRow() const {
    if (readOnly_) return false;
    const db::Query* q = dataSet();
    // With no active dataset there is no row to judge, so either right is enough.
    if (!q || !q->isActive()) return insertRight_ || updateRight_;
    // Editing an empty list starts a new row.
    if (q->state() == db::Query::State::Insert || q->isEmpty()) return insertRight_;
    return updateRight_;
}

bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && !mayChangeCurrentRow()) return false;
    if (readOnly_ || !model_ || !index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable))
        return QTableView::edit(index, trigger, event);
    // The view also asks on every move of the current cell (CurrentChanged): only a real start
    // of editing puts the dataset into editing.
    if (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger)) {
        bool ok = true;
        // If the dataset cannot go into editing, no editor opens, so nothing can be typed that
        // could not be stored.
        if (ds_ && !ds_->isEditing()) ok = runGuarded([&] { ds_->edit(); });
        if (!ok) return false;
    }
    return QTableView::edit(index, trigger, event);
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Tab in a cell: move on ourselves. Leaving the row posts it, which rebuilds the model,
        // so the editor opens again only on a cell of the same row.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Kept as a number, because the move below can rebuild the model and make earlier indexes
        // stale.
        const int row = currentIndex().row();
        const QModelIndex next =
            moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!next.isValid()) return;
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect |
                                                    (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                                                       : QItemSelectionModel::NoUpdate));
        // Read back instead of using next, since the dataset may have refused the move or settled
        // on another row.
        const QModelIndex now = currentIndex();
        if (now.isValid() && now.row() == row && (model_->flags(now) & Qt::ItemIsEditable))
            QTableView::edit(now);
        return;
    }
    QTableView::closeEditor(editor, hint);
    // The delegate sends this hint when Enter ends the cell, after the value was committed; Escape
    // sends the revert hint and posts nothing.
    if (hint == QAbstractItemDelegate::SubmitModelCache && postOnEnter_) runGuarded([&] { postCurrent(); });
}

void DBGrid::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    // Listeners get the key by reference and can set it to 0 to swallow it. Another value only
    // steers the checks below, as the base class still receives the original event.
    emit keyDown(key, e->modifiers());
    if (key == 0) return;
    // Drops the keypad flag, so Insert and Delete on the keypad match the same combinations as the
    // main keys.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        emit insertKey();
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        emit deleteKey();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
        if (postOnEnter_) runGuarded([&] { postCurrent(); });
        // Enter stops here even when it posts nothing, so it does not travel on to the parent.
        e->accept();
        return;
    }
    if (key == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        db::Query* q = dataSet();
        // Escape is taken only when there is an edit or insert to cancel; while browsing it goes
        // on to the base class.
        if (q && (q->state() == db::Query::State::Edit || q->state() == db::Query::State::Insert)) {
            runGuarded([&] { q->cancel(); });
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

}  // namespace ui
