/*
 * Exercises db::Query end to end against small throwaway databases, and DatasetModel on top of it.
 * A test builds a NativeDb from a script, opens a query, edits through field references and then
 * compares two views: what the query shows and what db.scalar reads straight from the tables.
 * Writes take one of two paths. Without cached updates, post sends the row through the UpdateSql
 * statements at once; with them, post only records the change until applyUpdates, after which
 * commitUpdates ends the batch or cancelUpdates restores the loaded rows.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "support/dbfixture.h"
#include "platform/core/error.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"

using db::Query;

namespace {

// The rows differ on purpose: row 1 has a price above a thousand for digit grouping, row 2 has a
// null price and day, and row 3 has a negative price with three decimals. Several tests rely on
// these exact ids and names, and on NAME refusing nulls.
const char* kItems =
    "CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR2(30) NOT NULL, PRICE NUMBER, DAY DATE);"
    "INSERT INTO ITEM VALUES (1, 'alpha', 1234.5, '2025-03-14 00:00:00');"
    "INSERT INTO ITEM VALUES (2, 'beta', NULL, NULL);"
    "INSERT INTO ITEM VALUES (3, 'gamma', -2.345, '2025-12-31 08:30:00');";

// The statements find the row by :OLD_ID, the key as loaded, while :ID carries the edited key, so
// the key itself can be changed. The query receives the address of u, so callers keep u in the
// same scope as the query. DAY is left out, so edits to it would not be written through these
// statements.
void setUpdates(Query& q, db::UpdateSql& u) {
    u.modifySql() << "UPDATE ITEM SET ID = :ID, NAME = :NAME, PRICE = :PRICE WHERE ID = :OLD_ID";
    u.insertSql() << "INSERT INTO ITEM (ID, NAME, PRICE) VALUES (:ID, :NAME, :PRICE)";
    u.deleteSql() << "DELETE FROM ITEM WHERE ID = :OLD_ID";
    q.setUpdateObject(&u);
}

// The items with their updates, changes kept until applied.
void openCachedItems(Query& q, db::UpdateSql& u) {
    setUpdates(q, u);
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID, NAME, PRICE FROM ITEM ORDER BY ID");
    q.open();
}

TEST(Query, OpensWithTypedFieldsAndNavigates) {
    NativeDb db(kItems);
    Query q;
    // TWICE is an expression and has no declared column type, unlike the other four fields, whose
    // kinds can follow the table declaration.
    q.sql().add("SELECT ID, NAME, PRICE, DAY, PRICE * 2 AS TWICE FROM ITEM");
    q.sql().add("ORDER BY ID");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName("name").kind(), db::FieldKind::Text);
    EXPECT_EQ(q.fieldByName("NAME").size(), 30);
    EXPECT_EQ(q.fieldByName("PRICE").kind(), db::FieldKind::Number);
    EXPECT_EQ(q.fieldByName("DAY").kind(), db::FieldKind::DateTime);
    EXPECT_EQ(q.fieldByName("TWICE").kind(), db::FieldKind::Number);  // from its values
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName("DAY").asDateTime(), QDateTime(QDate(2025, 3, 14), QTime(0, 0)));

    int scrolls = 0;
    // Set after open, so the positioning done by open is not counted. The four moves below give
    // three scrolls: to row 2, to row 3, and back to row 1 by first. The third next finds no
    // further row, sets eof and leaves recNo at 3.
    q.afterScroll = [&](Query&) { ++scrolls; };
    q.next();
    EXPECT_TRUE(q.fieldByName("PRICE").isNull());
    EXPECT_EQ(q.fieldByName("PRICE").asFloat(), 0.0);  // a null reads as 0
    q.next();
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);
    // The mask is written with a comma for groups and a dot for decimals, but the text comes out
    // with the two swapped: -2.345 shows as -2,35 and 1234.5 as 1.234,50. The second section
    // serves negative values.
    q.fieldByName("PRICE").setDisplayFormat("#,0.00;-#,0.00");
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), QString("-2,35"));
    q.first();
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), QString("1.234,50"));
    EXPECT_EQ(scrolls, 3);
    EXPECT_THROW(q.fieldByName("NOPE"), core::Error);
}

TEST(Query, ParametersMatchWithoutCaseAndKeepValuesAcrossTextChanges) {
    NativeDb db(kItems);
    Query q;
    // Names in a comment or inside quotes are not parameters, and Low and low are one, so LOW and
    // HIGH make two. The lines must stay separate in the statement: if they were joined on one
    // line, the comment would swallow the second condition.
    q.sql().add("SELECT COUNT(*) N FROM ITEM WHERE ID >= :Low -- :ignored");
    q.sql().add("AND (ID <= :HIGH OR ID = :low) AND NAME <> ':notparam'");
    ASSERT_EQ(q.params().count(), 2);
    // With both bounds at 2 only beta qualifies, so N is 1.
    q.paramByName("LOW").setAsInteger(2);
    q.paramByName("high").setAsInteger(2);
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);

    // Changing the text closes the query and keeps values by name.
    q.sql().add("AND PRICE IS NULL AND :EXTRA = 1");
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.paramByName("low").asInteger(), 2);
    EXPECT_THROW(q.open(), core::Error);  // :EXTRA has no value
    EXPECT_FALSE(q.isActive());
    // LOW and HIGH still hold 2 from before, and beta is the row with a null price, so the longer
    // condition counts the same single row.
    q.paramByName("EXTRA").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
}

TEST(Query, FailedOpenLeavesItClosedWithTextAndValues) {
    NativeDb db(kItems);
    Query q;
    q.sql().add("SELECT * FROM MISSING_TABLE WHERE ID = :ID");
    // The parameter exists as soon as the text is added, before any open, so the value can be set
    // even though the table is missing.
    q.paramByName("ID").setAsInteger(7);
    EXPECT_THROW(q.open(), core::Error);
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.sql().count(), 1);
    EXPECT_EQ(q.paramByName("ID").asInteger(), 7);
}

TEST(Query, AbortInBeforePostKeepsTheRecordInEditWithTypedValues) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    setUpdates(q, u);
    q.sql().add("SELECT ID, NAME, PRICE FROM ITEM ORDER BY ID");
    q.open();
    // The handler captures the flag by reference, so clearing it later lets the same handler pass
    // the second post without being replaced.
    bool refuse = true;
    q.beforePost = [&](Query&) {
        if (refuse) throw core::Abort();
    };
    q.edit();
    q.fieldByName("NAME").setAsString("typed");
    EXPECT_THROW(q.post(), core::Abort);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(q.fieldByName("NAME").asString(), QString("typed"));
    // Updates are not cached here, so a post that got past the handler would already have changed
    // the table.
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QString("alpha"));
    refuse = false;
    q.post();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QString("typed"));
}

TEST(Query, FailedImmediateWriteKeepsTypedValues) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    setUpdates(q, u);
    q.sql().add("SELECT ID, NAME, PRICE FROM ITEM ORDER BY ID");
    q.open();
    q.append();
    q.fieldByName("ID").setAsInteger(1);  // duplicate key
    q.fieldByName("NAME").setAsString("dup");
    EXPECT_THROW(q.post(), core::Error);
    EXPECT_EQ(q.state(), Query::State::Insert);
    EXPECT_EQ(q.fieldByName("NAME").asString(), QString("dup"));
    // Only the key is typed again. NAME still holds the value from the refused attempt, and the
    // row read back from the table proves it survived.
    q.fieldByName("ID").setAsInteger(9);
    q.post();
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 9").toString(), QString("dup"));
}

TEST(Query, InsertCancelAndEventsInOrder) {
    NativeDb db(kItems);
    Query q;
    // No update object is set. With changes cached the query accepts the insert without one, and
    // nothing in this test is applied.
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID, NAME FROM ITEM ORDER BY ID");
    q.open();
    // Starting from beta shows both effects of the position: the new record takes number 2, and
    // cancelling it makes beta current again.
    q.setRecNo(2);
    QStringList log;
    q.beforeInsert = [&](Query&) { log << "beforeInsert"; };
    // Runs between beforeInsert and afterInsert, while the new record can already be filled.
    // Values set here leave modified() false, which separates a row holding defaults from one the
    // user has typed into.
    q.onNewRecord = [&](Query& d) {
        log << "newRecord";
        d.fieldByName("NAME").setAsString("default");
    };
    q.afterInsert = [&](Query&) { log << "afterInsert"; };
    q.afterCancel = [&](Query&) { log << "afterCancel"; };
    q.insert();
    EXPECT_EQ(q.recNo(), 2);  // inserted before the current record
    EXPECT_EQ(q.fieldByName("NAME").asString(), QString("default"));
    EXPECT_FALSE(q.modified());  // defaults are not the user's changes
    q.cancel();
    EXPECT_EQ(log, QStringList({"beforeInsert", "newRecord", "afterInsert", "afterCancel"}));
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldByName("NAME").asString(), QString("beta"));
    EXPECT_FALSE(q.updatesPending());
}

TEST(Query, CachedUpdatesWriteThroughOldKeys) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    openCachedItems(q, u);
    // Change the key of row 1 and its name: the update must find it by the old key.
    q.edit();
    q.fieldByName("ID").setAsInteger(10);
    q.fieldByName("NAME").setAsString("ten");
    q.post();
    // The value from loading outlives the post, and it is what :OLD_ID needs: the update runs with
    // WHERE ID = 1 and sets ID to 10.
    EXPECT_EQ(q.fieldByName("ID").oldValue().toInt(), 1);
    q.next();
    q.remove();  // beta
    q.append();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("NAME").setAsString("delta");
    q.post();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ITEM").toInt(), 3);  // nothing written yet

    // Three kinds of change go out in one call: the update of key 1, the delete of key 2 and the
    // insert of key 4. Gamma is untouched, which leaves 3, 4 and 10 in key order.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(db.scalar("SELECT group_concat(ID || NAME, ',') FROM (SELECT * FROM ITEM ORDER BY ID)").toString(),
              QString("3gamma,4delta,10ten"));
}

TEST(Query, FailedApplyWritesNothingAndKeepsEveryChange) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    openCachedItems(q, u);
    q.edit();
    q.fieldByName("NAME").setAsString("first");
    q.post();
    q.next();
    q.edit();
    // The post below accepts the null, because the NOT NULL rule belongs to the table and is met
    // only when the row is written.
    q.fieldByName("NAME").clear();  // NOT NULL: this row fails
    q.post();
    q.next();
    q.edit();
    q.fieldByName("NAME").setAsString("third");
    q.post();
    // Moves away from the bad row first, so that finding recNo at 2 afterwards shows that
    // applyUpdates itself made the failed record current.
    q.first();

    EXPECT_THROW(q.applyUpdates(), core::Error);
    EXPECT_EQ(q.recNo(), 2);  // the failed record is current
    EXPECT_TRUE(q.updatesPending());
    // Row 1 had a valid change, yet the table still holds its old name: a failure in one row
    // leaves no other row written.
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QString("alpha"));

    q.edit();
    q.fieldByName("NAME").setAsString("second");
    q.post();
    // Only row 2 was corrected, but all three names arrive, so the changes to rows 1 and 3 were
    // still pending after the failure.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(db.scalar("SELECT group_concat(NAME, ',') FROM (SELECT * FROM ITEM ORDER BY ID)").toString(),
              QString("first,second,third"));
}

// Another session deleted a record and re-keyed another after they were read: writing the
// changes made to them is refused, so that they are not lost without a word, and nothing of
// the save is written. A statement that writes nothing on purpose is not judged.
TEST(Query, AChangeToARecordAnotherSessionRemovedIsRefused) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    openCachedItems(q, u);
    q.edit();
    q.fieldByName("NAME").setAsString("first");
    q.post();
    q.next();
    q.edit();
    q.fieldByName("NAME").setAsString("second");
    q.post();
    // Goes through the driver, behind the query's back. The query still holds row 2 as loaded, and
    // its update will now match no row.
    db.driver->executeScript("DELETE FROM ITEM WHERE ID = 2");
    // Written as a try block instead of EXPECT_THROW because the message matters: its prefix
    // distinguishes this refusal from other database errors.
    try {
        q.applyUpdates();
        ADD_FAILURE() << "the change to a removed record was taken as written";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-20990"))) << e.message().toStdString();
    }
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QString("alpha"));

    // Drops the two refused changes, so the next apply fails or succeeds on the removal of gamma
    // alone.
    q.cancelUpdates();
    q.last();
    q.remove();  // gamma, re-keyed meanwhile
    db.driver->executeScript("UPDATE ITEM SET ID = 30 WHERE ID = 3");
    // The delete looks for the loaded key 3, which no longer exists, and must be refused as the
    // update was. The row now keyed 30 has to survive.
    EXPECT_THROW(q.applyUpdates(), core::Error);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM ITEM WHERE ID = 30").toInt(), 1);

    // The statement holds only a comment, so it touches no row by design. It must not be mistaken
    // for an update that lost its record.
    Query quiet;
    db::UpdateSql none;
    none.modifySql() << "/* lets the rows be edited */";
    quiet.setUpdateObject(&none);
    quiet.setCachedUpdates(true);
    quiet.sql().add("SELECT ID, NAME FROM ITEM ORDER BY ID");
    quiet.open();
    quiet.edit();
    quiet.fieldByName("NAME").setAsString("kept apart");
    quiet.post();
    EXPECT_NO_THROW(quiet.applyUpdates());
}

TEST(Query, CancelUpdatesRestoresRows) {
    NativeDb db(kItems);
    Query q;
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID, NAME FROM ITEM ORDER BY ID");
    q.open();
    q.edit();
    q.fieldByName("NAME").setAsString("changed");
    q.post();
    q.next();
    q.remove();
    q.append();
    // NAME stays null, which is accepted because this row never reaches the table.
    q.fieldByName("ID").setAsInteger(5);
    q.post();
    q.cancelUpdates();
    // One edit, one removal and one added row are undone together, and beta returns to its place
    // between the others rather than at the end.
    ASSERT_EQ(q.recordCount(), 3);
    QStringList names;
    for (q.first(); !q.eof(); q.next()) names << q.fieldByName("NAME").asString();
    EXPECT_EQ(names, QStringList({"alpha", "beta", "gamma"}));
}

// Each row keeps its own values through edits, cancels, removals and rows added after them.
TEST(Query, RowsKeepTheirValuesThroughEditsRemovalsAndNewRows) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    openCachedItems(q, u);
    // These references are taken once and used for the whole test. They read and write whichever
    // record is current, so the same name gives alpha's row now and beta's after a removal, and
    // they remain usable after updates are applied.
    db::Field& id = q.fieldByName("ID");
    db::Field& name = q.fieldByName("NAME");
    db::Field& price = q.fieldByName("PRICE");

    // A second edit of a changed row, cancelled, leaves the first change and the loaded value.
    q.edit();
    name.setAsString("one");
    q.post();
    q.edit();
    name.setAsString("two");
    // The old value is the loaded one, not the text of the earlier post, since that post has not
    // been written to the table.
    EXPECT_EQ(name.oldValue().toString(), QString("alpha"));
    q.cancel();
    EXPECT_EQ(name.asString(), QString("one"));
    EXPECT_EQ(name.oldValue().toString(), QString("alpha"));

    // A changed row that is removed is deleted by the key it was loaded with.
    q.edit();
    id.setAsInteger(11);
    q.post();
    q.remove();
    EXPECT_EQ(name.asString(), QString("beta"));
    q.remove();
    // The table never saw key 11, so the first delete must use key 1. With beta's delete as well,
    // only gamma remains.
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(db.scalar("SELECT group_concat(ID || NAME) FROM ITEM").toString(), QString("3gamma"));

    // New rows start empty, also in the room the removed ones left.
    for (int k = 0; k < 3; ++k) {
        q.append();
        // Checked before any value is set, so leftovers from a removed row or from the previous
        // pass would show up here. The pass with k equal to 1 is cancelled after typing, which is
        // why 21new1 is missing from the result.
        EXPECT_TRUE(id.isNull() && name.isNull() && price.isNull()) << k;
        id.setAsInteger(20 + k);
        name.setAsString(QString("new%1").arg(k));
        if (k == 1)
            q.cancel();
        else
            q.post();
    }
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(db.scalar("SELECT group_concat(ID || NAME) FROM (SELECT * FROM ITEM ORDER BY ID)").toString(),
              QString("3gamma,20new0,22new2"));

    // Undoing: a changed then removed row comes back as loaded, an added one goes.
    q.first();
    q.edit();
    name.setAsString("changed");
    q.post();
    q.remove();
    q.append();
    id.setAsInteger(30);
    q.post();
    q.cancelUpdates();
    QStringList rows;
    // Joins key, name and price into one text per row. A null price adds nothing; without that
    // test asFloat would add a 0 and hide the difference between null and zero.
    for (q.first(); !q.eof(); q.next())
        rows << QString::number(id.asInteger()) + name.asString() + (price.isNull() ? "" : QString::number(price.asFloat()));
    EXPECT_EQ(rows, QStringList({"3gamma-2.345", "20new0", "22new2"}));
    EXPECT_FALSE(q.updatesPending());
}

// A large object is marked changed by the edit that set it, until the row's next edit; a
// cancelled edit leaves the mark as it was.
TEST(Query, LargeObjectChangesAreMarkedByTheirEdit) {
    NativeDb db("CREATE TABLE DOC (ID INTEGER PRIMARY KEY, BODY CLOB);"
                "INSERT INTO DOC VALUES (1, 'a'); INSERT INTO DOC VALUES (2, 'b');");
    Query q;
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID, BODY FROM DOC ORDER BY ID");
    q.open();
    db::Field& body = q.fieldByName("BODY");
    ASSERT_TRUE(body.isLargeObject());
    EXPECT_FALSE(body.isModified());
    q.edit();
    body.setAsString("changed");
    EXPECT_TRUE(body.isModified());
    q.cancel();
    EXPECT_FALSE(body.isModified());
    EXPECT_EQ(body.asString(), QString("a"));

    q.edit();
    body.setAsString("kept");
    q.post();
    EXPECT_TRUE(body.isModified());
    // The mark belongs to the row, not to the field object: the same reference reads unmarked on
    // row 2 and marked again on returning to row 1.
    q.next();
    EXPECT_FALSE(body.isModified());
    q.prior();
    EXPECT_TRUE(body.isModified());
    // Starting an edit clears the mark left by the previous one, and cancelling brings it back
    // along with the posted text.
    q.edit();
    EXPECT_FALSE(body.isModified());
    q.cancel();
    EXPECT_TRUE(body.isModified());
    EXPECT_EQ(body.asString(), QString("kept"));
}

TEST(Query, CommentOnlyUpdateStatementRunsNothing) {
    NativeDb db(kItems);
    Query q;
    db::UpdateSql u;
    // Updates are not cached, so post would write at once. With nothing but a comment to run it
    // succeeds, changes the row in the query and leaves the table alone.
    u.modifySql() << "/* inserido para permitir alterar */";
    q.setUpdateObject(&u);
    q.sql().add("SELECT ID, NAME FROM ITEM ORDER BY ID");
    q.open();
    q.edit();
    q.fieldByName("NAME").setAsString("local only");
    q.post();
    EXPECT_EQ(q.fieldByName("NAME").asString(), QString("local only"));
    EXPECT_EQ(db.scalar("SELECT NAME FROM ITEM WHERE ID = 1").toString(), QString("alpha"));
}

TEST(Query, LookupFieldShowsAndSetsTheKey) {
    NativeDb db(QString(kItems) +
                "CREATE TABLE KIND (CODE TEXT, LABEL TEXT); INSERT INTO KIND VALUES ('a','Alfa'),('b','Beta');"
                "ALTER TABLE ITEM ADD COLUMN KIND TEXT; UPDATE ITEM SET KIND = 'a';");
    // Declared before q, so the lookup source is destroyed after the query that points to it.
    Query kinds;
    kinds.sql().add("SELECT CODE, LABEL FROM KIND");
    kinds.open();
    Query q;
    q.setCachedUpdates(true);
    // KIND_LABEL is not in the SELECT. Reading it finds the row of kinds whose CODE equals KIND
    // and gives its LABEL; setting it works backwards, so Beta is looked up and KIND becomes b.
    q.addLookupField("KIND_LABEL", "KIND", &kinds, "CODE", "LABEL");
    q.sql().add("SELECT ID, KIND FROM ITEM ORDER BY ID");
    q.open();
    EXPECT_EQ(q.fieldByName("KIND_LABEL").asString(), QString("Alfa"));
    q.edit();
    q.fieldByName("KIND_LABEL").setAsString("Beta");
    EXPECT_EQ(q.fieldByName("KIND").asString(), QString("b"));
}

TEST(Query, LostDatabaseFileSurfacesAsAnError) {
    NativeDb db(kItems, /*onFile=*/true);
    Query q;
    db::UpdateSql u;
    setUpdates(q, u);
    q.sql().add("SELECT ID, NAME, PRICE FROM ITEM ORDER BY ID");
    q.open();
    // The rows are already loaded and the connection is open, so the loss can first be noticed by
    // the write in post.
    ASSERT_TRUE(QFile::remove(db.driver->path()));
    q.edit();
    q.fieldByName("NAME").setAsString("x");
    try {
        q.post();
        ADD_FAILURE() << "a write to a deleted database file succeeded";
    } catch (const core::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
        // As with other refused posts, the record stays in edit and the typed value is not
        // dropped.
        EXPECT_EQ(q.state(), Query::State::Edit);
    }
}

TEST(DatasetModel, ShowsMaskedValuesAndEditsTheRecord) {
    NativeDb db(kItems);
    Query q;
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID, NAME, PRICE FROM ITEM ORDER BY ID");
    q.open();
    db::DataSource ds;
    ds.setDataSet(&q);
    db::DatasetModel model(&ds);
    // Each entry names the field first and its heading second; the price column also carries a
    // display mask.
    model.setColumns({{"NAME", "Nome", 0, {}, {}, {}, false, true},
                      {"PRICE", "Preço", 0, {}, "###,##0.00", {}, false, true}});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Preço"));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QString("1.234,50"));
    // Row index 1 is beta, whose null price shows as empty text rather than as a formatted zero.
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QString());
    // Model rows count from 0 and records from 1, so index 2 moves the query to record 3 before
    // putting it in edit. The typed text uses a decimal comma, and 7,5 is stored as 7.5.
    ASSERT_TRUE(model.setData(model.index(2, 1), QString("7,5"), Qt::EditRole));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_DOUBLE_EQ(q.fieldByName("PRICE").asFloat(), 7.5);
    // Text that is no number raises an error instead of making setData return false.
    EXPECT_THROW(model.setData(model.index(2, 1), QString("abc"), Qt::EditRole), core::Error);
}

}  // namespace
