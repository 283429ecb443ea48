#include <gtest/gtest.h>

#include "platform/core/datetime.h"

using namespace core;

TEST(DateTimeValue, CountsDaysFromTheEpochWithTimeAsFraction) {
    struct Case {
        QDateTime dt;
        double value;
    };
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(3, 0)), 1.125},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2025, 3, 14), QTime(0, 0)), 45730.0},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(toDateTimeValue(c.dt), c.value) << c.dt.toString().toStdString();
        EXPECT_EQ(fromDateTimeValue(c.value), c.dt) << c.value;
    }
}

TEST(DateTimeValue, ThreeHoursIsAnEighthOfADay) {
    const QDateTime a(QDate(2026, 1, 1), QTime(22, 30));
    const QDateTime b = a.addSecs(3 * 3600);
    EXPECT_NEAR(toDateTimeValue(b) - toDateTimeValue(a), 0.125, 1e-9);
}

TEST(DateTimeValue, WholeDayCutDropsTheTime) {
    const double v = toDateTimeValue(QDateTime(QDate(2025, 3, 14), QTime(23, 59, 59)));
    EXPECT_DOUBLE_EQ(dateOf(v), 45730.0);
    EXPECT_EQ(fromDateTimeValue(dateOf(v)).time(), QTime(0, 0));
}

TEST(DateTimeValue, RoundingNearMidnightCarriesToTheNextDay) {
    const QDateTime dt = fromDateTimeValue(45730.0 + 0.9999999999);
    EXPECT_EQ(dt, QDateTime(QDate(2025, 3, 15), QTime(0, 0)));
}

TEST(FormatDateTime, HostNotation) {
    const QDateTime dt(QDate(2025, 3, 4), QTime(7, 5, 9));
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", "04/03/2025"},
        {"d/m/yy", "4/3/25"},
        {"hh:mm:ss", "07:05:09"},  // mm after hh is minutes
        {"hh:nn", "07:05"},
        {"dd/mm/yyyy hh:nn:ss", "04/03/2025 07:05:09"},
        {"'Dia' dd", "Dia 04"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), dt), QString::fromUtf8(c.expected)) << c.format;
    EXPECT_EQ(formatDateTime(u"dd/mm/yyyy", QDateTime()), QString());
}
