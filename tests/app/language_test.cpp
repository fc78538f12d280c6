#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "app/startup.h"
#include "lang/language.h"
#include "app/options.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

using test::ReadFile;
using test::WriteFile;

class LanguageTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        responder_->PushButton(1);
        responder_->PushButton(uir::LANGUE_FR);
        ASSERT_EQ(StartUp(), 0);
        responder_->Clear();
    }
    std::string ItemName(int item) {
        std::string s;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_ITEM_NAME, s);
        return Utf8FromCp1252(s);
    }
    int Checked(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }
    std::vector<ui::ToolItemInfo> Toolbar() {
        std::vector<ui::ToolItemInfo> items;
        ui::GetToolbarItems(gToolbar, items);
        return items;
    }
    int MenuDimmed(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_DIMMED, v);
        return v;
    }
    void Choose(int item) { ui::SimulateMenuItem(menu, item); }
};

TEST_F(LanguageTest, SwitchingToGermanRelabelsMenusToolbarAndDataWindow) {
    Choose(uir::MENU_LANGUAGE_DE);
    struct Case {
        int item;
        const char* name;
    } cases[] = {
        {uir::MENU_FILE, "__Datei"},
        {uir::MENU_FILE_NEW, "__Neu"},
        {uir::MENU_FILE_OPEN, "__Öffnen ..."},
        {uir::MENU_FILE_SAVE, "Speic__hern ..."},
        {uir::MENU_FILE_EXIT, "__Beenden"},
        {uir::MENU_SETUP, "__Setup"},
        {uir::MENU_SETUP_MEASURE, "__Meßart ..."},
        {uir::MENU_EDIT_RENAME, "__Ändern Fenster"},
        {uir::MENU_OPTIONS_LANGUAGE, "__Sprache"},
        {uir::MENU_DISPLAY_ZOOMIN, "Verg__rößern"},
        {uir::MENU_WINDOW, "__Fenster"},
        {uir::MENU_WINDOW_CASCADE, "Ü__berlappend"},
        {uir::MENU_HELP_CONTENTS, "In__halt"},
        {uir::MENU_HELP_SUPPORT, "__Hilfe im Internet"},
        {uir::MENU_HELP, "__?"},         // keeps its name from the panel file
        {uir::MENU_EDIT_MIN, "Min"},     // untranslated
        {uir::MENU_LANGUAGE_FR, "__Français"},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemName(c.item), c.name) << c.name;
    EXPECT_EQ(ItemName(Info[0].menuItem), "Daten");
    std::string title;
    ui::GetPanelAttribute(Info[0].panel, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Daten");
    EXPECT_EQ(Checked(uir::MENU_LANGUAGE_DE), 1);
    EXPECT_EQ(Checked(uir::MENU_LANGUAGE_FR), 0);
    const auto items = Toolbar();
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(Utf8FromCp1252(items[0].tooltip), "Öffnen");
    EXPECT_EQ(Utf8FromCp1252(items[23].tooltip), "Vergrößern");
    EXPECT_EQ(Utf8FromCp1252(items[29].tooltip), "Hilfe");
    EXPECT_EQ(responder_->log().size(), 0u);
}

// The toolbar as the user sees it: its buttons' tips in order, separators between the groups.
// Each button issues a command of the menu bar and names it: its tip is the command's name
// without the mnemonic mark and the dots of a command that opens a dialog (Help opens the
// manual's contents). The buttons between two separators issue commands of one menu, and
// each shows a picture of its own.
TEST_F(LanguageTest, EachButtonIssuesTheCommandItNames) {
    Choose(uir::MENU_LANGUAGE_GB);
    const auto items = Toolbar();
    ASSERT_EQ(items.size(), 30u);
    const char* tips[30] = {"Open", "Save", "Run", "Stop", "Import MEM", "Print", nullptr, "Trigger", "Sorting-out",
                            "Scales", "Alarm", "Entry factor", nullptr, "Export to EXCEL", nullptr, "Functions setup",
                            nullptr, "Graticule", "Variation cursors", "Legend", "Information", nullptr, "Zoom Out",
                            "Zoom In", "Full screen", nullptr, "Cascade", "Tile", nullptr, "Help"};
    std::map<int, int> menuOf;   // command -> its menu
    for (int m : {uir::MENU_FILE, uir::MENU_SETUP, uir::MENU_EDIT, uir::MENU_OPTIONS, uir::MENU_DISPLAY,
                  uir::MENU_WINDOW, uir::MENU_HELP}) {
        std::vector<int> commands;
        ASSERT_EQ(ui::GetMenuItems(menu, m, commands), 0);
        for (int c : commands) menuOf[c] = m;
    }
    std::set<std::string> pictures;
    int groupMenu = 0;
    for (int i = 0; i < 30; ++i) {
        const auto& it = items[static_cast<std::size_t>(i)];
        if (!tips[i]) {
            EXPECT_EQ(it.kind, ui::TOOL_SEPARATOR) << i + 1;
            groupMenu = 0;
            continue;
        }
        EXPECT_EQ(it.kind, ui::TOOL_BUTTON) << i + 1;
        EXPECT_EQ(it.tooltip, tips[i]) << i + 1;
        ASSERT_EQ(menuOf.count(it.menuItem), 1u) << tips[i] << " issues no command of the menus";
        std::string name = ItemName(it.menuItem);
        if (const auto mark = name.find("__"); mark != std::string::npos) name.erase(mark, 2);
        if (name.size() > 4 && name.ends_with(" ...")) name.resize(name.size() - 4);
        EXPECT_EQ(it.menuItem == uir::MENU_HELP_CONTENTS ? "Help" : name, it.tooltip) << i + 1;
        if (groupMenu == 0) groupMenu = menuOf[it.menuItem];
        EXPECT_EQ(menuOf[it.menuItem], groupMenu) << tips[i] << " is in the group of another menu";
        EXPECT_TRUE(it.hasImage) << i + 1;
        EXPECT_TRUE(FileExists(it.imagePath)) << it.imagePath;
        EXPECT_TRUE(pictures.insert(std::filesystem::path(it.imagePath).filename().string()).second) << it.imagePath;
    }
    // Pressing a button runs its command: Run without a set-up asks for the set-up first and
    // remembers to start afterwards.
    ASSERT_EQ(ui::SimulateToolbarItem(gToolbar, 3), 0);
    EXPECT_EQ(lancement, 1);
}

TEST_F(LanguageTest, EachMissingImageShowsMessageTwoAndTheToolbarIsStillBuilt) {
    test::TempDir res;
    std::filesystem::copy(std::string(KELTA_BUILD_DIR) + "/toolbar", res.path() + "/toolbar");
    std::filesystem::copy_file(std::string(KELTA_BUILD_DIR) + "/kelta.uir", res.path() + "/kelta.uir");
    std::filesystem::remove(res.path() + "/toolbar/tri.bmp");
    std::filesystem::remove(res.path() + "/toolbar/help.bmp");
    SetResourceDirs({res.path()});
    Choose(uir::MENU_LANGUAGE_GB);
    ASSERT_EQ(responder_->log().size(), 2u);
    for (const auto& r : responder_->log()) {
        EXPECT_EQ(r.title, "Error n\xB0 -102");
        EXPECT_EQ(r.text, "Toolbar icon not found\n");
    }
    const auto items = Toolbar();
    ASSERT_EQ(items.size(), 30u);
    EXPECT_FALSE(items[8].hasImage);
    EXPECT_FALSE(items[29].hasImage);
    EXPECT_TRUE(items[7].hasImage);
}

TEST_F(LanguageTest, LanguageChangeCopiesTheManualOfTheLanguage) {
    std::filesystem::create_directories(Home() + "/help");
    WriteFile(Home() + "/help/KELTA_gb.pdf", "english manual");
    WriteFile(Home() + "/help/KELTA_fr.pdf", "manuel");
    // The toolbar images of the build, without its manuals.
    test::TempDir res;
    std::filesystem::copy(std::string(KELTA_BUILD_DIR) + "/toolbar", res.path() + "/toolbar");
    SetResourceDirs({Home(), res.path()});
    Choose(uir::MENU_LANGUAGE_GB);
    EXPECT_EQ(ReadFile(Home() + "/KELTA.pdf"), "english manual");
    Choose(uir::MENU_LANGUAGE_GB);  // again: relabelled and copied again
    EXPECT_EQ(ReadFile(Home() + "/KELTA.pdf"), "english manual");
    Choose(uir::MENU_LANGUAGE_IT);  // no Italian manual: no KELTA.pdf, no message
    EXPECT_FALSE(FileExists(Home() + "/KELTA.pdf"));
    EXPECT_EQ(responder_->log().size(), 0u);
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
}

// The manuals the build writes into help/ are what the language switch copies.
TEST_F(LanguageTest, LanguageChangeCopiesTheBuiltManual) {
    SetResourceDirs({Home(), KELTA_BUILD_DIR});
    for (const auto& [item, country] : std::vector<std::pair<int, std::string>>{
             {uir::MENU_LANGUAGE_DE, "de"}, {uir::MENU_LANGUAGE_IT, "it"}, {uir::MENU_LANGUAGE_FR, "fr"}}) {
        Choose(item);
        const std::string built = ReadFile(std::string(KELTA_BUILD_DIR) + "/help/KELTA_" + country + ".pdf");
        EXPECT_EQ(built.substr(0, 5), "%PDF-") << country;
        EXPECT_EQ(ReadFile(Home() + "/KELTA.pdf"), built) << country;
    }
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(LanguageTest, SaveSettingsOnExitToggles) {
    EXPECT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 1);
    Choose(uir::MENU_OPTIONS_SAVE);
    EXPECT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 0);
    Choose(uir::MENU_OPTIONS_SAVE);
    EXPECT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 1);
}

// A recording dims exactly the buttons of the commands it dims in the menus (the nine File,
// Setup and Options buttons that load, save or reconfigure); the Stop button ends it and every
// button is usable again.
TEST_F(LanguageTest, ARecordingDimsTheButtonsOfTheCommandsItLocks) {
    Acq.configState = 2;   // the default settings connect CH1
    Acq.interval = 1;
    Choose(uir::MENU_FILE_RUN);
    ASSERT_EQ(Acq.running, 1);
    int dimmed = 0, stop = 0;
    const auto items = Toolbar();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        if (it.kind != ui::TOOL_BUTTON) continue;
        EXPECT_EQ(it.dimmed, MenuDimmed(it.menuItem) == 1) << "button " << i + 1;
        dimmed += it.dimmed ? 1 : 0;
        if (it.menuItem == uir::MENU_FILE_STOP) stop = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(dimmed, 9);
    ASSERT_GT(stop, 0);
    ASSERT_EQ(ui::SimulateToolbarItem(gToolbar, stop), 0);
    EXPECT_EQ(Acq.running, 0);
    for (const auto& it : Toolbar()) EXPECT_FALSE(it.dimmed);
    EXPECT_EQ(responder_->log().size(), 0u);
}

}  // namespace
}  // namespace kelta
