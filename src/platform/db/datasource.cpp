/*
 * Carries a query's events to controls and grids, and their edits back to the query. DataSource
 * hangs its link on the query and re-emits what arrives there as signals; before a post the link
 * runs the update handlers. DatasetModel listens to those signals, resetting itself when the data
 * or the active state changes and repainting one row when a field changes. It keeps no cell
 * values: each is read from the query on demand, and only the list of shown columns is cached.
 */
#include "platform/db/datasource.h"

#include "platform/core/error.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource() {
    // The query holds the address of link_, a member of this object, so it must be taken off
    // before the member dies.
    if (query_) query_->removeLink(&link_);
}

void DataSource::setDataSet(Query* q) {
    if (query_ == q) return;
    if (query_) query_->removeLink(&link_);
    query_ = q;
    if (q) q->addLink(&link_);
    // The change of query reaches listeners as a data change, which makes a DatasetModel rebuild
    // its columns and rows.
    emit dataChanged();
}

void DataSource::edit() {
    if (query_ && autoEdit && query_->state() == Query::State::Browse) query_->edit();
}

bool DataSource::isEditing() const {
    return query_ && (query_->state() == Query::State::Edit || query_->state() == Query::State::Insert);
}

int DataSource::addUpdateHandler(std::function<void()> fn) {
    updaters_.push_back({nextId_, std::move(fn)});
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // handler.
    return nextId_++;
}

void DataSource::removeUpdateHandler(int id) {
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(),
                                   [id](const auto& p) { return p.first == id; }),
                    updaters_.end());
}

void DataSource::updateRecord() {
    // A copy is walked because a handler may add or remove handlers. An exception from one skips
    // the rest and passes to the caller.
    auto list = updaters_;
    for (auto& u : list) u.second();
}

// ---------------------------------------------------------------------------------------

DatasetModel::DatasetModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    connect(source, &DataSource::dataChanged, this, &DatasetModel::reset);
    connect(source, &DataSource::activeChanged, this, &DatasetModel::reset);
    // Record numbers start at 1 and model rows at 0, so record 4 repaints row 3. The whole row is
    // announced, whichever field changed; below 1 there is no current row to repaint.
    connect(source, &DataSource::recordChanged, this, [this](Field*) {
        Query* q = source_->dataSet();
        if (!q || q->recNo() < 1) return;
        const int r = q->recNo() - 1;
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
}

void DatasetModel::reset() {
    beginResetModel();
    // Without set columns the cached list comes from the query's fields, so it has to be rebuilt
    // for another query or a reopened one.
    effective_.clear();
    endResetModel();
}

void DatasetModel::setColumns(const std::vector<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    effective_.clear();
    endResetModel();
}

// Built on first use and kept until reset or setColumns clears it. Set columns win, less the
// hidden ones; otherwise each visible field of an open query gives a column. An empty result is
// worked out again on the next call.
const std::vector<GridColumn>& DatasetModel::effectiveColumns() const {
    if (!effective_.empty()) return effective_;
    Query* q = source_->dataSet();
    std::vector<GridColumn> out;
    if (!columns_.empty()) {
        for (const auto& c : columns_)
            if (c.visible) out.push_back(c);
    } else if (q && q->isActive()) {
        for (int i = 0; i < q->fieldCount(); ++i) {
            Field& f = q->field(i);
            if (!f.visible()) continue;
            GridColumn c;
            c.fieldName = f.fieldName();
            out.push_back(c);
        }
    }
    effective_ = std::move(out);
    return effective_;
}

// Column numbers count the shown columns, not the query's fields: if the first of three fields is
// hidden, column 0 is the second field. The call also fills effective_, which data() and flags()
// then index directly once they have a field.
Field* DatasetModel::fieldOf(int column) const {
    Query* q = source_->dataSet();
    const auto& cols = effectiveColumns();
    if (!q || !q->isActive() || column < 0 || column >= static_cast<int>(cols.size())) return nullptr;
    return q->findField(cols[column].fieldName);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    Query* q = source_->dataSet();
    if (parent.isValid() || !q || !q->isActive()) return 0;
    return q->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(effectiveColumns().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    Field* f = fieldOf(index.column());
    if (!f) return {};
    Query* q = source_->dataSet();
    const GridColumn& c = effective_[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = q->valueAt(index.row(), f->index());
        if (c.displayFormat.isEmpty()) return Field::displayTextOf(v, f->kind(), f->settings());
        // The column's mask replaces the field's in a copy of the settings, so the field itself
        // keeps its own mask elsewhere.
        FieldSettings s = f->settings();
        s.displayFormat = c.displayFormat;
        return Field::displayTextOf(v, f->kind(), s);
    }
    case Qt::EditRole: {
        const QVariant v = q->valueAt(index.row(), f->index());
        // Numbers and dates are edited as text in the default format, without the mask of the
        // field or the column; other kinds give their raw value.
        if (f->kind() == FieldKind::Number || f->kind() == FieldKind::DateTime)
            return Field::displayTextOf(v, f->kind(), FieldSettings{});
        return v;
    }
    case Qt::TextAlignmentRole: {
        // The column's alignment comes first, then the field's, then the kind's: right for
        // numbers, left for the rest.
        Qt::Alignment a = c.alignment ? c.alignment : f->settings().alignment;
        if (!a) a = f->kind() == FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(a | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    const auto& cols = effectiveColumns();
    if (section < 0 || section >= static_cast<int>(cols.size())) return {};
    Field* f = fieldOf(section);
    // The field's label needs an open query; with it closed, an untitled column shows its field
    // name. titleText is applied last, whichever source won.
    const QString title =
        !cols[section].title.isEmpty() ? cols[section].title : f ? f->displayLabel() : cols[section].fieldName;
    return titleText ? titleText(title) : title;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Field* f = fieldOf(index.column());
    // A cell is editable only if the model, the field and the column all allow it and the query
    // can be modified.
    if (!readOnly && f && !f->readOnly() && !effective_[index.column()].readOnly &&
        source_->dataSet()->canModify())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return false;
    Field* f = fieldOf(index.column());
    Query* q = source_->dataSet();
    if (!f || !q) return false;
    // Field values are written to the current record, so the query moves to the edited row first:
    // row 4 is record 5.
    if (q->recNo() != index.row() + 1) q->setRecNo(index.row() + 1);
    // A query already in Edit or Insert stays in that state, so several cells can be changed
    // before one post.
    if (q->state() == Query::State::Browse) q->edit();
    // Typed text goes through the field's own conversion, while other values are set as they are.
    if (value.typeId() == QMetaType::QString)
        f->setAsString(value.toString());
    else
        f->setValue(value);
    return true;
}

// The column's own list wins. Otherwise a lookup field offers the result column of its lookup
// dataset, one entry per row in row order with repeats kept, and nothing while that dataset is
// closed.
QStringList DatasetModel::pickListOf(int column) const {
    const auto& cols = effectiveColumns();
    if (column < 0 || column >= static_cast<int>(cols.size())) return {};
    if (!cols[column].pickList.isEmpty()) return cols[column].pickList;
    Field* f = fieldOf(column);
    if (!f || !f->isLookup() || !f->settings().lookupDataSet) return {};
    Query* lq = f->settings().lookupDataSet;
    QStringList out;
    if (!lq->isActive()) return out;
    Field& rf = lq->fieldByName(f->settings().lookupResultField);
    for (int r = 0; r < lq->recordCount(); ++r) out.push_back(lq->valueAt(r, rf.index()).toString());
    return out;
}

}  // namespace db
