#pragma once
// The batch side of kavro-erp: subcommands that IT staff run to create, fill and query
// an ERP database.
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextStream;

namespace host {

// Runs the subcommand in args (args[0] is the subcommand name). Returns the exit code:
// 0 done, 1 failed (message on err), 2 bad usage.
int runCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage text.
QString usage();

// --param value: a number when it reads as one, a date for YYYY-MM-DD or
// YYYY-MM-DD HH:MM:SS, else a text.
QVariant parseParamValue(const QString& text);

// One value as `sql` prints it: NULL empty, numbers in shortest decimal form, dates as
// YYYY-MM-DD HH:MM:SS, texts with tabs, line breaks and backslashes escaped.
QString formatValue(const QVariant& v);

}  // namespace host
