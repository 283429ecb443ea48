// kavro-erp: the stand-in for the plant's ERP. With a subcommand it runs in batch
// (init, sql); without one it is the GUI shell that loads the slaughter-bulletin plug-in.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "host/cli.h"
#include "host/shell.h"

int main(int argc, char** argv) {
    const bool gui = argc < 2 || (QByteArray(argv[1]).startsWith("--") && QByteArray(argv[1]) != "--help");
    if (gui) {
        // The options are the shell's alone: Qt would take some of them as its own
        // (--plugin among them), so Qt sees only the program's name.
        QStringList args;
        for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
        host::ShellOptions options;
        QString error;
        if (!host::parseShellOptions(args, &options, &error)) {
            std::fprintf(stderr, "kavro-erp: %s\n%s", qPrintable(error), qPrintable(host::usage()));
            return 2;
        }
        // A screenshot needs no display: without one, paint offscreen. The shell itself
        // does, and says so instead of letting Qt abort.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            if (options.screenshot.isEmpty()) {
                std::fputs("kavro-erp: no display (DISPLAY is not set); run it on a desktop, under xvfb-run, "
                           "or with --screenshot FILE\n",
                           stderr);
                return 1;
            }
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kavro-erp"));
        QTextStream err(stderr);
        return host::runShell(options, err);
    }
    // Printing paints pages (fonts, pictures): it needs the GUI side of Qt, never a display.
    const bool paints = QByteArray(argv[1]) == "print";
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session's runtime folder Qt would say so on stderr, where errors are one line.
    if (paints && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/kavro-runtime-%1").arg(getuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
    }
    std::unique_ptr<QCoreApplication> application;
    if (paints)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kavro-erp"));
    // The batch commands speak English to scripts and IT staff; the texts they share with
    // the shell are written in Portuguese like the rest of its texts.
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/kavroerp_en.qm"))) QCoreApplication::installTranslator(&english);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = host::runCommand(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return rc;
}
