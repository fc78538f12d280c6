// Start-up to the running event loop (the 1 s splash wait excluded) and the settings file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/records.h"
#include "app/settings.h"
#include "bench/bench_program.h"
#include "app/startup.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

struct Home {
    Home() {
        std::string t = (std::filesystem::temp_directory_path() / "kelta-bench-XXXXXX").string();
        path = mkdtemp(t.data());
        SetProgramDirectory(path);
    }
    ~Home() { std::filesystem::remove_all(path); }
    std::string path;
};

// A second start: the settings file exists, nothing is asked.
void BM_StartUp(benchmark::State& state) {
    Home home;
    auto responder = std::make_shared<ui::ScriptedResponder>();
    auto previous = ui::SetResponder(responder);
    responder->PushButton(1);
    responder->PushButton(uir::LANGUE_GB);
    StartUp();  // first start writes kelta.ini
    bench::DiscardProgramWindows();
    for (auto _ : state) {
        ResetRecords();
        StartUp();
        state.PauseTiming();
        bench::DiscardProgramWindows();
        state.ResumeTiming();
    }
    ResetRecords();
    ui::SetResponder(previous);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// Load (parse, apply to records, menus, window, language and toolbar) and save.
void BM_SettingsLoadSave(benchmark::State& state) {
    Home home;
    ResetRecords();
    directory = home.path;
    rep_ini = home.path + "/kelta.ini";
    FenPrinc.main = ui::LoadPanel(0, "kelta.uir", uir::MAIN);
    menu = ui::GetPanelMenuBar(FenPrinc.main);
    Valeur_par_defaut();
    premInstall = 1;
    WriteSettingsFile();
    for (auto _ : state) {
        Charge_config();
        WriteSettingsFile();
    }
    bench::DiscardProgramWindows();
    ResetRecords();
}
BENCHMARK(BM_SettingsLoadSave)->Unit(benchmark::kMicrosecond);

// The file text alone: format and parse.
void BM_SettingsFormatParse(benchmark::State& state) {
    SettingsData d;
    d.recent = {"__1 /home/lab/recordings/2026/bench-01.dat", "__2 /home/lab/a.mem", "", "", "", ""};
    for (auto _ : state) {
        const std::string text = FormatSettings(d);
        SettingsData back;
        benchmark::DoNotOptimize(ParseSettings(text, back));
    }
}
BENCHMARK(BM_SettingsFormatParse)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelta
