/*
 * Keeps report rows in memory and finds a column by name through an index keyed on the upper-cased
 * field name. setFields() builds that index and fits the stored rows to it, and both addRow()
 * forms store a row exactly as wide as the field list, so value() can use a column number without
 * a bounds check. The read position runs from 0 up to the row count, where eof() becomes true.
 */
#include "platform/report/pipeline.h"

#include "platform/core/error.h"

namespace report {

bool Pipeline::hasField(const QString& field) const {
    const QStringList names = fieldNames();
    for (const auto& n : names)
        if (n.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

MemoryPipeline::MemoryPipeline(const QStringList& fields) { setFields(fields); }

// Fields are gathered first because addRow() rejects a key that is not a field. Maps {A:1} and
// {B:2} give the fields A, B and the rows (1, null) and (null, 2); keys differing only in case
// share one column.
MemoryPipeline MemoryPipeline::fromMaps(const std::vector<QVariantMap>& rows) {
    QStringList fields;
    for (const auto& row : rows)
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (!fields.contains(it.key(), Qt::CaseInsensitive)) fields << it.key();
    MemoryPipeline p(fields);
    for (const auto& row : rows) p.addRow(row);
    return p;
}

void MemoryPipeline::setFields(const QStringList& fields) {
    fields_ = fields;
    index_.clear();
    for (int i = 0; i < fields.size(); ++i) index_.insert(fields[i].toUpper(), i);
    // Stored rows are refitted by position, not by name: (1, 2, 3) under two new fields becomes
    // (1, 2).
    for (auto& row : rows_) row.resize(fields.size());
}

void MemoryPipeline::addRow(const QVariantList& values) {
    if (values.size() > fields_.size())
        throw core::Error(QStringLiteral("MemoryPipeline: row has %1 values for %2 fields")
                              .arg(values.size())
                              .arg(fields_.size()));
    QVariantList row = values;
    row.resize(fields_.size());
    rows_.push_back(std::move(row));
}

void MemoryPipeline::addRow(const QVariantMap& values) {
    QVariantList row;
    row.resize(fields_.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int i = indexOf(it.key());
        if (i < 0)
            throw core::Error(QStringLiteral("MemoryPipeline: unknown field '%1'").arg(it.key()));
        row[i] = it.value();
    }
    rows_.push_back(std::move(row));
}

void MemoryPipeline::next() {
    if (pos_ < static_cast<int>(rows_.size())) ++pos_;
}

int MemoryPipeline::indexOf(const QString& field) const {
    const auto it = index_.constFind(field);  // names are usually given as declared
    if (it != index_.cend()) return it.value();
    return index_.value(field.toUpper(), -1);
}

QVariant MemoryPipeline::value(const QString& field) const {
    if (rows_.empty()) return {};
    const int i = indexOf(field);
    if (i < 0) return {};
    // With 3 rows and pos_ at 3 this reads row 2.
    const int row = pos_ < static_cast<int>(rows_.size()) ? pos_ : static_cast<int>(rows_.size()) - 1;
    return rows_[static_cast<size_t>(row)][i];
}

}  // namespace report
