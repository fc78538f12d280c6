/*
 * Runs the Colours dialog. Ouvrir_couleurs loads the panel, copies color into the working array
 * colo and shows the panel as a modal popup. Each change in the picker writes one colo entry, and
 * Maj_couleurs repaints that entry in the open windows at once. OK copies colo into color and into
 * the channels' curve colours. Quit and the close box copy color back into colo and repaint all
 * ten entries. g_panel holds the dialog's handle, and every callback checks it against the panel
 * and its form id.
 */
#include "display/colours.h"

#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

// Starts at the defaults and is overwritten from color each time the dialog opens.
std::array<int, 10> colo = kDefaultColors;

namespace {

using uir::COLOURS_DEFAULT;
using uir::COLOURS_LIST;
using uir::COLOURS_OK;
using uir::COLOURS_PICKER;
using uir::COLOURS_QUIT;
using uir::GRAPH_GRAPH;

constexpr int kEntries = 10;

int g_panel = 0;  // the open dialog, 0 when none

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Indices 0 and 1 never count as graph windows. w must also be below both nbPanel and kWindows,
// and its panel must be loaded.
bool IsGraphWindow(int w) { return w >= 2 && w < nbPanel && w < kWindows && Info[At(w)].panel > 0; }

// The form id is checked too, so a handle later reused by another kind of panel is not taken for
// this dialog.
bool DialogOpen() { return g_panel > 0 && ui::GetPanelFormId(g_panel) == uir::COLOURS; }

// The entry chosen in the list (0 when none is).
int SelectedEntry() {
    int entry = 0;
    // A failed read or an out-of-range value falls back to entry 0, so colo is always indexed
    // within 0..9.
    if (ui::GetCtrlVal(g_panel, COLOURS_LIST, entry) != 0 || entry < 0 || entry >= kEntries) return 0;
    return entry;
}

void ShowSelectedColour() { ui::SetCtrlVal(g_panel, COLOURS_PICKER, colo[At(SelectedEntry())]); }

void Label() {
    ui::SetPanelAttribute(g_panel, ui::ATTR_TITLE, tr::T(tr::couleur));
    ui::SetCtrlAttribute(g_panel, COLOURS_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(g_panel, COLOURS_DEFAULT, ui::ATTR_LABEL_TEXT, tr::T(tr::defaut));
    ui::ClearListCtrl(g_panel, COLOURS_LIST);
    // Each item's value is its entry number, which is what SelectedEntry reads back.
    for (int entry = 0; entry < kEntries; ++entry) ui::InsertListItem(g_panel, COLOURS_LIST, -1, tr::Titre(entry), entry);
}

void CloseDialog() {
    // g_panel is cleared before removal, so any callback raised while the popup goes fails the
    // panel == g_panel test.
    const int panel = g_panel;
    g_panel = 0;
    ui::RemovePopup(panel);
    ui::DiscardPanel(panel);
}

void Confirm() {
    color = colo;
    // Entries 0-3 are the four channel curves. This makes the records match the kept colours.
    for (int ch = 0; ch < kChannels; ++ch) Mesure[At(ch)].curveColor = color[At(ch)];
    CloseDialog();
}

// Quit and the close box: the windows show color again.
void GiveUp() {
    // Every entry is repainted from the saved colours before the panel is removed. Focus then
    // returns to window grafic if it is loaded.
    colo = color;
    Maj_couleurs(10);
    CloseDialog();
    if (grafic >= 0 && grafic < nbPanel && grafic < kWindows && Info[At(grafic)].panel > 0)
        ui::SetActivePanel(Info[At(grafic)].panel);
}

// The colours of a graph window's plot area and grid, one of them replaced.
void SetGraphColour(int w, bool background, int c) {
    const int panel = Info[At(w)].panel;
    int area = 0, grid = 0;
    // If the current colours cannot be read, nothing is changed. For example, background true with
    // c red sets the area to red and keeps the grid colour.
    if (ui::GetGraphColors(panel, GRAPH_GRAPH, area, grid) != 0) return;
    ui::SetGraphColors(panel, GRAPH_GRAPH, background ? c : area, background ? grid : c);
}

}  // namespace

void Maj_couleurs(int entry) {
    if (entry == 10) {
        // Entry 10 recurses over 0..9, so the dialog's colours are applied in entry order.
        for (int i = 0; i < kEntries; ++i) Maj_couleurs(i);
        return;
    }
    if (entry < 0 || entry >= kEntries) return;
    const int c = colo[At(entry)];
    switch (entry) {
        case 0:
        case 1:
        case 2:
        case 3: {
            ChannelRecord& m = Mesure[At(entry)];
            // The readings drawn while the dialog is open keep the colour shown.
            m.curveColor = c;
            // A plot id of 0 or less means the channel has no curve drawn yet, so only its record
            // is updated.
            if (m.plot > 0 && IsGraphWindow(m.window)) ui::SetPlotColor(Info[At(m.window)].panel, GRAPH_GRAPH, m.plot, c);
            break;
        }
        case 4:
            for (const DerivedRecord& d : XY) {
                if (d.window == 0 || !IsGraphWindow(d.window)) continue;
                const int panel = Info[At(d.window)].panel;
                int plot = -1, index = -1;
                ui::GetCursorIndex(panel, GRAPH_GRAPH, 1, plot, index);
                // Entry 4 colours the plot under cursor 1 of each derived window, and falls back
                // to the record's own plot.
                if (plot <= 0) plot = d.plot;  // the cursor on no point: the window's curve
                if (plot > 0) ui::SetPlotColor(panel, GRAPH_GRAPH, plot, c);
            }
            break;
        case 5:
        case 9:
            for (int w = 2; w < nbPanel && w < kWindows; ++w)
                if (IsGraphWindow(w)) SetGraphColour(w, entry == 5, c);
            break;
        case 6:
            if (grafic >= 0 && grafic < nbPanel && grafic < kWindows && Info[At(grafic)].panel > 0)
                ui::SetPanelAttribute(Info[At(grafic)].panel, ui::ATTR_TITLEBAR_COLOR, c);
            break;
        case 7:
        case 8:
            for (int w = 2; w < nbPanel && w < kWindows; ++w) {
                if (!IsGraphWindow(w)) continue;
                int cursors = 1;
                ui::GetNumCursors(Info[At(w)].panel, GRAPH_GRAPH, cursors);
                // entry - 5 maps 7 to cursor 2 and 8 to cursor 3. Only windows showing three
                // cursors are touched.
                if (cursors == 3) ui::SetCursorColor(Info[At(w)].panel, GRAPH_GRAPH, entry - 5, c);
            }
            break;
        default:
            break;
    }
}

void Ouvrir_couleurs() {
    if (DialogOpen()) {
        ui::SetActivePanel(g_panel);
        return;
    }
    g_panel = 0;
    // Without a loaded main window, or when loading fails, g_panel stays 0 and nothing opens.
    if (FenPrinc.main <= 0) return;
    const int panel = ui::LoadPanel(FenPrinc.main, "kelta.uir", uir::COLOURS);
    if (panel <= 0) return;
    g_panel = panel;
    // Quit restores from color, so colo must start as a copy of it.
    colo = color;
    Label();
    ui::SetCtrlIndex(panel, COLOURS_LIST, 0);
    ui::SetCtrlVal(panel, COLOURS_PICKER, color[0]);
    ui::InstallPopup(panel);
    ui::SetActiveCtrl(panel, COLOURS_LIST);
}

int ColoursPanel() { return DialogOpen() ? g_panel : 0; }

int Couleurs(int panel, int control, int event, void*, int, int) {
    if (panel != g_panel || !DialogOpen()) return 0;
    switch (control) {
        case COLOURS_OK:
            if (event == ui::EVENT_COMMIT) Confirm();
            break;
        case COLOURS_QUIT:
            if (event == ui::EVENT_COMMIT) GiveUp();
            break;
        case COLOURS_LIST:
            if (event == ui::EVENT_COMMIT || event == ui::EVENT_VAL_CHANGED || event == ui::EVENT_GOT_FOCUS)
                ShowSelectedColour();
            break;
        case COLOURS_PICKER:
            if (event == ui::EVENT_VAL_CHANGED || event == ui::EVENT_COMMIT) {
                const int entry = SelectedEntry();
                int c = colo[At(entry)];
                ui::GetCtrlVal(panel, COLOURS_PICKER, c);
                // Only the low 24 bits of the picked value are kept.
                colo[At(entry)] = c & 0xFFFFFF;
                Maj_couleurs(entry);
            }
            break;
        case COLOURS_DEFAULT:
            if (event == ui::EVENT_COMMIT) {
                // Only the working copy changes, so Quit still undoes Default until OK is pressed.
                colo = colourDefaults;
                ShowSelectedColour();
                Maj_couleurs(10);
            }
            break;
        default:
            break;
    }
    return 0;
}

int Fermeture_couleurs(int panel, int event, void*, int, int) {
    // Only the close event of this dialog's own panel is handled.
    if (event == ui::EVENT_CLOSE && panel == g_panel && DialogOpen()) GiveUp();
    return 0;
}

}  // namespace kelta
