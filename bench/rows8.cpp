/*
 * Supplies repeatable rows for the fetch benchmark, since each value comes from the row index
 * alone, and the code that reads them back.
 */
#include "rows8.h"

#include "platform/db/query.h"

namespace bench {

void bindRows8(db::Statement& st, int i) {
    st.bind(0, i);
    st.bind(1, i % 97);
    st.bind(2, QStringLiteral("Produtor %1").arg(i));
    // Row 6 gets a null note, row 7 gets "observação 7".
    st.bind(3, i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("observação %1").arg(i % 1000)));
    st.bind(4, i * 1.25);
    st.bind(5, QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime(0, 0)));
    st.bind(6, i % 5 == 0 ? QVariant() : QVariant(450.5 + i % 100));
    st.bind(7, QStringLiteral("SP"));
}

double readRows8WithDataset() {
    db::Query q;
    q.sql().add(QString::fromLatin1(kRows8Select));
    q.open();
    const int n = q.fieldCount();
    double cells = 0;
    for (q.first(); !q.eof(); q.next())
        for (int i = 0; i < n; ++i) cells += q.field(i).value().isNull() ? 0 : 1;
    return cells;
}

QDateTime peerDate(const char* s) {
    // For "2025-03-09 ...", num(5, 2) reads 0 then 3 and yields 3; nothing is checked, so digits
    // must stand at these exact positions.
    auto num = [s](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) v = v * 10 + (s[at + i] - '0');
        return v;
    };
    return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
}

}  // namespace bench
