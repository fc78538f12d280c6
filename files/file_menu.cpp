#include "files/file_menu.h"

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "app/shutdown.h"
#include "display/time_axis.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using uir::kLcdUnit;
using uir::kLcdValue;

void ClearReadouts(const WindowRecord& w) {
    for (int id : w.readout)
        if (id > 0) ui::SetCtrlVal(w.panel, id, "");
}

void RewindTimeAxis(int panel) {
    ui::SetCtrlVal(panel, uir::GRAPH_SCROLL, 0);
    ScrollBarCallback(panel, uir::GRAPH_SCROLL, 1, nullptr, 0, 0);
}

// Empties the recording; the channel set-up, the windows and their annotations stay.
void New() {
    if (FenPrinc.main > 0) ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel);
    if (Info[0].panel > 0) ui::ClearListCtrl(Info[0].panel, uir::DATA_LIST);
    for (int ch = 0; ch < kChannels && Info[1].panel > 0; ++ch) {
        ui::SetCtrlVal(Info[1].panel, kLcdValue[ch], "");
        ui::SetCtrlVal(Info[1].panel, kLcdUnit[ch], "");
    }
    for (ChannelRecord& m : Mesure) {
        m.plot = -1;
        if (m.window < 2 || m.window >= nbPanel) continue;
        const WindowRecord& w = Info[static_cast<std::size_t>(m.window)];
        ui::DeleteGraphPlot(w.panel, uir::GRAPH_GRAPH, -1);
        // Automatic scaling starts again from 0..10; a manual scale chosen by the user stays.
        if (m.scaleMode == 1) {
            ui::SetAxisScaling(w.panel, uir::GRAPH_GRAPH, ui::YAXIS, ui::VAL_MANUAL, 0, 10);
            ui::SetAxisScaling(w.panel, uir::GRAPH_GRAPH, ui::YAXIS, ui::VAL_AUTOSCALE, 0, 0);
        }
        RewindTimeAxis(w.panel);
        ClearReadouts(w);
    }
    for (int k = 0; k < kDerived; ++k) {
        DerivedRecord& d = XY[static_cast<std::size_t>(k)];
        if (d.window < 2 || d.window >= nbPanel) continue;
        const WindowRecord& w = Info[static_cast<std::size_t>(d.window)];
        ui::DeleteGraphPlot(w.panel, uir::GRAPH_GRAPH, -1);
        d.plot = 0;
        if (k >= 1) RewindTimeAxis(w.panel);
        ClearReadouts(w);
    }
    Acq.nbPoints = 0;
    Acq.comment.clear();
    if (grafic >= 0 && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
}

}  // namespace

void Gestion_fichier(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_FILE_NEW: New(); break;
        case uir::MENU_FILE_RUN: Run(); break;
        case uir::MENU_FILE_STOP: Stop(); break;
        case uir::MENU_FILE_EXIT: Sortir(FenPrinc.main, ui::EVENT_CLOSE, nullptr, 0, 0); break;
        default: break;
    }
}

}  // namespace kelta
