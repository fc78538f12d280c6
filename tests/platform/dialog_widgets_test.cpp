// The colour picker control, the events of a list that reports its current row and of a text
// box, lines deleted from a text box, typing and pasting into one; and the colours a graph
// reports back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using namespace uir;

// One call seen by Spy: the control and event it was given, compared field by field through the
// defaulted equality.
struct Seen {
    int control;
    int event;
    bool operator==(const Seen&) const = default;
};
// Spy appends every call here. SetUp clears it, so each test sees only its own events.
std::vector<Seen> g_seen;

// Records the control and event and returns 0; the panel, the data pointer and the two trailing
// ints are ignored.
int Spy(int, int control, int event, void*, int, int) {
    g_seen.push_back({control, event});
    return 0;
}

class DialogWidgetTest : public test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
        // Both callback names are bound to Spy, so any control that names either one reports into
        // g_seen.
        RegisterCallback("Couleurs", Spy);
        RegisterCallback("Informations", Spy);
    }
    void TearDown() override {
        for (int p : panels_) DiscardPanel(p);
        // Events left queued by the discarded panels are processed while Spy is still registered,
        // before both callbacks are cleared.
        ProcessSystemEvents();
        RegisterCallback("Couleurs", static_cast<CtrlCallback>(nullptr));
        RegisterCallback("Informations", static_cast<CtrlCallback>(nullptr));
        PlatformTest::TearDown();
    }
    // Loads a top-level panel and installs it as a popup. Only panels that loaded are remembered,
    // for TearDown to discard.
    int Show(int id) {
        const int p = LoadPanel(0, "kelta.uir", id);
        EXPECT_GT(p, 0);
        if (p > 0) {
            panels_.push_back(p);
            InstallPopup(p);
        }
        return p;
    }
    // Reads a text box through its line calls, so tests compare the split lines rather than the
    // raw text.
    static std::vector<std::string> BoxLines(int panel, int control) {
        int n = 0;
        GetNumTextBoxLines(panel, control, n);
        std::vector<std::string> lines(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) GetTextBoxLine(panel, control, i, lines[static_cast<std::size_t>(i)]);
        return lines;
    }
    std::vector<int> panels_;
};

TEST_F(DialogWidgetTest, ColourPickerValueAndTheColourChosen) {
    const int p = Show(COLOURS);
    EXPECT_EQ(SetCtrlVal(p, COLOURS_PICKER, 0xFF8000), 0);
    int v = 0;
    EXPECT_EQ(GetCtrlVal(p, COLOURS_PICKER, v), 0);
    EXPECT_EQ(v, 0xFF8000);
    EXPECT_TRUE(g_seen.empty());  // the program's change raises no event

    // The responder answers the next colour dialog with 0x0080FF. Its log keeps the colour the
    // dialog opened with, which is the picker's current 0xFF8000.
    responder_->PushColor(0x0080FF);
    ASSERT_EQ(SimulateCommit(p, COLOURS_PICKER), 0);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, PopupKind::ColorSelect);
    EXPECT_EQ(responder_->log()[0].color, 0xFF8000);
    GetCtrlVal(p, COLOURS_PICKER, v);
    EXPECT_EQ(v, 0x0080FF);
    // The user's choice raises exactly one value-changed event, unlike SetCtrlVal above.
    EXPECT_EQ(g_seen, (std::vector<Seen>{{COLOURS_PICKER, EVENT_VAL_CHANGED}}));

    // Cancelled, or the same colour again: nothing changes, no event.
    responder_->PushColor(-1);
    SimulateCommit(p, COLOURS_PICKER);
    responder_->PushColor(0x0080FF);
    SimulateCommit(p, COLOURS_PICKER);
    GetCtrlVal(p, COLOURS_PICKER, v);
    EXPECT_EQ(v, 0x0080FF);
    // Both dialogs opened, which makes three log entries, but neither changed the value or raised
    // an event.
    EXPECT_EQ(g_seen.size(), 1u);

    // A dimmed picker takes no click.
    SetCtrlAttribute(p, COLOURS_PICKER, ATTR_DIMMED, 1);
    SimulateCommit(p, COLOURS_PICKER);
    // Still three entries: no dialog opened for the dimmed picker.
    EXPECT_EQ(responder_->log().size(), 3u);
}

TEST_F(DialogWidgetTest, AListWithValueEventsReportsTheUsersMovesOnly) {
    const int p = Show(COLOURS);
    // Ten items are inserted, the current row is set to 3 and the first item is deleted; none of
    // these changes made by the program raises an event.
    for (int i = 0; i < 10; ++i) InsertListItem(p, COLOURS_LIST, -1, "entry " + std::to_string(i), i);
    SetCtrlIndex(p, COLOURS_LIST, 3);
    DeleteListItem(p, COLOURS_LIST, 0, 1);
    EXPECT_TRUE(g_seen.empty());
    // A click on row 6 raises value-changed and then commit, in that order.
    SimulateListClick(p, COLOURS_LIST, 6);
    EXPECT_EQ(g_seen, (std::vector<Seen>{{COLOURS_LIST, EVENT_VAL_CHANGED}, {COLOURS_LIST, EVENT_COMMIT}}));
}

TEST_F(DialogWidgetTest, DeletingTextBoxLines) {
    const int p = Show(INFORMATION);
    // Each case gives the first line and the count to delete (-1 means to the end), the lines
    // expected to remain, and the return value.
    struct Case {
        int first, count;
        std::vector<std::string> left;
        int result;
    } cases[] = {
        {2, -1, {"a", "b"}, 0},
        {0, 1, {"b", "c", "d"}, 0},
        {1, 2, {"a", "d"}, 0},
        {3, 5, {"a", "b", "c"}, 0},
        {0, -1, {}, 0},
        {4, 1, {"a", "b", "c", "d"}, kUiBadIndex},
        {-1, 1, {"a", "b", "c", "d"}, kUiBadIndex},
    };
    // Worked example on a, b, c, d: first 3 with count 5 deletes only d, because the count stops
    // at the last line. First 4, one past the last line, gives kUiBadIndex and leaves all four
    // lines.
    for (const Case& c : cases) {
        ResetTextBox(p, INFORMATION_TEXT, "a\nb\nc\nd");
        EXPECT_EQ(DeleteTextBoxLines(p, INFORMATION_TEXT, c.first, c.count), c.result) << c.first << "," << c.count;
        EXPECT_EQ(BoxLines(p, INFORMATION_TEXT), c.left) << c.first << "," << c.count;
    }
    std::string text;
    ResetTextBox(p, INFORMATION_TEXT, "a\nb\nc");
    DeleteTextBoxLines(p, INFORMATION_TEXT, 1, -1);
    GetCtrlVal(p, INFORMATION_TEXT, text);
    EXPECT_EQ(text, "a");  // no line end left behind
    EXPECT_TRUE(g_seen.empty());
    // The OK button is not a text box, so the call is refused with kUiBadValue.
    EXPECT_EQ(DeleteTextBoxLines(p, INFORMATION_OK, 0, 1), kUiBadValue);
}

TEST_F(DialogWidgetTest, TypingAndPastingIntoATextBox) {
    const int p = Show(INFORMATION);
    SetCtrlVal(p, INFORMATION_TEXT, "old");
    EXPECT_TRUE(g_seen.empty());
    // Five characters are typed: a, b, a newline, c and the byte 0xE9.
    ASSERT_EQ(SimulateTyping(p, INFORMATION_TEXT, "ab\nc\xE9"), 0);
    std::string text;
    GetCtrlVal(p, INFORMATION_TEXT, text);
    EXPECT_EQ(text, "ab\nc\xE9");
    EXPECT_EQ(g_seen.size(), 5u);  // one event per key
    for (const Seen& s : g_seen) EXPECT_EQ(s, (Seen{INFORMATION_TEXT, EVENT_VAL_CHANGED}));
    g_seen.clear();
    ASSERT_EQ(SimulatePaste(p, INFORMATION_TEXT, "\npasted \xB0"), 0);
    GetCtrlVal(p, INFORMATION_TEXT, text);
    EXPECT_EQ(text, "ab\nc\xE9\npasted \xB0");
    // The nine-character paste raises a single event, where typing raised one per character.
    EXPECT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(SimulatePaste(p, INFORMATION_OK, "x"), kUiBadValue);
}

TEST_F(DialogWidgetTest, GraphColoursReadBack) {
    // Loaded directly rather than through Show, but pushed onto panels_ so TearDown still discards
    // it.
    const int p = LoadPanel(0, "kelta.uir", GRAPH);
    ASSERT_GT(p, 0);
    panels_.push_back(p);
    const int x[2] = {0, 1};
    const double y[2] = {0, 1};
    // PlotXY and PlotText return handles, which are used below to read each item's colour.
    const int curve = PlotXY(p, GRAPH_GRAPH, x, y, 2, 0x112233);
    const int text = PlotText(p, GRAPH_GRAPH, 0, 0, "t", 0x445566);
    int c = 0;
    EXPECT_EQ(GetPlotColor(p, GRAPH_GRAPH, curve, c), 0);
    EXPECT_EQ(c, 0x112233);
    SetPlotColor(p, GRAPH_GRAPH, curve, 0xABCDEF);
    GetPlotColor(p, GRAPH_GRAPH, curve, c);
    EXPECT_EQ(c, 0xABCDEF);
    GetPlotColor(p, GRAPH_GRAPH, text, c);
    EXPECT_EQ(c, 0x445566);
    // 999 names no item on this graph, so the lookup gives kUiBadIndex.
    EXPECT_EQ(GetPlotColor(p, GRAPH_GRAPH, 999, c), kUiBadIndex);
    SetGraphColors(p, GRAPH_GRAPH, 0xC0C0C0, 0x000080);
    int area = 0, grid = 0;
    EXPECT_EQ(GetGraphColors(p, GRAPH_GRAPH, area, grid), 0);
    EXPECT_EQ(area, 0xC0C0C0);
    EXPECT_EQ(grid, 0x000080);
    SetCursorColor(p, GRAPH_GRAPH, 3, 0xFF0000);
    EXPECT_EQ(GetCursorColor(p, GRAPH_GRAPH, 3, c), 0);
    EXPECT_EQ(c, 0xFF0000);
    // Cursor 3 was accepted, while cursor 4 is refused with kUiBadIndex.
    EXPECT_EQ(GetCursorColor(p, GRAPH_GRAPH, 4, c), kUiBadIndex);
}

}  // namespace
}  // namespace kelta::ui
