/*
 * Tests for the whole program's start-up and exit, driven through StartUp, Sortir and the
 * simulated menus. A scripted responder answers each popup with the next pushed button and logs
 * every popup shown, so each test checks exactly what the user would have been asked. Every test
 * starts from a fresh home directory. The first start asks two questions and writes kelta.ini, and
 * later starts read that file back without asking. Restarting inside one test needs
 * test::DiscardProgramPanels and ResetRecords before StartUp is called again.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "app/settings.h"
#include "app/shutdown.h"
#include "app/options.h"
#include "display/windows.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

using test::ReadFile;

// The fixture adds a fresh start and readers for the main menu bar, through the global menu
// handle.
class StartupTest : public test::ProgramTest {
protected:
    // Starts the program on a fresh home, answering the first start's two popups.
    void StartFresh(int languageButton) {
        // Buttons are queued before StartUp because popups are answered in the order they appear:
        // the first popup gets 1 and the language popup gets the chosen button.
        responder_->PushButton(1);
        responder_->PushButton(languageButton);
        ASSERT_EQ(StartUp(), 0);
        // Clearing the log leaves the test only the popups raised after start-up.
        responder_->Clear();
    }
    std::string ItemName(int item) {
        std::string s;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_ITEM_NAME, s);
        return s;
    }
    int Checked(int item) {
        // The value starts at -1, so a failed read shows as neither ticked (1) nor unticked (0).
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }
};

TEST_F(StartupTest, WithoutThePanelFileOnlyTheFatalMessageIsShown) {
    // The only resource directory is the empty home, which holds no KELTA.UIR, so loading the
    // panels fails.
    SetResourceDirs({Home()});
    EXPECT_EQ(StartUp(), -1);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::Message);
    EXPECT_EQ(responder_->log()[0].title, "");
    EXPECT_EQ(responder_->log()[0].text, "FATAL RUNTIME ERROR\n\nFile KELTA.UIR not found !\n");
    // The failure comes before any panel is kept or any settings are written.
    EXPECT_EQ(FenPrinc.main, 0);
    EXPECT_FALSE(FileExists(Home() + "/kelta.ini"));
}

TEST_F(StartupTest, FirstStartComesUpInTheChosenLanguage) {
    // Forcing French shows that the first popup follows the system language until a language is
    // chosen.
    ui::OverrideSystemLanguage("fr");
    responder_->PushButton(1);
    responder_->PushButton(uir::LANGUE_DE);
    ASSERT_EQ(StartUp(), 0);
    ASSERT_EQ(responder_->log().size(), 2u);
    EXPECT_EQ(responder_->log()[0].title, "Erreur n\xB0 -100");  // the user's language until one is chosen
    EXPECT_EQ(responder_->log()[1].kind, ui::PopupKind::PanelCommit);
    // LANGUE_DE gives langue 2, and in the second-start test LANGUE_IT gives 4.
    EXPECT_EQ(langue, 2);
    EXPECT_EQ(titrePanel, "KELTA version 2.4");
    EXPECT_EQ(ItemName(uir::MENU_FILE), "__Datei");
    EXPECT_EQ(ItemName(Info[0].menuItem), "Daten");
    EXPECT_EQ(ItemName(Info[1].menuItem), "LCD");
    std::string title;
    ui::GetPanelAttribute(Info[0].panel, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Daten");
    EXPECT_TRUE(ui::IsPanelVisible(FenPrinc.main));
    EXPECT_FALSE(ui::IsPanelVisible(FenPrinc.splash));
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
    // The three windows are Info[0] (data), Info[1] (LCD) and Info[2] (CH1), so Mesure[0].window
    // is 2.
    EXPECT_EQ(nbPanel, 3);  // the default set-up connects CH1, which gets its window
    EXPECT_EQ(Mesure[0].window, 2);
    ui::GetPanelAttribute(Info[2].panel, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Kanal 1 : Vdc");
    EXPECT_EQ(Acq.capacity, 30000);
    EXPECT_EQ(ui::GetTrayIconMenuItems(tIcon), std::vector<std::string>{"Beenden"});
    // The second field of the first line is the saving flag; the saving-off test expects "1 0"
    // once it is unticked.
    EXPECT_EQ(ReadFile(Home() + "/kelta.ini").substr(0, 4), "1 1\n");
    std::vector<ui::ToolItemInfo> items;
    ui::GetToolbarItems(gToolbar, items);
    EXPECT_EQ(items.size(), 30u);
}

TEST_F(StartupTest, SecondStartAsksNothing) {
    StartFresh(uir::LANGUE_IT);
    // Panels and records are cleared so the second StartUp runs on the same home as a new process
    // would.
    test::DiscardProgramPanels();
    ResetRecords();
    ASSERT_EQ(StartUp(), 0);
    // No popup is shown because kelta.ini from the first start supplies the language.
    EXPECT_EQ(responder_->log().size(), 0u);
    EXPECT_EQ(langue, 4);
    EXPECT_EQ(Checked(uir::MENU_LANGUAGE_IT), 1);
}

TEST_F(StartupTest, QuitAsksAndYesEndsTheProgramWithSettingsSaved) {
    StartFresh(uir::LANGUE_GB);
    Acq.interval = 7;
    Acq.configState = 2;
    lancement = 1;
    // Yes is button 1 and the enter button; No is button 2 and the escape button.
    responder_->PushButton(1);  // Yes
    // Sortir is called as the main panel's callback with the close event.
    Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    const ui::PopupRequest& q = responder_->log()[0];
    EXPECT_EQ(q.title, "Quit");
    EXPECT_EQ(q.text, "Are you sure you want to quit KELTA ?\n");
    EXPECT_EQ(q.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(q.enterButton, 1);
    EXPECT_EQ(q.escapeButton, 2);
    // With Yes, the main panel, the data window and the toolbar are discarded and their handles
    // are set to 0.
    EXPECT_EQ(FenPrinc.main, 0);
    EXPECT_EQ(Info[0].panel, 0);
    EXPECT_EQ(gToolbar, 0);
    SettingsData d;
    ASSERT_TRUE(ParseSettings(ReadFile(Home() + "/kelta.ini"), d));
    // The interval set before quitting is found in the saved file.
    EXPECT_EQ(d.interval, 7);
}

TEST_F(StartupTest, QuitAnsweredNoLeavesTheProgramRunningUnconfigured) {
    StartFresh(uir::LANGUE_FR);
    Acq.configState = 2;
    lancement = 10;
    responder_->PushButton(2);  // Non
    Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].buttons, (std::vector<std::string>{"Oui", "Non"}));
    EXPECT_GT(FenPrinc.main, 0);
    EXPECT_TRUE(ui::IsPanelVisible(FenPrinc.main));
    // Answering No keeps the program running, but configState and lancement are both set back to
    // 0.
    EXPECT_EQ(Acq.configState, 0);
    EXPECT_EQ(lancement, 0);
}

TEST_F(StartupTest, WithSavingOffOnlyLineOneAndTheRecentFilesAreWritten) {
    StartFresh(uir::LANGUE_GB);
    const std::string before = ReadFile(Home() + "/kelta.ini");
    // The first start leaves saving ticked, so this call unticks it.
    Gestion_options(menu, uir::MENU_OPTIONS_SAVE, nullptr, FenPrinc.main);  // untick
    ASSERT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 0);
    Acq.interval = 9;                       // not written
    // A recent-file entry is kept in nom with its "__1 " menu prefix.
    nom[0] = "__1 " + Home() + "/a.dat";   // written
    responder_->PushButton(2);
    Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
    const std::string after = ReadFile(Home() + "/kelta.ini");
    EXPECT_EQ(after.substr(0, 4), "1 0\n");
    // marker is the index just past the "***" line; everything between the first line and the
    // marker must be unchanged, which shows the settings were not rewritten.
    const auto marker = before.find("***\n") + 4;
    EXPECT_EQ(after.substr(4, marker - 4), before.substr(4, marker - 4));
    // The recent-file list follows the marker as six lines: a.dat, then five empty ones.
    EXPECT_EQ(after.substr(marker), "__1 " + Home() + "/a.dat\n\n\n\n\n\n");

    // The next start reads saving off and keeps it off.
    test::DiscardProgramPanels();
    ResetRecords();
    ASSERT_EQ(StartUp(), 0);
    EXPECT_EQ(Checked(uir::MENU_OPTIONS_SAVE), 0);
    // The interval is 1 again because the 9 was never written.
    EXPECT_EQ(Acq.interval, 1);
    // The saved recent file comes back as a File menu item.
    EXPECT_GT(fichierMenu[0], 0);
}

TEST_F(StartupTest, TrayQuitAndFileExitBehaveLikeClosingTheWindow) {
    StartFresh(uir::LANGUE_GB);
    // Each route is answered No, so the program is still running for the next route.
    responder_->PushButton(2);
    ui::SimulateTrayMenuItem(tIcon, 1);
    responder_->PushButton(2);
    ui::SimulateMenuItem(menu, uir::MENU_FILE_EXIT);
    ASSERT_EQ(responder_->log().size(), 2u);
    for (const auto& r : responder_->log()) EXPECT_EQ(r.text, "Are you sure you want to quit KELTA ?\n");
}

TEST_F(StartupTest, MainWindowFocusReturnsToTheCurrentWindow) {
    StartFresh(uir::LANGUE_GB);
    // grafic 1 names Info[1], the LCD window, so focus goes there or to no panel.
    grafic = 1;
    Sortir(FenPrinc.main, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
    EXPECT_EQ(ui::GetActivePanel() == Info[1].panel || ui::GetActivePanel() == 0, true);
    // 12 is outside the window table; this only checks that the call returns.
    grafic = 12;  // out of the table: nothing happens
    Sortir(FenPrinc.main, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
}

TEST_F(StartupTest, ResizingTheMainWindowTilesItsWindowsAgain) {
    StartFresh(uir::LANGUE_GB);
    // Cascading first moves the windows out of their tiled places, so the resize has to tile them
    // again.
    ui::SimulateMenuItem(menu, uir::MENU_WINDOW_CASCADE);
    ASSERT_EQ(ui::SimulatePanelResize(FenPrinc.main, 500, 700), 0);
    int H = 0, W = 0;
    MainWindowSize(H, W);
    // The expected places come from the main window's size, 50 less in height; each window then
    // sits 70 lower, 5 further right, 25 shorter and 9 narrower than computed.
    Calcul_coordonnees_fenetre(W, H - 50);
    for (int i = 0; i < nbPanel; ++i) {
        const auto k = static_cast<std::size_t>(i);
        int t = 0, l = 0, h = 0, w = 0;
        GetWindowGeometry(Info[k].panel, t, l, h, w);
        EXPECT_EQ(t, top[k] + 70) << i;
        EXPECT_EQ(l, left[k] + 5) << i;
        EXPECT_EQ(h, haut[k] - 25) << i;
        EXPECT_EQ(w, larg[k] - 9) << i;
    }
}

}  // namespace
}  // namespace kelta
