#pragma once
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/ui/input.h"

namespace ui {

// A grid over a data source (db::DatasetModel). The current row follows the dataset and the
// dataset follows the current row: moving to another row posts (or cancels an untouched new
// row) first, and stays put when that fails (a refused post shows its error, Abort silently).
// Cells edit in place (a drop-down of the column's pick list where it has one); the value goes
// into the current record, which is posted when the row changes, or on Enter with postOnEnter.
// Column titles are clickable (titleClicked). Insert and Ctrl+Del are reported as signals
// (the screens decide what they do).
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataSource* ds);
    db::DataSource* dataSource() const { return ds_; }
    db::DatasetModel* datasetModel() const { return model_; }
    db::Query* dataSet() const;

    // Without columns every visible field shows.
    void setColumns(const std::vector<db::GridColumn>& columns);
    std::vector<db::GridColumn> columns() const;
    int columnCount() const;
    QString fieldNameOf(int column) const;
    db::Field* fieldOf(int column) const;

    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    // What the user may change: a new row (insert) and a stored one (update). A row he may not
    // change opens no cell editor, so nothing he types is thrown away later.
    void setRowRights(bool insert, bool update);
    bool mayChangeCurrentRow() const;
    void setRowSelect(bool on);
    void setPostOnEnter(bool on) { postOnEnter_ = on; }
    bool postOnEnter() const { return postOnEnter_; }
    void setTitleAlignment(Qt::Alignment a);
    // Shows every column title through `fn` (the screen's translator sets it); repaints the titles.
    void setTitleText(std::function<QString(const QString&)> fn);
    // What a column's field takes beyond its kind (a count of heads); typed cells are checked
    // before they are written, a refusal naming the column's title.
    void setInputRule(const QString& fieldName, InputRule rule);
    InputRule inputRule(const QString& fieldName) const;

    int selectedColumn() const;
    void setSelectedColumn(int column);
    // Moves to the next column of the row, from the last back to the first.
    void selectNextColumn();

    using QTableView::edit;  // edit(index): opens the cell editor
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }

    // The grid that a widget belongs to (the grid itself, or its cell editor), or nullptr.
    static DBGrid* ofWidget(QWidget* w);

signals:
    void titleClicked(int column);
    void keyDown(int& key, Qt::KeyboardModifiers modifiers);
    void insertKey();
    void deleteKey();
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridSelection;
    bool moveDataSet(int row);
    void syncFromDataSet();
    void applyColumns();
    void postCurrent();

    QPointer<db::DataSource> ds_;
    db::DatasetModel* model_ = nullptr;
    std::vector<db::GridColumn> columns_;
    std::function<QString(const QString&)> titleText_;
    QList<QMetaObject::Connection> connections_;
    QMetaObject::Connection focusWatch_;
    bool readOnly_ = false;
    QHash<QString, InputRule> rules_;
    bool insertRight_ = true;
    bool updateRight_ = true;
    bool postOnEnter_ = false;
    bool syncing_ = false;
    bool focusInside_ = false;
    int lastColumn_ = 0;
};

}  // namespace ui
