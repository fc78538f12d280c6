#pragma once
// User-interface facade. Handle-based operations over Qt Widgets: panels loaded from the panel
// resource file kelta.uir, their controls, menu bars, timers, toolbars, the tray icon and the
// event loop. Texts passed in and out are Windows-1252 bytes; "__x" in menu and button texts
// marks x as the keyboard mnemonic. Paths (the panel file, images, icons, pictures) are the
// system's own bytes, as platform/system.h keeps them.
//
// Contract of every int-returning operation unless stated otherwise: 0 (or a handle > 0) on
// success; kUiBadPanel, kUiBadControl, kUiBadAttribute, kUiBadIndex or kUiBadValue on failure.
#include <functional>
#include <string>
#include <vector>

namespace kelta::ui {

// ---- errors -------------------------------------------------------------------------------
inline constexpr int kUiFileNotFound = -1;   // kelta.uir missing or unreadable
inline constexpr int kUiPanelNotFound = -2;  // no form for that panel id in kelta.uir
inline constexpr int kUiBadPanel = -3;       // handle is not a live panel
inline constexpr int kUiBadControl = -4;     // control id not on that panel
inline constexpr int kUiBadAttribute = -5;   // attribute not supported by that object
inline constexpr int kUiBadIndex = -6;       // list/menu index out of range
inline constexpr int kUiBadValue = -7;       // value of the wrong type for the control
inline constexpr int kUiNoApplication = -8;  // no QApplication exists
inline constexpr int kUiImageNotFound = -9;  // toolbar image file missing

// ---- events delivered to callbacks ---------------------------------------------------------
enum Event : int {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_GOT_FOCUS = 4,
    EVENT_LOST_FOCUS = 5,
    EVENT_PANEL_SIZE = 6,
    EVENT_CLOSE = 7,
    EVENT_RIGHT_DOUBLE_CLICK = 8,
    EVENT_TIMER_TICK = 9,
    EVENT_KEYPRESS = 10,
    EVENT_PANEL_MOVE = 11,
};

// Tray-icon events.
enum TrayEvent : int { TRAY_EVENT_LEFT_CLICK = 1, TRAY_EVENT_MENU_ITEM_SELECTED = 2 };

// ---- callback shapes ------------------------------------------------------------------------
using PanelCallback = int (*)(int panel, int event, void* callbackData, int eventData1,
                              int eventData2);
using CtrlCallback = int (*)(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
using MenuCallback = void (*)(int menuBar, int menuItem, void* callbackData, int panel);
using TrayCallback = int (*)(int iconHandle, int event, int eventData);

// Callbacks are named in the forms (dynamic property "callback" on a panel, control, timer or
// menu); the program registers every name once before loading panels.
void RegisterCallback(const std::string& name, PanelCallback cb);
void RegisterCallback(const std::string& name, CtrlCallback cb);
void RegisterCallback(const std::string& name, MenuCallback cb);

// ---- attributes -----------------------------------------------------------------------------
enum Attr : int {
    ATTR_TITLE,           // panel title (string)
    ATTR_TOP,             // position and size in pixels (int); panel: relative to its parent
    ATTR_LEFT,
    ATTR_HEIGHT,
    ATTR_WIDTH,
    ATTR_VISIBLE,         // int 0/1
    ATTR_DIMMED,          // int 0/1
    ATTR_BACKCOLOR,       // 0xRRGGBB
    ATTR_TITLEBAR_COLOR,  // panel title-bar colour, 0xRRGGBB
    ATTR_WINDOW_ZOOM,     // panel: VAL_NO_ZOOM, VAL_MINIMIZE or VAL_MAXIMIZE
    ATTR_LABEL_TEXT,      // control caption / button text (string, "__" mnemonics)
    ATTR_TEXT_COLOR,      // 0xRRGGBB
    ATTR_ON_TEXT,         // binary switch texts (string)
    ATTR_OFF_TEXT,
    ATTR_INTERVAL,        // timer period in seconds (double)
    ATTR_ENABLED,         // timer running (int 0/1)
    ATTR_ITEM_NAME,       // menu or menu item name (string, "__" mnemonics)
    ATTR_CHECKED,         // menu item check mark (int 0/1); set by the program alone: a user's
                          // choice of a checked item leaves the mark as it was for its callback
    ATTR_MAX_ENTRY_LENGTH,// string control: longest text accepted (int)
    ATTR_MIN_VALUE,       // scroll bar / numeric: range (int)
    ATTR_MAX_VALUE,
    ATTR_PAGE_SIZE,       // scroll bar: visible span (int)
    ATTR_AREA_HEIGHT,     // main window: size of the area that holds the child windows (int)
    ATTR_AREA_WIDTH,
};

enum Zoom : int { VAL_NO_ZOOM = 0, VAL_MINIMIZE = 1, VAL_MAXIMIZE = 2 };

// ---- application and event loop -------------------------------------------------------------
// Creates the QApplication when none exists (argc/argv must outlive it), then UseCNumberFormat.
void InitUserInterface(int& argc, char** argv);
// Numbers are written and read with a decimal point whatever the user's locale: the C
// library's number format (printf, scanf, strtod) and Qt's default locale go back to C; the
// rest of the user's locale (characters, dates) stays.
void UseCNumberFormat();
// The language of the user's locale as its two-letter code ("de"), "" when the locale names
// none (C, POSIX). Tests set the answer with OverrideSystemLanguage ("" back to the locale's).
std::string SystemLanguage();
void OverrideSystemLanguage(const std::string& code);
bool HaveApplication();
void SetApplicationIcon(const std::string& iconPath);  // icon of every window
int RunUserInterface();                // returns the value given to QuitUserInterface
void QuitUserInterface(int returnValue);
void ProcessDrawEvents();              // paint pending updates now
// Runs fn once, from the event loop, after the given seconds (like a one-shot timer control).
void CallAfter(double seconds, std::function<void()> fn);
void ProcessSystemEvents();            // dispatch pending events (timers, input) once
// SIGINT and SIGTERM call handler from the event loop (with the signal's number) instead of
// ending the program; the first one restores the default action, so a second one ends the
// program at once. nullptr gives both their default action back.
void OnStopSignal(std::function<void(int signal)> handler);
// Drops the messages Qt itself writes to standard error (platform plugin notes, warnings),
// fatal ones apart; the program's own messages are written directly and stay. Call before
// InitUserInterface.
void QuietQtMessages();
void SetWaitCursor(int on);
int GetWaitCursorDepth();              // for tests: number of active wait cursors

// ---- panels ---------------------------------------------------------------------------------
// Registers the panel resource file; LoadPanel reads forms from the file given to it.
// Returns a panel handle > 0, kUiFileNotFound or kUiPanelNotFound. parent 0 = top level;
// a child of a panel whose form is a main window becomes a sub-window of its window area.
int LoadPanel(int parent, const std::string& resourceFile, int panelId);
// A new panel with the same form as panel (used for graph windows), at (top, left).
int DuplicatePanel(int destParent, int panel, const std::string& title, int top, int left);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int SetActivePanel(int panel);
int GetActivePanel();                  // handle of the active panel, 0 when none
int InstallPopup(int panel);           // modal over the whole program, does not block
int RemovePopup(int panel);            // panel 0: the topmost popup
bool IsPanelVisible(int panel);
int GetPanelFormId(int panel);         // the panel id it was loaded from, or kUiBadPanel

int SetPanelAttribute(int panel, int attr, int value);
int SetPanelAttribute(int panel, int attr, const std::string& value);
int GetPanelAttribute(int panel, int attr, int& value);
int GetPanelAttribute(int panel, int attr, std::string& value);

// Waits for the user's first commit on a popup panel and returns the control id (through the
// popup responder, so tests script the answer).
int GetPopupCommit(int panel);

// ---- controls -------------------------------------------------------------------------------
// A colour picker (form class KColourPicker) holds a colour 0xRRGGBB as its integer value; the
// user's click asks for a colour (ColorSelectPopup) and a new one raises EVENT_VAL_CHANGED. A
// text box raises EVENT_VAL_CHANGED at every change the user makes.
bool HasControl(int panel, int control);
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const std::string& value);
int SetCtrlVal(int panel, int control, const char* value);
int GetCtrlVal(int panel, int control, int& value);
int GetCtrlVal(int panel, int control, double& value);
int GetCtrlVal(int panel, int control, std::string& value);

// A text field that holds a path or a file name: shown and read back as the system's bytes,
// never through Windows-1252 (which holds neither "łódź" nor "測定"). kUiBadValue for a control
// that is not a text field.
int SetCtrlPath(int panel, int control, const std::string& path);
int GetCtrlPath(int panel, int control, std::string& path);

int SetCtrlAttribute(int panel, int control, int attr, int value);
int SetCtrlAttribute(int panel, int control, int attr, double value);
int SetCtrlAttribute(int panel, int control, int attr, const std::string& value);
int SetCtrlAttribute(int panel, int control, int attr, const char* value);
int GetCtrlAttribute(int panel, int control, int attr, int& value);
int GetCtrlAttribute(int panel, int control, int attr, double& value);
int GetCtrlAttribute(int panel, int control, int attr, std::string& value);
int SetActiveCtrl(int panel, int control);
// Starts a timer control's period afresh (its next tick one full period from now).
int ResetTimer(int panel, int control);

// ---- what a user does (tests) -----------------------------------------------------------------
// These act on the real widgets, the way a user's click or keystrokes reach them, so the
// program's callback runs exactly when it would for a user: a dimmed control, menu item or
// toolbar button does nothing and the call returns 0. The callbacks run through the event
// loop's dispatch (never inside another callback).
//
// Commits the control as the user does: a button is clicked (a switch flips, then commits); a
// ring's shown item is picked again; Enter is pressed in a list box (its current row), a text
// field or a numeric field. Timers, scroll bars and graphs (committed at the end of a drag)
// get their EVENT_COMMIT directly.
int SimulateCommit(int panel, int control);
// A left click in the middle of row of a list box, scrolled into view first: the row becomes
// the selected one and the callback gets EVENT_COMMIT. kUiBadIndex for a row out of range;
// kUiBadValue for a control that is not a list box, or a list box with no room for a row.
int SimulateListClick(int panel, int control, int row);
// The user resizes the panel's window (its border dragged) to height x width, and the program
// hears of it as it would (EVENT_PANEL_SIZE once the window's contents have been laid out).
// kUiBadValue for a size below 1.
int SimulatePanelResize(int panel, int height, int width);
// The user closes the panel's window (its title-bar button): the panel's callback gets
// EVENT_CLOSE and decides what happens; the window stays until the program removes it. A
// window that is not shown cannot be closed: nothing happens.
int SimulatePanelClose(int panel);
// The user clicks into a child window: it becomes the active one (EVENT_GOT_FOCUS) and the
// window active before hears EVENT_LOST_FOCUS. Nothing for a window not shown.
int SimulatePanelActivate(int panel);
// Typing into a text or numeric field: its contents are selected, text (Windows-1252) is typed
// over them key by key (the field's length limit and validation apply), then Enter commits
// as Qt does on Enter. Into a text box likewise, a '\n' typed as the Enter key (a new line),
// without the Enter at the end; the box's callback gets EVENT_VAL_CHANGED at every key that
// changes it. kUiBadValue for any other control.
int SimulateTyping(int panel, int control, const std::string& text);
// Pasting text (Windows-1252) through the clipboard into a text field or text box: the user
// clicks after its last character and presses Ctrl+V. kUiBadValue for any other control.
int SimulatePaste(int panel, int control, const std::string& text);

// A key pressed on a control that has the focus (list boxes: the arrows move the selected
// row; graphs: left and right move cursor 1 by one point and commit).
enum Key : int { KEY_UP = 1, KEY_DOWN, KEY_LEFT, KEY_RIGHT };
int SimulateKey(int panel, int control, int key);

// ---- controls made at run time --------------------------------------------------------------
// A text message (label, top, left in the panel's pixels) or a framed box with a transparent
// inside (top, left, height, width). Returns the new control's id (> 0) or an error code; the
// control lives until DiscardCtrl or the panel's end.
enum CtrlStyle : int { CTRL_TEXT_MSG = 1, CTRL_FRAMED_BOX = 2 };
int NewCtrl(int panel, int style, const std::string& label, int top, int left, int height = 0, int width = 0);
int DiscardCtrl(int panel, int control);

// ---- list boxes and rings: items with a label and an integer value -------------------------
// A list box gives its callback EVENT_VAL_CHANGED whenever the user moves its current row
// (arrow keys, a click); the program's own changes of rows and selection raise none.
int InsertListItem(int panel, int control, int index, const std::string& label, int value);  // index -1 appends
// Inserts labels at index (-1 appends) in one step, the k-th with the value firstValue + k: a
// list of thousands of rows fills at once instead of item by item.
int InsertListItems(int panel, int control, int index, std::vector<std::string> labels, int firstValue);
int ReplaceListItem(int panel, int control, int index, const std::string& label, int value);
int DeleteListItem(int panel, int control, int index, int count);  // count -1: to the end
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int& count);
int GetCtrlIndex(int panel, int control, int& index);   // -1 when nothing is selected
int SetCtrlIndex(int panel, int control, int index);    // selects and scrolls into view
int GetIndexFromValue(int panel, int control, int& index, int value);  // -1 when absent
int GetValueFromIndex(int panel, int control, int index, int& value);
int GetLabelFromIndex(int panel, int control, int index, std::string& label);
// The labels of the first count items (all of them when count is -1) in one step. kUiBadIndex
// when the list holds fewer than count items.
int GetListLabels(int panel, int control, int count, std::vector<std::string>& labels);

// ---- text boxes -----------------------------------------------------------------------------
int ResetTextBox(int panel, int control, const std::string& text);
int InsertTextBoxLine(int panel, int control, int index, const std::string& text);  // -1 appends
// Deletes count lines from line first on (count -1: to the end) with their line ends; the
// last line left keeps no line end. kUiBadIndex when first is not a line.
int DeleteTextBoxLines(int panel, int control, int first, int count);
int GetNumTextBoxLines(int panel, int control, int& count);
int GetTextBoxLine(int panel, int control, int index, std::string& text);

// ---- menu bars ------------------------------------------------------------------------------
int GetPanelMenuBar(int panel);        // menu-bar handle > 0, or kUiBadPanel
// Adds an item to menu menuId before item beforeItem (-1: at the end); returns its id (> 0).
int NewMenuItem(int menuBar, int menuId, const std::string& name, int beforeItem,
                MenuCallback cb, void* callbackData);
int DiscardMenuItem(int menuBar, int menuItem);
int SetMenuBarAttribute(int menuBar, int id, int attr, int value);
int SetMenuBarAttribute(int menuBar, int id, int attr, const std::string& value);
int GetMenuBarAttribute(int menuBar, int id, int attr, int& value);
int GetMenuBarAttribute(int menuBar, int id, int attr, std::string& value);
int GetMenuItems(int menuBar, int menuId, std::vector<int>& items);  // in menu order
// Chooses the item as the user does (its QAction is triggered): nothing happens when the item,
// or a menu on the way to it, is dimmed or hidden; choosing a menu itself issues no command.
// kUiBadControl for an unknown item.
int SimulateMenuItem(int menuBar, int menuItem);

// ---- toolbar --------------------------------------------------------------------------------
enum ToolItemKind : int { TOOL_BUTTON = 0, TOOL_SEPARATOR = 1 };
int NewToolbar(int panel, int menuBar);    // toolbar handle > 0
// Appends an item; a button issues menuItem of the toolbar's menu bar. A missing image file
// gives kUiImageNotFound, the button is still added (showing its tooltip as text).
int ToolbarAppendItem(int toolbar, int kind, const std::string& tooltip, int menuItem,
                      const std::string& imagePath);
int DisplayToolbar(int toolbar);
int DiscardToolbar(int toolbar);
int SetToolbarItemDimmed(int toolbar, int position, int dimmed);  // position from 1
struct ToolItemInfo {
    int kind = TOOL_SEPARATOR;
    std::string tooltip;
    std::string imagePath;
    int menuItem = 0;
    bool hasImage = false;
    bool dimmed = false;
};
int GetToolbarItems(int toolbar, std::vector<ToolItemInfo>& items);
// Clicks the button at position (from 1) as the user does (its QAction is triggered): a dimmed
// button or a separator does nothing. kUiBadIndex for a position out of range, kUiBadControl
// when the button's menu item is gone.
int SimulateToolbarItem(int toolbar, int position);

// ---- tray icon ------------------------------------------------------------------------------
// Returns a handle > 0; without a system tray (or image) the icon is remembered but not shown.
int InstallSysTrayIcon(const std::string& iconPath, const std::string& tip, TrayCallback cb);
int AttachTrayIconMenu(int icon);
int InsertTrayIconMenuItem(int icon, const std::string& name);  // returns item index from 1
int RemoveSysTrayIcon(int icon);
int SimulateTrayMenuItem(int icon, int item);
std::vector<std::string> GetTrayIconMenuItems(int icon);

// Saves a picture of a panel (with its child windows) as PNG. Returns 0 or kUiBadValue.
int SavePanelImage(int panel, const std::string& path);

// ---- misc -----------------------------------------------------------------------------------
// Qt display text of a "__" mnemonic text: "E__xit" -> "E&xit", "&" -> "&&".
std::string MnemonicToQt(const std::string& text);

}  // namespace kelta::ui
