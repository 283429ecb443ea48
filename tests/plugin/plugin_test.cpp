// The plug-in as the host uses it: dlopen, DBSync (twice, and once with a bad handle),
// the bulletin screen opened and closed, LibExit and dlclose. The test also runs under
// valgrind (see CMakeLists.txt), which must find no error and no definite leak.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "erpdb/demo.h"
#include "erpdb/erpdb.h"
#include "host/hostsession.h"
#include "host/pluginloader.h"
#include "support/tempdir.h"

namespace {

QWidget* shownBulletinScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("F_BoletimAbate")) return w;
    return nullptr;
}

TEST(Plugin, HostLifecycle) {
    testsupport::TempDir dir;
    erpdb::DemoOptions demo;
    demo.days = 3;
    demo.invoicesPerDay = 4;
    const QString path = dir.path("erp.db");
    erpdb::createDatabaseFile(path, &demo, false);
    auto session = host::HostSession::open(path);
    session->login(erpdb::kAdminUser);

    host::PluginLibrary plugin;
    QString error;
    ASSERT_TRUE(plugin.load(QStringLiteral(KAVRO_PLUGIN_PATH), &error)) << error.toStdString();

    session->writeSessionRows(3);
    plugin.dbSync(&session->connection());
    EXPECT_TRUE(plugin.lastError().isEmpty());
    session->writeSessionRows(2);
    plugin.dbSync(&session->connection());

    // A handle that is not a live connection: a clear error, and the library stays usable.
    int notAConnection = 0;
    EXPECT_THROW(plugin.dbSync(reinterpret_cast<db::Connection*>(&notAConnection)), std::exception);
    EXPECT_FALSE(plugin.lastError().isEmpty());
    plugin.dbSync(&session->connection());
    EXPECT_TRUE(plugin.lastError().isEmpty());

    plugin.showBulletinScreen(false);
    QWidget* screen = shownBulletinScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen, 60000));  // valgrind on a busy machine is slow
    screen->close();
    QApplication::processEvents();
    EXPECT_EQ(shownBulletinScreen(), nullptr);

    // Opened once more after closing: a new screen, not a dangling one.
    plugin.showBulletinScreen(false);
    screen = shownBulletinScreen();
    ASSERT_NE(screen, nullptr);
    screen->close();
    QApplication::processEvents();

    plugin.libExit();
    plugin.unload();
    EXPECT_FALSE(plugin.isLoaded());
}

}  // namespace
