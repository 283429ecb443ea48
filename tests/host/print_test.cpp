// kavro-erp print: the documents of a period written to files by the real executable, checked
// against the print objects the browse screen uses, and what it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "bulletin_core/statements.h"
#include "bulletin_print/prints.h"
#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "support/tempdir.h"

namespace {

// Holds what one run of the print command left for the assertions: its exit code and its two
// output streams. The code stays -1 unless the process ended normally.
struct Outcome {
    int code = -1;
    QString out, err;
};

// Runs the executable with a limit of two minutes. A crash is folded into the code as -1, which
// differs from the 0, 1 and 2 the tests expect, so comparing the code is enough to catch it.
Outcome kavroErp(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KAVRO_ERP_EXE), args);
    p.waitForFinished(120000);
    Outcome r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A file that cannot be opened reads as empty, so a missing document fails the comparison of its
// content instead of needing a check of its own.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small demo database shared by the tests of this file (built once).
class PrintCommand : public ::testing::Test {
protected:
    // Static because the database is built once for the suite, so what one test stores in it is
    // there for the tests that follow.
    static testsupport::TempDir* dir;
    static QString db;
    static const QDate until;

    static void SetUpTestSuite() {
        // Held by pointer so that the folder is removed when the suite ends and not at the exit of
        // the program.
        dir = new testsupport::TempDir;
        db = dir->path(QStringLiteral("erp.db"));
        erpdb::DemoOptions options;
        // Four days ending on 2026-03-06 give data from the 3rd to the 6th, one day more than the
        // period base() asks for.
        options.days = 4;
        options.invoicesPerDay = 12;
        options.until = until;
        erpdb::createDatabaseFile(db, &options, true);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // A fresh folder for each test, since the framework builds a new fixture object every time.
    testsupport::TempDir out;

    // The order of the arguments is relied on: tests overwrite values by position, 4 for the
    // company, 6 and 8 for the first and last day, 10 for the document and 12 for the layout. The
    // default period is 2026-03-03 to 2026-03-05.
    QStringList base(const QString& document, const QString& layout) const {
        return {QStringLiteral("print"), QStringLiteral("--db"), db, QStringLiteral("--company"), QStringLiteral("1"),
                QStringLiteral("--date"), until.addDays(-3).toString(Qt::ISODate), QStringLiteral("--to"),
                until.addDays(-1).toString(Qt::ISODate), QStringLiteral("--document"), document,
                QStringLiteral("--layout"), layout};
    }
};

testsupport::TempDir* PrintCommand::dir = nullptr;
QString PrintCommand::db;
const QDate PrintCommand::until{2026, 3, 6};

TEST_F(PrintCommand, APeriodWritesOneFilePerDocumentAsTheScreenPrintsIt) {
    const QString folder = out.path(QStringLiteral("archive"));
    const Outcome r = kavroErp(base(QStringLiteral("both"), QStringLiteral("preprinted")) +
                               QStringList{QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--out"), folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files.size() % 2, 0);  // a bulletin and its statement
    for (const QString& f : files)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^01_2026-03-0[345]_\\d{3}-2026_(bovinos|bubalinos)_(boletim|demonstrativo)\\.txt$"))
                        .match(f)
                        .hasMatch())
            << f.toStdString();
    // Progress per document and one summary line.
    EXPECT_TRUE(r.err.contains(QStringLiteral("document 1 of %1").arg(files.size())));
    EXPECT_TRUE(r.err.contains(QStringLiteral("document %1 of %1").arg(files.size())));
    // Looks at the last line alone, so the summary has to come after the progress of every
    // document.
    EXPECT_TRUE(r.err.trimmed().section(u'\n', -1).contains(QStringLiteral("%1 documents").arg(files.size())));

    // The same documents from the print objects, in the same order, on a copy of the database
    // as it was before the command (the pre-printed layouts store nothing).
    auto conn = std::make_unique<db::Connection>(db::SqliteDriver::open(db));
    // The query and the print objects below work on this connection, so the user and company are
    // set before either is used.
    auto session = erpdb::install(*conn);
    session->login(erpdb::kAdminUser);
    session->setCurrentCompany(erpdb::demo::kPlantCompany);
    db::Database database(QStringLiteral("PrintCheck"));
    database.attach(conn.get());
    bulletinprint::Prints prints(&database);
    auto list = bulletincore::queryOn(&database, bulletincore::bulletinListStatement());
    list->paramByName(QStringLiteral("EMPRESA")).setAsFloat(1);
    list->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(until.addDays(-3));
    list->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(until.addDays(-1));
    list->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(QStringLiteral("P"));
    list->open();
    // The query returns one row per bulletin, and each must have given two files, the bulletin and
    // its statement.
    ASSERT_EQ(list->recordCount() * 2, files.size());
    int checked = 0;
    for (const QString& f : files) {
        // Reads the document's identity back from the file name. For
        // 01_2026-03-04_012-2026_bovinos_boletim.txt the parts give the day 2026-03-04, the number
        // 12 from the first three characters of 012-2026, and the group BOVINOS.
        const QStringList parts = f.split(u'_');
        const int number = parts[2].left(3).toInt();
        // Also moves the list to the row found, which the fields read below depend on. A failed
        // search must stop the test, or another bulletin would be printed and compared.
        ASSERT_TRUE(list->locate(QStringLiteral("NUMERO;DATA;DESCRICAO_GRUPO_ESPECIE"),
                                 {number, QDate::fromString(parts[1], Qt::ISODate).startOfDay(), parts[3].toUpper()}))
            << f.toStdString();
        bulletincore::PrintRequest req;
        req.company = 1;
        req.companyUf = QStringLiteral("SP");
        req.from = until.addDays(-3);
        req.to = until.addDays(-1);
        req.bulletinId = list->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
        req.day = list->fieldByName(QStringLiteral("DATA")).asDateTime();
        req.speciesGroup = list->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat();
        req.grouped = static_cast<int>(list->fieldByName(QStringLiteral("AGRUPADO_GRUPO_ESPECIE")).asFloat());
        req.ownCompany = true;
        req.layout = bulletincore::Layout::Preprinted;
        // The file name decides which print object to use. Names are sorted, so a bulletin is
        // printed before its own statement, and both calls are given the same prints.carried.
        const bool bulletin = f.contains(QStringLiteral("boletim"));
        const textprint::TextDocument doc = bulletin ? prints.bulletinPreprinted.print(req, prints.carried)
                                                     : prints.statementPreprinted.print(req, prints.carried);
        QStringList pages;
        // Rebuilds the text format: each page is its lines joined by newlines with one more at the
        // end, and a form feed stands between pages but not after the last.
        for (const auto& p : doc.pages()) pages << textprint::textLines(p).join(u'\n') + u'\n';
        EXPECT_EQ(QString::fromUtf8(readAll(QDir(folder).filePath(f))), pages.join(u'\f')) << f.toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, files.size());
}

TEST_F(PrintCommand, RunsGiveEveryPlacedTextWithItsPitchAndOneDocumentGoesToAFile) {
    QStringList args = base(QStringLiteral("bulletin"), QStringLiteral("preprinted"));
    // Positions 6 and 8 are the first and last day. Making them equal and adding one species group
    // narrows the request to a single document, so --out can name a file here and not a folder.
    args[6] = args[8] = until.addDays(-1).toString(Qt::ISODate);  // one day
    args << QStringLiteral("--group") << QString::number(erpdb::demo::kBovinos);
    const QString file = out.path(QStringLiteral("one.tsv"));
    const Outcome r = kavroErp(args + QStringList{QStringLiteral("--format"), QStringLiteral("runs"), QStringLiteral("--out"), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(readAll(file)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // Five tabs make six columns. The count holds for every line only if no placed text contains a
    // tab of its own.
    for (const QString& l : lines) EXPECT_EQ(l.count(u'\t'), 5) << l.toStdString();
    // The own-slaughter cross, the bulletin's day and the condensed species names at 17 cpi.
    EXPECT_TRUE(lines.contains(QStringLiteral("1\t15\t31\t10\tdefault\tX")));
    // The text is 05 because the day asked for is 2026-03-05, one day before the end of the demo
    // data.
    EXPECT_TRUE(lines.contains(QStringLiteral("1\t15\t67\t10\tdefault\t05")));
    // Accepts any non-blank text on page 1 whose second column is 29 to 69 and third is 7, as long
    // as it has pitch 17 and the font comp17. The names themselves are left open, since they
    // depend on the demo data.
    const QRegularExpression species(QStringLiteral("^1\t(29|[3-6]\\d)\t7\t17\tcomp17\t\\S"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return species.match(l).hasMatch(); }));
}

TEST_F(PrintCommand, TheFormLayoutSaysWhenTheServerGeneratesThePrintedRows) {
    QStringList args = base(QStringLiteral("statement"), QStringLiteral("form"));
    // One day, 2026-03-04. The first run must find no printed rows for it, which holds after the
    // tests above because the layout they use stores none.
    args[6] = args[8] = until.addDays(-2).toString(Qt::ISODate);
    const QString folder = out.path(QStringLiteral("pdf"));
    Outcome r = kavroErp(args + QStringList{QStringLiteral("--out"), folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("printed rows generated by KAVRO_PEC.PKG_BOLETIM_ABATE.RELATORIO_DEMONST_ICMS")))
        << r.err.toStdString();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    // No --format is given, so this also shows that the form layout writes PDF, recognised by the
    // signature at the start of each file.
    for (const QString& f : files) EXPECT_TRUE(readAll(QDir(folder).filePath(f)).startsWith("%PDF")) << f.toStdString();
    // The second time the rows are there: nothing to say about them.
    r = kavroErp(args + QStringList{QStringLiteral("--out"), folder});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("generated"))) << r.err.toStdString();
}

TEST_F(PrintCommand, RefusalsAreOneLineAndLeaveNoFile) {
    const QString file = out.path(QStringLiteral("x.pdf"));
    // Takes the list by value, so form itself is never changed, then replaces one argument and
    // appends --out. Each call appends it again, which is why the case that changes both dates
    // cuts the inner result back to its first 13 arguments before the second replacement.
    const auto with = [&](QStringList args, int index, const QString& value) {
        args[index] = value;
        return args + QStringList{QStringLiteral("--out"), file};
    };
    const QStringList form = base(QStringLiteral("bulletin"), QStringLiteral("form"));
    // Exit code 1 is for a request that was understood but has nothing to print or may not be
    // served, 2 for a wrong command line. Putting print back at position 0 changes nothing and
    // serves only to get --out added; the last case uses form directly because the missing --out
    // is what it tests.
    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {with(form, 4, QStringLiteral("9")), 1, "unknown company 9"},
        {with(form, 4, QStringLiteral("3")) + QStringList{QStringLiteral("--user"), erpdb::demo::kRestrictedUser}, 1,
         "company 3 is not one user OPERADOR may see"},
        {with(with(form, 6, QStringLiteral("2020-01-01")).mid(0, 13), 8, QStringLiteral("2020-01-31")), 1,
         "no bulletin of company 1"},
        {with(form, 6, QStringLiteral("2026-02-30")), 2, "--date needs a date YYYY-MM-DD"},
        {with(form, 12, QStringLiteral("sideways")), 2, "--layout needs form or preprinted"},
        {with(form, 0, QStringLiteral("print")) + QStringList{QStringLiteral("--format"), QStringLiteral("txt")}, 2,
         "are for --layout preprinted"},
        {form, 2, "print needs --out"},
    };
    for (const auto& c : cases) {
        const Outcome r = kavroErp(c.args);
        EXPECT_EQ(r.code, c.code) << c.says;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        // Only refusals with code 1 are held to a single line; a usage error may say more.
        if (c.code == 1) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        }
        // All the cases share this path, so a file written by any of them would be noticed at
        // once.
        EXPECT_FALSE(QFileInfo::exists(file)) << c.says;
    }
    // An output that cannot be written: a file where a folder would have to be.
    QFile blocker(out.path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be created beneath a regular file, so the arguments are valid and the failure
    // comes from writing. It must still end with code 1 and one line, like the other refusals.
    const Outcome r = kavroErp(base(QStringLiteral("both"), QStringLiteral("form")) +
                               QStringList{QStringLiteral("--out"), out.path(QStringLiteral("blocker/inside"))});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.path(QStringLiteral("blocker/inside"))));
}

}  // namespace
