// The Edit menu: Min and Max, the free texts and the text-insertion dialog, Copy Window and
// Rename Window, with their refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/edit_menu.h"
#include "display/functions.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/clipboard.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using namespace uir;
using test::PanelTitle;

// Readings in the fixture's recording; every point has its tick equal to its index unless a test
// changes ptx.
constexpr int kPoints = 30;

// Channel 1's window (window 2) holds a recording of 30 points between 1 and 9 whose smallest
// value is at point 12 and largest at point 20; it is the current window.
class EditMenuTest : public test::MainWindowTest {
protected:
    // Values cycle through 5, 5.5 and 6 (i % 3 steps of 0.5), so overwriting points 12 and 20
    // gives a single minimum of 1 and a single maximum of 9.
    void SetUp() override {
        MainWindowTest::SetUp();
        for (int i = 0; i < kPoints; ++i) {
            ptx[i] = i;
            point[0][i] = 5.0 + (i % 3) * 0.5;
        }
        point[0][12] = 1.0;
        point[0][20] = 9.0;
        Acq.nbPoints = kPoints;
        RedrawChannelCurve(0, kPoints);
        // Picking window 2's entry in the Window menu makes it current, which every Edit item acts
        // on.
        ui::SimulateMenuItem(menu, Info[2].menuItem);
        ASSERT_EQ(grafic, 2);
    }
    // An open text-insert dialog is quit so that no test leaves it behind.
    void TearDown() override {
        if (TextInsertDialog() > 0) ui::SimulateCommit(TextInsertDialog(), INSERTEXT_QUIT);
        MainWindowTest::TearDown();
    }
    int Graph() { return Info[2].panel; }
    // Slot 0 is Min, 1 is Max, and 2 to 4 are texts 1 to 3, as the tests below use them.
    Annotation& Slot(int s) { return Info[2].texts[static_cast<std::size_t>(s)]; }
    // The text drawn for slot s: its position and text; false when it is not drawn.
    bool Drawn(int s, double& x, double& y, std::string& text) {
        // A slot counts as drawn only with a positive plot handle whose text the graph can still
        // return.
        return Slot(s).plot > 0 && ui::GetPlotText(Graph(), GRAPH_GRAPH, Slot(s).plot, x, y, text) == 0;
    }
    void Press(int control, int times = 1) {
        for (int i = 0; i < times; ++i) ui::SimulateCommit(TextInsertDialog(), control);
    }
    // The name of window w's entry in the Window menu, which Rename must update along with the
    // panel title.
    std::string EntryName(int w) {
        std::string s;
        ui::GetMenuBarAttribute(menu, Info[static_cast<std::size_t>(w)].menuItem, ui::ATTR_ITEM_NAME, s);
        return s;
    }
};

// For each case, the item opens the dialog preloaded with the mark's text, sets memo to its slot
// and draws the text on the extreme point at once. OK then closes the dialog and stores the
// position and text in the slot, and the drawing stays.
TEST_F(EditMenuTest, MinAndMaxMarkTheirPoint) {
    struct Case {
        int item, slot;
        const char* text;
        double x, y;
    } cases[] = {
        {MENU_EDIT_MIN, 0, "Min", 12, 1.0},
        {MENU_EDIT_MAX, 1, "Max", 20, 9.0},
    };
    for (const auto& c : cases) {
        ui::SimulateMenuItem(menu, c.item);
        const int p = TextInsertDialog();
        ASSERT_GT(p, 0) << c.text;
        EXPECT_EQ(PanelTitle(p), "Text insert");
        EXPECT_EQ(test::CtrlLabel(p, INSERTEXT_QUIT), "Quit");
        EXPECT_EQ(test::CtrlText(p, INSERTEXT_TEXT), c.text);
        EXPECT_EQ(memo, c.slot);
        double x = 0, y = 0;
        std::string text;
        ASSERT_TRUE(Drawn(c.slot, x, y, text)) << c.text;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(text, c.text);
        // OK keeps the position in the slot and the text on the graph.
        ui::SimulateCommit(p, INSERTEXT_OK);
        EXPECT_EQ(TextInsertDialog(), 0);
        EXPECT_EQ(Slot(c.slot).x, c.x);
        EXPECT_EQ(Slot(c.slot).y, c.y);
        EXPECT_EQ(Slot(c.slot).text, c.text);
        EXPECT_TRUE(Drawn(c.slot, x, y, text));
    }
    // Three plots means each mark was drawn once and the curve was kept.
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 3);  // the curve and the two marks
    EXPECT_TRUE(responder_->log().empty());
}

// Point 25 ties the minimum of 1, yet memx stays at 12, so the first occurrence wins.
TEST_F(EditMenuTest, AValueReachedTwiceIsMarkedWhereItIsFirstReached) {
    point[0][25] = 1.0;
    ui::SimulateMenuItem(menu, MENU_EDIT_MIN);
    EXPECT_EQ(memx, 12);
}

// Point 12 sits at tick 24 here, and the mark must use the tick from ptx, not the point index.
TEST_F(EditMenuTest, TheMarkStandsOnThePointsTick) {
    // Skipped high-speed readings: point i is drawn at tick 2i.
    for (int i = 0; i < kPoints; ++i) ptx[i] = 2 * i;
    RedrawChannelCurve(0, kPoints);
    ui::SimulateMenuItem(menu, MENU_EDIT_MIN);
    double x = 0, y = 0;
    std::string text;
    ASSERT_TRUE(Drawn(0, x, y, text));
    EXPECT_EQ(x, 24);
    EXPECT_EQ(y, 1.0);
}

// Text 1 is stored at (3, 4) and drawn, and cursor 1 is put on point 7. Opening Text 1 keeps its
// stored text but redraws it at the cursor, replacing the old plot; a plot count of 2 rules out a
// second copy.
TEST_F(EditMenuTest, ATextGoesWhereCursorOneStandsAndQuitRemovesIt) {
    // Text 1 was placed earlier and is shown.
    Slot(2).text = "earlier";
    Slot(2).x = 3, Slot(2).y = 4;
    Slot(2).plot = ui::PlotText(Graph(), GRAPH_GRAPH, 3, 4, "earlier", 0);
    ASSERT_EQ(ui::SetCursorToPoint(Graph(), GRAPH_GRAPH, 1, Mesure[0].plot, 7), 0);

    ui::SimulateMenuItem(menu, MENU_EDIT_TEXT1);
    ASSERT_GT(TextInsertDialog(), 0);
    EXPECT_EQ(memo, 2);
    EXPECT_EQ(test::CtrlText(TextInsertDialog(), INSERTEXT_TEXT), "earlier");
    double x = 0, y = 0;
    std::string text;
    ASSERT_TRUE(Drawn(2, x, y, text));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, point[0][7]);
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 2);  // moved, not doubled

    // Quit erases the drawing and zeroes the plot handle but keeps the slot's stored text and
    // position.
    ui::SimulateCommit(TextInsertDialog(), INSERTEXT_QUIT);
    EXPECT_EQ(TextInsertDialog(), 0);
    EXPECT_EQ(Slot(2).plot, 0);
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 1);  // only the curve
    EXPECT_EQ(Slot(2).text, "earlier");
    EXPECT_EQ(Slot(2).x, 3);
    EXPECT_EQ(Slot(2).y, 4);

    // The close box does the same.
    ui::SimulateMenuItem(menu, MENU_EDIT_TEXT3);
    ASSERT_GT(TextInsertDialog(), 0);
    // Text 3 has never been set, and its dialog opens with "text".
    EXPECT_EQ(test::CtrlText(TextInsertDialog(), INSERTEXT_TEXT), "text");
    ui::SimulatePanelClose(TextInsertDialog());
    EXPECT_EQ(TextInsertDialog(), 0);
    EXPECT_EQ(Slot(4).plot, 0);
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 1);
}

// Typing redraws the text at memx and memy straight away, while the slot keeps its old text until
// OK.
TEST_F(EditMenuTest, EditingTheTextRedrawsItAtOnceAndOKStoresIt) {
    ui::SimulateMenuItem(menu, MENU_EDIT_TEXT2);
    const int p = TextInsertDialog();
    ASSERT_GT(p, 0);
    const double x0 = memx, y0 = memy;
    ASSERT_EQ(ui::SimulateTyping(p, INSERTEXT_TEXT, "peak here"), 0);
    double x = 0, y = 0;
    std::string text;
    ASSERT_TRUE(Drawn(3, x, y, text));
    EXPECT_EQ(text, "peak here");
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    EXPECT_EQ(Slot(3).text, "text");  // not yet stored
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 2);
    ui::SimulateCommit(p, INSERTEXT_OK);
    EXPECT_EQ(Slot(3).text, "peak here");
    EXPECT_TRUE(Drawn(3, x, y, text));

    // A text longer than a slot holds is cut to 199 characters.
    ui::SimulateMenuItem(menu, MENU_EDIT_TEXT2);
    // 250 characters typed are stored as 199.
    ui::SimulateTyping(TextInsertDialog(), INSERTEXT_TEXT, std::string(250, 'w'));
    ui::SimulateCommit(TextInsertDialog(), INSERTEXT_OK);
    EXPECT_EQ(Slot(3).text, std::string(199, 'w'));
}

// With manual scales of Y 0..10 and X 0..100, the minimum set to 0 puts the mark at (12, 0).
TEST_F(EditMenuTest, TheArrowsStopAtTheEdgesOfTheVisibleRanges) {
    ui::SetAxisScaling(Graph(), GRAPH_GRAPH, ui::YAXIS, ui::VAL_MANUAL, 0, 10);
    ui::SetAxisScaling(Graph(), GRAPH_GRAPH, ui::XAXIS, ui::VAL_MANUAL, 0, 100);
    point[0][12] = 0.0;
    ui::SimulateMenuItem(menu, MENU_EDIT_MIN);
    ASSERT_GT(TextInsertDialog(), 0);
    ASSERT_EQ(memy, 0.0);
    ASSERT_EQ(memx, 12.0);
    // Up from 0 by 1 at each press until 10, the top; then nothing.
    for (int k = 1; k <= 10; ++k) {
        Press(INSERTEXT_UP);
        EXPECT_DOUBLE_EQ(memy, k);
    }
    Press(INSERTEXT_UP, 3);
    EXPECT_DOUBLE_EQ(memy, 10);
    double x = 0, y = 0;
    std::string text;
    ASSERT_TRUE(Drawn(0, x, y, text));
    EXPECT_DOUBLE_EQ(y, 10);
    EXPECT_EQ(text, "Min");
    Press(INSERTEXT_DOWN, 15);
    EXPECT_DOUBLE_EQ(memy, 0);
    // Right by 2 while more than 1 from the right edge; left likewise.
    Press(INSERTEXT_RIGHT, 44);
    EXPECT_DOUBLE_EQ(memx, 100);
    Press(INSERTEXT_RIGHT);
    EXPECT_DOUBLE_EQ(memx, 100);
    // 49 steps left from 100 reach 2. The next press, still more than 1 from the edge, lands on 0,
    // and the one after does nothing.
    Press(INSERTEXT_LEFT, 49);
    EXPECT_DOUBLE_EQ(memx, 2);
    Press(INSERTEXT_LEFT);
    EXPECT_DOUBLE_EQ(memx, 0);
    Press(INSERTEXT_LEFT);
    EXPECT_DOUBLE_EQ(memx, 0);
    ASSERT_TRUE(Drawn(0, x, y, text));
    EXPECT_DOUBLE_EQ(x, 0);
    // The arrows move the one drawn text rather than adding plots.
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 2);
    // Quit: the slot keeps the position it had.
    Press(INSERTEXT_QUIT);
    EXPECT_EQ(Slot(0).x, 0.0);
    EXPECT_EQ(Slot(0).y, 0.0);
}

// Each case makes its window current and sets the running flag and point count. Then all five
// marking items must open no dialog, show no popup and add no plot to window 2.
TEST_F(EditMenuTest, AnnotationsAreRefusedSilentlyWhereTheyCannotGo) {
    struct Case {
        const char* what;
        int window;
        int running;
        int points;
    } cases[] = {
        {"data window", 0, 0, kPoints},
        {"LCD window", 1, 0, kPoints},
        {"during a recording", 2, 1, kPoints},
        {"empty recording", 2, 0, 0},
    };
    for (const auto& c : cases) {
        ui::SimulateMenuItem(menu, Info[static_cast<std::size_t>(c.window)].menuItem);
        ASSERT_EQ(grafic, c.window);
        Acq.running = c.running;
        Acq.nbPoints = c.points;
        for (int item : {MENU_EDIT_MIN, MENU_EDIT_MAX, MENU_EDIT_TEXT1, MENU_EDIT_TEXT2, MENU_EDIT_TEXT3}) {
            ui::SimulateMenuItem(menu, item);
            EXPECT_EQ(TextInsertDialog(), 0) << c.what << " item " << item;
        }
    }
    Acq.running = 0;
    // Restores the fixture's state after the last case set it.
    Acq.nbPoints = kPoints;
    EXPECT_TRUE(responder_->log().empty());
    EXPECT_EQ(ui::GetPlotCount(Graph(), GRAPH_GRAPH), 1);
}

// Window w shows kind 1 (sum) of both channels. Min opens nothing there, while Text 1 opens and OK
// leaves slot 2 drawn, all without a popup.
TEST_F(EditMenuTest, ADerivedWindowTakesTextsButNoMinOrMax) {
    Mesure[1].port = 2;
    Maj_connexion();
    // Each comma expression sets the tick and both channel values of point i.
    for (int i = 0; i < kPoints; ++i) ptx[i] = i, point[0][i] = i, point[1][i] = 1;
    Acq.nbPoints = kPoints;
    Ouvrir_graphe();
    XY[1].window = nbPanel - 1;
    XY[1].src1 = 0, XY[1].src2 = 1;
    BuildDerivedCurve(1);
    const int w = XY[1].window;
    ui::SimulateMenuItem(menu, Info[static_cast<std::size_t>(w)].menuItem);
    ASSERT_EQ(grafic, w);
    ui::SimulateMenuItem(menu, MENU_EDIT_MIN);
    EXPECT_EQ(TextInsertDialog(), 0);
    ui::SimulateMenuItem(menu, MENU_EDIT_TEXT1);
    ASSERT_GT(TextInsertDialog(), 0);
    ui::SimulateCommit(TextInsertDialog(), INSERTEXT_OK);
    EXPECT_GT(Info[static_cast<std::size_t>(w)].texts[2].plot, 0);
    EXPECT_TRUE(responder_->log().empty());
}

// With no current window, each of the seven items must raise exactly one message popup with this
// title and text, and no dialog opens.
TEST_F(EditMenuTest, WithoutACurrentWindowEveryItemSaysSo) {
    grafic = -1;
    const int items[] = {MENU_EDIT_MIN,   MENU_EDIT_MAX,  MENU_EDIT_TEXT1, MENU_EDIT_TEXT2,
                         MENU_EDIT_TEXT3, MENU_EDIT_COPY, MENU_EDIT_RENAME};
    for (int item : items) ui::SimulateMenuItem(menu, item);
    ASSERT_EQ(responder_->log().size(), std::size(items));
    for (const auto& r : responder_->log()) {
        EXPECT_EQ(r.kind, ui::PopupKind::Message);
        EXPECT_EQ(r.title, "Error n\xB0 -104");
        EXPECT_EQ(r.text, "No graph selected\n");
    }
    EXPECT_EQ(TextInsertDialog(), 0);
}

// The 500 queued characters are cut to the prompt's maximum of 100, and both the panel title and
// the Window menu entry take the result.
TEST_F(EditMenuTest, RenameTakesAtMostAHundredCharacters) {
    responder_->PushText(std::string(500, 'r'));
    ui::SimulateMenuItem(menu, MENU_EDIT_RENAME);
    ASSERT_EQ(responder_->log().size(), 1u);
    const ui::PopupRequest& r = responder_->log()[0];
    EXPECT_EQ(r.kind, ui::PopupKind::Prompt);
    EXPECT_EQ(r.title, "Rename Window");
    // The prompt text is padded with spaces to 41 characters.
    EXPECT_EQ(r.text, "Enter a new title ....                   ");
    EXPECT_EQ(r.text.size(), 41u);
    EXPECT_EQ(r.maxLength, 100);
    EXPECT_EQ(PanelTitle(Graph()), std::string(100, 'r'));
    EXPECT_EQ(EntryName(2), std::string(100, 'r'));

    // The data window too; Cancel changes nothing.
    ui::SimulateMenuItem(menu, Info[0].menuItem);
    responder_->PushText("Readings");
    ui::SimulateMenuItem(menu, MENU_EDIT_RENAME);
    EXPECT_EQ(PanelTitle(Info[0].panel), "Readings");
    EXPECT_EQ(EntryName(0), "Readings");
    // Button 0 answers the prompt as Cancel, so the title stays "Readings".
    responder_->PushButton(0);
    ui::SimulateMenuItem(menu, MENU_EDIT_RENAME);
    EXPECT_EQ(PanelTitle(Info[0].panel), "Readings");
    EXPECT_EQ(responder_->unexpected(), 0);
}

// The LCD window is made current and the clipboard cleared; an empty clipboard fails to save.
// After Copy Window, the saved clipboard image must match the LCD panel's own image byte for byte
// and differ from the data panel's.
TEST_F(EditMenuTest, CopyWindowPutsThePictureOfTheLCDWindowOnTheClipboard) {
    test::TempDir dir;
    ui::SimulateMenuItem(menu, Info[1].menuItem);
    ASSERT_EQ(grafic, 1);
    ASSERT_EQ(ui::ClearClipboard(), 0);
    EXPECT_NE(ui::SaveClipboardImage(dir.File("empty.png")), 0);
    ui::SimulateMenuItem(menu, MENU_EDIT_COPY);
    ASSERT_EQ(ui::SaveClipboardImage(dir.File("copied.png")), 0);
    ASSERT_EQ(ui::SavePanelImage(Info[1].panel, dir.File("lcd.png")), 0);
    ASSERT_EQ(ui::SavePanelImage(Info[0].panel, dir.File("data.png")), 0);
    const std::string copied = test::ReadFile(dir.File("copied.png"));
    EXPECT_FALSE(copied.empty());
    EXPECT_EQ(copied, test::ReadFile(dir.File("lcd.png")));
    EXPECT_NE(copied, test::ReadFile(dir.File("data.png")));
    EXPECT_TRUE(responder_->log().empty());
}

}  // namespace
}  // namespace kelta
