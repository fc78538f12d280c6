#include "display/functions.h"

#include <cstdio>
#include <string>

#include "acquisition/records.h"
#include "display/windows.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/analysis.h"
#include "platform/graph.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

int g_dialog = 0;  // the open Functions dialog, 0 when closed

// Message numbers: the window table is full; no channel is connected.
constexpr int kTooManyWindows = 1;
constexpr int kNoChannel = 29;

constexpr int kXY = 0;

WindowRecord& W(int w) { return Info[static_cast<std::size_t>(w)]; }
DerivedRecord& D(int k) { return XY[static_cast<std::size_t>(k)]; }


void CloseDialog() {
    if (g_dialog <= 0) return;
    ui::RemovePopup(g_dialog);
    ui::DiscardPanel(g_dialog);
    g_dialog = 0;
}

// "X: CH1(Vdc)  Y: CH2(Adc)", "CH1(Vdc) + CH2(Adc)", ... from the sources' numbers and units.
std::string DerivedTitle(int k) {
    static constexpr const char* kFormats[kDerived] = {"X: CH%i(%s)  Y: CH%i(%s)", "CH%i(%s) + CH%i(%s)",
                                                       "CH%i(%s) - CH%i(%s)", "CH%i(%s) x CH%i(%s)",
                                                       "CH%i(%s) / CH%i(%s)"};
    const DerivedRecord& d = D(k);
    char title[160];
    std::snprintf(title, sizeof title, kFormats[k], d.src1 + 1, Mesure[static_cast<std::size_t>(d.src1)].unit.c_str(),
                  d.src2 + 1, Mesure[static_cast<std::size_t>(d.src2)].unit.c_str());
    return Truncated(title, kXYTitleMax);
}

// The X-Y window plots one channel against the other: no scroll bar, no zoom, and a
// horizontal axis of plain numbers that fits the curve.
void AdaptXYWindow(int panel) {
    ui::SetCtrlAttribute(panel, GRAPH_SCROLL, ui::ATTR_VISIBLE, 0);
    ui::SetCtrlVal(panel, GRAPH_ZOOM, "");
    ui::SetXAxisDecimals(panel, GRAPH_GRAPH, 3);
    ui::SetAxisScaling(panel, GRAPH_GRAPH, ui::XAXIS, ui::VAL_AUTOSCALE, 0, 0);
}

// The channel chosen in a source ring; false when the ring is empty (no connected channel) or
// names a channel without samples.
bool ChosenSource(int control, int& ch) {
    if (ui::GetCtrlVal(g_dialog, control, ch) != 0) return false;
    return ch >= 0 && ch < kChannels && point[static_cast<std::size_t>(ch)] != nullptr;
}

void CloseDerivedWindows() {
    for (int k = 0; k < kDerived; ++k) {
        DerivedRecord& d = D(k);
        if (d.window != 0) {
            grafic = d.window;
            Fermer_graphe();  // the table closes up behind it: the other records follow
        }
        d.window = 0, d.plot = 0, d.src1 = 0, d.src2 = 0;
        d.title.clear();
    }
}

// Shows kind k from the two sources; false when the window table is full (message 1 said).
bool ShowDerived(int k, int src1, int src2) {
    DerivedRecord& d = D(k);
    d.src1 = src1;
    d.src2 = src2;
    if (d.window == 0) {
        if (nbPanel > kWindows - 1) {
            Popup_erreur(kTooManyWindows);
            return false;
        }
        const int before = nbPanel;
        Ouvrir_graphe();
        if (nbPanel != before + 1) return false;  // no window template: nothing to show in
        d.window = nbPanel - 1;
        const int panel = W(d.window).panel;
        if (k == kXY) AdaptXYWindow(panel);
        ui::DisplayPanel(panel);
        ui::SetActivePanel(panel);
    }
    ui::SetWaitCursor(1);
    BuildDerivedCurve(k);
    ui::SetWaitCursor(0);
    return true;
}

void ApplyFunction() {
    int kind = kNoFunction;
    ui::GetCtrlVal(g_dialog, FONCTION_KIND, kind);
    if (kind < kNoFunction || kind >= kDerived) return;
    int src1 = 0, src2 = 0;
    if (kind != kNoFunction && !(ChosenSource(FONCTION_SOURCE1, src1) && ChosenSource(FONCTION_SOURCE2, src2))) {
        Popup_erreur(kNoChannel);  // nothing to compute from: the dialog stays for "none" or Quit
        return;
    }
    AllocDerivedBuffer();
    if (kind == kNoFunction) CloseDerivedWindows();
    else if (!ShowDerived(kind, src1, src2)) return;  // the dialog stays open
    CloseDialog();
    Gestion_fenetre(menu, MENU_WINDOW_TILE, nullptr, FenPrinc.main);
}

void DimSources() {
    int kind = kNoFunction;
    ui::GetCtrlVal(g_dialog, FONCTION_KIND, kind);
    for (int c : {FONCTION_SOURCE1, FONCTION_SOURCE2})
        ui::SetCtrlAttribute(g_dialog, c, ui::ATTR_DIMMED, kind == kNoFunction ? 1 : 0);
}

}  // namespace

int FunctionsDialog() { return g_dialog; }

void BuildDerivedCurve(int k) {
    if (k < 0 || k >= kDerived) return;
    DerivedRecord& d = D(k);
    if (!IsGraphWindow(d.window) || d.src1 < 0 || d.src1 >= kChannels || d.src2 < 0 || d.src2 >= kChannels) return;
    const double* a = point[static_cast<std::size_t>(d.src1)].get();
    const double* b = point[static_cast<std::size_t>(d.src2)].get();
    if (!a || !b) return;
    WindowRecord& r = W(d.window);
    // Every plot of the window goes, the annotations with the curve.
    ui::DeleteGraphPlot(r.panel, GRAPH_GRAPH, -1);
    for (Annotation& t : r.texts) t.plot = 0;
    d.plot = 0;
    d.title = DerivedTitle(k);
    ui::SetPanelAttribute(r.panel, ui::ATTR_TITLE, d.title);
    ui::SetMenuBarAttribute(menu, r.menuItem, ui::ATTR_ITEM_NAME, d.title);

    const int n = Acq.nbPoints < 0 ? 0 : (Acq.nbPoints > kPointCapacity ? kPointCapacity : Acq.nbPoints);
    if (k == kXY) {
        d.plot = ui::PlotXY(r.panel, GRAPH_GRAPH, a, b, n, color[4]);
        return;
    }
    if (!ptx) return;
    if (!ope) AllocDerivedBuffer();
    static constexpr int (*kOps[kDerived])(const double*, const double*, int, double*) = {nullptr, Add1D, Sub1D,
                                                                                      Mul1D, Div1D};
    kOps[k](a, b, n, ope.get());  // a zero divisor gives inf or NaN: the curve breaks there
    d.plot = ui::PlotXY(r.panel, GRAPH_GRAPH, ptx.get(), ope.get(), n, color[4]);
}

void Traduc_xy() {
    if (g_dialog <= 0) return;
    ui::SetPanelAttribute(g_dialog, ui::ATTR_TITLE, tr::T(tr::panel_fonction));
    ui::SetCtrlAttribute(g_dialog, FONCTION_KIND, ui::ATTR_LABEL_TEXT, tr::T(tr::typefonc));
    ui::SetCtrlAttribute(g_dialog, FONCTION_SOURCE1, ui::ATTR_LABEL_TEXT, tr::T(tr::sourc1));
    ui::SetCtrlAttribute(g_dialog, FONCTION_SOURCE2, ui::ATTR_LABEL_TEXT, tr::T(tr::sourc2));
    ui::SetCtrlAttribute(g_dialog, FONCTION_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    int kind = kNoFunction;
    ui::GetCtrlVal(g_dialog, FONCTION_KIND, kind);
    ui::ClearListCtrl(g_dialog, FONCTION_KIND);
    const char* labels[] = {tr::T(tr::aucune), "X-Y", tr::T(tr::somme), tr::T(tr::difference), tr::T(tr::produit),
                            tr::T(tr::quotient)};
    for (int v = kNoFunction; v < kDerived; ++v) ui::InsertListItem(g_dialog, FONCTION_KIND, -1, labels[v + 1], v);
    ui::SetCtrlIndex(g_dialog, FONCTION_KIND, kind + 1);
}

void Ouvrir_fonctions() {
    CloseDialog();
    g_dialog = ui::LoadPanel(FenPrinc.main, "kelta.uir", FONCTION);
    if (g_dialog <= 0) {
        g_dialog = 0;
        return;
    }
    Traduc_xy();
    for (int c : {FONCTION_SOURCE1, FONCTION_SOURCE2}) {
        ui::ClearListCtrl(g_dialog, c);
        for (int ch = 0; ch < kChannels; ++ch) {
            if (!ChannelConnected(ch)) continue;
            char label[64];
            std::snprintf(label, sizeof label, "%s %i", tr::T(tr::canal), ch + 1);
            ui::InsertListItem(g_dialog, c, -1, label, ch);
        }
    }
    DimSources();
    ui::InstallPopup(g_dialog);
}

int Config_fonction(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_dialog) return 0;
    switch (control) {
        case FONCTION_KIND: DimSources(); break;
        case FONCTION_OK: ApplyFunction(); break;
        case FONCTION_QUIT: CloseDialog(); break;
        default: break;
    }
    return 0;
}

int Fermeture_fonctions(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE) return 0;
    if (panel == g_dialog) {
        CloseDialog();
    } else {
        ui::RemovePopup(panel);
        ui::DiscardPanel(panel);
    }
    return 1;
}

}  // namespace kelta
