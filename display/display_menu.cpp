/*
 * Handles the Display menu for the current window grafic: grid, delta cursors, legend, zoom,
 * information, colours and full view. Grid, cursors and legend need a graph window and end by
 * refreshing the menu's check marks. The legend and delta readouts are text and box controls
 * created on the graph's panel. Their ids are kept in the window record, and 0 stands for absent;
 * the cursor readouts and colour code test that value. After a layout or scale change, Resync
 * replays a cursor commit, so every view and readout agree again.
 */
#include "display/display_menu.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "acquisition/records.h"
#include "display/colours.h"
#include "display/cursors.h"
#include "display/information.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "lang/messages.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using uir::GRAPH_GRAPH;
using uir::GRAPH_SCROLL;
using uir::GRAPH_ZOOM;

WindowRecord& Current() { return Info[static_cast<std::size_t>(grafic)]; }

int CursorCount(int panel) {
    // Stays 1 if the query fails.
    int n = 1;
    ui::GetNumCursors(panel, GRAPH_GRAPH, n);
    return n;
}

// Refreshes the cursors and readouts of every window from window w's cursor 1.
void Resync(int w) { ValCurseur(Info[static_cast<std::size_t>(w)].panel, GRAPH_GRAPH, ui::EVENT_COMMIT, nullptr, 0, 0); }

int Text(int panel, int top, int color) {
    // The readout sits at left 5 and is 118 wide, inside the 119-wide boxes at left 3. A negative
    // colour keeps the default text colour.
    const int id = ui::NewCtrl(panel, ui::CTRL_TEXT_MSG, "", top, 5, 14, 118);
    if (id > 0 && color >= 0) ui::SetCtrlAttribute(panel, id, ui::ATTR_TEXT_COLOR, color);
    return id;
}

void Discard(int panel, int& id) {
    // The id is reset to 0, so the slot reads as absent and can be created again.
    if (id > 0) ui::DiscardCtrl(panel, id);
    id = 0;
}

// Zoom in (+1) or out (-1) on window grafic: the left end of the span stays, the right end
// moves.
void Zoom(int step) {
    const int w = grafic;
    // X-Y windows are never zoomed.
    if (!IsGraphWindow(w) || IsXYWindow(w)) return;
    WindowRecord& r = Info[static_cast<std::size_t>(w)];
    const int level = r.zoomLevel + step;
    // Levels run 0..10 as indexes of zoomTable. A step past either end does nothing and keeps the
    // level.
    if (level < 0 || level > 10) return;
    r.zoomLevel = level;
    r.zoom = zoomTable[static_cast<std::size_t>(level)];
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(r.panel, GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    // The scroll value is set to the axis's current left end, so that end stays where it is.
    ui::SetCtrlVal(r.panel, GRAPH_SCROLL, static_cast<int>(a));
    ui::SetCtrlAttribute(r.panel, GRAPH_SCROLL, ui::ATTR_PAGE_SIZE,
                         static_cast<int>(std::ceil(kInitialSpan / r.zoom - 1e-9)));
    // The scroll bar's callback is run directly, so the axis follows the new page size.
    ScrollBarCallback(r.panel, GRAPH_SCROLL, 6, nullptr, 0, 0);
    Affiche_zoom();
    Resync(w);
}

void Graticule() {
    int on = 0;
    ui::GetGrid(Current().panel, GRAPH_GRAPH, on);
    ui::SetGrid(Current().panel, GRAPH_GRAPH, on ? 0 : 1);
}

void VariationCursors() {
    const int w = grafic;
    WindowRecord& r = Current();
    // One cursor switches to three, and three switch back to one.
    if (CursorCount(r.panel) == 1) {
        ui::SetNumCursors(r.panel, GRAPH_GRAPH, 3);
        ui::SetCursorColor(r.panel, GRAPH_GRAPH, 2, color[7]);
        ui::SetCursorColor(r.panel, GRAPH_GRAPH, 3, color[8]);
        int mode = 0;
        double xa = 0, xb = 0, ya = 0, yb = 0;
        ui::GetAxisScaling(r.panel, GRAPH_GRAPH, ui::XAXIS, mode, xa, xb);
        ui::GetAxisScaling(r.panel, GRAPH_GRAPH, ui::YAXIS, mode, ya, yb);
        // The delta cursors start a fifth in from the X ends and a quarter in from the Y ends. For
        // X 0..100 and Y 0..8, cursor 2 sits at (20, 6) and cursor 3 at (80, 2).
        ui::SetCursorPosition(r.panel, GRAPH_GRAPH, 2, xa + (xb - xa) / 5, yb - (yb - ya) / 4);
        ui::SetCursorPosition(r.panel, GRAPH_GRAPH, 3, xb - (xb - xa) / 5, ya + (yb - ya) / 4);
        // Delta readouts exist only while the legend is shown.
        if (r.legendWidth > 0) Affiche_delta();
        Resync(w);
    } else {
        ui::SetNumCursors(r.panel, GRAPH_GRAPH, 1);
        if (r.legendWidth > 0) Retire_delta();
    }
}

void Legend() {
    const int w = grafic;
    WindowRecord& r = Current();
    const int panel = r.panel;
    int graphLeft = 0;
    ui::GetCtrlAttribute(panel, GRAPH_GRAPH, ui::ATTR_LEFT, graphLeft);
    // A graph at left 0 means the legend is hidden, so this call turns it on.
    const bool on = graphLeft == 0;
    r.legendWidth = on ? kLegendWidth : 0;
    ui::SetCtrlAttribute(panel, GRAPH_ZOOM, ui::ATTR_LEFT, r.legendWidth + 2);
    const bool delta = CursorCount(panel) > 1;
    double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    // The delta cursors' positions are saved and put back after the graph is moved and resized.
    if (delta) Memo_curseur(panel, x2, y2, x3, y3);
    if (on) {
        r.legendBox = ui::NewCtrl(panel, ui::CTRL_FRAMED_BOX, "", 3, 3, 31, 119);
        Affiche_legende();
        // The main readouts are created only once; existing ones are kept.
        if (r.readout[0] == 0) {
            r.readout[0] = Text(panel, 4, 0x0000FF);
            r.readout[1] = Text(panel, 18, 0x0000FF);
        }
        if (delta) Affiche_delta();
        Resync(w);
    } else {
        Discard(panel, r.readout[0]);
        Discard(panel, r.readout[1]);
        Discard(panel, r.legendBox);
        int g = 0;
        ui::GetCtrlAttribute(panel, GRAPH_GRAPH, ui::ATTR_WIDTH, g);
        ui::SetCtrlAttribute(panel, GRAPH_GRAPH, ui::ATTR_LEFT, 0);
        // The graph takes back the legend's width on the left.
        ui::SetCtrlAttribute(panel, GRAPH_GRAPH, ui::ATTR_WIDTH, g + kLegendWidth);
        if (!IsXYWindow(w)) {
            ui::SetCtrlAttribute(panel, GRAPH_SCROLL, ui::ATTR_LEFT, 0);
            ui::SetCtrlAttribute(panel, GRAPH_SCROLL, ui::ATTR_WIDTH, g + kLegendWidth);
        }
        if (delta) Retire_delta();
    }
    if (delta) Restor_curseur(panel, x2, y2, x3, y3);
}

}  // namespace

void Affiche_zoom() {
    if (!IsGraphWindow(grafic)) return;
    const WindowRecord& r = Current();
    char text[32];
    // A zoom below 1 is shown as a divisor: 0.25 gives "/ 4", and 2 gives "X 2".
    if (r.zoom < 1) std::snprintf(text, sizeof text, "/ %.0f", 1 / r.zoom);
    else std::snprintf(text, sizeof text, "X %.0f", r.zoom);
    ui::SetCtrlVal(r.panel, GRAPH_ZOOM, std::string(text));
}

void Affiche_legende() {
    if (!IsGraphWindow(grafic)) return;
    const WindowRecord& r = Current();
    int g = 0;
    ui::GetCtrlAttribute(r.panel, GRAPH_GRAPH, ui::ATTR_WIDTH, g);
    ui::SetCtrlAttribute(r.panel, GRAPH_GRAPH, ui::ATTR_LEFT, r.legendWidth);
    // The scroll bar sits one unit left of the graph and one unit wider.
    if (!IsXYWindow(grafic)) ui::SetCtrlAttribute(r.panel, GRAPH_SCROLL, ui::ATTR_LEFT, r.legendWidth - 1);
    // The graph is narrowed only when it is wider than the legend.
    if (g > kLegendWidth) {
        ui::SetCtrlAttribute(r.panel, GRAPH_GRAPH, ui::ATTR_WIDTH, g - kLegendWidth);
        if (!IsXYWindow(grafic)) ui::SetCtrlAttribute(r.panel, GRAPH_SCROLL, ui::ATTR_WIDTH, g - kLegendWidth + 1);
    }
}

void Affiche_delta() {
    if (!IsGraphWindow(grafic)) return;
    WindowRecord& r = Current();
    const int panel = r.panel;
    // Each box is created only when its slot is empty, so repeated calls add nothing.
    if (r.deltaBox1 == 0) r.deltaBox1 = ui::NewCtrl(panel, ui::CTRL_FRAMED_BOX, "", 35, 3, 45, 119);
    if (r.deltaBox2 == 0) r.deltaBox2 = ui::NewCtrl(panel, ui::CTRL_FRAMED_BOX, "", 81, 3, 45, 119);
    // Slots X1, X2, dX, Y1, Y2, dY; the delta cursors' readouts take their cursors' colours.
    struct Place {
        int slot, top, color;
    } places[] = {{2, 36, color[7]}, {3, 50, color[8]}, {4, 64, -1}, {5, 82, color[7]}, {6, 96, color[8]}, {7, 110, -1}};
    for (const Place& p : places) {
        int& id = r.readout[static_cast<std::size_t>(p.slot)];
        if (id == 0) id = Text(panel, p.top, p.color);
    }
}

void Retire_delta() {
    if (!IsGraphWindow(grafic)) return;
    WindowRecord& r = Current();
    Discard(r.panel, r.deltaBox1);
    Discard(r.panel, r.deltaBox2);
    // Slots 0 and 1, the main X and Y readouts, stay while the legend stays.
    for (int slot = 2; slot < 8; ++slot) Discard(r.panel, r.readout[static_cast<std::size_t>(slot)]);
}

void ShowDisplayMarks() {
    int grid = 0, cursors = 1, legend = 0;
    // When the current window is not a graph window, all three marks are cleared.
    if (IsGraphWindow(grafic)) {
        const WindowRecord& r = Current();
        ui::GetGrid(r.panel, GRAPH_GRAPH, grid);
        cursors = CursorCount(r.panel);
        legend = r.legendWidth > 0;
    }
    ui::SetMenuBarAttribute(menu, uir::MENU_DISPLAY_GRID, ui::ATTR_CHECKED, grid ? 1 : 0);
    ui::SetMenuBarAttribute(menu, uir::MENU_DISPLAY_CURSORS, ui::ATTR_CHECKED, cursors > 1 ? 1 : 0);
    ui::SetMenuBarAttribute(menu, uir::MENU_DISPLAY_LEGEND, ui::ATTR_CHECKED, legend);
}

void Gestion_affichage(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_DISPLAY_GRID:
        case uir::MENU_DISPLAY_CURSORS:
        case uir::MENU_DISPLAY_LEGEND:
            // grafic -1 means no current window, and the user gets error popup 4.
            if (grafic == -1) {
                Popup_erreur(4);
                break;
            }
            if (!IsGraphWindow(grafic)) break;  // the data and LCD windows have no graph
            if (menuItem == uir::MENU_DISPLAY_GRID) Graticule();
            else if (menuItem == uir::MENU_DISPLAY_CURSORS) VariationCursors();
            else Legend();
            ShowDisplayMarks();
            break;
        case uir::MENU_DISPLAY_INFO: Ouvrir_informations(); break;
        case uir::MENU_DISPLAY_COLORS: Ouvrir_couleurs(); break;
        case uir::MENU_DISPLAY_ZOOMIN: Zoom(+1); break;
        case uir::MENU_DISPLAY_ZOOMOUT: Zoom(-1); break;
        case uir::MENU_DISPLAY_FULL:
            if (grafic >= 0 && grafic < nbPanel && Info[static_cast<std::size_t>(grafic)].panel > 0) {
                const int p = Info[static_cast<std::size_t>(grafic)].panel;
                // Full view replays a right double-click on the panel's callback, then activates
                // the panel.
                Repere_fenetre(p, ui::EVENT_RIGHT_DOUBLE_CLICK, nullptr, 0, 0);
                ui::SetActivePanel(p);
            }
            break;
        default:
            break;
    }
}

}  // namespace kelta
