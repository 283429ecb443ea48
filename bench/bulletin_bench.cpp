// The bulletin screens on demo databases against the same statements run through a raw
// sqlite3 loop (translated once, bound and stepped by hand).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/boletimabatedetalhe.h"
#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "harness.h"
#include "oradialect/dialect.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/testing.h"

namespace {

// A demo ERP database in a temporary folder, its session logged in, "Data_Base" attached.
struct DemoDb {
    // The folder is declared first, so it is destroyed last, when the connection to the file
    // inside it is already gone.
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    std::shared_ptr<erpdb::Session> session;
    std::unique_ptr<db::Database> database;
    erpdb::DemoSummary summary;

    // The steps depend on each other: the file must exist before it is opened, the session is
    // installed on the open connection, and the login comes before the company is chosen. The
    // options are only read while the file is being created.
    explicit DemoDb(const erpdb::DemoOptions& options) {
        const QString path = dir.filePath(QStringLiteral("erp.db"));
        summary = erpdb::createDatabaseFile(path, &options, true);
        conn = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
        session = erpdb::install(*conn);
        session->login(erpdb::kAdminUser);
        session->setCurrentCompany(erpdb::demo::kPlantCompany);
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        // The database receives a bare pointer and conn stays the owner, so the connection has to
        // outlive the attachment.
        database->attach(conn.get());
    }
    // Users of the connection go before the connection itself. Spelling this out keeps the order
    // right even if the members are rearranged; the folder follows after the body has run.
    ~DemoDb() {
        database.reset();
        session.reset();
        conn.reset();
    }
    // The cast is unchecked and holds because the constructor opens the connection on a
    // SqliteDriver.
    db::SqliteDriver& driver() { return static_cast<db::SqliteDriver&>(conn->driver()); }

    // A fourth company, with a copy of the plant's bulletins under new keys.
    void addFourthCompany() {
        // The dot is part of each quoted table name, so SQLite sees one identifier and not a
        // schema and a table. The new keys are the old ones plus 1000000, so bulletin 12 is copied
        // as 1000012; they stay distinct from the originals as long as the originals lie below
        // that offset. A second call on the same database would produce the same keys again.
        driver().executeScript(QStringLiteral(
            "INSERT INTO \"KAVRO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, CIDADE)"
            " VALUES (4, 'FRIGORÍFICO QUARTO LTDA', 'MT', 'CUIABÁ');"
            "INSERT INTO \"KAVRO_PEC.BOLETIM_ABATE\" (ID_BOLETIM_ABATE, CODIGO_EMPRESA, DATA, NUMERO, ANO,"
            " ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE, TIPO_ABATE, SALDO_PROXIMO_BOLETIM)"
            " SELECT ID_BOLETIM_ABATE + 1000000, 4, DATA, NUMERO, ANO, ID_GRUPO_ESPECIE, AGRUPADO_GRUPO_ESPECIE,"
            " TIPO_ABATE, SALDO_PROXIMO_BOLETIM FROM \"KAVRO_PEC.BOLETIM_ABATE\" WHERE CODIGO_EMPRESA = 1;"));
    }
};

// Runs a translated Oracle statement by hand: binds by name, steps every row and touches
// every column. Returns the rows.
int rawRun(db::SqliteDriver& driver, const QString& oracle, const QHash<QString, QVariant>& params,
           volatile double& sink) {
    // The translation supplies both the SQLite text and the parameter names in binding order: name
    // i belongs to SQLite parameter i + 1, since SQLite counts from 1.
    const auto t = driver.dialect().translate(oracle);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = t->sql.toUtf8();
    sqlite3_prepare_v2(driver.handle(), sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
    for (int i = 0; i < t->paramNames.size(); ++i) {
        const QVariant v = params.value(t->paramNames[i]);
        // A name absent from the hash comes back as an invalid QVariant and is bound as NULL, just
        // like a value that is present but null.
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QDateTime) {
            // Dates travel as text down to the second, so midnight on 5 March 2025 becomes
            // "2025-03-05 00:00:00".
            const QByteArray text = v.typeId() == QMetaType::QDateTime
                                        ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8()
                                        : v.toString().toUtf8();
            // SQLite must take its own copy, because text is gone at the end of this branch,
            // before the statement is stepped.
            sqlite3_bind_text(st, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        } else {
            // Whatever is neither text nor a date-time goes in as a double, integers included;
            // SQLite treats 4.0 and 4 as equal in a comparison.
            sqlite3_bind_double(st, i + 1, v.toDouble());
        }
    }
    int rows = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            // SQLite stores a type per value, not per column, so the type is asked for in every
            // cell. NULLs and blobs fall to the default and add nothing to the sink.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: sink = sink + static_cast<double>(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: sink = sink + sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: sink = sink + sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// Copies a query's parameters into the form rawRun looks up. The keys are upper-cased and QHash
// compares case-sensitively, so the translator's names must be upper case to match. A name that
// occurs twice is kept once, with the later value.
QHash<QString, QVariant> paramsOf(db::Query& q) {
    QHash<QString, QVariant> out;
    for (const db::Param& p : q.params()) {
        QVariant v = p.value();
        // rawRun recognises only QString and QDateTime as text, so a plain QDate would land in its
        // numeric branch. It becomes the first moment of that day instead.
        if (v.typeId() == QMetaType::QDate) v = v.toDate().startOfDay();
        out.insert(p.name().toUpper(), v);
    }
    return out;
}

void headlessScreens() {
    ui::Application::instance();
    ui::testing::setHeadless(true);
    // qFatal ends the process, so a failure reported by a screen stops the run instead of
    // producing a misleading figure.
    ui::testing::setFailureHandler([](const QString& what) { qFatal("bench: %s", qPrintable(what)); });
}

void browseOpenYear(bench::Reporter& r) {
    headlessScreens();
    erpdb::DemoOptions options;
    options.days = 365;
    DemoDb demo(options);
    demo.addFourthCompany();
    // Both ends count, so 364 days back gives 365 days: a year ending on 2025-10-15 starts on
    // 2024-10-16.
    const QDate until = demo.summary.until, from = until.addDays(-364);

    // The whole opening (creation, show with today's list, the year's list, close) has no
    // peer of its own: its figure is printed alone.
    const auto openScreen = [] {
        auto* s = new TF_BoletimAbate(nullptr);
        F_BoletimAbate = s;
        s->show();
        return s;
    };
    const auto closeScreen = [](TF_BoletimAbate* s) {
        // The global still points to the form while it closes and is cleared before the delete, so
        // it is not left dangling.
        s->close();
        F_BoletimAbate = nullptr;
        delete s;
    };
    r.measure("browse_open_show_year", [&] {
        TF_BoletimAbate* s = openScreen();
        s->MerethDateTimeEdit1->setDate(from);
        s->MerethDateTimeEdit2->setDate(until);
        s->B_Localiza->click();
        // Events queued by the click are handled here, which puts their cost inside the measured
        // opening.
        QCoreApplication::processEvents();
        closeScreen(s);
    });

    // On the shown screen: the year's list reloaded and painted, against its statement.
    TF_BoletimAbate* s = openScreen();
    s->MerethDateTimeEdit1->setDate(from);
    s->MerethDateTimeEdit2->setDate(until);
    s->B_Localiza->click();
    // Taken after the click, so the parameters carry the year's dates and the raw side runs what
    // the screen has just run. Both are copies and do not change when the list is reloaded.
    const QHash<QString, QVariant> params = paramsOf(*s->MainTable);
    const QString statement = s->MainTable->sql().text();
    volatile double sink = 0;
    r.compare(
        "browse_open_year",
        [&] {
            s->B_Localiza->click();
            // repaint() draws at once, whereas update() would only queue the drawing and leave it
            // outside the timing. The raw side has no counterpart to this step.
            s->DBGrid1->viewport()->repaint();
        },
        [&] { rawRun(demo.driver(), statement, params, sink); });
    // The second number has no date or company condition, so it includes the fourth company's
    // copies.
    std::printf("  (%d bulletins listed for the year; %d in the database)\n", s->MainTable->recordCount(),
                demo.conn->scalar(QStringLiteral("SELECT COUNT(*) FROM KAVRO_PEC.BOLETIM_ABATE")).toInt());
    // The screen has to go while demo, and with it the attached database, still exists.
    closeScreen(s);
}

void detailShow(bench::Reporter& r) {
    headlessScreens();
    // Three days; the plant (60% of the orders) has about 300 entry invoices on the second
    // one, whose bulletins have a previous bulletin to look up.
    erpdb::DemoOptions options;
    options.days = 3;
    options.invoicesPerDay = 500;
    DemoDb demo(options);
    const QDate day = demo.summary.from.addDays(1);

    auto* s = new TF_BoletimAbate(nullptr);
    F_BoletimAbate = s;
    s->show();
    s->MerethDateTimeEdit1->setDate(day);
    s->MerethDateTimeEdit2->setDate(day);
    s->B_Localiza->click();
    // Borrowed from the list screen, so it is used only while s is alive.
    TF_BoletimAbateDetalhe* d = s->F_BoletimAbateDetalhe;

    // What the detail screen runs, captured after one showing.
    struct Run {
        QString sql;
        QHash<QString, QVariant> params;
    };
    std::vector<Run> runs;
    volatile double sink = 0;
    const auto showDetail = [&] {
        // The handler and the answer must be in place before the click, because a modal form holds
        // the click until it is closed. The reset afterwards lets every showing start from the
        // same test state.
        ui::testing::onNextModal([](ui::Form& f) { f.close(); });
        ui::testing::queueAnswer(ui::ModalResult::No);
        s->B_Altera->click();
        ui::testing::reset();
    };
    // One untimed showing fills the queries, so that their text and parameters can be read below.
    showDetail();
    for (db::Query* q : {d->Q_CertificadoII, d->Q_CertificadoIV, d->Q_Entradas, d->Q_BoletimAnterior, s->Q_MesmaUF,
                         s->Q_OutrasUF})
        if (q->isActive()) runs.push_back({q->sql().text(), paramsOf(*q)});
    const int sameState = s->Q_MesmaUF->recordCount(), otherStates = s->Q_OutrasUF->recordCount();
    // TRUNC drops the time of day, so an invoice issued at any hour matches the midnight bound to
    // :D.
    const int invoices = demo.conn
                             ->scalar(QStringLiteral("SELECT COUNT(*) FROM KAVRO_MAT.NOTA_ENTRADA WHERE CODIGO_EMPRESA = 1"
                                                     " AND TRUNC(DATA_EMISSAO) = :D"),
                                      {{QStringLiteral("D"), day.startOfDay()}})
                             .toInt();

    r.compare("detail_show", showDetail, [&] {
        for (const Run& run : runs) rawRun(demo.driver(), run.sql, run.params, sink);
    });
    std::printf("  (%d entry invoices of the plant that day; %d same-state and %d other-state items; %d statements)\n",
                invoices, sameState, otherStates, static_cast<int>(runs.size()));
    s->close();
    F_BoletimAbate = nullptr;
    delete s;
}

// This registration reports two figures: the whole opening on its own, and the reload against its
// statement.
KAVRO_BENCHMARK("browse_open_year", browseOpenYear);
KAVRO_BENCHMARK("detail_show", detailShow);

}  // namespace
