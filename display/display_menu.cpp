#include "display/display_menu.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "acquisition/records.h"
#include "display/colours.h"
#include "display/information.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

bool IsGraphWindow(int w) { return w >= 2 && w < nbPanel && w < kWindows; }

// Zoom in (+1) or out (-1) on window grafic: the left end of the span stays, the right end
// moves.
void Zoom(int step) {
    const int w = grafic;
    if (!IsGraphWindow(w) || (XY[0].window != 0 && XY[0].window == w)) return;
    WindowRecord& r = Info[static_cast<std::size_t>(w)];
    const int level = r.zoomLevel + step;
    if (level < 0 || level > 10) return;
    r.zoomLevel = level;
    r.zoom = zoomTable[static_cast<std::size_t>(level)];
    int mode = 0;
    double a = 0, b = 0;
    ui::GetAxisScaling(r.panel, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
    ui::SetCtrlVal(r.panel, uir::GRAPH_SCROLL, static_cast<int>(a));
    ui::SetCtrlAttribute(r.panel, uir::GRAPH_SCROLL, ui::ATTR_PAGE_SIZE,
                         static_cast<int>(std::ceil(kInitialSpan / r.zoom - 1e-9)));
    ScrollBarCallback(r.panel, uir::GRAPH_SCROLL, 6, nullptr, 0, 0);
    Affiche_zoom();
}

}  // namespace

void Affiche_zoom() {
    if (!IsGraphWindow(grafic)) return;
    const WindowRecord& r = Info[static_cast<std::size_t>(grafic)];
    char text[32];
    if (r.zoom < 1) std::snprintf(text, sizeof text, "/ %.0f", 1 / r.zoom);
    else std::snprintf(text, sizeof text, "X %.0f", r.zoom);
    ui::SetCtrlVal(r.panel, uir::GRAPH_ZOOM, std::string(text));
}

void Gestion_affichage(int menuBar, int menuItem, void* callbackData, int panel) {
    switch (menuItem) {
        case uir::MENU_DISPLAY_INFO: Ouvrir_informations(); break;
        case uir::MENU_DISPLAY_COLORS: Ouvrir_couleurs(); break;
        case uir::MENU_DISPLAY_ZOOMIN: Zoom(+1); break;
        case uir::MENU_DISPLAY_ZOOMOUT: Zoom(-1); break;
        case uir::MENU_DISPLAY_FULL:
            if (grafic >= 0 && grafic < nbPanel && Info[static_cast<std::size_t>(grafic)].panel > 0) {
                const int p = Info[static_cast<std::size_t>(grafic)].panel;
                Repere_fenetre(p, ui::EVENT_RIGHT_DOUBLE_CLICK, nullptr, 0, 0);
                ui::SetActivePanel(p);
            }
            break;
        default:
            break;
    }
}

}  // namespace kelta
