/*
 * Wraps one prepared SQLite statement per Native object and converts between Qt values and what
 * the database stores. Control runs from the constructor, which prepares the text, through bind()
 * to step() or run(), then the column readers, which have a value to read while step() has
 * returned true. A statement that has been stepped must be reset before it is bound again, since
 * SQLite refuses the binding otherwise. Failures in preparing, binding and stepping become
 * core::Error. Each object keeps a reference to its driver, so the driver must outlive it.
 */
#include "erpdb/native.h"

#include <sqlite3.h>

#include "platform/core/error.h"
#include "platform/db/sqlite_driver.h"

namespace erpdb {

QString storedDate(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString storedDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime toDateTime(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.size() == 19) {
            // The stored form, read by hand: the routines read it for every row of a day.
            int n[6];
            // Start and width of each field: in "2024-03-05 07:08:09" the month starts at 5 with
            // width 2, so its separator is expected at 5 + 2 = 7. The seconds, field 5, have no
            // separator after them.
            const int at[6] = {0, 5, 8, 11, 14, 17}, width[6] = {4, 2, 2, 2, 2, 2};
            const char16_t seps[5] = {u'-', u'-', u' ', u':', u':'};
            for (int f = 0; f < 6; ++f) {
                n[f] = 0;
                for (int i = at[f]; i < at[f] + width[f]; ++i) {
                    const char16_t c = s[i].unicode();
                    if (c < u'0' || c > u'9') return {};
                    n[f] = n[f] * 10 + (c - u'0');
                }
                if (f < 5 && s[at[f] + width[f]].unicode() != seps[f]) return {};
            }
            const QDate d(n[0], n[1], n[2]);
            const QTime t(n[3], n[4], n[5]);
            // The digits may still name no real moment, such as month 13 or hour 24; those give an
            // invalid result.
            return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
        }
        if (s.size() == 10) {
            const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? d.startOfDay() : QDateTime();
        }
    }
    return {};
}

Native::Native(db::SqliteDriver& driver, const char* sql) : driver_(driver) {
    // When preparing fails SQLite leaves stmt_ null, so nothing leaks although the destructor does
    // not run after a throwing constructor.
    if (sqlite3_prepare_v2(driver.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK)
        throw core::Error(QString::fromUtf8(sqlite3_errmsg(driver.handle())) +
                          QStringLiteral(" [") + QString::fromUtf8(sql).simplified().left(200) +
                          u']');
}

// The temporary UTF-8 bytes live until the delegated constructor returns, which is long enough for
// preparing.
Native::Native(db::SqliteDriver& driver, const QString& sql)
    : Native(driver, sql.toUtf8().constData()) {}

Native::~Native() { sqlite3_finalize(stmt_); }

void Native::check(int rc) const {
    if (rc != SQLITE_OK) throw core::Error(driver_.lastError());
}

Native& Native::bind(int i, double v) {
    check(sqlite3_bind_double(stmt_, i, v));
    return *this;
}

Native& Native::bind(int i, qint64 v) {
    check(sqlite3_bind_int64(stmt_, i, v));
    return *this;
}

Native& Native::bind(int i, const QString& v) {
    if (v.isEmpty()) return bindNull(i);
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is gone when this method returns.
    check(sqlite3_bind_text(stmt_, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT));
    return *this;
}

Native& Native::bind(int i, const QByteArray& blob) {
    if (blob.isEmpty()) return bindNull(i);
    check(sqlite3_bind_blob(stmt_, i, blob.constData(), static_cast<int>(blob.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Native& Native::bindNull(int i) {
    check(sqlite3_bind_null(stmt_, i));
    return *this;
}

Native& Native::bind(int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return bindNull(i);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(i, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        return bind(i, v.toLongLong());
    case QMetaType::QDate:
        return bind(i, storedDate(v.toDate()));
    case QMetaType::QDateTime:
        return bind(i, storedDateTime(v.toDateTime()));
    case QMetaType::QByteArray:
        return bind(i, v.toByteArray());
    default:
        return bind(i, v.toString());
    }
}

bool Native::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is taken before the reset, while it still belongs to the failed step.
    const QString msg = driver_.lastError();
    sqlite3_reset(stmt_);
    throw core::Error(msg);
}

void Native::run() {
    while (step()) {
    }
    // Without this reset the next bind() on the same object would be refused.
    sqlite3_reset(stmt_);
}

void Native::reset() { sqlite3_reset(stmt_); }
void Native::clearBindings() { sqlite3_clear_bindings(stmt_); }

bool Native::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
double Native::real(int col) const { return sqlite3_column_double(stmt_, col); }
qint64 Native::integer(int col) const { return sqlite3_column_int64(stmt_, col); }

QString Native::text(int col) const {
    const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return s ? QString::fromUtf8(s, sqlite3_column_bytes(stmt_, col)) : QString();
}

QVariant Native::value(int col) const {
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Integers come back as doubles too, exact up to 2^53; integer() reads larger keys without
        // that loss.
        return sqlite3_column_double(stmt_, col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, col)),
                          sqlite3_column_bytes(stmt_, col));
    default:
        return text(col);
    }
}

int Native::columnCount() const { return sqlite3_column_count(stmt_); }

QVariant Native::scalar() {
    QVariant v;
    // The value is copied out of the row first, because reset() ends the row's life.
    if (step()) v = value(0);
    reset();
    return v;
}

void execScript(db::SqliteDriver& driver, const QString& sql) { driver.executeScript(sql); }

}  // namespace erpdb
