#include "erpdb/sql.h"

#include "platform/core/error.h"
#include "platform/db/date_text.h"
#include "platform/db/driver.h"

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
        // The stored form, read without a parser: the routines read it for every row of a day.
        const QString s = v.toString().trimmed();
        const qsizetype n = s.size();
        if (n != 10 && n != 19) return {};
        unsigned char bytes[19];
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c > 0x7f) return {};
            bytes[i] = static_cast<unsigned char>(c);
        }
        quint64 key = 0;
        QDateTime out;
        if (db::datetext::storedDateKey(bytes, static_cast<int>(n), &key) && db::datetext::dateTimeOfKey(key, &out))
            return out;
    }
    return {};
}

Sql::Sql(db::Driver& driver, const char* sql) : Sql(driver, QString::fromUtf8(sql)) {}

Sql::Sql(db::Driver& driver, const QString& sql) : st_(driver.prepareNative(sql)) {}

Sql::~Sql() = default;

Sql& Sql::bind(int i, const QVariant& v) {
    if (running_) reset();
    st_->bind(i - 1, v);
    return *this;
}

bool Sql::step() {
    if (!running_) {
        st_->execute();
        running_ = true;
    }
    try {
        return st_->fetch();
    } catch (...) {
        running_ = false;
        throw;
    }
}

void Sql::run() {
    st_->execute();
    while (st_->fetch()) {
    }
    running_ = false;
}

void Sql::reset() {
    if (!running_) return;
    st_->reset();
    running_ = false;
}

void Sql::clearBindings() {
    reset();
    for (int i = 0, n = static_cast<int>(st_->parameterNames().size()); i < n; ++i) st_->bind(i, QVariant());
}

bool Sql::isNull(int col) const {
    const QVariant v = st_->value(col);
    return !v.isValid() || v.isNull();
}

double Sql::real(int col) const { return st_->value(col).toDouble(); }

qint64 Sql::integer(int col) const { return static_cast<qint64>(st_->value(col).toDouble()); }

QString Sql::text(int col) const {
    const QVariant v = st_->value(col);
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return storedDateTime(v.toDateTime());
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
    }
    return v.toString();
}

QVariant Sql::value(int col) const { return st_->value(col); }

int Sql::columnCount() const { return st_->columnCount(); }

QVariant Sql::scalar() {
    QVariant v;
    if (step()) v = value(0);
    reset();
    return v;
}

}  // namespace erpdb
