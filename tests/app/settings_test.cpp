#include "app/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "app/options.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta {
namespace {

using test::ReadFile;
using test::WriteFile;

// A known state and the exact file it gives.
SettingsData KnownState() {
    SettingsData d;
    d.premInstall = 1;
    d.interval = 2;
    d.fastInterval = 0;
    d.fastChannel = 3;
    d.fastThreshold = 0.25;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& c = d.channels[static_cast<std::size_t>(ch)];
        c.port = ch == 0 ? 1003 : 0;
        c.family = ch == 1 ? 100 : 200;
        c.refOhm = 600;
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
    d.recent = {"__1 /home/lab/rec/a.dat", "__2 /home/lab/rec/b.mem", "", "", "", ""};
    return d;
}

const char* const kKnownFile =
    "1 1\n"
    "2\n"
    "0\n"
    "3\n"
    "0.250000\n"
    "1003 200 3 2 1 600 1 -1.500000 0.000000 6 0.001000 1000000.000000 1 1000.000000 0.000000 0.000000 Vdc \n"
    "0 100 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000 Vacd\n"
    "0 200 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000     \n"
    "0 200 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000     \n"
    "0 0 0.000000 0.000000 1 0.000000 0.000000\n"
    "0 0 0.000000 0.000000 1 0.000000 0.000000\n"
    "10 1 -2.000000 2.500000 0 0.000000 10.000000\n"
    "0 0 0.000000 0.000000 1 0.000000 0.000000\n"
    "90.750000\n"
    "1\n"
    "1\n"
    "/home/lab/excel\n"
    "/home/lab/rec\n"
    "16711680\n65280\n16776960\n255\n16777215\n12632256\n128\n16776960\n16711680\n0\n"
    "2\n40\n50\n700\n900\n0\n"
    "***\n"
    "__1 /home/lab/rec/a.dat\n"
    "__2 /home/lab/rec/b.mem\n"
    "\n\n\n\n";

TEST(SettingsFormat, KnownStateGivesTheExactLayout) { EXPECT_EQ(FormatSettings(KnownState()), kKnownFile); }

TEST(SettingsFormat, ReadingTheFileBackGivesTheSameState) {
    SettingsData d;
    ASSERT_TRUE(ParseSettings(kKnownFile, d));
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
    setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale, when installed
    const std::string text = FormatSettings(d);
    setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("\n1234.500000\n"), std::string::npos);
}

// Files that are damaged: the loader must refuse them (and the program rebuilds the file).
TEST(SettingsParse, DamagedFilesAreRefused) {
    const std::string good = kKnownFile;
    const auto cutAfterLine = [&](int lines) {
        std::size_t p = 0;
        for (int i = 0; i < lines; ++i) p = good.find('\n', p) + 1;
        return good.substr(0, p);
    };
    std::string letters = good;
    letters.replace(letters.find("2\n0\n3\n"), 1, "x");
    std::string longNumber = good;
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
        SettingsData d;
        EXPECT_FALSE(ParseSettings(c.text, d)) << c.name;
    }
}

TEST(SettingsParse, ToleratedVariations) {
    const std::string good = kKnownFile;
    std::string crlf;
    for (char c : good) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::string noMarker = good;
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
    text.replace(text.find("2\n40\n50\n"), 1, "7");        // language 7
    text.replace(text.find("2\n0\n3\n") + 4, 1, "9");      // watched channel 9
    SettingsData d;
    ASSERT_TRUE(ParseSettings(text, d));
    EXPECT_EQ(d.langue, 1);
    EXPECT_EQ(d.fastChannel, 0);
}

TEST(SettingsRecents, ExitUpdateRewritesLineOneAndTheRecentFilesOnly) {
    const std::array<std::string, kRecentFiles> recent = {"__1 /new/x.dat", "__2 /a.dat", "", "", "", ""};
    std::string expected = kKnownFile;
    expected.replace(0, 3, "1 0");
    expected.erase(expected.find("***\n") + 4);
    expected += "__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n";
    EXPECT_EQ(RewriteRecents(kKnownFile, recent), expected);

    // Without the marker every line is kept and the list follows a new marker.
    EXPECT_EQ(RewriteRecents("1 1\n5\n", recent), "1 0\n5\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    // A file without a line end at its end, and an empty file.
    EXPECT_EQ(RewriteRecents("1 1\n5", recent), "1 0\n5\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    EXPECT_EQ(RewriteRecents("", recent), "1 0\n***\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
    // CR LF lines stay as they are; a long old list is replaced, not overwritten in part.
    EXPECT_EQ(RewriteRecents("1 1\r\n5\r\n***\r\n__1 /a/very/long/old/path.dat\r\n", recent),
              "1 0\n5\r\n***\r\n__1 /new/x.dat\n__2 /a.dat\n\n\n\n\n");
}

// Loading against the real main window and menu bar.
class LoadTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        directory = Home();
        rep_ini = Home() + "/kelta.ini";
        FenPrinc.main = ui::LoadPanel(0, "kelta.uir", uir::MAIN);
        ASSERT_GT(FenPrinc.main, 0);
        menu = ui::GetPanelMenuBar(FenPrinc.main);
    }
    int Checked(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }
    std::string ItemName(int item) {
        std::string s;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_ITEM_NAME, s);
        return s;
    }
};

TEST_F(LoadTest, FirstStartShowsMessageZeroAsksForTheLanguageAndWritesTheFile) {
    responder_->PushButton(1);              // message 0
    responder_->PushButton(uir::LANGUE_ES); // the language question
    Charge_config();
    ASSERT_EQ(responder_->log().size(), 2u);
    EXPECT_EQ(responder_->log()[0].text, "Fichier KELTA.INI introuvable\n");  // French before the settings
    EXPECT_EQ(responder_->log()[1].kind, ui::PopupKind::PanelCommit);
    EXPECT_EQ(langue, 3);
    EXPECT_EQ(premInstall, 1);
    EXPECT_EQ(Mesure[0].port, 1);
    EXPECT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 1);
    EXPECT_EQ(Checked(uir::MENU_LANGUAGE_ES), 1);
    EXPECT_EQ(ItemName(uir::MENU_FILE), "__Fichero");
    const std::string file = ReadFile(rep_ini);
    EXPECT_EQ(file.substr(0, 4), "1 1\n");
    SettingsData d;
    ASSERT_TRUE(ParseSettings(file, d));
    EXPECT_EQ(d.langue, 3);
    EXPECT_EQ(d.workDir, Home());
    EXPECT_FALSE(FileExists(rep_ini + ".bad"));
}

TEST_F(LoadTest, DamagedFileIsKeptAsBadAndReplacedByDefaults) {
    WriteFile(rep_ini, "1 1\n2\nthis is not a number\n");
    responder_->PushButton(1);
    responder_->PushButton(uir::LANGUE_GB);
    Charge_config();
    EXPECT_EQ(ReadFile(rep_ini + ".bad"), "1 1\n2\nthis is not a number\n");
    EXPECT_EQ(Acq.interval, 1);
    EXPECT_EQ(langue, 1);
    EXPECT_EQ(ReadFile(rep_ini).substr(0, 4), "1 1\n");
}

TEST_F(LoadTest, AGoodFileIsAppliedToRecordsMenusAndWindow) {
    std::string text = kKnownFile;
    text.erase(text.find("***\n") + 4);
    text += "__1 /home/lab/rec/a.dat\n\n\n__4 /data/c.dat\n\n\n";  // entries 2 and 3 empty
    WriteFile(rep_ini, text);
    Charge_config();
    EXPECT_EQ(responder_->log().size(), 0u);  // no message, no question
    EXPECT_EQ(Acq.interval, 2);
    EXPECT_EQ(Mesure[0].port, 1003);
    EXPECT_EQ(Mesure[1].unit, "Vacd");
    EXPECT_EQ(Mesure[2].alarmKind, 10);
    EXPECT_EQ(Mesure[3].window, -1);
    EXPECT_EQ(Mesure[1].curveColor, color[1]);
    EXPECT_EQ(mem_hrel, 90);
    EXPECT_EQ(val, 15000);  // high-speed interval 0 stands for 0.5 s
    EXPECT_EQ(Acq.filterActive, 1);
    EXPECT_EQ(langue, 2);
    EXPECT_EQ(ItemName(uir::MENU_FILE), "__Datei");
    EXPECT_EQ(Checked(uir::MENU_SETUP_RELTIME), 1);
    EXPECT_EQ(Checked(uir::MENU_SETUP_ABSTIME), 0);
    double period = 0;
    ui::GetCtrlAttribute(FenPrinc.main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, period);
    EXPECT_DOUBLE_EQ(period, 2.0);
    int top = 0, width = 0;
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_TOP, top);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_WIDTH, width);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(width, 900);

    // Recent files: one item per non-empty entry, just before the end of the block.
    EXPECT_GT(fichierMenu[0], 0);
    EXPECT_EQ(fichierMenu[1], 0);
    EXPECT_EQ(fichierMenu[2], 0);
    EXPECT_GT(fichierMenu[3], 0);
    EXPECT_EQ(ItemName(fichierMenu[3]), "__4 /data/c.dat");
    std::vector<int> items;
    ui::GetMenuItems(menu, uir::MENU_FILE, items);
    const auto at = [&](int id) { return std::find(items.begin(), items.end(), id) - items.begin(); };
    EXPECT_EQ(at(fichierMenu[0]) + 1, at(fichierMenu[3]));
    EXPECT_EQ(at(fichierMenu[3]) + 1, at(uir::MENU_FILE_RECENT_END));
}

TEST_F(LoadTest, TriggerStateFollowsTheChannelsInOrder) {
    struct Case {
        int state;
        int kinds[4];
        int expected;
    } cases[] = {
        {0, {7, 1, 0, 0}, 2}, {0, {1, 7, 0, 0}, 2}, {0, {7, 0, 8, 0}, 3}, {0, {8, 0, 7, 0}, 2},
        {0, {0, 0, 0, 5}, 1}, {0, {0, 0, 0, 0}, 0}, {2, {0, 0, 0, 0}, 2}, {3, {1, 0, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        SettingsData d = KnownState();
        d.trigState = c.state;
        for (int ch = 0; ch < 4; ++ch) d.channels[static_cast<std::size_t>(ch)].trigKind = c.kinds[ch];
        WriteFile(rep_ini, FormatSettings(d));
        Acq.trigState = -1;
        Charge_config();
        EXPECT_EQ(Acq.trigState, c.expected) << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.kinds[3];
        for (int& f : fichierMenu)
            if (f > 0) ui::DiscardMenuItem(menu, f), f = 0;
    }
}

TEST_F(LoadTest, IntervalsGiveTimerPeriodAndLongestDuration) {
    struct Case {
        int interval, fast;
        double period;
        int val;
    } cases[] = {{0, -1, 0.5, -7}, {2, -1, 2.0, -7}, {1, 0, 1.0, 15000}, {5, 3, 5.0, 90000}, {-1, -1, 1.0, -7}};
    for (const auto& c : cases) {
        SettingsData d = KnownState();
        d.interval = c.interval;
        d.fastInterval = c.fast;
        WriteFile(rep_ini, FormatSettings(d));
        val = -7;
        Charge_config();
        double period = 0;
        ui::GetCtrlAttribute(FenPrinc.main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, period);
        EXPECT_DOUBLE_EQ(period, c.period) << c.interval;
        EXPECT_EQ(val, c.val) << c.interval << " " << c.fast;
        for (int& f : fichierMenu)
            if (f > 0) ui::DiscardMenuItem(menu, f), f = 0;
    }
}

TEST_F(LoadTest, MaximisedWindowIsSavedWithFixedPlacementAndRestoredMaximised) {
    SettingsData d = KnownState();
    WriteFile(rep_ini, FormatSettings(d));
    Charge_config();
    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_WINDOW_ZOOM, ui::VAL_MAXIMIZE);
    ASSERT_TRUE(WriteSettingsFile());
    ASSERT_TRUE(ParseSettings(ReadFile(rep_ini), d));
    EXPECT_EQ(d.top, 30);
    EXPECT_EQ(d.left, 10);
    EXPECT_EQ(d.height, 600);
    EXPECT_EQ(d.width, 800);
    EXPECT_EQ(d.zoom, ui::VAL_MAXIMIZE);

    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_WINDOW_ZOOM, ui::VAL_NO_ZOOM);
    for (int& f : fichierMenu)
        if (f > 0) ui::DiscardMenuItem(menu, f), f = 0;
    Charge_config();
    int zoom = 0;
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_WINDOW_ZOOM, zoom);
    EXPECT_EQ(zoom, ui::VAL_MAXIMIZE);
}

TEST_F(LoadTest, DefaultsThenSaveThenLoadGivesTheSameRecords) {
    Valeur_par_defaut();
    premInstall = 1;
    ASSERT_TRUE(WriteSettingsFile());
    const std::string first = ReadFile(rep_ini);
    const auto saved = Mesure;
    Mesure = {};
    Charge_config();
    for (int ch = 0; ch < kChannels; ++ch) {
        EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].port, saved[static_cast<std::size_t>(ch)].port);
        EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].unit, saved[static_cast<std::size_t>(ch)].unit);
        EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].factorA, 1.0);
        EXPECT_EQ(Mesure[static_cast<std::size_t>(ch)].scaleMode, 1);
    }
    ASSERT_TRUE(WriteSettingsFile());
    EXPECT_EQ(ReadFile(rep_ini), first);
}

TEST_F(LoadTest, ExitUpdateOfAnUnreadableFileShowsMessageZero) {
    rep_ini = Home() + "/missing/kelta.ini";
    EXPECT_FALSE(Sauvegarde_recents());
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Erreur n\xB0 -100");
}

}  // namespace
}  // namespace kelta
