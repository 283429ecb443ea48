#pragma once
// The GUI side of kavro-erp: opens (creating on first run) an ERP database, logs the user
// in, leaves the session rows, loads the plug-in and offers the bulletin screen in a menu.
#include <QString>
#include <QStringList>

class QTextStream;

namespace host {

struct ShellOptions {
    QString database;      // empty: defaultDatabasePath()
    QString user;          // empty: the demo user with every right
    int company = 0;       // 0: the user's default
    int language = 1;      // 1 Portuguese, 2 Spanish, 3 English
    bool modeless = false; // what the menu's main entry opens
    QString screenshot;    // write a PNG of the bulletin screen and exit
    QString plugin;        // empty: beside the executable
};

// Where the GUI keeps its demo database when none is named.
QString defaultDatabasePath();

// Parses the GUI's options; false with a message on bad usage.
bool parseShellOptions(const QStringList& args, ShellOptions* options, QString* error);

// Runs the shell (a QApplication must exist). Returns the exit code.
int runShell(const ShellOptions& options, QTextStream& err);

}  // namespace host
