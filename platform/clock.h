#pragma once
// The platform clock: date and time of day for every part of the program. Tests set it to a
// fixed instant (midnight wrap, month ends, absolute triggers) and move it forward by hand.
#include <cstdint>

namespace kelta {

struct DateTime {
    int year = 2000;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

DateTime ClockNow();                     // local date and time
void GetSystemDate(int& month, int& day, int& year);
void GetSystemTime(int& hour, int& minute, int& second);
int SecondsSinceMidnight();              // hour*3600 + minute*60 + second
double MonotonicSeconds();               // steady seconds, follows the test clock when set

// Test clock: from SetClock on, ClockNow returns the given instant (plus AdvanceClock steps)
// until ResetClock.
void SetClock(const DateTime& at);
void AdvanceClock(double seconds);
void ResetClock();
bool ClockIsSet();

// Days in month (1..12) of year, Gregorian.
int DaysInMonth(int month, int year);
// Days from 1 January 1970 to the given date (Gregorian, negative before it): the difference of
// two day numbers is the number of days between the dates.
long long DayNumber(int year, int month, int day);

}  // namespace kelta
