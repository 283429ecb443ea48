#pragma once
// Common ground of the screen-layer tests: nothing may wait for a person (headless), every
// error that reaches the application handler and every "would wait" report is collected.
#include <gtest/gtest.h>

#include "support/activate.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "platform/core/error.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"

inline QString messageOf(const std::exception& e) {
    if (auto* err = dynamic_cast<const core::Error*>(&e)) return err->message();
    return QString::fromUtf8(e.what());
}

class UiTest : public ::testing::Test {
protected:
    QStringList failures;  // windows that would have waited for a person
    QStringList handled;   // errors that reached the application handler

    void SetUp() override {
        ui::Application::instance();
        ui::testing::reset();
        ui::testing::setHeadless(true);
        ui::testing::setModalTimeout(3000);
        ui::testing::setFailureHandler([this](const QString& what) { failures << what; });
        ui::setExceptionHandler([this](const std::exception& e) { handled << messageOf(e); });
        ui::LangDispatcher::main()->setActiveLanguage(ui::Portuguese);
    }

    void TearDown() override {
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_EQ(ui::testing::pendingAnswers(), 0);
        EXPECT_EQ(ui::testing::pendingModalHooks(), 0);
        ui::setExceptionHandler({});
        ui::testing::setFailureHandler({});
        ui::testing::reset();
        ui::LangDispatcher::main()->setActiveLanguage(ui::Portuguese);
        ui::testing::runReleases();
    }

    static void activate(QWidget* w) { testsupport::activate(w); }
};
