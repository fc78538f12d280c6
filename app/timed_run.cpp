#include "app/timed_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "acquisition/setup_dialogs.h"
#include "app/settings.h"
#include "display/windows.h"
#include "files/live_stream.h"
#include "files/recording_file.h"
#include "instrument/instrument.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "model/settings_file.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace kelta {
namespace {

constexpr int kUsbPortOffset = 1000;

constexpr const char* kSetUpHint =
    "kelta: a recording without a window uses the channels set up in %s: set them up in the window "
    "(Setup > Communication, then Type of measurement) and quit it with Options > Save settings on exit "
    "ticked; --demo records simulated instruments instead\n";

void PrintMessage(int code) {
    const MessageText m = FormatMessage(code);
    std::string text = Utf8FromCp1252(m.text);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::fprintf(stderr, "kelta: %s: %s\n", Utf8FromCp1252(m.title).c_str(), text.c_str());
}

// After a channel's set-up failed: the device its port means, and whether it may be opened.
void ExplainDevice(int ch) {
    const int port = Mesure[static_cast<std::size_t>(ch)].port;
    const std::string device = port >= kUsbPortOffset ? std::string(tr::T(tr::portUsb)) : DeviceText(port);
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s %i : port %i", tr::T(tr::canal), ch + 1, port % kUsbPortOffset);
    ui::MessagePopup(tr::T(tr::communication), std::string(caption) + (device.empty() ? "" : ", " + device));
}

// Fails the set-up of channel ch with message number m.
int SetUpFailed(int ch, int m) {
    Popup_erreur(m + 100 * (ch + 1));
    ExplainDevice(ch);
    Acq.configState = 0;
    return kExitSetUpFailed;
}

// "<prefix>-YYYYMMDD-HHMMSS" from the recording's start.
std::string StartStamp(const char* prefix) {
    const int s = ((Acq.startSecond % 86400) + 86400) % 86400;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s-%04d%02d%02d-%02d%02d%02d", prefix, std::clamp(Acq.startYear, 0, 9999),
                  std::clamp(Acq.startMonth, 0, 99), std::clamp(Acq.startDay, 0, 99), s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// What the run's callbacks share.
struct RunState {
    const TimedRun* run = nullptr;
    double deadline = 0;  // MonotonicSeconds at which the duration is over
    bool finished = false;
    bool lost = false;
    bool saveFailed = false;
};
RunState g_run;

// The end, whatever ended the recording: Stop, save, picture, quit the event loop.
void Finish() {
    if (g_run.finished) return;
    g_run.finished = true;
    Stop();
    const TimedRun& run = *g_run.run;
    if (!run.save.empty()) {
        g_run.saveFailed = !Sauvegarde_fichier(run.save);
    } else if (run.autoSave && Acq.nbPoints > 0) {
        const std::string path = FreeFileName(GetProjectDir(), StartStamp("recording"), ".dat");
        g_run.saveFailed = !Sauvegarde_fichier(path);
        if (!g_run.saveFailed) std::fprintf(stderr, "kelta: %d points saved in %s\n", Acq.nbPoints, path.c_str());
    }
    if (!run.screenshot.empty() && ui::SavePanelImage(FenPrinc.main, run.screenshot) != 0)
        std::fprintf(stderr, "kelta: cannot write %s\n", run.screenshot.c_str());
    ui::QuitUserInterface(0);
}

// Checks the duration at least once a second, so that the end comes on time however long the
// run (a timer of hours may fire late by minutes).
void WatchDuration() {
    const double left = g_run.deadline - MonotonicSeconds();
    if (left <= 0) {
        Finish();
        return;
    }
    ui::CallAfter(std::min(left, 1.0), WatchDuration);
}

}  // namespace

bool SettingsReadyForRecording() {
    const std::string ini = JoinPath(GetProjectDir(), "kelta.ini");
    std::string text;
    SettingsData d;
    langue = UserLanguage();  // the settings' language is not known yet
    if (!ReadWholeFile(ini, text) || !ParseSettings(text, d)) {
        PrintMessage(0);
        std::fprintf(stderr, kSetUpHint, ini.c_str());
        return false;
    }
    if (std::none_of(d.channels.begin(), d.channels.end(), [](const ChannelRecord& c) { return c.port != 0; })) {
        langue = d.langue >= 0 && d.langue < tr::kLanguages ? d.langue : langue;
        PrintMessage(29);
        std::fprintf(stderr, kSetUpHint, ini.c_str());
        return false;
    }
    return true;
}

int SetUpConfiguredChannels() {
    Acq.configState = 0;
    bool any = false;
    // Connection, as the communication dialog's OK: two channels never share a serial port.
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (m.port == 0) continue;
        any = true;
        if (m.port < kUsbPortOffset)
            for (int lower = 0; lower < ch; ++lower)
                if (Mesure[static_cast<std::size_t>(lower)].port == m.port) return SetUpFailed(ch, 19);
        if (const int message = Init_DMM(m.port, m.family, ch); message != 0) return SetUpFailed(ch, message);
    }
    if (!any) {
        Popup_erreur(29);
        return kExitSetUpFailed;
    }
    Acq.configState = 1;
    // Set-up, as the measurement dialog's OK.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mesure[static_cast<std::size_t>(ch)].port == 0) continue;
        if (const int message = Config_DMM(ch); message != 0) return SetUpFailed(ch, message);
    }
    if (Acq.interval == -1) {
        std::fprintf(stderr, "kelta: the reading interval is Manual: a recording without a window needs a reading "
                             "interval (Setup > Reading interval)\n");
        return kExitSetUpFailed;
    }
    Acq.configState = 2;
    for (ChannelRecord& m : Mesure) m.fromFile = 0;
    CloseGraphWindows();
    RebuildChannelWindows();
    return 0;
}

int RunTimedRecording(const TimedRun& run) {
    g_run = RunState{};
    g_run.run = &run;
    if (!run.stream.empty() && !OpenLiveStream(run.stream)) {
        std::fprintf(stderr, "kelta: cannot write %s\n", run.stream.c_str());
        return kExitFileError;
    }
    if (run.stream != "-")
        SetRowListener([](const std::string& row) {
            std::printf("%s\n", Utf8FromCp1252(row).c_str());
            std::fflush(stdout);
        });
    // A lost instrument ends the run; its points are saved like any others.
    SetInstrumentLostHook([] {
        g_run.lost = true;
        Stop();
    });
    // Whatever ends the recording (a full buffer, a lost instrument) ends the run, once the
    // callback that stopped it has returned.
    SetRecordingEndHook([] { ui::CallAfter(0, Finish); });
    ui::OnStopSignal([](int) { Finish(); });

    Run();
    int status = kExitRecorded;
    if (Acq.running != 1) {
        status = kExitSetUpFailed;  // Run said why
    } else {
        if (std::isfinite(run.duration)) {
            g_run.deadline = MonotonicSeconds() + run.duration;
            ui::CallAfter(std::min(run.duration, 1.0), WatchDuration);
        }
        ui::RunUserInterface();
        if (g_run.saveFailed) status = kExitFileError;
        else if (g_run.lost) status = kExitInstrumentLost;
    }

    ui::OnStopSignal(nullptr);
    SetRecordingEndHook(nullptr);
    SetRowListener(nullptr);
    InstallRecordingHooks();
    CloseLiveStream();
    for (int ch = 0; ch < kChannels; ++ch)
        if (ChannelConnected(ch)) Close_DMM(ch);
    g_run.run = nullptr;
    return status;
}

}  // namespace kelta
