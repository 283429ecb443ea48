// Feeds arbitrary text to the translator and runs what it accepts on a small database:
// every input must end in a translation or an Oracle error, never a crash, hang or leak.
#include <sqlite3.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "oradialect/dialect.h"
#include "platform/core/error.h"

namespace {

// KAVRO_FUZZ_VERBOSE=1 prints what became of each input (for writing seeds that get far).
const bool kVerbose = std::getenv("KAVRO_FUZZ_VERBOSE") != nullptr;

void report(const char* what, const QString& detail) {
    if (kVerbose) std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail.left(300)));
}

struct Target {
    sqlite3* db = nullptr;
    std::unique_ptr<ora::Dialect> dialect;

    Target() {
        sqlite3_open(":memory:", &db);
        dialect = std::make_unique<ora::Dialect>(db);
        dialect->registerFunction(QStringLiteral("KAVRO.PKG_KAVRO.GET_EMPRESA"), 0,
                                  [](const QVariantList&) { return QVariant(1); });
        dialect->createSequence(QStringLiteral("KAVRO_PEC.SQ_X"));
        for (const char* ddl : {"CREATE TABLE KAVRO_PEC.T (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20), DATA DATE, V NUMBER)",
                                "CREATE TABLE KAVRO_PEC.U (ID NUMBER, ID_T NUMBER REFERENCES KAVRO_PEC.T (ID), S CLOB)"}) {
            const auto t = dialect->translate(QString::fromLatin1(ddl));
            sqlite3_exec(db, t->sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db,
                     "INSERT INTO \"KAVRO_PEC.T\" VALUES (1, 'a', '2025-03-05 00:00:00', 2.5), (2, NULL, NULL, -1),"
                     " (3, 'Ação  b', '2024-02-29 23:59:59', 123456789.125), (4, ' ', '1900-01-01 12:00:00', 0);"
                     "INSERT INTO \"KAVRO_PEC.U\" VALUES (10, 1, 'x')",
                     nullptr, nullptr, nullptr);
        // a runaway statement (a huge cross join) is cut short
        sqlite3_progress_handler(db, 10000, [](void* n) { return ++*static_cast<int*>(n) > 50 ? 1 : 0; }, &steps);
    }
    ~Target() {
        dialect.reset();
        sqlite3_close(db);
    }

    void run(const ora::Translation& t) {
        if (t.sql.isEmpty()) return;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = t.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
            report("prepare", dialect->oracleMessage(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), &t));
            sqlite3_finalize(st);
            return;
        }
        // Bind values of every kind a screen sends (numbers, texts, dates as the driver
        // stores them, number and date texts, NULL), chosen by the input, so that the Oracle
        // functions and masks meet each of them.
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            static const char* const texts[] = {"5", "abc", "05/03/2025", "2025-03-05 10:20:30", "1.234,56", " 7 ", "-0,5"};
            switch ((seed + i) % 10) {
            case 0: sqlite3_bind_null(st, i); break;
            case 1: sqlite3_bind_int64(st, i, -3); break;
            case 2: sqlite3_bind_double(st, i, 12345.678); break;
            default: {
                const char* t = texts[(seed + i) % 7];
                sqlite3_bind_text(st, i, t, -1, SQLITE_STATIC);
            }
            }
        }
        steps = 0;
        int rc = SQLITE_ROW;
        int rows = 0;
        for (; rows < 20 && rc == SQLITE_ROW; ++rows) rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            report("run", dialect->oracleMessage(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), &t));
        else
            report("ran", QString::number(rows) + QStringLiteral(" steps"));
        sqlite3_finalize(st);
    }

    int steps = 0;
    unsigned seed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Target target;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    target.seed = 0;
    for (size_t i = 0; i < size; ++i) target.seed = target.seed * 31 + data[i];
    try {
        const auto t = target.dialect->translate(text);
        // run queries and the bodies of blocks; writes are rolled back so that the data stays small
        sqlite3_exec(target.db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
        if (t->kind == ora::Translation::Kind::Block) {
            for (const auto& step : t->steps)
                if (step.body) target.run(*step.body);
        } else if (t->kind != ora::Translation::Kind::Ddl) {
            target.run(*t);
        }
        sqlite3_exec(target.db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    } catch (const core::Error& e) {
        // a clear Oracle-style message is the expected outcome for bad text
        if (!e.message().startsWith(QLatin1String("ORA-"))) __builtin_trap();
        report("translate", e.message());
    }
    return 0;
}
