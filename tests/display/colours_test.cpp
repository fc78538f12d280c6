// The Colours dialog: the entry list, the live preview in every window, OK, Quit, the close box
// and Default, and what each colour entry changes on screen.
#include "display/colours.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using uir::COLOURS_DEFAULT;
using uir::COLOURS_LIST;
using uir::COLOURS_OK;
using uir::COLOURS_PICKER;
using uir::COLOURS_QUIT;
using uir::GRAPH_GRAPH;

// Everything the ten colours show in the windows of the fixture.
struct Screen {
    // Each field holds a colour read back from the screen; which fields an entry may change is set
    // out in the case table further down.
    int channelCurve, derivedCurve;
    int channelArea, channelGrid, derivedArea, derivedGrid;
    int titleBar;                          // of the current window
    int channelCursor2, channelCursor3;    // a window without delta cursors
    int derivedCursor2, derivedCursor3;    // a window with them
    // The defaulted comparison compares all eleven fields, so a single EXPECT_EQ catches any
    // unexpected change.
    bool operator==(const Screen&) const = default;
};

// Colours are printed in hex to show them as RGB values in failure messages, and the stream is set
// back to decimal afterwards.
std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << std::hex << "{curves " << s.channelCurve << " " << s.derivedCurve << ", areas " << s.channelArea << " "
               << s.derivedArea << ", grids " << s.channelGrid << " " << s.derivedGrid << ", title " << s.titleBar
               << ", cursors " << s.channelCursor2 << " " << s.channelCursor3 << " " << s.derivedCursor2 << " "
               << s.derivedCursor3 << "}" << std::dec;
}

// On top of the main window with CH1's graph, the fixture draws five CH1 points and opens a sum
// window whose curve and delta cursors use the current colours.
class ColoursTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // ptx holds 0 to 4 and point[0] holds 0, 0.5, 1, 1.5 and 2.
        for (int i = 0; i < 5; ++i) {
            ptx[static_cast<std::size_t>(i)] = i;
            point[0][static_cast<std::size_t>(i)] = i * 0.5;
        }
        // Drawing the curve gives Mesure[0].plot a plot for the colour changes to act on.
        RedrawChannelCurve(0, 5);
        channel_ = Mesure[0].window;
        // A sum window: one derived curve, cursor 1 on its third point, delta cursors on.
        Ouvrir_graphe();
        // The new window is the last one opened, at index nbPanel - 1.
        derived_ = nbPanel - 1;
        XY[1].window = derived_;
        // The derived curve is drawn with color[4], the entry labelled "Function Curve".
        XY[1].plot = ui::PlotXY(Panel(derived_), GRAPH_GRAPH, ptx.get(), point[0].get(), 5, color[4]);
        // Cursor 1 sits on the third point, index 2.
        ui::SetCursorToPoint(Panel(derived_), GRAPH_GRAPH, 1, XY[1].plot, 2);
        // Three cursors make 2 and 3 the delta cursors, drawn with entries 7 and 8.
        ui::SetNumCursors(Panel(derived_), GRAPH_GRAPH, 3);
        ui::SetCursorColor(Panel(derived_), GRAPH_GRAPH, 2, color[7]);
        ui::SetCursorColor(Panel(derived_), GRAPH_GRAPH, 3, color[8]);
        // The channel window is current, so its title bar shows entry 6.
        grafic = channel_;
        ui::SetPanelAttribute(Panel(channel_), ui::ATTR_TITLEBAR_COLOR, color[6]);
    }

    // Maps a window index to its panel handle in Info.
    static int Panel(int w) { return Info[static_cast<std::size_t>(w)].panel; }

    // Now reads back every colour the ten entries can change; comparing two snapshots shows what a
    // step did.
    Screen Now() const {
        Screen s{};
        const int c = Panel(channel_), d = Panel(derived_);
        ui::GetPlotColor(c, GRAPH_GRAPH, Mesure[0].plot, s.channelCurve);
        ui::GetPlotColor(d, GRAPH_GRAPH, XY[1].plot, s.derivedCurve);
        ui::GetGraphColors(c, GRAPH_GRAPH, s.channelArea, s.channelGrid);
        ui::GetGraphColors(d, GRAPH_GRAPH, s.derivedArea, s.derivedGrid);
        ui::GetPanelAttribute(Panel(grafic), ui::ATTR_TITLEBAR_COLOR, s.titleBar);
        ui::GetCursorColor(c, GRAPH_GRAPH, 2, s.channelCursor2);
        ui::GetCursorColor(c, GRAPH_GRAPH, 3, s.channelCursor3);
        ui::GetCursorColor(d, GRAPH_GRAPH, 2, s.derivedCursor2);
        ui::GetCursorColor(d, GRAPH_GRAPH, 3, s.derivedCursor3);
        return s;
    }

    // Display > Colors, as the user chooses it.
    int Open() {
        EXPECT_EQ(ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_COLORS), 0);
        const int panel = ColoursPanel();
        EXPECT_GT(panel, 0);
        return panel;
    }
    // The user clicks an entry of the list, then picks a colour in the colour dialog.
    void Pick(int panel, int entry, int rgb) {
        // Clicking selects the entry, the queued colour answers the colour dialog, and committing
        // the picker opens that dialog.
        ASSERT_EQ(ui::SimulateListClick(panel, COLOURS_LIST, entry), 0);
        responder_->PushColor(rgb);
        ASSERT_EQ(ui::SimulateCommit(panel, COLOURS_PICKER), 0);
    }

    int channel_ = 0;
    int derived_ = 0;
};

TEST_F(ColoursTest, OpensOnTheFirstEntryWithTheTenEntriesNamedInTheLanguage) {
    const int panel = Open();
    EXPECT_EQ(test::PanelTitle(panel), "Colors");
    EXPECT_EQ(test::CtrlLabel(panel, COLOURS_QUIT), "Quit");
    EXPECT_EQ(test::CtrlLabel(panel, COLOURS_DEFAULT), "__Default");
    const std::vector<std::string> labels = test::ItemLabels(panel, COLOURS_LIST);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0], "Channel 1 Curve");
    EXPECT_EQ(labels[4], "Function Curve");
    EXPECT_EQ(labels[9], "Graticule");
    // Each item's value is its index into color.
    EXPECT_EQ(test::ItemValues(panel, COLOURS_LIST), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(test::CtrlValue(panel, COLOURS_LIST), 0);
    // Entry 0 is selected, so the picker shows color[0].
    EXPECT_EQ(test::CtrlValue(panel, COLOURS_PICKER), color[0]);
    // Choosing it again while it is open keeps the one dialog.
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_COLORS);
    EXPECT_EQ(ColoursPanel(), panel);
    ui::SimulateCommit(panel, COLOURS_QUIT);
}

TEST_F(ColoursTest, FrenchLabels) {
    // langue 0 gives the French labels.
    langue = 0;
    const int panel = Open();
    EXPECT_EQ(test::PanelTitle(panel), "Couleurs");
    EXPECT_EQ(test::CtrlLabel(panel, COLOURS_DEFAULT), "__D\xE9" "faut");
    EXPECT_EQ(test::ItemLabel(panel, COLOURS_LIST, 9), "R\xE9ticule");
    ui::SimulateCommit(panel, COLOURS_QUIT);
}

TEST_F(ColoursTest, ThePickerShowsTheChosenEntryAndAsksFromIt) {
    const int panel = Open();
    ASSERT_EQ(ui::SimulateListClick(panel, COLOURS_LIST, 5), 0);
    EXPECT_EQ(test::CtrlValue(panel, COLOURS_PICKER), color[5]);
    // -1 stands for a cancelled colour dialog.
    responder_->PushColor(-1);  // the colour dialog cancelled
    ui::SimulateCommit(panel, COLOURS_PICKER);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::ColorSelect);
    EXPECT_EQ(responder_->log()[0].color, color[5]);
    // After a cancel, colo still equals color, so nothing was previewed.
    EXPECT_EQ(colo, color);
    ui::SimulateCommit(panel, COLOURS_QUIT);
}

TEST_F(ColoursTest, QuitUndoesThePreviewOfChannelOne) {
    const int before = color[0];
    const Screen shown = Now();
    const int panel = Open();
    Pick(panel, 0, 0x123456);
    // The preview changes the screen at once, but color[0] keeps its value until OK.
    EXPECT_EQ(Now().channelCurve, 0x123456);  // shown at once
    EXPECT_EQ(color[0], before);
    // A reading drawn meanwhile keeps the colour shown.
    RedrawChannelCurve(0, 5);
    EXPECT_EQ(Now().channelCurve, 0x123456);
    ui::SimulateCommit(panel, COLOURS_QUIT);
    EXPECT_EQ(ColoursPanel(), 0);
    EXPECT_EQ(color[0], before);
    EXPECT_EQ(Now(), shown);
    // After Quit, a new drawing uses the kept colour again.
    RedrawChannelCurve(0, 5);
    EXPECT_EQ(Now().channelCurve, before);
    EXPECT_EQ(responder_->unexpected(), 0);
}

TEST_F(ColoursTest, TheCloseBoxUndoesThePreviewAsQuitDoes) {
    const Screen shown = Now();
    const std::array<int, 10> before = color;
    const int panel = Open();
    // Entries 5 and 9 change the area and grid of both windows.
    Pick(panel, 5, 0x202020);
    Pick(panel, 9, 0xFFFFFF);
    EXPECT_NE(Now(), shown);
    ASSERT_EQ(ui::SimulatePanelClose(panel), 0);
    EXPECT_EQ(ColoursPanel(), 0);
    EXPECT_EQ(color, before);
    EXPECT_EQ(Now(), shown);
}

TEST_F(ColoursTest, OkKeepsTheColourForLaterReadings) {
    const int panel = Open();
    Pick(panel, 0, 0x00C0C0);
    ui::SimulateCommit(panel, COLOURS_OK);
    EXPECT_EQ(ColoursPanel(), 0);
    // OK copies the preview into color and into Mesure[0].curveColor.
    EXPECT_EQ(color[0], 0x00C0C0);
    EXPECT_EQ(Mesure[0].curveColor, 0x00C0C0);
    // The next readings redraw the curve.
    ptx[5] = 5;
    RedrawChannelCurve(0, 6);
    EXPECT_EQ(Now().channelCurve, 0x00C0C0);
}

TEST_F(ColoursTest, DefaultThenQuitLeavesEverythingAsBefore) {
    // Colours of the user's own, shown everywhere.
    color = {0x101010, 0x202020, 0x303030, 0x404040, 0x505050, 0x606060, 0x707070, 0x808080, 0x909090, 0xA0A0A0};
    colo = color;
    // 10 applies every entry, so the user's colours are on screen before the dialog opens.
    Maj_couleurs(10);
    const Screen shown = Now();
    const std::array<int, 10> before = color;
    const int panel = Open();
    // Entry 9 is selected so the picker can be checked after Default.
    ASSERT_EQ(ui::SimulateListClick(panel, COLOURS_LIST, 9), 0);
    ASSERT_EQ(ui::SimulateCommit(panel, COLOURS_DEFAULT), 0);
    // Default fills the preview with colourDefaults, updates the picker and shows the defaults,
    // but color is left alone.
    EXPECT_EQ(colo, colourDefaults);
    EXPECT_EQ(test::CtrlValue(panel, COLOURS_PICKER), colourDefaults[9]);
    EXPECT_EQ(Now().channelCurve, colourDefaults[0]);
    EXPECT_EQ(Now().derivedArea, colourDefaults[5]);
    ui::SimulateCommit(panel, COLOURS_QUIT);
    EXPECT_EQ(color, before);
    EXPECT_EQ(Now(), shown);
}

TEST_F(ColoursTest, DefaultThenOkKeepsTheDefaults) {
    // A changed color[3] shows that OK after Default replaces every entry, down to
    // Mesure[3].curveColor.
    color[3] = 0x123123;
    const int panel = Open();
    ui::SimulateCommit(panel, COLOURS_DEFAULT);
    ui::SimulateCommit(panel, COLOURS_OK);
    EXPECT_EQ(color, colourDefaults);
    EXPECT_EQ(Mesure[3].curveColor, colourDefaults[3]);
}

TEST_F(ColoursTest, DeltaCursorColourWithoutDeltaCursorsChangesNothingShownThenServesLaterOnes) {
    // No window has delta cursors.
    ui::SetNumCursors(Panel(derived_), GRAPH_GRAPH, 1);
    const Screen shown = Now();
    const int panel = Open();
    Pick(panel, 8, 0x00AA00);
    EXPECT_EQ(Now(), shown);
    ui::SimulateCommit(panel, COLOURS_OK);
    EXPECT_EQ(color[8], 0x00AA00);  // what the delta cursors are drawn with when switched on
    // Delta cursors switched on afterwards, then the colour changed again: they follow it.
    ui::SetNumCursors(Panel(channel_), GRAPH_GRAPH, 3);
    const int again = Open();
    Pick(again, 8, 0x0000AA);
    Pick(again, 7, 0xAA0000);
    EXPECT_EQ(Now().channelCursor3, 0x0000AA);
    EXPECT_EQ(Now().channelCursor2, 0xAA0000);
    ui::SimulateCommit(again, COLOURS_QUIT);
    // After Quit they go back to the 0x00AA00 kept by the first OK.
    EXPECT_EQ(Now().channelCursor3, 0x00AA00);
    EXPECT_EQ(Now().channelCursor2, color[7]);
}

// What each entry changes, and nothing else.
TEST_F(ColoursTest, EachEntryChangesItsOwnPartOfTheScreen) {
    constexpr int kNew = 0x13579B;
    struct Case {
        int entry;
        // Pointers to members let each case name up to two Screen fields that must take the new
        // colour.
        int Screen::*changed;  // nullptr: nothing shown changes
        int Screen::*also;
    };
    const Case cases[] = {
        {0, &Screen::channelCurve, nullptr},
        {1, nullptr, nullptr},  // channels 2 to 4 have no window
        {2, nullptr, nullptr},
        {3, nullptr, nullptr},
        {4, &Screen::derivedCurve, nullptr},
        {5, &Screen::channelArea, &Screen::derivedArea},
        {6, &Screen::titleBar, nullptr},
        {7, &Screen::derivedCursor2, nullptr},
        {8, &Screen::derivedCursor3, nullptr},
        {9, &Screen::channelGrid, &Screen::derivedGrid},
    };
    for (const Case& c : cases) {
        // Each case starts from color on screen, so one case cannot carry into the next.
        colo = color;
        Maj_couleurs(10);
        Screen expected = Now();
        if (c.changed) expected.*c.changed = kNew;
        if (c.also) expected.*c.also = kNew;
        // Only this entry's preview value changes, and only this entry is applied.
        colo[static_cast<std::size_t>(c.entry)] = kNew;
        Maj_couleurs(c.entry);
        EXPECT_EQ(Now(), expected) << "entry " << c.entry;
    }
    // 10: every entry in turn.
    colo.fill(kNew);
    Maj_couleurs(10);
    const Screen all = Now();
    // The channel window has no delta cursors, so its cursor fields are taken from the result
    // itself.
    EXPECT_EQ(all, (Screen{kNew, kNew, kNew, kNew, kNew, kNew, kNew, all.channelCursor2, all.channelCursor3, kNew, kNew}));
    // Out of the table: nothing.
    colo = color;
    // -1 and 11 are outside 0 to 10 and change nothing shown.
    Maj_couleurs(-1);
    Maj_couleurs(11);
    EXPECT_EQ(Now(), all);
}

TEST_F(ColoursTest, DerivedCurveWithTheCursorOnNoPointTakesTheColourToo) {
    // -1 deletes every plot; the new plot leaves cursor 1 on no point.
    ui::DeleteGraphPlot(Panel(derived_), GRAPH_GRAPH, -1);
    XY[1].plot = ui::PlotXY(Panel(derived_), GRAPH_GRAPH, ptx.get(), point[0].get(), 5, color[4]);  // cursor on none
    colo = color;
    colo[4] = 0x445566;
    Maj_couleurs(4);
    EXPECT_EQ(Now().derivedCurve, 0x445566);
}

TEST_F(ColoursTest, NoCurrentWindowAndNoCurvesAreLeftAlone) {
    // No current window, no CH1 curve and no derived window.
    grafic = -1;
    Mesure[0].plot = -1;
    XY[1].window = 0;
    colo.fill(0x777777);
    Maj_couleurs(10);  // nothing to crash on; the graph windows still take 5, 7, 8 and 9
    int area = 0, grid = 0;
    // The channel graph still takes the area colour (5) and the grid colour (9).
    ui::GetGraphColors(Panel(channel_), GRAPH_GRAPH, area, grid);
    EXPECT_EQ(area, 0x777777);
    EXPECT_EQ(grid, 0x777777);
}

}  // namespace
}  // namespace kelta
