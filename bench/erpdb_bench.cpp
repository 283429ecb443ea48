// The embedded ERP database: building a year of demo data, and a busy day's generation.
//
// demo_init_year: a 365-day demo at 40 invoices a day, against raw sqlite3 inserts of the
// same number of rows per table into the same schema, in one transaction.
// generate_day: GERAR_BOLETIM_ABATE, RELATORIO_BOLETIM_ABATE and RELATORIO_DEMONST_ICMS
// for every company and kind of a 500-invoice day, against the plain SQL aggregates over
// that day's rows.
// pg_generate_day, pg_demo_init_year: the same on a PostgreSQL server (from the PG*
// variables) against the file, to show what the server's round trips cost.
#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "harness.h"
#include "pgbenchdb.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"

namespace {

const QDate kUntil(2025, 10, 15);

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

struct TableShape {
    QString name;
    QStringList types;  // declared type per column
    qint64 rows = 0;    // rows the demo adds to it
};

// Rows per table that a demo adds beyond an empty schema.
QList<TableShape> demoShape(const QString& demoPath, const QString& emptyPath) {
    auto count = [](const QString& path) {
        QMap<QString, qint64> n;
        auto d = db::SqliteDriver::open(path);
        auto tables = d->prepareNative("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%.%'");
        tables->execute();
        while (tables->fetch()) {
            const QString t = tables->value(0).toString();
            auto c = d->prepareNative(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t));
            c->execute();
            c->fetch();
            n.insert(t, c->value(0).toLongLong());
        }
        return n;
    };
    const auto full = count(demoPath), empty = count(emptyPath);
    QList<TableShape> shape;
    auto d = db::SqliteDriver::open(emptyPath);
    for (auto it = full.begin(); it != full.end(); ++it) {
        TableShape t;
        t.name = it.key();
        t.rows = it.value() - empty.value(it.key());
        auto cols = d->prepareNative(QStringLiteral("SELECT type FROM pragma_table_info('%1')").arg(t.name));
        cols->execute();
        while (cols->fetch()) t.types << cols->value(0).toString();
        if (t.rows > 0) shape << t;
    }
    return shape;
}

// The peer of the demo: the same schema, then every row a plain insert with made-up
// values, one prepared statement per table, one transaction.
void rawInserts(const QString& path, const QList<TableShape>& shape) {
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    {
        auto d = db::SqliteDriver::open(path, true);
        erpdb::createSchema(*d);
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
    exec(db, "BEGIN");
    const QByteArray blob(64, 'x');
    for (const TableShape& t : shape) {
        QStringList marks;
        for (int i = 0; i < t.types.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
        const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(t.name, marks.join(u',')).toUtf8();
        // The largest value + 1 of a NUMBER(p[,s]) column, the length of a VARCHAR2(n) one (0: no limit).
        std::vector<qint64> limits;
        static const QRegularExpression declared(QStringLiteral("^\\w+\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
        for (const QString& type : t.types) {
            const auto m = declared.match(type);
            qint64 limit = 0;
            if (m.hasMatch() && type.startsWith(QLatin1String("NUMBER"))) {
                limit = 1;
                for (int d = m.captured(1).toInt() - m.captured(2).toInt(); d > 0 && limit < 1000000000; --d) limit *= 10;
            } else if (m.hasMatch()) {
                limit = m.captured(1).toInt();
            }
            limits.push_back(limit);
        }
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), db);
        for (qint64 r = 0; r < t.rows; ++r) {
            for (int c = 0; c < t.types.size(); ++c) {
                const QString& type = t.types[c];
                if (type.startsWith(QLatin1String("NUMBER"))) {
                    // Within the declared digits: the size checks hold the peer's rows too.
                    sqlite3_bind_int64(st, c + 1, limits[c] > 0 ? r % limits[c] : 1000000 + r);
                } else if (type == QLatin1String("DATE")) {
                    sqlite3_bind_text(st, c + 1, "2025-03-05 00:00:00", -1, SQLITE_STATIC);
                } else if (type == QLatin1String("BLOB")) {
                    sqlite3_bind_blob(st, c + 1, blob.constData(), static_cast<int>(blob.size()), SQLITE_STATIC);
                } else {
                    char text[24];
                    const int n = std::snprintf(text, sizeof text, "%c%lld", 'A' + c % 26,
                                                static_cast<long long>(r % 10000000));
                    int fits = n;
                    if (limits[c] > 0 && n > limits[c]) {  // too long: the row number in base 36, still unique
                        fits = static_cast<int>(limits[c]);
                        qint64 v = r;
                        for (int i = fits - 1; i >= 0; --i, v /= 36)
                            text[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
                    }
                    sqlite3_bind_text(st, c + 1, text, fits, SQLITE_TRANSIENT);
                }
            }
            check(sqlite3_step(st), db);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The plain aggregates a day's bulletin and statement stand on, per company and kind:
// same-state and other-state heads, values and credits per species, the producer
// invoices' ICMS per order, and the statement's invoices.
void dayAggregates(sqlite3* db, const QDate& day) {
    static const char* const sqls[] = {
        "SELECT ES.DESCRICAO, SUM(IT.QUANTIDADE), SUM(IT.VALOR_TOTAL), SUM(IT.VALOR_TOTAL * IT.ALIQUOTA_ICMS / 100.0),"
        "       SUM(LAP.PESO), CID.UF = E.UF"
        "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE"
        "  JOIN \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" IT ON IT.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
        "  JOIN \"KAVRO_PEC.ESPECIE_GADO\" ES ON ES.ID_ESPECIE_GADO = IT.ID_ESPECIE_GADO"
        "  JOIN \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF ON ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
        "  JOIN \"KAVRO_PEC.ACERTO\" AC ON AC.ID_ACERTO = ANF.ID_ACERTO"
        "  JOIN \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OC ON OC.ID_ORDEM_COMPRA_GADO = AC.ID_ORDEM_COMPRA_GADO"
        "  JOIN \"KAVRO_PEC.LOTE_ABATE\" LTA ON LTA.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO"
        "  JOIN \"KAVRO_PEC.LOTE_ABATE_PRECO\" LAP ON LAP.ID_LOTE_ABATE = LTA.ID_LOTE_ABATE"
        "       AND LAP.ID_ESPECIE_GADO_NOTA = IT.ID_ESPECIE_GADO"
        "  JOIN \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD ON PPD.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL"
        "  JOIN \"KAVRO_FIN.CEP\" CEP ON CEP.CEP = PPD.CEP"
        "  JOIN \"KAVRO_FIN.CIDADE\" CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
        "  JOIN \"KAVRO_FIS.EMPRESA\" E ON E.CODIGO_EMPRESA = OC.CODIGO_EMPRESA"
        " WHERE NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2 AND NE.COMPLEMENTO = 0 AND NE.TIPO IS NULL"
        "   AND AC.CANCELADO <> 1"
        " GROUP BY OC.CODIGO_EMPRESA, OC.TIPO_ABATE, ES.ID_GRUPO_ESPECIE, CID.UF = E.UF, ES.DESCRICAO",
        "SELECT OC.ID_ORDEM_COMPRA_GADO, SUM(INFP.VALOR * NFP.ALIQUOTA_ICMS / 100.0), SUM(NFP.VALOR_TOTAL)"
        "  FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\" OC"
        "  JOIN \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" NFP ON NFP.ID_ORDEM_COMPRA_GADO = OC.ID_ORDEM_COMPRA_GADO"
        "  JOIN \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" INFP ON INFP.ID_NOTA_FISCAL_PRODUTOR = NFP.ID_NOTA_FISCAL_PRODUTOR"
        " WHERE OC.DATA_ABATE = ?1 GROUP BY OC.ID_ORDEM_COMPRA_GADO",
        "SELECT DISTINCT NE.SEQUENCIAL_NOTA_ENTRADA, NE.NOTA_ENTRADA, NE.ALIQUOTA_ICMS, NE.COMPLEMENTO,"
        "       AC.ICMS_ORIGEM, AC.VALOR_BRUTO, AC.DOCUMENTO_ICMS, CID.UF"
        "  FROM \"KAVRO_MAT.NOTA_ENTRADA\" NE"
        "  JOIN \"KAVRO_PEC.ACERTO_NOTA_FISCAL\" ANF ON ANF.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
        "  JOIN \"KAVRO_PEC.ACERTO\" AC ON AC.ID_ACERTO = ANF.ID_ACERTO"
        "  JOIN \"KAVRO_PEC.PROPRIEDADE_RURAL\" PPD ON PPD.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL"
        "  JOIN \"KAVRO_FIN.CEP\" CEP ON CEP.CEP = PPD.CEP"
        "  JOIN \"KAVRO_FIN.CIDADE\" CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE"
        " WHERE NE.DATA_EMISSAO >= ?1 AND NE.DATA_EMISSAO < ?2 AND NE.TIPO IS NULL AND AC.CANCELADO <> 1"
        "   AND CID.UF <> 'SP' ORDER BY NE.NOTA_ENTRADA",
    };
    const QByteArray from = day.toString("yyyy-MM-dd 00:00:00").toUtf8();
    const QByteArray to = day.addDays(1).toString("yyyy-MM-dd 00:00:00").toUtf8();
    for (const char* sql : sqls) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
        sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_STATIC);
        if (sqlite3_bind_parameter_count(st) > 1) sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_STATIC);
        double sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sink += sqlite3_column_double(st, c);
        sqlite3_finalize(st);
        if (sink == -1) std::puts("");
    }
}

void demoInitYear(bench::Reporter& r) {
    QTemporaryDir dir;
    const QString ours = dir.filePath("demo.db");
    const QString empty = dir.filePath("empty.db");
    const QString peer = dir.filePath("peer.db");
    erpdb::DemoOptions o;
    o.days = 365;
    o.invoicesPerDay = 40;
    o.seed = 1;
    o.until = kUntil;
    const erpdb::DemoSummary sum = erpdb::createDatabaseFile(ours, &o, true);
    erpdb::createDatabaseFile(empty, nullptr, true);
    const QList<TableShape> shape = demoShape(ours, empty);
    qint64 rows = 0;
    for (const TableShape& t : shape) rows += t.rows;
    std::printf("demo_init_year: %lld rows (%s)\n", static_cast<long long>(rows), qPrintable(sum.line()));
    r.compare("demo_init_year", [&] { erpdb::createDatabaseFile(ours, &o, true); }, [&] { rawInserts(peer, shape); });
}

struct DayCounts {
    int bulletins = 0, printed = 0, statement = 0;
};

// What the screen's "Gerar" and the prints ask of the server for a whole day: every company
// and kind generated, then the printed rows and statement rows of every bulletin.
DayCounts runDay(erpdb::Session& session, db::Connection& conn) {
    for (const char* table :
         {"KAVRO_PEC.REL_BOLETIM_ABATE", "KAVRO_PEC.REL_DEMONSTRATIVO_ICMS", "KAVRO_PEC.BOLETIM_ABATE"})
        conn.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    DayCounts n;
    for (int company = 1; company <= 3; ++company) {
        for (const char* kind : {"P", "T"}) {
            const int grouped = company == erpdb::demo::kVariantCompany ? 0 : 1;
            try {
                n.bulletins += session.gerarBoletimAbate(kUntil, company, grouped, kind);
            } catch (const std::exception&) {
                continue;  // no slaughter of that kind
            }
        }
    }
    const QList<QVariantList> bulletins = conn.rows(QStringLiteral(
        "SELECT B.ID_BOLETIM_ABATE, B.CODIGO_EMPRESA, B.ID_GRUPO_ESPECIE, B.AGRUPADO_GRUPO_ESPECIE, B.TIPO_ABATE,"
        " E.UF FROM KAVRO_PEC.BOLETIM_ABATE B, KAVRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = B.CODIGO_EMPRESA"));
    for (const QVariantList& b : bulletins) {
        n.printed += session.relatorioBoletimAbate(b[0], kUntil, b[1], b[2], b[3], b[4]);
        n.statement += session.relatorioDemonstIcms(b[0], kUntil, b[1], b[2], b[5], b[3], b[4]);
    }
    return n;
}

erpdb::DemoOptions busyDay() {
    erpdb::DemoOptions o;
    o.days = 1;  // the one day is the last: purchases and no bulletins
    o.invoicesPerDay = 500;
    o.seed = 3;
    o.until = kUntil;
    return o;
}

// The busy day in a file of its own, with the administrator's session.
struct BusyDayFile {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    std::shared_ptr<erpdb::Session> session;

    BusyDayFile() {
        const QString path = dir.filePath("day.db");
        const erpdb::DemoOptions o = busyDay();
        erpdb::createDatabaseFile(path, &o, true);
        conn = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
        session = erpdb::install(*conn);
        session->login(erpdb::kAdminUser);
    }
};

void generateDay(bench::Reporter& r) {
    BusyDayFile file;
    erpdb::Session& session = *file.session;
    auto& driver = static_cast<db::SqliteDriver&>(file.conn->driver());
    const DayCounts n = runDay(session, *file.conn);
    std::printf("generate_day: %d bulletins, %d printed rows, %d statement rows\n", n.bulletins, n.printed,
                n.statement);
    r.compare("generate_day", [&] { runDay(session, *file.conn); }, [&] { dayAggregates(driver.handle(), kUntil); });
}

// The same day on the server against the file: what the round trips to a server cost.
void pgGenerateDay(bench::Reporter& r) {
    if (!bench::haveServer()) {
        qWarning("pg_generate_day: no server in PGHOST/PGPORT (run under pg_virtualenv)");
        return;
    }
    BusyDayFile file;
    const erpdb::DemoOptions o = busyDay();
    bench::PgBenchDb server;
    erpdb::createServerDatabase(server.conn->driver(), &o, false);
    auto serverSession = erpdb::install(*server.conn);
    serverSession->login(erpdb::kAdminUser);
    const DayCounts a = runDay(*serverSession, *server.conn), b = runDay(*file.session, *file.conn);
    std::printf("pg_generate_day: %d bulletins, %d printed rows, %d statement rows (file: %d, %d, %d)\n", a.bulletins,
                a.printed, a.statement, b.bulletins, b.printed, b.statement);
    r.compare("pg_generate_day", [&] { runDay(*serverSession, *server.conn); },
              [&] { runDay(*file.session, *file.conn); });
}

// A year of demo data built on the server against the same year built in a file.
void pgDemoInitYear(bench::Reporter& r) {
    if (!bench::haveServer()) {
        qWarning("pg_demo_init_year: no server in PGHOST/PGPORT (run under pg_virtualenv)");
        return;
    }
    QTemporaryDir dir;
    erpdb::DemoOptions o;
    o.days = 365;
    o.invoicesPerDay = 40;
    o.seed = 1;
    o.until = kUntil;
    bench::PgBenchDb server;
    r.compare("pg_demo_init_year", [&] { erpdb::createServerDatabase(server.conn->driver(), &o, true); },
              [&] { erpdb::createDatabaseFile(dir.filePath("demo.db"), &o, true); });
}

}  // namespace

KAVRO_BENCHMARK("demo_init_year", demoInitYear);
KAVRO_BENCHMARK("generate_day", generateDay);
KAVRO_BENCHMARK("pg_generate_day", pgGenerateDay);
KAVRO_BENCHMARK("pg_demo_init_year", pgDemoInitYear);
