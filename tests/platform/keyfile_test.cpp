// Reader of the key/value text files: the integer reader at the ends of its range.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/keyfile.h"

namespace kelta {
namespace {

// Every long long that a text names is read when the bounds allow it, the most negative one
// included; one beyond either end is refused.
TEST(KeyIntegerRange, EndsOfLongLong) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    const Case cases[] = {
        {"9223372036854775807", LLONG_MAX},
        {"+0x7FFFFFFFFFFFFFFF", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-0x8000000000000000", LLONG_MIN},
        {"4611686018427387905", 4611686018427387905LL},   // 2^62 + 1
        {"-4611686018427387905", -4611686018427387905LL},
        {"9223372036854775808", std::nullopt},
        {"0x8000000000000000", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"-0x8000000000000001", std::nullopt},
        {"18446744073709551616", std::nullopt},   // beyond unsigned long long as well
    };
    for (const Case& c : cases) EXPECT_EQ(KeyInteger(c.text, LLONG_MIN, LLONG_MAX), c.value) << c.text;
}

}  // namespace
}  // namespace kelta
