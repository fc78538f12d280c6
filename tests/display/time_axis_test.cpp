// Time-axis labels, time and value formats.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "acquisition/records.h"
#include "display/format.h"
#include "display/time_axis.h"
#include "platform/text.h"

namespace kelta {
namespace {

// Each test starts and ends with ResetRecords, so fields of Acq set by one test never reach the
// next. SetUp also sets langue to 1, the language whose elapsed form writes 'd' for days.
class FormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRecords();
        langue = 1;
    }
    void TearDown() override { ResetRecords(); }
};

// Traced cases: at interval 1, tick 150 is 150 s, so 00:02:30. At interval 0 the same tick gives
// 00:01:15, so a tick counts half a second, and tick 3 (1.5 s) shows 00:00:01. At interval 3600,
// tick 30 is 108000 s, so 1d 06:00:00. A fastInterval of 2 wins over interval 10 (30 ticks give 60
// s), and fastInterval 0 gives half-seconds like interval 0.
TEST_F(FormatTest, LabelsByIntervalAndMode) {
    struct Case {
        int interval, fast, relative, tick;
        const char* label;
    } cases[] = {
        {1, -1, 1, 0, "00:00:00"},    {1, -1, 1, 30, "00:00:30"},   {1, -1, 1, 150, "00:02:30"},
        {0, -1, 1, 150, "00:01:15"},  {0, -1, 1, 3, "00:00:01"},    {3600, -1, 1, 30, "1d 06:00:00"},
        {10, 2, 1, 30, "00:01:00"},   {10, 0, 1, 30, "00:00:15"},   {1, -1, 1, 86400 + 61, "1d 00:01:01"},
    };
    for (const auto& c : cases) {
        Acq.interval = c.interval;
        Acq.fastInterval = c.fast;
        EXPECT_EQ(Etiquette(c.tick, c.relative), c.label) << c.interval << " " << c.tick;
    }
}

// Mode 0 counts each label from the start date and second, and prints a two-digit year. In the
// first case, 23:59:00 plus 120 s crosses into the next year. In the 2008 case, second 86399 plus
// 1 s lands on 29 February. In 2009 the same step reaches 1 March.
TEST_F(FormatTest, AbsoluteLabelsCountFromTheStartDate) {
    Acq.interval = 1;
    Acq.startDay = 31, Acq.startMonth = 12, Acq.startYear = 2026, Acq.startSecond = 23 * 3600 + 59 * 60;
    EXPECT_EQ(Etiquette(0, 0), "31-12-26 23:59:00");
    EXPECT_EQ(Etiquette(120, 0), "01-01-27 00:01:00");
    Acq.startDay = 28, Acq.startMonth = 2, Acq.startYear = 2008, Acq.startSecond = 86399;
    EXPECT_EQ(Etiquette(1, 0), "29-02-08 00:00:00");  // leap year
    Acq.startYear = 2009;
    EXPECT_EQ(Etiquette(1, 0), "01-03-09 00:00:00");
    // After five labels 400 days away, the one-second label is unchanged, so computing a label
    // never alters the start fields it reads.
    for (int i = 0; i < 5; ++i) Etiquette(86400 * 400, 0);  // earlier runs change nothing
    EXPECT_EQ(Etiquette(1, 0), "01-03-09 00:00:00");
}

// TickSeconds keeps whole seconds. At interval 0, x = 3 is 1.5 s and gives 1. A fastInterval of 0
// also halves, so x = 5 gives 2, while fastInterval 3 gives 15. Interval -1 returns x itself.
TEST_F(FormatTest, TimesOfCursors) {
    struct Case {
        int interval, fast;
        double x;
        long long seconds;
    } cases[] = {{0, -1, 3, 1}, {0, -1, 4, 2}, {10, -1, 7, 70}, {2, 0, 5, 2}, {2, 3, 5, 15}, {-1, -1, 7, 7}};
    for (const auto& c : cases) {
        Acq.interval = c.interval;
        Acq.fastInterval = c.fast;
        EXPECT_EQ(TickSeconds(c.x), c.seconds) << c.interval << " " << c.x;
    }
    // With relativeTime 1 the text is elapsed: 3725 s is 1 h 2 min 5 s, written "0d 01:02:05"
    // after the prefix. Language 2 writes 't' for days, and 90061 s is one day plus 3661 s.
    Acq.relativeTime = 1;
    EXPECT_EQ(Format_Seconde("X = ", 3725, false), "X = 0d 01:02:05");
    langue = 2;
    EXPECT_EQ(Format_Seconde("", 90061, true), "1t 01:01:01");
    Acq.relativeTime = 0;
    // Starting at 23:59:50 on 31 January, 20 s later is past midnight, so both the month and the
    // day roll over.
    Acq.startDay = 31, Acq.startMonth = 1, Acq.startYear = 2008, Acq.startSecond = 23 * 3600 + 59 * 60 + 50;
    EXPECT_EQ(Format_Seconde("X = ", 20, false), "X = 01-02-08 00:00:10");
}

// The micro sign is one CP1252 byte, hence the conversion before comparing. For example, 0.0123 V
// scales to 12.3 m and gets three decimals, while 500 moves to 0.5000 k.
TEST_F(FormatTest, ValuesWithPrefixes) {
    struct Case {
        double v;
        const char* unit;
        const char* text;
    } cases[] = {
        {0.0123, "V", "Y =  12.300 mV"}, {0, "", "Y =  0.0000  "},     {499.5, "", "Y =  499.50  "},
        {500, "", "Y =  0.5000 k"},      {-0.0007, "A", "Y = -0.7000 mA"}, {2e-15, "F", "Y =  2.0000 fF"},
        {4.7e-6, "F", "Y =  4.7000 µF"},  {1e12, "Ohm", "Y =  1.0000 TOhm"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8FromCp1252(Format_Mesure(c.unit, "Y = ", c.v)), c.text) << c.v;
}

TEST_F(FormatTest, PrefixAndDecimalBoundaries) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        // Each prefix starts at 5 of the next smaller one; just below stays on the smaller one.
        {4.9e-13, "490.00 f"}, {5e-13, " 0.5000 p"}, {4.9e-10, "490.00 p"}, {5e-10, " 0.5000 n"},
        {4.9e-7, "490.00 n"},  {5e-7, " 0.5000 \xB5"}, {4.9e-4, "490.00 \xB5"}, {5e-4, " 0.5000 m"},
        {0.49, "490.00 m"},    {0.5, " 0.5000  "},  {499, "499.00  "},      {5e5, " 0.5000 M"},
        {4.9e8, "490.00 M"},   {5e8, " 0.5000 G"},  {4.9e11, "490.00 G"},   {5e11, " 0.5000 T"},
        {-5e11, "-0.5000 T"},  {1e20, "100000000.00 T"}, {HUGE_VAL, "inf  "}, {-HUGE_VAL, "-inf  "},
        // Decimals: 4 below 5, 3 below 50, else 2 (on the scaled value).
        {4.9999, " 4.9999  "}, {5, " 5.000  "}, {49.99, "49.990  "}, {50, " 50.00  "}, {-7.5, "-7.500  "},
    };
    // Compared without the right alignment's leading blanks.
    const auto trim = [](std::string s) { return s.erase(0, s.find_first_not_of(' ')); };
    // The full text must still be at least nine characters, whatever the trimmed comparison
    // ignores.
    for (const auto& c : cases) {
        const std::string text = Format_Mesure("", "", c.v);
        EXPECT_EQ(trim(text), trim(c.text)) << c.v;
        EXPECT_GE(text.size(), 9u) << "seven characters, a blank and the prefix letter";
    }
}

// Language 0 and language 3 write 'j' for days, 2 writes 't' and 4 writes 'g'. A duration stays
// elapsed even in date mode.
TEST_F(FormatTest, ElapsedAndDateForms) {
    struct Case {
        int relative;
        long long s;
        bool duration;
        int language;
        const char* text;
    } cases[] = {
        {1, 0, false, 1, "0d 00:00:00"},
        {1, 86399, false, 1, "0d 23:59:59"},
        {1, 86400, false, 0, "1j 00:00:00"},
        {1, 90061, false, 2, "1t 01:01:01"},
        {1, 10 * 86400 + 5, false, 3, "10j 00:00:05"},
        {1, 3725, false, 4, "0g 01:02:05"},
        {0, 70, true, 1, "0d 00:01:10"},   // a duration is elapsed whatever the mode
        {0, 70, false, 1, "15-12-26 10:01:10"},
        {0, 16 * 86400 + 50400, false, 1, "01-01-27 00:00:00"},  // across the year's end
    };
    // The start is 36000 s, i.e. 10:00:00 on 15-12-2026, so 70 s gives 10:01:10. Adding 50400 s
    // reaches midnight, so 16 days plus 50400 s lands on day 32 of December, which is 01-01-27.
    Acq.startDay = 15, Acq.startMonth = 12, Acq.startYear = 2026, Acq.startSecond = 36000;
    for (const auto& c : cases) {
        Acq.relativeTime = c.relative;
        langue = c.language;
        EXPECT_EQ(Format_Seconde("", c.s, c.duration), c.text) << c.s;
    }
}

}  // namespace
}  // namespace kelta
