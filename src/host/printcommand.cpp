/*
 * Turns the print options into a sorted list of jobs, one per document, and writes each job to a
 * file. parse checks the command line and throws Usage, which ends the run with code 2 before a
 * database is opened; later failures are exceptions that end it with code 1. After login the
 * company is checked against those the user may see, the bulletins of the period are listed, and
 * each document is built in memory by one shared set of print objects and then saved. Files
 * already written stay when a later job fails.
 */
#include "host/printcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <memory>
#include <optional>

#include "bulletin_core/readers.h"
#include "bulletin_core/statements.h"
#include "bulletin_print/prints.h"
#include "erpdb/erpdb.h"
#include "session/services.h"
#include "host/hostsession.h"
#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/render.h"
#include "platform/textprint/escp.h"
#include "platform/textprint/pagepicture.h"

namespace host {

QString printUsage() {
    return QStringLiteral(
        "  kavro-erp print --db FILE --company N --date YYYY-MM-DD [--to YYYY-MM-DD] [--kind P|T]\n"
        "                  [--group ID] [--ungrouped] --document bulletin|statement|both\n"
        "                  --layout form|preprinted [--format pdf|txt|escp|runs] --out FILE|DIR\n"
        "                  [--user NAME] [--lang 1|2|3]\n");
}

namespace {

// Thrown by parse and its helpers for a bad command line. It does not derive from std::exception,
// so only the handler around parse catches it.
struct Usage {
    QString message;
};

enum class Format { Pdf, Txt, Escp, Runs };

// The command line after checking. When parse returns, db and out are not empty, company is
// positive, from and to are valid and in order, and at least one of bulletin and statement is set.
struct Options {
    QString db, out;
    QString user = erpdb::kAdminUser;
    double company = 0;
    QDate from, to;
    bulletincore::KindChoice kind = bulletincore::KindChoice::Own;
    // Without a value, the bulletins of every species group are printed.
    std::optional<double> group;
    bool ungrouped = false;
    bool bulletin = false, statement = false;
    bulletincore::Layout layout = bulletincore::Layout::Form;
    Format format = Format::Pdf;
    int lang = 1;
};

// An impossible day, such as the 30th of February, gives an invalid QDate just as malformed text
// does, so one test refuses both.
QDate dateOption(const QString& option, const QString& text) {
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw Usage{QStringLiteral("%1 needs a date YYYY-MM-DD, not '%2'").arg(option, text)};
    return d;
}

// Reading the text as an integer first refuses fractions such as 1.5. The result is a double
// because the query parameters and the ids it is compared with are doubles.
double numberOption(const QString& option, const QString& text) {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n <= 0) throw Usage{QStringLiteral("%1 needs a positive whole number, not '%2'").arg(option, text)};
    return static_cast<double>(n);
}

// Reads the options from left to right, so a repeated one replaces its earlier value. Required
// options and forbidden combinations are checked after the loop, because the options may come in
// any order.
Options parse(const QStringList& args) {
    Options o;
    bool layoutGiven = false, documentGiven = false, companyGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop's own increment
        // then skips the value. Each branch must call it at most once, or it would swallow the
        // next option.
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw Usage{QStringLiteral("%1 needs a value").arg(a)};
            return args[++i];
        };
        if (a == QLatin1String("--db")) {
            o.db = value();
        } else if (a == QLatin1String("--company")) {
            o.company = numberOption(a, value());
            companyGiven = true;
        } else if (a == QLatin1String("--date")) {
            o.from = dateOption(a, value());
        } else if (a == QLatin1String("--to")) {
            o.to = dateOption(a, value());
        } else if (a == QLatin1String("--kind")) {
            const QString k = value();
            if (k == QLatin1String("P"))
                o.kind = bulletincore::KindChoice::Own;
            else if (k == QLatin1String("T"))
                o.kind = bulletincore::KindChoice::Third;
            else
                throw Usage{QStringLiteral("--kind needs P or T, not '%1'").arg(k)};
        } else if (a == QLatin1String("--group")) {
            o.group = numberOption(a, value());
        } else if (a == QLatin1String("--ungrouped")) {
            o.ungrouped = true;
        } else if (a == QLatin1String("--document")) {
            const QString d = value();
            // The word both sets the two flags; an unknown word sets neither, which is how the
            // check below recognises it.
            o.bulletin = d == QLatin1String("bulletin") || d == QLatin1String("both");
            o.statement = d == QLatin1String("statement") || d == QLatin1String("both");
            if (!o.bulletin && !o.statement) throw Usage{QStringLiteral("--document needs bulletin, statement or both, not '%1'").arg(d)};
            documentGiven = true;
        } else if (a == QLatin1String("--layout")) {
            const QString l = value();
            if (l == QLatin1String("form"))
                o.layout = bulletincore::Layout::Form;
            else if (l == QLatin1String("preprinted"))
                o.layout = bulletincore::Layout::Preprinted;
            else
                throw Usage{QStringLiteral("--layout needs form or preprinted, not '%1'").arg(l)};
            layoutGiven = true;
        } else if (a == QLatin1String("--format")) {
            const QString f = value();
            if (f == QLatin1String("pdf"))
                o.format = Format::Pdf;
            else if (f == QLatin1String("txt"))
                o.format = Format::Txt;
            else if (f == QLatin1String("escp"))
                o.format = Format::Escp;
            else if (f == QLatin1String("runs"))
                o.format = Format::Runs;
            else
                throw Usage{QStringLiteral("--format needs pdf, txt, escp or runs, not '%1'").arg(f)};
        } else if (a == QLatin1String("--out")) {
            o.out = value();
        } else if (a == QLatin1String("--user")) {
            o.user = value();
        } else if (a == QLatin1String("--lang")) {
            const QString l = value();
            // Compared as text, so that 01 or +1 is refused and the toInt below cannot fail.
            if (l != QLatin1String("1") && l != QLatin1String("2") && l != QLatin1String("3"))
                throw Usage{QStringLiteral("--lang needs 1, 2 or 3, not '%1'").arg(l)};
            o.lang = l.toInt();
        } else {
            throw Usage{QStringLiteral("unknown print option '%1'").arg(a)};
        }
    }
    if (o.db.isEmpty()) throw Usage{QStringLiteral("print needs --db FILE")};
    if (!companyGiven) throw Usage{QStringLiteral("print needs --company N")};
    if (!o.from.isValid()) throw Usage{QStringLiteral("print needs --date YYYY-MM-DD")};
    if (!documentGiven) throw Usage{QStringLiteral("print needs --document bulletin|statement|both")};
    // The field already holds Form by default, so only the flag can tell that the option was left
    // out.
    if (!layoutGiven) throw Usage{QStringLiteral("print needs --layout form|preprinted")};
    if (o.out.isEmpty()) throw Usage{QStringLiteral("print needs --out FILE|DIR")};
    // With --date alone the period is that single day. This has to come before the order check,
    // because an invalid date sorts before a valid one and would be refused there.
    if (!o.to.isValid()) o.to = o.from;
    if (o.to < o.from) throw Usage{QStringLiteral("--to %1 is before --date %2").arg(o.to.toString(Qt::ISODate), o.from.toString(Qt::ISODate))};
    // The text formats are made from a TextDocument, which only the pre-printed layout yields. Pdf
    // is the default and goes with both layouts.
    if (o.layout == bulletincore::Layout::Form && o.format != Format::Pdf)
        throw Usage{QStringLiteral("--format txt, escp and runs are for --layout preprinted")};
    return o;
}

// Gives the ending for generated file names only; a single file named with --out keeps the name it
// was given. Runs are tab-separated lines, hence tsv.
QString extension(Format f) {
    switch (f) {
    case Format::Txt: return QStringLiteral("txt");
    case Format::Escp: return QStringLiteral("escp");
    case Format::Runs: return QStringLiteral("tsv");
    case Format::Pdf: break;
    }
    return QStringLiteral("pdf");
}

// Joins the names of the set flags in the order of the table, whatever order they were set in:
// Comp17 with Bold gives bold+comp17. No flag at all gives default, so the column is never empty.
QString styleNames(textprint::Styles s) {
    using textprint::StyleFlag;
    const std::pair<StyleFlag, const char*> names[] = {
        {StyleFlag::Bold, "bold"},     {StyleFlag::Italic, "italic"}, {StyleFlag::Underline, "underline"},
        {StyleFlag::Expanded, "expanded"}, {StyleFlag::Normal, "normal"}, {StyleFlag::Comp12, "comp12"},
        {StyleFlag::Comp15, "comp15"}, {StyleFlag::Comp17, "comp17"}, {StyleFlag::Comp20, "comp20"},
    };
    QStringList out;
    for (const auto& [flag, name] : names)
        if (s.testFlag(flag)) out << QString::fromLatin1(name);
    return out.isEmpty() ? QStringLiteral("default") : out.join(u'+');
}

// The pre-printed pages as text lines, pages separated by form feeds.
QByteArray textGrid(const textprint::TextDocument& doc) {
    QStringList pages;
    // Each page ends with a newline and the form feed stands only between pages: pages holding A
    // and B become A, newline, form feed, B, newline.
    for (const textprint::Page& p : doc.pages()) pages << textprint::textLines(p).join(u'\n') + u'\n';
    return pages.join(u'\f').toUtf8();
}

// One placed text per line: page, line, column, pitch, style, text.
QByteArray runs(const textprint::TextDocument& doc) {
    QString out;
    int n = 0;
    for (const textprint::Page& p : doc.pages()) {
        // Pages are counted from 1 in the output.
        ++n;
        for (const textprint::Run& r : p.runs) {
            QString text = r.text;
            // A tab inside the text would look like the start of another column.
            text.replace(u'\t', u' ');
            // Style and text go in through one arg call, which replaces both markers in a single
            // pass, so a text that itself contains %1 is kept as it is.
            out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                       .arg(n)
                       .arg(r.line)
                       .arg(r.column)
                       .arg(textprint::pitchOf(r.style, p.format.pitch))
                       .arg(styleNames(r.style), text);
        }
    }
    return out.toUtf8();
}

// Writes through a temporary file renamed into place: no half-written file on failure.
void writeFile(const QString& path, const std::function<void(QIODevice&)>& write) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw core::Error(QStringLiteral("cannot write '%1': %2").arg(path, f.errorString()));
    // If this throws, f is destroyed without a commit, which discards the temporary file and
    // leaves a file already at path untouched.
    write(f);
    // commit also fails when an earlier write to the device failed, so the callbacks need not
    // check their own writes.
    if (!f.commit()) throw core::Error(QStringLiteral("cannot write '%1': %2").arg(path, f.errorString()));
}

// One document to write. A listed bulletin gives one or two jobs, which differ only in the
// bulletin flag.
struct Job {
    double id = 0;
    QDateTime day;
    int number = 0;
    QString year;
    double group = 0;
    QString groupName;  // the species group, in lower case: two groups number their bulletins apart
    // Kept as a variant because null has a meaning: the bulletin has no grouping of its own and
    // the --ungrouped option decides.
    QVariant grouped;
    bool bulletin = true;  // else the statement
};

}  // namespace

int runPrintCommand(const QStringList& args, QTextStream& err) {
    Options o;
    try {
        o = parse(args);
    } catch (const Usage& u) {
        err << QStringLiteral("kavro-erp print: %1\nusage:\n").arg(u.message) << printUsage();
        return 2;
    }
    try {
        auto session = HostSession::open(o.db);
        session->login(o.user);
        session->writeSessionRows(o.lang);
        db::Database database(QStringLiteral("Data_Base"));
        // session is declared before database and so destroyed after it, which keeps the
        // connection handed over here alive for as long as database exists.
        database.attach(&session->connection());

        // The company: one the user may see, as the browse screen lists them.
        const QString code = QString::number(o.company, 'f', 0);
        auto companies = bulletincore::queryOn(&database, bulletincore::companiesStatement());
        companies->open();
        // The row found here must stay the current one: the loop over the jobs reads the company's
        // UF from it.
        if (!companies->locate(QStringLiteral("CODIGO_EMPRESA"), {o.company})) {
            auto known = bulletincore::queryOn(
                &database, {QStringLiteral("SELECT 1 FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
            known->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(o.company);
            known->open();
            // The second query serves only the message: it tells a company that does not exist
            // from one that this user may not see.
            if (known->isEmpty()) throw core::Error(QStringLiteral("unknown company %1").arg(code));
            throw core::Error(QStringLiteral("company %1 is not one user %2 may see").arg(code, o.user.toUpper()));
        }

        // The bulletins of the period, as the browse list shows them.
        auto list = bulletincore::queryOn(&database, bulletincore::bulletinListStatement());
        list->paramByName(QStringLiteral("EMPRESA")).setAsFloat(o.company);
        list->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(o.from);
        list->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(o.to);
        // The list is filtered with the kind code of the same request that each job later copies,
        // so listing and printing use the same kind.
        bulletincore::PrintRequest base;
        base.kind = o.kind;
        list->paramByName(QStringLiteral("TIPO_ABATE")).setAsString(base.listKindCode());
        list->open();
        QList<Job> jobs;
        for (list->first(); !list->eof(); list->next()) {
            Job j;
            j.id = list->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).asFloat();
            j.day = list->fieldByName(QStringLiteral("DATA")).asDateTime();
            j.number = static_cast<int>(list->fieldByName(QStringLiteral("NUMERO")).asFloat());
            j.year = list->fieldByName(QStringLiteral("ANO")).asString();
            j.group = list->fieldByName(QStringLiteral("ID_GRUPO_ESPECIE")).asFloat();
            j.grouped = list->fieldByName(QStringLiteral("AGRUPADO_GRUPO_ESPECIE")).value();
            // Reduces the group's name to plain ASCII for file names and sorting. Form D splits an
            // accented letter into its base letter and a mark; the mark, blanks and punctuation
            // are then dropped, so Suínos becomes suinos.
            for (const QChar c : list->fieldByName(QStringLiteral("DESCRICAO_GRUPO_ESPECIE")).asString().normalized(QString::NormalizationForm_D))
                if (c.isLetterOrNumber() && c.unicode() < 128) j.groupName += c.toLower();
            // The query has no parameter for the group, so other groups are dropped here.
            // Comparing the doubles with != is exact for whole numbers up to 2^53.
            if (o.group && *o.group != j.group) continue;
            if (o.bulletin) jobs << j;
            if (o.statement) {
                // The bulletin's job was appended as a copy, so j can be turned into the
                // statement's job without changing it.
                j.bulletin = false;
                jobs << j;
            }
        }
        // Orders by day, then number, then group. A bulletin and its statement compare equal, and
        // the stable sort keeps them in the order they were appended, bulletin first.
        std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
            return a.day != b.day ? a.day < b.day : a.number != b.number ? a.number < b.number : a.groupName < b.groupName;
        });
        // Also reached when the period has bulletins but none in the group asked for.
        if (jobs.isEmpty())
            throw core::Error(QStringLiteral("no bulletin of company %1 from %2 to %3")
                                  .arg(code, o.from.toString(Qt::ISODate), o.to.toString(Qt::ISODate)));

        // One document may go to a file; several go into a folder.
        const QFileInfo outInfo(o.out);
        // A single job with a path that is not a folder writes to that very path. With --document
        // both, even one bulletin makes two jobs, so --out is then taken as a folder.
        const bool intoFolder = jobs.size() > 1 || outInfo.isDir();
        if (intoFolder && !outInfo.exists() && !QDir().mkpath(o.out))
            throw core::Error(QStringLiteral("cannot create the folder '%1'").arg(o.out));
        // Catches an ordinary file standing where the folder should be. It asks through a new
        // QFileInfo because outInfo may still hold the state from before mkpath.
        if (intoFolder && !QFileInfo(o.out).isDir()) throw core::Error(QStringLiteral("'%1' is not a folder").arg(o.out));

        const QVariant sessionCompany = CurrentCompany();
        // One set of print objects serves all jobs, so what the pre-printed documents share
        // through carried lasts for the whole run.
        bulletinprint::Prints prints(&database);
        int pages = 0;
        for (qsizetype n = 0; n < jobs.size(); ++n) {
            const Job& j = jobs[n];
            bulletincore::PrintRequest r = base;
            r.company = o.company;
            r.companyUf = companies->fieldByName(QStringLiteral("UF")).asString();
            r.from = o.from;
            r.to = o.to;
            r.bulletinId = j.id;
            r.day = j.day;
            r.speciesGroup = j.group;
            // As the screen: a bulletin's own grouping wins over the option.
            r.grouped = !j.grouped.isNull() && j.grouped.isValid() ? (j.grouped.toDouble() == 1 ? 1 : 0) : (o.ungrouped ? 0 : 1);
            // A session without a current company counts as not being the printed one.
            r.ownCompany = !sessionCompany.isNull() && sessionCompany.toDouble() == o.company;
            r.layout = o.layout;

            // The number is padded to three digits: number 7 of year 2024 gives 007-2024.
            const QString number = QStringLiteral("%1-%2").arg(j.number, 3, 10, QLatin1Char('0')).arg(j.year);
            // Company 3 gives a name like 03_DAY_007-2024_suinos_boletim.pdf, with DAY in ISO
            // form. The group belongs in it because two groups can have the same number on the
            // same day, and the second file would otherwise replace the first.
            const QString name = QStringLiteral("%1_%2_%3_%4_%5.%6")
                                     .arg(static_cast<int>(o.company), 2, 10, QLatin1Char('0'))
                                     .arg(j.day.date().toString(Qt::ISODate), number, j.groupName,
                                          j.bulletin ? QStringLiteral("boletim") : QStringLiteral("demonstrativo"),
                                          extension(o.format));
            const QString path = intoFolder ? QDir(o.out).filePath(name) : o.out;

            if (o.layout == bulletincore::Layout::Form) {
                // The form layouts print rows the server generates once per bulletin.
                auto exists = bulletincore::queryOn(&database, j.bulletin ? bulletincore::bulletinRowsExistStatement()
                                                                          : bulletincore::statementRowsExistStatement());
                exists->paramByName(QStringLiteral("P_BOLETIM_ABATE")).setAsFloat(j.id);
                exists->open();
                // Only reports that the rows are being generated. The question has to be put
                // before printing, since rows generated once would be found afterwards.
                if (exists->isEmpty())
                    err << QStringLiteral("kavro-erp print: bulletin %1 %2: printed rows generated by %3\n")
                               .arg(number, j.groupName.toUpper(), j.bulletin ? QString::fromLatin1(erpdb::routine::kRelatorioBoletimAbate)
                                                       : QString::fromLatin1(erpdb::routine::kRelatorioDemonstIcms));
            }

            if (o.layout == bulletincore::Layout::Form) {
                // The document is complete before writeFile opens the path, so a failing print
                // creates no file.
                const report::Document doc = j.bulletin ? prints.bulletinForm.print(r) : prints.statementForm.print(r);
                pages += doc.pageCount();
                writeFile(path, [&](QIODevice& d) { report::writePdf(doc, &d); });
            } else {
                // carried goes into each pre-printed print in job order, for bulletins and
                // statements alike, so the sort above also decides the order in which it is handed
                // on.
                const textprint::TextDocument doc = j.bulletin ? prints.bulletinPreprinted.print(r, prints.carried)
                                                               : prints.statementPreprinted.print(r, prints.carried);
                pages += static_cast<int>(doc.pages().size());
                writeFile(path, [&](QIODevice& d) {
                    switch (o.format) {
                    case Format::Pdf: report::writePdf(textprint::toReportDocument(doc), &d); break;
                    case Format::Txt: d.write(textGrid(doc)); break;
                    case Format::Escp: d.write(textprint::encode(doc, textprint::EscapeTable::customEpson())); break;
                    case Format::Runs: d.write(runs(doc)); break;
                    }
                });
            }
            err << QStringLiteral("kavro-erp print: document %1 of %2: %3\n").arg(n + 1).arg(jobs.size()).arg(path);
            err.flush();
        }
        err << QStringLiteral("kavro-erp print: %1 documents, %2 pages written to %3\n")
                   .arg(jobs.size())
                   .arg(pages)
                   .arg(o.out);
        return 0;
    } catch (const core::Error& e) {
        // Keeps only the first line of the message, because callers are promised one line on err.
        err << QStringLiteral("kavro-erp print: %1\n").arg(e.message().section(u'\n', 0, 0));
        return 1;
    } catch (const std::exception& e) {
        err << QStringLiteral("kavro-erp print: %1\n").arg(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

}  // namespace host
