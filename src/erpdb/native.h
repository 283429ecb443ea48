#pragma once
// A thin wrapper over one prepared SQLite statement, for the server side of the ERP
// database (routines, schema, demo data). Server code speaks SQLite directly: it is the
// database's own inside, not a statement of the library.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace db {
class SqliteDriver;
}

namespace erpdb {

// Dates are stored as 'YYYY-MM-DD HH:MM:SS'.
QString storedDate(const QDate& day);
QString storedDateTime(const QDateTime& dt);
// A stored date or date-time text (or a QDate/QDateTime value) as a date-time; invalid
// for NULL or anything else.
QDateTime toDateTime(const QVariant& v);

class Native {
public:
    Native(db::SqliteDriver& driver, const char* sql);
    Native(db::SqliteDriver& driver, const QString& sql);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    // Parameters count from 1, as in SQLite.
    Native& bind(int i, double v);
    Native& bind(int i, qint64 v);
    Native& bind(int i, int v) { return bind(i, static_cast<qint64>(v)); }
    // An empty text binds NULL: '' is NULL in this database.
    Native& bind(int i, const QString& v);
    Native& bind(int i, const char* v) { return bind(i, QString::fromUtf8(v)); }
    Native& bind(int i, const QDate& day) { return bind(i, storedDate(day)); }
    Native& bind(int i, const QByteArray& blob);
    Native& bindNull(int i);
    // Numbers, texts, dates, bytes; an invalid or null variant binds NULL.
    Native& bind(int i, const QVariant& v);

    // Steps once; true when a row is available. Throws core::Error with the host's message.
    bool step();
    // Runs a statement that returns no rows (or ignores them) and resets it for reuse.
    void run();
    // Ready to run again with the same bindings.
    void reset();
    void clearBindings();

    bool isNull(int col) const;
    double real(int col) const;  // NULL reads as 0
    qint64 integer(int col) const;
    QString text(int col) const;  // NULL reads as empty
    QVariant value(int col) const;  // NULL is an invalid QVariant; numbers are doubles
    int columnCount() const;

    // Convenience: the first column of the first row (invalid when there is no row).
    QVariant scalar();

private:
    void check(int rc) const;
    db::SqliteDriver& driver_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs native script text (several statements).
void execScript(db::SqliteDriver& driver, const QString& sql);

}  // namespace erpdb
