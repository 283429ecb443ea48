/*
 * Runs a single prepared statement through a driver and converts stored dates and column values.
 * On a driver named POSTGRESQL the SQL first passes through a small scanner, whose result is
 * cached for the whole process; other drivers receive the text unchanged. The flag running_ ties
 * the calls together: step() executes only while it is clear, and bind() clears it through
 * reset(), so a statement can be bound, stepped and bound again. Parameters count from 1 here and
 * from 0 in the driver.
 */
#include "erpdb/sql.h"

#include "platform/core/error.h"
#include "platform/db/date_text.h"
#include "oradialect/tokenizer.h"
#include "platform/db/driver.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace erpdb {

namespace {

// Words of the routines' SQL that stay as they are on the server; every other bare name is
// a table, column or alias, which the server holds in capitals.
bool isKeyword(const QString& upper) {
    // The lookup is case-sensitive, so callers pass capitals. A keyword absent from this list is
    // treated as an identifier, so SQL that uses a new one needs it added here.
    static const QSet<QString> words = [] {
        const QStringList list = QStringLiteral(
            "SELECT FROM WHERE AND OR NOT IN EXISTS JOIN LEFT INNER OUTER ON AS UNION ALL DISTINCT ORDER BY "
            "GROUP HAVING ASC DESC NULLS FIRST LAST LIMIT OFFSET INSERT INTO VALUES UPDATE SET DELETE NULL IS "
            "BETWEEN LIKE CASE WHEN THEN ELSE END TEXT NUMERIC FOR NOWAIT OF ESCAPE TRUE FALSE EXCEPT")
                                     .split(u' ');
        return QSet<QString>(list.begin(), list.end());
    }();
    return words.contains(upper);
}

// The routines' SQL for a PostgreSQL server: "SCHEMA.TABLE" is a table of a schema, bare
// names are quoted in capitals (as the server holds them), ?n parameters are $n. Function
// names (a word before "(") and the words above stay as written; the dialect's ORA_
// functions are those of schema ora.
QString serverText(const QString& sql) {
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            const qsizetype start = i++;
            while (i < n) {
                if (sql[i] == u'\'' && (i + 1 >= n || sql[i + 1] != u'\'')) break;
                // A doubled quote belongs to the literal and is skipped as a pair: 'it''s' ends at
                // its last quote, not in the middle.
                i += sql[i] == u'\'' ? 2 : 1;
            }
            out.append(QStringView(sql).mid(start, ++i - start));
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            ora::appendQualifiedIdent(out, QStringView(sql).mid(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == u'?' && i + 1 < n && sql[i + 1].isDigit()) {
            // Only the sign changes; the digits are copied by the number branch on the next pass,
            // so ?12 becomes $12.
            out.append(u'$');
            ++i;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i])) ++i;
            const QString word = sql.mid(start, i - start);
            qsizetype next = i;
            while (next < n && sql[next].isSpace()) ++next;
            const bool call = next < n && sql[next] == u'(';
            const QString upper = word.toUpper();
            if (call && upper.startsWith(QLatin1String("ORA_")))
                out.append(QLatin1String("ora.") + word);  // the dialect's functions' schema
            else if (call || isKeyword(upper))
                out.append(word);
            else
                ora::appendIdent(out, upper);
        } else if (c.isDigit()) {
            // Letters stay with the digits, or the e5 of 1e5 would be taken for a name.
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
            out.append(QStringView(sql).mid(start, i - start));
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

QString engineText(const db::Driver& driver, const QString& sql) {
    if (driver.name() != QLatin1String("POSTGRESQL")) return sql;
    // The lock covers lookup and insertion, as threads share the cache, and the result is copied
    // out before it is released. Entries are never removed, so values belong in parameters rather
    // than in the text.
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QMutexLocker lock(&mutex);
    auto it = cache.constFind(sql);
    if (it == cache.cend()) it = cache.insert(sql, serverText(sql));
    return it.value();
}

}  // namespace

QString storedDate(const QDate& day) { return db::datetext::storedText(day); }

QString storedDateTime(const QDateTime& dt) { return db::datetext::storedText(dt); }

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
            // Narrowing would turn U+0131 into the digit 1, so such text is refused first.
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

Sql::Sql(db::Driver& driver, const QString& sql) : st_(driver.prepareNative(engineText(driver, sql))) {}

Sql::~Sql() = default;

Sql& Sql::bind(int i, const QVariant& v) {
    if (running_) reset();
    st_->bind(i - 1, v);
    return *this;
}

bool Sql::step() {
    if (!running_) {
        // Kept outside the try: if execution fails, running_ is still false and the next call
        // executes again.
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
    // Any rows are read to the end and dropped; with the flag then cleared, the next step()
    // executes afresh.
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

bool Sql::isNull(int col) const { return st_->isNull(col); }

std::optional<double> Sql::number(int col) const { return st_->number(col); }

double Sql::real(int col) const { return st_->number(col).value_or(0.0); }

// Goes through double, so fractions are cut toward zero (-2.9 gives -2) and whole numbers are
// exact up to 2^53.
qint64 Sql::integer(int col) const { return static_cast<qint64>(real(col)); }

QString Sql::text(int col) const {
    const QVariant v = st_->value(col);
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return storedDateTime(v.toDateTime());
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers are printed as integers: 12.0 reads as 12, while 12.5 falls through to the
        // variant's own text.
        if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
    }
    return v.toString();
}

QVariant Sql::value(int col) const { return st_->value(col); }

int Sql::columnCount() const { return st_->columnCount(); }

QVariant Sql::scalar() {
    QVariant v;
    // The value is copied out before reset() ends the run.
    if (step()) v = value(0);
    reset();
    return v;
}

}  // namespace erpdb
