// The started program reaches the spreadsheet panel through Options > Export to EXCEL and the
// toolbar, prints through File > Print and the toolbar, and closes with the panel run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/records.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/printing.h"
#include "files/toolbar.h"
#include "platform/popups.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

using namespace uir;

// Position (from 1) of a menu item's toolbar button.
int ToolbarPosition(int menuItem) {
    // Linear scan of kToolbar; a match at index 2 returns 3, and 0 means the menu item has no
    // toolbar button.
    for (int i = 0; i < kToolbarItems; ++i)
        if (kToolbar[static_cast<std::size_t>(i)].menuItem == menuItem) return i + 1;
    return 0;
}

class ExportMenuTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Answers queued before StartUp are consumed by its popups in order, so start-up runs
        // without waiting on input.
        responder_->PushButton(1);
        responder_->PushButton(LANGUE_GB);
        ASSERT_EQ(StartUp(), 0);
        // Emptying the log here means tests that check it see only popups raised by the test
        // itself.
        responder_->Clear();
        // One channel on port 1 with one stored point gives export and print real data to work on.
        Mesure[0].port = 1;
        RebuildChannelWindows();
        AppendDataRow(0, "    1 29-02-2012 10:00:00 +1.2345    ", true);
        ptx[0] = 0, point[0][0] = 1.2345;
        Acq.nbPoints = 1;
    }
    void TearDown() override {
        SetPrinters(PrinterSetting::System);
        // A print panel left open by a failed test is closed before the program shuts down.
        if (PrintPanel() > 0) ui::SimulateCommit(PrintPanel(), PRINT_QUIT);
        ProgramTest::TearDown();
    }
};

TEST_F(ExportMenuTest, OptionsExportToExcelShowsThePanelLoadedAtStartUp) {
    const int p = FenPrinc.excel;
    ASSERT_GT(p, 0);
    EXPECT_FALSE(ui::IsPanelVisible(p));
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_OPTIONS_EXCEL), 0);
    // The same handle shows that the menu reuses the panel loaded at start-up rather than loading
    // another.
    EXPECT_EQ(FenPrinc.excel, p);
    EXPECT_TRUE(ui::IsPanelVisible(p));
    EXPECT_EQ(test::CtrlText(p, EXCEL_WORKDIR), directory);  // the default working directory
    EXPECT_EQ(test::CtrlText(p, EXCEL_SHEET), "kelta01.xlsx");
    // The run must come before the export for the workbook file to be written.
    ui::SimulateCommit(p, EXCEL_RUN);
    ui::SimulateCommit(p, EXCEL_EXPORT);
    EXPECT_TRUE(FileExists(JoinPath(directory, "kelta01.xlsx")));
    ui::SimulateCommit(p, EXCEL_QUIT);
    EXPECT_FALSE(ui::IsPanelVisible(p));

    // The toolbar's button does what the menu item does.
    ASSERT_EQ(ui::SimulateToolbarItem(gToolbar, ToolbarPosition(MENU_OPTIONS_EXCEL)), 0);
    EXPECT_TRUE(ui::IsPanelVisible(p));
    // After one export the proposed sheet name moves from kelta01 to kelta02.
    EXPECT_EQ(test::CtrlText(p, EXCEL_SHEET), "kelta02.xlsx");
    EXPECT_TRUE(responder_->log().empty());
}

TEST_F(ExportMenuTest, PanelFollowsTheLanguage) {
    ui::SimulateMenuItem(menu, MENU_OPTIONS_EXCEL);
    // The language is switched while the panel is open, so its existing labels must be reloaded.
    ui::SimulateMenuItem(menu, MENU_LANGUAGE_FR);
    EXPECT_EQ(test::PanelTitle(FenPrinc.excel), "Exporter vers EXCEL");
    EXPECT_EQ(test::CtrlLabel(FenPrinc.excel, EXCEL_RUN), "__Lancer");
    EXPECT_EQ(test::CtrlLabel(FenPrinc.excel, EXCEL_BROWSE), "Parcourir");
}

TEST_F(ExportMenuTest, ToolbarPrintsTheCurrentWindow) {
    test::TempDir dir;
    // Printing goes to a PDF in a temporary directory, so the test can check that the output file
    // exists.
    SetPrinters(PrinterSetting::StandIn, dir.File("printer.pdf"));
    ui::SimulateMenuItem(menu, Info[0].menuItem);
    ASSERT_EQ(grafic, 0);
    ASSERT_EQ(ui::SimulateToolbarItem(gToolbar, ToolbarPosition(MENU_FILE_PRINT)), 0);
    ASSERT_GT(PrintPanel(), 0);
    ui::SimulateCommit(PrintPanel(), PRINT_OK);
    EXPECT_TRUE(FileExists(dir.File("printer.pdf")));
}

TEST_F(ExportMenuTest, ClosingAfterRunAsksOnlyTheQuitQuestion) {
    ui::SimulateMenuItem(menu, MENU_OPTIONS_EXCEL);
    ui::SimulateCommit(FenPrinc.excel, EXCEL_RUN);
    ASSERT_EQ(Excel.running, 1);
    // The queued button answers the single quit question that closing raises.
    responder_->PushButton(1);
    Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0);
    ASSERT_EQ(responder_->log().size(), 1u);  // no message 17: no workbook was open
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::Generic);
    // Closing the main window also releases the spreadsheet panel and resets its handle to 0.
    EXPECT_EQ(FenPrinc.excel, 0);
}

}  // namespace
}  // namespace kelta
