#pragma once
#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/core/export.h"
#include "platform/db/query.h"

namespace db {

// Links a query to data-aware controls: they follow its scrolls, state changes and field
// changes through the signals, and write what is typed back through the update handlers
// that run before each post.
class KAVRO_EXPORT DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(Query* q);
    Query* dataSet() const { return query_.data(); }
    // A control starts editing through this: with autoEdit a browsing query goes to Edit.
    bool autoEdit = true;
    void edit();
    bool isEditing() const;

    // Handlers that write typed text into fields before a post (they may throw).
    int addUpdateHandler(std::function<void()> fn);
    void removeUpdateHandler(int id);

signals:
    void activeChanged();
    void dataChanged();
    void recordChanged(db::Field* field);
    void scrolled();
    void stateChanged();

private:
    struct Link : DataLink {
        DataSource* ds;
        explicit Link(DataSource* d) : ds(d) {}
        void activeChanged() override { emit ds->activeChanged(); }
        void dataSetChanged() override { emit ds->dataChanged(); }
        void recordChanged(Field* f) override { emit ds->recordChanged(f); }
        void scrolled() override { emit ds->scrolled(); }
        void stateChanged() override { emit ds->stateChanged(); }
        void updateRecord() override { ds->updateRecord(); }
    };
    void updateRecord();

    Link link_{this};
    QPointer<Query> query_;
    std::vector<std::pair<int, std::function<void()>>> updaters_;
    int nextId_ = 1;
};

// A grid column: a field shown with a title, width, alignment, mask and pick list.
struct GridColumn {
    QString fieldName;
    QString title;             // empty: the field's display label
    int width = 0;             // pixels; 0: from the field
    Qt::Alignment alignment = {};  // empty: from the field's kind
    QString displayFormat;     // empty: the field's own
    QStringList pickList;      // offered values when editing
    bool readOnly = false;
    bool visible = true;
};

// The rows of a data source as a Qt table model for grids. Editing a cell edits the
// query's current record (the view moves it first); the view decides when to post.
class KAVRO_EXPORT DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(DataSource* source, QObject* parent = nullptr);

    // Without columns every visible field is a column.
    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    const std::vector<GridColumn>& effectiveColumns() const;
    Field* fieldOf(int column) const;
    bool readOnly = false;
    // Turns a column's title into the text shown (the screen's language); empty: as it stands.
    std::function<QString(const QString&)> titleText;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The offered values of a column (its pick list, or the lookup dataset's results).
    QStringList pickListOf(int column) const;

private:
    void reset();
    DataSource* source_;
    std::vector<GridColumn> columns_;
    mutable std::vector<GridColumn> effective_;
};

}  // namespace db
