// The dataset layer on the multi-user server against a raw libpq loop over the same rows.
// Needs a server in the PG* variables (e.g. `pg_virtualenv -t build/bin/kavro-bench --filter pg_`).
#include <libpq-fe.h>

#include <QCoreApplication>
#include <charconv>

#include "harness.h"
#include "pgbenchdb.h"
#include "rows8.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/query.h"

namespace {

void fill(bench::PgBenchDb& b, int rows) {
    b.conn->execute(QString::fromLatin1(bench::kRows8Table));
    b.driver->startTransaction();
    auto st = b.driver->prepare(QStringLiteral(
        "INSERT INTO ROWS8 VALUES (:ID, :CODE, :NAME, :NOTE, :AMOUNT, :DAY, :WEIGHT, :STATE)"));
    for (int i = 0; i < rows; ++i) {
        bench::bindRows8(*st, i);
        st->execute();
    }
    b.driver->commit();
}

KAVRO_BENCHMARK("pg_query_fetch_100k", [](bench::Reporter& r) {
    if (!bench::haveServer()) {
        qWarning("pg_query_fetch_100k: no server in PGHOST/PGPORT (run under pg_virtualenv)");
        return;
    }
    bench::PgBenchDb b;
    fill(b, 100000);
    volatile double sink = 0;
    // the same statement in the server's own spelling (the Oracle names are stored upper case)
    const char* peerSql =
        "SELECT \"ID\", \"CODE\", \"NAME\", \"NOTE\", \"AMOUNT\", \"DAY\", \"WEIGHT\", \"STATE\" FROM \"ROWS8\"";
    r.compare(
        "pg_query_fetch_100k",
        [&] { sink = sink + bench::readRows8WithDataset(); },
        [&] {
            // the same values the dataset gives, each cell converted by plain code
            PGresult* res = PQexec(b.driver->handle(), peerSql);
            const int rows = PQntuples(res);
            if (rows != 100000) qFatal("pg_query_fetch_100k: the peer read %d rows", rows);
            for (int row = 0; row < rows; ++row) {
                for (int i = 0; i < 8; ++i) {
                    QVariant v;
                    if (!PQgetisnull(res, row, i)) {
                        const char* t = PQgetvalue(res, row, i);
                        const int len = PQgetlength(res, row, i);
                        if (i == 2 || i == 3 || i == 7) {
                            v = QString::fromUtf8(t, len);
                        } else if (i == 5) {
                            v = bench::peerDate(t);
                        } else {
                            double d = 0;
                            std::from_chars(t, t + len, d);
                            v = d;
                        }
                    }
                    sink = sink + (v.isNull() ? 0 : 1);
                }
            }
            PQclear(res);
        });
});

}  // namespace
