/*
 * Runs one subcommand per call and turns its outcome into an exit code. The first argument picks a
 * handler; init and sql walk the remaining ones through Args, check them as a whole and touch a
 * database after that. Bad arguments travel as UsageError and other failures as core::Error up to
 * runCommand, which words the message; a failing SQL statement is reported inside runSql itself.
 * Values enter through parseParamValue and leave through formatValue, with SQL parameters shared
 * by all statements of a call.
 */
#include "host/cli.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <optional>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "host/hostsession.h"
#include "host/printcommand.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/driver.h"
#include "platform/db/postgres_driver.h"
#include "platform/db/sqlite_driver.h"

namespace host {

// Help prints this text on out, bad usage prints it on err after the message. The print part is
// appended from printUsage(), so its options are described in one place.
QString usage() {
    return QStringLiteral(
        "usage:\n"
        "  kavro-erp init --db DB (--empty | --demo [--days N] [--invoices-per-day N] [--seed N]\n"
        "                 [--until YYYY-MM-DD]) [--force]\n"
        "  kavro-erp sql --db DB [--user NAME] [--param NAME=VALUE]... [--text NAME=VALUE]...\n"
        "                [--] STATEMENT...\n"
        "  kavro-erp [--db FILE] [--user NAME] [--company N] [--lang 1|2|3] [--modeless]\n"
        "            [--screenshot FILE] [--plugin FILE]     (the ERP shell; without --db it opens\n"
        "            the demo database, creating it on first run)\n"
        "  DB is a database file or a PostgreSQL server: postgresql://USER@HOST[:PORT]/NAME or\n"
        "  \"host=... dbname=...\"; its password comes from PGPASSWORD or ~/.pgpass only.\n") +
           printUsage();
}

namespace {

// Thrown for bad arguments and caught in runCommand, where it gives exit code 2 and the usage
// text. It has no std::exception base, so it needs its own handler there.
struct UsageError {
    QString message;
};

// Options of the form --name VALUE, flags --name, and plain arguments.
class Args {
public:
    explicit Args(const QStringList& a) : a_(a) {}
    bool done() const { return i_ >= a_.size(); }
    const QString& peek() const { return a_[i_]; }
    // Has no bounds check: call it after done() has returned false, as the option loops and
    // value() do.
    QString take() { return a_[i_++]; }
    // Takes whatever comes next, even a text starting with "--", so a value may look like an
    // option.
    QString value(const QString& option) {
        if (done()) throw UsageError{QStringLiteral("%1 needs a value").arg(option)};
        return take();
    }

private:
    QStringList a_;
    qsizetype i_ = 0;
};

// The days the ERP's dates can hold.
const QDate kFirstDay(1900, 1, 1);
const QDate kLastDay(9999, 12, 31);

// An error on one line, as the console shows every error (a PL/SQL error has several).
QString oneLine(const QString& message) {
    // "first\n  second\n" becomes "first second": the empty part after the last break is dropped
    // and the indent is trimmed.
    QStringList parts = message.split(u'\n', Qt::SkipEmptyParts);
    for (QString& p : parts) p = p.trimmed();
    return parts.join(u' ');
}

// toInt also fails on overflow, so 3000000000 is refused just like 0, -5 and 1.5.
int positiveInt(const QString& option, const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0) throw UsageError{QStringLiteral("%1 needs a positive whole number, not '%2'").arg(option, text)};
    return n;
}

// Reads the options first and checks their combination afterwards, so their order on the command
// line does not matter. No database is opened or created before the checks have passed.
int runInit(Args& args, QTextStream& out) {
    QString path;
    bool empty = false, demo = false, force = false;
    erpdb::DemoOptions opts;
    // Records that an option belonging to --demo was given; the values in opts alone could not
    // tell a given value from a default.
    bool demoOption = false;
    while (!args.done()) {
        const QString o = args.take();
        if (o == QLatin1String("--db")) {
            path = args.value(o);
        } else if (o == QLatin1String("--empty")) {
            empty = true;
        } else if (o == QLatin1String("--demo")) {
            demo = true;
        } else if (o == QLatin1String("--force")) {
            force = true;
        } else if (o == QLatin1String("--days")) {
            opts.days = positiveInt(o, args.value(o));
            demoOption = true;
        } else if (o == QLatin1String("--invoices-per-day")) {
            opts.invoicesPerDay = positiveInt(o, args.value(o));
            demoOption = true;
        } else if (o == QLatin1String("--seed")) {
            // Unlike the counts above, a seed may be 0, so positiveInt does not fit here.
            const QString v = args.value(o);
            bool ok = false;
            opts.seed = v.toULongLong(&ok);
            if (!ok) throw UsageError{QStringLiteral("--seed needs a whole number, not '%1'").arg(v)};
            demoOption = true;
        } else if (o == QLatin1String("--until")) {
            const QString v = args.value(o);
            opts.until = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!opts.until.isValid()) throw UsageError{QStringLiteral("--until needs a date YYYY-MM-DD, not '%1'").arg(v)};
            // The ERP counts days from 30/12/1899 and writes four-digit years.
            if (opts.until < kFirstDay || opts.until > kLastDay)
                throw UsageError{QStringLiteral("--until needs a date from %1 to %2, not '%3'")
                                     .arg(kFirstDay.toString(Qt::ISODate), kLastDay.toString(Qt::ISODate), v)};
            demoOption = true;
        } else {
            throw UsageError{QStringLiteral("unknown init option '%1'").arg(o)};
        }
    }
    if (path.isEmpty()) throw UsageError{QStringLiteral("init needs --db DB")};
    // The two flags are equal when both or neither were given; one test covers both mistakes.
    if (empty == demo) throw UsageError{QStringLiteral("init needs exactly one of --empty and --demo")};
    if (empty && demoOption) throw UsageError{QStringLiteral("--days, --invoices-per-day, --seed and --until go with --demo")};
    // The last day counts as one of the days, hence 1 - days. With --until 1900-01-10, --days 10
    // starts on 1900-01-01 and passes, while --days 11 would start on 1899-12-31 and is refused.
    // Without --until there is no fixed end to test.
    if (demo && opts.until.isValid() && opts.until.addDays(1 - opts.days) < kFirstDay)
        throw UsageError{QStringLiteral("--days %1 before --until %2 starts before %3")
                             .arg(opts.days)
                             .arg(opts.until.toString(Qt::ISODate), kFirstDay.toString(Qt::ISODate))};
    erpdb::DemoSummary sum;
    if (HostSession::isServer(path)) {
        auto server = db::PostgresDriver::open(path);
        // A null options pointer stands for --empty here, since the checks above left exactly one
        // of the two flags set.
        sum = erpdb::createServerDatabase(*server, demo ? &opts : nullptr, force);
    } else {
        sum = erpdb::createDatabaseFile(path, demo ? &opts : nullptr, force);
    }
    out << path << QStringLiteral(": ") << sum.line() << u'\n';
    return 0;
}

// An SQLite database that is not an ERP one.
bool isPlainDatabase(const QString& path) {
    // A server is handled as an ERP database; if it is not one, HostSession::open reports that.
    if (HostSession::isServer(path)) return false;
    switch (erpdb::inspectFile(path)) {
    case erpdb::FileKind::OtherDatabase:
        return true;
    case erpdb::FileKind::Database:
        // The file kind alone does not settle it, so the database is opened briefly to look. AsIs
        // keeps this look from changing the journal mode of a database that may be foreign.
        return !erpdb::isErpDatabase(*db::SqliteDriver::open(path, false, db::SqliteDriver::Journal::AsIs));
    default:
        return false;  // HostSession::open says what it is
    }
}

// Runs the statements in the order given over one connection and stops at the first that fails.
// Results of earlier statements have been written to out by then.
int runSql(Args& args, QTextStream& out, QTextStream& err) {
    QString path;
    QString user = erpdb::kAdminUser;
    bool userGiven = false;
    QHash<QString, QVariant> params;  // upper-case names
    QStringList statements;
    bool onlyStatements = false;
    // Splits at the first '=', so ":id=A=B" gives the name ID and the value "A=B". A missing '='
    // (-1) and an empty name (0) are both refused. Giving a name twice keeps the later value.
    auto namedValue = [&](const QString& option, bool typed) {
        const QString v = args.value(option);
        const qsizetype eq = v.indexOf(u'=');
        if (eq <= 0) throw UsageError{QStringLiteral("%1 needs NAME=VALUE, not '%2'").arg(option, v)};
        QString name = v.left(eq).trimmed();
        if (name.startsWith(u':')) name.remove(0, 1);
        const QString value = v.mid(eq + 1);
        // An empty value becomes an invalid QVariant with either option: parseParamValue does it
        // for --param, this line for --text.
        params.insert(name.toUpper(), typed ? parseParamValue(value) : (value.isEmpty() ? QVariant() : QVariant(value)));
    };
    while (!args.done()) {
        const QString o = args.take();
        // After a bare "--" everything is a statement, which lets SQL that begins with a "--"
        // comment through. Before it, options and statements may be mixed.
        if (onlyStatements || !o.startsWith(QLatin1String("--"))) {
            statements << o;
        } else if (o == QLatin1String("--")) {
            onlyStatements = true;
        } else if (o == QLatin1String("--db")) {
            path = args.value(o);
        } else if (o == QLatin1String("--user")) {
            user = args.value(o);
            userGiven = true;
        } else if (o == QLatin1String("--param")) {
            namedValue(o, true);
        } else if (o == QLatin1String("--text")) {
            namedValue(o, false);
        } else {
            throw UsageError{QStringLiteral("unknown sql option '%1'").arg(o)};
        }
    }
    if (path.isEmpty()) throw UsageError{QStringLiteral("sql needs --db DB")};
    if (statements.isEmpty()) throw UsageError{QStringLiteral("sql needs at least one statement")};
    // The whole list is tested before the database is opened, so a blank third statement keeps the
    // first two from running.
    for (const QString& text : std::as_const(statements))
        if (text.trimmed().isEmpty()) throw UsageError{QStringLiteral("sql needs a statement, not an empty text")};

    // An ERP database gets its routines and the user's session; any other SQLite database
    // just the dialect.
    std::unique_ptr<HostSession> erp;
    // Exactly one of erp and plain is set below. Both are declared out here because the driver
    // reference used by the loop belongs to the one that is set.
    std::unique_ptr<db::Connection> plain;
    if (isPlainDatabase(path)) {
        // A core::Error rather than a UsageError: the arguments are well formed but do not suit
        // this database, so the exit code is 1 and no usage text is printed.
        if (userGiven) throw core::Error(QStringLiteral("'%1' is not a Kavro ERP database: --user needs one").arg(path));
        // A foreign database stays in the journal mode its owner chose.
        plain = std::make_unique<db::Connection>(db::SqliteDriver::open(path, false, db::SqliteDriver::Journal::AsIs));
    } else {
        erp = HostSession::open(path);
        erp->login(user);
    }
    db::Driver& driver = (erp ? erp->connection() : *plain).driver();
    for (const QString& text : statements) {
        try {
            auto st = driver.prepare(text);
            const QStringList& names = st->parameterNames();
            for (int i = 0; i < names.size(); ++i) {
                // The keys were stored in upper case, so the lookup relies on the driver naming
                // its parameters in upper case too. A name without a value stops the statement
                // before it executes; a given value that no statement uses is ignored.
                const auto it = params.constFind(names[i]);
                if (it == params.constEnd())
                    throw core::Error(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(names[i]));
                st->bind(i, it.value());
            }
            st->execute();
            // Statements without a result set print nothing. A query prints its header line even
            // when it finds no rows.
            if (!st->returnsRows()) continue;
            QStringList header;
            for (int c = 0; c < st->columnCount(); ++c) header << st->column(c).name;
            out << header.join(u'\t') << u'\n';
            while (st->fetch()) {
                QStringList line;
                for (int c = 0; c < st->columnCount(); ++c) line << formatValue(st->value(c));
                out << line.join(u'\t') << u'\n';
            }
        } catch (const core::Error& e) {
            // Pushes out the rows already printed, so that they come before the message when both
            // streams end on the same console.
            out.flush();
            err << oneLine(e.message()) << u'\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The number test comes first, so "007" becomes 7; --text is the way to keep such a value as text.
// What fits neither a number nor a date is passed on unchanged, surrounding spaces included.
QVariant parseParamValue(const QString& text) {
    if (text.isEmpty()) return {};
    bool ok = false;
    // The C locale makes "1.5" a number whatever the machine's regional settings are.
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" convert successfully too; isfinite leaves them as text.
    if (ok && std::isfinite(d) && !text.trimmed().isEmpty()) return d;
    static const QString dateOnly = QStringLiteral("yyyy-MM-dd");
    static const QString dateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // The length picks the format to try. "2024-03-05" gives the start of that day as a date-time,
    // the same type as the longer form; "2024-02-30" has the right length but is no valid day and
    // stays text.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, dateOnly);
        if (day.isValid()) return day.startOfDay();
    } else if (text.size() == 19) {
        const QDateTime dt = QDateTime::fromString(text, dateTime);
        if (dt.isValid()) return dt;
    }
    return text;
}

// Null and invalid values share the empty text, so in the output they look the same as an empty
// string.
QString formatValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Negative zero also compares equal to 0, so it prints without a sign.
        if (d == 0) return QStringLiteral("0");
        // Format 'f' avoids exponents, and the shortest precision prints 0.1 as "0.1" without
        // trailing digits.
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        // The time is added so that a plain date reads like a date-time at midnight.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QByteArray:
        return QStringLiteral("[BLOB %1 bytes]").arg(v.toByteArray().size());
    default: {
        QString s = v.toString();
        // Backslashes must be doubled first. Done later, this would also double those the next
        // lines insert, and a tab would come out as "\\t" instead of "\t".
        s.replace(u'\\', QStringLiteral("\\\\"));
        s.replace(u'\t', QStringLiteral("\\t"));
        s.replace(u'\n', QStringLiteral("\\n"));
        s.replace(u'\r', QStringLiteral("\\r"));
        return s;
    }
    }
}

// Exceptions derived from std::exception end here as a message on err and exit code 1, while
// UsageError gives 2.
int runCommand(const QStringList& argv, QTextStream& out, QTextStream& err) {
    if (argv.isEmpty()) {
        err << usage();
        return 2;
    }
    Args args(argv.mid(1));
    const QString command = argv.first();
    try {
        if (command == QLatin1String("init")) return runInit(args, out);
        if (command == QLatin1String("sql")) return runSql(args, out, err);
        // The print command parses its own arguments, so it gets the plain list instead of args.
        if (command == QLatin1String("print")) return runPrintCommand(argv.mid(1), err);
        if (command == QLatin1String("help") || command == QLatin1String("--help")) {
            out << usage();
            return 0;
        }
        err << QStringLiteral("kavro-erp: unknown command '%1'\n").arg(command) << usage();
        return 2;
    } catch (const UsageError& e) {
        err << QStringLiteral("kavro-erp: %1\n").arg(e.message) << usage();
        return 2;
    } catch (const core::Error& e) {
        err << QStringLiteral("kavro-erp: %1\n").arg(oneLine(e.message()));
        return 1;
    } catch (const std::exception& e) {
        err << QStringLiteral("kavro-erp: %1\n").arg(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

}  // namespace host
