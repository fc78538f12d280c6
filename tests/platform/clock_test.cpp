/*
 * Tests the settable clock and its calendar helpers. SetClock fixes an instant, and AdvanceClock
 * moves it forward across day, month, leap-day and year ends. DaysInMonth and DayNumber are
 * checked on their own. TearDown calls ResetClock, so a fixed instant never carries into the next
 * test.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace kelta {
namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { ResetClock(); }
};

TEST_F(ClockTest, SetClockFixesTheInstantAndAdvanceMovesIt) {
    SetClock({2026, 12, 31, 23, 59, 58, 0});
    int h = 0, m = 0, s = 0;
    GetSystemTime(h, m, s);
    // 23:59:58 is 23*3600 + 59*60 + 58 = 86398 seconds after midnight.
    EXPECT_EQ(h * 3600 + m * 60 + s, 86398);
    EXPECT_EQ(SecondsSinceMidnight(), 86398);
    AdvanceClock(3.0);  // past midnight and the year's end
    int mo = 0, d = 0, y = 0;
    GetSystemDate(mo, d, y);
    EXPECT_EQ(y, 2027);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 1);
    // Two seconds reach midnight and the third lands on 00:00:01 of 1 January 2027.
    // MonotonicSeconds reads exactly the 3.0 seconds advanced since SetClock.
    EXPECT_EQ(SecondsSinceMidnight(), 1);
    EXPECT_DOUBLE_EQ(MonotonicSeconds(), 3.0);
}

TEST_F(ClockTest, MonthEndsAndLeapDays) {
    struct Case {
        DateTime start;
        double advance;
        int year, month, day;
    } cases[] = {
        {{2024, 2, 28, 12, 0, 0, 0}, 86400, 2024, 2, 29},
        {{2023, 2, 28, 12, 0, 0, 0}, 86400, 2023, 3, 1},
        {{2026, 4, 30, 23, 0, 0, 0}, 3600, 2026, 5, 1},
        {{2000, 2, 29, 0, 0, 0, 0}, 86400 * 366.0, 2001, 3, 1},
    };
    // The last case starts on a leap day: 365 days reach 28 February 2001, and the 366th reaches 1
    // March.
    for (const auto& c : cases) {
        SetClock(c.start);
        AdvanceClock(c.advance);
        const DateTime t = ClockNow();
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
    }
}

TEST_F(ClockTest, DaysInMonth) {
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 is divisible by 400
    // and has one.
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(2, 2000), 29);
    EXPECT_EQ(DaysInMonth(12, 2026), 31);
    EXPECT_EQ(DaysInMonth(13, 2026), 0);
}

TEST_F(ClockTest, DayNumbersCountTheDaysBetweenDates) {
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    EXPECT_EQ(DayNumber(1969, 12, 31), -1);
    EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);  // over 29 February
    EXPECT_EQ(DayNumber(2027, 3, 1) - DayNumber(2027, 2, 28), 1);
    EXPECT_EQ(DayNumber(2027, 1, 1) - DayNumber(2026, 12, 15), 17);
    EXPECT_EQ(DayNumber(2001, 1, 1) - DayNumber(2000, 1, 1), 366);
}

TEST_F(ClockTest, ResetReturnsToTheRealClock) {
    SetClock({1999, 1, 1, 0, 0, 0, 0});
    ResetClock();
    EXPECT_FALSE(ClockIsSet());
    EXPECT_GE(ClockNow().year, 2024);
}

}  // namespace
}  // namespace kelta
