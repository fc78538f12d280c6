#include "acquisition/trigger.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "display/screen.h"
#include "display/status_line.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

constexpr int kNoneKind = 0;
constexpr int kRelativeKind = 7;  // relative delay: not a channel condition
constexpr int kAbsoluteKind = 8;  // absolute date and time: not a channel condition
constexpr int kMalformedTime = 25;

int g_panel = 0;  // the trigger dialog while it is open

constexpr int kValueFields[] = {DECLENCH_UPPER, DECLENCH_LOWER, DECLENCH_SLOPE, DECLENCH_RELTIME, DECLENCH_ABSTIME};

// The summary line of channel ch as the dialog opens, from its record.
std::string OpeningSummary(int ch) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    return ConditionSummary(ch, m.trigKind, m.trigV1, m.trigV2, false);
}

// The channel chosen in the channel list (its row and channel index), or -1 when none.
int ChosenChannel(int& row) {
    row = -1;
    int ch = -1;
    ui::GetCtrlIndex(g_panel, DECLENCH_CHANNEL, row);
    if (row >= 0 && ui::GetValueFromIndex(g_panel, DECLENCH_CHANNEL, row, ch) == 0 && ch >= 0 && ch < kChannels)
        return ch;
    row = -1;
    return -1;
}

int ChosenKind() {
    int kind = kNoneKind;
    if (ui::GetCtrlVal(g_panel, DECLENCH_KIND, kind) != 0) kind = kNoneKind;
    return kind;
}

// Shows the values of Trig[ch] in the fields its kind uses.
void ShowValues(int ch) {
    const ConditionRecord& t = Trig[static_cast<std::size_t>(ch)];
    switch (t.kind) {
        case 1: ShowNumberField(g_panel, DECLENCH_UPPER, t.value1); break;
        case 2: ShowNumberField(g_panel, DECLENCH_LOWER, t.value1); break;
        case 3:
        case 4: ShowNumberField(g_panel, DECLENCH_SLOPE, t.value1); break;
        case 5:
        case 6:
            ShowNumberField(g_panel, DECLENCH_UPPER, t.value1);
            ShowNumberField(g_panel, DECLENCH_LOWER, t.value2);
            break;
        default: break;
    }
}

// Selects kind in the condition ring; a kind the ring does not hold selects "None".
void SelectKind(int kind) {
    if (ui::SetCtrlVal(g_panel, DECLENCH_KIND, kind) != 0) ui::SetCtrlIndex(g_panel, DECLENCH_KIND, 0);
}

void Enable(int control, bool on) { ui::SetCtrlAttribute(g_panel, control, ui::ATTR_DIMMED, on ? 0 : 1); }

// A date and time of day as "MM-DD-YYYY HH:MM:SS", day first unless the language is English.
std::string DateTimeText(int year, int month, int day, int hh, int mm, int ss) {
    if (langue != 1) std::swap(month, day);
    return FormatText("%02d-%02d-%04d %02d:%02d:%02d", month, day, year, hh, mm, ss);
}

// What the date field shows when the absolute kind is chosen: the date and time set, while one
// is set, else today's date and the time of day.
std::string AbsoluteFieldText() {
    const long date = std::lround(Acq.trigDate), time = std::lround(Acq.trigTime);
    if (Acq.trigState == 3 && date > 0)
        return DateTimeText(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100),
                            static_cast<int>(time / 10000), static_cast<int>(time / 100 % 100), static_cast<int>(time % 100));
    int month = 1, day = 1, year = 2000, hh = 0, mm = 0, ss = 0;
    GetSystemDate(month, day, year);
    GetSystemTime(hh, mm, ss);
    return DateTimeText(year, month, day, hh, mm, ss);
}

// The condition ring changed, or a value field was edited (edited: that field, which keeps the
// focus). Stores the kind for the chosen channel, enables the fields the kind uses, reads its
// values and renews the channel's summary line. A field that holds no number has its message
// shown and changes nothing; returns false then.
bool ConditionChanged(int edited) {
    int row = -1;
    const int ch = ChosenChannel(row);
    const int kind = ChosenKind();
    // The delay and the date are not channel conditions: the channel's own one stays.
    if (ch >= 0 && kind != kRelativeKind && kind != kAbsoluteKind) Trig[static_cast<std::size_t>(ch)].kind = kind;
    for (int f : kValueFields) Enable(f, false);
    Enable(DECLENCH_CHANNEL, true);
    Enable(DECLENCH_SUMMARY, true);

    ConditionRecord t = ch >= 0 ? Trig[static_cast<std::size_t>(ch)] : ConditionRecord{};
    bool ok = true;
    auto read = [&](int field, double& value) { return ch < 0 || ReadNumberField(g_panel, field, ch, value); };
    switch (kind) {
        case 0: break;
        case 1:
            Enable(DECLENCH_UPPER, true);
            ok = read(DECLENCH_UPPER, t.value1);
            break;
        case 2:
            Enable(DECLENCH_LOWER, true);
            ok = read(DECLENCH_LOWER, t.value1);
            break;
        case 3:
        case 4:
            Enable(DECLENCH_SLOPE, true);
            ok = read(DECLENCH_SLOPE, t.value1);
            break;
        case 5:
        case 6:
            Enable(DECLENCH_UPPER, true);
            Enable(DECLENCH_LOWER, true);
            ok = read(DECLENCH_UPPER, t.value1) && read(DECLENCH_LOWER, t.value2);
            // An upside-down window is closed up: outside, the lower bound comes up to the upper
            // one; inside, the upper bound goes up to the lower one.
            if (ok && ch >= 0 && t.value1 < t.value2) {
                if (kind == 5) {
                    t.value2 = t.value1;
                    ShowNumberField(g_panel, DECLENCH_LOWER, t.value2);
                } else {
                    t.value1 = t.value2;
                    ShowNumberField(g_panel, DECLENCH_UPPER, t.value1);
                }
            }
            break;
        case kRelativeKind:
            Enable(DECLENCH_CHANNEL, false);
            Enable(DECLENCH_SUMMARY, false);
            Enable(DECLENCH_RELTIME, true);
            break;
        case kAbsoluteKind:
            ui::SetCtrlVal(g_panel, DECLENCH_ABSTIME, AbsoluteFieldText());
            Enable(DECLENCH_CHANNEL, false);
            Enable(DECLENCH_SUMMARY, false);
            Enable(DECLENCH_ABSTIME, true);
            break;
        default: break;
    }
    if (!ok || ch < 0) return ok;
    Trig[static_cast<std::size_t>(ch)] = t;
    int lines = 0;
    ui::GetNumListItems(g_panel, DECLENCH_SUMMARY, lines);
    // The delay and the date have no summary line of their own.
    if (kind != kRelativeKind && kind != kAbsoluteKind && row < lines)
        ui::ReplaceListItem(g_panel, DECLENCH_SUMMARY, row, ConditionSummary(ch, kind, t.value1, t.value2, true), ch);
    if (edited) ui::SetActiveCtrl(g_panel, edited);
    return true;
}

// Two digits at text[at] as a number, or -1.
int TwoDigits(const std::string& text, std::size_t at) {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

// "HH:MM:SS" (minutes and seconds 00 to 59) as seconds.
bool ParseDelay(const std::string& text, int& seconds) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    const int h = TwoDigits(text, 0), m = TwoDigits(text, 3), s = TwoDigits(text, 6);
    if (h < 0 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    seconds = h * 3600 + m * 60 + s;
    return true;
}

enum class DateFault { None, Form, Date, Time };

// "MM-DD-YYYY HH:MM:SS" in English, else "DD-MM-YYYY HH:MM:SS", as the numbers
// year*10000 + month*100 + day and hour*10000 + minute*100 + second. A text of another form, a
// date that is not in the calendar (29 February only in leap years) or a time of day beyond
// 23:59:59 is refused, and the fault says which.
DateFault ParseDateTime(const std::string& text, double& date, double& time) {
    if (text.size() != 19 || text[2] != '-' || text[5] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return DateFault::Form;
    for (std::size_t i : {6u, 7u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return DateFault::Form;
    const int first = TwoDigits(text, 0), second = TwoDigits(text, 3);
    const int year = std::stoi(text.substr(6, 4));
    const int hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), sec = TwoDigits(text, 17);
    if (first < 0 || second < 0 || hour < 0 || minute < 0 || sec < 0) return DateFault::Form;
    const int month = langue == 1 ? first : second;
    const int day = langue == 1 ? second : first;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year)) return DateFault::Date;
    if (hour > 23 || minute > 59 || sec > 59) return DateFault::Time;
    date = year * 10000.0 + month * 100.0 + day;
    time = hour * 10000.0 + minute * 100.0 + sec;
    return DateFault::None;
}

// What is wrong with a date and time the parser refused, for the line under message 25.
std::string DateFaultText(DateFault fault, const std::string& text) {
    switch (fault) {
        case DateFault::Date: return FormatText(tr::T(tr::dateInexistante), text.substr(0, 10).c_str());
        case DateFault::Time: return FormatText(tr::T(tr::heureInexistante), text.substr(11, 8).c_str());
        default: return FormatText(tr::T(tr::formeDate), tr::NivDec(kAbsoluteKind), text.c_str());
    }
}

// OK: checks what the chosen kind needs before anything changes, so that a refused entry
// leaves the trigger as it was and the dialog open with what was typed.
void Valider() {
    const int kind = ChosenKind();
    if (kind == kRelativeKind) {
        std::string text;
        ui::GetCtrlVal(g_panel, DECLENCH_RELTIME, text);
        int seconds = 0;
        if (!ParseDelay(text, seconds)) {
            Popup_erreur(kMalformedTime, FormatText(tr::T(tr::formeDelai), tr::NivDec(kRelativeKind), text.c_str()));
            ui::SetActiveCtrl(g_panel, DECLENCH_RELTIME);
            return;
        }
        Acq.trigDelay = seconds;
        mem_hrel = seconds;
        Acq.trigState = 2;
    } else if (kind == kAbsoluteKind) {
        std::string text;
        ui::GetCtrlVal(g_panel, DECLENCH_ABSTIME, text);
        double date = 0.0, time = 0.0;
        if (const DateFault fault = ParseDateTime(text, date, time); fault != DateFault::None) {
            Popup_erreur(kMalformedTime, DateFaultText(fault, text));
            ui::SetActiveCtrl(g_panel, DECLENCH_ABSTIME);
            return;
        }
        Acq.trigDelay = 0.0;
        mem_hrel = 0;
        Acq.trigDate = date;
        Acq.trigTime = time;
        Acq.trigState = 3;
    } else {
        // The values typed into a field without Enter count too.
        if (!ConditionChanged(0)) return;
        Acq.trigDelay = 0.0;
        mem_hrel = 0;
        Acq.trigState = 0;
        for (int ch = 0; ch < kChannels; ++ch) {
            ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
            const ConditionRecord& t = Trig[static_cast<std::size_t>(ch)];
            m.trigKind = t.kind;
            m.trigV1 = t.value1;
            m.trigV2 = t.value2;
            if (t.kind != 0) Acq.trigState = 1;
        }
    }
    CloseDialog(g_panel);
}

// True when a level condition (kinds 1, 2, 5, 6) of the channel holds for reading v.
bool LevelConditionHolds(const ChannelRecord& m, double v) {
    switch (m.trigKind) {
        case 1: return v > m.trigV1;
        case 2: return v < m.trigV1;
        case 5: return v > m.trigV1 || v < m.trigV2;
        case 6: return m.trigV2 < v && v < m.trigV1;
        default: return false;
    }
}

// The seconds in the unit the slope field is labelled in: per second below a minute's reading
// interval (Manual and 0.5 s included), per minute below an hour, else per hour.
double SlopeUnitSeconds() {
    const int i = Acq.interval;
    if (i < 60) return 1.0;
    if (i < 3600) return 60.0;
    return 3600.0;
}

// When each channel's previous trigger reading was taken (steady clock, seconds): a slope is
// the change over the time that really passed between two readings, whatever the timer's
// period and the reading interval.
std::array<double, kChannels> g_previousTime{};

// True from the absolute trigger's date and time on: a later date, or the same date from the
// trigger time on (date as year*10000 + month*100 + day, time as hour*10000 + minute*100 +
// second).
bool AbsoluteTimeReached(double today, double now) {
    return today > Acq.trigDate || (today == Acq.trigDate && now >= Acq.trigTime);
}

}  // namespace

int TriggerPanel() { return g_panel; }

bool MayStartAfterPastDate() {
    if (Acq.trigState != 3) return true;
    int month = 1, day = 1, year = 2000, hh = 0, mm = 0, ss = 0;
    GetSystemDate(month, day, year);
    GetSystemTime(hh, mm, ss);
    const double today = year * 10000.0 + month * 100.0 + day, now = hh * 10000.0 + mm * 100.0 + ss;
    // Still ahead, or this very second: the wait (or the first tick) starts it as set.
    if (!AbsoluteTimeReached(today, now) || (today == Acq.trigDate && now == Acq.trigTime)) return true;
    // A date already past may be a typing mistake: starting at once is what the user confirms,
    // not the default.
    const std::string set = Acq.trigDate > 0 ? AbsoluteFieldText() : std::string();
    // Without a user (a headless recorder) nobody can answer: the date is past, so the
    // recording starts at the first tick, and the log says why.
    if (dynamic_cast<ui::UnattendedResponder*>(ui::CurrentResponder().get()) != nullptr) {
        ui::MessagePopup(tr::T(tr::attention), FormatText(tr::T(tr::dateDepasseeDemarrage), set.c_str()));
        return true;
    }
    return ui::GenericMessagePopup(tr::T(tr::attention), FormatText(tr::T(tr::dateDepassee), set.c_str()), tr::CmdOui(),
                                   tr::CmdNon(), "", 2, 2) == 1;
}

void Traduc_declench() {
    const int p = g_panel;
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::modedec));
    ui::SetCtrlAttribute(p, DECLENCH_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(p, DECLENCH_CHANNEL, ui::ATTR_LABEL_TEXT, tr::T(tr::canal));
    ui::SetCtrlAttribute(p, DECLENCH_KIND, ui::ATTR_LABEL_TEXT, tr::T(tr::modedec));
    // The ring is filled anew; the kind chosen stays chosen.
    int chosen = -1;
    if (ui::GetCtrlVal(p, DECLENCH_KIND, chosen) != 0) chosen = -1;
    ui::ClearListCtrl(p, DECLENCH_KIND);
    for (int e = 0; e < tr::kNivDec; ++e) ui::InsertListItem(p, DECLENCH_KIND, -1, tr::NivDec(e), e);
    if (chosen >= 0) ui::SetCtrlVal(p, DECLENCH_KIND, chosen);
    ui::SetCtrlAttribute(p, DECLENCH_UPPER, ui::ATTR_LABEL_TEXT, tr::NivDec(1));
    ui::SetCtrlAttribute(p, DECLENCH_LOWER, ui::ATTR_LABEL_TEXT, tr::NivDec(2));
    const char* per = Acq.interval < 60 ? "%s (/s)" : Acq.interval < 3600 ? "%s (/min)" : "%s (/h)";
    ui::SetCtrlAttribute(p, DECLENCH_SLOPE, ui::ATTR_LABEL_TEXT, FormatText(per, tr::T(tr::pente)));
    ui::SetCtrlAttribute(p, DECLENCH_RELTIME, ui::ATTR_LABEL_TEXT, tr::NivDec(kRelativeKind));
    ui::SetCtrlAttribute(p, DECLENCH_ABSTIME, ui::ATTR_LABEL_TEXT, tr::NivDec(kAbsoluteKind));
}

void OpenTrigger() {
    if (LoadDialog(DECLENCH, g_panel, Traduc_declench) <= 0) return;
    if (Acq.trigState == 2) {
        ui::SetCtrlVal(g_panel, DECLENCH_RELTIME,
                       FormatText("%02d:%02d:%02d", mem_hrel / 3600, (mem_hrel % 3600) / 60, mem_hrel % 60));
        SelectKind(kRelativeKind);
    } else if (Acq.trigState == 3) {
        SelectKind(kAbsoluteKind);
    }
    int shown = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        Trig[static_cast<std::size_t>(ch)] = {m.trigKind, m.trigV1, m.trigV2};
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelConnected(ch)) continue;
        ui::InsertListItem(g_panel, DECLENCH_CHANNEL, -1, FormatText("CH%i", ch + 1), ch);
        ui::SetCtrlIndex(g_panel, DECLENCH_CHANNEL, shown++);
        if (Acq.trigState != 2 && Acq.trigState != 3) SelectKind(Trig[static_cast<std::size_t>(ch)].kind);
        ShowValues(ch);
        ConditionChanged(0);
        ui::InsertListItem(g_panel, DECLENCH_SUMMARY, -1, OpeningSummary(ch), ch);
    }
    if (shown == 0) ConditionChanged(0);  // the fields of the kind shown, with no channel to edit
    ShowDialog(g_panel);
}

int Declenchement(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || g_panel <= 0 || panel != g_panel) return 0;
    switch (control) {
        case DECLENCH_CHANNEL: {
            int row = -1;
            const int ch = ChosenChannel(row);
            if (ch < 0) break;
            SelectKind(Trig[static_cast<std::size_t>(ch)].kind);
            ShowValues(ch);
            ConditionChanged(0);
            break;
        }
        case DECLENCH_KIND: ConditionChanged(0); break;
        case DECLENCH_UPPER:
        case DECLENCH_LOWER:
        case DECLENCH_SLOPE: ConditionChanged(control); break;
        // Enter in a time field keeps what was typed: the field is checked by OK.
        case DECLENCH_RELTIME:
        case DECLENCH_ABSTIME: break;
        case DECLENCH_OK: Valider(); break;
        case DECLENCH_QUIT: CloseDialog(g_panel); break;
        default: break;
    }
    return 0;
}

namespace {

// One tick of the trigger timer during a recording that waits.
void TriggerTick() {
    if (!ptx) {
        Stop();  // nothing to store into
        return;
    }

    // 1-2. The start of the recording is the tick that fires; the head of its row, point 1,
    // with the date month-day-year.
    int month = 1, day = 1, year = 2000, hh = 0, mm = 0, ss = 0;
    GetSystemDate(month, day, year);
    GetSystemTime(hh, mm, ss);
    Acq.startMonth = month;
    Acq.startDay = day;
    Acq.startYear = year;
    Acq.startSecond = hh * 3600 + mm * 60 + ss;
    std::string row = FormatText("    1 %02d-%02d-%04d %02d:%02d:%02d ", month, day, year, hh, mm, ss);

    // 3. Relative delay, counted down by the trigger timer's period. Less than one second left
    // (or a delay below zero from a damaged settings file) starts the recording.
    if (Acq.trigState == 2) {
        if (std::trunc(Acq.trigDelay) >= 1.0) {
            Acq.trigDelay -= Acq.interval != 0 && Acq.fastInterval != 0 ? 1.0 : 0.5;
            return;
        }
        Acq.trigState = 0;
        Acq.trigDelay = mem_hrel;
    }

    // 4. Absolute date and time: reached once the date is past, or on the date from its time
    // on. A date already past when Run was given starts the recording at the first tick.
    if (Acq.trigState == 3) {
        if (!AbsoluteTimeReached(year * 10000.0 + month * 100.0 + day, hh * 10000.0 + mm * 100.0 + ss)) return;
        Acq.trigState = 0;
    }

    // 5. Columns 17-18, 20-21, 23-24: the time; 6-7 and 9-10: month and day.
    if (Acq.relativeTime == 1)
        for (std::size_t i : {17u, 18u, 20u, 21u, 23u, 24u}) row[i] = '0';
    if (langue != 1) {
        std::swap(row[6], row[9]);
        std::swap(row[7], row[10]);
    }

    // 6-7. Read every connected channel (into index 0: nothing is stored yet) and test its
    // condition. A reading error ends the tick uncounted; the wait goes on.
    SendReadingRequests();
    std::array<std::string, kChannels> texts;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (m.port == 0) continue;
        std::string& text = texts[static_cast<std::size_t>(ch)];
        if (ReadChannel(ch, text) != 0) return;
        row += text;
        const double v = point[static_cast<std::size_t>(ch)] ? point[static_cast<std::size_t>(ch)][0] : 0.0;
        const double at = MonotonicSeconds();
        double& previous = memo_pt[static_cast<std::size_t>(ch)];
        double& previousAt = g_previousTime[static_cast<std::size_t>(ch)];
        if (LevelConditionHolds(m, v)) {
            Acq.trigState = 0;
        } else if ((m.trigKind == 3 || m.trigKind == 4) && cmpt_trig > 0) {
            // Two readings with no time between them give no slope: the earlier one stays the
            // reference, so that the change is not lost.
            if (at <= previousAt) continue;
            const double slope = (v - previous) / (at - previousAt) * SlopeUnitSeconds();
            if ((m.trigKind == 3 && slope > m.trigV1) || (m.trigKind == 4 && slope < -m.trigV1)) Acq.trigState = 0;
        }
        previous = v;
        previousAt = at;
    }

    // 8. Fired: the readings of this tick are the first point, shown like every later one;
    // the reading timers take over one interval from now.
    if (Acq.trigState == 0) {
        if (FenPrinc.main > 0) ui::SetCtrlAttribute(FenPrinc.main, MAIN_TRIGGER_TIMER, ui::ATTR_ENABLED, 0);
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mesure[static_cast<std::size_t>(ch)].port != 0) ShowReading(ch, texts[static_cast<std::size_t>(ch)]);
        LabelFromRecordingStart();
        StorePoint(0, row);
        Acq.nbPoints = 1;
        pas_x = 1;
        if (Acq.trigDelay > 0.4) Acq.trigState = 2;  // the delay applies again at the next run
        StartReadingTimers();
        if (Acq.nbPoints >= Acq.capacity) Stop();
    }

    // 9. Ticks that read every channel: a slope needs two of them.
    ++cmpt_trig;
}

}  // namespace

int Trigger(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_TIMER_TICK || Acq.running != 1) return 0;
    TriggerTick();
    // What is awaited and the time still to wait, or the recording the tick started.
    ShowRecordingStatus();
    return 0;
}

void RegisterTriggerCallbacks() {
    ui::RegisterCallback("Declenchement", Declenchement);
    ui::RegisterCallback("Trigger", Trigger);
}

}  // namespace kelta
