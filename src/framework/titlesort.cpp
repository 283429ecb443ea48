#include "framework/titlesort.h"

#include <QApplication>
#include <QCursor>

#include "platform/db/query.h"

namespace {
// Restores the cursor however the sort ends.
struct HourglassCursor {
    HourglassCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~HourglassCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

void sortQueryByField(db::Query& query, const QString& fieldName, const QString& direction,
                      MarkerRule rule) {
    HourglassCursor cursor;
    QStringList lines = query.sql().lines();
    bool hasWhere = false;
    int orderBy = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(kWhereMarker)) hasWhere = true;
        if (lines[i].contains(kOrderByMarker)) orderBy = i;
    }
    if (orderBy == 0) orderBy = -1;  // a marker on the very first line counts as absent
    const bool addWhere = rule == MarkerRule::Browse ? !hasWhere : orderBy < 0;
    if (orderBy > 0) lines.erase(lines.begin() + orderBy, lines.end());
    if (addWhere) lines.push_back(kWhereMarker);
    lines.push_back(kOrderByMarker);
    QString quoted = fieldName;
    quoted.replace(u'"', QStringLiteral("\"\""));
    QString sortLine = QStringLiteral("ORDER BY \"") + quoted + u'"';
    if (!direction.isEmpty()) sortLine += u' ' + direction;
    lines.push_back(sortLine);
    query.sql().setLines(lines);  // closes the query; parameters keep their values
    query.open();
}
