/*
 * Builds the main window's toolbar from the kToolbar table and dims the buttons that are locked
 * during a recording. BuildToolbar walks the table in order, appending a separator for each entry
 * without a tooltip and otherwise a button that sends the entry's menu item, then displays the
 * toolbar. Ctrl_toolbar addresses buttons by their position in that same order, so the table's
 * order and the locked positions must change together. gToolbar holds the toolbar handle shared by
 * both functions; 0 means there is none.
 */
#include "files/toolbar.h"

#include "acquisition/records.h"
#include "lang/messages.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

using namespace uir;

// Separators count as positions, so inserting or removing any entry shifts the positions that
// Ctrl_toolbar dims.
const std::array<ToolbarEntry, kToolbarItems> kToolbar = {{
    {MENU_FILE_OPEN, &tr::ouvrir, "toolbar/open.bmp"},
    {MENU_FILE_SAVE, &tr::enregist, "toolbar/save.bmp"},
    {MENU_FILE_RUN, &tr::lance, "toolbar/start.bmp"},
    {MENU_FILE_STOP, &tr::stop, "toolbar/stop.bmp"},
    {MENU_FILE_IMPORT, &tr::importer, "toolbar/import.bmp"},
    {MENU_FILE_PRINT, &tr::imprimer, "toolbar/print.bmp"},
    {0, nullptr, nullptr},
    {MENU_SETUP_TRIGGER, &tr::declench, "toolbar/trigger.bmp"},
    {MENU_SETUP_SORT, &tr::tri, "toolbar/tri.bmp"},
    {MENU_SETUP_SCALES, &tr::echelle, "toolbar/echelles.bmp"},
    {MENU_SETUP_ALARM, &tr::alarme, "toolbar/alarme.bmp"},
    {MENU_SETUP_FACTOR, &tr::panel_sonde, "toolbar/calc.bmp"},
    {0, nullptr, nullptr},
    {MENU_OPTIONS_EXCEL, &tr::exporter, "toolbar/excel.bmp"},
    {0, nullptr, nullptr},
    {MENU_OPTIONS_FUNCTIONS, &tr::panel_fonction, "toolbar/xy.bmp"},
    {0, nullptr, nullptr},
    {MENU_DISPLAY_GRID, &tr::reticule, "toolbar/grati.bmp"},
    {MENU_DISPLAY_CURSORS, &tr::curseur, "toolbar/curseur.bmp"},
    {MENU_DISPLAY_LEGEND, &tr::legende, "toolbar/legend.bmp"},
    {MENU_DISPLAY_INFO, &tr::info, "toolbar/info.bmp"},
    {0, nullptr, nullptr},
    {MENU_DISPLAY_ZOOMOUT, &tr::zoommoins, "toolbar/zmoins.bmp"},
    {MENU_DISPLAY_ZOOMIN, &tr::zoomplus, "toolbar/zplus.bmp"},
    {MENU_DISPLAY_FULL, &tr::ecran, "toolbar/ecran.bmp"},
    {0, nullptr, nullptr},
    {MENU_WINDOW_CASCADE, &tr::cascade, "toolbar/cascade.bmp"},
    {MENU_WINDOW_TILE, &tr::mosaique, "toolbar/tile.bmp"},
    {0, nullptr, nullptr},
    {MENU_HELP_CONTENTS, &tr::aide, "toolbar/help.bmp"},
}};

void BuildToolbar() {
    // The old toolbar is discarded first so that a rebuild, such as after a language change,
    // leaves only one toolbar.
    if (gToolbar > 0) ui::DiscardToolbar(gToolbar);
    gToolbar = ui::NewToolbar(FenPrinc.main, menu);
    // A failed creation is stored as 0, which makes Ctrl_toolbar do nothing.
    if (gToolbar <= 0) {
        gToolbar = 0;
        return;
    }
    for (const ToolbarEntry& e : kToolbar) {
        if (!e.tooltip) {
            ui::ToolbarAppendItem(gToolbar, ui::TOOL_SEPARATOR, "", 0, "");
            continue;
        }
        const int r = ui::ToolbarAppendItem(gToolbar, ui::TOOL_BUTTON, tr::T(*e.tooltip), e.menuItem,
                                            FindResource(e.image));
        // A missing image only shows the message; the loop goes on and the button is still added.
        if (r == ui::kUiImageNotFound) Popup_erreur(2);
    }
    ui::DisplayToolbar(gToolbar);
}

void Ctrl_toolbar(int dim) {
    if (gToolbar <= 0) return;
    // The positions count from 1 with separators included: 1 Open, 2 Save, 5 Import, 6 Print, 8
    // Trigger, 9 Sort, 12 factor (entry index 11), 14 Excel, 16 Functions.
    static constexpr int kLocked[] = {1, 2, 5, 6, 8, 9, 12, 14, 16};
    for (int position : kLocked) ui::SetToolbarItemDimmed(gToolbar, position, dim);
}

}  // namespace kelta
