#pragma once
// One statement of the database side (routines, schema, demo data) in the engine's own SQL,
// run through the connection's driver: bound by position from 1 (?1, ?2 ...), stepped row
// by row, reset for its next use.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace db {
class Driver;
class Statement;
}  // namespace db

namespace erpdb {

// Dates are stored as 'YYYY-MM-DD HH:MM:SS'.
QString storedDate(const QDate& day);
QString storedDateTime(const QDateTime& dt);
// A stored date or date-time text (or a QDate/QDateTime value) as a date-time; invalid
// for NULL or anything else.
QDateTime toDateTime(const QVariant& v);

class Sql {
public:
    Sql(db::Driver& driver, const char* sql);
    Sql(db::Driver& driver, const QString& sql);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    // Parameters count from 1. An empty text binds NULL: '' is NULL in this database.
    Sql& bind(int i, double v) { return bind(i, QVariant(v)); }
    Sql& bind(int i, qint64 v) { return bind(i, QVariant(static_cast<qlonglong>(v))); }
    Sql& bind(int i, int v) { return bind(i, QVariant(static_cast<qlonglong>(v))); }
    Sql& bind(int i, const QString& v) { return bind(i, QVariant(v)); }
    Sql& bind(int i, const char* v) { return bind(i, QVariant(QString::fromUtf8(v))); }
    Sql& bind(int i, const QDate& day) { return bind(i, QVariant(storedDate(day))); }
    Sql& bind(int i, const QByteArray& blob) { return bind(i, QVariant(blob)); }
    Sql& bindNull(int i) { return bind(i, QVariant()); }
    // Numbers, texts, dates, bytes; an invalid or null variant binds NULL.
    Sql& bind(int i, const QVariant& v);

    // Runs on the first call after binding or reset, then moves on; true when a row is
    // available. Throws core::Error with the host's message.
    bool step();
    // Runs a statement that returns no rows (or ignores them) and resets it for reuse.
    void run();
    // Ready to run again with the same bindings; releases what a half-read run holds.
    void reset();
    void clearBindings();

    bool isNull(int col) const;
    std::optional<double> number(int col) const;  // empty for NULL
    double real(int col) const;  // NULL reads as 0
    qint64 integer(int col) const;
    QString text(int col) const;  // NULL reads as empty
    QVariant value(int col) const;  // NULL is an invalid QVariant; numbers are doubles
    int columnCount() const;

    // Convenience: the first column of the first row (invalid when there is no row).
    QVariant scalar();

private:
    std::unique_ptr<db::Statement> st_;
    bool running_ = false;
};

}  // namespace erpdb
