// Dataset layer against raw sqlite3 on the same file.
#include <sqlite3.h>

#include <QTemporaryDir>

#include "harness.h"
#include "rows8.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/db/updatesql.h"

namespace {

// A scratch database file for one benchmark. No destructor is needed: members die in reverse
// order, so the database goes before the connection it points to, and the folder goes last.
struct BenchDb {
    QTemporaryDir dir;
    // Borrowed: the connection owns the driver, so this pointer is valid only as long as conn is.
    db::SqliteDriver* driver = nullptr;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<db::Database> database;

    BenchDb() {
        auto d = db::SqliteDriver::open(dir.filePath("bench.db"), true);
        // The statements here are already written for SQLite, so no translation is wanted in the
        // figures.
        d->setTranslate(db::SqliteDriver::Translate::None);
        // The pointer has to be taken before the move, which leaves d empty.
        driver = d.get();
        conn = std::make_unique<db::Connection>(std::move(d));
        database = std::make_unique<db::Database>("Data_Base");
        database->attach(conn.get());
    }
};

void fill(BenchDb& b, int rows) {
    b.driver->executeScript(bench::kRows8Table);
    // A single transaction covers all the inserts; without it each row would be committed
    // separately, and filling 100000 rows would take far longer.
    b.driver->startTransaction();
    auto st = b.driver->prepareNative("INSERT INTO ROWS8 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (int i = 0; i < rows; ++i) {
        bench::bindRows8(*st, i);
        st->execute();
    }
    b.driver->commit();
}

KAVRO_BENCHMARK("query_fetch_100k", [](bench::Reporter& r) {
    BenchDb b;
    // The table is filled before the comparison starts, so the inserts are not timed.
    fill(b, 100000);
    volatile double sink = 0;
    r.compare(
        "query_fetch_100k",
        [&] { sink = sink + bench::readRows8WithDataset(); },
        [&] {
            // The same values the dataset gives: numbers as doubles, texts as QString, the
            // DATE column as a local QDateTime parsed by hand, NULL as an invalid QVariant.
            // (DAY holds 365 distinct days: the dataset converts each once per statement,
            // this loop every cell, as plain code does.)
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(b.driver->handle(), bench::kRows8Select, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < 8; ++i) {
                    QVariant v;
                    switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: v = static_cast<double>(sqlite3_column_int64(st, i)); break;
                    case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
                    case SQLITE_TEXT: {
                        // SQLite owns this text and may release it at the next step, so it is
                        // converted right away. The length is asked for after the text, which
                        // makes it the length of the UTF-8 form.
                        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                        const int len = sqlite3_column_bytes(st, i);
                        // Dates and plain texts share the same storage type, so only the position
                        // tells them apart: column 5, counting from 0, is DAY.
                        if (i == 5)
                            v = bench::peerDate(t);
                        else
                            v = QString::fromUtf8(t, len);
                        break;
                    }
                    default: break;
                    }
                    // Counting the non-null values in a volatile keeps the conversions from being
                    // optimised away.
                    sink = sink + (v.isNull() ? 0 : 1);
                }
            }
            sqlite3_finalize(st);
        });
});

KAVRO_BENCHMARK("apply_updates_10k", [](bench::Reporter& r) {
    BenchDb b;
    b.driver->executeScript(bench::kRows8Table);
    const int n = 10000;
    r.compare(
        "apply_updates_10k",
        [&] {
            // Each run uses the same IDs, 0 to 9999, so the table is emptied first. Both sides do
            // this inside the timed part and before their transaction begins.
            b.driver->executeScript("DELETE FROM ROWS8");
            db::Query q;
            db::UpdateSql u;
            u.insertSql() << "INSERT INTO ROWS8 (ID, CODE, NAME, NOTE, AMOUNT, DAY, WEIGHT, STATE)"
                          << "VALUES (:ID, :CODE, :NAME, :NOTE, :AMOUNT, :DAY, :WEIGHT, :STATE)";
            q.setUpdateObject(&u);
            // With cached updates on, each post keeps its row in memory, and the inserts reach the
            // database only in applyUpdates.
            q.setCachedUpdates(true);
            q.sql().add(QString::fromLatin1(bench::kRows8Select));
            // The table has just been emptied, so this brings no rows, only the fields that the
            // loop fills.
            q.open();
            const QDateTime day(QDate(2025, 1, 1), QTime(0, 0));
            for (int i = 0; i < n; ++i) {
                q.append();
                q.field(0).setAsInteger(i);
                // Codes cycle through 0 to 96, so row 100 gets code 3; the raw loop computes the
                // same.
                q.field(1).setAsInteger(i % 97);
                q.field(2).setValue(QStringLiteral("Produtor %1").arg(i));
                q.field(3).setValue(QStringLiteral("obs"));
                q.field(4).setAsFloat(i * 1.25);
                q.field(5).setAsDateTime(day);
                q.field(6).setAsFloat(450.5);
                q.field(7).setValue(QStringLiteral("SP"));
                q.post();
            }
            b.database->startTransaction();
            q.applyUpdates();
            b.database->commit();
            // The cached changes are dropped only after the database commit, so a commit that
            // threw would leave them still held.
            q.commitUpdates();
        },
        [&] {
            sqlite3* h = b.driver->handle();
            sqlite3_exec(h, "DELETE FROM ROWS8", nullptr, nullptr, nullptr);
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "INSERT INTO ROWS8 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &st, nullptr);
            for (int i = 0; i < n; ++i) {
                const QByteArray name = QStringLiteral("Produtor %1").arg(i).toUtf8();
                sqlite3_bind_int64(st, 1, i);
                sqlite3_bind_int64(st, 2, i % 97);
                // name lives for one iteration only, so SQLite copies it. The literals below last
                // for the whole program and can be bound without a copy.
                sqlite3_bind_text(st, 3, name.constData(), name.size(), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 4, "obs", 3, SQLITE_STATIC);
                sqlite3_bind_double(st, 5, i * 1.25);
                // This is the dataset side's day at midnight, already in stored form: 19 bytes, 10
                // for the date, 1 space and 8 for the time.
                sqlite3_bind_text(st, 6, "2025-01-01 00:00:00", 19, SQLITE_STATIC);
                sqlite3_bind_double(st, 7, 450.5);
                sqlite3_bind_text(st, 8, "SP", 2, SQLITE_STATIC);
                sqlite3_step(st);
                // A stepped statement must be reset before it can be bound again. Old bindings
                // survive a reset, but all eight are overwritten on the next pass.
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
});

}  // namespace
