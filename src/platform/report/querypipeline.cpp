/*
 * Walks the rows of a query by its own row number and reads cells by row and field. The row count
 * is asked of the query on each use, so a closed or destroyed query counts as zero rows and is at
 * its end at once. value() finds the field by name, then either formats the cell as text or
 * converts it to the type of the field's kind.
 */
#include "platform/report/querypipeline.h"

#include "platform/db/field.h"

namespace report {

QueryPipeline::QueryPipeline(db::Query* query, Values mode) : query_(query), mode_(mode) {}

void QueryPipeline::setDisplayFormat(const QString& field, const QString& format) {
    formats_.insert(field.toUpper(), format);
}

int QueryPipeline::rowCount() const {
    return query_ && query_->isActive() ? query_->recordCount() : 0;
}

void QueryPipeline::first() { pos_ = 0; }

void QueryPipeline::next() {
    if (pos_ < rowCount()) ++pos_;
}

bool QueryPipeline::eof() const { return pos_ >= rowCount(); }

// A cached position is a hint: the field found there must still carry the name, otherwise the
// index is rebuilt once and asked again. An unknown name therefore rebuilds the index on each call
// and ends as nullptr.
db::Field* QueryPipeline::fieldFor(const QString& name) const {
    if (!query_ || !query_->isActive()) return nullptr;
    const QString key = name.toUpper();
    auto cached = [&]() -> db::Field* {
        const int i = index_.value(key, -1);
        if (i < 0 || i >= query_->fieldCount()) return nullptr;
        db::Field& f = query_->field(i);
        return f.fieldName().compare(name, Qt::CaseInsensitive) == 0 ? &f : nullptr;
    };
    if (db::Field* f = cached()) return f;
    // Reopening may bring other fields: index them again.
    index_.clear();
    for (int i = 0; i < query_->fieldCount(); ++i) index_.insert(query_->field(i).fieldName().toUpper(), i);
    return cached();
}

QVariant QueryPipeline::value(const QString& field) const {
    const int rows = rowCount();
    if (rows == 0) return {};
    db::Field* f = fieldFor(field);
    if (!f) return {};
    const int row = pos_ < rows ? pos_ : rows - 1;
    const QVariant v = query_->valueAt(row, f->index());
    // Null is settled before the conversions below, which would turn it into 0 or an empty text.
    if (!v.isValid() || v.isNull()) return {};
    if (mode_ == Values::DisplayText) {
        const auto fmt = formats_.constFind(field.toUpper());
        if (fmt == formats_.cend()) return db::Field::displayTextOf(v, f->kind(), f->settings());
        // A copy takes the replacement format, so the field's own settings, which other users of
        // the query read, stay as they are.
        db::FieldSettings s = f->settings();
        s.displayFormat = *fmt;
        return db::Field::displayTextOf(v, f->kind(), s);
    }
    switch (f->kind()) {
    case db::FieldKind::Number: return v.toDouble();
    case db::FieldKind::DateTime: return v.toDateTime();
    case db::FieldKind::Text:
    case db::FieldKind::Memo: return v.toString();
    case db::FieldKind::Blob: return v.toByteArray();
    }
    return v;
}

bool QueryPipeline::hasField(const QString& field) const { return fieldFor(field) != nullptr; }

QStringList QueryPipeline::fieldNames() const {
    return query_ && query_->isActive() ? query_->fieldNames() : QStringList();
}

}  // namespace report
