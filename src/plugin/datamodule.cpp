/*
 * Sets up the library's shared services as children of one object: language dispatcher, database
 * connection, component localizer and grid styles. The constructor makes the dispatcher and the
 * style repository the main ones and gives the database its settings and a connect callback, but
 * does not itself open the connection. The callback prepares the session with a role, NLS settings
 * and a company, and SetEmpresa() can change the company afterwards. Each statement runs through a
 * helper that creates its own query.
 */
#include "plugin/datamodule.h"

#include <memory>

#include "platform/core/error.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/localizer.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/styles.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {
// A short-lived query on the module's own connection.
void runBlock(db::Database& d, const QString& text, double* empresa = nullptr) {
    // Held by a unique_ptr, so the query is freed also when execSQL() throws.
    auto q = std::make_unique<db::Query>();
    q->setDatabase(&d);
    q->sql().add(text);
    // Callers pass a pointer only with a text that contains :empresa; null means there is nothing
    // to bind.
    if (empresa) q->paramByName(QStringLiteral("empresa")).setAsFloat(*empresa);
    q->execSQL();
}
}  // namespace

QStringList TDataModule_Library::designTimeParams() {
    // An unset variable gives an empty value after the equals sign, not an error.
    const auto setting = [](const char* name) { return qEnvironmentVariable(name); };
    return {QStringLiteral("SERVER NAME=") + setting("KAVRO_SERVER_NAME"),
            QStringLiteral("NET PROTOCOL=TNS"),
            QStringLiteral("OPEN MODE=READ/WRITE"),
            QStringLiteral("SCHEMA CACHE SIZE=8"),
            QStringLiteral("LANGDRIVER=BLLT1PT0"),
            QStringLiteral("SQLQRYMODE=SERVER"),
            QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
            QStringLiteral("SCHEMA CACHE TIME=-1"),
            QStringLiteral("MAX ROWS=-1"),
            QStringLiteral("BATCH COUNT=200"),
            QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
            QStringLiteral("SCHEMA CACHE DIR="),
            QStringLiteral("ENABLE BCD=FALSE"),
            QStringLiteral("ENABLE INTEGERS=FALSE"),
            QStringLiteral("LIST SYNONYMS=NONE"),
            QStringLiteral("ROWSET SIZE=20"),
            QStringLiteral("BLOBS TO CACHE=6144"),
            QStringLiteral("BLOB SIZE=8192"),
            QStringLiteral("USER NAME=") + setting("KAVRO_USER_NAME"),
            QStringLiteral("PASSWORD=") + setting("KAVRO_PASSWORD"),
            QStringLiteral("ROLE PASSWORD=") + setting("KAVRO_ROLE_PASSWORD"),
            QStringLiteral("DEFAULT COMPANY=1")};
}

TDataModule_Library::TDataModule_Library(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main = new ui::LangDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->makeMain();
    Database1 = new db::Database(QStringLiteral("Data_Base"), this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(designTimeParams());
    Database1->driverName = QStringLiteral("ORACLE");
    Database1->afterConnect = [this](db::Database& d) { Database1AfterConnect(d); };
    cxLocalizer = new ui::ComponentLocalizer(this);
    cxLocalizer->setObjectName(QStringLiteral("cxLocalizer"));
    // The component file's texts stay above the language's catalogs (Qt's own included).
    ui::on(siLangDispatcher_Main, &ui::LangDispatcher::catalogsInstalled, cxLocalizer,
           [this] { cxLocalizer->raise(); });
    Main_StyleRepository = new ui::StyleRepository(this);
    Main_StyleRepository->setObjectName(QStringLiteral("Main_StyleRepository"));
    // From here StyleRepository::main() returns this one; once the module is destroyed, the next
    // main() call creates another.
    Main_StyleRepository->makeMain();
    DataModuleCreate();
}

// The QObject base deletes the children only after this body has run, so Database1 still exists
// here.
TDataModule_Library::~TDataModule_Library() {
    // Closing the connection only detaches a host connection.
    Database1->close();
}

// Runs inside the constructor, so an exception that escaped would abort the creation of the
// module.
void TDataModule_Library::DataModuleCreate() {
    try {
        cxLocalizer->loadDefault();
    } catch (const std::exception& e) {
        // The components keep their own texts; the library finishes loading.
        ui::showException(e);
    }
}

// A role set this way lasts only for the database session, so each new connection needs it again.
void TDataModule_Library::Database1AfterConnect(db::Database& database) {
    // The role password is a deployment setting handed over with the connection settings.
    runBlock(database, QStringLiteral("SET ROLE KAVRO_USER IDENTIFIED BY ") + database.paramValue(QStringLiteral("ROLE PASSWORD")));
    runBlock(database, QStringLiteral("BEGIN KAVRO.SET_NLS_PARAMETERS; END;"));
    bool ok = false;
    double empresa = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok) empresa = 1;
    runBlock(database, QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"), &empresa);
}

// The value is not written to the settings, so the next run of Database1AfterConnect() goes back
// to DEFAULT COMPANY.
void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    runBlock(*Database1, QStringLiteral("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"), &codigoEmpresa);
}
