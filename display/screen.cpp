/*
 * Draws a recording into its windows. For each channel and each derived curve it remembers what
 * the curve was last drawn from, in g_channelCurves and g_derivedCurves. RedrawChannelCurve and
 * RedrawDerivedCurves compare that record with the current sources through OnlyGrew; they either
 * append only the new points or delete the curve and plot it again. ClearRecording resets both
 * records, so the next redraw starts from scratch. Info[0] is the data list, Info[1] the LCD
 * window, and graph windows start at index 2.
 */
#include "display/screen.h"

#include <cmath>
#include <limits>

#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/status_line.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// Callers pass window numbers that IsGraphWindow or their own checks have accepted.
WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }

void ClearReadouts(const WindowRecord& w) {
    // Readout ids of 0 or less are unused slots and are skipped.
    for (int id : w.readout)
        if (id > 0) ui::SetCtrlVal(w.panel, id, "");
}

void RewindTimeAxis(int w) {
    // Putting the scroll bar back at 0 and labelling again shows the start of the recording.
    ui::SetCtrlVal(W(w).panel, GRAPH_SCROLL, 0);
    RefreshTimeLabels(w);
}

// What a curve was last drawn from: its window and handle, its source arrays, its point
// count and its last point. A redraw from the same sources with more points, whose curve
// still holds exactly those points, only appends the new ones.
struct Drawn {
    // panel and plot name the curve; x, a and b are array addresses, compared only for identity.
    int panel = 0, plot = 0;
    const void* x = nullptr;
    const double* a = nullptr;
    const double* b = nullptr;
    int count = 0;
    // The values of point count - 1 when it was drawn, kept to notice a buffer whose older points
    // were rewritten.
    double lastX = 0, lastY = 0;
};
std::array<Drawn, kChannels> g_channelCurves;
std::array<Drawn, kDerived> g_derivedCurves;

// NaN never equals itself, so two NaNs count as the same stored value; otherwise an unchanged NaN
// point would force a full replot every time.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Whether the curve drawn as `was` can take points [was.count, count) of the same sources,
// whose point was.count - 1 is lastX, lastY.
bool OnlyGrew(const Drawn& was, const Drawn& now, double lastX, double lastY) {
    // All conditions must hold: the same curve handle and panel, the same buffers, strictly more
    // points, a graph still holding exactly was.count points, and an unchanged old last point.
    // Example: 10 points were drawn, 12 are asked for, the graph reports 10 and point 9 is as
    // before, so points 10 and 11 are appended.
    return now.plot > 0 && was.plot == now.plot && was.panel == now.panel && was.x == now.x && was.a == now.a &&
           was.b == now.b && now.count > was.count &&
           ui::GetPlotPointCount(now.panel, GRAPH_GRAPH, now.plot) == was.count &&
           (was.count == 0 || (SameValue(lastX, was.lastX) && SameValue(lastY, was.lastY)));
}

using Operation = int (*)(const double*, const double*, int, double*);
// Indexed by derived record. Entry 0 is X-Y and has no operation; entries 1 to 4 are sum,
// difference, product and quotient. Every call below is reached only with i >= 1.
constexpr Operation kOperations[kDerived] = {nullptr, Add1D, Sub1D, Mul1D, Div1D};

}  // namespace

void ShowReading(int ch, const std::string& text) {
    // Nothing is shown before the LCD window exists, or for a channel outside 0..kChannels-1.
    const int lcd = Info[1].panel;
    if (lcd <= 0 || ch < 0 || ch >= kChannels) return;
    // Example: "+12.345k" shows "+12.345" as the value and "k" followed by the unit; a text of
    // seven characters or fewer gets a blank in front of the unit.
    ui::SetCtrlVal(lcd, kLcdUnit[ch], std::string(1, text.size() > 7 ? text[7] : ' ') + Mesure[static_cast<std::size_t>(ch)].unit);
    ui::SetCtrlVal(lcd, kLcdValue[ch], text.substr(0, 7));
}

void AppendDataRow(int n, const std::string& row, bool select) {
    const int data = Info[0].panel;
    if (data <= 0) return;
    // -1 appends at the end; n is stored as the item's value.
    ui::InsertListItem(data, DATA_LIST, -1, row, n);
    if (select) ui::SetCtrlIndex(data, DATA_LIST, n);
}

void AppendDataRows(int first, std::vector<std::string> rows) {
    const int data = Info[0].panel;
    // The rows go in as one insertion; an empty vector or a missing data window does nothing.
    if (data > 0 && !rows.empty()) ui::InsertListItems(data, DATA_LIST, -1, std::move(rows), first);
}

void RedrawChannelCurve(int ch, int count) {
    const auto c = static_cast<std::size_t>(ch);
    ChannelRecord& m = Mesure[c];
    const double* y = point[c].get();
    const int* x = ptx.get();
    // Without a graph window, a channel buffer or the position buffer nothing is drawn, and the
    // Drawn record stays as it was.
    if (!IsGraphWindow(m.window) || !y || !x) return;
    const int panel = W(m.window).panel;
    Drawn& was = g_channelCurves[c];
    Drawn now{panel, m.plot, x, y, nullptr, count};
    // The old last point is read back from the current buffers at was.count - 1. If the buffer was
    // rewritten there, it differs from was.lastX and was.lastY, and the curve is plotted again.
    if (OnlyGrew(was, now, was.count > 0 ? x[was.count - 1] : 0, was.count > 0 ? y[was.count - 1] : 0)) {
        ui::AppendPlotPoints(panel, GRAPH_GRAPH, m.plot, x + was.count, y + was.count, count - was.count);
        // After appending, the curve takes m.curveColor again.
        ui::SetPlotColor(panel, GRAPH_GRAPH, m.plot, m.curveColor);
    } else {
        // A plot handle of 0 or less means there is no curve to delete.
        if (m.plot > 0) ui::DeleteGraphPlot(panel, GRAPH_GRAPH, m.plot);
        m.plot = ui::PlotXY(panel, GRAPH_GRAPH, x, y, count, m.curveColor);
        now.plot = m.plot;
    }
    // With count 0, lastX and lastY stay 0; OnlyGrew never compares them while was.count is 0.
    if (count > 0) now.lastX = x[count - 1], now.lastY = y[count - 1];
    was = now;
}

void KeepNewestVisible(int window) {
    const int panel = W(window).panel;
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    // b is the right end of the visible X range. When pas_x passes it, one zoom-out step through
    // the Display menu handler, with grafic set to this window, widens the view.
    if (pas_x > static_cast<int>(b)) {
        grafic = window;
        Gestion_affichage(menu, MENU_DISPLAY_ZOOMOUT, nullptr, panel);
    }
}

std::array<double, kDerived> RedrawDerivedCurves(int n) {
    std::array<double, kDerived> newest;
    newest.fill(std::numeric_limits<double>::quiet_NaN());
    // n is the index of the newest point, so n + 1 points are drawn.
    const int count = n + 1;
    for (int i = 0; i < kDerived; ++i) {
        DerivedRecord& d = XY[static_cast<std::size_t>(i)];
        // Window 0 means the record has no window.
        if (d.window == 0 || d.window >= nbPanel) continue;
        const int panel = W(d.window).panel;
        // The mask keeps each source index in 0..3.
        const double* a = point[static_cast<std::size_t>(d.src1 & 3)].get();
        const double* b = point[static_cast<std::size_t>(d.src2 & 3)].get();
        Drawn& was = g_derivedCurves[static_cast<std::size_t>(i)];
        // X-Y: b against a; the others: a op b in ope, against ptx.
        Drawn now{panel, d.plot, i == 0 ? static_cast<const void*>(nullptr) : ptx.get(), a, b, count};
        // The result buffer is allocated on first need, only for the operation curves and only
        // when both sources exist.
        if (i >= 1 && a && b && !ope) AllocDerivedBuffer();
        const int from = was.count;
        double lastX = 0, lastY = 0;  // what point from - 1 is now
        // The point before the first new one is recomputed from the current sources: (a, b) for
        // X-Y, the operation applied to that single pair otherwise. A source changed there then
        // differs from the stored last point and forces a full replot. Example: 5 points were
        // drawn, so point 4 is recomputed.
        if (a && b && from > 0 && from < count) {
            if (i == 0) {
                lastX = a[from - 1], lastY = b[from - 1];
            } else if (ptx) {
                lastX = ptx[from - 1];
                kOperations[i](a + from - 1, b + from - 1, 1, &lastY);
            }
        }
        if (a && b && (i == 0 || ptx) && OnlyGrew(was, now, lastX, lastY)) {
            if (i == 0) {
                ui::AppendPlotPoints(panel, GRAPH_GRAPH, d.plot, a + from, b + from, count - from);
            } else {
                // Only the new values are computed, at the same offsets in ope as in the sources.
                kOperations[i](a + from, b + from, count - from, ope.get() + from);
                ui::AppendPlotPoints(panel, GRAPH_GRAPH, d.plot, ptx.get() + from, ope.get() + from, count - from);
            }
        } else {
            // -1 deletes every plot in the window, not just this curve.
            ui::DeleteGraphPlot(panel, GRAPH_GRAPH, -1);
            // A missing source leaves the window empty and forgets what was drawn, so the next
            // call plots from scratch.
            if (!a || !b) {
                was = Drawn{};
                continue;
            }
            if (i == 0) {
                d.plot = ui::PlotXY(panel, GRAPH_GRAPH, a, b, count, color[4]);
            } else {
                kOperations[i](a, b, count, ope.get());
                d.plot = ui::PlotXY(panel, GRAPH_GRAPH, ptx.get(), ope.get(), count, color[4]);
            }
            now.plot = d.plot;
        }
        if (count > 0 && i == 0) now.lastX = a[n], now.lastY = b[n];
        if (count > 0 && i >= 1 && ptx) now.lastX = ptx[n], now.lastY = ope[n];
        was = now;
        // X-Y keeps NaN as its newest value and does not zoom out, because its X axis is not time.
        if (i == 0) continue;
        KeepNewestVisible(d.window);
        // The newest operation value is returned for the alarms.
        newest[static_cast<std::size_t>(i)] = ope[n];
    }
    return newest;
}

void RefreshTimeLabels(int window) {
    if (!IsGraphWindow(window)) return;
    RefreshTimeAxis(W(window).panel);
}

void ClearRecording() {
    // The main window's title goes back to titrePanel.
    if (FenPrinc.main > 0) ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
    if (Info[0].panel > 0) ui::ClearListCtrl(Info[0].panel, DATA_LIST);
    for (int ch = 0; ch < kChannels && Info[1].panel > 0; ++ch) {
        ui::SetCtrlVal(Info[1].panel, kLcdValue[ch], "");
        ui::SetCtrlVal(Info[1].panel, kLcdUnit[ch], "");
    }
    for (ChannelRecord& m : Mesure) {
        // Every channel is marked as having no curve, with or without a window, so the next redraw
        // plots afresh.
        m.plot = -1;
        if (!IsGraphWindow(m.window)) continue;
        const WindowRecord& w = W(m.window);
        ui::DeleteGraphPlot(w.panel, GRAPH_GRAPH, -1);
        // Automatic scaling starts again from 0..10; a manual scale chosen by the user stays.
        if (m.scaleMode == 1) {
            ui::SetAxisScaling(w.panel, GRAPH_GRAPH, ui::YAXIS, ui::VAL_MANUAL, 0, 10);
            ui::SetAxisScaling(w.panel, GRAPH_GRAPH, ui::YAXIS, ui::VAL_AUTOSCALE, 0, 0);
        }
        RewindTimeAxis(m.window);
        ClearReadouts(w);
    }
    for (int k = 0; k < kDerived; ++k) {
        DerivedRecord& d = XY[static_cast<std::size_t>(k)];
        if (!IsGraphWindow(d.window)) continue;
        const WindowRecord& w = W(d.window);
        ui::DeleteGraphPlot(w.panel, GRAPH_GRAPH, -1);
        d.plot = 0;
        if (k >= 1) RewindTimeAxis(d.window);
        ClearReadouts(w);
    }
    // The Drawn records are emptied, so no later redraw appends to a deleted curve.
    g_channelCurves.fill(Drawn{});
    g_derivedCurves.fill(Drawn{});
    // The point count and comment are cleared before ShowRecordingStatus, so the status line shows
    // 0 points.
    Acq.nbPoints = 0;
    Acq.comment.clear();
    // The current window comes back to the front only if grafic still names a loaded window.
    if (grafic >= 0 && grafic < kWindows && W(grafic).panel > 0) ui::SetActivePanel(W(grafic).panel);
    ShowRecordingStatus();
}

void ShowImport(unsigned channels) {
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels & (1u << ch)) RedrawChannelCurve(ch, Acq.nbPoints);
    const int w = Mesure[0].window;
    if (IsGraphWindow(w)) {
        grafic = w;
        for (int guard = 0; guard < 11; ++guard) {  // at most the ten zoom steps
            int mode = 0;
            double a = 0, b = 0;
            ui::GetAxisScaling(W(w).panel, GRAPH_GRAPH, ui::XAXIS, mode, a, b);
            // The zooming stops once the visible width b - a covers Acq.nbPoints, or once the
            // window is at zoom level 0.
            if (b - a >= Acq.nbPoints || W(w).zoomLevel == 0) break;
            // grafic, set above, tells the handler which window to zoom.
            Gestion_affichage(menu, MENU_DISPLAY_ZOOMOUT, nullptr, FenPrinc.main);
        }
    }
    if (Info[0].panel > 0 && Acq.nbPoints > 0) {
        ui::SetCtrlIndex(Info[0].panel, DATA_LIST, 0);
        // The list's value-changed callback is called directly, so whatever it does for a selected
        // row happens for row 0.
        IndexTableau(Info[0].panel, DATA_LIST, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    }
    ShowRecordingStatus();
}

}  // namespace kelta
