// print_dump OUTDIR [DAYS]: every page of every document the browse screen prints for a demo
// database (every company, every slaughter-kind choice, both documents, both layouts), written
// as stable text files into OUTDIR, one file per print. Two runs compare with `diff -r`: a
// change to the prints that must not alter what is printed is checked against the files of
// the code before it.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "bulletin_screens/boletimabate.h"
#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "framework/reportoutput.h"
#include "framework/textpreview.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/report/document.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"
#include "printdumpformat.h"

namespace {

// Company and number are padded with zeros so a folder listing sorts by company and then by choice
// and day: company 1, kind 0, number 7, id 52 on 31 March 2026 gives
// `01_0_2026-03-31_007_52_boletim_form.txt`. The id keeps two bulletins apart when they share a
// day and a number, and the kind keeps apart prints of one bulletin that is listed under several
// choices.
QString fileName(int company, int kind, const QString& day, int number, qint64 id, const char* document,
                 const char* layout) {
    return QStringLiteral("%1_%2_%3_%4_%5_%6_%7.txt")
        .arg(company, 2, 10, QLatin1Char('0'))
        .arg(kind)
        .arg(day)
        .arg(number, 3, 10, QLatin1Char('0'))
        .arg(id)
        .arg(QString::fromLatin1(document), QString::fromLatin1(layout));
}

// Ends the run through qFatal when the file can't be opened, so a missing print isn't taken for a
// difference. Text mode isn't asked for, so line ends stay a plain newline on each platform.
void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("print_dump: cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is built, which picks its platform plugin there. A value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: print_dump OUTDIR [DAYS]\n");
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    erpdb::DemoOptions options;
    options.days = args.size() > 2 ? args[2].toInt() : 30;
    // A fixed last day, not today's, because the dates go into the search range, the file names
    // and the prints; two runs on different days would otherwise not compare.
    options.until = QDate(2026, 3, 31);

    // Number format and language are set here for the whole process, before the screen exists, so
    // the output doesn't follow the settings of the machine.
    core::FormatSettings::setLibrary(core::FormatSettings::brazil());
    ui::Application::instance();
    ui::testing::setHeadless(true);
    ui::LangDispatcher::main()->setActiveLanguage(ui::Portuguese);

    // What the print said besides its pages: messages, errors, windows left waiting.
    QStringList said;
    // Both handlers add to `said`, which is cleared before each print and written out after it, so
    // a message ends up in the file of the print that raised it.
    ui::testing::setFailureHandler([&](const QString& what) { said << QStringLiteral("WAIT ") + what; });
    ui::setExceptionHandler([&](const std::exception& e) {
        // A core::Error carries its own message; other exceptions give what(), read as UTF-8.
        const auto* err = dynamic_cast<const core::Error*>(&e);
        said << QStringLiteral("ERROR ") + (err ? err->message() : QString::fromUtf8(e.what()));
    });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("erp.db"));
    erpdb::createDatabaseFile(path, &options, true);
    auto conn = std::make_unique<db::Connection>(db::SqliteDriver::open(path));
    auto session = erpdb::install(*conn);
    session->login(erpdb::kAdminUser);
    session->setCurrentCompany(erpdb::demo::kPlantCompany);
    auto database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->attach(conn.get());

    QString caught;
    int caughtCount = 0;
    // The two sinks append to `caught` and count, so a press that hands over two documents shows
    // both in one file, and one that hands over none shows `documents 0`.
    setTextDocumentSink([&](const textprint::TextDocument& d) {
        ++caughtCount;
        caught += printdump::textDocument(d);
    });
    reportout::setPreviewSink([&](const report::Document& d, const QString& pdfName) {
        ++caughtCount;
        caught += QStringLiteral("pdf name: %1\n").arg(pdfName) + printdump::reportDocument(d);
    });

    auto* screen = new TF_BoletimAbate(nullptr);
    F_BoletimAbate = screen;
    screen->show();

    // Both ends are included, hence the minus one: 30 days up to 31 March start on 2 March.
    const QDate from = options.until.addDays(-(options.days - 1));
    int files = 0, pages = 0;
    for (int company : {erpdb::demo::kPlantCompany, erpdb::demo::kVariantCompany, erpdb::demo::kRestrictedCompany}) {
        for (int kind = 0; kind < 3; ++kind) {
            screen->DBLookupComboBox1->setKeyValue(company);
            screen->RadioGroup1->setItemIndex(kind);
            screen->MerethDateTimeEdit1->setDate(from);
            screen->MerethDateTimeEdit2->setDate(options.until);
            screen->B_Localiza->click();
            db::Query& list = *screen->MainTable;
            // The keys are gathered before printing starts, so the loop below doesn't depend on
            // where a print leaves the list's current row; each bulletin is located again by key.
            QList<qint64> ids;
            for (int r = 0; r < list.recordCount(); ++r)
                ids << list.valueAt(r, list.fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).index()).toLongLong();
            for (qint64 id : ids) {
                if (!list.locate(QStringLiteral("ID_BOLETIM_ABATE"), {id})) qFatal("print_dump: bulletin %lld lost", id);
                const QString day = list.fieldByName(QStringLiteral("DATA")).asDateTime().date().toString(Qt::ISODate);
                const int number = static_cast<int>(list.fieldByName(QStringLiteral("NUMERO")).asFloat());
                for (bool form : {true, false}) {
                    for (const char* document : {"boletim", "demonstrativo"}) {
                        caught.clear();
                        caughtCount = 0;
                        said.clear();
                        screen->CheckBox1->setChecked(form);
                        if (document[0] == 'b')
                            screen->B_ImprimeBoletim->click();
                        else
                            screen->B_ImprimeDemonstrativo->click();
                        // Runs before the text is put together, so anything reported during the
                        // releases still goes into this print's file.
                        ui::testing::runReleases();
                        QString text = QStringLiteral("bulletin %1 grouped %2 documents %3\n")
                                           .arg(id)
                                           .arg(screen->ChkBxGerarPorGrupoEspecie->isChecked() ? 1 : 0)
                                           .arg(caughtCount);
                        for (const QString& s : said) text += s + QLatin1Char('\n');
                        text += caught;
                        // Counts lines that begin with `page `, as both formatters write them. The
                        // `pages 2` of a document's heading stands in mid-line and isn't counted.
                        pages += static_cast<int>(text.count(QStringLiteral("\npage ")));
                        writeFile(out + QLatin1Char('/') +
                                      fileName(company, kind, day, number, id, document, form ? "form" : "preprinted"),
                                  text);
                        ++files;
                    }
                }
            }
        }
    }
    screen->close();
    F_BoletimAbate = nullptr;
    delete screen;
    ui::testing::runReleases();
    // Users go before what they use: the database holds a bare pointer to the connection and the
    // session is installed on it, so the connection is released last, while the temporary folder
    // still exists.
    database.reset();
    session.reset();
    conn.reset();
    std::fprintf(stderr, "print_dump: %d documents, %d pages\n", files, pages);
    return 0;
}
