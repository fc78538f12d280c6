/*
 * Runs four Setup dialogs: per-channel sorting-out conditions, alarm thresholds of a graph window,
 * the reading interval with high speed and recording duration, and the Y-axis scale of a graph
 * window. Each one has a handle global, an Open function that loads it through LoadDialog and
 * fills it from the records, a Traduc_ labeller that runs again on language changes, and a panel
 * callback that handles commit events. Each OK step reads and checks its fields before writing any
 * record; a refusal leaves the dialog open and changes nothing. Sorting-out edits a working copy
 * in Filtr that reaches Mesure only on OK.
 */
#include "acquisition/recording_dialogs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/time_axis.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// Panel handles of the four dialogs, 0 while closed; LoadDialog and CloseDialog set them through
// references.
int g_tri = 0;
int g_alarme = 0;
int g_intervalle = 0;
int g_echelle = 0;

// Value of the selected row of a list box, -1 when none is selected.
int SelectedValue(int panel, int control) {
    int index = -1, value = -1;
    ui::GetCtrlIndex(panel, control, index);
    // Also -1 when the row's value cannot be read.
    if (index < 0 || ui::GetValueFromIndex(panel, control, index, value) != 0) return -1;
    return value;
}

// A switch shows its on or off text after the user has flipped it, too.
void ShowSwitch(int panel, int control) { ui::SetCtrlVal(panel, control, CtrlInt(panel, control, 0)); }

// The caller has already checked that i is not negative.
std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

// ===== Sorting-out =============================================================================

constexpr int kFilterKinds[] = {0, 1, 2, 5, 6};

// Kinds 3 and 4, and any other kind outside this list, are not offered as filters.
bool IsFilterKind(int kind) { return std::find(std::begin(kFilterKinds), std::end(kFilterKinds), kind) != std::end(kFilterKinds); }

// One line of the summary list: built at opening from the channel's record, or after an edit
// from the working copy (the two differ by the blank after a "None").
struct SummaryLine {
    int ch = 0;
    // True once TakeCondition has rebuilt the line; it selects the trailing blank after "None" in
    // ConditionSummary.
    bool edited = false;
    int kind = 0;
    double value1 = 0.0;
    double value2 = 0.0;
};
std::vector<SummaryLine> g_summary;  // row i belongs to row i of the channel list
int g_triRow = -1;                    // channel-list row whose condition the fields show

std::string SummaryText(const SummaryLine& s) {
    // A kind that is not a filter kind is summarized as "None".
    return ConditionSummary(s.ch, IsFilterKind(s.kind) ? s.kind : 0, s.value1, s.value2, s.edited);
}

int ChannelOfRow(int row) {
    int ch = -1;
    // The channel number is stored as the row's value, because only connected channels have rows.
    if (row < 0 || ui::GetValueFromIndex(g_tri, TRI_CHANNEL, row, ch) != 0) return -1;
    return ch >= 0 && ch < kChannels ? ch : -1;
}

// Shows the working condition of the channel of row: its kind, and its values in the fields
// that kind uses.
void ShowCondition(int row) {
    const int ch = ChannelOfRow(row);
    if (ch < 0) return;
    const ConditionRecord& f = Filtr[Idx(ch)];
    // Kind 2 keeps its single value in value1 but shows it in the lower field; windows use both
    // fields.
    ui::SetCtrlVal(g_tri, TRI_KIND, IsFilterKind(f.kind) ? f.kind : 0);
    if (f.kind == 1 || f.kind == 5 || f.kind == 6) ShowNumberField(g_tri, TRI_UPPER, f.value1);
    if (f.kind == 5 || f.kind == 6) ShowNumberField(g_tri, TRI_LOWER, f.value2);
    if (f.kind == 2) ShowNumberField(g_tri, TRI_LOWER, f.value1);
}

// The kind shown becomes the working condition of the channel of row, with the values its
// fields hold. A field that holds no number keeps the channel's earlier value, is named in a
// message and false is returned (the kind is taken, so that the right fields are open).
bool TakeCondition(int row) {
    const int ch = ChannelOfRow(row);
    // With no row shown yet (-1), there is nothing to take, so callers go on.
    if (ch < 0) return true;
    ConditionRecord& f = Filtr[Idx(ch)];
    const int kind = CtrlInt(g_tri, TRI_KIND, 0);
    // The kind is stored even when a field read fails below.
    f.kind = kind;
    DimCtrl(g_tri, TRI_UPPER, true);
    // Both fields start dimmed, and only those of the chosen kind are enabled again, so "None"
    // leaves both dimmed.
    DimCtrl(g_tri, TRI_LOWER, true);
    DimCtrl(g_tri, TRI_CHANNEL, false);
    // Values the kind does not use keep their earlier numbers.
    double v1 = f.value1, v2 = f.value2;
    switch (kind) {
        case 1:
            DimCtrl(g_tri, TRI_UPPER, false);
            if (!ReadNumberField(g_tri, TRI_UPPER, ch, v1)) return false;
            ShowNumberField(g_tri, TRI_UPPER, v1);
            break;
        case 2:
            DimCtrl(g_tri, TRI_LOWER, false);
            if (!ReadNumberField(g_tri, TRI_LOWER, ch, v1)) return false;
            ShowNumberField(g_tri, TRI_LOWER, v1);
            break;
        case 5:
        case 6:
            DimCtrl(g_tri, TRI_UPPER, false);
            DimCtrl(g_tri, TRI_LOWER, false);
            if (!ReadNumberField(g_tri, TRI_UPPER, ch, v1) || !ReadNumberField(g_tri, TRI_LOWER, ch, v2)) return false;
            // A window upside down: outside keeps the upper value, inside keeps the lower one.
            if (v1 < v2) {
                if (kind == 5) v2 = v1;
                else v1 = v2;
            }
            ShowNumberField(g_tri, TRI_UPPER, v1);
            ShowNumberField(g_tri, TRI_LOWER, v2);
            break;
        default:
            break;
    }
    f.value1 = v1;
    f.value2 = v2;
    // During OpenSorting the row has no summary line yet, so this is skipped and the line is
    // appended afterwards from the channel record.
    if (row < static_cast<int>(g_summary.size())) {
        g_summary[Idx(row)] = {ch, true, kind, v1, v2};
        ui::ReplaceListItem(g_tri, TRI_SUMMARY, row, SummaryText(g_summary[Idx(row)]), ch);
    }
    return true;
}

void SortingChannelSelected() {
    int row = -1;
    ui::GetCtrlIndex(g_tri, TRI_CHANNEL, row);
    // What was typed for the channel shown so far is taken first, as leaving its field would.
    if (!TakeCondition(g_triRow)) {
        // The selection goes back to the row whose bad field is still shown, so that the list and
        // the fields stay in step.
        if (g_triRow >= 0) ui::SetCtrlIndex(g_tri, TRI_CHANNEL, g_triRow);
        return;
    }
    if (row < 0) return;
    g_triRow = row;
    ShowCondition(row);
    // Taking the new row at once sets the field dimming for its kind and marks its summary line
    // edited.
    TakeCondition(row);
}

void SortingOk() {
    if (!TakeCondition(g_triRow)) return;
    Acq.filterActive = 0;
    // All channels are copied, including unconnected ones, whose working copies still hold their
    // record values from OpenSorting.
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[Idx(ch)];
        const ConditionRecord& f = Filtr[Idx(ch)];
        m.filterKind = f.kind;
        m.filterV1 = f.value1;
        m.filterV2 = f.value2;
        if (f.kind != 0) Acq.filterActive = 1;
    }
    CloseDialog(g_tri);
}

// ===== Alarm ===================================================================================

int g_alarmWindow = -1;

// The value field is dimmed while its switch is off.
void AlarmSwitched(int sw, int field) { DimCtrl(g_alarme, field, CtrlInt(g_alarme, sw, 0) == 0); }

void AlarmOk() {
    const int w = g_alarmWindow;
    // Only windows 2 and up are accepted; if the graph window has closed since the dialog opened,
    // the dialog just closes.
    if (w < 2 || w >= kWindows || Info[Idx(w)].panel <= 0) {
        CloseDialog(g_alarme);
        return;
    }
    WindowRecord& r = Info[Idx(w)];
    const int lowOn = CtrlInt(g_alarme, ALARME_LOW_ON, 0);
    const int highOn = CtrlInt(g_alarme, ALARME_HIGH_ON, 0);
    // A bound whose switch is off keeps its stored value.
    double low = r.alarmLow, high = r.alarmHigh;
    if (lowOn && !ReadNumberField(g_alarme, ALARME_LOW, -1, low)) return;
    // Both fields are checked before any plot is deleted, so a refusal leaves the graph as it was.
    if (highOn && !ReadNumberField(g_alarme, ALARME_HIGH, -1, high)) return;

    const int panel = r.panel;
    if (r.alarmLowLine > 0) ui::DeleteGraphPlot(panel, GRAPH_GRAPH, r.alarmLowLine);
    if (r.alarmHighLine > 0) ui::DeleteGraphPlot(panel, GRAPH_GRAPH, r.alarmHighLine);
    r.alarmKind = 0;
    r.alarmLowLine = 0;
    r.alarmHighLine = 0;
    // The lines span the whole buffer, 0 to 30000 ticks.
    const auto line = [&](double y) {
        const int h = ui::PlotLine(panel, GRAPH_GRAPH, 0.0, y, static_cast<double>(kPointCapacity), y, 0x000000);
        // A failed plot is stored as 0, so later deletion skips it.
        return h > 0 ? h : 0;
    };
    if (lowOn) {
        r.alarmLow = low;
        r.alarmKind = 1;
        r.alarmLowLine = line(low);
    }
    if (highOn) {
        r.alarmHigh = high;
        // alarmKind values: 1 for low only, 11 for high only, 10 for both, 0 for none.
        r.alarmKind = r.alarmKind == 1 ? 10 : 11;
        r.alarmHighLine = line(high);
    }
    if (r.alarmKind == 10 && r.alarmHigh < r.alarmLow) {
        // Values and lines are swapped together, so each line still belongs to its bound.
        std::swap(r.alarmLow, r.alarmHigh);
        std::swap(r.alarmLowLine, r.alarmHighLine);
    }
    r.alarmOn = CtrlInt(g_alarme, ALARME_SOUND, 0);
    // Every channel shown in the window gets the window's alarm.
    for (ChannelRecord& m : Mesure)
        if (m.window == w) {
            m.alarmKind = r.alarmKind;
            m.alarmOn = r.alarmOn;
            m.alarmLow = r.alarmLow;
            m.alarmHigh = r.alarmHigh;
        }
    CloseDialog(g_alarme);
}

// ===== Reading interval ========================================================================

// The intervals offered, in seconds (-1: Manual / None, 0: 0.5 s). High speed stops at five
// minutes: it must be shorter than the reading interval to be of use.
constexpr int kReadingIntervals[] = {-1, 0, 1, 2, 5, 10, 12, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};
constexpr int kFastIntervals[] = {-1, 0, 1, 2, 5, 10, 12, 15, 30, 60, 120, 300};

int g_intervalVal = 0;  // val for the intervals shown; val itself changes on OK only

std::string IntervalText(int seconds) {
    if (seconds == 0) return "0.5 s";
    // 7200 gives "2 h", 120 gives "2 min", 90 gives "90 s".
    if (seconds % 3600 == 0) return FormatText("%i h", seconds / 3600);
    if (seconds >= 60 && seconds % 60 == 0) return FormatText("%i min", seconds / 60);
    return FormatText("%i s", seconds);
}

// Interval code 0 stands for half a second; other codes are seconds.
double TimerSeconds(int interval) { return interval == 0 ? 0.5 : interval; }

template <std::size_t N>
void LabelIntervalRing(int ring, const int (&values)[N], const char* first) {
    int count = 0;
    ui::GetNumListItems(g_intervalle, ring, count);
    // The first labelling fills the ring; later ones only rename item 0, the -1 item, because the
    // other texts are built from numbers and units.
    if (count == 0)
        for (int v : values) ui::InsertListItem(g_intervalle, ring, -1, v == -1 ? std::string(first) : IntervalText(v), v);
    else
        ui::ReplaceListItem(g_intervalle, ring, 0, first, -1);
}

// Shows an interval in its ring. A whole number of seconds that the ring does not offer (from
// the settings or a recording file) gets an item of its own, in order, so that OK keeps it.
void ShowInterval(int ring, int value) {
    // Anything below -1 is shown as -1.
    if (value < -1) value = -1;
    int index = -1;
    ui::GetIndexFromValue(g_intervalle, ring, index, value);
    if (index < 0) {
        int count = 0;
        ui::GetNumListItems(g_intervalle, ring, count);
        int at = count;
        // The search starts at 1 to skip the -1 item; the new item goes before the first larger
        // value, or last: 3 in a ring of 1, 2, 5 goes before 5.
        for (int i = 1; i < count; ++i) {
            int v = 0;
            ui::GetValueFromIndex(g_intervalle, ring, i, v);
            if (v > value) {
                at = i;
                break;
            }
        }
        ui::InsertListItem(g_intervalle, ring, at, IntervalText(value), value);
    }
    ui::SetCtrlVal(g_intervalle, ring, value);
}

void WatchedChannelChanged() {
    const int ch = SelectedValue(g_intervalle, INTERVALLE_CHANNEL);
    if (ch < 0 || ch >= kChannels) return;
    std::string label;
    ui::GetCtrlAttribute(g_intervalle, INTERVALLE_THRESHOLD, ui::ATTR_LABEL_TEXT, label);
    const std::string unit = tr::At(tr::typ, Mesure[Idx(ch)].measType);
    const auto paren = label.find('(');
    if (paren == std::string::npos) label += " (" + unit + "/s)";
    else label = label.substr(0, paren) + "(" + unit + "/s)";
    ui::SetCtrlAttribute(g_intervalle, INTERVALLE_THRESHOLD, ui::ATTR_LABEL_TEXT, label);
}

void ReadingIntervalChanged() {
    const int p = g_intervalle;
    DimCtrl(p, INTERVALLE_FAST, false);
    DimCtrl(p, INTERVALLE_DURATION_ON, false);
    // All three are enabled first, then dimmed again below as the case requires.
    DimCtrl(p, INTERVALLE_CAPACITY_LABEL, false);
    const int reading = CtrlInt(p, INTERVALLE_INTERVAL, -1);
    int fast = CtrlInt(p, INTERVALLE_FAST, -1);
    if (reading == -1) {
        // Manual readings: no high speed, no duration, no capacity to speak of.
        ui::SetCtrlVal(p, INTERVALLE_CAPACITY, "");
        ui::SetCtrlVal(p, INTERVALLE_DURATION_ON, 0);
        DimCtrl(p, INTERVALLE_DURATION_ON, true);
        DimCtrl(p, INTERVALLE_DURATION, true);
        DimCtrl(p, INTERVALLE_CAPACITY_LABEL, true);
        DimCtrl(p, INTERVALLE_FAST, true);
        DimCtrl(p, INTERVALLE_CHANNEL, true);
        DimCtrl(p, INTERVALLE_THRESHOLD, true);
    }
    // High speed must be shorter than the reading interval; a manual reading (-1) is never above
    // any high speed, so its high speed is always cleared.
    if (reading <= fast) {
        ui::SetCtrlVal(p, INTERVALLE_FAST, -1);
        DimCtrl(p, INTERVALLE_CHANNEL, true);
        DimCtrl(p, INTERVALLE_THRESHOLD, true);
        fast = -1;
    }
    if (reading != -1) {
        // With reading 10 and no high speed, this is 10 * kPointCapacity seconds.
        g_intervalVal = LongestDuration(fast != -1 ? fast : reading);
        ui::SetCtrlVal(p, INTERVALLE_CAPACITY, CapacityText(g_intervalVal));
    }
}

void HighSpeedChanged() {
    const int p = g_intervalle;
    const int reading = CtrlInt(p, INTERVALLE_INTERVAL, -1);
    const int fast = CtrlInt(p, INTERVALLE_FAST, -1);
    // A manual reading raises no error here; the ReadingIntervalChanged call at the end clears its
    // high speed.
    if (reading == -1 || fast < reading) {
        DimCtrl(p, INTERVALLE_CHANNEL, fast == -1);
        DimCtrl(p, INTERVALLE_THRESHOLD, fast == -1);
        if (fast != -1) WatchedChannelChanged();
    } else {
        Popup_erreur(27);
        ui::SetCtrlVal(p, INTERVALLE_FAST, -1);
        DimCtrl(p, INTERVALLE_CHANNEL, true);
        DimCtrl(p, INTERVALLE_THRESHOLD, true);
    }
    // The capacity follows the interval now in force, also after a refused high speed.
    ReadingIntervalChanged();
}

void RefreshWindowTimeAxis(int w) {
    // Same tests as IsOpenGraphWindow; the window's scroll-bar callback is run as if that control
    // had sent event 1.
    if (w >= 2 && w < kWindows && w < nbPanel && Info[Idx(w)].panel > 0)
        ScrollBarCallback(Info[Idx(w)].panel, GRAPH_SCROLL, 1, nullptr, 0, 0);
}

void IntervalOk() {
    const int p = g_intervalle;
    // Everything is read and checked before anything is applied: a refusal changes nothing.
    const int reading = CtrlInt(p, INTERVALLE_INTERVAL, -1);
    const int fast = CtrlInt(p, INTERVALLE_FAST, -1);
    int channel = Acq.fastChannel;
    // Without high speed, the stored channel and threshold are kept and never written.
    double threshold = Acq.fastThreshold;
    if (fast != -1) {
        const int ch = SelectedValue(p, INTERVALLE_CHANNEL);
        if (ch >= 0 && ch < kChannels) channel = ch;
        if (!ReadNumberField(p, INTERVALLE_THRESHOLD, -1, threshold)) return;
    }
    const int durationOn = CtrlInt(p, INTERVALLE_DURATION_ON, 0);
    // s1 and check hold the stored duration text and its switch; with the duration off, s1 stays
    // as it was.
    std::string duration = s1;
    int capacity = kPointCapacity;
    if (durationOn) {
        ui::GetCtrlVal(p, INTERVALLE_DURATION, duration);
        long long d = 0;
        if (!ParseDuration(duration, d)) {
            Popup_erreur(25, FormatText(tr::T(tr::formeDuree), duration.c_str()));
            ui::SetActiveCtrl(p, INTERVALLE_DURATION);
            return;
        }
        // d may not exceed the longest duration the buffer holds at the interval in force.
        if (d > g_intervalVal) {
            Popup_erreur(27, FormatText(tr::T(tr::dureeTropLongue), duration.c_str(), CapacityText(g_intervalVal).c_str()));
            ui::SetActiveCtrl(p, INTERVALLE_DURATION);
            return;
        }
        capacity = CapacityForDuration(d, fast != -1 ? fast : reading);
    }

    Acq.interval = reading;
    Acq.fastInterval = fast;
    const int main = FenPrinc.main;
    // A manual reading leaves the timer interval unchanged.
    if (reading != -1) ui::SetCtrlAttribute(main, MAIN_TIMER, ui::ATTR_INTERVAL, TimerSeconds(reading));
    if (fast != -1) {
        Acq.fastChannel = channel;
        Acq.fastThreshold = threshold;
        ui::SetCtrlAttribute(main, MAIN_FAST_TIMER, ui::ATTR_INTERVAL, TimerSeconds(fast));
    }
    check = durationOn ? 1 : 0;
    if (durationOn) s1 = duration;
    Acq.capacity = capacity;
    val = g_intervalVal;
    // All three timers restart so that the new intervals take effect from now.
    for (int timer : {MAIN_TIMER, MAIN_TRIGGER_TIMER, MAIN_FAST_TIMER}) ui::ResetTimer(main, timer);
    CloseDialog(g_intervalle);

    FileCommand(MENU_FILE_NEW);
    // A window of -1 means no window for a channel, and 0 means none for a derived curve; XY entry
    // 0 is skipped.
    for (const ChannelRecord& m : Mesure)
        if (m.window != -1) RefreshWindowTimeAxis(m.window);
    for (int k = 1; k < kDerived; ++k)
        if (XY[Idx(k)].window != 0) RefreshWindowTimeAxis(XY[Idx(k)].window);
}

// ===== Scales ==================================================================================

// Largest magnitude accepted as an axis limit: the graph keeps a range only while its width
// stays far below the largest double.
constexpr double kAxisLimit = 1e200;

int g_scaleWindow = -1;

// A limit field: the value it stands for and the text it was given, so that a field left as
// shown keeps its value to the last digit whatever the precision shown.
struct ScaleField {
    int control = 0;
    double value = 0.0;
    std::string shown;
};
ScaleField g_scaleMin{ECHELLE_MIN, 0.0, {}};
ScaleField g_scaleMax{ECHELLE_MAX, 0.0, {}};

// value with precision decimals; in engineering notation with an exponent that is a multiple
// of three ("1.50E+3").
std::string ScaleText(double value, int engineering, int precision) {
    // Precision is held to 0..12 decimals.
    precision = std::clamp(precision, 0, 12);
    if (!engineering) return FormatText("%.*f", precision, value);
    // Zero and non-finite values have no logarithm, so they get exponent 0.
    if (value == 0.0 || !std::isfinite(value)) return FormatText("%.*fE+0", precision, value);
    // 1500 gives e = 3 and "1.500E+3"; -0.02 gives log10 -1.7, floor(-0.57) = -1, so e = -3 and
    // "-20.000E-3".
    int e = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3.0)) * 3;
    std::string mantissa = FormatText("%.*f", precision, value / std::pow(10.0, e));
    // 999.9996 at precision 3 rounds to "1000.000", so e moves to 3 and the text becomes
    // "1.000E+3".
    if (std::fabs(std::strtod(mantissa.c_str(), nullptr)) >= 1000.0) {  // rounded up to 1000
        e += 3;
        mantissa = FormatText("%.*f", precision, value / std::pow(10.0, e));
    }
    return mantissa + FormatText("E%+d", e);
}

void ShowScaleField(ScaleField& f) {
    f.shown = ScaleText(f.value, CtrlInt(g_echelle, ECHELLE_FORMAT, 0), CtrlInt(g_echelle, ECHELLE_PRECISION, 3));
    ui::SetCtrlVal(g_echelle, f.control, f.shown);
}

// The limit a field holds. With quiet, a text that is no usable limit gives false without a
// word; otherwise the user is told which text is wrong.
bool ReadScaleField(ScaleField& f, double& value, bool quiet) {
    std::string text;
    ui::GetCtrlVal(g_echelle, f.control, text);
    // An unchanged text returns the stored value to the last digit, not the rounded text.
    if (text == f.shown) {
        value = f.value;
        return true;
    }
    double v = 0.0;
    if (quiet) {
        // The quiet path refuses magnitudes above kAxisLimit as well.
        if (!ParseNumberText(text, v) || std::fabs(v) > kAxisLimit) return false;
    } else {
        if (!ReadNumberField(g_echelle, f.control, -1, v)) return false;
        if (std::fabs(v) > kAxisLimit) {
            // The channel part of the message is left empty.
            const std::string message = FormatText(tr::T(tr::horsLimites), "", text.substr(0, 60).c_str());
            ui::MessagePopup(tr::T(tr::attention), message);
            ui::SetActiveCtrl(g_echelle, f.control);
            return false;
        }
    }
    f.value = v;
    value = v;
    return true;
}

// The notation or the precision changed: both limits are shown again with them (a field that
// holds no number keeps its text).
void ReshowScaleFields() {
    // Read quietly, so that a change of notation or precision shows no messages.
    for (ScaleField* f : {&g_scaleMin, &g_scaleMax}) {
        double v = 0.0;
        if (ReadScaleField(*f, v, true)) ShowScaleField(*f);
    }
}

void ScaleModeChanged() {
    ShowSwitch(g_echelle, ECHELLE_MODE);
    // An unreadable switch counts as automatic.
    const bool automatic = CtrlInt(g_echelle, ECHELLE_MODE, 1) != 0;
    DimCtrl(g_echelle, ECHELLE_MIN, automatic);
    DimCtrl(g_echelle, ECHELLE_MAX, automatic);
}

void ScaleOk() {
    const int w = g_scaleWindow;
    if (w < 2 || w >= kWindows || Info[Idx(w)].panel <= 0) {
        CloseDialog(g_echelle);
        return;
    }
    const int engineering = CtrlInt(g_echelle, ECHELLE_FORMAT, 0);
    const int precision = CtrlInt(g_echelle, ECHELLE_PRECISION, 3);
    const int automatic = CtrlInt(g_echelle, ECHELLE_MODE, 1) != 0 ? 1 : 0;
    double low = g_scaleMin.value, high = g_scaleMax.value;
    // The limits matter in manual scaling; with automatic scaling a field that holds no
    // number keeps the limit shown at opening.
    if (!ReadScaleField(g_scaleMin, low, automatic) && !automatic) return;
    if (!ReadScaleField(g_scaleMax, high, automatic) && !automatic) return;
    // Automatic limits are stored in their given order.
    if (!automatic && high < low) std::swap(low, high);

    const int panel = Info[Idx(w)].panel;
    ui::SetYAxisFormat(panel, GRAPH_GRAPH, engineering, precision);
    ui::SetAxisScaling(panel, GRAPH_GRAPH, ui::YAXIS, automatic ? ui::VAL_AUTOSCALE : ui::VAL_MANUAL, low, high);
    for (ChannelRecord& m : Mesure)
        if (m.window == w) {
            m.scaleMode = automatic;
            m.scaleMin = low;
            m.scaleMax = high;
        }
    CloseDialog(g_echelle);
    // Focus returns to the graph window.
    ui::SetActivePanel(panel);
}

bool IsOpenGraphWindow(int w) { return w >= 2 && w < kWindows && w < nbPanel && Info[Idx(w)].panel > 0; }

}  // namespace

// ===== the rules of the interval dialog ========================================================

int LongestDuration(int interval) {
    // Code 0 (0.5 s) holds kPointCapacity / 2 seconds; longer intervals multiply and stop at
    // INT_MAX, and -1 counts as 1.
    if (interval == 0) return kPointCapacity / 2;
    const long long v = static_cast<long long>(kPointCapacity) * std::max(interval, 1);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

int CapacityForDuration(long long d, int interval) {
    // Half-second readings take two points a second; d = 60 at interval 10 gives 6 points, plus
    // one below capacity, so 7, clamped to 0..kPointCapacity.
    long long c = interval == 0 ? d * 2 : d / std::max(interval, 1);
    if (c < kPointCapacity) ++c;
    return static_cast<int>(std::clamp<long long>(c, 0, kPointCapacity));
}

std::string CapacityText(int seconds) {
    // Below four days hours may pass 24: 90000 s gives "25:00:00"; up to ten days, days and hours;
    // beyond that, days only.
    if (seconds < 4 * 86400) return FormatText("%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    const int days = seconds / 86400, hours = (seconds % 86400) / 3600;
    if (days <= 10) return FormatText("%i%s %02d:00", days, tr::T(tr::jour), hours);
    return FormatText("%i%s", days, tr::T(tr::jour));
}

bool ParseDuration(const std::string& text, long long& seconds) {
    // columns 0-2 days, 3 blank, 4-5 hours, 6 ':', 7-8 minutes, 9 ':', 10-11 seconds
    if (text.size() != 12 || text[3] != ' ' || text[6] != ':' || text[9] != ':') return false;
    for (int i : {0, 1, 2, 4, 5, 7, 8, 10, 11})
        if (text[Idx(i)] < '0' || text[Idx(i)] > '9') return false;
    // The tens of minutes and seconds must be 0..5; hours may go up to 99 and days up to 999.
    if (text[7] > '5' || text[10] > '5') return false;
    const auto num = [&](int at, int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) v = v * 10 + (text[Idx(at + i)] - '0');
        return v;
    };
    seconds = num(0, 3) * 86400LL + num(4, 2) * 3600LL + num(7, 2) * 60LL + num(10, 2);
    return true;
}

// ===== Sorting-out =============================================================================

void Traduc_tri() {
    const int p = g_tri;
    // Nothing to label while the dialog is closed.
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::tri));
    ui::SetCtrlAttribute(p, TRI_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(p, TRI_CHANNEL, ui::ATTR_LABEL_TEXT, tr::T(tr::canal));
    ui::SetCtrlAttribute(p, TRI_KIND, ui::ATTR_LABEL_TEXT, tr::T(tr::tri));
    const int kind = CtrlInt(p, TRI_KIND, 0);
    // The kind ring is rebuilt with translated names, and the selected kind is restored
    // afterwards.
    ui::ClearListCtrl(p, TRI_KIND);
    for (int k : kFilterKinds) ui::InsertListItem(p, TRI_KIND, -1, tr::NivDec(k), k);
    ui::SetCtrlVal(p, TRI_KIND, kind);
    ui::SetCtrlAttribute(p, TRI_UPPER, ui::ATTR_LABEL_TEXT, tr::NivDec(1));
    ui::SetCtrlAttribute(p, TRI_LOWER, ui::ATTR_LABEL_TEXT, tr::NivDec(2));
    // Summary lines are rebuilt because their condition names are translated.
    for (std::size_t i = 0; i < g_summary.size(); ++i)
        ui::ReplaceListItem(p, TRI_SUMMARY, static_cast<int>(i), SummaryText(g_summary[i]), g_summary[i].ch);
}

void OpenSorting() {
    // Rows left from an earlier opening are dropped, even when loading fails.
    g_summary.clear();
    g_triRow = -1;
    if (LoadDialog(TRI, g_tri, Traduc_tri) <= 0) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[Idx(ch)];
        // The working copy starts from the channel records; Quit drops it without touching them.
        Filtr[Idx(ch)] = {m.filterKind, m.filterV1, m.filterV2};
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelConnected(ch)) continue;
        const ChannelRecord& m = Mesure[Idx(ch)];
        ui::InsertListItem(g_tri, TRI_CHANNEL, -1, FormatText("CH%i", ch + 1), ch);
        int row = 0;
        ui::GetNumListItems(g_tri, TRI_CHANNEL, row);
        // row becomes the index of the item just inserted.
        --row;
        ui::SetCtrlIndex(g_tri, TRI_CHANNEL, row);
        g_triRow = row;
        ShowCondition(row);
        TakeCondition(row);
        // Summary row i stays aligned with channel row i; the dialog opens with the last connected
        // channel shown.
        g_summary.push_back({ch, false, m.filterKind, m.filterV1, m.filterV2});
        ui::InsertListItem(g_tri, TRI_SUMMARY, -1, SummaryText(g_summary.back()), ch);
    }
    ShowDialog(g_tri);
}

int Tri(int panel, int control, int event, void*, int, int) {
    // Only commit events of the open sorting dialog are handled.
    if (event != ui::EVENT_COMMIT || panel != g_tri || g_tri <= 0) return 0;
    switch (control) {
        case TRI_CHANNEL: SortingChannelSelected(); break;
        case TRI_KIND: TakeCondition(g_triRow); break;
        case TRI_UPPER:
        case TRI_LOWER:
            TakeCondition(g_triRow);
            // Focus stays on the field just committed.
            ui::SetActiveCtrl(panel, control);
            break;
        case TRI_OK: SortingOk(); break;
        case TRI_QUIT: CloseDialog(g_tri); break;
        default: break;
    }
    return 0;
}

// ===== Alarm ===================================================================================

void Traduc_alarme() {
    const int p = g_alarme;
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::alarme));
    ui::SetCtrlAttribute(p, ALARME_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(p, ALARME_HIGH_ON, ui::ATTR_LABEL_TEXT, tr::NivDec(1));
    ui::SetCtrlAttribute(p, ALARME_LOW_ON, ui::ATTR_LABEL_TEXT, tr::NivDec(2));
    ui::SetCtrlAttribute(p, ALARME_SOUND, ui::ATTR_LABEL_TEXT, tr::T(tr::sonAlarme));
}

void OpenAlarm() {
    const int w = grafic;
    // -1 means no graph window is chosen; an error message is shown instead.
    if (w == -1) {
        Popup_erreur(4);
        return;
    }
    if (!IsOpenGraphWindow(w)) return;
    if (LoadDialog(ALARME, g_alarme, Traduc_alarme) <= 0) return;
    g_alarmWindow = w;
    const WindowRecord& r = Info[Idx(w)];
    // This reads the alarmKind values set by AlarmOk: 1 and 10 mean a low bound, 10 and 11 a high
    // bound.
    const bool low = r.alarmKind != 0 && r.alarmKind <= 10;
    const bool high = r.alarmKind >= 10;
    // Without an alarm, the sound switch keeps the form's setting.
    if (r.alarmKind != 0) ui::SetCtrlVal(g_alarme, ALARME_SOUND, r.alarmOn != 0 ? 1 : 0);
    ui::SetCtrlVal(g_alarme, ALARME_LOW_ON, low ? 1 : 0);
    DimCtrl(g_alarme, ALARME_LOW, !low);
    // A disabled bound shows 0.
    ShowNumberField(g_alarme, ALARME_LOW, low ? r.alarmLow : 0.0);
    ui::SetCtrlVal(g_alarme, ALARME_HIGH_ON, high ? 1 : 0);
    DimCtrl(g_alarme, ALARME_HIGH, !high);
    ShowNumberField(g_alarme, ALARME_HIGH, high ? r.alarmHigh : 0.0);
    ShowDialog(g_alarme);
}

int Alarmes(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_alarme || g_alarme <= 0) return 0;
    switch (control) {
        case ALARME_LOW_ON: AlarmSwitched(ALARME_LOW_ON, ALARME_LOW); break;
        case ALARME_HIGH_ON: AlarmSwitched(ALARME_HIGH_ON, ALARME_HIGH); break;
        case ALARME_OK: AlarmOk(); break;
        case ALARME_QUIT: CloseDialog(g_alarme); break;
        default: break;
    }
    return 0;
}

// ===== Reading interval ========================================================================

void Traduc_intervalle() {
    const int p = g_intervalle;
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::interval));
    ui::SetCtrlAttribute(p, INTERVALLE_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(p, INTERVALLE_INTERVAL, ui::ATTR_LABEL_TEXT, tr::T(tr::interval));
    LabelIntervalRing(INTERVALLE_INTERVAL, kReadingIntervals, tr::T(tr::monocoup));
    ui::SetCtrlAttribute(p, INTERVALLE_FAST, ui::ATTR_LABEL_TEXT, tr::T(tr::vitrap));
    LabelIntervalRing(INTERVALLE_FAST, kFastIntervals, tr::T(tr::aucune));
    ui::SetCtrlAttribute(p, INTERVALLE_CHANNEL, ui::ATTR_LABEL_TEXT, tr::T(tr::canal));
    ui::SetCtrlAttribute(p, INTERVALLE_THRESHOLD, ui::ATTR_LABEL_TEXT, tr::T(tr::seuil));
    ui::SetCtrlAttribute(p, INTERVALLE_DURATION_ON, ui::ATTR_LABEL_TEXT, tr::T(tr::duree));
    ui::SetCtrlVal(p, INTERVALLE_CAPACITY_LABEL, tr::T(tr::capacite));
    // What the texts of the language say: the threshold's unit, the day letter.
    if (CtrlInt(p, INTERVALLE_FAST, -1) != -1) WatchedChannelChanged();
    if (CtrlInt(p, INTERVALLE_INTERVAL, -1) != -1) ui::SetCtrlVal(p, INTERVALLE_CAPACITY, CapacityText(g_intervalVal));
}

void OpenInterval() {
    if (LoadDialog(INTERVALLE, g_intervalle, Traduc_intervalle) <= 0) return;
    const int p = g_intervalle;
    // The longest duration starts from the saved val and changes in the dialog only.
    g_intervalVal = val;
    // The stored duration text is shown even when the duration is off.
    ui::SetCtrlVal(p, INTERVALLE_DURATION, s1);
    if (check == 1) {
        ui::SetCtrlVal(p, INTERVALLE_DURATION_ON, 1);
        DimCtrl(p, INTERVALLE_DURATION, false);
    }
    for (int ch = 0; ch < kChannels; ++ch)
        if (ChannelConnected(ch)) ui::InsertListItem(p, INTERVALLE_CHANNEL, -1, FormatText("CH%i", ch + 1), ch);
    ShowInterval(INTERVALLE_INTERVAL, Acq.interval);
    ShowInterval(INTERVALLE_FAST, Acq.fastInterval);
    // The watched channel, or the first one the list offers, so that a high speed chosen now
    // watches a connected channel.
    int row = -1;
    // The stored watched channel is selected if it is listed; otherwise the first row is.
    ui::GetIndexFromValue(p, INTERVALLE_CHANNEL, row, Acq.fastChannel);
    int count = 0;
    ui::GetNumListItems(p, INTERVALLE_CHANNEL, count);
    if (row < 0 && count > 0) row = 0;
    if (row >= 0) ui::SetCtrlIndex(p, INTERVALLE_CHANNEL, row);
    ShowNumberField(p, INTERVALLE_THRESHOLD, Acq.fastThreshold);
    // This sets dimming and capacity, and refuses, with its message, a stored high speed that is
    // not shorter than the reading interval.
    HighSpeedChanged();
    ShowDialog(p);
}

int Intervalle(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_intervalle || g_intervalle <= 0) return 0;
    switch (control) {
        case INTERVALLE_INTERVAL: ReadingIntervalChanged(); break;
        case INTERVALLE_FAST: HighSpeedChanged(); break;
        case INTERVALLE_CHANNEL: WatchedChannelChanged(); break;
        case INTERVALLE_DURATION_ON:
            // The duration field is dimmed while its switch is off.
            DimCtrl(panel, INTERVALLE_DURATION, CtrlInt(panel, INTERVALLE_DURATION_ON, 0) == 0);
            break;
        case INTERVALLE_OK: IntervalOk(); break;
        case INTERVALLE_QUIT: CloseDialog(g_intervalle); break;
        default: break;
    }
    return 0;
}

// ===== Scales ==================================================================================

void Traduc_echelle() {
    const int p = g_echelle;
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::echelle));
    ui::SetCtrlAttribute(p, ECHELLE_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlVal(p, ECHELLE_FORMAT_LABEL, tr::T(tr::format));
    ui::SetCtrlAttribute(p, ECHELLE_PRECISION, ui::ATTR_LABEL_TEXT, tr::T(tr::precision));
    ui::SetCtrlAttribute(p, ECHELLE_MODE, ui::ATTR_ON_TEXT, tr::T(tr::automatic));
    ui::SetCtrlAttribute(p, ECHELLE_MODE, ui::ATTR_OFF_TEXT, tr::T(tr::manuel));
}

void OpenScales() {
    const int w = grafic;
    if (w == -1) {
        Popup_erreur(4);
        return;
    }
    if (!IsOpenGraphWindow(w)) return;
    if (LoadDialog(ECHELLE, g_echelle, Traduc_echelle) <= 0) return;
    g_scaleWindow = w;
    const int graph = Info[Idx(w)].panel;
    int engineering = 0, precision = 3;
    ui::GetYAxisFormat(graph, GRAPH_GRAPH, engineering, precision);
    ui::SetCtrlVal(g_echelle, ECHELLE_FORMAT, engineering ? 1 : 0);
    ui::SetCtrlVal(g_echelle, ECHELLE_PRECISION, precision);
    int mode = ui::VAL_AUTOSCALE;
    double low = 0.0, high = 0.0;
    ui::GetAxisScaling(graph, GRAPH_GRAPH, ui::YAXIS, mode, low, high);
    // The mode switch is 1 for automatic and 0 for manual scaling.
    ui::SetCtrlVal(g_echelle, ECHELLE_MODE, mode == ui::VAL_AUTOSCALE ? 1 : 0);
    g_scaleMin.value = low;
    g_scaleMax.value = high;
    ShowScaleField(g_scaleMin);
    ShowScaleField(g_scaleMax);
    // Manual limits are dimmed if the axis scales automatically.
    ScaleModeChanged();
    ShowDialog(g_echelle);
}

int Echelle(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_echelle || g_echelle <= 0) return 0;
    switch (control) {
        case ECHELLE_FORMAT:
            ShowSwitch(panel, ECHELLE_FORMAT);
            ReshowScaleFields();
            break;
        case ECHELLE_PRECISION: ReshowScaleFields(); break;
        case ECHELLE_MODE: ScaleModeChanged(); break;
        case ECHELLE_MIN:
        case ECHELLE_MAX: {
            ScaleField& f = control == ECHELLE_MIN ? g_scaleMin : g_scaleMax;
            double v = 0.0;
            // An accepted limit is shown again in the current notation; a refused one keeps its
            // text.
            if (ReadScaleField(f, v, false)) ShowScaleField(f);
            break;
        }
        case ECHELLE_OK: ScaleOk(); break;
        case ECHELLE_QUIT: CloseDialog(g_echelle); break;
        default: break;
    }
    return 0;
}

// ===== registration ============================================================================

void RegisterRecordingDialogCallbacks() {
    ui::RegisterCallback("Tri", Tri);
    ui::RegisterCallback("Alarmes", Alarmes);
    ui::RegisterCallback("Intervalle", Intervalle);
    ui::RegisterCallback("Echelle", Echelle);
}

int RecordingDialogPanel(int panelId) {
    // Returns the handle of an open dialog, or 0 for an unknown id or a closed dialog.
    switch (panelId) {
        case TRI: return g_tri;
        case ALARME: return g_alarme;
        case INTERVALLE: return g_intervalle;
        case ECHELLE: return g_echelle;
        default: return 0;
    }
}

}  // namespace kelta
