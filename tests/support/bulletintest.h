#pragma once
// Common ground of the bulletin-screen tests: an ERP database built in code for each test,
// the library's "Data_Base" attached to it, a headless screen layer, and the browse screen.
#include <QDate>
#include <QDir>
#include <QPixmap>
#include <memory>

#include "bulletin_screens/boletimabate.h"
#include "erpdb/erpdb.h"
#include "session/services.h"
#include "platform/core/numfmt.h"
#include "platform/db/database.h"
#include "support/erpfixture.h"
#include "support/uitest.h"

class BulletinTest : public UiTest {
protected:
    using Erp = testsupport::ErpFixture;
    std::unique_ptr<Erp> erp;
    std::unique_ptr<db::Database> database;
    TF_BoletimAbate* screen = nullptr;

    // A day of a past year (the previous-bulletin lookup uses the current year instead).
    const QDate day{2025, 3, 5};

    void SetUp() override {
        UiTest::SetUp();
        core::FormatSettings::setLibrary(core::FormatSettings::brazil());
        erp = std::make_unique<Erp>();
        erp->addCompany({.code = 1, .uf = QStringLiteral("SP"), .name = QStringLiteral("FRIGORÍFICO UM")});
        erp->addCompany({.code = 2, .uf = QStringLiteral("MS"), .name = QStringLiteral("FRIGORÍFICO DOIS")});
        erp->session().setCurrentCompany(1);
        attach();
    }

    void TearDown() override {
        closeScreen();
        database.reset();
        erp.reset();
        UiTest::TearDown();
    }

    void attach() {
        database.reset();
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->attach(&erp->connection());
    }

    // Logs another user in on a fresh connection.
    void loginAs(const QString& user) {
        database.reset();
        erp->reopen(user);
        attach();
    }

    // Creates and shows the browse screen (modeless), as the host's opening does.
    TF_BoletimAbate& openScreen() {
        screen = new TF_BoletimAbate(nullptr);
        F_BoletimAbate = screen;
        screen->show();
        return *screen;
    }

    void closeScreen() {
        if (!screen) return;
        screen->close();
        delete screen;
        screen = nullptr;
        F_BoletimAbate = nullptr;
    }

    // Both dates on `from`..`to` and "&Localiza".
    void load(const QDate& from, const QDate& to) {
        screen->MerethDateTimeEdit1->setDate(from);
        screen->MerethDateTimeEdit2->setDate(to);
        screen->B_Localiza->click();
    }
    void load(const QDate& d) { load(d, d); }

    // KAVRO_SCREENSHOT_DIR=<folder> keeps a picture of a screen as the test sees it.
    static void snapshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("KAVRO_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QList<qint64> listedIds() {
        QList<qint64> ids;
        db::Query* q = screen->MainTable;
        for (int r = 0; r < q->recordCount(); ++r)
            ids << q->valueAt(r, q->fieldByName(QStringLiteral("ID_BOLETIM_ABATE")).index()).toLongLong();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};
