/*
 * Checks how kelta.ini is read, written and applied: Charge_config against a real main window and
 * menu bar, WriteSettingsFile and Sauvegarde_recents for writing, ParseSettings and FormatSettings
 * for building input files, and FitPlacement on its own. The loader works through shared globals
 * (rep_ini, menu, FenPrinc.main, fichierMenu, Mesure, Acq, langue), so the panel and menu bar must
 * exist before any load. Tests that load more than once first discard the recent-file items the
 * previous load added. Popups are answered in order by buttons pushed onto the responder
 * beforehand.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "app/options.h"
#include "lang/translations.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

using test::ReadFile;
using test::WriteFile;

// A known state: the settings of the fixture file.
SettingsData KnownState() {
    // EXPECT instead of ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    SettingsData d;
    EXPECT_TRUE(ParseSettings(ReadFile(test::Fixture("settings/known.ini")), d));
    return d;
}

// Loading against the real main window and menu bar.
class LoadTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Points the working directory and rep_ini into the test home, so every load and write
        // touches only that kelta.ini.
        directory = Home();
        rep_ini = Home() + "/kelta.ini";
        // Charge_config relabels and checks items of this panel's menu bar and places this panel,
        // so both must exist before it runs.
        FenPrinc.main = ui::LoadPanel(0, "kelta.uir", uir::MAIN);
        ASSERT_GT(FenPrinc.main, 0);
        menu = ui::GetPanelMenuBar(FenPrinc.main);
    }
    // v starts at -1, so an attribute that is never read shows as neither checked (1) nor
    // unchecked (0).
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
    // The locale only sets the language of message 0. The answer LANGUE_ES then gives langue 3 and
    // a Spanish menu.
    ui::OverrideSystemLanguage("fr");       // a French user
    responder_->PushButton(1);              // message 0
    responder_->PushButton(uir::LANGUE_ES); // the language question
    Charge_config();
    ASSERT_EQ(responder_->log().size(), 2u);
    EXPECT_EQ(responder_->log()[0].text, "Fichier KELTA.INI introuvable\n");  // the user's language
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
    // A missing file counts as absent, not damaged, so no .bad copy is made.
    EXPECT_FALSE(FileExists(rep_ini + ".bad"));
}

// Until a language is chosen the program speaks the user's: the language of the locale when it
// is one of the five, else English; the question offers it first and keeps it when unanswered.
TEST_F(LoadTest, TheFirstStartSpeaksTheLanguageOfTheUsersLocale) {
    // A null message means no expected text is given for that locale. The check against
    // tr::Erreur(0) still runs for every case.
    struct Case {
        const char* locale;
        int langue;
        const char* message;
    } cases[] = {
        {"de", 2, "Setup file KELTA.INI nicht gefunden\n"}, {"it", 4, nullptr}, {"es", 3, nullptr},
        {"en", 1, "File KELTA.INI not found\n"},        {"ja", 1, "File KELTA.INI not found\n"}, {"C", 1, nullptr},
    };
    for (const auto& c : cases) {
        ui::OverrideSystemLanguage(c.locale);
        // Deleting the file each round makes every case a first start.
        DeleteFile(rep_ini);
        responder_->Clear();
        responder_->PushButton(1);  // message 0
        // Button 0 leaves the question unanswered, so langue keeps the locale's choice: ja and C
        // fall back to 1.
        responder_->PushButton(0);  // nobody answers the language question
        Charge_config();
        ASSERT_EQ(responder_->log().size(), 2u) << c.locale;
        if (c.message) {
            EXPECT_EQ(responder_->log()[0].text, c.message) << c.locale;
        }
        EXPECT_EQ(responder_->log()[0].text, std::string(tr::Erreur(0)) + "\n") << c.locale;
        EXPECT_EQ(langue, c.langue) << c.locale;
        // The language items sit at MENU_LANGUAGE_FR plus langue, e.g. langue 2 checks
        // MENU_LANGUAGE_FR + 2.
        EXPECT_EQ(Checked(uir::MENU_LANGUAGE_FR + c.langue), 1) << c.locale;
        SettingsData d;
        ASSERT_TRUE(ParseSettings(ReadFile(rep_ini), d));
        EXPECT_EQ(d.langue, c.langue) << c.locale;
        // Unchecking here makes the next case's check show only what that load did.
        ui::SetMenuBarAttribute(menu, uir::MENU_LANGUAGE_FR + c.langue, ui::ATTR_CHECKED, 0);
    }
}

TEST_F(LoadTest, DamagedFileIsKeptAsBadAndReplacedByDefaults) {
    // The third line is not a number, so parsing fails. The file is kept byte for byte as .bad and
    // defaults are loaded: interval 1, and langue 1 from the re-asked question.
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
    std::string text = ReadFile(test::Fixture("settings/known.ini"));
    // Keeps the fixture up to and including the "***" line, then appends the six recent-file
    // lines, of which only the first and fourth hold paths.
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
    // The file's placement (40, 50, 700 x 900), as far as the screen holds it.
    int wantTop = 40, wantLeft = 50, wantHeight = 700, wantWidth = 900;
    ui::ScreenArea area;
    ASSERT_TRUE(ui::GetScreenArea(area));
    FitPlacement(wantTop, wantLeft, wantHeight, wantWidth, area);
    int top = 0, width = 0;
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_TOP, top);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_WIDTH, width);
    EXPECT_EQ(top, wantTop);
    EXPECT_EQ(width, wantWidth);

    // Recent files: one item per non-empty entry, just before the end of the block.
    EXPECT_GT(fichierMenu[0], 0);
    // An empty entry gets no menu item, so its id stays 0.
    EXPECT_EQ(fichierMenu[1], 0);
    EXPECT_EQ(fichierMenu[2], 0);
    EXPECT_GT(fichierMenu[3], 0);
    EXPECT_EQ(ItemName(fichierMenu[3]), "__4 /data/c.dat");
    std::vector<int> items;
    ui::GetMenuItems(menu, uir::MENU_FILE, items);
    // at gives an item's position in the File menu; it gives items.size() for an id not found.
    const auto at = [&](int id) { return std::find(items.begin(), items.end(), id) - items.begin(); };
    EXPECT_EQ(at(fichierMenu[0]) + 1, at(fichierMenu[3]));
    EXPECT_EQ(at(fichierMenu[3]) + 1, at(uir::MENU_FILE_RECENT_END));
}

// Recent files whose paths the code page cannot hold: the program keeps the path's own bytes
// (to open it again, and in kelta.ini) and shows it as well as the menu's text allows.
TEST_F(LoadTest, RecentPathsKeepTheirBytes) {
    const std::string path = "__1 /data/\xC5\x82\xC3\xB3" "d\xC5\xBA-\xE6\xB8\xAC\xE5\xAE\x9A" "/a.dat";  // łódź-測定
    std::string text = ReadFile(test::Fixture("settings/known.ini"));
    text.erase(text.find("***\n") + 4);
    text += path + "\n\n\n\n\n\n";
    WriteFile(rep_ini, text);
    Charge_config();
    // nom keeps the file's own bytes; only the menu label goes through DisplayPath.
    EXPECT_EQ(nom[0], path);
    ASSERT_GT(fichierMenu[0], 0);
    EXPECT_EQ(ItemName(fichierMenu[0]), DisplayPath(path));
    // Characters the code page lacks become '?' in the label.
    EXPECT_EQ(ItemName(fichierMenu[0]), "__1 /data/?\xF3" "d?-?" "?/a.dat");
    // Written back in full and by the exit-time update, byte for byte.
    ASSERT_TRUE(WriteSettingsFile());
    EXPECT_NE(ReadFile(rep_ini).find("\n" + path + "\n"), std::string::npos);
    ASSERT_TRUE(Sauvegarde_recents());
    EXPECT_NE(ReadFile(rep_ini).find("\n" + path + "\n"), std::string::npos);
}

// A damaged placement must never keep the program from starting: it comes back on the screen
// at a sane size.
TEST(SettingsPlacement, PlacementsComeBackOnTheScreen) {
    // This area ends at bottom 1020 and right 1600. So "far right and below" with 700 x 900 moves
    // to top 1020 - 700 = 320 and left 1600 - 900 = 700. Unusable sizes fall back to 600 x 800.
    const ui::ScreenArea area{20, 0, 1000, 1600};  // top, left, height, width
    struct Case {
        const char* name;
        int top, left, height, width;
        int wantTop, wantLeft, wantHeight, wantWidth;
    } cases[] = {
        {"on the screen", 40, 50, 700, 900, 40, 50, 700, 900},
        {"the whole area", 20, 0, 1000, 1600, 20, 0, 1000, 1600},
        {"a huge width", 40, 50, 700, 2147483647, 40, 50, 700, 800},
        {"a huge height", 40, 50, 2147483647, 900, 40, 50, 600, 900},
        {"no size", 40, 50, 0, -5, 40, 50, 600, 800},
        {"too small to use", 40, 50, 10, 10, 40, 50, 600, 800},
        {"far right and below", 5000, 9000, 700, 900, 320, 700, 700, 900},
        {"above and left", -300, -2147483647 - 1, 700, 900, 20, 0, 700, 900},
        {"extreme corner", 2147483647, 2147483647, 700, 900, 320, 700, 700, 900},
        {"partly off the right edge", 40, 1000, 700, 900, 40, 700, 700, 900},
    };
    for (const auto& c : cases) {
        int top = c.top, left = c.left, height = c.height, width = c.width;
        FitPlacement(top, left, height, width, area);
        EXPECT_EQ(top, c.wantTop) << c.name;
        EXPECT_EQ(left, c.wantLeft) << c.name;
        EXPECT_EQ(height, c.wantHeight) << c.name;
        EXPECT_EQ(width, c.wantWidth) << c.name;
    }
    // A screen smaller than the default size gets the whole screen.
    int top = 0, left = 0, height = 99999, width = 99999;
    // A 480 x 640 screen is smaller than the 600 x 800 fallback, so the size becomes the whole
    // screen.
    FitPlacement(top, left, height, width, ui::ScreenArea{0, 0, 480, 640});
    EXPECT_EQ(height, 480);
    EXPECT_EQ(width, 640);
}

TEST_F(LoadTest, ADamagedPlacementStartsOnTheScreenAndKeepsTheOtherSettings) {
    std::string text = ReadFile(test::Fixture("settings/known.ini"));
    const std::string placement = "\n40\n50\n700\n900\n";
    // Replaces only the fixture's placement lines with int extremes: INT_MIN for top, INT_MAX for
    // the rest.
    text.replace(text.find(placement), placement.size(), "\n-2147483648\n2147483647\n2147483647\n2147483647\n");
    WriteFile(rep_ini, text);
    Charge_config();
    EXPECT_EQ(responder_->log().size(), 0u);  // the file is not damaged otherwise
    ui::ScreenArea area;
    ASSERT_TRUE(ui::GetScreenArea(area));
    int top = 0, left = 0, height = 0, width = 0;
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_TOP, top);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_LEFT, left);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_HEIGHT, height);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_WIDTH, width);
    EXPECT_GE(top, area.top);
    EXPECT_GE(left, area.left);
    // Sums are taken in long long so extreme values cannot overflow int in the check itself.
    EXPECT_LE(static_cast<long long>(top) + height, static_cast<long long>(area.top) + area.height);
    EXPECT_LE(static_cast<long long>(left) + width, static_cast<long long>(area.left) + area.width);
    // The minimum size is capped by the screen, since a smaller screen cannot hold kMinMainHeight
    // or kMinMainWidth.
    EXPECT_GE(height, std::min(kMinMainHeight, area.height));
    EXPECT_GE(width, std::min(kMinMainWidth, area.width));
    EXPECT_EQ(langue, 2);
    EXPECT_EQ(Acq.interval, 2);
    EXPECT_EQ(Mesure[0].port, 1003);
}

// With a saved state of 0, each nonzero kind in channel order overrides the previous one, so the
// last decides: 1 or 7 give 2, 8 gives 3, 5 gives 1. A nonzero saved state is kept, e.g. 3 stays 3
// despite kind 1.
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
        // Preset to -1 so an untouched value cannot pass for a result.
        Acq.trigState = -1;
        Charge_config();
        EXPECT_EQ(Acq.trigState, c.expected) << c.kinds[0] << c.kinds[1] << c.kinds[2] << c.kinds[3];
        // Removes the recent items this load added, so every round starts with none, as the first
        // load did.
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
    // A maximised window is saved with the fixed placement 30, 10, 600 x 800 instead of its
    // current size, plus the zoom.
    EXPECT_EQ(d.top, 30);
    EXPECT_EQ(d.left, 10);
    EXPECT_EQ(d.height, 600);
    EXPECT_EQ(d.width, 800);
    EXPECT_EQ(d.zoom, ui::VAL_MAXIMIZE);

    // Resetting the zoom first shows that the restored maximise comes from the file.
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
    // Clearing Mesure shows that the compared values come back from the file; the second write
    // being identical proves the round trip is stable.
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
    // This directory does not exist, so the exit update cannot read the file: it returns false and
    // shows message 0 titled with -100.
    rep_ini = Home() + "/missing/kelta.ini";
    EXPECT_FALSE(Sauvegarde_recents());
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Erreur n\xB0 -100");
}

}  // namespace
}  // namespace kelta
