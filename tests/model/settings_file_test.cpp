/*
 * Tests the settings text file. FormatSettings writes a SettingsData as one value per line,
 * ParseSettings reads such text back and returns false for damaged input, and RewriteRecents
 * replaces only the first line and the recent-file list. KnownState builds one state whose exact
 * output is stored in the settings/known.ini fixture. Most tests edit that text in place by
 * searching for a known run of lines, then check what the parser makes of the result.
 */
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "tests/support/fixtures.h"

namespace kelta {
namespace {

using test::ReadFile;
using test::WriteFile;

// A known state and the exact file it gives.
SettingsData KnownState() {
    SettingsData d;
    // Values are set field by field so that the comparison with the fixture pins each one to its
    // line in the layout.
    d.premInstall = 1;
    d.interval = 2;
    d.fastInterval = 0;
    d.fastChannel = 3;
    // Reals such as 0.25, -1.5, 90.75 and 1e6 below test how non-integer, negative and large
    // values are written and read back.
    d.fastThreshold = 0.25;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& c = d.channels[static_cast<std::size_t>(ch)];
        // Only channel 0 has a port, and channels 1 and 2 differ in family and scaling, so a
        // channel block written in the wrong order changes the output.
        c.port = ch == 0 ? 1003 : 0;
        c.family = ch == 1 ? 100 : 200;
        c.refOhm = 600;
        // "Vacdc" has five characters to test the cut to four when parsing. " " tests that a blank
        // unit survives padding.
        c.unit = ch == 0 ? "Vdc" : ch == 1 ? "Vacdc" : " ";
        c.scaleMode = 1;
    }
    d.channels[0].measType = 3;
    d.channels[0].range = 2;
    d.channels[0].mode = 1;
    d.channels[0].trigKind = 1;
    d.channels[0].trigV1 = -1.5;
    d.channels[0].filterKind = 6;
    d.channels[0].filterV1 = 0.001;
    d.channels[0].filterV2 = 1e6;
    d.channels[0].factorKind = 1;
    d.channels[0].factorA = 1000;
    d.channels[2].alarmKind = 10;
    d.channels[2].alarmOn = 1;
    d.channels[2].alarmLow = -2;
    d.channels[2].alarmHigh = 2.5;
    d.channels[2].scaleMode = 0;
    d.channels[2].scaleMax = 10;
    d.trigDelay = 90.75;
    d.trigState = 1;
    d.relativeTime = 1;
    d.excelDir = "/home/lab/excel";
    d.workDir = "/home/lab/rec";
    d.langue = 2;
    d.top = 40;
    d.left = 50;
    d.height = 700;
    d.width = 900;
    d.zoom = 0;
    // The recent list always has kRecentFiles entries, so unused ones are empty strings, which
    // give empty lines in the file.
    d.recent = {"__1 /home/lab/rec/a.dat", "__2 /home/lab/rec/b.mem", "", "", "", ""};
    return d;
}

// The exact file of KnownState().
const std::string kKnownFile = test::ReadFile(test::Fixture("settings/known.ini"));

TEST(SettingsFormat, KnownStateGivesTheExactLayout) { EXPECT_EQ(FormatSettings(KnownState()), kKnownFile); }

TEST(SettingsFormat, ReadingTheFileBackGivesTheSameState) {
    SettingsData d;
    ASSERT_TRUE(ParseSettings(kKnownFile, d));
    // Formatting the parsed state again checks every field the file carries at once, instead of
    // comparing them one by one.
    EXPECT_EQ(FormatSettings(d), FormatSettings(KnownState()));
    EXPECT_EQ(d.channels[1].unit, "Vacd");  // five characters are cut to four
    EXPECT_EQ(d.channels[0].unit, "Vdc");
    EXPECT_EQ(d.channels[2].unit, " ");     // the blank unit survives its padding
    EXPECT_EQ(d.recent[1], "__2 /home/lab/rec/b.mem");
    EXPECT_EQ(d.recent[2], "");
    EXPECT_DOUBLE_EQ(d.channels[0].filterV2, 1e6);
}

TEST(SettingsFormat, RealsAreWrittenWithAPointWhateverTheLocale) {
    SettingsData d = KnownState();
    d.fastThreshold = 1234.5;
    // If the comma locale is not installed, setlocale fails and the test only covers the C locale.
    setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale, when installed
    const std::string text = FormatSettings(d);
    // The locale is restored before the assertion, so a failure cannot leave later tests
    // formatting under a comma locale.
    setlocale(LC_ALL, "C");
    // 1234.5 must appear on its own line with a point and six decimals; a comma locale leaking
    // into formatting would turn it into 1234,500000.
    EXPECT_NE(text.find("\n1234.500000\n"), std::string::npos);
}

// Files that are damaged: the loader must refuse them (and the program rebuilds the file).
TEST(SettingsParse, DamagedFilesAreRefused) {
    const std::string good = kKnownFile;
    const auto cutAfterLine = [&](int lines) {
        std::size_t p = 0;
        // Each pass moves past one more line feed, so cutAfterLine(n) keeps exactly the first n
        // lines, each with its line end.
        for (int i = 0; i < lines; ++i) p = good.find('\n', p) + 1;
        return good.substr(0, p);
    };
    std::string letters = good;
    // "2\n0\n3\n" is the interval, fast-interval and fast-channel lines of KnownState. Replacing
    // its first byte makes the interval line read "x".
    letters.replace(letters.find("2\n0\n3\n"), 1, "x");
    std::string longNumber = good;
    // The first character of line one becomes 5000 nines, a number that no int can hold.
    longNumber.replace(0, 1, std::string(5000, '9'));
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut after line 28", cutAfterLine(28)},
        {"cut inside the language block", cutAfterLine(31)},
        {"letters where a number belongs", letters},
        {"a number too large for an int", longNumber},
        {"only blanks", std::string(3000, ' ')},
        {"binary garbage", std::string("\x01\xFF\x7F\x80 garbage", 13)},
    };
    for (const auto& c : cases) {
        // A fresh SettingsData for each case, so a partial parse in one case cannot make the next
        // one look complete.
        SettingsData d;
        EXPECT_FALSE(ParseSettings(c.text, d)) << c.name;
    }
}

TEST(SettingsParse, ToleratedVariations) {
    const std::string good = kKnownFile;
    std::string crlf;
    for (char c : good) {
        // Inserting a carriage return before each line feed turns every line end into CR LF.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::string noMarker = good;
    // Removes the "***" line that RewriteRecents treats as the start of the recent list; the
    // parser must still find the values after it.
    noMarker.erase(noMarker.find("***\n"), 4);
    std::string longLines = good;
    longLines.replace(longLines.find("/home/lab/excel"), 15, std::string(5000, 'e'));
    longLines.replace(longLines.find("__1 /home/lab/rec/a.dat"), 23, "__1 /" + std::string(4000, 'p'));
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"CR LF line ends", crlf}, {"no *** line", noMarker}, {"lines of thousands of characters", longLines}};
    for (const auto& c : cases) {
        SettingsData d;
        ASSERT_TRUE(ParseSettings(c.text, d)) << c.name;
        // The values after the edited lines must still be read correctly, which shows the parser
        // stayed aligned on the right lines.
        EXPECT_EQ(d.langue, 2) << c.name;
        EXPECT_EQ(d.zoom, 0) << c.name;
        EXPECT_LE(d.excelDir.size(), kPathMax) << c.name;
        EXPECT_LE(d.recent[0].size(), kPathMax) << c.name;
        EXPECT_EQ(d.recent[1], "__2 /home/lab/rec/b.mem") << c.name;
        EXPECT_EQ(d.channels[0].unit, "Vdc") << c.name;
    }
}

TEST(SettingsParse, IndexValuesOutsideTheirTablesFallBackToDefaults) {
    std::string text = kKnownFile;
    // "2\n40\n50\n" is the language, top and left lines; language 2 becomes 7.
    text.replace(text.find("2\n40\n50\n"), 1, "7");        // language 7
    text.replace(text.find("2\n0\n3\n") + 4, 1, "9");      // watched channel 9
    SettingsData d;
    ASSERT_TRUE(ParseSettings(text, d));
    // Language 7 falls back to English (1), the same fallback the lookup functions apply, and
    // watched channel 9 falls back to channel 0.
    EXPECT_EQ(d.langue, 1);
    EXPECT_EQ(d.fastChannel, 0);
}

TEST(SettingsRecents, ExitUpdateRewritesLineOneAndTheRecentFilesOnly) {
    const std::array<std::string, kRecentFiles> recent = {"__1 /new/x.dat", "__2 /a.dat", "", "", "", ""};
    std::string expected = kKnownFile;
    // The first three characters of line one become "1 0". Everything after the "***" line is
    // dropped and the new list is appended, one line per entry, with empty entries giving empty
    // lines.
    expected.replace(0, 3, "1 0");
    expected.erase(expected.find("***\n") + 4);
    expected += "__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n";
    EXPECT_EQ(RewriteRecents(kKnownFile, recent), expected);

    // Without the marker every line is kept and the list follows a new marker.
    EXPECT_EQ(RewriteRecents("1 1\n5\n", recent), "1 0\n5\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    // A file without a line end at its end, and an empty file.
    EXPECT_EQ(RewriteRecents("1 1\n5", recent), "1 0\n5\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    // An empty file gains the first line, a new marker and the list.
    EXPECT_EQ(RewriteRecents("", recent), "1 0\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    // CR LF lines stay as they are; a long old list is replaced, not overwritten in part.
    EXPECT_EQ(RewriteRecents("1 1\r\n5\r\n***\r\n__1 /a/very/long/old/path.dat\r\n", recent),
              "1 0\n5\r\n***\r\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
}

}  // namespace
}  // namespace kelta
