#pragma once
// Shows a window and makes it the active one, so that focus, key and activation events
// reach it (the offscreen platform activates nothing by itself).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

}  // namespace testsupport
