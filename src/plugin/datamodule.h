#pragma once
// The library's single non-visual container: the connection every query runs on, the
// language dispatcher, the component translation and the shared grid styles.
#include <QObject>
#include <QStringList>

namespace db {
class Database;
}
namespace ui {
class LangDispatcher;
class ComponentLocalizer;
class StyleRepository;
}  // namespace ui

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    ui::LangDispatcher* siLangDispatcher_Main;
    db::Database* Database1;
    ui::ComponentLocalizer* cxLocalizer;
    ui::StyleRepository* Main_StyleRepository;

    // Loads the component translation file when present.
    void DataModuleCreate();
    // Prepares a connection that Database1 opened by itself.
    void Database1AfterConnect(db::Database& database);
    void SetEmpresa(double codigoEmpresa);

    // The design-time parameter list: in force until the first DBSync replaces it. The
    // deployment's values (service name, account, role password) come from the environment
    // (KAVRO_SERVER_NAME, KAVRO_USER_NAME, KAVRO_PASSWORD, KAVRO_ROLE_PASSWORD); none is
    // built into the library.
    static QStringList designTimeParams();
};

extern TDataModule_Library* DataModule_Library;
