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

TEST(RecordingFormat, RealsAreWrittenAsTheCLibrarysPercentF) {
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 1.0, 12345.0, 0.00012345, -1e6, 1.2345, 0.1, 0.7,
                            0.0078125, -0.0078125, 0.0234375, 2.5e-7, 4.9999995e-7, 5e-7, 1e-7, -1e-7,
                            1e-300, -1e-300, 4.9e-324, 7.999999999e12, 8e12, 9.5e12, 1e15, 1e300, -1.7e308,
                            123456789.123456789, 2.0000005, 2.0000015, 1.0000005};
    for (double v : cases) EXPECT_EQ(Fixed6(v), Printf(v)) << v;
    // Any bit pattern of a finite double, and values near the six-decimal grid.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(Fixed6(v), Printf(v)) << v;
    }
    std::uniform_real_distribution<double> span(-1e7, 1e7);
    for (int i = 0; i < 50000; ++i) {
        const double v = std::round(span(rng) * 2e6) / 2e6;  // halfway between two grid points, nearly
        ASSERT_EQ(Fixed6(v), Printf(v)) << v;
        const double w = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 60));
        ASSERT_EQ(Fixed6(w), Printf(w)) << w;
    }
    EXPECT_EQ(Fixed6(std::numeric_limits<double>::infinity()), "inf");
}

TEST(RecordingFormat, TheKnownRecordingFileReadsAsWritten) {
    const std::string text = FixtureText("recording/known.dat");
    RecordingData d;
    ASSERT_TRUE(ParseRecording(text, false, d));
    EXPECT_EQ(d.interval, 2);
    EXPECT_EQ(d.fastThreshold, 0.5);
    EXPECT_EQ(d.comment, "Bath test, run 3");
    EXPECT_EQ(d.channels[0].unit, "Vdc");
    EXPECT_EQ(d.channels[1].unit, " ");
    EXPECT_EQ(d.channels[2].unit, "Vacd");
    EXPECT_EQ(d.channels[2].filterV2, -2.5);
    EXPECT_EQ(d.texts[0][2].text, "peak  here ");
    EXPECT_EQ(d.texts[0][2].plot, 1);
    EXPECT_EQ(d.texts[1][0].text, "");
    EXPECT_EQ(d.nbPoints, 3);
    EXPECT_EQ(d.ptx, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(d.shown, (std::array<bool, kChannels>{true, false, true, false}));
    ASSERT_EQ(d.values[2].size(), 3u);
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
        std::string text = std::to_string(1) + " " + std::to_string(c.family) + "\r\n1 1 " + std::to_string(c.type) +
                           "\r\n1 1 2020\r\n0 0 0\r\n\r";
        for (int i = 0; i < 20; ++i) text += "0 0 0 \r\n";
        int columns = 0;
        for (int f : c.fromFile) columns += f;
        text += "0\t    1 01-01-2020 00:00:00 ";
        for (int j = 0; j < columns; ++j) text += "+1.0000    ";
        text += "\r\n";
        RecordingData d;
        ASSERT_TRUE(ParseRecording(text, true, d)) << c.family << " " << c.type;
        EXPECT_EQ(d.fromFile, c.fromFile) << c.family << " " << c.type;
    }
}

TEST(RecordingFormat, AFailedReadLeavesTheStructureAsItWas) {
    RecordingData d;
    d.comment = "kept";
    d.nbPoints = 9;
    EXPECT_FALSE(ParseRecording("2 -1 1 0.5\r\n29 2 2012\r\nno end", false, d));
    EXPECT_EQ(d.comment, "kept");
    EXPECT_EQ(d.nbPoints, 9);
}

}  // namespace
}  // namespace kelta
