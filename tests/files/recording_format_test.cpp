// The recording files as text, without windows: the number format, the reader's view of the
// known files, the channel use of memory records, and what the writer makes of what it read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/recording_format.h"
#include "tests/support/fixture_file.h"

namespace kelta {
namespace {

using test::FixtureText;

std::string Fixed6(double v) {
    std::string s;
    AppendFixed6(s, v);
    return s;
}

std::string Printf(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// The fixed cases put the two formatters side by side where they can differ: exact binary values
// halfway between two six-decimal results (0.0078125 is exactly 2^-7, with seven decimals), values
// on either side of printing 0.000001, subnormals and 1e-300 that must print as zero with their
// sign, and large magnitudes whose integer digits must all be exact.
TEST(RecordingFormat, RealsAreWrittenAsTheCLibrarysPercentF) {
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.0, 12345.0, 0.00012345, -1e6, 1.2345, 0.1, 0.7,
                            0.0078125, -0.0078125, 0.0234375, 2.5e-7, 4.9999995e-7, 5e-7, 1e-7, -1e-7,
                            1e-300, -1e-300, 4.9e-324, 7.999999999e12, 8e12, 9.5e12, 1e15, 1e300, -1.7e308,
                            123456789.123456789, 2.0000005, 2.0000015, 1.0000005};
    // The streamed value names the failing input in the message.
    for (double v : cases) EXPECT_EQ(Fixed6(v), Printf(v)) << v;
    // Any bit pattern of a finite double, and values near the six-decimal grid.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        // memcpy turns the 64 random bits into a double without breaking aliasing rules. NaN and
        // infinity patterns are skipped here, and infinity is checked once at the end.
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        // ASSERT rather than EXPECT stops at the first mismatch, so one fault does not produce up
        // to 50000 failures.
        ASSERT_EQ(Fixed6(v), Printf(v)) << v;
    }
    std::uniform_real_distribution<double> span(-1e7, 1e7);
    for (int i = 0; i < 50000; ++i) {
        // Scaling by 2e6, rounding and dividing snaps v to a grid of 0.5e-6 steps, so about half
        // the values fall on a midpoint between two six-decimal results, or within an ulp of it.
        // For example, 0.1234566 becomes 246913.2, then 246913, then 0.1234565.
        const double v = std::round(span(rng) * 2e6) / 2e6;  // halfway between two grid points, nearly
        ASSERT_EQ(Fixed6(v), Printf(v)) << v;
        // rng() >> 11 leaves a 53-bit integer, which ldexp scales by 2^0 to 2^-59. Each w is
        // therefore exactly representable and has a long exact decimal expansion.
        const double w = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60));
        ASSERT_EQ(Fixed6(w), Printf(w)) << w;
    }
    // Infinity is compared with the literal "inf" rather than through Printf.
    EXPECT_EQ(Fixed6(std::numeric_limits<double>::infinity()), "inf");
}

// The fixture must parse and then format back to identical bytes. The second argument, false here
// and true at the memory fixture, selects the memory-record reading.
TEST(RecordingFormat, TheKnownRecordingFileReadsAsWritten) {
    const std::string text = FixtureText("recording/known.dat");
    RecordingData d;
    ASSERT_TRUE(ParseRecording(text, false, d));
    EXPECT_EQ(d.interval, 2);
    EXPECT_EQ(d.fastThreshold, 0.5);
    EXPECT_EQ(d.comment, "Bath test, run 3");
    EXPECT_EQ(d.channels[0].unit, "Vdc");
    // A unit that is a single blank is kept as read, not trimmed to empty.
    EXPECT_EQ(d.channels[1].unit, " ");
    EXPECT_EQ(d.channels[2].unit, "Vacd");
    EXPECT_EQ(d.channels[2].filterV2, -2.5);
    // A text keeps its inner double blank and its trailing blank.
    EXPECT_EQ(d.texts[0][2].text, "peak  here ");
    EXPECT_EQ(d.texts[0][2].plot, 1);
    EXPECT_EQ(d.texts[1][0].text, "");
    EXPECT_EQ(d.nbPoints, 3);
    // ptx holds one entry per point, and the entries need not be consecutive.
    EXPECT_EQ(d.ptx, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(d.shown, (std::array<bool, kChannels>{true, false, true, false}));
    ASSERT_EQ(d.values[2].size(), 3u);
    // EXPECT_DOUBLE_EQ allows a few ulps, since decimal text rarely gives an exact binary value.
    EXPECT_DOUBLE_EQ(d.values[2][0], 12345.0);
    EXPECT_DOUBLE_EQ(d.values[2][1], 123.45e-6);
    EXPECT_DOUBLE_EQ(d.values[2][2], -1e6);
    EXPECT_DOUBLE_EQ(d.values[0][1], -0.5e-3);
    // Written again, the same bytes.
    EXPECT_EQ(FormatRecording(RecordingKind::Recording, d), text);

    const std::string mem = FixtureText("recording/known.mem");
    RecordingData m;
    ASSERT_TRUE(ParseRecording(mem, true, m));
    EXPECT_EQ(m.port0, 1001);
    EXPECT_EQ(m.family0, 200);
    EXPECT_EQ(m.memType, 0x03000100);
    EXPECT_EQ(m.fromFile, (std::array<int, kChannels>{1, 0, 1, 0}));
    EXPECT_EQ(FormatRecording(RecordingKind::Memory, m), mem);
}

// Each case builds a minimal memory text from a family and a type, then checks which channels the
// parser marks as read from the file. For example, family 200 with type 0x03010000 gives channels
// one and two, while type -1 gives all channels listed. The first channel is set in every listed
// case.
TEST(RecordingFormat, ChannelUseOfAMemoryRecord) {
    struct Case {
        int family, type;
        std::array<int, kChannels> fromFile;
    } cases[] = {
        {100, 30, {1, 0, 0, 0}},          {100, 31, {1, 1, 1, 0}},         {100, -31, {1, 1, 1, 0}},
        {200, 0x03010000, {1, 1, 0, 0}},  {200, 0x03000000, {1, 0, 0, 0}}, {200, 0x00000101, {1, 0, 1, 1}},
        {200, -1, {1, 1, 1, 1}},          {5, 0x00FF0000, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The text is three header lines, one line of zeros, a lone CR, twenty lines of "0 0 0 ",
        // then one data row. The family and the type are the only fields that vary.
        std::string text = std::to_string(1) + " " + std::to_string(c.family) + "\r\n1 1 " + std::to_string(c.type) +
                           "\r\n1 1 2020\r\n0 0 0\r\n\r";
        for (int i = 0; i < 20; ++i) text += "0 0 0 \r\n";
        int columns = 0;
        // columns counts the channels the case expects, so the data row carries one 11-character
        // column for each of them.
        for (int f : c.fromFile) columns += f;
        text += "0\t    1 01-01-2020 00:00:00 ";
        for (int j = 0; j < columns; ++j) text += "+1.0000    ";
        text += "\r\n";
        RecordingData d;
        ASSERT_TRUE(ParseRecording(text, true, d)) << c.family << " " << c.type;
        EXPECT_EQ(d.fromFile, c.fromFile) << c.family << " " << c.type;
    }
}

// ---- reading columns ---------------------------------------------------------------------------

// A row whose only column is the text given (11 characters, or 8 for a row that ends there).
std::string RowOf(const std::string& column) { return "    1 29-02-2012 10:00:00 " + column; }

// Each case places one column first in a row and checks its value and its over-range flag. In the
// cases, an X reads as the digit 9 in its place: "-XXX.XXm > " gives -999.99e-3 = -0.99999, and
// "+4.999X  > " gives 4.9999. The flag is set by an X or by '>' at character 9. That covers
// "+2.4990k > " without X, and "  XXXXXM   " without '>'. The prefix letter sits at character 7.
TEST(ReadingColumns, EveryTextTheDriversWriteIsTakenWithItsValue) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::string column;
        double value;
        bool over;
    } cases[] = {
        // quiro: sign blank or '-', zero fill from place 1, the duty cycle's sign next to the digits.
        {"quiro volts", " 1.2345    ", 1.2345, false},
        {"quiro negative millivolts", "-01.234m   ", -1.234e-3, false},
        {"quiro one decimal", " 0023.4    ", 23.4, false},
        {"quiro no decimals, zero fill ahead of blanks", " 000  5k   ", 5e3, false},
        {"quiro duty cycle", "  -45.50   ", -45.5, false},
        {"quiro capacitance", " 001.23n   ", 1.23e-9, false},
        {"quiro wider than its field", " 1234567   ", 1234567, false},
        {"quiro memory, sign apart", "- 00012k   ", -12e3, false},
        {"quiro over range", " XXXX.X  > ", 9999.9, true},
        {"quiro over range negative, prefix", "-XXX.XXm > ", -0.99999, true},
        {"quiro over range, no decimals", " 0XXXXX  > ", 99999, true},
        {"quiro over range negative, no decimals", "-0XXXXX  > ", -99999, true},
        {"quiro over range, six decimals", ".XXXXXX  > ", 0.999999, true},
        {"quiro duty cycle over range", " -XXXXX  > ", -99999, true},
        {"quiro memory over range (no mark)", "  XXXXXM   ", 99999e6, true},
        // varel: the instrument's columns, the sign joined to the digits.
        {"varel", " -023.4    ", -23.4, false},
        {"varel kilohms", " 1.2345k   ", 1234.5, false},
        {"varel sign apart", "-  40.5    ", -40.5, false},
        {"varel over range", "-XXXX.X  > ", -9999.9, true},
        {"varel over range, point last", " XXXXX.   ", 99999, true},
        // ostra: the sign kept, blanks allowed after it; over range with the digits before the X.
        {"ostra", "+4.9990    ", 4.999, false},
        {"ostra millivolts", "  +5.00m   ", 5e-3, false},
        {"ostra sign apart", "  + 5.0    ", 5, false},
        {"ostra microamperes", "-499.99\xB5   ", -499.99e-6, false},
        {"ostra over range", "+4.999X  > ", 4.9999, true},
        {"ostra over range negative", "-4.999X  > ", -4.9999, true},
        {"ostra over range millivolts", "+499.9Xm > ", 0.49999, true},
        // the entry factor's own texts, with every prefix letter.
        {"factor tera", "+1.2500T   ", 1.25e12, false},
        {"factor giga", "+1.2500G   ", 1.25e9, false},
        {"factor mega", "-1.0000M   ", -1e6, false},
        {"factor kilo", "+12.345k   ", 12345, false},
        {"factor", "+500.00    ", 500, false},
        {"factor milli", "+500.00m   ", 0.5, false},
        {"factor micro", "-400.00\xB5   ", -400e-6, false},
        {"factor nano", "+47.000n   ", 47e-9, false},
        {"factor pico", "+1.0000p   ", 1e-12, false},
        {"factor femto", "+1.0000f   ", 1e-15, false},
        {"factor no decimals", "+ 12345T   ", 12345e12, false},
        {"factor exponent", "+ 1e+16T   ", 1e28, false},
        {"factor exponent negative", " -1e+03T   ", -1e15, false},
        {"factor exponent of three digits", "+1e+100T   ", 1e112, false},
        {"factor over range", "+2.4990k > ", 2499, true},
        {"factor infinity", "+   infT   ", inf, false},
        {"factor minus infinity", "   -infT > ", -inf, true},
        {"factor zero", " 0.0000    ", 0, false},
        // the spec's rule: any other letter at character 7 is a factor of 1.
        {"another letter", " 12.345V   ", 12.345, false},
        // the last column of a row may end with its prefix letter.
        {"row ending after the prefix", " 1.2345k", 1234.5, false},
        {"row ending after the mark", " XXXX.X  >", 9999.9, true},
    };
    for (const Case& c : cases) {
        ColumnReading r;
        ASSERT_TRUE(ReadColumn(RowOf(c.column), 0, r)) << c.name;
        // Infinities are compared exactly, not by ulp distance.
        if (std::isinf(c.value)) EXPECT_EQ(r.value, c.value) << c.name;
        else EXPECT_DOUBLE_EQ(r.value, c.value) << c.name;
        EXPECT_EQ(r.overRange, c.over) << c.name;
    }
    // NaN texts must read as NaN. isnan is used because NaN never compares equal to itself.
    for (const char* nan : {"    nanT   ", "   -nanT   "}) {
        ColumnReading r;
        ASSERT_TRUE(ReadColumn(RowOf(nan), 0, r)) << nan;
        EXPECT_TRUE(std::isnan(r.value)) << nan;
    }
    // The j-th column at 26 + 11 j.
    const std::string row = RowOf(std::string("+1.0000    ") + " XXXX.X  > " + "-2.0000m   ");
    ColumnReading r;
    ASSERT_TRUE(ReadColumn(row, 2, r));
    EXPECT_DOUBLE_EQ(r.value, -2e-3);
    EXPECT_FALSE(r.overRange);
    // r is reused from the column-2 read, so column 1's flag must come from this read.
    ASSERT_TRUE(ReadColumn(row, 1, r));
    EXPECT_TRUE(r.overRange);
}

// Every damaged column must make ReadColumn return false. The NUL cases use the std::string length
// constructor, because a literal would end at the NUL. The last case is 7 characters, one short of
// the 8 a final column needs.
TEST(ReadingColumns, ADamagedColumnIsNoReadingText) {
    const std::pair<const char*, std::string> cases[] = {
        {"a question mark among the digits", " 01?2.46   "},
        {"a letter among the digits", " 012.4x6   "},
        {"a NUL for the number", std::string(" 1.2\0" "45    ", 11)},
        {"a NUL alone", std::string("\0       ", 8) + "   "},
        {"a NUL as the prefix", std::string(" 1.2345\0   ", 11)},
        {"a control byte", " 1.2\x01" "45    "},
        {"a TAB", "\t1.2345    "},
        {"DEL as the prefix", " 1.2345\x7F   "},
        {"two points", " 1.2.34    "},
        {"two signs", "+-1.234    "},
        {"a sign after the digits", " 1.234-    "},
        {"no number", "  --   k   "},
        {"only blanks", "       k   "},
        {"digits apart", " 12 345    "},
        {"a digit after the X", " 1.2X3.4   "},
        {"two points over range", " X.XX.X    "},
        {"an exponent without its sign", "  1.2e5    "},
        {"an exponent without digits", "  1.2e+    "},
        {"capital INF", "    INFT   "},
        {"hexadecimal", "   0x1A    "},
        {"the mark in the wrong place", " 1.2345 >  "},
        {"something after the prefix", " 1.2345kx  "},
        {"the mark twice", " XXXX.X >> "},
        {"a row too short for its column", " 1.2345"},
    };
    for (const auto& [name, column] : cases) {
        ColumnReading r;
        EXPECT_FALSE(ReadColumn(RowOf(column), 0, r)) << name;
    }
}

// A recording file of one channel (CH1) whose rows are those given.
std::string RecordingOfRows(const std::vector<std::string>& rows) {
    // Only channel one's port and shown flag are set, and every other field keeps RecordingData's
    // defaults. Rows get ptx 0, 1, 2, … in order, and each is wrapped by RowOf.
    RecordingData d;
    d.channels[0].port = 1;
    d.shown[0] = true;
    d.nbPoints = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        d.ptx.push_back(static_cast<int>(i));
        d.rows.push_back(RowOf(rows[i]));
    }
    return FormatRecording(RecordingKind::Recording, d);
}

TEST(ReadingColumns, AFileWithADamagedColumnIsRefusedAndOneOverRangeIsRead) {
    RecordingData d;
    // An over-range column does not stop the parse. OverRangePoints lists it as {point index,
    // channel index}, here {1, 0}.
    EXPECT_TRUE(ParseRecording(RecordingOfRows({" 1.2345    ", " XXXX.X  > ", "-01.234m   "}), false, d));
    ASSERT_EQ(d.values[0].size(), 3u);
    EXPECT_DOUBLE_EQ(d.values[0][1], 9999.9);
    EXPECT_EQ(OverRangePoints(d), (std::vector<std::pair<int, int>>{{1, 0}}));
    // A single damaged row makes the whole recording fail to parse.
    for (const std::string& bad : std::vector<std::string>{" 01?2.46   ", " 012.4x6   ", std::string(" 1\0" "2.46   ", 11)}) {
        RecordingData r;
        EXPECT_FALSE(ParseRecording(RecordingOfRows({" 1.2345    ", bad}), false, r)) << bad;
    }
}

// ---- values of over-range points beside the recording ---------------------------------------------

TEST(ValuesFile, KeepsTheExactValuesOfOverRangePointsOfItsOwnRecordingOnly) {
    const std::vector<std::string> rows = {" 1.2345    ", " XXXX.X  > ", "+2.4990k > ", "-XXX.XXm > ", " 5.0000    "};
    const std::string file = RecordingOfRows(rows);
    RecordingData d;
    ASSERT_TRUE(ParseRecording(file, false, d));
    // What the recording stored: the full scale of the range, and the entry factor's exact result.
    const double stored[5] = {1.2345, 1000, 2499.0000000000005, -0.1, 5};
    d.values[0].assign(std::begin(stored), std::end(stored));
    // After its header, the values file has one line per over-range point, with point and channel
    // numbered from one. Index 1 on channel 0 becomes "2 1 1000". Values are written with enough
    // digits to read back exactly, such as the 17 significant digits of 2499.0000000000005.
    const std::string values = FormatValuesFile(file, d);
    char header[80];
    // The header carries the recording text's byte count. %zu matches the size_t it prints.
    std::snprintf(header, sizeof header, "KELTA values 1 %zu ", file.size());
    EXPECT_EQ(values.substr(0, std::strlen(header)), header);
    // The rest of the first line after the size is not checked. Lines for the in-range points 0
    // and 4 must be absent.
    EXPECT_EQ(values.substr(values.find("\r\n") + 2), "2 1 1000\r\n3 1 2499.0000000000005\r\n4 1 -0.1\r\n");

    // Read back: every value as stored, bit for bit.
    RecordingData r;
    ASSERT_TRUE(ParseRecording(file, false, r));
    EXPECT_DOUBLE_EQ(r.values[0][1], 9999.9);  // without the values file: the display's largest
    ASSERT_TRUE(ApplyValuesFile(values, file, r));
    // Vector equality compares every double exactly, not within ulps.
    EXPECT_EQ(r.values[0], d.values[0]);

    // Not applied, the rows' values kept: another recording, a line naming a reading in range
    // or no column, a line twice, a value that is no number.
    const std::string head = values.substr(0, values.find("\r\n") + 2);
    // Each entry pairs a values text with a recording text. The same-size case shows the match
    // covers the recording's bytes, not only its length. Point 1 is in range, channel 2 is not
    // recorded, and point 9 is past the five rows.
    const std::pair<const char*, std::pair<std::string, std::string>> refused[] = {
        {"another recording file", {values, file + " "}},
        {"the same size, other bytes", {values, RecordingOfRows({" 1.2345    ", " XXXX.X  > ", "+2.4990k > ", "-XXX.XXm > ", " 6.0000    "})}},
        {"a reading in range", {head + "1 1 1.5\r\n", file}},
        {"another channel", {head + "2 2 1000\r\n", file}},
        {"beyond the points", {head + "9 1 1000\r\n", file}},
        {"twice", {head + "2 1 1000\r\n2 1 1000\r\n", file}},
        {"no number", {head + "2 1 lots\r\n", file}},
        {"no first line", {"2 1 1000\r\n", file}},
        {"empty", {"", file}},
    };
    for (const auto& [what, texts] : refused) {
        RecordingData k;
        ASSERT_TRUE(ParseRecording(texts.second, false, k)) << what;
        // The values must be unchanged after a refusal. In the "twice" case, the first valid line
        // must not be applied either.
        const auto before = k.values;
        EXPECT_FALSE(ApplyValuesFile(texts.first, texts.second, k)) << what;
        EXPECT_EQ(k.values, before) << what;
    }
    // No over-range point, no values file.
    RecordingData plain;
    const std::string plainFile = RecordingOfRows({" 1.2345    "});
    ASSERT_TRUE(ParseRecording(plainFile, false, plain));
    // With no over-range point, the result is the empty string.
    EXPECT_EQ(FormatValuesFile(plainFile, plain), "");
    // The values path is the recording path with ".values" appended.
    EXPECT_EQ(ValuesFilePath("/data/run.dat"), "/data/run.dat.values");
}

// ---- the text export's values ---------------------------------------------------------------------

TEST(RecordingFormat, TheTextExportKeepsTheDigitsOfSmallValues) {
    // The cases keep six decimals when no digits are lost: -0.0005 gives "-0.000500". Otherwise
    // the value switches to exponent form with only the needed digits: 12.3e-6 would print as
    // 0.000012, losing its 3, so it is written as "1.23e-05".
    const std::pair<double, const char*> cases[] = {
        // six decimals give these back: written as always
        {1.2345, "1.234500"}, {-0.0005, "-0.000500"}, {0.0012, "0.001200"}, {12345.0, "12345.000000"},
        {1000.0, "1000.000000"}, {0.0, "0.000000"}, {-1e6, "-1000000.000000"}, {230.15, "230.150000"},
        // microamperes and nanofarads that six decimals would cut
        {12.3e-6, "1.23e-05"}, {47e-9, "4.7e-08"}, {-499.99e-6, "-4.9999e-04"}, {1.2345e-4, "1.2345e-04"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& [v, text] : cases) {
        std::string s;
        AppendExportValue(s, v);
        EXPECT_EQ(s, text) << v;
        if (std::isfinite(v)) {
            // The text must read back within a relative 1e-9. For 0.0 the tolerance is zero, so
            // the text must read back exactly 0.
            EXPECT_NEAR(std::strtod(s.c_str(), nullptr), v, 1e-9 * std::fabs(v)) << v;
        }
    }
}

TEST(RecordingFormat, AFailedReadLeavesTheStructureAsItWas) {
    RecordingData d;
    d.comment = "kept";
    d.nbPoints = 9;
    // The text breaks off before its rows. The read must fail without writing any of its fields
    // into d.
    EXPECT_FALSE(ParseRecording("2 -1 1 0.5\r\n29 2 2012\r\nno end", false, d));
    EXPECT_EQ(d.comment, "kept");
    EXPECT_EQ(d.nbPoints, 9);
}

}  // namespace
}  // namespace kelta
