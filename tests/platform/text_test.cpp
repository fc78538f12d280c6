/*
 * Checks the Windows-1252 text layer: each _w literal must yield the listed code-page bytes, every
 * nonzero byte must round-trip through UTF-8 and through QString, and input the code page cannot
 * hold must come back as question marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace kelta {
namespace {

TEST(Cp1252, LiteralsBecomeCodePageBytes) {
    struct Case {
        const char* converted;
        std::string bytes;
    } cases[] = {
        {"Fenêtre"_w, "Fen\xEAtre"},
        {"°C"_w, "\xB0" "C"},
        {"µV"_w, "\xB5V"},
        {"l’icona"_w, "l\x92icona"},
        {"€"_w, "\x80"},
        {"Größe"_w, "Gr\xF6\xDF" "e"},
        {""_w, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(c.converted), c.bytes) << c.bytes;
}

TEST(Cp1252, EveryByteSurvivesTheRoundTripThroughUtf8AndQString) {
    std::string all;
    // Starts at 1, so the string holds the 255 bytes 1 through 255 and a zero byte never appears.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(all)), all);
    EXPECT_EQ(CpFromQ(QFromCp(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"a\xE4\xB8\xAD" "b", "a?b"},          // a CJK character
        {"x\xF0\x9F\x98\x80y", "x?y"},         // an emoji (4 bytes)
        {"\xC3", "?"},                         // cut sequence
        {"\x80z", "?z"},                       // stray continuation byte
        {"\xC3\x28", "?("},                    // bad continuation
    };
    // Each broken or unrepresentable sequence, whatever its length, yields exactly one question
    // mark, so the surrounding ASCII bytes stay where they were.
    for (const auto& c : cases) EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.expected);
}

}  // namespace
}  // namespace kelta
