// The one reader of kelta.conf and kelta.ports: comments, keys, optional '=', quoted values,
// line ends, and checked integers.
#include "platform/keyfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace kelta {
namespace {

// Entry holds the parsed key, the value and the 1-based line number; the defaulted == lets
// EXPECT_EQ compare whole vectors.
struct Entry {
    std::string key, value;
    int line;
    bool operator==(const Entry&) const = default;
};

// Lets gtest print mismatched entries readably, with the value in quotes so blanks at its ends
// show.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "{" << e.key << ", \"" << e.value << "\", " << e.line << "}";
}

// Parsed copies only key, value and line from each ParseKeyFile result, so a case lists just those
// three, in file order.
std::vector<Entry> Parsed(std::string_view text) {
    std::vector<Entry> out;
    for (const auto& e : ParseKeyFile(text)) out.push_back({e.key, e.value, e.line});
    return out;
}

// A case is a test name, the file text and the entries expected from it, in order.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Entry> entries;
};

// Prints only the case name, so failure messages do not dump the whole file text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseKeyFileTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyFileTest, GivesTheEntriesInFileOrder) { EXPECT_EQ(Parsed(GetParam().text), GetParam().entries); }

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseKeyFileTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"KeyBlankValue", "1 /dev/ttyUSB0\n", {{"1", "/dev/ttyUSB0", 1}}},
        ParseCase{"KeyEqualsValue", "quiroModelFirst = 0x1001\n", {{"quiroModelFirst", "0x1001", 1}}},
        ParseCase{"EqualsWithoutBlanks", "a=b", {{"a", "b", 1}}},
        ParseCase{"EqualsAfterBlank", "a =b\nc= d\n", {{"a", "b", 1}, {"c", "d", 2}}},
        ParseCase{"OnlyOneEqualsIsDropped", "a == b", {{"a", "= b", 1}}},
        ParseCase{"TabsAsBlanks", "\t2\t/dev/ttyS1\t\n", {{"2", "/dev/ttyS1", 1}}},
        ParseCase{"ValueKeepsInnerBlanks", "p  /dev/serial/by-id/usb my bridge  \n", {{"p", "/dev/serial/by-id/usb my bridge", 1}}},
        ParseCase{"CommentLine", "# a comment\nk v\n", {{"k", "v", 2}}},
        ParseCase{"IndentedCommentLine", "   # indented\n\t# tab\nk v", {{"k", "v", 3}}},
        ParseCase{"CommentAfterBlank", "k v # note\n", {{"k", "v", 1}}},
        ParseCase{"CommentAfterTab", "k v\t# note\n", {{"k", "v", 1}}},
        ParseCase{"HashInsideAPathWord", "3 /dev/serial/by-id/usb-x#1 # the second\n",
                  {{"3", "/dev/serial/by-id/usb-x#1", 1}}},
        ParseCase{"HashRightAfterEquals", "k=#1", {{"k", "#1", 1}}},
        ParseCase{"HashInsideTheKey", "a#b v", {{"a#b", "v", 1}}},
        ParseCase{"KeyWithoutValue", "lonely\nk  \nm = \nn = # nothing\n", {}},
        ParseCase{"KeyBeforeAComment", "k # v\n", {}},
        ParseCase{"QuotedKeepsBlanksAndHashes", "varelIdentPrefix = \"KELTA LABS, VX-5, \"\nq \"a #b\"\n",
                  {{"varelIdentPrefix", "KELTA LABS, VX-5, ", 1}, {"q", "a #b", 2}}},
        ParseCase{"QuotedThenComment", "k \"v w\" # note", {{"k", "v w", 1}}},
        ParseCase{"QuotedEmptyValue", "k \"\"", {{"k", "", 1}}},
        ParseCase{"StrayQuoteInsideAValue", "k 5\" display # note\n", {{"k", "5\" display", 1}}},
        ParseCase{"UnclosedQuote", "k \"abc # note\nm n", {{"k", "\"abc", 1}, {"m", "n", 2}}},
        ParseCase{"CrLfEndsLines", "a 1\r\nb = \"x y\"\r\n# c\r\nd 4\r\n",
                  {{"a", "1", 1}, {"b", "x y", 2}, {"d", "4", 4}}},
        ParseCase{"LastLineWithoutNewline", "a 1\nb 2", {{"a", "1", 1}, {"b", "2", 2}}},
        ParseCase{"BlankLinesCount", "\n\n  \n\t\na 1\n", {{"a", "1", 5}}},
        ParseCase{"RepeatedKeysStayInOrder", "a 1\na 2\n", {{"a", "1", 1}, {"a", "2", 2}}},
        ParseCase{"LineStartingWithEquals", "= v\nk v", {{"k", "v", 2}}},
        ParseCase{"Windows1252Bytes", "unit \xB5V\n", {{"unit", "\xB5V", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A case is the text, an inclusive range, and either the expected value or nullopt when the text
// must be refused.
struct IntCase {
    const char* text;
    long long min, max;
    std::optional<long long> value;
};

// The text is read as an optional sign, then decimal or 0x/0X hex digits. Leading zeros stay
// decimal, so "007" is 7. Any blank, fraction, exponent, trailing letter, doubled sign or sign
// after 0x is refused. The range includes both ends: 1000 passes for 1..1000, while 1001 and 0
// fail.
TEST(KeyInteger, DecimalOrHexWithinTheRange) {
    // The sign is applied to the hex digits, so "-0x8000000000000000" reaches LLONG_MIN while the
    // unsigned form overflows. 2^62 + 1 cannot be held exactly in a double, so those cases check
    // that the digits are read exactly.
    const IntCase cases[] = {
        {"0", 0, 10, 0},
        {"42", 0, 100, 42},
        {"+42", 0, 100, 42},
        {"-42", -100, 100, -42},
        {"007", 0, 10, 7},  // decimal, not octal
        {"0x1001", 0, 0xFFFF, 0x1001},
        {"0X1f", 0, 100, 31},
        {"0xffff", 0, 0xFFFF, 0xFFFF},
        {"-0x10", -100, 0, -16},
        {"+0x10", 0, 100, 16},
        {"1000", 1, 1000, 1000},
        {"1001", 1, 1000, std::nullopt},  // range
        {"0", 1, 1000, std::nullopt},
        {"-1", 0, 10, std::nullopt},
        {"0x10000", 0, 0xFFFF, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"+", 0, 10, std::nullopt},
        {"-", -10, 10, std::nullopt},
        {"0x", 0, 10, std::nullopt},
        {"--5", -10, 10, std::nullopt},
        {"+-5", -10, 10, std::nullopt},
        {"0x-5", -10, 10, std::nullopt},
        {"0x+5", -10, 10, std::nullopt},
        {"5 ", 0, 10, std::nullopt},
        {" 5", 0, 10, std::nullopt},
        {"5x", 0, 10, std::nullopt},
        {"1.5", 0, 10, std::nullopt},
        {"1e3", 0, 10000, std::nullopt},
        {"0x1g", 0, 100, std::nullopt},
        {"abc", 0, 10, std::nullopt},
        // The whole range of long long, and nothing past it.
        {"9223372036854775807", LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, LLONG_MIN},
        {"0x7fffffffffffffff", LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"-0x8000000000000000", LLONG_MIN, LLONG_MAX, LLONG_MIN},
        {"4611686018427387905", LLONG_MIN, LLONG_MAX, 4611686018427387905LL},   // 2^62 + 1
        {"-4611686018427387905", LLONG_MIN, LLONG_MAX, -4611686018427387905LL},
        {"+0x7FFFFFFFFFFFFFFF", LLONG_MIN, LLONG_MAX, LLONG_MAX},
        {"-0x8000000000000001", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"9223372036854775808", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"-9223372036854775809", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"0x8000000000000000", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"18446744073709551616", LLONG_MIN, LLONG_MAX, std::nullopt},
        {"99999999999999999999999", LLONG_MIN, LLONG_MAX, std::nullopt},
    };
    // The text is printed in quotes, so cases that differ only by a blank, such as "5 " and " 5",
    // are told apart.
    for (const auto& c : cases) EXPECT_EQ(KeyInteger(c.text, c.min, c.max), c.value) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace kelta
