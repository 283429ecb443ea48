/*
 * Reads and writes one cell of a query's current record and converts it between variants, numbers,
 * dates and text. A Field holds no cell data of its own: reads go through the query's cur_ into
 * rows_, or to Query::fieldValue(), and writes go to Query::setFieldValue(). The typed getters
 * start from value() and turn NULL into an empty, zero or false result. valueFromText() brings
 * typed text in and displayTextOf() takes values out for display, both choosing the conversion by
 * the field's kind.
 */
#include "platform/db/field.h"

#include <cmath>

#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/query.h"

namespace db {

Field::Field(Query* query, int index, ColumnInfo column, std::shared_ptr<FieldSettings> settings)
    : query_(query), index_(index), column_(std::move(column)), settings_(std::move(settings)) {}

QVariant Field::value() const {
    const int r = query_->cur_;
    // The cell is read straight from the row only for a plain field on an existing row. A lookup,
    // or a cursor outside the rows, is left to fieldValue(), which receives the row index as it
    // stands, even negative.
    if (!settings_->lookup && r >= 0 && r < query_->recordCount()) return query_->rows_[r].values[index_];
    return query_->fieldValue(*this, r);
}

void Field::setValue(const QVariant& v) { query_->setFieldValue(*this, v); }

// The order of the tests decides the result. Without cached updates an edit reads the query's
// backup; with them, old values kept on an already changed row win over the backup, which then
// serves only a row that has none.
QVariant Field::oldValue() const {
    const int r = query_->cur_;
    if (r < 0 || settings_->lookup) return value();
    const auto& row = query_->rows_[r];
    if (query_->state_ == Query::State::Edit && !query_->cachedUpdates_)
        return query_->backup_.values[index_];
    if (row.status != Query::RowStatus::Unmodified && row.old) return row.old[index_];
    if (query_->state_ == Query::State::Edit) return query_->backup_.values[index_];
    // A new row without kept old values was not loaded from the database, so its old value is
    // NULL.
    if (row.status == Query::RowStatus::Inserted || query_->state_ == Query::State::Insert) return {};
    return row.values[index_];
}

bool Field::isNull() const {
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// Ignores displayFormat, unlike displayText(). A date at midnight gets the picture without a time;
// one at 14:30 gets the picture with hh:nn:ss.
QString Field::asString() const {
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return {};
    if (kind() == FieldKind::Number) {
        const double d = v.toDouble();
        return core::formatFloat(u"", d);
    }
    if (kind() == FieldKind::DateTime) {
        const QDateTime dt = v.toDateTime();
        return core::formatDateTime(dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                              : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                    dt);
    }
    return v.toString();
}

double Field::asFloat() const {
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QDateTime) return core::toDateTimeValue(v.toDateTime());
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) {
        const QString s = v.toString().trimmed();
        // Blank text counts as 0, like NULL; other text that is no number throws with the field's
        // name.
        if (s.isEmpty()) return 0.0;
        throw core::Error(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                              .arg(s, fieldName()));
    }
    return d;
}

// Rounds half away from zero rather than truncating: 2.5 gives 3 and -2.5 gives -3.
qint64 Field::asInteger() const { return std::llround(asFloat()); }

bool Field::asBoolean() const {
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return false;
    if (kind() == FieldKind::Number) return v.toDouble() != 0;
    const QString s = v.toString().trimmed().toUpper();
    // Text outside this list, whatever it says, reads as false.
    return s == u"T" || s == u"TRUE" || s == u"S" || s == u"Y" || s == u"1";
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return core::fromDateTimeValue(v.toDouble());
    return v.toDateTime();
}

// The conversion runs first, so text it refuses throws before the record is touched.
void Field::setAsString(const QString& v) { setValue(valueFromText(v, kind(), fieldName())); }

bool Field::isModified() const {
    const int r = query_->cur_;
    if (r < 0 || !isLargeObject()) return false;
    const auto& row = query_->rows_[r];
    // The flags may be absent or shorter than the column list; both mean not modified.
    return row.blobModified && static_cast<size_t>(index_) < row.blobModified->size() &&
           (*row.blobModified)[index_];
}

// Static, so a value can be formatted without being in the current record.
QString Field::displayTextOf(const QVariant& v, FieldKind kind, const FieldSettings& s) {
    if (!v.isValid() || v.isNull()) return {};
    switch (kind) {
    case FieldKind::Number:
        return core::formatFloat(s.displayFormat, v.toDouble());
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!s.displayFormat.isEmpty()) return core::formatDateTime(s.displayFormat, dt);
        return core::formatDateTime(dt.time() == QTime(0, 0) ? core::shortDateFormat()
                                                              : QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                    dt);
    }
    case FieldKind::Blob:
        return QStringLiteral("(BLOB)");
    case FieldKind::Memo:
    case FieldKind::Text:
        if (!s.editMask.isEmpty()) return core::formatMaskText(s.editMask, v.toString());
        return v.toString();
    }
    return v.toString();
}

QString Field::displayText() const { return displayTextOf(value(), kind(), *settings_); }

QVariant valueFromText(const QString& text, FieldKind kind, const QString& fieldName) {
    // Only a truly empty text is NULL here: blanks alone throw for a number or a date and are kept
    // for a text.
    if (text.isEmpty()) return {};
    switch (kind) {
    case FieldKind::Number: {
        const auto& fs = core::FormatSettings::library();
        QString t = text.trimmed();
        // Thousand separators must go before the decimal one becomes a point. With "." and "," as
        // separators, "1.234,56" turns into "1234,56" and then "1234.56"; the other order would
        // remove the new point as well.
        t.remove(fs.thousandSeparator);
        t.replace(fs.decimalSeparator, u'.');
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw core::Error(QStringLiteral("'%1' is not a valid floating point value for field '%2'")
                                  .arg(text, fieldName));
        return d;
    }
    case FieldKind::DateTime: {
        const QString t = text.trimmed();
        // The first picture that fits the whole text wins, so "5/3/2024" falls through to
        // "d/M/yyyy".
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy",
                              "dd/MM/yy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid()) {
                // Qt reads a two-digit year as 19yy. Years below 1950 move up a century: "49"
                // becomes 2049, while "50" stays 1950.
                if (QByteArray(f).endsWith("yy") && !QByteArray(f).endsWith("yyyy") && dt.date().year() < 1950)
                    dt = dt.addYears(100);
                return dt;
            }
        }
        throw core::Error(QStringLiteral("'%1' is not a valid date for field '%2'").arg(text, fieldName));
    }
    case FieldKind::Blob:
        return text.toUtf8();
    case FieldKind::Memo:
    case FieldKind::Text:
        return text;
    }
    return text;
}

}  // namespace db
