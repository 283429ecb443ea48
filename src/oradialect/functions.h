#pragma once
// The SQL functions that give a SQLite connection Oracle's meaning (ORA_NVL, ORA_TO_CHAR,
// ORA_DIV, ORA_CONCAT, sequences ...). Errors are raised with the Oracle text already in
// them ("ORA-01476: divisor is equal to zero"), so sqlite3_errmsg carries it unchanged.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

#include "oradialect/oraformat.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ora {

// Name of the table that keeps the sequences' counters.
inline constexpr const char* kSequenceTable = "ORA$SEQUENCES";

class OracleFunctions {
public:
    explicit OracleFunctions(sqlite3* db);
    ~OracleFunctions();  // unregisters the functions
    OracleFunctions(const OracleFunctions&) = delete;
    OracleFunctions& operator=(const OracleFunctions&) = delete;

    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    DateTime now() const;

    // Sequences. Values handed out are remembered, so a rolled-back counter never gives
    // the same value again on this connection.
    bool createSequence(const QString& name, qint64 startWith, qint64 increment, QString& error);
    // count > 1 takes that many values at once: value is the first, the others follow it by
    // the sequence's increment, and the current value is the last.
    bool nextValue(const QString& name, qint64& value, QString& error, qint64 count = 1);
    bool currentValue(const QString& name, qint64& value, QString& error) const;
    bool ensureSequenceTable(QString& error);

private:
    QString resolveSequence(const QString& name);
    void install();

    sqlite3* db_;
    std::function<QDateTime()> clock_;
    QHash<QString, qint64> highWater_;
    QHash<QString, qint64> current_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    struct Registered {
        const char* name;
        int nArg;
    };
    std::vector<Registered> registered_;
};

}  // namespace ora
