// The demo database: deterministic, complete where the screens look, ready to generate
// on its last day.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "erpdb/sql.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_driver.h"
#include "support/tempdir.h"

namespace {

// Last day of the demos built here. The SQL below spells out dates that follow from it,
// `2025-03-10` and `2025-03-03`, so they have to change together with it.
const QDate kUntil(2025, 3, 10);

// Builds a demo database in a folder of its own, opens it again from disk and logs in as
// administrator. The order of the members matters: `path` is made from `dir`, and destruction runs
// backwards, so the session goes before its connection and the connection before the folder.
struct Demo {
    testsupport::TempDir dir;
    QString path;
    erpdb::DemoSummary summary;
    std::unique_ptr<db::Connection> conn;
    std::shared_ptr<erpdb::Session> session;

    // The defaults give 40 days ending on kUntil, which LastDayIsReadyToGenerate counts on.
    explicit Demo(quint64 seed = 7, int days = 40, int perDay = 12) : path(dir.path("demo.db")) {
        erpdb::DemoOptions o;
        o.days = days;
        o.invoicesPerDay = perDay;
        o.seed = seed;
        o.until = kUntil;
        summary = erpdb::createDatabaseFile(path, &o, false);
        conn = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
        session = erpdb::install(*conn);
        session->login(erpdb::kAdminUser);
    }
    // The cast is unchecked; it holds because the constructor opens the connection on a
    // SqliteDriver.
    db::SqliteDriver& driver() { return static_cast<db::SqliteDriver&>(conn->driver()); }
    QVariant scalar(const char* sql) { return erpdb::Sql(driver(), sql).scalar(); }
    // Reads the first value of the result as a number, so it also serves for conditions, where
    // SQLite gives 1 or 0, and for plain columns such as NUMERO.
    qint64 count(const char* sql) { return static_cast<qint64>(scalar(sql).toDouble()); }

    // Every row of every table, in key order.
    QByteArray contentHash() {
        QCryptographicHash h(QCryptographicHash::Sha256);
        // Sorted by name, because the hash depends on the order in which tables are fed in. Tables
        // whose name starts with `ORA$` are left out of the comparison.
        erpdb::Sql tables(driver(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'ORA$%'"
                                       " ORDER BY name");
        while (tables.step()) {
            // The name is quoted because it holds a dot: `KAVRO_PEC.ACERTO` is one table name
            // here, not a schema and a table. Ordering by rowid requires that the table has one.
            erpdb::Sql rows(driver(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tables.text(0)));
            while (rows.step())
                for (int c = 0; c < rows.columnCount(); ++c) {
                    const QVariant v = rows.value(c);
                    // Binary values are hashed as they are; decoding them as text could make
                    // different bytes look equal.
                    h.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
                    // Marks where a value ends, so the neighbours `1`, `23` and `12`, `3` feed
                    // different bytes: `1|23|` against `12|3|`.
                    h.addData("|");
                }
        }
        return h.result();
    }
};

}  // namespace

// The third database, with another seed, shows that the seed matters and that the hash notices it;
// equal hashes for the first two would prove little alone.
TEST(ErpDemo, SameSeedSameDatabase) {
    Demo a(7), b(7), c(8);
    EXPECT_EQ(a.contentHash(), b.contentHash());
    EXPECT_NE(a.contentHash(), c.contentHash());
    EXPECT_EQ(a.summary.line(), b.summary.line());
}

TEST(ErpDemo, ScalesWithDaysAndInvoices) {
    Demo small(1, 10, 5), large(1, 20, 15);
    // The invoice count is exact for each day, not an average: 10 days of 5 give 50 orders, and 20
    // days of 15 give 300.
    EXPECT_EQ(small.count("SELECT COUNT(*) FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\""), 10 * 5);
    EXPECT_EQ(large.count("SELECT COUNT(*) FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\""), 20 * 15);
    EXPECT_EQ(large.summary.orders, 20 * 15);
    // The first day counts too, so 20 days ending on 10 March begin 19 days earlier, on 19
    // February.
    EXPECT_EQ(large.summary.from, kUntil.addDays(-19));
    // Orders grow sixfold, but the total is asked to no more than double, which leaves room for
    // rows that don't grow with the orders.
    EXPECT_GT(large.summary.rows, 2 * small.summary.rows);
}

TEST(ErpDemo, HoldsWhatTheScreensNeed) {
    Demo d;
    struct Check {
        const char* what;
        const char* sql;  // a count that must be positive
    };
    // An entry passes when its query gives more than 0. Where an exact number or a minimum
    // matters, the comparison is part of the SQL and yields 1 or 0, as in `COUNT(*) = 2`. The logo
    // check casts `BM`, the first two bytes of a bitmap file, to BLOB because SQLite doesn't treat
    // a text and a blob as equal.
    const Check checks[] = {
        {"a plant in SP, this state's region", "SELECT COUNT(*) FROM \"KAVRO_FIS.EMPRESA\" E JOIN \"KAVRO_MAT.ESTADO\" S"
                                               " ON S.UF = E.UF WHERE E.CODIGO_EMPRESA = 1 AND E.UF = 'SP'"
                                               " AND S.CODIGO_REGIAO_UF = 'DE'"},
        {"only SP is this state", "SELECT COUNT(*) = 1 FROM \"KAVRO_MAT.ESTADO\" WHERE CODIGO_REGIAO_UF = 'DE'"},
        {"variant layout", "SELECT COUNT(*) FROM \"KAVRO_PEC.PARAMETROS\" WHERE CODIGO_EMPRESA = 2"
                           " AND PORTARIA_BOLETIM_ABATE <> 0"},
        {"logos are bitmaps", "SELECT COUNT(*) = 2 FROM \"KAVRO_FIS.EMPRESA\" WHERE substr(LOGOTIPO, 1, 2) = CAST('BM' AS BLOB)"},
        {"company without logo", "SELECT COUNT(*) FROM \"KAVRO_FIS.EMPRESA\" WHERE LOGOTIPO IS NULL"},
        {"buffalo", "SELECT COUNT(*) FROM \"KAVRO_PEC.GRUPO_ESPECIE\" WHERE DESCRICAO = 'BUBALINOS'"},
        {"special regime", "SELECT COUNT(*) FROM \"KAVRO_VEN.ENTIDADE\" WHERE REGIME_ESPECIAL <> 0"},
        {"ordinary producers", "SELECT COUNT(*) FROM \"KAVRO_VEN.ENTIDADE\" WHERE REGIME_ESPECIAL = 0"},
        {"farms in several states", "SELECT COUNT(DISTINCT C.UF) >= 5 FROM \"KAVRO_PEC.PROPRIEDADE_RURAL\" P"
                                    " JOIN \"KAVRO_FIN.CEP\" Z ON Z.CEP = P.CEP JOIN \"KAVRO_FIN.CIDADE\" C"
                                    " ON C.ID_CIDADE = Z.CODIGO_CIDADE"},
        {"others' cattle", "SELECT COUNT(*) FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\" WHERE TIPO_ABATE = 'T'"},
        {"receipts", "SELECT COUNT(*) FROM \"KAVRO_PEC.RECEBIMENTO_GADO\""},
        {"complements with tax record", "SELECT COUNT(*) FROM \"KAVRO_MAT.NOTA_ENTRADA\" N JOIN"
                                        " \"KAVRO_MAT.TRIBUTACAO_ENTRADA\" T ON T.SEQUENCIAL_NOTA_ENTRADA ="
                                        " N.SEQUENCIAL_NOTA_ENTRADA WHERE N.COMPLEMENTO = 1 AND T.CODIGO_TIPO_IMPOSTO = 1"},
        {"cancelled settlements", "SELECT COUNT(*) FROM \"KAVRO_PEC.ACERTO\" WHERE CANCELADO = 1"},
        {"long ICMS documents", "SELECT COUNT(*) FROM \"KAVRO_PEC.ACERTO\" WHERE length(DOCUMENTO_ICMS) > 255"},
        {"schedule discounts", "SELECT COUNT(*) FROM \"KAVRO_PEC.PAUTA_COMPRA_GADO\" WHERE DESCONTO_ICMS > 0"},
        {"slaughter weights", "SELECT COUNT(*) FROM \"KAVRO_PEC.LOTE_ABATE_PRECO\" WHERE PESO > 0"},
        {"bulletins in a closed period", "SELECT COUNT(*) FROM \"KAVRO_PEC.BOLETIM_ABATE\" B JOIN"
                                         " \"KAVRO_FIS.PERIODO_CONTABIL\" P ON P.CODIGO_EMPRESA = B.CODIGO_EMPRESA"
                                         " AND B.DATA BETWEEN P.DATA_INICIAL AND P.DATA_FINAL AND P.FECHADO = 1"},
        {"balances carried", "SELECT COUNT(*) FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE SALDO_PROXIMO_BOLETIM > 0"},
        {"grouped and ungrouped bulletins", "SELECT COUNT(DISTINCT AGRUPADO_GRUPO_ESPECIE) = 2 FROM"
                                            " \"KAVRO_PEC.BOLETIM_ABATE\""},
    };
    // EXPECT lets the loop go on after a failure, so one run names each thing that is lacking.
    for (const Check& c : checks) EXPECT_GT(d.count(c.sql), 0) << c.what;
    // Stands outside the table because it demands zero rows: no bulletin may carry a negative
    // balance forward.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE SALDO_PROXIMO_BOLETIM < 0"), 0);
}

TEST(ErpDemo, EvenAShortDemoHasAClosedPeriod) {
    Demo d(1, 2, 3);
    EXPECT_GT(d.count("SELECT COUNT(*) FROM \"KAVRO_FIS.PERIODO_CONTABIL\" WHERE FECHADO = 1"), 0);
    // With kUntil on 10 March, no closed period may reach 3 March or later, so the last days stay
    // open for generating. The dates are compared as text, which sorts correctly because year,
    // month and day come in that order with fixed widths.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM \"KAVRO_FIS.PERIODO_CONTABIL\" WHERE FECHADO = 1"
                      " AND DATA_FINAL >= '2025-03-03 00:00:00'"),
              0);
}

TEST(ErpDemo, UsersOfTheDemo) {
    Demo d;
    erpdb::Session& s = *d.session;
    // The same session logs in again for each user, so the checks after a login speak of that user
    // and their order matters.
    s.login(erpdb::demo::kRestrictedUser);
    EXPECT_EQ(s.permissaoEmpresa(erpdb::demo::kPlantCompany), 1);
    EXPECT_EQ(s.permissaoEmpresa(erpdb::demo::kRestrictedCompany), 0);
    EXPECT_EQ(s.noInsert().toInt(), 0);
    s.login(erpdb::demo::kReadOnlyUser);
    // The three flags are added up: 3 means that insert, update and delete are all barred, given
    // flags of 0 or 1.
    EXPECT_EQ(s.noInsert().toInt() + s.noUpdate().toInt() + s.noDelete().toInt(), 3);
    EXPECT_EQ(s.permissaoEmpresa(erpdb::demo::kRestrictedCompany), 1);
    s.login(erpdb::kAdminUser);
    EXPECT_EQ(s.currentCompany().toInt(), erpdb::demo::kPlantCompany);
}

// Every day before the last has its bulletins, the last none; generating the last day
// continues each series.
TEST(ErpDemo, LastDayIsReadyToGenerate) {
    Demo d;
    // 40 days less the last one, which is left without bulletins.
    EXPECT_EQ(d.count("SELECT COUNT(DISTINCT DATA) FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE CODIGO_EMPRESA = 1"), 39);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE DATA = '2025-03-10 00:00:00'"), 0);
    // Has to be read before generating. Company, species group and slaughter type together pick
    // one series, and the new bulletin must take the next number of that series, whatever the
    // others have reached.
    const qint64 before = d.count("SELECT MAX(NUMERO) FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE CODIGO_EMPRESA = 1"
                                  " AND ID_GRUPO_ESPECIE = 1 AND TIPO_ABATE = 'P'");
    EXPECT_GE(d.session->gerarBoletimAbate(kUntil, 1, 1, "P"), 1);
    EXPECT_EQ(d.count("SELECT NUMERO FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE CODIGO_EMPRESA = 1"
                      " AND ID_GRUPO_ESPECIE = 1 AND TIPO_ABATE = 'P' AND DATA = '2025-03-10 00:00:00'"),
              before + 1);
    // Keys continue above the demo's own.
    EXPECT_EQ(d.count("SELECT COUNT(DISTINCT ID_BOLETIM_ABATE) = COUNT(*) FROM \"KAVRO_PEC.BOLETIM_ABATE\""), 1);
}

// Three calls on one path: the first creates the file, here without demo options, the second must
// throw because the file exists, and the third replaces it since its last argument is true. The 6
// orders at the end, 3 days of 2, show that the new content took the place of the old.
TEST(ErpDemo, RefusesToOverwriteAndReplacesOnRequest) {
    testsupport::TempDir dir;
    const QString path = dir.path("erp.db");
    erpdb::createDatabaseFile(path, nullptr, false);
    EXPECT_THROW(erpdb::createDatabaseFile(path, nullptr, false), core::Error);
    erpdb::DemoOptions o;
    o.days = 3;
    o.invoicesPerDay = 2;
    o.until = kUntil;
    const auto sum = erpdb::createDatabaseFile(path, &o, true);
    // Only the database is left in the folder, its log folded in.
    EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"erp.db"});
    // Opened after the folder has been listed, since an open SQLite connection can put files of
    // its own beside the database.
    auto driver = db::SqliteDriver::open(path);
    EXPECT_EQ(erpdb::Sql(*driver, "SELECT COUNT(*) FROM \"KAVRO_PEC.ORDEM_COMPRA_GADO\"").scalar().toInt(), 6);
    EXPECT_EQ(sum.orders, 6);
}
