// The dataset pipeline: rows read in order without moving the query, values by field name.
#include <gtest/gtest.h>

#include "support/dbfixture.h"
#include "platform/core/numfmt.h"
#include "platform/db/query.h"
#include "platform/report/querypipeline.h"

using report::QueryPipeline;

namespace {

// Row 1 has a date at midnight, row 2 is null in every field but ID, and row 3 has a date with a
// time.
const char* kScript =
    "CREATE TABLE T (ID NUMBER, NOME VARCHAR2(20), DT DATE, VAL NUMBER);"
    "INSERT INTO T VALUES (1, 'Ana', '2025-03-15 00:00:00', 1234.5);"
    "INSERT INTO T VALUES (2, NULL, NULL, NULL);"
    "INSERT INTO T VALUES (3, 'Caio', '2024-12-31 13:45:00', 7);";

TEST(QueryPipeline, WalksTheRowsWithoutScrollingTheQuery) {
    // Created before the query, which names no connection, and destroyed after it.
    NativeDb d(QString::fromLatin1(kScript));
    db::Query q;
    q.sql().add(QStringLiteral("SELECT ID, NOME, DT, VAL FROM T ORDER BY ID"));
    q.open();
    // The middle row, so that a move in either direction would show at the end.
    q.setRecNo(2);
    QueryPipeline p(&q);
    p.first();
    QVariantList ids, names;
    while (!p.eof()) {
        // The names are written in other cases than the columns, as the lookup ignores case.
        ids << p.value(QStringLiteral("id"));
        names << p.value(QStringLiteral("Nome"));
        p.next();
    }
    // NUMBER values arrive as doubles, even when they are whole.
    EXPECT_EQ(ids, (QVariantList{1.0, 2.0, 3.0}));
    EXPECT_EQ(names[0], QVariant(QStringLiteral("Ana")));
    EXPECT_FALSE(names[1].isValid());
    EXPECT_EQ(q.recNo(), 2);  // a grid on the query stays on its row
    // Past the end the last row is read; an unknown field reads null.
    EXPECT_EQ(p.value(QStringLiteral("NOME")).toString(), QStringLiteral("Caio"));
    // Looks the same as a null value, so only hasField tells an unknown name from an empty field.
    EXPECT_FALSE(p.value(QStringLiteral("NOPE")).isValid());
    EXPECT_TRUE(p.hasField(QStringLiteral("dt")));
    EXPECT_EQ(p.fieldNames(), (QStringList{"ID", "NOME", "DT", "VAL"}));
}

TEST(QueryPipeline, ValuesKeepTheirKinds) {
    NativeDb d(QString::fromLatin1(kScript));
    db::Query q;
    q.sql().add(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    q.open();
    QueryPipeline p(&q);
    p.first();
    const QVariant val = p.value(QStringLiteral("VAL"));
    EXPECT_EQ(val.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(val.toDouble(), 1234.5);
    const QVariant dt = p.value(QStringLiteral("DT"));
    EXPECT_EQ(dt.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(dt.toDateTime(), QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
    p.next();
    // Row 2 gives an invalid QVariant for text, date and number alike, not an empty string or a
    // zero.
    for (const char* f : {"NOME", "DT", "VAL"}) EXPECT_FALSE(p.value(QString::fromLatin1(f)).isValid()) << f;
}

TEST(QueryPipeline, DisplayTextFollowsTheFieldAndItsOverride) {
    core::FormatSettings::setLibrary(core::FormatSettings::brazil());
    NativeDb d(QString::fromLatin1(kScript));
    db::Query q;
    q.sql().add(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    q.open();
    // With the Brazilian settings the point separates thousands and the comma decimals, so 1234.5
    // reads 1.234,50.
    q.fieldByName(QStringLiteral("VAL")).setDisplayFormat(QStringLiteral("###,##0.00"));
    QueryPipeline p(&q, QueryPipeline::Values::DisplayText);
    p.first();
    EXPECT_EQ(p.value(QStringLiteral("VAL")).toString(), QStringLiteral("1.234,50"));
    EXPECT_EQ(p.value(QStringLiteral("DT")).toString(), QStringLiteral("15/03/2025"));
    // The pipeline's own format wins over the field's. 1234.5 under "0" becomes 1235, the half
    // rounded up.
    p.setDisplayFormat(QStringLiteral("val"), QStringLiteral("0"));
    EXPECT_EQ(p.value(QStringLiteral("VAL")).toString(), QStringLiteral("1235"));
    p.next();
    EXPECT_FALSE(p.value(QStringLiteral("VAL")).isValid());  // null stays null, not ""
}

TEST(QueryPipeline, FollowsTheQueryThroughCloseAndReopen) {
    NativeDb d(QString::fromLatin1(kScript));
    db::Query q;
    q.sql().add(QStringLiteral("SELECT ID FROM T"));
    // Built on a query that is still closed; the pipeline must accept that and report no rows.
    QueryPipeline p(&q);
    p.first();
    EXPECT_TRUE(p.eof());  // closed: no rows, null values
    EXPECT_FALSE(p.value(QStringLiteral("ID")).isValid());
    q.open();
    // Called again after opening, to start on the new rows.
    p.first();
    EXPECT_EQ(p.value(QStringLiteral("ID")).toDouble(), 1.0);
    // Reopened with other fields: names resolve to the new columns.
    q.sql().setText(QStringLiteral("SELECT NOME, ID FROM T WHERE ID = 3"));
    q.open();
    p.first();
    // ID was the first column and is now the second. A position remembered from the earlier SELECT
    // would read 'Caio' here.
    EXPECT_EQ(p.value(QStringLiteral("ID")).toDouble(), 3.0);
    EXPECT_EQ(p.value(QStringLiteral("NOME")).toString(), QStringLiteral("Caio"));
    p.next();
    EXPECT_TRUE(p.eof());
}

}  // namespace
