/*
 * Holds one progress popup in file-local state. ProgressOpen discards any earlier popup, resets
 * the counters and loads a new one. ProgressUpdate records each rising percentage and writes it to
 * the bar and text, processing events only when 40 ms have passed since the last paint or at 100
 * %. ProgressClose discards the panel.
 */
#include "display/progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "acquisition/records.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

int g_panel = 0;
// Starts at -1, so the first update, 0 included, lies above it.
int g_shown = -1;
int g_redraws = 0;
// The popup is painted at most every 40 ms (and at 100 %): a short task is not slowed by a
// hundred repaints, a long one still moves visibly.
constexpr auto kPaintEvery = std::chrono::milliseconds(40);
std::chrono::steady_clock::time_point g_painted;

}  // namespace

void ProgressOpen(const char* title) {
    // A popup left open by an earlier task is discarded first, so only one exists.
    ProgressClose();
    g_shown = -1;
    g_redraws = 0;
    g_painted = {};
    g_panel = ui::LoadPanel(FenPrinc.main, "kelta.uir", uir::PROGRESS);
    if (g_panel <= 0) {
        g_panel = 0;
        return;
    }
    ui::SetPanelAttribute(g_panel, ui::ATTR_TITLE, std::string(title ? title : ""));
    ui::InstallPopup(g_panel);
    ProgressUpdate(0);
}

void ProgressUpdate(int percent) {
    percent = std::clamp(percent, 0, 100);
    // Equal or lower values are dropped: reporting 30 twice, or 20 after 30, changes nothing.
    if (percent <= g_shown) return;
    g_shown = percent;
    // Counted before the panel check, so ProgressRedraws and ProgressLast follow the calls even
    // when the panel failed to load.
    ++g_redraws;
    if (g_panel <= 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%i %%", percent);
    ui::SetCtrlVal(g_panel, uir::PROGRESS_BAR, percent);
    ui::SetCtrlVal(g_panel, uir::PROGRESS_TEXT, std::string(text));
    const auto now = std::chrono::steady_clock::now();
    // g_painted is reset to the clock's epoch on opening, so the first update processes events.
    if (percent == 100 || now - g_painted >= kPaintEvery) {
        g_painted = now;
        ui::ProcessSystemEvents();
    }
}

void ProgressClose() {
    if (g_panel > 0) {
        ui::RemovePopup(g_panel);
        ui::DiscardPanel(g_panel);
    }
    g_panel = 0;
}

int ProgressRedraws() { return g_redraws; }
int ProgressLast() { return g_shown; }

}  // namespace kelta
