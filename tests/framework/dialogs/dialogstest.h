#pragma once
// Common ground of the filter and search dialog tests: a headless screen layer and a small
// native SQLite database standing for the server (table T, and DUAL for the criteria table).
#include <QDir>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "support/dbfixture.h"
#include "platform/db/query.h"
#include "support/uitest.h"

inline const char* kDialogsSchema =
    "CREATE TABLE DUAL (DUMMY VARCHAR2(1)); INSERT INTO DUAL VALUES ('X');"
    "CREATE TABLE T (ID NUMBER, NOME VARCHAR2(40), VALOR NUMBER, DATA DATE);"
    "INSERT INTO T VALUES (1, 'ALFA', 10, '2024-02-01 00:00:00');"
    "INSERT INTO T VALUES (2, 'BETA', 20, '2024-02-15 00:00:00');"
    "INSERT INTO T VALUES (3, 'alfa beta', 30, '2024-03-01 00:00:00');"
    "INSERT INTO T VALUES (4, 'O''Brien', 40, NULL);"
    "INSERT INTO T VALUES (5, 'x'' OR ''1''=''1', 50, '2024-02-29 00:00:00');"
    "INSERT INTO T VALUES (6, NULL, 60, NULL);";

// KAVRO_SCREENSHOT_DIR=<folder> keeps a picture of a dialog as the test sees it.
inline void snapshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("KAVRO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class DialogsTest : public UiTest {
protected:
    std::unique_ptr<NativeDb> db;

    void SetUp() override {
        UiTest::SetUp();
        db = std::make_unique<NativeDb>(QString::fromLatin1(kDialogsSchema));
    }
    void TearDown() override {
        UiTest::TearDown();
        db.reset();
    }

    // The IDs a query selects, sorted.
    static QList<int> idsOf(db::Query& q) {
        QList<int> ids;
        for (q.first(); !q.eof(); q.next()) ids << static_cast<int>(q.fieldByName(QStringLiteral("ID")).asInteger());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The IDs of T that a condition with bound values selects: what a criterion must mean.
    static QList<int> idsWhere(const QString& condition, const QVariantList& values = {}) {
        db::Query q;
        q.sql().add(QStringLiteral("select ID from T where ") + condition);
        for (int i = 0; i < values.size(); ++i) q.params().at(i).setValue(values[i]);
        q.open();
        return idsOf(q);
    }
    // Messages shown since the last call, as texts.
    static QStringList messages() {
        QStringList out;
        for (const auto& m : ui::testing::takeMessageBoxes()) out << m.text;
        return out;
    }
};
