#include "erpdb/sql.h"

#include "platform/core/error.h"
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
        const QString s = v.toString().trimmed();
        if (s.size() == 19) {
            // The stored form, read by hand: the routines read it for every row of a day.
            int n[6];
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
            return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
        }
        if (s.size() == 10) {
            const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? d.startOfDay() : QDateTime();
        }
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

qint64 Sql::rowsAffected() const { return st_->rowsAffected(); }

QVariant Sql::scalar() {
    QVariant v;
    if (step()) v = value(0);
    reset();
    return v;
}

}  // namespace erpdb
