// kavro-erp: the stand-in for the plant's ERP. With a subcommand it runs in batch
// (init, sql); without one it is the GUI shell (not part of this executable yet).
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "host/cli.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavro-erp"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        // Reserved for the GUI shell.
        err << host::usage();
        return 2;
    }
    const int rc = host::runCommand(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
