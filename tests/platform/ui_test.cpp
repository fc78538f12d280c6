/*
 * Exercises the panel layer against the real form file: loading panels and the ways it fails, list
 * boxes, text and numeric controls, menu items, timers, panel attributes, popups, toolbars and
 * tray icons. UiTest loads panels through Load, which records each handle so TearDown can discard
 * them and drain pending events before the base fixture's teardown. The calls return 0 on success
 * and a kUi error code on bad input, and the tests check both outcomes. Callback spies are plain
 * functions writing file-scope counters, so each test resets the counters it reads before acting,
 * and the tests that register callbacks by name clear them again at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/fixtures.h"

namespace kelta::ui {
namespace {

using namespace uir;

class UiTest : public test::PlatformTest {
protected:
    // Discards every panel this test loaded, then processes system events so whatever those
    // discards queued is handled before the base fixture tears down.
    void TearDown() override {
        for (int p : panels_) DiscardPanel(p);
        ProcessSystemEvents();
        PlatformTest::TearDown();
    }
    // Loads form id from kelta.uir under parent, with 0 for a top-level panel; a non-positive
    // handle fails the expectation and is not recorded, so TearDown only discards real panels.
    int Load(int parent, int id) {
        const int p = LoadPanel(parent, "kelta.uir", id);
        EXPECT_GT(p, 0) << "panel " << id;
        if (p > 0) panels_.push_back(p);
        return p;
    }
    // Handles of the panels loaded through Load, in load order.
    std::vector<int> panels_;
};

// Walks every form in kPanelForms and each named control belonging to it: MENU_ names must resolve
// as items of the main panel's menu bar, and all other names must exist as controls on their
// panel.
TEST_F(UiTest, EveryIdentifierHasItsWidgetInItsForm) {
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    ASSERT_GT(bar, 0);
    for (const auto& f : kPanelForms) {
        // The main panel is reused rather than loaded a second time; the splash and language forms
        // load as top-level panels, every other form as a child of main.
        const int p = f.panel == MAIN ? main : Load(f.panel == SPLASH || f.panel == LANGUE ? 0 : main, f.panel);
        for (const auto& c : kNamedControls) {
            if (c.panel != f.panel) continue;
            const std::string name = c.name;
            // rfind starting at position 0 can only match at the front, so this is a prefix test
            // for MENU_.
            if (name.rfind("MENU_", 0) == 0) {
                std::string label;
                // A zero return from the name lookup is taken as proof that the item exists; the
                // label itself is not checked.
                EXPECT_EQ(GetMenuBarAttribute(bar, c.id, ATTR_ITEM_NAME, label), 0) << name;
            } else {
                EXPECT_TRUE(HasControl(p, c.id)) << name;
            }
        }
    }
}

// Each failure has its own code: a nonexistent absolute path, a relative name found in no resource
// directory, an unknown panel id in a file that was found, and a panel handle LoadPanel never
// returned.
TEST_F(UiTest, LoadFailures) {
    EXPECT_EQ(LoadPanel(0, "/nonexistent/kelta.uir", MAIN), kUiFileNotFound);
    // A relative file name is searched in the resource directories, so leaving only the home
    // directory there makes the same name unfindable.
    SetResourceDirs({Home()});  // no kelta.uir there
    EXPECT_EQ(LoadPanel(0, "kelta.uir", MAIN), kUiFileNotFound);
    // Restores the build directory so the file is found again and only the panel id can fail.
    SetResourceDirs({KELTA_BUILD_DIR});
    EXPECT_EQ(LoadPanel(0, "kelta.uir", 9999), kUiPanelNotFound);
    EXPECT_EQ(SetCtrlVal(12345, DATA_LIST, 1), kUiBadPanel);
}

// Each row's value is twice its index, so row i holds 2i and any index can be checked against its
// value.
TEST_F(UiTest, ListBoxHoldsThirtyThousandRowsWithValues) {
    const int main = Load(0, MAIN);
    const int data = Load(main, DATA);
    // Index -1 appends at the end.
    for (int i = 0; i < 30000; ++i) ASSERT_EQ(InsertListItem(data, DATA_LIST, -1, "row " + std::to_string(i), i * 2), 0);
    int n = 0;
    GetNumListItems(data, DATA_LIST, n);
    EXPECT_EQ(n, 30000);
    ASSERT_EQ(SetCtrlIndex(data, DATA_LIST, 29999), 0);
    int index = -1, value = -1;
    GetCtrlIndex(data, DATA_LIST, index);
    EXPECT_EQ(index, 29999);
    GetCtrlVal(data, DATA_LIST, value);
    EXPECT_EQ(value, 59998);
    std::string label;
    GetCtrlVal(data, DATA_LIST, label);
    EXPECT_EQ(label, "row 29999");
    // Value 20 belongs to row 10, since 20 = 2 × 10; an odd value such as 7 matches no row, so the
    // index comes back as -1.
    GetIndexFromValue(data, DATA_LIST, index, 20);
    EXPECT_EQ(index, 10);
    GetIndexFromValue(data, DATA_LIST, index, 7);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(ReplaceListItem(data, DATA_LIST, 10, "ten", 1000), 0);
    GetLabelFromIndex(data, DATA_LIST, 10, label);
    EXPECT_EQ(label, "ten");
    GetValueFromIndex(data, DATA_LIST, 10, value);
    EXPECT_EQ(value, 1000);
    // DeleteListItem takes a start index and a count: removing 10 rows from index 5 leaves 30000 −
    // 10 = 29990.
    ASSERT_EQ(DeleteListItem(data, DATA_LIST, 5, 10), 0);
    GetNumListItems(data, DATA_LIST, n);
    EXPECT_EQ(n, 29990);
    // A count of -1 removes everything from the start index to the end: 29990 − 29980 = 10 rows
    // go, leaving 29980.
    ASSERT_EQ(DeleteListItem(data, DATA_LIST, 29980, -1), 0);
    GetNumListItems(data, DATA_LIST, n);
    EXPECT_EQ(n, 29980);
    // Index 0 inserts before the current first row.
    ASSERT_EQ(InsertListItem(data, DATA_LIST, 0, "first", -5), 0);
    GetLabelFromIndex(data, DATA_LIST, 0, label);
    EXPECT_EQ(label, "first");
    // After that insert the list has 29981 rows, so valid indexes are 0 to 29980 and 30000 is
    // rejected.
    EXPECT_EQ(SetCtrlIndex(data, DATA_LIST, 30000), kUiBadIndex);
    EXPECT_EQ(GetLabelFromIndex(data, DATA_LIST, -1, label), kUiBadIndex);
    EXPECT_EQ(DeleteListItem(data, DATA_LIST, 40000, 1), kUiBadIndex);
    ASSERT_EQ(ClearListCtrl(data, DATA_LIST), 0);
    GetNumListItems(data, DATA_LIST, n);
    EXPECT_EQ(n, 0);
    // An empty list reports its selection as -1, and reading the selected value then fails with
    // kUiBadIndex.
    GetCtrlIndex(data, DATA_LIST, index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(GetCtrlVal(data, DATA_LIST, value), kUiBadIndex);
    EXPECT_EQ(InsertListItem(data, DATA_HEADER, -1, "x", 0), kUiBadValue);  // not a list
}

// A batch insert gives consecutive values starting at the one passed, so {a, b, c} at 10 get 10,
// 11 and 12.
TEST_F(UiTest, ListRowsGoInAndComeOutManyAtATime) {
    const int main = Load(0, MAIN);
    const int data = Load(main, DATA);
    ASSERT_EQ(InsertListItem(data, DATA_LIST, -1, "last", 99), 0);
    // Inserting at 0 puts the whole batch before "last" and keeps the batch's own order.
    ASSERT_EQ(InsertListItems(data, DATA_LIST, 0, {"a", "b", "c"}, 10), 0);
    ASSERT_EQ(InsertListItems(data, DATA_LIST, -1, {"z"}, 7), 0);
    // An empty batch is accepted and changes nothing.
    ASSERT_EQ(InsertListItems(data, DATA_LIST, -1, {}, 0), 0);
    std::vector<std::string> labels;
    // A count of -1 reads every label; a positive count reads that many labels from the start.
    ASSERT_EQ(GetListLabels(data, DATA_LIST, -1, labels), 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b", "c", "last", "z"}));
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) {
        int v = 0;
        GetValueFromIndex(data, DATA_LIST, i, v);
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<int>{10, 11, 12, 99, 7}));
    ASSERT_EQ(GetListLabels(data, DATA_LIST, 2, labels), 0);
    EXPECT_EQ(labels, (std::vector<std::string>{"a", "b"}));
    // Asking for 6 labels from a 5-row list is an error, not a short read.
    EXPECT_EQ(GetListLabels(data, DATA_LIST, 6, labels), kUiBadIndex);
    EXPECT_EQ(InsertListItems(data, DATA_HEADER, -1, {"x"}, 0), kUiBadValue);  // not a list
}

// Text controls keep the exact bytes they are given, so non-ASCII code-page bytes read back
// unchanged; integer values and attributes round-trip as well.
TEST_F(UiTest, TextControlsKeepWindows1252Bytes) {
    const int main = Load(0, MAIN);
    const int lcd = Load(main, LCD);
    const std::string text = "-1.234\xB5" "V \xB0" "C";
    ASSERT_EQ(SetCtrlVal(lcd, LCD_VALUE1, text), 0);
    std::string back;
    GetCtrlVal(lcd, LCD_VALUE1, back);
    EXPECT_EQ(back, text);
    SetCtrlVal(lcd, LCD_VALUE2, 42);
    int i = 0;
    GetCtrlVal(lcd, LCD_VALUE2, i);
    EXPECT_EQ(i, 42);
    SetCtrlAttribute(lcd, LCD_CAPTION1, ATTR_TEXT_COLOR, 0x123456);
    GetCtrlAttribute(lcd, LCD_CAPTION1, ATTR_TEXT_COLOR, i);
    EXPECT_EQ(i, 0x123456);
    SetCtrlAttribute(lcd, LCD_VALUE3, ATTR_VISIBLE, 0);
    GetCtrlAttribute(lcd, LCD_VALUE3, ATTR_VISIBLE, i);
    EXPECT_EQ(i, 0);
    // A string value for the numeric ATTR_INTERVAL attribute is rejected with kUiBadAttribute.
    EXPECT_EQ(SetCtrlAttribute(lcd, LCD_VALUE3, ATTR_INTERVAL, "x"), kUiBadAttribute);
}

// State of the last MenuSpy call: how many calls there have been, and which bar and item the last
// one named.
int g_menuCalls = 0;
int g_lastItem = 0;
int g_lastBar = 0;
void MenuSpy(int bar, int item, void*, int) {
    ++g_menuCalls;
    g_lastBar = bar;
    g_lastItem = item;
}

TEST_F(UiTest, MenuItemsAreInsertedNamedCheckedAndDiscarded) {
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    // Both items are inserted before MENU_FILE_RECENT_END, so a and then b end up in insertion
    // order just above it.
    const int a = NewMenuItem(bar, MENU_FILE, "__1 /data/a.dat", MENU_FILE_RECENT_END, MenuSpy, nullptr);
    const int b = NewMenuItem(bar, MENU_FILE, "__2 /data/b.dat", MENU_FILE_RECENT_END, MenuSpy, nullptr);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    std::vector<int> items;
    ASSERT_EQ(GetMenuItems(bar, MENU_FILE, items), 0);
    // Position of an id in the item list; an absent id gives items.size(), which makes the
    // ordering checks fail.
    const auto pos = [&](int id) { return std::find(items.begin(), items.end(), id) - items.begin(); };
    EXPECT_LT(pos(MENU_FILE_PRINT), pos(a));
    EXPECT_EQ(pos(a) + 1, pos(b));
    EXPECT_EQ(pos(b) + 1, pos(MENU_FILE_RECENT_END));
    EXPECT_EQ(pos(MENU_FILE_RECENT_END) + 1, pos(MENU_FILE_EXIT));

    std::string name;
    GetMenuBarAttribute(bar, a, ATTR_ITEM_NAME, name);
    EXPECT_EQ(name, "__1 /data/a.dat");
    GetMenuBarAttribute(bar, MENU_FILE_EXIT, ATTR_ITEM_NAME, name);
    EXPECT_EQ(name, "E__xit");  // as the form names it
    // Names read back in the double-underscore mnemonic form they were given; conversion to the Qt
    // ampersand form is tested separately in Mnemonics.
    SetMenuBarAttribute(bar, MENU_FILE, ATTR_ITEM_NAME, std::string("__Datei"));
    GetMenuBarAttribute(bar, MENU_FILE, ATTR_ITEM_NAME, name);
    EXPECT_EQ(name, "__Datei");

    g_menuCalls = 0;
    // Simulating the item runs its callback once before returning, passing the bar handle and the
    // item id.
    ASSERT_EQ(SimulateMenuItem(bar, b), 0);
    EXPECT_EQ(g_menuCalls, 1);
    EXPECT_EQ(g_lastItem, b);
    EXPECT_EQ(g_lastBar, bar);

    int v = -1;
    SetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, 1);
    GetMenuBarAttribute(bar, MENU_OPTIONS_SAVE, ATTR_CHECKED, v);
    EXPECT_EQ(v, 1);
    SetMenuBarAttribute(bar, MENU_SETUP, ATTR_DIMMED, 1);
    GetMenuBarAttribute(bar, MENU_SETUP, ATTR_DIMMED, v);
    EXPECT_EQ(v, 1);

    ASSERT_EQ(DiscardMenuItem(bar, a), 0);
    GetMenuItems(bar, MENU_FILE, items);
    EXPECT_EQ(std::count(items.begin(), items.end(), a), 0);
    // A second discard fails, and a whole menu cannot be discarded as an item; a discarded item
    // can no longer be simulated.
    EXPECT_EQ(DiscardMenuItem(bar, a), kUiBadControl);
    EXPECT_EQ(DiscardMenuItem(bar, MENU_FILE), kUiBadControl);  // a menu stays
    EXPECT_EQ(SimulateMenuItem(bar, a), kUiBadControl);
}

// A double underscore marks the following letter; a literal ampersand is doubled so Qt shows it
// instead of taking it as a mnemonic, and a trailing double underscore still becomes a lone
// ampersand.
TEST(Mnemonics, DoubleUnderscoreBecomesQtAmpersand) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"E__xit", "E&xit"}, {"__File", "&File"}, {"A & B", "A && B"}, {"plain", "plain"}, {"end__", "end&"}};
    for (const auto& c : cases) EXPECT_EQ(MnemonicToQt(c.in), c.out) << c.in;
}

// Ticks counted by TickSpy, and how many of them arrived while SlowCallback was running.
int g_ticks = 0;
int g_nested = 0;
// Counts only timer-tick events and ignores any other event the control raises.
int TickSpy(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    ++g_ticks;
    return 0;
}
// Pumps events for about 100 ms, then stores how many ticks TickSpy counted during that time.
int SlowCallback(int, int, int, void*, int, int) {
    // While this callback runs, pending events are processed; a timer tick must not run inside.
    const int before = g_ticks;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100) ProcessSystemEvents();
    g_nested = g_ticks - before;
    return 0;
}

TEST_F(UiTest, TimersTickThroughTheEventLoopAndNeverInsideAnotherCallback) {
    RegisterCallback("Cadence", TickSpy);
    RegisterCallback("Trigger", SlowCallback);
    const int main = Load(0, MAIN);
    double period = 0;
    // The period is given in seconds as a double, so 0.01 asks for a tick every 10 ms.
    SetCtrlAttribute(main, MAIN_TIMER, ATTR_INTERVAL, 0.01);
    GetCtrlAttribute(main, MAIN_TIMER, ATTR_INTERVAL, period);
    EXPECT_DOUBLE_EQ(period, 0.01);
    int on = 1;
    GetCtrlAttribute(main, MAIN_TIMER, ATTR_ENABLED, on);
    EXPECT_EQ(on, 0);  // timers start disabled
    g_ticks = 0;
    SetCtrlAttribute(main, MAIN_TIMER, ATTR_ENABLED, 1);
    // Waits up to 5 s for three ticks, blocking in the Qt event loop for at most 50 ms per pass so
    // the deadline is checked often.
    QElapsedTimer t;
    t.start();
    while (g_ticks < 3 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(g_ticks, 3);

    // A callback that pumps events: the ticks wait until it has returned, then one is delivered.
    g_ticks = 0;
    SimulateCommit(main, MAIN_TRIGGER_TIMER);  // runs SlowCallback as a dispatched callback
    // g_nested counts the ticks that arrived while SlowCallback was pumping events; the tick
    // counted afterwards shows the timer kept running.
    EXPECT_EQ(g_nested, 0);
    EXPECT_GE(g_ticks, 1);
    EXPECT_EQ(ResetTimer(main, MAIN_TIMER), 0);  // restarts the period, stays enabled
    GetCtrlAttribute(main, MAIN_TIMER, ATTR_ENABLED, on);
    EXPECT_EQ(on, 1);
    // Resetting a control that is not a timer fails with kUiBadValue.
    EXPECT_EQ(ResetTimer(main, MAIN_AREA), kUiBadValue);
    SetCtrlAttribute(main, MAIN_TIMER, ATTR_ENABLED, 0);
    GetCtrlAttribute(main, MAIN_TIMER, ATTR_ENABLED, on);
    EXPECT_EQ(on, 0);
    // Callbacks are registered globally by name, so both are cleared here to keep later tests from
    // reaching these spies.
    RegisterCallback("Cadence", static_cast<CtrlCallback>(nullptr));
    RegisterCallback("Trigger", static_cast<CtrlCallback>(nullptr));
}

// Counts of each panel event number below 16; negative or larger numbers are dropped, so the array
// is never overrun.
int g_panelEvents[16];
int PanelSpy(int, int event, void*, int, int) {
    if (event >= 0 && event < 16) ++g_panelEvents[event];
    return 0;
}

TEST_F(UiTest, PanelAttributesPopupsAndCloseEvents) {
    RegisterCallback("Sortir", PanelSpy);
    const int main = Load(0, MAIN);
    SetPanelAttribute(main, ATTR_TITLE, std::string("KELTA version 2.4"));
    std::string title;
    GetPanelAttribute(main, ATTR_TITLE, title);
    EXPECT_EQ(title, "KELTA version 2.4");
    // Zoom is set back to normal before the 640 by 480 size is set and read back.
    SetPanelAttribute(main, ATTR_WINDOW_ZOOM, VAL_MAXIMIZE);
    int zoom = 0;
    GetPanelAttribute(main, ATTR_WINDOW_ZOOM, zoom);
    EXPECT_EQ(zoom, VAL_MAXIMIZE);
    SetPanelAttribute(main, ATTR_WINDOW_ZOOM, VAL_NO_ZOOM);
    SetPanelAttribute(main, ATTR_WIDTH, 640);
    SetPanelAttribute(main, ATTR_HEIGHT, 480);
    int w = 0, h = 0;
    GetPanelAttribute(main, ATTR_WIDTH, w);
    GetPanelAttribute(main, ATTR_HEIGHT, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // Closing the window asks the program instead of closing it.
    DisplayPanel(main);
    std::fill(std::begin(g_panelEvents), std::end(g_panelEvents), 0);
    // Finds the panel's top-level window through its kelta_panel property.
    QWidget* top = nullptr;
    for (QWidget* tw : QApplication::topLevelWidgets())
        if (tw->property("kelta_panel").toInt() == main) top = tw;
    ASSERT_NE(top, nullptr);
    // Closing the widget as a user would raises one EVENT_CLOSE for the panel's callback; the
    // panel stays visible because the callback does not hide it.
    top->close();
    EXPECT_EQ(g_panelEvents[EVENT_CLOSE], 1);
    EXPECT_TRUE(IsPanelVisible(main));

    const int lang = Load(0, LANGUE);
    // Installing the popup shows the panel, and RemovePopup with 0 hides it again.
    ASSERT_EQ(InstallPopup(lang), 0);
    EXPECT_TRUE(IsPanelVisible(lang));
    ASSERT_EQ(RemovePopup(0), 0);
    EXPECT_FALSE(IsPanelVisible(lang));
    RegisterCallback("Sortir", static_cast<PanelCallback>(nullptr));
}

// The fixture's responder answers popups in place of a user: each Push queues one answer, and its
// log records what each popup offered.
TEST_F(UiTest, PopupsGoThroughTheResponder) {
    responder_->PushButton(2);
    EXPECT_EQ(GenericMessagePopup("T", "Question ?\n", "Yes", "No", "", 1, 2), 2);
    responder_->PushButton(7);  // out of range: Escape's button
    // Only two buttons exist, so button 7 falls back to the escape button, 2.
    EXPECT_EQ(GenericMessagePopup("T", "Q", "Yes", "No", "", 1, 2), 2);
    ASSERT_EQ(responder_->log().size(), 2u);
    EXPECT_EQ(responder_->log()[0].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(responder_->log()[0].escapeButton, 2);

    // The file is created so the Open dialog reports an existing file; new.dat does not exist,
    // which gives VAL_NEW_FILE_SELECTED.
    test::WriteFile(Home() + "/exists.dat", "x");
    std::string path;
    responder_->PushText(Home() + "/exists.dat");
    EXPECT_EQ(FileSelectPopup(Home(), "*.dat", "*.dat;*.mem", "Open", true, false, path), VAL_EXISTING_FILE_SELECTED);
    responder_->PushText(Home() + "/new.dat");
    EXPECT_EQ(FileSelectPopup(Home(), "*.dat", "*.dat", "Save", true, false, path), VAL_NEW_FILE_SELECTED);
    EXPECT_EQ(path, Home() + "/new.dat");
    // An empty path means no file was chosen.
    responder_->PushText("");
    EXPECT_EQ(FileSelectPopup(Home(), "*.dat", "*.dat", "Save", true, false, path), VAL_NO_FILE_SELECTED);
    // Button 1 with text longer than the 5-character limit: the prompt keeps only the first 5
    // characters, "typed".
    responder_->Push(PopupAnswer{1, "typed text that is too long", false});
    std::string answer;
    EXPECT_EQ(PromptPopup("Rename", "Enter", answer, 5), 1);
    EXPECT_EQ(answer, "typed");
    // unexpected counts popups shown with no queued answer; the MessagePopup below has none, so
    // the count goes from 0 to 1.
    EXPECT_EQ(responder_->unexpected(), 0);
    MessagePopup("unasked", "x");
    EXPECT_EQ(responder_->unexpected(), 1);
}

TEST_F(UiTest, ToolbarButtonsIssueMenuCommandsAndReportMissingImages) {
    const int main = Load(0, MAIN);
    const int bar = GetPanelMenuBar(main);
    // -1 appends to the end of the File menu; the toolbar button below is bound to the second of
    // the two items.
    NewMenuItem(bar, MENU_FILE, "spy", -1, MenuSpy, nullptr);
    const int spy = NewMenuItem(bar, MENU_FILE, "spy2", -1, MenuSpy, nullptr);
    const int tb = NewToolbar(main, bar);
    ASSERT_GT(tb, 0);
    // A toolbar button carries a menu item id, and FindResource locates its image in the resource
    // directories.
    EXPECT_EQ(ToolbarAppendItem(tb, TOOL_BUTTON, "Open", spy, FindResource("toolbar/open.bmp")), 0);
    EXPECT_EQ(ToolbarAppendItem(tb, TOOL_SEPARATOR, "", 0, ""), 0);
    // A missing image still appends the button, just without an image, but the call returns
    // kUiImageNotFound; the three items read back below show this.
    EXPECT_EQ(ToolbarAppendItem(tb, TOOL_BUTTON, "Gone", spy, Home() + "/toolbar/none.bmp"), kUiImageNotFound);
    std::vector<ToolItemInfo> items;
    GetToolbarItems(tb, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].hasImage);
    EXPECT_EQ(items[1].kind, TOOL_SEPARATOR);
    EXPECT_FALSE(items[2].hasImage);
    EXPECT_EQ(items[2].tooltip, "Gone");
    g_menuCalls = 0;
    // Toolbar items are numbered from 1; item 1 is the Open button, which runs the bound menu
    // item's callback as if it were chosen from the menu.
    SimulateToolbarItem(tb, 1);
    EXPECT_EQ(g_menuCalls, 1);
    EXPECT_EQ(g_lastItem, spy);
    SetToolbarItemDimmed(tb, 1, 1);
    SimulateToolbarItem(tb, 1);
    EXPECT_EQ(g_menuCalls, 1);  // a dimmed button does nothing
    // Only 3 items exist, so index 4 is out of range.
    EXPECT_EQ(SetToolbarItemDimmed(tb, 4, 1), kUiBadIndex);
    EXPECT_EQ(DiscardToolbar(tb), 0);
    EXPECT_EQ(DiscardToolbar(tb), kUiBadControl);
}

int g_trayEvents = 0;
// Counts only selections of tray menu item 1.
int TraySpy(int, int event, int item) {
    if (event == TRAY_EVENT_MENU_ITEM_SELECTED && item == 1) ++g_trayEvents;
    return 0;
}

// The tray menu keeps its items and can be simulated whether or not the desktop offers a system
// tray.
TEST_F(UiTest, TrayIconMenuWorksWithoutASystemTray) {
    const int icon = InstallSysTrayIcon(FindResource("toolbar/kelta.ico"), "KELTA version 2.4", TraySpy);
    ASSERT_GT(icon, 0);
    AttachTrayIconMenu(icon);
    // Tray menu items are numbered from 1, so the first insert returns 1 and index 2 is out of
    // range.
    EXPECT_EQ(InsertTrayIconMenuItem(icon, "Quit"), 1);
    EXPECT_EQ(GetTrayIconMenuItems(icon), std::vector<std::string>{"Quit"});
    g_trayEvents = 0;
    SimulateTrayMenuItem(icon, 1);
    EXPECT_EQ(g_trayEvents, 1);
    EXPECT_EQ(SimulateTrayMenuItem(icon, 2), kUiBadIndex);
    EXPECT_EQ(RemoveSysTrayIcon(icon), 0);
}

}  // namespace
}  // namespace kelta::ui
