/*
 * Runs the library's life cycle for the exported functions. load creates the global forms and the
 * data module, dbSync places the host's connection behind Database1 and takes the session
 * parameters from it, showBulletinScreen opens the bulletin screen, and libExit undoes load.
 * dbSync and showBulletinScreen call load themselves, so either may come first; the flag loaded
 * keeps load and libExit from doing their work twice.
 */
#include "plugin/library.h"

#include <QCoreApplication>
#include <memory>

#include "bulletin_screens/boletimabate.h"
#include "plugin/datamodule.h"
#include "plugin/erro.h"
#include "session/services.h"
#include "platform/core/datetime.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/msgbox.h"

#include "framework/pesquisaglobal.h"

namespace frame {

namespace {
// Set as the last step of load and cleared as the last step of libExit, so a load after an exit
// builds everything again.
bool loaded = false;

template <typename T>
void destroyGlobal(T*& ref) {
    T* object = ref;
    ref = nullptr;  // nothing may reach a half-destroyed object
    delete object;
}
}  // namespace

bool isLoaded() { return loaded; }

void load() {
    if (loaded) return;
    ui::Application* app = ui::Application::instance();
    app->createForm(F_PesquisaGlobal);
    app->createForm(F_PesquisaGlobal2);
    app->createForm(F_PesquisaGlobal5);
    app->createForm(F_Erro);
    // Owned by the application object, yet libExit deletes it explicitly before that object shuts
    // down.
    DataModule_Library = new TDataModule_Library(app);
    // The library's own date format; the host's settings are not touched.
    loaded = true;
}

// A row named "*BDE*LANGUAGE" with c_value 2 becomes the line "LANGUAGE=2". The rows are deleted
// afterwards, so a second call finds only rows written since.
QString ReadSessionParameters() {
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("data_base"));
    q->sql().add(QStringLiteral("select * from kavro.kavro_session"));
    q->sql().add(QStringLiteral("where name like '*BDE*%'"));
    q->sql().add(QStringLiteral("order by n_value"));
    q->open();
    QString text;
    for (q->first(); !q->eof(); q->next()) {
        QString name = q->fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        text += name + u'=' + q->fieldByName(QStringLiteral("c_value")).asString() + u'\n';
    }
    q->close();
    auto del = std::make_unique<db::Query>();
    del->setDatabaseName(QStringLiteral("data_base"));
    del->sql().add(QStringLiteral("delete kavro.kavro_session where name like '*BDE*%'"));
    del->execSQL();
    return text;
}

void dbSync(void* handle) {
    load();
    ui::Application::instance()->hiddenWindow();
    // The handler reads F_Erro at each call instead of capturing it, so it does nothing once the
    // pointer is null.
    ui::setExceptionHandler([](const std::exception& e) {
        if (F_Erro) F_Erro->Translate(nullptr, e);
    });
    db::Database* d = DataModule_Library->Database1;
    // The old connection is dropped before the handle is checked, so a refused handle leaves
    // Database1 closed.
    d->closeDatasets();
    d->close();
    // A void pointer carries no type, so this test has to come before the cast.
    if (!db::Connection::isLive(handle))
        throw core::Error(QStringLiteral("DBSync: the handle is not an open database connection of this process"));
    auto* connection = static_cast<db::Connection*>(handle);
    // The first attach serves only to read the parameters. The connection is then detached, so
    // that the new list is in place before it is attached for use.
    d->attach(connection);
    const QString params = ReadSessionParameters();
    d->detach();
    d->setParams(params.split(u'\n', Qt::SkipEmptyParts));
    d->attach(connection);
    // The first line whose name is LANGUAGE wins; anything not an integer means Portuguese.
    bool ok = false;
    int language = 1;
    for (const QString& line : d->params()) {
        const int eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        if (name.compare(QLatin1String("LANGUAGE"), Qt::CaseInsensitive) == 0) {
            // For a line without "=", eq is -1 and mid(0) returns the whole word, which is no
            // number, so the language stays 1.
            language = line.mid(eq + 1).trimmed().toInt(&ok);
            if (!ok) language = 1;
            break;
        }
    }
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
}

// The values count days, so 0.125 is three hours. With the server at 12:00, local times from 09:00
// to 15:00 agree and 15:01 does not.
bool clocksAgree(const QDateTime& server, const QDateTime& local) {
    const double s = core::toDateTimeValue(server);
    const double l = core::toDateTimeValue(local);
    // Exactly three hours still agrees; a millisecond's rounding must not tip it over.
    constexpr double tolerance = 0.125 + core::kOneSecond / 1000.0;
    return !(l < s - tolerance || l > s + tolerance);
}

// Only a modal opening compares the clocks and destroys the screen; a modeless one returns at once
// and leaves the screen alive.
void ShowBulletinScreen(TF_BoletimAbate* screen, bool modal) {
    const QDateTime server = ServerDateTime();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        screen->show();
        return;
    }
    // Deletes the screen however the modal path ends: clock warning, normal close or exception.
    // The global pointer is cleared first, and only if it still refers to this screen.
    struct Destroy {
        TF_BoletimAbate* s;
        ~Destroy() {
            if (F_BoletimAbate == s) F_BoletimAbate = nullptr;
            delete s;
        }
    } destroy{screen};
    if (!clocksAgree(server, local)) {
        ui::messageDlg(QCoreApplication::translate("Library", "Data/hora do servidor é muito diferente do computador local."),
                       ui::MsgType::Warning, ui::MsgButton::Ok);
        return;
    }
    screen->showModal();
}

void showBulletinScreen(bool modal) {
    load();
    ui::Application::instance()->createForm(F_BoletimAbate);
    ShowBulletinScreen(F_BoletimAbate, modal);
}

void libExit() {
    if (!loaded) return;
    destroyGlobal(F_PesquisaGlobal);
    destroyGlobal(F_PesquisaGlobal2);
    destroyGlobal(F_PesquisaGlobal5);
    // Removed before F_Erro is destroyed, so no error is sent to a dialog that is going away.
    ui::setExceptionHandler(nullptr);
    destroyGlobal(F_Erro);
    destroyGlobal(DataModule_Library);
    F_BoletimAbate = nullptr;
    ui::Application::shutdown();
    loaded = false;
}

}  // namespace frame
