/*
 * Manages the window table Info and its count nbPanel: slot 0 is the data list, slot 1 the LCD,
 * and slots from 2 on are graph windows duplicated from one template panel. Opening a graph window
 * appends a slot. Closing one shifts the later slots down and renumbers the channel and derived
 * records that point at them. Positions pass through SetWindowGeometry and GetWindowGeometry,
 * which convert between area and panel coordinates. Maj_connexion rebuilds the channel windows
 * from the channel set-up and ends by clearing the recording. Repere_fenetre keeps grafic on the
 * focused window and fits graph contents to their panel.
 */
#include "display/windows.h"

#include <algorithm>
#include <cstdio>

#include "acquisition/records.h"
#include "display/time_axis.h"
#include "display/display_menu.h"
#include "display/screen.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

// Tile geometry per window slot, indices 0 to 9, filled by Calcul_coordonnees_fenetre and read by
// the tile arrangement in Gestion_fenetre.
std::array<int, 10> top{}, left{}, haut{}, larg{};

namespace {

using uir::kLcdCaption;
using uir::kLcdUnit;
using uir::kLcdValue;

WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }

void CheckWindowEntry(int w) {
    // The chosen window's menu entry is ticked and every other entry is unticked.
    for (int i = 0; i < nbPanel && i < kWindows; ++i)
        if (W(i).menuItem > 0) ui::SetMenuBarAttribute(menu, W(i).menuItem, ui::ATTR_CHECKED, i == w ? 1 : 0);
}

// A freshly opened graph window: annotation slots, zoom, alarms and readouts at their start.
void ResetRecord(WindowRecord& r) {
    // The panel and menu item survive the reset; everything else returns to its defaults.
    const int panel = r.panel, item = r.menuItem;
    r = WindowRecord{};
    r.panel = panel;
    r.menuItem = item;
    r.texts[0].text = "Min";
    r.texts[1].text = "Max";
    // Slots 2 to 4 get the translated default text.
    for (int i = 2; i < 5; ++i) r.texts[static_cast<std::size_t>(i)].text = tr::T(tr::texte);
}

// Puts every window in place with the given geometry function, then makes the last one current.
template <typename Geometry>
void Arrange(Geometry geometry) {
    for (int i = 0; i < nbPanel && i < kWindows; ++i) {
        const int panel = W(i).panel;
        if (panel <= 0) continue;
        // Each window is hidden and marked as unfocused before it moves; after the move, the size
        // event fits its graph to the new frame.
        ui::HidePanel(panel);
        Repere_fenetre(panel, ui::EVENT_LOST_FOCUS, nullptr, 0, 0);
        int t = 0, l = 0, h = 0, w = 0;
        geometry(i, t, l, h, w);
        SetWindowGeometry(panel, t, l, h, w);
        // grafic ends on the last window placed, which becomes current after the loop.
        grafic = i;
        Repere_fenetre(panel, ui::EVENT_PANEL_SIZE, nullptr, 0, 0);
        ui::DisplayPanel(panel);
    }
    // Pending events are processed before any window is made active.
    ui::ProcessSystemEvents();
    if (grafic >= 0 && grafic < nbPanel && W(grafic).panel > 0) {
        ui::SetActivePanel(W(grafic).panel);
        Repere_fenetre(W(grafic).panel, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
    }
}

void ResizeGraphWindow(int w, int h, int width) {
    const int panel = W(w).panel;
    const int legend = W(w).legendWidth;
    int gw = 0, gh = 0;
    ui::GetCtrlAttribute(panel, uir::GRAPH_GRAPH, ui::ATTR_WIDTH, gw);
    ui::GetCtrlAttribute(panel, uir::GRAPH_GRAPH, ui::ATTR_HEIGHT, gh);
    // The graph gets the panel's width less the legend strip, but only when that width is positive
    // and differs from the present one.
    if (width - legend > 0 && width - legend != gw) {
        ui::SetCtrlAttribute(panel, uir::GRAPH_GRAPH, ui::ATTR_WIDTH, width - legend);
        // With the legend strip the scroll bar starts one pixel left of the graph.
        if (!IsXYWindow(w))
            ui::SetCtrlAttribute(panel, uir::GRAPH_SCROLL, ui::ATTR_WIDTH, width - legend + (legend > 0 ? 1 : 0));
    }
    if (IsXYWindow(w)) {
        if (gh != h && h > 0) ui::SetCtrlAttribute(panel, uir::GRAPH_GRAPH, ui::ATTR_HEIGHT, h);
    } else if (gh != h - 15 && h - 15 > 0) {
        ui::SetCtrlAttribute(panel, uir::GRAPH_GRAPH, ui::ATTR_HEIGHT, h - 15);
        ui::SetCtrlAttribute(panel, uir::GRAPH_SCROLL, ui::ATTR_TOP, h - 16);
    }
    // The zoom control stays 29 pixels above the bottom edge, whatever the window kind.
    ui::SetCtrlAttribute(panel, uir::GRAPH_ZOOM, ui::ATTR_TOP, h - 29);
}

void MaximiseToggle(int panel) {
    // Focusing first makes grafic name this window.
    Repere_fenetre(panel, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
    const int w = WindowOfPanel(panel);
    if (w < 0) return;
    int H = 0, Wd = 0, t = 0, l = 0, h = 0, wd = 0;
    MainWindowSize(H, Wd);
    GetWindowGeometry(panel, t, l, h, wd);
    WindowRecord& r = W(w);
    // A window exactly at the maximised geometry (area origin, H - 75 high, Wd - 9 wide) returns
    // to the geometry saved when it was maximised. Any other window has its geometry saved and is
    // then maximised.
    if (t == kAreaTop && l == kAreaLeft && h == H - 75 && wd == Wd - 9) {
        SetWindowGeometry(panel, r.savedTop, r.savedLeft, r.savedHeight, r.savedWidth);
    } else {
        r.savedTop = t, r.savedLeft = l, r.savedHeight = h, r.savedWidth = wd;
        SetWindowGeometry(panel, kAreaTop, kAreaLeft, H - 75, Wd - 9);
    }
    // The size event fits the graph to the new frame.
    Repere_fenetre(panel, ui::EVENT_PANEL_SIZE, nullptr, 0, 0);
}

}  // namespace

// ---- geometry ---------------------------------------------------------------------------------

void MainWindowSize(int& H, int& Wd) {
    int ah = 0, aw = 0;
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_AREA_HEIGHT, ah);
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_AREA_WIDTH, aw);
    H = ah + kAreaExtraHeight;
    Wd = aw;
}

void SetWindowGeometry(int panel, int t, int l, int h, int w) {
    // Panel coordinates are area coordinates less kAreaTop and kAreaLeft; GetWindowGeometry adds
    // them back, so setting then getting gives the same t and l.
    ui::SetPanelAttribute(panel, ui::ATTR_TOP, t - kAreaTop);
    ui::SetPanelAttribute(panel, ui::ATTR_LEFT, l - kAreaLeft);
    // A size of 0 or less leaves that dimension unchanged.
    if (h > 0) ui::SetPanelAttribute(panel, ui::ATTR_HEIGHT, h);
    if (w > 0) ui::SetPanelAttribute(panel, ui::ATTR_WIDTH, w);
}

void GetWindowGeometry(int panel, int& t, int& l, int& h, int& w) {
    ui::GetPanelAttribute(panel, ui::ATTR_TOP, t);
    ui::GetPanelAttribute(panel, ui::ATTR_LEFT, l);
    ui::GetPanelAttribute(panel, ui::ATTR_HEIGHT, h);
    ui::GetPanelAttribute(panel, ui::ATTR_WIDTH, w);
    t += kAreaTop;
    l += kAreaLeft;
}

// Graph windows are the slots in use from 2 on; slots 0 and 1 are the data and LCD windows.
bool IsGraphWindow(int w) { return w >= 2 && w < nbPanel && w < kWindows; }

// An X-Y record whose window is 0 has no window, so no window counts as X-Y then.
bool IsXYWindow(int w) { return XY[0].window != 0 && XY[0].window == w; }

int WindowOfPanel(int panel) {
    if (panel <= 0) return -1;
    for (int w = 0; w < nbPanel && w < kWindows; ++w)
        if (W(w).panel == panel) return w;
    return -1;
}

void Calcul_coordonnees_fenetre(int Wd, int H) {
    // Entries the layout does not set stay 0.
    top.fill(0), left.fill(0), haut.fill(0), larg.fill(0);
    const auto set = [](int i, int t, int l, int h, int w) {
        top[static_cast<std::size_t>(i)] = t, left[static_cast<std::size_t>(i)] = l;
        haut[static_cast<std::size_t>(i)] = h, larg[static_cast<std::size_t>(i)] = w;
    };
    set(0, 0, 0, H / 3, 2 * Wd / 3);
    set(1, 0, 2 * Wd / 3, H / 3, Wd / 3);
    // Example for H 900: thirds start at 300, 500 and 700, 200 high each; halves at 300 and 600,
    // 300 high; quarters at 300, 450, 600 and 750, 150 high.
    const int h3 = H / 3, h23 = 2 * H / 3, h29 = 2 * H / 9, h59 = 5 * H / 9, h79 = 7 * H / 9;
    const int h6 = H / 6, h36 = 3 * H / 6, h46 = 4 * H / 6, h56 = 5 * H / 6, w2 = Wd / 2;
    // Columns of the lower two thirds: three stacked thirds (2H/9 each), two halves (H/3 each) or
    // four quarters (H/6 each, the first at H/3).
    const auto thirds = [&](int first, int l, int w) {
        set(first, h3, l, h29, w), set(first + 1, h59, l, h29, w), set(first + 2, h79, l, h29, w);
    };
    const auto halves = [&](int first, int l, int w) { set(first, h3, l, h3, w), set(first + 1, h23, l, h3, w); };
    const auto quarters = [&](int first, int l) {
        set(first, h3, l, h6, w2), set(first + 1, h36, l, h6, w2), set(first + 2, h46, l, h6, w2),
            set(first + 3, h56, l, h6, w2);
    };
    // nbPanel counts the data and LCD windows too, so case 3 is a single graph window over the
    // lower two thirds at full width; case 7 puts two halves on the left and three thirds on the
    // right.
    switch (nbPanel) {
        case 3: set(2, h3, 0, h23, Wd); break;
        case 4: halves(2, 0, Wd); break;
        case 5: thirds(2, 0, Wd); break;
        case 6: halves(2, 0, w2), halves(4, w2, w2); break;
        case 7: halves(2, 0, w2), thirds(4, w2, w2); break;
        case 8: thirds(2, 0, w2), thirds(5, w2, w2); break;
        case 9: thirds(2, 0, w2), quarters(5, w2); break;
        case 10: quarters(2, 0), quarters(6, w2); break;
        default: break;  // data and LCD windows only
    }
}

// ---- opening and closing ----------------------------------------------------------------------

int LoadMainWindow() {
    constexpr const char* kUir = "kelta.uir";
    // On failure the load result is returned and FenPrinc.main stays 0, so later checks see no
    // main window.
    FenPrinc.main = ui::LoadPanel(0, kUir, uir::MAIN);
    if (FenPrinc.main <= 0) {
        const int error = FenPrinc.main;
        FenPrinc.main = 0;
        return error;
    }
    // The main window's background colour is kept in CouleurFond and reused for the data window,
    // scroll bars and unfocused title bars.
    ui::GetPanelAttribute(FenPrinc.main, ui::ATTR_BACKCOLOR, CouleurFond);
    menu = ui::GetPanelMenuBar(FenPrinc.main);
    // The template graph panel is loaded once and only duplicated, never shown.
    FenPrinc.graphTemplate = ui::LoadPanel(FenPrinc.main, kUir, uir::GRAPH);
    Info[0].panel = ui::LoadPanel(FenPrinc.main, kUir, uir::DATA);
    Info[1].panel = ui::LoadPanel(FenPrinc.main, kUir, uir::LCD);
    ui::SetPanelAttribute(Info[0].panel, ui::ATTR_BACKCOLOR, CouleurFond);
    // The data window's entry is named again by every language change.
    Info[0].menuItem = ui::NewMenuItem(menu, uir::MENU_WINDOW, tr::T(tr::donnee), -1, Gestion_fenetre, nullptr);
    Info[1].menuItem = ui::NewMenuItem(menu, uir::MENU_WINDOW, "LCD", -1, Gestion_fenetre, nullptr);
    // Stop starts dimmed.
    ui::SetMenuBarAttribute(menu, uir::MENU_FILE_STOP, ui::ATTR_DIMMED, 1);
    return 0;
}

void Ouvrir_graphe() {
    const int n = nbPanel;
    if (n >= kWindows || FenPrinc.graphTemplate <= 0) return;  // callers check the table first
    WindowRecord& r = W(n);
    // Each new window is offset 20 pixels per slot from area position 70, 5, so slot 2 opens at
    // 110, 45.
    r.menuItem = ui::NewMenuItem(menu, uir::MENU_WINDOW, "", -1, Gestion_fenetre, nullptr);
    r.panel = ui::DuplicatePanel(FenPrinc.main, FenPrinc.graphTemplate, "", 20 * n + 70 - kAreaTop,
                                 20 * n + 5 - kAreaLeft);
    // ResetRecord keeps the panel and menu item just created.
    ResetRecord(r);
    ui::SetGraphColors(r.panel, uir::GRAPH_GRAPH, color[5], color[9]);
    ui::SetNumCursors(r.panel, uir::GRAPH_GRAPH, 1);
    // The scroll bar spans 0..kScrollMax, with kInitialSpan ticks per page, starting at 0.
    ui::SetCtrlAttribute(r.panel, uir::GRAPH_SCROLL, ui::ATTR_MIN_VALUE, 0);
    ui::SetCtrlAttribute(r.panel, uir::GRAPH_SCROLL, ui::ATTR_MAX_VALUE, kScrollMax);
    ui::SetCtrlAttribute(r.panel, uir::GRAPH_SCROLL, ui::ATTR_PAGE_SIZE, kInitialSpan);
    ui::SetCtrlVal(r.panel, uir::GRAPH_SCROLL, 0);
    ui::SetCtrlAttribute(r.panel, uir::GRAPH_SCROLL, ui::ATTR_BACKCOLOR, CouleurFond);
    RefreshTimeAxis(r.panel);  // a new window is labelled at once, current or not
    // nbPanel grows only at the end, so W(n) was the new slot throughout.
    ++nbPanel;
}

void Fermer_graphe() {
    // The data and LCD windows stay; only graph windows close.
    if (grafic < 2 || grafic >= nbPanel) return;
    // The window is closed by its index in grafic, which callers set beforehand.
    const int w = grafic;
    ui::DiscardPanel(W(w).panel);
    ui::DiscardMenuItem(menu, W(w).menuItem);
    // The table stays contiguous: the windows after w move down one place, and the channel
    // and derived-curve records follow their windows.
    for (int i = w; i + 1 < nbPanel; ++i) W(i) = W(i + 1);
    // The slot freed at the end is emptied.
    W(nbPanel - 1) = WindowRecord{};
    --nbPanel;
    for (ChannelRecord& m : Mesure) {
        // A channel whose window closed gets -1 (no window); channels in later windows follow the
        // shift.
        if (m.window == w) m.window = -1, m.plot = -1;
        else if (m.window > w) --m.window;
    }
    for (DerivedRecord& d : XY) {
        // Derived records use 0 for no window.
        if (d.window == w) d.window = 0, d.plot = 0;
        else if (d.window > w) --d.window;
    }
    // The data window is made current by selecting its menu entry.
    grafic = 0;
    Gestion_fenetre(menu, W(0).menuItem, nullptr, FenPrinc.main);
}

// ---- Window menu and panel events -------------------------------------------------------------

void Gestion_fenetre(int menuBar, int menuItem, void* callbackData, int panel) {
    int H = 0, Wd = 0;
    MainWindowSize(H, Wd);
    if (menuItem == uir::MENU_WINDOW_CASCADE) {
        Arrange([&](int i, int& t, int& l, int& h, int& w) {
            // Cascade puts slot i at area position 20i + 70, 20i + 5, half the main window's
            // height and width.
            t = 20 * i + 70, l = 20 * i + 5, h = H / 2, w = Wd / 2;
        });
    } else if (menuItem == uir::MENU_WINDOW_TILE) {
        // The layout is computed for H - 50; each window is then shifted by 70 and 5 and made 25
        // smaller in height and 9 smaller in width.
        Calcul_coordonnees_fenetre(Wd, H - 50);
        Arrange([&](int i, int& t, int& l, int& h, int& w) {
            const auto k = static_cast<std::size_t>(i);
            t = top[k] + 70, l = left[k] + 5;
            h = haut[k] - 25 > 0 ? haut[k] - 25 : 0;  // 0 leaves the size as it is
            w = larg[k] - 9 > 0 ? larg[k] - 9 : 0;
        });
    } else {
        // Any other item selects the window that owns it; an item owned by no window does nothing.
        for (int w = 0; w < nbPanel && w < kWindows; ++w) {
            if (W(w).menuItem != menuItem) continue;
            CheckWindowEntry(w);
            ui::DisplayPanel(W(w).panel);
            ui::SetActivePanel(W(w).panel);
            Repere_fenetre(W(w).panel, ui::EVENT_GOT_FOCUS, nullptr, 0, 0);
            break;
        }
    }
}

int Repere_fenetre(int panel, int event, void* callbackData, int eventData1, int eventData2) {
    // Panels outside the table are ignored.
    const int w = WindowOfPanel(panel);
    if (w < 0) return 0;
    switch (event) {
        case ui::EVENT_GOT_FOCUS:
            // The focused window's title bar takes color[6]; a window that loses focus goes back
            // to the background colour.
            ui::SetPanelAttribute(panel, ui::ATTR_TITLEBAR_COLOR, color[6]);
            grafic = w;
            CheckWindowEntry(w);
            ShowDisplayMarks();
            break;
        case ui::EVENT_LOST_FOCUS:
            ui::SetPanelAttribute(panel, ui::ATTR_TITLEBAR_COLOR, CouleurFond);
            break;
        case ui::EVENT_PANEL_SIZE: {
            if (w < 2) break;  // the data list follows its window by itself; the LCD needs nothing
            int h = 0, width = 0;
            ui::GetPanelAttribute(panel, ui::ATTR_HEIGHT, h);
            ui::GetPanelAttribute(panel, ui::ATTR_WIDTH, width);
            ResizeGraphWindow(w, h, width);
            break;
        }
        case ui::EVENT_RIGHT_DOUBLE_CLICK:
            // A right double-click maximises the window, or restores its earlier geometry.
            MaximiseToggle(panel);
            break;
        default:
            break;
    }
    return 0;
}

// ---- channel windows --------------------------------------------------------------------------

std::string ChannelUnitText(int ch) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    // Channels read from a file take their unit from the stored Acq.memType code. In the Quiro
    // family, channel 0 uses the top byte and channels 1 to 3 the following bytes in order, when
    // any of those three bytes is non-zero. The other families use the tens for channel 0 and
    // twice the units, plus 1 for channel 2, for channels 1 and 2. Example: code 42 gives entries
    // 4, 4 and 5.
    if (m.fromFile == 1) {
        const int code = Acq.memType;
        if (Mesure[0].family == kFamilyQuiro) {
            if (ch == 0) return tr::At(tr::typStore, (code >> 24) & 0xFF);
            if ((code & 0xFFFFFF) != 0) return tr::At(tr::typStor3, (code >> (8 * (3 - ch))) & 0xFF);
            return m.unit;
        }
        if (ch == 0) return tr::At(tr::typStore, code / 10);
        if (ch == 1) return tr::At(tr::typStor2, 2 * (code % 10));
        if (ch == 2) return tr::At(tr::typStor2, 2 * (code % 10) + 1);
        return m.unit;
    }
    if (m.factorKind != 0) return m.unit;  // the unit typed with the entry factor
    const int t = m.measType;
    // Types 0 and 1 join the type text and the mode text.
    if (t == 0 || t == 1) return std::string(tr::At(tr::typ, t)) + tr::At(tr::mod, m.mode);
    // Type 8 gives " K" for mode 2, otherwise its type text followed by F for mode 1 and C for any
    // other mode.
    if (t == 8) return m.mode == 2 ? " K" : std::string(tr::At(tr::typ, 8)) + (m.mode == 1 ? "F" : "C");
    if (t == 4 && m.family == kFamilyVarel) return "W";
    if (t == 5 && m.family == kFamilyVarel) return "dBm";
    if (t == 9 && m.family == kFamilyQuiro) return "VA";
    if (t == 4 && m.family == kFamilyQuiro) return "W";
    return tr::At(tr::typ, t);
}

std::string DataListHeader() {
    char buf[96];
    std::snprintf(buf, sizeof buf, " N\xB0   %s      %s   ", tr::T(tr::date), tr::T(tr::heure));
    std::string header = buf;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelInUse(ch)) continue;
        std::snprintf(buf, sizeof buf, "CH%i(%s)", ch + 1, Mesure[static_cast<std::size_t>(ch)].unit.c_str());
        std::string column = buf;
        // resize also cuts a longer column down to 11 characters.
        column.resize(11, ' ');  // one 11-character column per channel, as in the rows
        header += column;
    }
    return header;
}

void CloseGraphWindows() {
    // Closing from the highest slot down means no window still to be closed is shifted.
    for (int w = nbPanel - 1; w >= 2; --w) {
        grafic = w;
        Fermer_graphe();
    }
    // The records are then reset outright, derived sources included.
    for (ChannelRecord& m : Mesure) m.window = -1, m.plot = -1;
    for (DerivedRecord& d : XY) d.window = 0, d.plot = 0, d.src1 = 0, d.src2 = 0;
}

void RebuildChannelWindows() {
    // The windows are rebuilt first, then tiled to fit their new number.
    Maj_connexion();
    Gestion_fenetre(menu, uir::MENU_WINDOW_TILE, nullptr, FenPrinc.main);
}

void Maj_connexion() {
    const int data = Info[0].panel, lcd = Info[1].panel;
    if (data > 0) ui::ClearListCtrl(data, uir::DATA_LIST);
    for (int ch = 0; ch < kChannels; ++ch) {
        if (lcd > 0) {
            ui::SetCtrlVal(lcd, kLcdValue[ch], "");
            ui::SetCtrlVal(lcd, kLcdUnit[ch], "");
        }
    }
    bool tableFull = false;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (ChannelInUse(ch)) {
            for (int c : {kLcdValue[ch], kLcdUnit[ch], kLcdCaption[ch]})
                if (lcd > 0) ui::SetCtrlAttribute(lcd, c, ui::ATTR_VISIBLE, 1);
            // -1 marks no curve, so the next redraw plots afresh.
            m.plot = -1;
            if (m.window == -1) {
                // With the table full the channel keeps no window; one error popup comes at the
                // end instead of one per channel.
                if (nbPanel >= kWindows) {
                    tableFull = true;  // the channel is recorded and listed, without a graph
                } else {
                    Ouvrir_graphe();
                    m.window = nbPanel - 1;
                    WindowRecord& r = W(m.window);
                    // Scale mode 1 autoscales; any other mode uses the channel's stored minimum
                    // and maximum.
                    ui::SetAxisScaling(r.panel, uir::GRAPH_GRAPH, ui::YAXIS,
                                       m.scaleMode == 1 ? ui::VAL_AUTOSCALE : ui::VAL_MANUAL, m.scaleMin, m.scaleMax);
                    // Alarm settings are copied into the new window only when the channel has an
                    // alarm kind.
                    if (m.alarmKind != 0) {
                        r.alarmKind = m.alarmKind;
                        r.alarmOn = m.alarmOn;
                        r.alarmLow = m.alarmLow;
                        r.alarmHigh = m.alarmHigh;
                    }
                }
            }
            // The unit is cut to kUnitMax before it is used in the title, the menu entry and the
            // list header.
            m.unit = Truncated(ChannelUnitText(ch), kUnitMax);
            if (m.window != -1) {
                const WindowRecord& r = W(m.window);
                char title[96];
                std::snprintf(title, sizeof title, "%s %i : %s", tr::T(tr::canal), ch + 1, m.unit.c_str());
                ui::SetPanelAttribute(r.panel, ui::ATTR_TITLE, std::string(title));
                ui::SetMenuBarAttribute(menu, r.menuItem, ui::ATTR_ITEM_NAME, std::string(title));
                // Measurement types 2 and 3 get the engineering Y-axis format.
                const bool engineering = m.measType == 2 || m.measType == 3;
                ui::SetYAxisFormat(r.panel, uir::GRAPH_GRAPH, engineering ? 1 : 0, engineering ? 1 : 3);
            }
            AllocChannelBuffer(ch);
        } else {
            for (int c : {kLcdValue[ch], kLcdUnit[ch], kLcdCaption[ch]})
                if (lcd > 0) ui::SetCtrlAttribute(lcd, c, ui::ATTR_VISIBLE, 0);
        }
        // Every channel window, new or kept, gets its time labels again.
        if (m.window != -1) RefreshTimeAxis(W(m.window).panel);
    }
    // The position buffer is allocated after the channel buffers.
    AllocPositionBuffer();
    Acq.nbChannels = 0;
    for (int ch = 0; ch < kChannels; ++ch) Acq.nbChannels += ChannelInUse(ch) ? 1 : 0;
    if (data > 0) ui::SetCtrlVal(data, uir::DATA_HEADER, DataListHeader());
    // Any recording made with the old set-up is emptied, so the curves and rows match the new
    // channels.
    ClearRecording();
    if (tableFull) Popup_erreur(1);
}

}  // namespace kelta
