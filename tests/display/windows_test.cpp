// The window table: tile and cascade geometry, maximising, closing windows, channel windows.
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "display/display_menu.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

// The fields are in GetWindowGeometry's argument order. The defaulted == lets EXPECT_EQ compare
// whole rectangles.
struct Rect {
    int top, left, height, width;
    bool operator==(const Rect&) const = default;
};

// With a 900 × 540 area, windows 0 and 1 always share the top third: 600 and 300 wide, each 180
// high. The other windows split the remaining 360. Up to three stack full width, so five windows
// give three of 120. From six on there are two 450-wide columns, with the left one filled first
// when the count is odd; nine windows give 3 × 120 on the left and 4 × 90 on the right.
TEST(TileLayout, OneToTenWindows) {
    const int W = 900, H = 540;
    // Expected (top, left, height, width) of windows 2.. for each count.
    const Rect h3full{H / 3, 0, 2 * H / 3, W};
    struct Case {
        int n;
        std::vector<Rect> graphs;
    } cases[] = {
        {1, {}},
        {2, {}},
        {3, {h3full}},
        {4, {{180, 0, 180, 900}, {360, 0, 180, 900}}},
        {5, {{180, 0, 120, 900}, {300, 0, 120, 900}, {420, 0, 120, 900}}},
        {6, {{180, 0, 180, 450}, {360, 0, 180, 450}, {180, 450, 180, 450}, {360, 450, 180, 450}}},
        {7, {{180, 0, 180, 450}, {360, 0, 180, 450}, {180, 450, 120, 450}, {300, 450, 120, 450}, {420, 450, 120, 450}}},
        {8, {{180, 0, 120, 450}, {300, 0, 120, 450}, {420, 0, 120, 450}, {180, 450, 120, 450}, {300, 450, 120, 450},
             {420, 450, 120, 450}}},
        {9, {{180, 0, 120, 450}, {300, 0, 120, 450}, {420, 0, 120, 450}, {180, 450, 90, 450}, {270, 450, 90, 450},
             {360, 450, 90, 450}, {450, 450, 90, 450}}},
        {10, {{180, 0, 90, 450}, {270, 0, 90, 450}, {360, 0, 90, 450}, {450, 0, 90, 450}, {180, 450, 90, 450},
              {270, 450, 90, 450}, {360, 450, 90, 450}, {450, 450, 90, 450}}},
    };
    for (const auto& c : cases) {
        nbPanel = c.n;
        Calcul_coordonnees_fenetre(W, H);
        EXPECT_EQ((Rect{top[0], left[0], haut[0], larg[0]}), (Rect{0, 0, 180, 600})) << c.n;
        EXPECT_EQ((Rect{top[1], left[1], haut[1], larg[1]}), (Rect{0, 600, 180, 300})) << c.n;
        for (std::size_t i = 0; i < c.graphs.size(); ++i)
            EXPECT_EQ((Rect{top[i + 2], left[i + 2], haut[i + 2], larg[i + 2]}), c.graphs[i]) << c.n << " window " << i + 2;
        // Every slot after the last window, up to the tenth, must report a height of 0.
        for (std::size_t i = c.graphs.size() + 2; i < 10; ++i) EXPECT_EQ(haut[i], 0) << c.n << " window " << i;
    }
    // nbPanel is shared global state, and this plain TEST has no fixture to reset it, so it is put
    // back to 2 here.
    nbPanel = 2;
}

class WindowTest : public test::MainWindowTest {
protected:
    // Geometry reads back the real panel of table entry w, not the computed top/left/haut/larg
    // arrays.
    Rect Geometry(int w) {
        Rect r{};
        GetWindowGeometry(Info[static_cast<std::size_t>(w)].panel, r.top, r.left, r.height, r.width);
        return r;
    }
    int Checked(int item) {
        int v = -1;
        ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
        return v;
    }
};

// The fixture starts with three windows, so two openings make five. Cascade offsets each window by
// 20 px from (70, 5) and gives it half the main window.
TEST_F(WindowTest, CascadeTileAndMaximise) {
    Ouvrir_graphe();
    Ouvrir_graphe();
    ASSERT_EQ(nbPanel, 5);
    int H = 0, W = 0;
    MainWindowSize(H, W);
    ui::SimulateMenuItem(menu, uir::MENU_WINDOW_CASCADE);
    for (int i = 0; i < nbPanel; ++i) EXPECT_EQ(Geometry(i), (Rect{20 * i + 70, 20 * i + 5, H / 2, W / 2})) << i;
    EXPECT_EQ(grafic, 4);  // the last window is current
    EXPECT_EQ(Checked(Info[4].menuItem), 1);
    EXPECT_EQ(Checked(Info[0].menuItem), 0);

    ui::SimulateMenuItem(menu, uir::MENU_WINDOW_TILE);
    // Tile lays the computed table into an area 50 px shorter. Each panel is then shifted by 70
    // and 5 and shrunk by 25 in height and 9 in width.
    Calcul_coordonnees_fenetre(W, H - 50);
    for (int i = 0; i < nbPanel; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(Geometry(i), (Rect{top[k] + 70, left[k] + 5, haut[k] - 25, larg[k] - 9})) << i;
    }

    // Right double-click maximises within the area, a second one restores.
    const Rect before = Geometry(3);
    Repere_fenetre(Info[3].panel, ui::EVENT_RIGHT_DOUBLE_CLICK, nullptr, 0, 0);
    // Maximised, the panel fills the area with the same 70/5 offsets, and it becomes the current
    // window.
    EXPECT_EQ(Geometry(3), (Rect{70, 5, H - 75, W - 9}));
    EXPECT_EQ(grafic, 3);
    Repere_fenetre(Info[3].panel, ui::EVENT_RIGHT_DOUBLE_CLICK, nullptr, 0, 0);
    EXPECT_EQ(Geometry(3), before);
}

TEST_F(WindowTest, ChoosingAWindowEntryMakesItCurrent) {
    ui::SimulateMenuItem(menu, Info[1].menuItem);
    EXPECT_EQ(grafic, 1);
    EXPECT_EQ(Checked(Info[1].menuItem), 1);
    EXPECT_EQ(Checked(Info[2].menuItem), 0);
}

// Connecting CH2 after window 3 opens its window at 4. Closing window 3 shifts entry 4 down,
// keeping its panel and menu item, and empties slot 4. XY[1], which pointed at the closed window,
// drops to 0, and the checkmark moves to window 0.
TEST_F(WindowTest, ClosingAMiddleWindowKeepsTheTableContiguous) {
    // CH1 has window 2; a derived window 3 and a CH2 window 4 follow.
    Ouvrir_graphe();
    XY[1].window = 3;
    Mesure[1].port = 2;
    Maj_connexion();
    ASSERT_EQ(Mesure[1].window, 4);
    const int ch2Panel = Info[4].panel, ch2Item = Info[4].menuItem;
    grafic = 3;
    Fermer_graphe();
    EXPECT_EQ(nbPanel, 4);
    EXPECT_EQ(XY[1].window, 0);
    EXPECT_EQ(Mesure[0].window, 2);
    EXPECT_EQ(Mesure[1].window, 3);
    EXPECT_EQ(Info[3].panel, ch2Panel);
    EXPECT_EQ(Info[3].menuItem, ch2Item);
    EXPECT_EQ(Info[4].panel, 0);
    EXPECT_EQ(grafic, 0);  // the data window took over
    EXPECT_EQ(Checked(Info[0].menuItem), 1);
    grafic = 1;
    // Window 1 is the LCD window; closing it leaves the count at 4.
    Fermer_graphe();  // the LCD window is never closed
    EXPECT_EQ(nbPanel, 4);
}

// With all kWindows slots in use (10), a new channel gets window -1 and exactly one popup with
// that text. A further Ouvrir_graphe leaves the count at 10.
TEST_F(WindowTest, AFullTableGivesMessageOneAndNoOverrun) {
    while (nbPanel < kWindows) Ouvrir_graphe();
    Mesure[1].port = 2;
    Maj_connexion();
    EXPECT_EQ(nbPanel, 10);
    EXPECT_EQ(Mesure[1].window, -1);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].text, "Cannot open more Windows\n");
    Ouvrir_graphe();  // refused quietly by the table itself
    EXPECT_EQ(nbPanel, 10);
}

// The unit follows family, measType and mode. Type 8 gives °C, °F or " K" by mode. Type 4 gives W
// in families 200 and 100 but VA in family 3. A factorKind of 1 shows the channel's own unit field
// instead.
TEST_F(WindowTest, ChannelWindowsTitlesUnitsAndHeader) {
    struct Case {
        int family, type, mode, factor;
        const char* unit;
    } cases[] = {
        {200, 0, 0, 0, "Vdc"}, {200, 0, 1, 0, "Vac"}, {200, 1, 2, 0, "Aacdc"}, {200, 8, 0, 0, "°C"},
        {200, 8, 1, 0, "°F"},  {200, 8, 2, 0, " K"},  {100, 4, 0, 0, "W"},     {100, 5, 0, 0, "dBm"},
        {200, 9, 0, 0, "VA"},  {200, 4, 0, 0, "W"},   {3, 4, 0, 0, "VA"},      {3, 3, 0, 0, "Ohm"},
        {200, 6, 0, 0, "Hz"},  {200, 3, 0, 1, "bar"},
    };
    for (const auto& c : cases) {
        Mesure[0].family = c.family;
        Mesure[0].measType = c.type;
        Mesure[0].mode = c.mode;
        Mesure[0].factorKind = c.factor;
        Mesure[0].unit = "bar";
        EXPECT_EQ(Utf8FromCp1252(ChannelUnitText(0)), c.unit) << c.family << " " << c.type << " " << c.mode;
    }
    // With channel 0 back to defaults, CH1 (port 1, Vdc) and CH3 (port 3, kelvin) are connected.
    // This counts two channels, gives CH3's window a title with its unit and builds one header
    // column per channel.
    Mesure[0] = ChannelRecord{};
    Mesure[0].port = 1;
    Mesure[2].port = 3;
    Mesure[2].measType = 8;
    Mesure[2].mode = 2;
    Maj_connexion();
    std::string title;
    ui::GetPanelAttribute(Info[static_cast<std::size_t>(Mesure[2].window)].panel, ui::ATTR_TITLE, title);
    EXPECT_EQ(title, "Channel 3 :  K");
    EXPECT_EQ(Acq.nbChannels, 2);
    EXPECT_EQ(DataListHeader(), " N\xB0   Date       Time     CH1(Vdc)   CH3( K)    ");
    // CH1's window (2) is expected to get a non-engineering Y axis with 3 decimals.
    int engineering = -1, precision = -1;
    ui::GetYAxisFormat(Info[2].panel, uir::GRAPH_GRAPH, engineering, precision);
    EXPECT_EQ(engineering, 0);
    EXPECT_EQ(precision, 3);
}

// With fromFile set, units come from Acq.memType rather than the channel's own type and mode.
// Changing memType and family alone changes all three results.
TEST_F(WindowTest, ImportedUnits) {
    Mesure[0].fromFile = 1;
    Mesure[1].fromFile = 1;
    Mesure[2].fromFile = 1;
    Acq.memType = (9 << 24) | (1 << 16) | (0 << 8) | 21;  // quiro: degC, then Hz, "", Max
    EXPECT_EQ(Utf8FromCp1252(ChannelUnitText(0)), "°C");
    EXPECT_EQ(ChannelUnitText(1), "Hz");
    EXPECT_EQ(ChannelUnitText(2), "");
    Mesure[0].family = 100;
    Acq.memType = 13;  // varel: Vac with the pair 3
    EXPECT_EQ(ChannelUnitText(0), "Vac");
    EXPECT_EQ(ChannelUnitText(1), "Ohm");
    EXPECT_EQ(ChannelUnitText(2), "dBm");
}

// In manual mode the default 150-wide page asked to start at 29950 is clamped to 29850..30000.
// With a 7500 page at 0, the axis gets six labels every 1500, written as plain numbers. Event 7 is
// neither acted on nor expected to fail.
TEST_F(WindowTest, ScrollingClampsAtTheEndAndLabelsTheSpan) {
    const int p = Info[2].panel;
    grafic = 2;
    Acq.interval = -1;  // manual: plain reading numbers
    ui::SetCtrlVal(p, uir::GRAPH_SCROLL, 29950);
    ScrollBarCallback(p, uir::GRAPH_SCROLL, 1, nullptr, 0, 0);
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(p, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    EXPECT_EQ(a, 29850);
    EXPECT_EQ(b, 30000);
    ui::SetCtrlVal(p, uir::GRAPH_SCROLL, 0);
    ui::SetCtrlAttribute(p, uir::GRAPH_SCROLL, ui::ATTR_PAGE_SIZE, 7500);
    ScrollBarCallback(p, uir::GRAPH_SCROLL, 1, nullptr, 0, 0);
    std::vector<std::pair<double, std::string>> labels;
    ui::GetXAxisLabels(p, uir::GRAPH_GRAPH, labels);
    ASSERT_EQ(labels.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(labels[static_cast<std::size_t>(k)].first, 1500 * k);
        EXPECT_EQ(labels[static_cast<std::size_t>(k)].second, std::to_string(1500 * k));
    }
    ScrollBarCallback(p, uir::GRAPH_SCROLL, 7, nullptr, 0, 0);  // other events: nothing
}

// Levels 0–10 map to the page sizes and labels below. The graph starts at level 7 (150, "X 1").
// Zoom-in stops at 10 and zoom-out at 0, so the extra presses change nothing. On the data window
// (grafic 0), zoom-in leaves its level at 7.
TEST_F(WindowTest, ZoomSteps) {
    const int p = Info[2].panel;
    grafic = 2;
    const auto page = [&] {
        int s = 0;
        ui::GetCtrlAttribute(p, uir::GRAPH_SCROLL, ui::ATTR_PAGE_SIZE, s);
        return s;
    };
    const auto label = [&] {
        std::string t;
        ui::GetCtrlVal(p, uir::GRAPH_ZOOM, t);
        return t;
    };
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMIN);
    EXPECT_EQ(page(), 75);
    EXPECT_EQ(label(), "X 2");
    for (int i = 0; i < 5; ++i) ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMIN);
    EXPECT_EQ(page(), 15);
    EXPECT_EQ(label(), "X 10");
    EXPECT_EQ(Info[2].zoomLevel, 10);
    const int expected[11] = {30000, 15000, 7500, 3000, 1500, 750, 300, 150, 75, 30, 15};
    const char* labels[11] = {"/ 200", "/ 100", "/ 50", "/ 20", "/ 10", "/ 5", "/ 2", "X 1", "X 2", "X 5", "X 10"};
    for (int level = 9; level >= 0; --level) {
        ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMOUT);
        EXPECT_EQ(page(), expected[level]) << level;
        EXPECT_EQ(label(), labels[level]) << level;
    }
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMOUT);  // level 0 stays
    EXPECT_EQ(page(), 30000);
    grafic = 0;
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMIN);  // the data window has no zoom
    EXPECT_EQ(Info[0].zoomLevel, 7);
}

}  // namespace
}  // namespace kelta
