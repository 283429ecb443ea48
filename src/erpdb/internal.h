#pragma once
// Pieces shared by the routines, the demo generator and the session; not installed.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Driver;
class SqliteDriver;
}

namespace erpdb {

class Sql;
class Session;

// An argument as the database reads it: NULL stays empty; a text holding a number
// converts (blanks around it allowed); any other text raises ORA-01722.
std::optional<double> numberArg(const QVariant& v);
// NULL (and '') reads as empty.
QString textArg(const QVariant& v);

// Binary noise off a computed amount (the server computes in decimals).
double cleanAmount(double v);

// A message of the server for the user in the session's language: the Portuguese source text
// (marked with QT_TRANSLATE_NOOP in the context "erpdb::Messages") looked up in the catalogs
// the session has installed; the source itself when none has it.
QString message(const char* source);
QString message(const QString& source);

// Raises an application error: "ORA-<code>: <text>".
[[noreturn]] void raiseApplicationError(int code, const QString& text);

struct CreatedBulletin {
    qint64 id = 0;
    qint64 group = 0;
    int number = 0;
    int year = 0;
};

// A species group slaughtered on a day by a company, of a kind.
struct DayGroup {
    std::optional<double> company;
    std::optional<QString> kind;
    std::optional<double> group;
};
// The day's slaughtered species groups, through the session's day rows (a caller outside
// the routines calls beginDayRows() first): each company, kind and group once, in order.
std::vector<DayGroup> daySpeciesGroups(Session& session, const QDate& day);

// The generation proper: the company's missing bulletins of the day and kind ('P' or 'T'),
// one per slaughtered species group when grouped, one for the day otherwise (recorded
// under the lowest slaughtered group). Numbers run per company, year and kind: per group
// for grouped bulletins, across groups for bulletins of the whole day. Keys come from
// nextId. Raises ORA-20001 when the day
// has no slaughter and no bulletin. Runs inside the caller's transaction. dayGroups are
// the day's species groups. The statements are the session's kept ones.
QList<CreatedBulletin> generateBulletins(Session& session, const QDate& day, qint64 company,
                                         bool grouped, const QString& kind,
                                         const std::vector<DayGroup>& dayGroups,
                                         const std::function<qint64()>& nextId,
                                         const std::function<void()>& wrote);

// Runs body inside a savepoint: all of it or none.
void atomically(db::Driver& driver, const QString& name, const std::function<void()>& body);

// Producer-invoice numbers compressed into runs: "101 a 103 e 105"; "0" for none.
QString compressNumbers(const QList<qint64>& numbers);

}  // namespace erpdb
