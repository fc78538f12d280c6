// The live stream's lines: the text export's columns, each value in the shortest form that
// reads back as the value stored, so that microamperes and nanofarads keep their digits.
#include "files/live_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kelta {
namespace {

TEST(LiveStream, EveryValueInTheShortestFormThatReadsBackAsStored) {
    const std::string row = "    7 29-02-2012 10:00:06 +12.300\xB5    +47.000n   ";
    constexpr std::array<bool, kChannels> connected = {true, false, true, false};
    const struct {
        double a, b;
        const char* line;
    } cases[] = {
        {12.3e-6, 47e-9, "    7\t29-02-2012\t10:00:06\t1.23e-05\t4.7e-08"},
        {1.2345, -1000.0, "    7\t29-02-2012\t10:00:06\t1.2345\t-1000"},
        {1.0 / 3.0, 0.0, "    7\t29-02-2012\t10:00:06\t0.3333333333333333\t0"},
        {std::numeric_limits<double>::infinity(), 2499.0000000000005, "    7\t29-02-2012\t10:00:06\tinf\t2499.0000000000005"},
    };
    for (const auto& c : cases) {
        std::array<double, kChannels> values{};
        values[0] = c.a;
        values[2] = c.b;
        const std::string line = StreamLine(row, values, connected);
        EXPECT_EQ(line, c.line);
        // Read back, each value is the one stored, bit for bit.
        const auto tab = line.rfind('\t');
        EXPECT_EQ(std::strtod(line.c_str() + tab + 1, nullptr), c.b);
        EXPECT_EQ(std::strtod(line.c_str() + line.rfind('\t', tab - 1) + 1, nullptr), c.a);
    }
}

}  // namespace
}  // namespace kelta
