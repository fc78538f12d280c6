// kelta-manual-screens: takes the user manual's pictures from the real program.
//
//   kelta-manual-screens RESOURCE_DIR OUTDIR
//
// Starts KELTA as the demo does (simulated instruments on the four channels, in a program
// directory of its own) and, for each language, records two and a half minutes of readings on
// the platform clock (in a moment) and writes into OUTDIR:
//   main_<cc>.png      the main window after the recording, tiled, a row selected
//   comm_<cc>.png      Setup > Communication
//   measure_<cc>.png   Setup > Type of measurement
//   interval_<cc>.png  Setup > Reading interval
//   trigger_<cc>.png   Setup > Trigger
//   factor_<cc>.png    Setup > Entry factor
//   graph_<cc>.png     channel 1's graph window with the legend and the variation cursors
// (<cc> being fr, gb, de, es, it). Needs no display: it runs on Qt's offscreen platform.
// RESOURCE_DIR holds kelta.uir and toolbar/. Exit status 0, or 1 with the reason on standard
// error.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/records.h"
#include "acquisition/sampling.h"
#include "app/demo.h"
#include "app/startup.h"
#include "display/windows.h"
#include "lang/translations.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/waveform.h"

namespace kelta {
namespace {

constexpr int kPoints = 150;  // readings recorded: one visible span of a new window
constexpr int kMainWidth = 1180, kMainHeight = 760;
constexpr int kGraphWidth = 820, kGraphHeight = 380;

std::string g_out;
bool g_ok = true;

void Fail(const std::string& what) {
    std::fprintf(stderr, "kelta-manual-screens: %s\n", what.c_str());
    g_ok = false;
}

void Save(int panel, const std::string& name) {
    ui::ProcessDrawEvents();
    const std::string path = g_out + "/" + name + ".png";
    if (panel <= 0 || ui::SavePanelImage(panel, path) != 0) Fail("cannot write " + path);
}

// Opens a Setup dialog through its menu item, pictures it and closes it with its close box.
void ShootDialog(int item, const std::string& name) {
    const int before = ui::GetActivePanel();
    ui::SimulateMenuItem(menu, item);
    // The dialog's window becomes the active one once the platform has handled its showing.
    int dialog = ui::GetActivePanel();
    for (int i = 0; i < 200 && (dialog <= 0 || dialog == before); ++i) {
        ui::ProcessSystemEvents();
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dialog = ui::GetActivePanel();
    }
    if (dialog <= 0 || dialog == before) {
        Fail("no dialog for " + name);
        return;
    }
    Save(dialog, name);
    ui::SimulatePanelClose(dialog);
}

// Records kPoints readings one second apart, on the platform clock and on the simulators'
// signals, as the reading timer would over two and a half minutes.
bool Record() {
    SetClock(DateTime{2024, 3, 14, 9, 30, 0, 0});
    sim::SetSignalTime(30.0);
    ui::SimulateMenuItem(menu, uir::MENU_FILE_RUN);
    if (Acq.running != 1) return false;
    for (int i = 0; i < kPoints && Acq.running == 1; ++i) {
        Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        AdvanceClock(1.0);
        sim::SetSignalTime(31.0 + i);
    }
    ui::SimulateMenuItem(menu, uir::MENU_FILE_STOP);
    return Acq.nbPoints >= kPoints;
}

void ShootLanguage(int language) {
    const std::string cc = tr::country[static_cast<std::size_t>(language)];
    ui::SimulateMenuItem(menu, uir::MENU_LANGUAGE_FR + language);
    if (langue != language) Fail("language " + cc + " not chosen");
    // The channel windows and the data list are titled in the new language when they are
    // built again; the recording is made again in them.
    CloseGraphWindows();
    RebuildChannelWindows();
    if (!Record()) Fail("the recording did not run in " + cc);

    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_WIDTH, kMainWidth);
    ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_HEIGHT, kMainHeight);
    ui::SimulateMenuItem(menu, uir::MENU_WINDOW_TILE);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, kPoints * 2 / 3);  // every view on one reading
    ui::SimulatePanelActivate(Info[2].panel);
    Save(FenPrinc.main, "main_" + cc);

    ShootDialog(uir::MENU_SETUP_COMM, "comm_" + cc);
    ShootDialog(uir::MENU_SETUP_MEASURE, "measure_" + cc);
    ShootDialog(uir::MENU_SETUP_INTERVAL, "interval_" + cc);
    ShootDialog(uir::MENU_SETUP_TRIGGER, "trigger_" + cc);
    ShootDialog(uir::MENU_SETUP_FACTOR, "factor_" + cc);

    // Channel 1's window, larger, with its legend and the two variation cursors; then as it was.
    const int graph = Info[2].panel;
    ui::SimulatePanelActivate(graph);
    ui::SimulatePanelResize(graph, kGraphHeight, kGraphWidth);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS);
    ui::SimulateListClick(Info[0].panel, uir::DATA_LIST, kPoints * 2 / 3);
    Save(graph, "graph_" + cc);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_CURSORS);
    ui::SimulateMenuItem(menu, uir::MENU_DISPLAY_LEGEND);
}

int Shoot(const std::string& resources) {
    char pattern[] = "/tmp/kelta-manual-XXXXXX";
    if (!mkdtemp(pattern)) {
        Fail("cannot create a program directory");
        return 1;
    }
    const std::string home = pattern;
    SetProgramDirectory(home);
    SetResourceDirs({resources});
    SetDelayScale(0.0);  // no splash pause; the simulators answer at once
    int status = 1;
    if (!WriteDemoSettings(home)) {
        Fail("cannot write the demo's settings");
    } else if (StartUp() != 0) {
        Fail("kelta.uir not found in " + resources);
    } else if (StartDemoInstruments() != kChannels) {
        Fail("a simulated instrument did not answer");
    } else {
        for (int language = 0; language < tr::kLanguages; ++language) ShootLanguage(language);
        status = g_ok ? 0 : 1;
    }
    StopDemoInstruments();
    if (tIcon > 0) ui::RemoveSysTrayIcon(tIcon);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return status;
}

}  // namespace
}  // namespace kelta

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelta-manual-screens RESOURCE_DIR OUTDIR\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    kelta::g_out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(kelta::g_out, ec);
    const std::string resources = argv[1];
    int uiArgc = 1;
    kelta::ui::QuietQtMessages();
    kelta::ui::InitUserInterface(uiArgc, argv);
    kelta::ui::SetResponder(std::make_shared<kelta::ui::UnattendedResponder>());
    return kelta::Shoot(resources);
}
