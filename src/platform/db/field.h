#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/core/export.h"
#include "platform/db/types.h"

namespace db {

class Query;

// Settings of a field that outlive a close and reopen of its query (what a designer
// would set on a persistent field): display, editing and lookup.
struct FieldSettings {
    QString displayLabel;
    QString displayFormat;  // number mask ("###,##0.00") or date picture ("dd/mm/yyyy")
    QString editMask;       // "00.000.000/0000-00;0;"
    int displayWidth = 0;   // characters, 0 = from the column
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    Qt::Alignment alignment = {};  // empty: numbers right, the rest left
    // Lookup: the value is lookupDataSet's resultField in the row whose lookupKeyFields
    // equal this query's keyFields (";" separates several).
    bool lookup = false;
    Query* lookupDataSet = nullptr;
    QString keyFields, lookupKeyFields, lookupResultField;
    FieldKind lookupKind = FieldKind::Text;
    std::function<void(class Field&)> onChange;
};

class KAVRO_EXPORT Field {
public:
    Field(Query* query, int index, ColumnInfo column, std::shared_ptr<FieldSettings> settings);

    const QString& fieldName() const { return column_.name; }
    FieldKind kind() const { return settings_->lookup ? settings_->lookupKind : column_.kind; }
    int size() const { return column_.size; }
    int index() const { return index_; }
    Query& dataSet() const { return *query_; }
    bool isLookup() const { return settings_->lookup; }
    bool isLargeObject() const { return column_.kind == FieldKind::Memo || column_.kind == FieldKind::Blob; }

    // The value in the current record; NULL is an invalid QVariant.
    QVariant value() const;
    // Changes the current record's value; the query must be editing or inserting.
    void setValue(const QVariant& v);
    // The value as loaded from the database (before any change still cached).
    QVariant oldValue() const;
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;
    double asFloat() const;  // NULL reads as 0
    qint64 asInteger() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    void setAsString(const QString& v);  // converts to the field's kind
    void setAsFloat(double v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(static_cast<double>(v)); }
    void setAsDateTime(const QDateTime& v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }

    // The value as shown: masks applied with the library's separators.
    QString displayText() const;
    static QString displayTextOf(const QVariant& v, FieldKind kind, const FieldSettings& s);

    // A large object changed in the current edit (its old value is not compared).
    bool isModified() const;

    FieldSettings& settings() { return *settings_; }
    const FieldSettings& settings() const { return *settings_; }
    QString displayLabel() const { return settings_->displayLabel.isEmpty() ? fieldName() : settings_->displayLabel; }
    void setDisplayFormat(const QString& f) { settings_->displayFormat = f; }
    void setDisplayLabel(const QString& l) { settings_->displayLabel = l; }
    void setVisible(bool v) { settings_->visible = v; }
    bool visible() const { return settings_->visible; }
    void setReadOnly(bool v) { settings_->readOnly = v; }
    bool readOnly() const { return settings_->readOnly || (settings_->lookup && !settings_->lookupDataSet); }

private:
    friend class Query;
    Query* query_;
    int index_;
    ColumnInfo column_;
    std::shared_ptr<FieldSettings> settings_;
};

// Converts a typed text to a value of a field kind ("" gives NULL). Throws core::Error
// with a clear message when the text is not a valid number or date.
KAVRO_EXPORT QVariant valueFromText(const QString& text, FieldKind kind, const QString& fieldName);

}  // namespace db
