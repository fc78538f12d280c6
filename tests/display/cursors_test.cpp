// Cursors and readouts: every view on the same point, the legend strip and the delta cursors,
// the Display menu's commands on the current window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/screen.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using uir::GRAPH_GRAPH;
using uir::GRAPH_SCROLL;

constexpr int kPoints = 20;

// Channels 2 and 4 in use (windows 2 and 3), kPoints readings listed and drawn; ten seconds per
// reading, elapsed times.
class CursorTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Mesure[0].port = 0;
        Mesure[1].port = 2;
        Mesure[3].port = 4;
        CloseGraphWindows();
        RebuildChannelWindows();
        ASSERT_EQ(nbPanel, 4);
        Acq.interval = 10;
        Acq.fastInterval = -1;
        Acq.relativeTime = 1;
        for (int i = 0; i < kPoints; ++i) {
            ptx[i] = i;
            point[1][i] = 0.001 * (i + 1);  // 1 mV .. 20 mV
            point[3][i] = 100.0 + i;
            char row[96];
            std::snprintf(row, sizeof row, "%5d 15-12-26 10:00:%02d   %7.3fm   %7.3f    ", i + 1, i, 1.0 * (i + 1),
                          100.0 + i);
            AppendDataRow(i, row, false);
        }
        Acq.nbPoints = kPoints;
        RedrawChannelCurve(1, kPoints);
        RedrawChannelCurve(3, kPoints);
    }
    int Panel(int w) const { return Info[static_cast<std::size_t>(w)].panel; }
    int CursorIndex(int w) const {
        int plot = -1, index = -1;
        ui::GetCursorIndex(Panel(w), GRAPH_GRAPH, 1, plot, index);
        return index;
    }
    int SelectedRow() const {
        int row = -1;
        ui::GetCtrlIndex(Info[0].panel, uir::DATA_LIST, row);
        return row;
    }
    std::string Text(int panel, int control) const {
        std::string s;
        ui::GetCtrlVal(panel, control, s);
        return s;
    }
    std::string Lcd(int ch) const { return Text(Info[1].panel, uir::kLcdValue[ch]) + "|" + Text(Info[1].panel, uir::kLcdUnit[ch]); }
    std::string Readout(int w, int slot) const {
        const int id = Info[static_cast<std::size_t>(w)].readout[static_cast<std::size_t>(slot)];
        return id > 0 ? Utf8FromCp1252(Text(Panel(w), id)) : "<none>";
    }
    void Choose(int w) {
        grafic = w;
        ui::SetActivePanel(Panel(w));
    }
    int Attr(int panel, int control, int attr) const {
        int v = -1;
        ui::GetCtrlAttribute(panel, control, attr, v);
        return v;
    }
};

TEST_F(CursorTest, AListRowMovesEveryViewOutsideARecording) {
    ASSERT_EQ(ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 12), 0);
    EXPECT_EQ(CursorIndex(2), 12);
    EXPECT_EQ(CursorIndex(3), 12);
    // Channel 4 is the second channel in use: its texts come from the row's second column.
    EXPECT_EQ(Lcd(1), " 13.000|mVdc");
    EXPECT_EQ(Lcd(3), "112.000| Vdc");

    // The arrow keys in the list do the same.
    ASSERT_EQ(ui::SimulateKey(Info[0].panel, uir::DATA_LIST, ui::KEY_DOWN), 0);
    EXPECT_EQ(CursorIndex(2), 13);
    EXPECT_EQ(CursorIndex(3), 13);
    EXPECT_EQ(Lcd(1), " 14.000|mVdc");

    // During a recording the list follows the newest reading and moves nothing.
    Acq.running = 1;
    ASSERT_EQ(ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 3), 0);
    EXPECT_EQ(CursorIndex(2), 13);
    EXPECT_EQ(Lcd(1), " 14.000|mVdc");
    Acq.running = 0;
}

TEST_F(CursorTest, AGraphCursorMovesEveryViewAndTheListOnlyOutsideARecording) {
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 5);
    // Cursor 1 of channel 4's window one point right, with the keyboard: a commit as after a drag.
    ASSERT_EQ(ui::SimulateKey(Panel(3), GRAPH_GRAPH, ui::KEY_RIGHT), 0);
    EXPECT_EQ(CursorIndex(3), 6);
    EXPECT_EQ(CursorIndex(2), 6);
    EXPECT_EQ(SelectedRow(), 6);
    EXPECT_EQ(Lcd(1), "  7.000|mVdc");

    Acq.running = 1;
    ASSERT_EQ(ui::SimulateKey(Panel(2), GRAPH_GRAPH, ui::KEY_LEFT), 0);
    EXPECT_EQ(CursorIndex(2), 5);
    EXPECT_EQ(CursorIndex(3), 5);
    EXPECT_EQ(SelectedRow(), 6) << "the list keeps its row during a recording";
    EXPECT_EQ(Lcd(1), "  7.000|mVdc");
    Acq.running = 0;

    // At the ends of the curve the keys do nothing.
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, kPoints - 1);
    ui::SimulateKey(Panel(2), GRAPH_GRAPH, ui::KEY_RIGHT);
    EXPECT_EQ(CursorIndex(2), kPoints - 1);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 0);
    ui::SimulateKey(Panel(2), GRAPH_GRAPH, ui::KEY_LEFT);
    EXPECT_EQ(CursorIndex(2), 0);
}

TEST_F(CursorTest, NoPointNoCurveNoRows) {
    // A cursor that sits on no point moves nothing.
    ui::DeleteGraphPlot(Panel(2), GRAPH_GRAPH, -1);
    Mesure[1].plot = -1;
    EXPECT_EQ(ValCurseur(Panel(2), GRAPH_GRAPH, ui::EVENT_COMMIT, nullptr, 0, 0), 0);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 4);
    EXPECT_EQ(CursorIndex(3), 4);
    EXPECT_EQ(CursorIndex(2), -1);
    // An empty recording: no row to show, nothing happens.
    ClearRecording();
    Maj_LCD(3);
    EXPECT_EQ(Lcd(1), "|");
    EXPECT_EQ(IndexTableau(Info[0].panel, uir::DATA_LIST, ui::EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
    // A row shorter than the columns (an imported row) shows the channels it has.
    AppendDataRow(0, "    1 15-12-26 10:00:00     5.000m", false);
    Maj_LCD(0);
    EXPECT_EQ(Lcd(1), "  5.000|mVdc");
    EXPECT_EQ(Lcd(3), "|");
}

TEST_F(CursorTest, LegendGeometryAndMainReadouts) {
    Choose(2);
    ui::SimulatePanelResize(Panel(2), 300, 600);
    EXPECT_EQ(Attr(Panel(2), GRAPH_GRAPH, ui::ATTR_WIDTH), 600);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 7);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND), 0);
    const WindowRecord& r = Info[2];
    EXPECT_EQ(r.legendWidth, 125);
    EXPECT_EQ(Attr(Panel(2), GRAPH_GRAPH, ui::ATTR_LEFT), 125);
    EXPECT_EQ(Attr(Panel(2), GRAPH_GRAPH, ui::ATTR_WIDTH), 475);
    EXPECT_EQ(Attr(Panel(2), GRAPH_SCROLL, ui::ATTR_LEFT), 124);
    EXPECT_EQ(Attr(Panel(2), GRAPH_SCROLL, ui::ATTR_WIDTH), 476);
    EXPECT_EQ(Attr(Panel(2), uir::GRAPH_ZOOM, ui::ATTR_LEFT), 127);
    ASSERT_GT(r.legendBox, 0);
    EXPECT_EQ(Attr(Panel(2), r.legendBox, ui::ATTR_TOP), 3);
    EXPECT_EQ(Attr(Panel(2), r.readout[0], ui::ATTR_TOP), 4);
    EXPECT_EQ(Attr(Panel(2), r.readout[1], ui::ATTR_TOP), 18);
    EXPECT_EQ(Attr(Panel(2), r.readout[0], ui::ATTR_TEXT_COLOR), 0x0000FF);
    // Tick 7 at ten seconds a reading; the stored value, not the cursor's height.
    EXPECT_EQ(Readout(2, 0), "X = 0d 00:01:10");
    EXPECT_EQ(Readout(2, 1), "Y =   8.000 mVdc");
    for (int slot = 2; slot < 8; ++slot) EXPECT_EQ(Readout(2, slot), "<none>") << slot;
    // The other window has no legend and gets no readouts.
    EXPECT_EQ(Readout(3, 0), "<none>");
    // Moving the cursor rewrites them.
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 8);
    EXPECT_EQ(Readout(2, 0), "X = 0d 00:01:20");

    Choose(2);
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND), 0);
    EXPECT_EQ(Info[2].legendWidth, 0);
    EXPECT_EQ(Info[2].legendBox, 0);
    EXPECT_EQ(Info[2].readout[0], 0);
    EXPECT_EQ(Attr(Panel(2), GRAPH_GRAPH, ui::ATTR_LEFT), 0);
    EXPECT_EQ(Attr(Panel(2), GRAPH_GRAPH, ui::ATTR_WIDTH), 600);
    EXPECT_EQ(Attr(Panel(2), GRAPH_SCROLL, ui::ATTR_LEFT), 0);
    EXPECT_EQ(Attr(Panel(2), GRAPH_SCROLL, ui::ATTR_WIDTH), 600);
}

TEST_F(CursorTest, DeltaCursorsAndTheirReadouts) {
    Choose(2);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 2);
    Choose(2);
    int mode = 0;
    double xa = 0, xb = 0, ya = 0, yb = 0;
    ui::GetAxisScaling(Panel(2), GRAPH_GRAPH, ui::XAXIS, mode, xa, xb);
    ui::GetAxisScaling(Panel(2), GRAPH_GRAPH, ui::YAXIS, mode, ya, yb);
    color[7] = 0x12AB34;  // the colours of the moment, not the defaults
    color[8] = 0x5600CD;
    ASSERT_EQ(ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS), 0);
    int cursors = 0;
    ui::GetNumCursors(Panel(2), GRAPH_GRAPH, cursors);
    ASSERT_EQ(cursors, 3);
    int c2 = 0, c3 = 0;
    ui::GetCursorColor(Panel(2), GRAPH_GRAPH, 2, c2);
    ui::GetCursorColor(Panel(2), GRAPH_GRAPH, 3, c3);
    EXPECT_EQ(c2, color[7]);
    EXPECT_EQ(c3, color[8]);
    double x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    ui::GetCursorPosition(Panel(2), GRAPH_GRAPH, 2, x2, y2);
    ui::GetCursorPosition(Panel(2), GRAPH_GRAPH, 3, x3, y3);
    EXPECT_DOUBLE_EQ(x2, xa + (xb - xa) / 5);
    EXPECT_DOUBLE_EQ(y2, yb - (yb - ya) / 4);
    EXPECT_DOUBLE_EQ(x3, xb - (xb - xa) / 5);
    EXPECT_DOUBLE_EQ(y3, ya + (yb - ya) / 4);
    // The six readouts are made and filled at once, at their places and in the cursors' colours.
    const WindowRecord& r = Info[2];
    const int tops[8] = {4, 18, 36, 50, 64, 82, 96, 110};
    for (int slot = 0; slot < 8; ++slot) {
        ASSERT_GT(r.readout[static_cast<std::size_t>(slot)], 0) << slot;
        EXPECT_EQ(Attr(Panel(2), r.readout[static_cast<std::size_t>(slot)], ui::ATTR_TOP), tops[slot]) << slot;
        EXPECT_NE(Readout(2, slot), "") << slot;
    }
    EXPECT_EQ(Attr(Panel(2), r.readout[2], ui::ATTR_TEXT_COLOR), color[7]);
    EXPECT_EQ(Attr(Panel(2), r.readout[6], ui::ATTR_TEXT_COLOR), color[8]);
    EXPECT_EQ(Attr(Panel(2), r.deltaBox1, ui::ATTR_TOP), 35);
    EXPECT_EQ(Attr(Panel(2), r.deltaBox2, ui::ATTR_TOP), 81);

    // Known positions: 2 and 4 ticks (20 s and 40 s), 1 mV and 4 mV.
    ui::SetCursorPosition(Panel(2), GRAPH_GRAPH, 2, 2, 0.001);
    ui::SetCursorPosition(Panel(2), GRAPH_GRAPH, 3, 4, 0.004);
    Maj_valeurs_curseurs(2);
    EXPECT_EQ(Readout(2, 2), "X1 = 0d 00:00:20");
    EXPECT_EQ(Readout(2, 3), "X2 = 0d 00:00:40");
    EXPECT_EQ(Readout(2, 4), "dX = 0d 00:00:20");
    EXPECT_EQ(Readout(2, 5), "Y1 =  1.0000 mVdc");
    EXPECT_EQ(Readout(2, 6), "Y2 =  4.0000 mVdc");
    EXPECT_EQ(Readout(2, 7), "dY =  3.0000 mVdc");
    // dX is a duration even in absolute time.
    Acq.relativeTime = 0;
    Acq.startDay = 15, Acq.startMonth = 12, Acq.startYear = 2026, Acq.startSecond = 36000;
    Maj_valeurs_curseurs(2);
    EXPECT_EQ(Readout(2, 2), "X1 = 15-12-26 10:00:20");
    EXPECT_EQ(Readout(2, 4), "dX = 0d 00:00:20");
    // Manual readings: the readouts count readings, as the axis does.
    Acq.interval = -1;
    Maj_valeurs_curseurs(2);
    EXPECT_EQ(Readout(2, 0), "X = 2");
    EXPECT_EQ(Readout(2, 4), "dX = 2");

    // The legend switched off while the delta cursors are on: all readouts go, the cursors stay.
    Choose(2);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(r.readout[static_cast<std::size_t>(slot)], 0) << slot;
    EXPECT_EQ(r.deltaBox1, 0);
    ui::GetNumCursors(Panel(2), GRAPH_GRAPH, cursors);
    EXPECT_EQ(cursors, 3);
    ui::GetCursorPosition(Panel(2), GRAPH_GRAPH, 3, x3, y3);
    EXPECT_DOUBLE_EQ(x3, 4);
    EXPECT_DOUBLE_EQ(y3, 0.004);
    // And back on: the delta readouts come back with it.
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    EXPECT_GT(r.readout[7], 0);
    // Delta cursors off: one cursor, the delta readouts gone, the legend's stay.
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS);
    ui::GetNumCursors(Panel(2), GRAPH_GRAPH, cursors);
    EXPECT_EQ(cursors, 1);
    EXPECT_GT(r.readout[0], 0);
    for (int slot = 2; slot < 8; ++slot) EXPECT_EQ(r.readout[static_cast<std::size_t>(slot)], 0) << slot;
}

TEST_F(CursorTest, DerivedAndXYWindowsReadTheirSources) {
    // A sum window and an X-Y window of channels 2 and 4, drawn as the recording draws them.
    Ouvrir_graphe();
    XY[1] = {nbPanel - 1, 0, 1, 3, "sum"};
    Ouvrir_graphe();
    XY[0] = {nbPanel - 1, 0, 1, 3, "xy"};
    RedrawDerivedCurves(kPoints - 1);
    for (int w : {4, 5}) {
        Choose(w);
        ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    }
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 6);
    EXPECT_EQ(CursorIndex(4), 6);
    EXPECT_EQ(CursorIndex(5), 6);
    EXPECT_EQ(Readout(4, 0), "X = 0d 00:01:00");
    EXPECT_EQ(Readout(4, 1), "Y =  106.01  ");  // 7 mV + 106, no unit
    EXPECT_EQ(Readout(5, 0), "X =   7.000 mVdc");
    EXPECT_EQ(Readout(5, 1), "Y =  106.00  Vdc");

    // Delta cursors of the X-Y window are read in the sources' units.
    Choose(5);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS);
    ui::SetCursorPosition(Panel(5), GRAPH_GRAPH, 2, 0.002, 101);
    ui::SetCursorPosition(Panel(5), GRAPH_GRAPH, 3, 0.005, 104);
    Maj_valeurs_curseurs(5);
    EXPECT_EQ(Readout(5, 4), "dX =  3.0000 mVdc");
    EXPECT_EQ(Readout(5, 7), "dY =  3.0000  Vdc");

    // A quotient by zero shows the division's result, nothing breaks.
    point[3][4] = 0;
    XY[1].src2 = 3;
    XY[4] = XY[1];
    XY[1].window = 0;
    RedrawDerivedCurves(kPoints - 1);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 4);
    EXPECT_EQ(Readout(4, 1), "Y =     inf  ");
    point[1][4] = 0;
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 5);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 4);
    EXPECT_NE(Readout(4, 1).find("nan  "), std::string::npos) << Readout(4, 1);
}

TEST_F(CursorTest, TheMenuMarksShowTheCurrentWindow) {
    const auto marks = [] {
        std::string m;
        for (int item : {uir::MENU_DISPLAY_GRID, uir::MENU_DISPLAY_CURSORS, uir::MENU_DISPLAY_LEGEND}) {
            int on = -1;
            ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, on);
            m += std::to_string(on);
        }
        return m;
    };
    Choose(2);
    ui::SetGrid(Panel(2), GRAPH_GRAPH, 1);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS);
    EXPECT_EQ(marks(), "111");
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_GRID);
    EXPECT_EQ(marks(), "011");
    // Another window current (through the Window menu): its own state.
    ui::SimulateMenuItem(menu, Info[3].menuItem);
    EXPECT_EQ(grafic, 3);
    int grid = 0;
    ui::GetGrid(Panel(3), GRAPH_GRAPH, grid);
    EXPECT_EQ(marks(), std::to_string(grid) + "00");
    ui::SimulateMenuItem(menu, Info[0].menuItem);
    EXPECT_EQ(marks(), "000");
    ui::SimulateMenuItem(menu, Info[2].menuItem);
    EXPECT_EQ(marks(), "011");
}

TEST_F(CursorTest, AClickedWindowBecomesCurrentAndTheOtherLosesItsTitleColour) {
    const auto title = [this](int w) {
        int c = -1;
        ui::GetPanelAttribute(Panel(w), ui::ATTR_TITLEBAR_COLOR, c);
        return c;
    };
    ASSERT_EQ(ui::SimulatePanelActivate(Panel(3)), 0);
    EXPECT_EQ(grafic, 3);
    EXPECT_EQ(title(3), color[6]);
    ASSERT_EQ(ui::SimulatePanelActivate(Panel(2)), 0);
    EXPECT_EQ(grafic, 2);
    EXPECT_EQ(title(2), color[6]);
    EXPECT_EQ(title(3), CouleurFond);
    ui::SimulatePanelActivate(Info[0].panel);
    EXPECT_EQ(grafic, 0);
    EXPECT_EQ(title(2), CouleurFond);
}

TEST_F(CursorTest, GraticuleAndRefusals) {
    Choose(2);
    int on = -1;
    ui::GetGrid(Panel(2), GRAPH_GRAPH, on);
    const int before = on;
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_GRID);
    ui::GetGrid(Panel(2), GRAPH_GRAPH, on);
    EXPECT_EQ(on, before ? 0 : 1);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_GRID);
    ui::GetGrid(Panel(2), GRAPH_GRAPH, on);
    EXPECT_EQ(on, before);

    // No current window: message 4 for the three switches; the data window ignores them.
    for (int item : {uir::MENU_DISPLAY_GRID, uir::MENU_DISPLAY_CURSORS, uir::MENU_DISPLAY_LEGEND}) {
        responder_->Clear();
        grafic = -1;
        Gestion_affichage(menu, item, nullptr, FenPrinc.main);
        ASSERT_EQ(responder_->log().size(), 1u) << item;
        EXPECT_EQ(responder_->log()[0].text, "No graph selected\n") << item;
        responder_->Clear();
        grafic = 0;
        Gestion_affichage(menu, item, nullptr, FenPrinc.main);
        EXPECT_TRUE(responder_->log().empty()) << item;
    }
    EXPECT_EQ(Info[0].legendWidth, 0);
}

TEST_F(CursorTest, ZoomKeepsTheCursorsAndReadouts) {
    Choose(2);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, 9);
    Choose(2);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_ZOOMIN);
    EXPECT_EQ(Text(Panel(2), uir::GRAPH_ZOOM), "X 2");
    EXPECT_EQ(CursorIndex(2), 9);
    EXPECT_EQ(CursorIndex(3), 9);
    EXPECT_EQ(Readout(2, 0), "X = 0d 00:01:30");
}

}  // namespace
}  // namespace kelta
