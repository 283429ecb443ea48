#pragma once
// kavro-erp print: the bulletin and its ICMS statement of a company and day or period, printed
// by the same print objects as the browse screen, written to files for the archive.
#include <QStringList>

class QTextStream;

namespace host {

// The usage lines of the command.
QString printUsage();

// Runs `print` with its options (without the command's name). Returns 0 done, 1 failed (one
// line on err), 2 bad usage. Progress and the summary go to err.
int runPrintCommand(const QStringList& args, QTextStream& err);

}  // namespace host
