/*
 * Gives the local date and time from the system clock or, once SetClock has run, from a test
 * instant plus the seconds added by AdvanceClock. The test instant is turned into seconds since
 * 1970 through a day count, the advance is added, and the sum is split back into a civil date and
 * time of day. g_set, g_base and g_advanced are the shared test state; SetClock must come before
 * AdvanceClock has any effect on ClockNow.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace kelta {
namespace {

bool g_set = false;
DateTime g_base;          // test instant
double g_advanced = 0.0;  // seconds added to it

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so a leap day is the last day of its year: January 2000 is handled
    // as month 11 of 1999.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March gives (0 + 2) / 5 = 0, April (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days; the final offset makes 1970-01-01 day 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    // Rounds toward minus infinity, so days before 0000-03-01 land in the earlier era with a
    // non-negative remainder.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Adds the year back for January and February, undoing the March-based count.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

DateTime TestNow() {
    const double base = static_cast<double>(DaysFromCivil(g_base.year, g_base.month, g_base.day)) * 86400.0 +
                        g_base.hour * 3600.0 + g_base.minute * 60.0 + g_base.second +
                        g_base.millisecond / 1000.0 + g_advanced;
    // floor rather than truncation keeps rest in [0, 86400) for instants before 1970.
    const double days = std::floor(base / 86400.0);
    double rest = base - days * 86400.0;
    DateTime t;
    CivilFromDays(static_cast<long long>(days), t.year, t.month, t.day);
    long long ms = std::llround(rest * 1000.0);
    // Rounding a rest just under a full day can give 86400000 ms; clamping keeps hour at 23
    // instead of 24.
    if (ms >= 86400000LL) ms = 86399999LL;
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    return t;
}

}  // namespace

DateTime ClockNow() {
    if (g_set) return TestNow();
    const auto now = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    // Taken from the same time point as the seconds, as milliseconds since the epoch modulo 1000.
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

void GetSystemDate(int& month, int& day, int& year) {
    const DateTime t = ClockNow();
    month = t.month;
    day = t.day;
    year = t.year;
}

void GetSystemTime(int& hour, int& minute, int& second) {
    const DateTime t = ClockNow();
    hour = t.hour;
    minute = t.minute;
    second = t.second;
}

int SecondsSinceMidnight() {
    const DateTime t = ClockNow();
    return t.hour * 3600 + t.minute * 60 + t.second;
}

double MonotonicSeconds() {
    // Under the test clock, steady time is just the total advance, starting at 0 from SetClock.
    if (g_set) return g_advanced;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SetClock(const DateTime& at) {
    g_set = true;
    g_base = at;
    g_advanced = 0.0;
}

void AdvanceClock(double seconds) { g_advanced += seconds; }

void ResetClock() {
    g_set = false;
    g_advanced = 0.0;
}

bool ClockIsSet() { return g_set; }

long long DayNumber(int year, int month, int day) { return DaysFromCivil(year, month, day); }

int DaysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Leap years follow the Gregorian rule: February 1900 gives 28, February 2000 gives 29.
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace kelta
