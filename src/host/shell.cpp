/*
 * Runs the ERP shell from its parsed options. It opens the database, creating a demonstration one
 * when the default file is missing, logs the user in, writes the session rows, then loads the
 * plug-in and hands it the session's connection. After that it either shows the main window, whose
 * menu opens the bulletin screen, or opens that screen itself and saves a picture of it. Failures
 * on the way go through one helper that prints them and returns 1.
 */
#include "host/shell.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "host/hostsession.h"
#include "host/pluginloader.h"
#include "platform/core/error.h"

namespace host {

// Used when no --db is given. The fallback covers a system that reports no writable data folder.
QString defaultDatabasePath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/kavro-erp/demo.kdb");
}

// Writes into o as it reads, so after a false result o may be partly filled. error must not be
// null, since the failure paths write to it unchecked.
bool parseShellOptions(const QStringList& args, ShellOptions* o, QString* error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&](QString* out) {
            if (i + 1 >= args.size()) {
                *error = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            *out = args[++i];
            return true;
        };
        QString v;
        if (a == u"--db") {
            if (!value(&o->database)) return false;
        } else if (a == u"--user") {
            if (!value(&o->user)) return false;
        } else if (a == u"--company") {
            if (!value(&v)) return false;
            bool ok = false;
            o->company = v.toInt(&ok);
            if (!ok || o->company <= 0) {
                *error = QStringLiteral("--company takes a company code, not '%1'").arg(v);
                return false;
            }
        } else if (a == u"--lang") {
            if (!value(&v)) return false;
            // toInt gives 0 for text that is not a number, so the range test refuses that as well.
            o->language = v.toInt();
            if (o->language < 1 || o->language > 3) {
                *error = QStringLiteral("--lang takes 1 (Português), 2 (Español) or 3 (English)");
                return false;
            }
        } else if (a == u"--modeless") {
            o->modeless = true;
        } else if (a == u"--screenshot") {
            if (!value(&o->screenshot)) return false;
        } else if (a == u"--plugin") {
            if (!value(&o->plugin)) return false;
        } else {
            *error = QStringLiteral("unknown option '%1'").arg(a);
            return false;
        }
    }
    return true;
}

namespace {

// The bulletin screen among the application's windows, once it is up.
QWidget* bulletinWindow() {
    // The plug-in's show function returns nothing, so its window can only be found by object name
    // among the application's top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_BoletimAbate") && w->isVisible()) return w;
    return nullptr;
}

QString text(const char* source) { return QCoreApplication::translate("host::MainWindow", source); }

// The window keeps a reference to the plug-in and must therefore be gone before the plug-in is
// destroyed.
class MainWindow : public QMainWindow {
public:
    MainWindow(PluginLibrary& plugin, const ShellOptions& o, const QString& dbPath, const QString& user) : plugin_(plugin) {
        setWindowTitle(QStringLiteral("Kavro ERP"));
        resize(900, 600);
        auto* label = new QLabel(text(QT_TRANSLATE_NOOP("host::MainWindow", "Kavro ERP — use o menu Pecuária › Boletim Abate")), this);
        label->setAlignment(Qt::AlignCenter);
        setCentralWidget(label);
        auto* file = menuBar()->addMenu(text(QT_TRANSLATE_NOOP("host::MainWindow", "&Arquivo")));
        file->addAction(text(QT_TRANSLATE_NOOP("host::MainWindow", "&Sair")), QKeySequence::Quit, this, &QWidget::close);
        auto* pec = menuBar()->addMenu(text(QT_TRANSLATE_NOOP("host::MainWindow", "&Pecuária")));
        // o is captured by copy, so the action does not depend on the caller's options. F5 opens
        // the screen modal unless --modeless was given; the two entries below ignore that option.
        QAction* main = pec->addAction(text(QT_TRANSLATE_NOOP("host::MainWindow", "&Boletim Abate")), this, [this, o] { open(!o.modeless); });
        main->setShortcut(QKeySequence(Qt::Key_F5));
        pec->addAction(text(QT_TRANSLATE_NOOP("host::MainWindow", "Boletim Abate (&modal)")), this, [this] { open(true); });
        pec->addAction(text(QT_TRANSLATE_NOOP("host::MainWindow", "Boletim Abate (&não modal)")), this, [this] { open(false); });
        statusBar()->showMessage(text(QT_TRANSLATE_NOOP("host::MainWindow", "Banco: %1   Usuário: %2")).arg(dbPath, user));
    }

private:
    // Called from menu actions, so exceptions have to end here: Qt does not support throwing
    // through its event loop. After the message box the shell carries on.
    void open(bool modal) {
        try {
            plugin_.showBulletinScreen(modal);
        } catch (const core::Error& e) {
            QMessageBox::critical(this, QStringLiteral("Kavro ERP"), e.message());
        } catch (const std::exception& e) {
            QMessageBox::critical(this, QStringLiteral("Kavro ERP"), QString::fromUtf8(e.what()));
        }
    }
    PluginLibrary& plugin_;
};

int takeScreenshot(PluginLibrary& plugin, const QString& file, QTextStream& err) {
    // Opened non-modal so that the loop below can process the events itself and look for the
    // window.
    plugin.showBulletinScreen(false);
    QWidget* w = nullptr;
    QElapsedTimer t;
    t.start();
    // Wait until the screen is up and has painted (its show handler loads the lists).
    while (t.elapsed() < 15000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        w = bulletinWindow();
        // A window visible after 40 ms is still given until past 300 ms to paint. If none appears
        // within 15 seconds, w stays null and the run fails.
        if (w && t.elapsed() > 300) break;
    }
    if (!w) {
        err << "kavro-erp: " << text(QT_TRANSLATE_NOOP("host::MainWindow", "A tela do Boletim Abate não abriu.")) << "\n";
        return 1;
    }
    QApplication::processEvents();
    const QFileInfo info(file);
    QDir().mkpath(info.absolutePath());
    // The picture is written as PNG whatever ending the file name has.
    if (!w->grab().save(file, "PNG")) {
        err << "kavro-erp: " << text(QT_TRANSLATE_NOOP("host::MainWindow", "Não foi possível gravar %1.")).arg(file) << "\n";
        return 1;
    }
    // Only the finished picture's full path goes to stdout; messages go to err, so a script can
    // read the path directly.
    QTextStream(stdout) << info.absoluteFilePath() << "\n";
    return 0;
}

// The shell's texts, the database's messages and Qt's own dialogs in the session's language
// (1 Portuguese, 2 Spanish, 3 English): Qt's catalog and every catalog embedded under
// ":/i18n"; the plug-in follows the same language through the session rows.
void installLanguage(int language) {
    const QString code = language == 2 ? QStringLiteral("es") : language == 3 ? QStringLiteral("en") : QStringLiteral("pt_BR");
    QStringList files{QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + code +
                      QStringLiteral(".qm")};
    const QDir embedded(QStringLiteral(":/i18n"));
    for (const QString& name : embedded.entryList({QStringLiteral("*_") + code + QStringLiteral(".qm")}, QDir::Files))
        files << embedded.filePath(name);
    // Qt searches the translator installed last first, so the embedded catalogs take precedence
    // over Qt's own.
    for (const QString& file : files) {
        auto* t = new QTranslator(QCoreApplication::instance());
        // A catalog that cannot be loaded is skipped without a message; texts without a
        // translation appear as written in the source.
        if (t->load(file))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

}  // namespace

int runShell(const ShellOptions& o, QTextStream& err) {
    // Comes first because translate looks a text up at the moment of the call, and even the early
    // error messages go through it.
    installLanguage(o.language);
    const QString dbPath = o.database.isEmpty() ? defaultDatabasePath() : o.database;
    const bool headless = !o.screenshot.isEmpty();
    const auto fail = [&](const QString& message) {
        err << "kavro-erp: " << message << "\n";
        err.flush();
        // No box in a screenshot run, where nobody may be there to close it.
        if (!headless) QMessageBox::critical(nullptr, QStringLiteral("Kavro ERP"), message);
        return 1;
    };
    try {
        // Only the default database is created on demand. A path given with --db goes to
        // HostSession::open as it is, so a mistyped name does not produce a demonstration database
        // here.
        if (o.database.isEmpty() && !QFileInfo::exists(dbPath)) {
            QDir().mkpath(QFileInfo(dbPath).absolutePath());
            err << "kavro-erp: " << text(QT_TRANSLATE_NOOP("host::MainWindow", "Criando o banco de dados de demonstração %1 ...")).arg(dbPath) << "\n";
            err.flush();
            const erpdb::DemoOptions demo;
            err << "kavro-erp: " << erpdb::createDatabaseFile(dbPath, &demo, false).line() << "\n";
        }
        auto session = HostSession::open(dbPath);
        const QString user = o.user.isEmpty() ? erpdb::kAdminUser : o.user;
        session->login(user);
        // Zero or less means that no company was asked for; the session's company is then left as
        // login set it.
        if (o.company > 0) {
            if (session->server().permissaoEmpresa(o.company) != 1)
                return fail(text(QT_TRANSLATE_NOOP("host::MainWindow", "O usuário %1 não tem acesso à empresa %2 (ou ela não existe).")).arg(user).arg(o.company));
            session->server().setCurrentCompany(o.company);
        }
        session->writeSessionRows(o.language);

        // The library's connection could also open the database by itself, as a
        // stand-alone deployment does; kavro-erp always hands its own over first.
        erpdb::registerOracleDriver();
        // Declared after session, so on every way out, exceptions included, the plug-in is
        // unloaded before the session and its connection go away.
        PluginLibrary plugin;
        QString error;
        if (!plugin.load(o.plugin.isEmpty() ? PluginLibrary::defaultPath() : o.plugin, &error)) return fail(error);
        plugin.dbSync(&session->connection());
        int rc = 0;
        if (headless) {
            rc = takeScreenshot(plugin, o.screenshot, err);
        } else {
            // Lives in this block so that the window is destroyed before the plug-in it refers to
            // is unloaded.
            MainWindow window(plugin, o, dbPath, user);
            window.show();
            rc = QApplication::exec();
        }
        // Unloading here lets an error from the plug-in's shutdown reach the handlers below; the
        // destructor would swallow it.
        plugin.unload();
        return rc;
    } catch (const core::Error& e) {
        return fail(e.message());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

}  // namespace host
