#include "display/edit_menu.h"

#include <string>

#include "acquisition/records.h"
#include "display/windows.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/analysis.h"
#include "platform/clipboard.h"
#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {

int memo = 0;
double memx = 0.0, memy = 0.0;

namespace {

using namespace uir;

constexpr int kNoGraphSelected = 4;       // message number
constexpr int kTextColor = 0x000000;      // annotations: black on the graph's background
constexpr std::size_t kPromptWidth = 41;  // the rename prompt's text, padded with blanks

int g_dialog = 0;  // the open text-insertion dialog, 0 when closed
int g_graph = 0;   // panel of the window whose annotation it edits

WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }

// Annotations are placed on graph windows that hold a recording, and not while it grows.
bool CanAnnotate() { return grafic >= 2 && grafic < nbPanel && grafic < kWindows && Acq.running != 1 && Acq.nbPoints != 0; }

// The slot the dialog edits, nullptr when its window is gone.
Annotation* EditedSlot() {
    const int w = WindowOfPanel(g_graph);
    if (w < 2 || memo < 0 || memo > 4) return nullptr;
    return &W(w).texts[static_cast<std::size_t>(memo)];
}

void CloseTextDialog() {
    if (g_dialog <= 0) return;
    ui::RemovePopup(g_dialog);
    ui::DiscardPanel(g_dialog);
    g_dialog = 0;
}

// Draws text at (memx, memy) in place of the slot's drawn text.
void Redraw(const std::string& text) {
    Annotation* a = EditedSlot();
    if (!a) return;
    if (a->plot > 0) ui::DeleteGraphPlot(g_graph, GRAPH_GRAPH, a->plot);
    const int handle = ui::PlotText(g_graph, GRAPH_GRAPH, memx, memy, text, kTextColor);
    a->plot = handle > 0 ? handle : 0;
}

std::string BoxText() {
    std::string text;
    ui::GetCtrlVal(g_dialog, INSERTEXT_TEXT, text);
    return Truncated(text, kAnnotationMax);
}

// Opens the dialog on slot of window w with the text drawn at (x, y).
void OpenTextDialog(int w, int slot, double x, double y) {
    CloseTextDialog();
    g_dialog = ui::LoadPanel(FenPrinc.main, "kelta.uir", INSERTEXT);
    if (g_dialog <= 0) {
        g_dialog = 0;
        return;
    }
    Traduc_inserertexte();
    g_graph = W(w).panel;
    memo = slot;
    memx = x;
    memy = y;
    const std::string text = W(w).texts[static_cast<std::size_t>(slot)].text;
    ui::SetCtrlVal(g_dialog, INSERTEXT_TEXT, text);
    Redraw(text);
    ui::InstallPopup(g_dialog);
    ui::SetActiveCtrl(g_dialog, INSERTEXT_TEXT);
}

// Min (slot 0) or Max (slot 1) of the channel shown in window grafic, at the point where it
// is first reached. A derived or X-Y window shows no channel of its own: nothing then.
void MarkExtreme(int slot) {
    int c = -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (ChannelInUse(ch) && Mesure[static_cast<std::size_t>(ch)].window == grafic) c = ch;
    if (c < 0 || !point[static_cast<std::size_t>(c)]) return;
    const int n = Acq.nbPoints > kPointCapacity ? kPointCapacity : Acq.nbPoints;
    double max = 0, min = 0;
    int maxIndex = 0, minIndex = 0;
    MaxMin1D(point[static_cast<std::size_t>(c)].get(), n, max, maxIndex, min, minIndex);
    const int index = slot == 0 ? minIndex : maxIndex;
    // The mark stands on the point as it is drawn: at its tick, which lies further right than
    // its index when high-speed readings were left out.
    const double x = ptx ? ptx[index] : index;
    OpenTextDialog(grafic, slot, x, slot == 0 ? min : max);
}

// Text 1 to 3 (slots 2 to 4) where cursor 1 of window grafic stands.
void PlaceText(int slot) {
    double x = 0, y = 0;
    ui::GetCursorPosition(W(grafic).panel, GRAPH_GRAPH, 1, x, y);
    OpenTextDialog(grafic, slot, x, y);
}

void RenameWindow() {
    std::string prompt = tr::T(tr::commande);
    if (prompt.size() < kPromptWidth) prompt.resize(kPromptWidth, ' ');
    std::string title;
    if (ui::PromptPopup(tr::T(tr::renommer), prompt, title, kWindowTitleMax) != 1) return;
    title = Truncated(title, kWindowTitleMax);
    const WindowRecord& r = W(grafic);
    ui::SetPanelAttribute(r.panel, ui::ATTR_TITLE, title);
    if (r.menuItem > 0) ui::SetMenuBarAttribute(menu, r.menuItem, ui::ATTR_ITEM_NAME, title);
}

// Moves the text by step × the span of the axis when it stays more than margin × the span
// inside the visible range in that direction.
void Move(int axis, double step, double margin) {
    int mode = 0;
    double lo = 0, hi = 0;
    ui::GetAxisScaling(g_graph, GRAPH_GRAPH, axis, mode, lo, hi);
    const double span = hi - lo;
    double& v = axis == ui::XAXIS ? memx : memy;
    if (step > 0 ? v + margin * span < hi : v - margin * span > lo) v += step * span;
    Redraw(BoxText());
}

}  // namespace

int TextInsertDialog() { return g_dialog; }

void Traduc_inserertexte() {
    if (g_dialog <= 0) return;
    ui::SetPanelAttribute(g_dialog, ui::ATTR_TITLE, tr::T(tr::insertext));
    ui::SetCtrlAttribute(g_dialog, INSERTEXT_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
}

void Gestion_edition(int menuBar, int menuItem, void* callbackData, int panel) {
    if (grafic == -1) {
        Popup_erreur(kNoGraphSelected);
        return;
    }
    if (grafic < 0 || grafic >= nbPanel || grafic >= kWindows || W(grafic).panel <= 0) return;
    switch (menuItem) {
        case MENU_EDIT_MIN:
        case MENU_EDIT_MAX:
            if (CanAnnotate()) MarkExtreme(menuItem == MENU_EDIT_MIN ? 0 : 1);
            break;
        case MENU_EDIT_TEXT1:
        case MENU_EDIT_TEXT2:
        case MENU_EDIT_TEXT3:
            if (CanAnnotate()) PlaceText(2 + menuItem - MENU_EDIT_TEXT1);
            break;
        case MENU_EDIT_COPY: ui::CopyPanelToClipboard(W(grafic).panel); break;
        case MENU_EDIT_RENAME: RenameWindow(); break;
        default: break;
    }
}

int Minmax(int panel, int control, int event, void*, int, int) {
    if (panel != g_dialog) return 0;
    if (control == INSERTEXT_TEXT) {
        if (event == ui::EVENT_VAL_CHANGED || event == ui::EVENT_COMMIT) Redraw(BoxText());
        return 0;
    }
    if (event != ui::EVENT_COMMIT) return 0;
    switch (control) {
        case INSERTEXT_UP: Move(ui::YAXIS, 0.1, 0.05); break;
        case INSERTEXT_DOWN: Move(ui::YAXIS, -0.1, 0.05); break;
        case INSERTEXT_LEFT: Move(ui::XAXIS, -0.02, 0.01); break;
        case INSERTEXT_RIGHT: Move(ui::XAXIS, 0.02, 0.01); break;
        case INSERTEXT_OK:
            if (Annotation* a = EditedSlot()) {
                a->text = BoxText();
                a->x = memx;
                a->y = memy;
            }
            CloseTextDialog();
            break;
        case INSERTEXT_QUIT: Fermeture_insertext(g_dialog, ui::EVENT_CLOSE, nullptr, 0, 0); break;
        default: break;
    }
    return 0;
}

int Fermeture_insertext(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE) return 0;
    if (panel != g_dialog) {
        ui::RemovePopup(panel);
        ui::DiscardPanel(panel);
        return 1;
    }
    if (Annotation* a = EditedSlot()) {
        if (a->plot > 0) ui::DeleteGraphPlot(g_graph, GRAPH_GRAPH, a->plot);
        a->plot = 0;
    }
    CloseTextDialog();
    return 1;
}

}  // namespace kelta
