#include "display/screen.h"

#include <cmath>
#include <limits>

#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/time_axis.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

bool IsGraphWindow(int w) { return w >= 2 && w < nbPanel && w < kWindows; }
WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }

void ClearReadouts(const WindowRecord& w) {
    for (int id : w.readout)
        if (id > 0) ui::SetCtrlVal(w.panel, id, "");
}

void RewindTimeAxis(int w) {
    ui::SetCtrlVal(W(w).panel, GRAPH_SCROLL, 0);
    RefreshTimeLabels(w);
}

}  // namespace

void ShowReading(int ch, const std::string& text) {
    const int lcd = Info[1].panel;
    if (lcd <= 0 || ch < 0 || ch >= kChannels) return;
    ui::SetCtrlVal(lcd, kLcdUnit[ch], std::string(1, text.size() > 7 ? text[7] : ' ') + Mesure[static_cast<std::size_t>(ch)].unit);
    ui::SetCtrlVal(lcd, kLcdValue[ch], text.substr(0, 7));
}

void AppendDataRow(int n, const std::string& row, bool select) {
    const int data = Info[0].panel;
    if (data <= 0) return;
    ui::InsertListItem(data, DATA_LIST, -1, row, n);
    if (select) ui::SetCtrlIndex(data, DATA_LIST, n);
}

void AppendDataRows(int first, std::vector<std::string> rows) {
    const int data = Info[0].panel;
    if (data > 0 && !rows.empty()) ui::InsertListItems(data, DATA_LIST, -1, std::move(rows), first);
}

void RedrawChannelCurve(int ch, int count) {
    ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    if (!IsGraphWindow(m.window) || !point[static_cast<std::size_t>(ch)] || !ptx) return;
    const int panel = W(m.window).panel;
    if (m.plot > 0) ui::DeleteGraphPlot(panel, GRAPH_GRAPH, m.plot);
    m.plot = ui::PlotXY(panel, GRAPH_GRAPH, ptx.get(), point[static_cast<std::size_t>(ch)].get(), count, m.curveColor);
}

void KeepNewestVisible(int window) {
    const int panel = W(window).panel;
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    if (pas_x > static_cast<int>(b)) {
        grafic = window;
        Gestion_affichage(menu, MENU_DISPLAY_ZOOMOUT, nullptr, panel);
    }
}

std::array<double, kDerived> RedrawDerivedCurves(int n) {
    std::array<double, kDerived> newest;
    newest.fill(std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < kDerived; ++i) {
        DerivedRecord& d = XY[static_cast<std::size_t>(i)];
        if (d.window == 0 || d.window >= nbPanel) continue;
        const int panel = W(d.window).panel;
        const double* a = point[static_cast<std::size_t>(d.src1 & 3)].get();
        const double* b = point[static_cast<std::size_t>(d.src2 & 3)].get();
        ui::DeleteGraphPlot(panel, GRAPH_GRAPH, -1);
        if (!a || !b) continue;
        if (i == 0) {
            d.plot = ui::PlotXY(panel, GRAPH_GRAPH, a, b, n + 1, color[4]);
            continue;
        }
        if (!ope) AllocDerivedBuffer();
        static constexpr int (*kOps[kDerived])(const double*, const double*, int, double*) = {nullptr, Add1D, Sub1D,
                                                                                          Mul1D, Div1D};
        kOps[i](a, b, n + 1, ope.get());
        d.plot = ui::PlotXY(panel, GRAPH_GRAPH, ptx.get(), ope.get(), n + 1, color[4]);
        KeepNewestVisible(d.window);
        newest[static_cast<std::size_t>(i)] = ope[n];
    }
    return newest;
}

void RefreshTimeLabels(int window) {
    if (!IsGraphWindow(window)) return;
    RefreshTimeAxis(W(window).panel);
}

void ClearRecording() {
    if (FenPrinc.main > 0) ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
    if (Info[0].panel > 0) ui::ClearListCtrl(Info[0].panel, DATA_LIST);
    for (int ch = 0; ch < kChannels && Info[1].panel > 0; ++ch) {
        ui::SetCtrlVal(Info[1].panel, kLcdValue[ch], "");
        ui::SetCtrlVal(Info[1].panel, kLcdUnit[ch], "");
    }
    for (ChannelRecord& m : Mesure) {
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
    Acq.nbPoints = 0;
    Acq.comment.clear();
    if (grafic >= 0 && grafic < kWindows && W(grafic).panel > 0) ui::SetActivePanel(W(grafic).panel);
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
            if (b - a >= Acq.nbPoints || W(w).zoomLevel == 0) break;
            Gestion_affichage(menu, MENU_DISPLAY_ZOOMOUT, nullptr, FenPrinc.main);
        }
    }
    if (Info[0].panel > 0 && Acq.nbPoints > 0) {
        ui::SetCtrlIndex(Info[0].panel, DATA_LIST, 0);
        IndexTableau(Info[0].panel, DATA_LIST, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);
    }
}

}  // namespace kelta
