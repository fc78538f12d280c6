#include "acquisition/sampling.h"

#include <cmath>
#include <cstdio>

#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "acquisition/trigger.h"
#include "display/screen.h"
#include "display/status_line.h"
#include "instrument/instrument.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

std::function<void(const std::string&)> g_rowListener;
std::function<void(int)> g_lockHook;
std::function<void(int, const std::string&)> g_pointStored;
std::function<void()> g_recordingEnd;
// The trigger state that Run armed: the trigger tick clears it when it fires, and Stop puts it
// back so that the next Run waits for the same condition again.
int g_armedTrigState = 0;

// Menu items that must wait for the end of a recording: they start, load or reconfigure.
constexpr int kLockedItems[] = {MENU_FILE_NEW,      MENU_FILE_OPEN,      MENU_FILE_SAVE,       MENU_FILE_IMPORT,
                                MENU_FILE_PRINT,    MENU_FILE_EXIT,      MENU_SETUP_COMM,      MENU_SETUP_MEASURE,
                                MENU_SETUP_INTERVAL, MENU_SETUP_TRIGGER, MENU_SETUP_SORT,      MENU_SETUP_FACTOR,
                                MENU_OPTIONS_EXCEL, MENU_OPTIONS_FUNCTIONS};

double Seconds(int interval) { return interval == 0 ? 0.5 : interval; }

void LockForRecording(int lock) {
    if (menu <= 0) return;
    for (int item : kLockedItems) ui::SetMenuBarAttribute(menu, item, ui::ATTR_DIMMED, lock);
    for (int item : fichierMenu)
        if (item > 0) ui::SetMenuBarAttribute(menu, item, ui::ATTR_DIMMED, lock);
    ui::SetMenuBarAttribute(menu, MENU_FILE_STOP, ui::ATTR_DIMMED, lock ? 0 : 1);
    if (g_lockHook) g_lockHook(lock);
}

void EnableTimer(int timer, int on) {
    if (FenPrinc.main > 0) ui::SetCtrlAttribute(FenPrinc.main, timer, ui::ATTR_ENABLED, on);
}

void SetTimerPeriod(int timer, double seconds) {
    if (FenPrinc.main > 0) ui::SetCtrlAttribute(FenPrinc.main, timer, ui::ATTR_INTERVAL, seconds);
}

// The head of a data-list row: point number, date (month-day-year in English, else
// day-month-year) and time, 26 characters.
std::string RowHead(int number, int hh, int mm, int ss) {
    int month = 1, day = 1, year = 2000;
    GetSystemDate(month, day, year);
    char buf[64];
    if (langue == 1) std::snprintf(buf, sizeof buf, "%5i %02d-%02d-%04d %02d:%02d:%02d ", number, month, day, year, hh, mm, ss);
    else std::snprintf(buf, sizeof buf, "%5i %02d-%02d-%04d %02d:%02d:%02d ", number, day, month, year, hh, mm, ss);
    return buf;
}

// True when the channel's filter rejects value v.
bool Rejected(const ChannelRecord& m, double v) {
    switch (m.filterKind) {
        case 1: return v > m.filterV1;
        case 2: return v < m.filterV1;
        case 5: return v > m.filterV1 || v < m.filterV2;
        case 6: return m.filterV2 < v && v < m.filterV1;
        default: return false;
    }
}

void SoundAlarm(const WindowRecord& w, double v) {
    if (w.alarmKind == 0 || w.alarmOn == 0) return;
    if (w.alarmKind <= 10 && v < w.alarmLow) Beep();
    if (w.alarmKind >= 10 && v > w.alarmHigh) Beep();
}

}  // namespace

void SetRowListener(std::function<void(const std::string&)> listener) { g_rowListener = std::move(listener); }

void SetRecordingLockHook(std::function<void(int lock)> hook) { g_lockHook = std::move(hook); }

void SetPointStoredHook(std::function<void(int n, const std::string& row)> hook) { g_pointStored = std::move(hook); }

void SetRecordingEndHook(std::function<void()> hook) { g_recordingEnd = std::move(hook); }

void InstallRecordingHooks() {
    SetInstrumentLostHook(Stop);
    SetLanguageListener("status line", ShowRecordingStatus);
}

void SendReadingRequests() {
    for (int ch = 0; ch < kChannels; ++ch) Request_DMM(ch);
}

int ReadChannel(int ch, std::string& text) {
    const int r = Meas_DMM(ch, text);
    if (r != 0) Popup_erreur(r + 100 * ch + 100);
    return r;
}

void LabelFromRecordingStart() {
    for (const ChannelRecord& m : Mesure)
        if (m.window != -1) RefreshTimeLabels(m.window);
    for (int k = 1; k < kDerived; ++k)
        if (XY[static_cast<std::size_t>(k)].window != 0) RefreshTimeLabels(XY[static_cast<std::size_t>(k)].window);
}

void StorePoint(int n, const std::string& row) {
    // Store the tick; the point is kept (journal) before anything shows it; redraw each
    // channel curve from all its points.
    ptx[n] = pas_x;
    if (g_pointStored) g_pointStored(n, row);
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (m.port == 0 || m.window == -1 || !point[static_cast<std::size_t>(ch)]) continue;
        RedrawChannelCurve(ch, n + 1);
        KeepNewestVisible(m.window);
        SoundAlarm(Info[static_cast<std::size_t>(m.window)], point[static_cast<std::size_t>(ch)][n]);
    }

    // The row, selected so that the list follows the newest reading.
    AppendDataRow(n, row, true);
    if (g_rowListener) g_rowListener(row);

    // Derived curves, with the alarms of their windows.
    const auto derived = RedrawDerivedCurves(n);
    for (int i = 1; i < kDerived; ++i)
        if (!std::isnan(derived[static_cast<std::size_t>(i)]))
            SoundAlarm(Info[static_cast<std::size_t>(XY[static_cast<std::size_t>(i)].window)], derived[static_cast<std::size_t>(i)]);
}

void StartReadingTimers() {
    if (Acq.fastInterval != -1) {
        SetTimerPeriod(MAIN_FAST_TIMER, Seconds(Acq.fastInterval));
        EnableTimer(MAIN_FAST_TIMER, 1);
        if (FenPrinc.main > 0) ui::ResetTimer(FenPrinc.main, MAIN_FAST_TIMER);
    }
    if (Acq.interval != -1) {
        SetTimerPeriod(MAIN_TIMER, Seconds(Acq.interval));
        EnableTimer(MAIN_TIMER, 1);
        if (FenPrinc.main > 0) ui::ResetTimer(FenPrinc.main, MAIN_TIMER);
    }
}

void Ctrl_menu(int dim) {
    if (menu <= 0) return;
    for (int m : {MENU_FILE, MENU_SETUP, MENU_EDIT, MENU_OPTIONS, MENU_DISPLAY, MENU_WINDOW, MENU_HELP})
        ui::SetMenuBarAttribute(menu, m, ui::ATTR_DIMMED, dim);
    if (!dim && grafic >= 0 && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
}

int Cadence(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_TIMER_TICK || Acq.running != 1) return 0;
    if (!ptx || Acq.nbPoints < 0 || Acq.nbPoints >= Acq.capacity || Acq.nbPoints >= kPointCapacity) {
        Stop();  // full, or nothing to store into
        return 0;
    }
    const bool fast = control == MAIN_FAST_TIMER;

    // 1. A high-speed tick that falls on a reading tick leaves the reading to that timer.
    if (fast) {
        Acq.fastElapsed += Seconds(Acq.fastInterval);
        if (Acq.fastElapsed == Acq.interval) {
            Acq.fastElapsed = 0.0;
            return 0;
        }
    }

    // 2-4. Time of day; the start of the recording; the elapsed time.
    int hh = 0, mm = 0, ss = 0;
    GetSystemTime(hh, mm, ss);
    const int now = hh * 3600 + mm * 60 + ss;
    if (Acq.nbPoints == 0) {
        GetSystemDate(Acq.startMonth, Acq.startDay, Acq.startYear);
        Acq.startSecond = now;
        LabelFromRecordingStart();
    }
    // The duration limit counts past midnight in both time modes.
    int elapsed = now - Acq.startSecond;
    while (elapsed < 0) elapsed += 86400;
    if (Acq.relativeTime == 1) hh = elapsed / 3600, mm = (elapsed % 3600) / 60, ss = elapsed % 60;

    // 5. Head of the row.
    const int n = Acq.nbPoints;
    std::string row = RowHead(n + 1, hh, mm, ss);

    // 6. Every request goes out before the first reading is taken.
    SendReadingRequests();

    // 7. Readings, filter, row, LCD.
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (m.port == 0) continue;
        std::string text;
        if (ReadChannel(ch, text) != 0) return 0;
        const double v = point[static_cast<std::size_t>(ch)] ? point[static_cast<std::size_t>(ch)][n] : 0.0;
        if (Acq.filterActive == 1 && m.filterKind != 0 && Rejected(m, v)) return 0;
        row += text;
        ShowReading(ch, text);
    }

    // 8. A high-speed reading is kept only when the watched channel moves fast enough.
    if (fast && n > 0) {
        if (pas_x > Acq.capacity) Stop();
        const auto f = static_cast<std::size_t>(Acq.fastChannel & 3);
        const double rate = point[f] ? (point[f][n] - point[f][n - 1]) / Seconds(Acq.fastInterval) : 0.0;
        if (std::fabs(rate) < Acq.fastThreshold) {
            ++pas_x;
            return 0;
        }
    }

    // 9-12. The point: its tick, the curves and alarms, the row, the derived curves.
    StorePoint(n, row);

    // 13-14. Advance, end of the recording.
    ++Acq.nbPoints;
    ++pas_x;
    if (Acq.nbPoints >= Acq.capacity || (Acq.fastInterval != -1 && elapsed > val)) Stop();
    ShowRecordingStatus();
    return 0;
}

void Run() {
    if (Acq.running == 1) {
        // Manual interval: each Run during the recording takes one reading, once no trigger is
        // awaited (a fired relative delay is armed again, but its first point is stored).
        const bool waiting = Acq.trigState != 0 && Acq.nbPoints == 0;
        if (Acq.interval == -1 && !waiting) Cadence(FenPrinc.main, MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        return;
    }
    if (Acq.configState < 2) {
        // The instruments must be connected and set up first: the dialog of the missing step
        // opens, and the last dialog of the chain starts the recording (lancement 1).
        lancement = 1;
        Gestion_parametre(menu, Acq.configState == 0 ? MENU_SETUP_COMM : MENU_SETUP_MEASURE, nullptr, FenPrinc.main);
        return;
    }
    bool any = false;
    for (int ch = 0; ch < kChannels; ++ch) any = any || ChannelConnected(ch);
    if (!any) {
        Popup_erreur(29);
        return;
    }
    if (Acq.nbPoints > 0 &&
        ui::GenericMessagePopup(tr::T(tr::attention), tr::T(tr::effacerDonnees), tr::CmdOui(), tr::CmdNon(), "", 1, 2) != 1)
        return;
    lancement = 0;
    if (!MayStartAfterPastDate()) return;
    ClearRecording();  // empty list and curves
    for (ChannelRecord& m : Mesure) m.plot = -1;
    if (!ptx) AllocPositionBuffer();
    Acq.nbPoints = 0;
    pas_x = 0;
    Acq.fastElapsed = 0.0;
    cmpt_trig = 0;
    Acq.running = 1;
    LockForRecording(1);

    // A channel condition waits only for a connected channel: one left on a channel that is no
    // longer connected (by the settings file or the communication dialog) would never hold.
    if (Acq.trigState == 1) {
        bool any = false;
        for (int ch = 0; ch < kChannels; ++ch) {
            const int kind = Mesure[static_cast<std::size_t>(ch)].trigKind;
            any = any || (ChannelConnected(ch) && kind >= 1 && kind <= 6);
        }
        if (!any) Acq.trigState = 0;
    }
    g_armedTrigState = Acq.trigState;
    if (Acq.trigState != 0) {
        // Only the trigger tick runs until its condition holds; its period is the step by
        // which it counts a relative delay down.
        SetTimerPeriod(MAIN_TRIGGER_TIMER, Acq.interval == 0 || Acq.fastInterval == 0 ? 0.5 : 1.0);
        EnableTimer(MAIN_TRIGGER_TIMER, 1);
        ShowRecordingStatus();
        return;
    }
    ShowRecordingStatus();
    StartReadingTimers();
    if (Acq.interval == -1) Cadence(FenPrinc.main, MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);  // the first reading now
}

void Stop() {
    if (Acq.running != 1) return;
    Ctrl_menu(0);
    LockForRecording(0);
    Acq.running = 0;
    Acq.trigDelay = mem_hrel;
    if (g_armedTrigState != 0) Acq.trigState = g_armedTrigState;
    g_armedTrigState = 0;
    EnableTimer(MAIN_TIMER, 0);
    EnableTimer(MAIN_TRIGGER_TIMER, 0);
    EnableTimer(MAIN_FAST_TIMER, 0);
    ShowRecordingStatus();
    if (g_recordingEnd) g_recordingEnd();
}

}  // namespace kelta
