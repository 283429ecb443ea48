#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// Re-sorts a query on the server by rewriting the tail of its statement: everything from
// the last "/* Clausula ORDER BY */" line on is replaced by that marker and
// `ORDER BY "FIELD" [direction]`. The WHERE marker is added first when the statement lacks
// it (browse rule: no WHERE marker anywhere; detail rule: no ORDER BY marker line).
// The query is opened again; its parameters keep their values.
enum class MarkerRule { Browse, Detail };
void sortQueryByField(db::Query& query, const QString& fieldName, const QString& direction,
                      MarkerRule rule);

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The index of the last line of `lines` that holds `marker` as a comment of the statement,
// -1 when none does. A marker's text inside a quoted literal (a filter value) or inside
// another comment does not count: typed text never moves the statement's structure.
int lastMarkerLine(const QStringList& lines, const QString& marker);
