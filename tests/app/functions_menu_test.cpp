// The started program reaches the Functions dialog through Options > Functions setup, and the
// Edit menu through its items.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "app/startup.h"
#include "display/edit_menu.h"
#include "display/functions.h"
#include "display/windows.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

using namespace uir;

// Starts the program in English with channels on ports 1 and 2 and five points, so tests have two
// data windows and curves to combine.
class MenusTest : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // These buttons answer, in order, the start-up message and the language question; Clear
        // then drops their log entries.
        responder_->PushButton(1);
        responder_->PushButton(LANGUE_GB);
        ASSERT_EQ(StartUp(), 0);
        responder_->Clear();
        Mesure[0].port = 1;
        Mesure[1].port = 2;
        RebuildChannelWindows();
        // ptx is 0..4, channel 1 equals the index and channel 2 is ten times it, e.g. point 4 is
        // (4, 40).
        for (int i = 0; i < 5; ++i) ptx[i] = i, point[0][i] = i, point[1][i] = 10 * i;
        Acq.nbPoints = 5;
    }
    void TearDown() override {
        // Dialogs left open by a failing test are quit before the base teardown.
        if (FunctionsDialog() > 0) ui::SimulateCommit(FunctionsDialog(), FONCTION_QUIT);
        if (TextInsertDialog() > 0) ui::SimulateCommit(TextInsertDialog(), INSERTEXT_QUIT);
        ProgramTest::TearDown();
    }
};

TEST_F(MenusTest, OptionsFunctionsOpensTheDialogAndItsOKShowsTheCurve) {
    // Counted first, so the curve window must be exactly one more panel, numbered by the old
    // count.
    const int windows = nbPanel;
    ASSERT_EQ(ui::SimulateMenuItem(menu, MENU_OPTIONS_FUNCTIONS), 0);
    const int p = FunctionsDialog();
    ASSERT_GT(p, 0);
    EXPECT_EQ(test::PanelTitle(p), "Functions setup");
    test::PickItem(p, FONCTION_KIND, 3);
    test::PickItem(p, FONCTION_SOURCE1, 1);
    // First source 1 and second source 0 give the title "CH2(Vdc) x CH1(Vdc)".
    test::PickItem(p, FONCTION_SOURCE2, 0);
    ui::SimulateCommit(p, FONCTION_OK);
    EXPECT_EQ(FunctionsDialog(), 0);
    ASSERT_EQ(nbPanel, windows + 1);
    EXPECT_EQ(XY[3].window, windows);
    EXPECT_EQ(XY[3].title, "CH2(Vdc) x CH1(Vdc)");
    EXPECT_TRUE(responder_->log().empty());
}

TEST_F(MenusTest, TheEditMenuActsOnTheCurrentWindow) {
    // Choosing a window's menu item makes it current in grafic.
    ui::SimulateMenuItem(menu, Info[static_cast<std::size_t>(Mesure[1].window)].menuItem);
    ASSERT_EQ(grafic, Mesure[1].window);
    ui::SimulateMenuItem(menu, MENU_EDIT_MAX);
    ASSERT_GT(TextInsertDialog(), 0);
    // The text lands at the maximum of channel 2: x = ptx[4] = 4, y = 10 * 4 = 40.
    ui::SimulateCommit(TextInsertDialog(), INSERTEXT_OK);
    EXPECT_EQ(Info[static_cast<std::size_t>(grafic)].texts[1].x, 4);
    EXPECT_EQ(Info[static_cast<std::size_t>(grafic)].texts[1].y, 40);

    // Pushed text answers the rename prompt.
    responder_->PushText("Current");
    ui::SimulateMenuItem(menu, MENU_EDIT_RENAME);
    EXPECT_EQ(test::PanelTitle(Info[static_cast<std::size_t>(grafic)].panel), "Current");
}

}  // namespace
}  // namespace kelta
