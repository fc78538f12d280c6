// What a user does, through the real widgets: menu items and their check marks, buttons, list
// rows and typed fields. A dimmed target does nothing, as for a user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/popups.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using namespace uir;

// Fixture for the user-action tests; it records loaded panels for TearDown as UiTest does, and it
// can also build panels from inline Designer XML.
class UserActionTest : public test::PlatformTest {
protected:
    // Besides discarding panels, it clears every callback name these tests register, so a spy
    // cannot be reached from a later test even when an assertion ended this one early.
    void TearDown() override {
        for (int p : panels_) DiscardPanel(p);
        ProcessSystemEvents();
        for (const char* name : {"Gestion_options", "Gestion_parametre"}) RegisterCallback(name, static_cast<MenuCallback>(nullptr));
        for (const char* name : {"IndexTableau", "FieldSpy"}) RegisterCallback(name, static_cast<CtrlCallback>(nullptr));
        PlatformTest::TearDown();
    }
    // Loads form id from kelta.uir under parent and records a valid handle for TearDown.
    int Load(int parent, int id) {
        const int p = LoadPanel(parent, "kelta.uir", id);
        EXPECT_GT(p, 0) << "panel " << id;
        if (p > 0) panels_.push_back(p);
        return p;
    }
    // A panel of form formId built from Designer XML (widgets no form of kelta.uir has yet).
    int LoadXml(int parent, int formId, const std::string& xml) {
        // The buffer reads from bytes, which outlives it because the form is fully loaded within
        // this call.
        QByteArray bytes = QByteArray::fromStdString(xml);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The XML's widgets are named after the form's control identifiers, and its string
        // callback property names a callback registered with RegisterCallback.
        const int p = detail::LoadPanelFromForm(parent, formId, buffer);
        EXPECT_GT(p, 0);
        if (p > 0) panels_.push_back(p);
        return p;
    }
    // Returns the panel's top-level window found by its kelta_panel property, or null if none
    // matches or that window is not a QMainWindow.
    static QMainWindow* WindowOf(int panel) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->property("kelta_panel").toInt() == panel) return qobject_cast<QMainWindow*>(w);
        return nullptr;
    }
    std::vector<int> panels_;
};

// ---- check marks ------------------------------------------------------------------------------

int g_markSeen = -1;  // the mark the callback found
// Calls made to the menu callbacks in this file; each test resets it before acting.
int g_menuCalls = 0;

// Options ▸ Save settings on exit: the callback flips the mark.
void FlipMark(int bar, int item, void*, int) {
    ++g_menuCalls;
    // Reads the mark before changing it, so the test can check that the callback saw the mark as
    // it was before the click and not one Qt had already toggled.
    GetMenuBarAttribute(bar, item, ATTR_CHECKED, g_markSeen);
    SetMenuBarAttribute(bar, item, ATTR_CHECKED, g_markSeen ? 0 : 1);
}

// Setup ▸ Absolute / Relative time: the chosen one is ticked unless it already is, the other
// one unticked with it.
void ChooseTime(int bar, int item, void*, int) {
    ++g_menuCalls;
    GetMenuBarAttribute(bar, item, ATTR_CHECKED, g_markSeen);
    // Choosing the option that is already ticked changes nothing, so one of the two always stays
    // ticked.
    if (g_markSeen) return;
    SetMenuBarAttribute(bar, item, ATTR_CHECKED, 1);
    // Unticks the other time option, so absolute and relative are never both ticked.
    SetMenuBarAttribute(bar, item == MENU_SETUP_ABSTIME ? MENU_SETUP_RELTIME : MENU_SETUP_ABSTIME, ATTR_CHECKED, 0);
}

// Each case sets all three marks, triggers one action as a click would, then checks the mark the
// callback saw and all three marks afterwards.
TEST_F(UserActionTest, AClickOnACheckableItemLeavesTheMarkToTheProgram) {
    RegisterCallback("Gestion_options", FlipMark);
    RegisterCallback("Gestion_parametre", ChooseTime);
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    QMainWindow* window = WindowOf(main);
    ASSERT_NE(window, nullptr);
    // Reads an item's mark; -1 remains if the read fails.
    const auto mark = [&](int item) {
        int v = -1;
        GetMenuBarAttribute(bar, item, ATTR_CHECKED, v);
        return v;
    };
    struct Case {
        const char* action;  // the QAction the user clicks
        int item;
        int saveBefore, absBefore, relBefore;
        int markSeen;        // what the callback must find: the mark before the click
        int saveAfter, absAfter, relAfter;
    } cases[] = {
        {"MENU_OPTIONS_SAVE", MENU_OPTIONS_SAVE, 1, 1, 0, 1, 0, 1, 0},    // can be unticked
        {"MENU_OPTIONS_SAVE", MENU_OPTIONS_SAVE, 0, 1, 0, 0, 1, 1, 0},
        {"MENU_SETUP_RELTIME", MENU_SETUP_RELTIME, 1, 1, 0, 0, 1, 0, 1},  // never both ticked
        {"MENU_SETUP_ABSTIME", MENU_SETUP_ABSTIME, 1, 0, 1, 0, 1, 1, 0},
        {"MENU_SETUP_ABSTIME", MENU_SETUP_ABSTIME, 1, 1, 0, 1, 1, 1, 0},  // already ticked: stays
    };
    // In the first case, save starts ticked (1), so the callback sees 1 and sets 0, and the menu
    // must then show it unticked.
    for (const auto& c : cases) {
        SetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, c.saveBefore);
        SetMenuBarAttribute(bar, MENU_SETUP_ABSTIME, ATTR_CHECKED, c.absBefore);
        SetMenuBarAttribute(bar, MENU_SETUP_RELTIME, ATTR_CHECKED, c.relBefore);
        // Each action is found by its object name, which is the item identifier's name.
        auto* action = window->findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        g_menuCalls = 0;
        g_markSeen = -1;
        action->trigger();  // what a click in the open menu does
        EXPECT_EQ(g_menuCalls, 1) << c.action;
        EXPECT_EQ(g_markSeen, c.markSeen) << c.action;
        EXPECT_EQ(mark(MENU_OPTIONS_SAVE), c.saveAfter) << c.action;
        EXPECT_EQ(mark(MENU_SETUP_ABSTIME), c.absAfter) << c.action;
        EXPECT_EQ(mark(MENU_SETUP_RELTIME), c.relAfter) << c.action;
        EXPECT_EQ(action->isChecked(), mark(c.item) == 1) << c.action;  // what the menu shows
    }
    // The test entry point takes the same path.
    SetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, 1);
    // SimulateMenuItem gives the same result as a click: the mark goes from 1 to 0.
    ASSERT_EQ(SimulateMenuItem(bar, MENU_OPTIONS_SAVE), 0);
    EXPECT_EQ(mark(MENU_OPTIONS_SAVE), 0);
}

// ---- menu items -------------------------------------------------------------------------------

void CountCall(int, int, void*, int) { ++g_menuCalls; }

// A dimmed or hidden item, or an item inside a dimmed menu, is skipped silently: SimulateMenuItem
// still returns 0 but no callback runs.
TEST_F(UserActionTest, ADimmedOrHiddenMenuItemCannotBeChosen) {
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    // -1 appends the spy item to the Options menu.
    const int item = NewMenuItem(bar, MENU_OPTIONS, "Spy", -1, CountCall, nullptr);
    ASSERT_GT(item, 0);
    struct Case {
        const char* name;
        int itemDimmed, itemVisible, menuDimmed, calls;
    } cases[] = {
        {"plain", 0, 1, 0, 1},
        {"dimmed item", 1, 1, 0, 0},
        {"hidden item", 0, 0, 0, 0},
        {"dimmed menu", 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SetMenuBarAttribute(bar, item, ATTR_DIMMED, c.itemDimmed);
        SetMenuBarAttribute(bar, item, ATTR_VISIBLE, c.itemVisible);
        SetMenuBarAttribute(bar, MENU_OPTIONS, ATTR_DIMMED, c.menuDimmed);
        g_menuCalls = 0;
        EXPECT_EQ(SimulateMenuItem(bar, item), 0) << c.name;
        EXPECT_EQ(g_menuCalls, c.calls) << c.name;
    }
    EXPECT_EQ(SimulateMenuItem(bar, MENU_OPTIONS), 0);  // a menu: no command
    // An id that is not an item of the bar is an error, unlike a blocked item.
    EXPECT_EQ(SimulateMenuItem(bar, 99999999), kUiBadControl);
}

// The callback runs exactly once and the mark goes from 1 to 0; if the button also toggled the
// checkable action itself, the mark would end up back at 1.
TEST_F(UserActionTest, AToolbarButtonOfACheckableItemIssuesItOnce) {
    RegisterCallback("Gestion_options", FlipMark);
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    const int tb = NewToolbar(main, bar);
    ToolbarAppendItem(tb, TOOL_BUTTON, "Save", MENU_OPTIONS_SAVE, "");
    SetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, 1);
    g_menuCalls = 0;
    EXPECT_EQ(SimulateToolbarItem(tb, 1), 0);
    EXPECT_EQ(g_menuCalls, 1);
    int v = -1;
    GetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, v);
    EXPECT_EQ(v, 0);
    DiscardToolbar(tb);
}

// ---- buttons ----------------------------------------------------------------------------------

struct Commit {
    // One event received by FieldSpy: the panel and control it came from, the event, and the
    // control's integer value read inside the callback.
    int panel, control, event, value;
};
// Every event FieldSpy saw, in order; tests clear it before each action.
std::vector<Commit> g_commits;

// Reads the control's value during the callback, so the test sees the value at the moment of the
// event.
int FieldSpy(int panel, int control, int event, void*, int, int) {
    int value = -1;
    GetCtrlVal(panel, control, value);
    g_commits.push_back({panel, control, event, value});
    return 0;
}

TEST_F(UserActionTest, AClickOnTheLanguageButtonAnswersThePopup) {
    const int lang = Load(0, LANGUE);
    ASSERT_EQ(InstallPopup(lang), 0);
    auto previous = SetResponder(nullptr);  // the Qt responder waits for the user's click
    // With no responder, GetPopupCommit waits for a real commit, so the commit is scheduled
    // through CallAfter to arrive during that wait.
    CallAfter(0, [lang] { SimulateCommit(lang, LANGUE_DE); });
    // A click that never comes must not hang the test: closing the popup ends the wait with 0.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [lang] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->property("kelta_panel").toInt() == lang) w->close();
    });
    // 10 s is only an upper bound; the guard closes the popup only if the commit never arrives.
    guard.start(10000);
    // Returns the id of the control committed on the popup.
    EXPECT_EQ(GetPopupCommit(lang), LANGUE_DE);
    SetResponder(previous);
    RemovePopup(lang);
}

TEST_F(UserActionTest, ButtonsAndSwitchesAreClicked) {
    RegisterCallback("FieldSpy", FieldSpy);
    // Built from XML so the language form has a push button and a check box; the check box is the
    // switch.
    const int p = LoadXml(0, LANGUE, R"(<ui version="4.0"><widget class="QWidget" name="LANGUE">
        <widget class="QPushButton" name="LANGUE_FR">
          <property name="callback" stdset="0"><string>FieldSpy</string></property></widget>
        <widget class="QCheckBox" name="LANGUE_GB">
          <property name="callback" stdset="0"><string>FieldSpy</string></property></widget>
        </widget></ui>)");
    struct Case {
        const char* name;
        int control, dimmed, before;
        std::vector<int> seen;  // values the callback read, one per commit
    } cases[] = {
        {"button", LANGUE_FR, 0, 0, {0}},
        {"dimmed button", LANGUE_FR, 1, 0, {}},
        {"switch on", LANGUE_GB, 0, 0, {1}},  // the switch flips, then commits
        {"switch off", LANGUE_GB, 0, 1, {0}},
        {"dimmed switch", LANGUE_GB, 1, 0, {}},
    };
    // Each case sets the dimmed state and, for the switch, its starting value; the button has no
    // value to preset.
    for (const auto& c : cases) {
        SetCtrlAttribute(p, c.control, ATTR_DIMMED, c.dimmed);
        if (c.control == LANGUE_GB) SetCtrlVal(p, c.control, c.before);
        g_commits.clear();
        // A switch click flips the value before committing, so a switch starting at 0 makes
        // FieldSpy read 1; a dimmed control still returns 0 but commits nothing.
        EXPECT_EQ(SimulateCommit(p, c.control), 0) << c.name;
        std::vector<int> seen;
        for (const auto& k : g_commits) {
            EXPECT_EQ(k.event, EVENT_COMMIT) << c.name;
            EXPECT_EQ(k.control, c.control) << c.name;
            seen.push_back(k.value);
        }
        // seen holds one value per commit, so an empty vector means no callback ran.
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

// ---- closing a window -------------------------------------------------------------------------

int g_closes = 0;
int CloseSpy(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) ++g_closes;
    return 0;
}

// A close request only raises EVENT_CLOSE; the panel stays as it was, visible or not, since the
// spy neither hides nor discards it.
TEST_F(UserActionTest, ClosingAWindowAsksTheProgram) {
    RegisterCallback("Sortir", CloseSpy);
    RegisterCallback("Repere_fenetre", CloseSpy);
    const int main = Load(0, MAIN);
    const int data = Load(main, DATA);
    struct Case {
        const char* name;
        int panel;
        bool shown;
        int closes;
    } cases[] = {
        {"main window", main, true, 1},
        {"child window", data, true, 1},
        {"hidden child window", data, false, 0},
    };
    // The main panel is displayed before the shown panel, so a child is displayed over a visible
    // parent; the hidden case hides only the child.
    for (const auto& c : cases) {
        if (c.shown) {
            DisplayPanel(main);
            DisplayPanel(c.panel);
        } else {
            HidePanel(c.panel);
        }
        g_closes = 0;
        // Closing a hidden panel returns 0 but raises no event.
        EXPECT_EQ(SimulatePanelClose(c.panel), 0) << c.name;
        EXPECT_EQ(g_closes, c.closes) << c.name;
        EXPECT_EQ(IsPanelVisible(c.panel), c.shown) << c.name << ": the program decides";
    }
    // An unknown panel handle is an error.
    EXPECT_EQ(SimulatePanelClose(987654), kUiBadPanel);
    RegisterCallback("Sortir", static_cast<PanelCallback>(nullptr));
    RegisterCallback("Repere_fenetre", static_cast<PanelCallback>(nullptr));
}

// ---- list rows --------------------------------------------------------------------------------

TEST_F(UserActionTest, AClickOnAListRowSelectsAndCommitsIt) {
    // FieldSpy is registered as IndexTableau, the callback name the test expects the list to raise
    // its events through.
    RegisterCallback("IndexTableau", FieldSpy);
    const int main = Load(0, MAIN);
    const int data = Load(main, DATA);
    DisplayPanel(main);
    DisplayPanel(data);
    // Row i carries value 1000 + i, so each value heard names its row: a click on row 250 reports
    // 1250.
    for (int i = 0; i < 300; ++i) InsertListItem(data, DATA_LIST, -1, "row " + std::to_string(i), 1000 + i);
    // Values of the recorded events of one kind, in the order they arrived.
    const auto events = [](int event) {
        std::vector<int> values;
        for (const auto& c : g_commits)
            if (c.event == event) values.push_back(c.value);
        return values;
    };
    struct Case {
        int row, dimmed, result;
        int selected;  // the row selected afterwards
        bool heard;    // a value change, then a commit, with the clicked row's value
    } cases[] = {
        {250, 0, 0, 250, true},  // scrolled to, clicked
        {3, 0, 0, 3, true},
        {299, 0, 0, 299, true},
        {10, 1, 0, 299, false},  // dimmed: nothing
        {300, 0, kUiBadIndex, 299, false},
        {-1, 0, kUiBadIndex, 299, false},
    };
    // Each click is checked for its return code, the selection left afterwards and the events
    // heard; a dimmed or out-of-range click leaves the previous selection, 299.
    for (const auto& c : cases) {
        SetCtrlAttribute(data, DATA_LIST, ATTR_DIMMED, c.dimmed);
        g_commits.clear();
        EXPECT_EQ(SimulateListClick(data, DATA_LIST, c.row), c.result) << c.row;
        int index = -1;
        GetCtrlIndex(data, DATA_LIST, index);
        EXPECT_EQ(index, c.selected) << c.row;
        const std::vector<int> none;
        const std::vector<int> clicked{1000 + c.row};
        EXPECT_EQ(events(EVENT_COMMIT), c.heard ? clicked : none) << c.row;
        EXPECT_EQ(events(EVENT_VAL_CHANGED), c.heard ? clicked : none) << c.row;
        if (c.heard) {
            // The value change arrives before the commit.
            EXPECT_EQ(g_commits.front().event, EVENT_VAL_CHANGED) << c.row;
        }
    }
    SetCtrlAttribute(data, DATA_LIST, ATTR_DIMMED, 0);
    g_commits.clear();
    EXPECT_EQ(SimulateCommit(data, DATA_LIST), 0);  // Enter on the selected row
    // The selection is still row 299 from the last accepted click, so Enter commits value 1299.
    EXPECT_EQ(events(EVENT_COMMIT), std::vector<int>{1299});

    // The arrow keys move the selection: a value change each, no commit.
    g_commits.clear();
    // Two ups from row 299 reach 297 and one down returns to 298, giving values 1298, 1297 and
    // 1298.
    EXPECT_EQ(SimulateKey(data, DATA_LIST, KEY_UP), 0);
    EXPECT_EQ(SimulateKey(data, DATA_LIST, KEY_UP), 0);
    EXPECT_EQ(SimulateKey(data, DATA_LIST, KEY_DOWN), 0);
    EXPECT_EQ(events(EVENT_VAL_CHANGED), (std::vector<int>{1298, 1297, 1298}));
    EXPECT_TRUE(events(EVENT_COMMIT).empty());

    // Rows the program selects, adds, removes or clears raise nothing.
    g_commits.clear();
    // Selection, insertion, deletion and clearing done by the program do not run the callback;
    // only user actions reach it.
    SetCtrlIndex(data, DATA_LIST, 5);
    InsertListItem(data, DATA_LIST, 0, "first", 7);
    DeleteListItem(data, DATA_LIST, 0, 3);
    ClearListCtrl(data, DATA_LIST);
    EXPECT_TRUE(g_commits.empty());
    // DATA_HEADER is not a list, so a row click or a key press on it is refused with kUiBadValue.
    EXPECT_EQ(SimulateListClick(data, DATA_HEADER, 0), kUiBadValue);
    EXPECT_EQ(SimulateKey(data, DATA_HEADER, 99), kUiBadValue);
}

TEST_F(UserActionTest, ControlsMadeAtRunTimeLiveUntilDiscarded) {
    const int main = Load(0, MAIN);
    const int graph = Load(main, GRAPH);
    // NewCtrl returns a new control id; positions are top then left, and the framed box also takes
    // height and width, which read back as 3, 3, 31 and 119.
    const int text = NewCtrl(graph, CTRL_TEXT_MSG, "X = 1", 4, 5);
    const int box = NewCtrl(graph, CTRL_FRAMED_BOX, "", 3, 3, 31, 119);
    ASSERT_GT(text, 0);
    ASSERT_GT(box, 0);
    EXPECT_NE(text, box);
    std::string shown;
    EXPECT_EQ(SetCtrlVal(graph, text, "Y = 2"), 0);
    GetCtrlVal(graph, text, shown);
    EXPECT_EQ(shown, "Y = 2");
    int top = 0, left = 0, height = 0, width = 0;
    GetCtrlAttribute(graph, box, ATTR_TOP, top);
    GetCtrlAttribute(graph, box, ATTR_LEFT, left);
    GetCtrlAttribute(graph, box, ATTR_HEIGHT, height);
    GetCtrlAttribute(graph, box, ATTR_WIDTH, width);
    EXPECT_EQ(std::vector<int>({top, left, height, width}), std::vector<int>({3, 3, 31, 119}));
    // Only controls made at run time can be discarded; once gone, the id is unknown and a second
    // discard fails.
    EXPECT_EQ(DiscardCtrl(graph, text), 0);
    EXPECT_FALSE(HasControl(graph, text));
    EXPECT_EQ(DiscardCtrl(graph, text), kUiBadControl);
    EXPECT_EQ(DiscardCtrl(graph, GRAPH_GRAPH), kUiBadControl) << "a form's control stays";
    // 42 is not a control kind, so NewCtrl rejects it with kUiBadValue; an unknown panel handle
    // gives kUiBadPanel.
    EXPECT_EQ(NewCtrl(graph, 42, "", 0, 0), kUiBadValue);
    EXPECT_EQ(NewCtrl(987654, CTRL_TEXT_MSG, "", 0, 0), kUiBadPanel);
}

// ---- typed fields -----------------------------------------------------------------------------

TEST_F(UserActionTest, TypedFieldsTakeTheKeysAndCommitOnEnter) {
    RegisterCallback("FieldSpy", FieldSpy);
    // The XML form has a line edit, a spin box with 2 decimals and a maximum of 100, and a label.
    const int p = LoadXml(0, LCD, R"(<ui version="4.0"><widget class="QWidget" name="LCD">
        <widget class="QLineEdit" name="LCD_VALUE1">
          <property name="callback" stdset="0"><string>FieldSpy</string></property></widget>
        <widget class="QDoubleSpinBox" name="LCD_VALUE2">
          <property name="decimals"><number>2</number></property>
          <property name="maximum"><double>100</double></property>
          <property name="callback" stdset="0"><string>FieldSpy</string></property></widget>
        <widget class="QLabel" name="LCD_UNIT1"/>
        </widget></ui>)");
    // Limits the text field to 6 characters, so typing abcdefghij keeps abcdef.
    SetCtrlAttribute(p, LCD_VALUE1, ATTR_MAX_ENTRY_LENGTH, 6);
    struct Case {
        const char* name;
        int control, dimmed;
        const char* typed;
        const char* text;  // what the field holds afterwards
        size_t commits;
    } cases[] = {
        {"text", LCD_VALUE1, 0, "12.5", "12.5", 1},
        {"replaces the old text", LCD_VALUE1, 0, "Volt", "Volt", 1},
        {"length limit", LCD_VALUE1, 0, "abcdefghij", "abcdef", 1},
        {"Windows-1252", LCD_VALUE1, 0, "\xB5" "A \xB0" "C", "\xB5" "A \xB0" "C", 1},
        {"dimmed text", LCD_VALUE1, 1, "zz", "\xB5" "A \xB0" "C", 0},
        {"number", LCD_VALUE2, 0, "42.25", "42.25", 1},
        {"rejected keys", LCD_VALUE2, 0, "x", "42.25", 1},
        {"out of range", LCD_VALUE2, 0, "250", "25.00", 1},  // the third digit is refused
        {"dimmed number", LCD_VALUE2, 1, "7", "25.00", 0},
    };
    // Typing replaces the old contents; in the number field, 250 stops at 25 because 250 would
    // exceed the maximum of 100, and x is refused so 42.25 stays, yet each of those still commits
    // once.
    for (const auto& c : cases) {
        SetCtrlAttribute(p, c.control, ATTR_DIMMED, c.dimmed);
        g_commits.clear();
        // SimulateTyping returns 0 even for a dimmed field; it just leaves the text unchanged and
        // raises no commit.
        EXPECT_EQ(SimulateTyping(p, c.control, c.typed), 0) << c.name;
        std::string text;
        if (c.control == LCD_VALUE1) {
            GetCtrlVal(p, c.control, text);
        } else {
            double v = 0;
            GetCtrlVal(p, c.control, v);
            char buf[32];
            // Formats the number with 2 decimals to compare it as text, matching the spin box's 2
            // decimals.
            std::snprintf(buf, sizeof buf, "%.2f", v);
            text = buf;
        }
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(g_commits.size(), c.commits) << c.name;
    }
    // A label takes no typing, so it is refused with kUiBadValue.
    EXPECT_EQ(SimulateTyping(p, LCD_UNIT1, "x"), kUiBadValue);
}

}  // namespace
}  // namespace kelta::ui
