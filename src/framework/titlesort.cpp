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

int lastMarkerLine(const QStringList& lines, const QString& marker) {
    int found = -1;
    QChar quote;               // the open literal's or quoted name's quote; null outside
    bool inComment = false;    // inside a /* */ comment that is not the marker
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        for (qsizetype p = 0; p < line.size(); ++p) {
            const QChar c = line[p];
            if (inComment) {
                if (c == u'*' && p + 1 < line.size() && line[p + 1] == u'/') {
                    inComment = false;
                    ++p;
                }
            } else if (!quote.isNull()) {
                if (c == quote) quote = QChar();  // a doubled quote closes and opens again
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'-' && p + 1 < line.size() && line[p + 1] == u'-') {
                break;  // the rest of the line is a comment
            } else if (c == u'/' && p + 1 < line.size() && line[p + 1] == u'*') {
                if (QStringView(line).mid(p).startsWith(marker)) {
                    found = i;
                    p += marker.size() - 1;
                } else {
                    inComment = true;
                    ++p;
                }
            }
        }
    }
    return found;
}

void sortQueryByField(db::Query& query, const QString& fieldName, const QString& direction,
                      MarkerRule rule) {
    HourglassCursor cursor;
    QStringList lines = query.sql().lines();
    const bool hasWhere = lastMarkerLine(lines, kWhereMarker) >= 0;
    int orderBy = lastMarkerLine(lines, kOrderByMarker);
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
