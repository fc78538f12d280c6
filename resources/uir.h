/*
 * Turns the X-macro lists of panels and controls into numbers and name tables. Each list names an
 * entry once and is expanded twice. One expansion makes an enumerator of PanelId or ControlId. The
 * other makes a row of kPanelForms or kNamedControls, which pairs that number with its form file
 * or with its stringized name. The per-dialog headers supply lists that are spliced into
 * KELTA_UIR_PANELS and KELTA_UIR_CONTROLS, so where they sit in those two macros fixes their
 * numbers. Inserting or moving any entry renumbers every entry after it.
 */
#pragma once
// Identifiers of the panels, controls and menu items of kelta.uir. Each form in
// resources/forms/<file>.ui names its widgets, timers, menus and actions exactly like the
// constants below; the tables let the loader bind a constant to the widget of that name.
// A test loads every panel and checks that each constant has its widget.

#include "resources/uir_colours.h"
#include "resources/uir_display.h"
#include "resources/uir_export.h"
#include "resources/uir_files.h"
#include "resources/uir_recording.h"
#include "resources/uir_setup.h"
#include "resources/uir_trigger.h"

// Panels: constant, form file (without .ui).
#define KELTA_UIR_PANELS(X)            \
    KELTA_UIR_SETUP_PANELS(X)          \
    KELTA_UIR_TRIGGER_PANELS(X)        \
    KELTA_UIR_RECORDING_PANELS(X)      \
    KELTA_UIR_FILES_PANELS(X)          \
    KELTA_UIR_EXPORT_PANELS(X)         \
    KELTA_UIR_DISPLAY_PANELS(X)        \
    KELTA_UIR_COLOURS_PANELS(X)        \
    X(SPLASH, "splash")     \
    X(MAIN, "main")         \
    X(LANGUE, "langue")     \
    X(DATA, "data")         \
    X(LCD, "lcd")           \
    X(PROGRESS, "progress") \
    X(GRAPH, "graph")

// Controls: owning panel, constant.
#define KELTA_UIR_SPLASH(X) \
    X(SPLASH, SPLASH_TITLE)  \
    X(SPLASH, SPLASH_DATE)   \
    X(SPLASH, SPLASH_NOTICE) \
    X(SPLASH, SPLASH_PICTURE)

#define KELTA_UIR_MAIN(X)        \
    X(MAIN, MAIN_AREA)           \
    X(MAIN, MAIN_STATUS)         \
    X(MAIN, MAIN_TIMER)          \
    X(MAIN, MAIN_TRIGGER_TIMER)  \
    X(MAIN, MAIN_FAST_TIMER)

#define KELTA_UIR_LANGUE(X) \
    X(LANGUE, LANGUE_FR)    \
    X(LANGUE, LANGUE_GB)    \
    X(LANGUE, LANGUE_DE)    \
    X(LANGUE, LANGUE_ES)    \
    X(LANGUE, LANGUE_IT)

#define KELTA_UIR_DATA(X) \
    X(DATA, DATA_HEADER)  \
    X(DATA, DATA_LIST)

#define KELTA_UIR_LCD(X) \
    X(LCD, LCD_CAPTION1) \
    X(LCD, LCD_VALUE1)   \
    X(LCD, LCD_UNIT1)    \
    X(LCD, LCD_CAPTION2) \
    X(LCD, LCD_VALUE2)   \
    X(LCD, LCD_UNIT2)    \
    X(LCD, LCD_CAPTION3) \
    X(LCD, LCD_VALUE3)   \
    X(LCD, LCD_UNIT3)    \
    X(LCD, LCD_CAPTION4) \
    X(LCD, LCD_VALUE4)   \
    X(LCD, LCD_UNIT4)

// Menus and menu items of the main window's menu bar, in menu order.
#define KELTA_UIR_PROGRESS(X) \
    X(PROGRESS, PROGRESS_BAR)   \
    X(PROGRESS, PROGRESS_TEXT)

#define KELTA_UIR_GRAPH(X) \
    X(GRAPH, GRAPH_GRAPH)    \
    X(GRAPH, GRAPH_SCROLL)   \
    X(GRAPH, GRAPH_ZOOM)

// All menu entries carry MAIN as their owning panel, the same as the main window's other controls.
#define KELTA_UIR_MENUS(X)          \
    X(MAIN, MENU_FILE)              \
    X(MAIN, MENU_FILE_NEW)          \
    X(MAIN, MENU_FILE_OPEN)         \
    X(MAIN, MENU_FILE_SAVE)         \
    X(MAIN, MENU_FILE_IMPORT)       \
    X(MAIN, MENU_FILE_RUN)          \
    X(MAIN, MENU_FILE_STOP)         \
    X(MAIN, MENU_FILE_PRINT)        \
    X(MAIN, MENU_FILE_RECENT_END)   \
    X(MAIN, MENU_FILE_EXIT)         \
    X(MAIN, MENU_SETUP)             \
    X(MAIN, MENU_SETUP_COMM)        \
    X(MAIN, MENU_SETUP_MEASURE)     \
    X(MAIN, MENU_SETUP_INTERVAL)    \
    X(MAIN, MENU_SETUP_TRIGGER)     \
    X(MAIN, MENU_SETUP_SORT)        \
    X(MAIN, MENU_SETUP_ABSTIME)     \
    X(MAIN, MENU_SETUP_RELTIME)     \
    X(MAIN, MENU_SETUP_SCALES)      \
    X(MAIN, MENU_SETUP_ALARM)       \
    X(MAIN, MENU_SETUP_FACTOR)      \
    X(MAIN, MENU_EDIT)              \
    X(MAIN, MENU_EDIT_MIN)          \
    X(MAIN, MENU_EDIT_MAX)          \
    X(MAIN, MENU_EDIT_TEXT1)        \
    X(MAIN, MENU_EDIT_TEXT2)        \
    X(MAIN, MENU_EDIT_TEXT3)        \
    X(MAIN, MENU_EDIT_COPY)         \
    X(MAIN, MENU_EDIT_RENAME)       \
    X(MAIN, MENU_OPTIONS)           \
    X(MAIN, MENU_OPTIONS_EXCEL)     \
    X(MAIN, MENU_OPTIONS_FUNCTIONS) \
    X(MAIN, MENU_OPTIONS_LANGUAGE)  \
    X(MAIN, MENU_LANGUAGE_FR)       \
    X(MAIN, MENU_LANGUAGE_GB)       \
    X(MAIN, MENU_LANGUAGE_DE)       \
    X(MAIN, MENU_LANGUAGE_ES)       \
    X(MAIN, MENU_LANGUAGE_IT)       \
    X(MAIN, MENU_OPTIONS_SAVE)      \
    X(MAIN, MENU_DISPLAY)           \
    X(MAIN, MENU_DISPLAY_GRID)      \
    X(MAIN, MENU_DISPLAY_CURSORS)   \
    X(MAIN, MENU_DISPLAY_LEGEND)    \
    X(MAIN, MENU_DISPLAY_INFO)      \
    X(MAIN, MENU_DISPLAY_COLORS)    \
    X(MAIN, MENU_DISPLAY_ZOOMIN)    \
    X(MAIN, MENU_DISPLAY_ZOOMOUT)   \
    X(MAIN, MENU_DISPLAY_FULL)      \
    X(MAIN, MENU_WINDOW)            \
    X(MAIN, MENU_WINDOW_CASCADE)    \
    X(MAIN, MENU_WINDOW_TILE)       \
    X(MAIN, MENU_HELP)              \
    X(MAIN, MENU_HELP_CONTENTS)     \
    X(MAIN, MENU_HELP_SUPPORT)      \
    X(MAIN, MENU_HELP_ABOUT)

#define KELTA_UIR_CONTROLS(X) \
    KELTA_UIR_SPLASH(X)       \
    KELTA_UIR_MAIN(X)         \
    KELTA_UIR_LANGUE(X)       \
    KELTA_UIR_DATA(X)         \
    KELTA_UIR_LCD(X)          \
    KELTA_UIR_PROGRESS(X)     \
    KELTA_UIR_GRAPH(X)        \
    KELTA_UIR_MENUS(X)        \
    KELTA_UIR_SETUP_CONTROLS(X) \
    KELTA_UIR_TRIGGER_CONTROLS(X) \
    KELTA_UIR_RECORDING_CONTROLS(X) \
    KELTA_UIR_FILES_CONTROLS(X) \
    KELTA_UIR_EXPORT_CONTROLS(X) \
    KELTA_UIR_DISPLAY_CONTROLS(X) \
    KELTA_UIR_COLOURS_CONTROLS(X)

namespace kelta::uir {

// PANEL_NONE keeps 0 out of the real panels, which count up from 1 in KELTA_UIR_PANELS order: COMM
// is 1, MES 2, FAC 3, DECLENCH 4, and the 22 panels end with GRAPH at 22. PANEL_COUNT is therefore
// 23, one more than the number of panels.
enum PanelId : int {
    PANEL_NONE = 0,
#define KELTA_X(panel, file) panel,
    KELTA_UIR_PANELS(KELTA_X)
#undef KELTA_X
    PANEL_COUNT
};

// Controls count up from 1001 in KELTA_UIR_CONTROLS order, so SPLASH_TITLE is 1001. All panels
// share this one sequence, so no control shares a number with a panel or with a control of another
// panel. The splash controls from uir_colours.h come late in that order, so SPLASH_STARTING does
// not follow SPLASH_PICTURE in value. CONTROL_END is one past the last control.
enum ControlId : int {
    CONTROL_BASE = 1000,
#define KELTA_X(panel, name) name,
    KELTA_UIR_CONTROLS(KELTA_X)
#undef KELTA_X
    CONTROL_END
};

// The LCD window's texts of channel ch (0..3).
inline constexpr int kLcdValue[4] = {LCD_VALUE1, LCD_VALUE2, LCD_VALUE3, LCD_VALUE4};
// Index ch selects the control numbered ch + 1, so kLcdUnit[0] is LCD_UNIT1.
inline constexpr int kLcdUnit[4] = {LCD_UNIT1, LCD_UNIT2, LCD_UNIT3, LCD_UNIT4};
inline constexpr int kLcdCaption[4] = {LCD_CAPTION1, LCD_CAPTION2, LCD_CAPTION3, LCD_CAPTION4};

// One row per panel: the panel's number and its form file name without the .ui suffix.
struct PanelForm {
    int panel;
    const char* file;
};

// One row per control: the owning panel, the control's number, and the constant's own spelling
// produced by #name. For example "MAIN_STATUS" is the widget name the form must use.
struct NamedControl {
    int panel;
    int id;
    const char* name;
};

// Rows follow PanelId order and leave out PANEL_NONE, so kPanelForms[i].panel is i + 1.
inline constexpr PanelForm kPanelForms[] = {
#define KELTA_X(panel, file) {panel, file},
    KELTA_UIR_PANELS(KELTA_X)
#undef KELTA_X
};

// Rows follow ControlId order, so kNamedControls[i].id is CONTROL_BASE + 1 + i.
inline constexpr NamedControl kNamedControls[] = {
#define KELTA_X(panel, name) {panel, name, #name},
    KELTA_UIR_CONTROLS(KELTA_X)
#undef KELTA_X
};

}  // namespace kelta::uir
