/*
 * Loads, labels, shows and closes the Setup dialogs, and converts numbers between dialog text
 * fields and doubles. g_open lists each loaded dialog with the address of the caller's handle
 * variable, its labelling function and its close-box action. LoadDialog adds an entry and labels
 * the panel, a language change relabels every listed dialog whose handle is above 0, and
 * CloseDialog or the close box removes the entry and discards the panel. ReadNumberField and
 * ShowNumberField pair ParseNumberText with shortest round-trip output, so a value shown and read
 * back unchanged stays the same double.
 */
#include "acquisition/dialog.h"

#include <charconv>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "acquisition/records.h"
#include "lang/language.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/ui.h"

namespace kelta {
namespace {

constexpr const char* kUir = "kelta.uir";

// The open dialogs, their labelling (run again at every language change) and what their
// close box gives up.
struct OpenDialog {
    // Address of the caller's handle variable: CloseDialog finds entries by this address, so the
    // variable must outlive the dialog.
    int* handle;
    void (*label)();
    void (*onQuit)();
};
std::vector<OpenDialog> g_open;

void RelabelOpenDialogs() {
    for (const OpenDialog& d : g_open)
        if (*d.handle > 0 && d.label) d.label();
}

}  // namespace

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A negative count (an encoding error) gives an empty string.
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // One more than size() lets the terminating null land on the string's own terminator.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

void DimCtrl(int panel, int control, bool dimmed) { ui::SetCtrlAttribute(panel, control, ui::ATTR_DIMMED, dimmed ? 1 : 0); }

int CtrlInt(int panel, int control, int fallback) {
    int v = fallback;
    // A nonzero status from GetCtrlVal keeps the fallback.
    return ui::GetCtrlVal(panel, control, v) == 0 ? v : fallback;
}

void SelectItemValue(int panel, int control, int value) {
    int index = -1;
    if (ui::GetIndexFromValue(panel, control, index, value) == 0 && index >= 0) ui::SetCtrlIndex(panel, control, index);
}

std::string ConditionSummary(int ch, int kind, double value1, double value2, bool edited) {
    std::string line = FormatText("CH%i", ch + 1);
    const char* name = tr::NivDec(kind);
    switch (kind) {
        case 0: return line + FormatText(edited ? " : %s " : " : %s", name);
        case 1:
        case 2:
        case 3:
        case 4: return line + FormatText(" : %s = %f", name, value1);
        // The lower bound value2 is printed first: kind 5 with value1 5 and value2 1 gives "CH1 :
        // 1.000000 < name > 5.000000".
        case 5: return line + FormatText(" : %f < %s > %f", value2, name, value1);
        case 6: return line + FormatText(" : %f > %s < %f", value2, name, value1);
        default: return line;
    }
}

double ZeroTiny(double value) { return std::fabs(value) < 1e-12 ? 0.0 : value; }

int LoadDialog(int panelId, int& handle, void (*label)(), void (*onQuit)()) {
    // Reloading into the same handle first drops the earlier panel and its list entry.
    CloseDialog(handle);
    const int panel = ui::LoadPanel(FenPrinc.main, kUir, panelId);
    if (panel <= 0) return 0;
    handle = panel;
    SetLanguageListener("dialogs", RelabelOpenDialogs);
    g_open.push_back({&handle, label, onQuit});
    if (label) label();
    return panel;
}

void ShowDialog(int handle) {
    if (handle > 0) ui::InstallPopup(handle);
}

void CloseDialog(int& handle) {
    if (handle <= 0) return;
    for (auto it = g_open.begin(); it != g_open.end();)
        it = it->handle == &handle ? g_open.erase(it) : it + 1;
    ui::RemovePopup(handle);
    ui::DiscardPanel(handle);
    handle = 0;
}

int Fermeture_dialogue(int panel, int event, void*, int, int) {
    if (event != ui::EVENT_CLOSE) return 0;
    for (const OpenDialog& d : g_open)
        if (*d.handle == panel) {
            // The pointer is copied because CloseDialog erases the entry d refers to; the loop
            // returns at once, so the erased position is never advanced.
            int* handle = d.handle;
            if (d.onQuit) d.onQuit();
            CloseDialog(*handle);
            return 1;
        }
    // A dialog panel that is not listed (loaded elsewhere) still goes away.
    ui::RemovePopup(panel);
    ui::DiscardPanel(panel);
    return 1;
}

void RegisterDialogCallbacks() { ui::RegisterCallback("Fermeture_dialogue", Fermeture_dialogue); }

bool ParseNumberText(const std::string& text, double& value) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t') t += c;
    // A decimal comma where a point is meant, as many users type it.
    if (t.find('.') == std::string::npos)
        if (const auto comma = t.find(','); comma != std::string::npos && t.find(',', comma + 1) == std::string::npos)
            t[comma] = '.';
    // from_chars takes no leading '+'.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed ("12abc" fails); out-of-range values fail, and isfinite
    // refuses the "inf" and "nan" that from_chars accepts.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    value = ZeroTiny(v);
    return true;
}

bool ReadNumberField(int panel, int control, int ch, double& value) {
    std::string text;
    ui::GetCtrlVal(panel, control, text);
    if (ParseNumberText(text, value)) return true;
    char who[64] = "";
    if (ch >= 0 && ch < kChannels) std::snprintf(who, sizeof who, "%s %i : ", tr::T(tr::canal), ch + 1);
    char message[400];
    // The text is cut to 60 characters so the message fits its buffer.
    std::snprintf(message, sizeof message, tr::T(tr::nonNombre), who, text.substr(0, 60).c_str());
    ui::MessagePopup(tr::T(tr::attention), message);
    // Focus returns to the faulty field.
    ui::SetActiveCtrl(panel, control);
    return false;
}

void ShowNumberField(int panel, int control, double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);  // the shortest text that reads back
    ui::SetCtrlVal(panel, control, std::string(buf, r.ptr));
}

}  // namespace kelta
