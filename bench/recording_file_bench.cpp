// Saving and opening a full recording: 30000 points of four channels, each with its window.
// Save of each kind; open of a recording file with the windows, the data list and the curves
// rebuilt and drawn. For scale, the time awk takes merely to split the same file into fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/records.h"
#include "bench/bench_program.h"
#include "app/startup.h"
#include "display/progress.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/recording_file.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

struct FullRecording {
    FullRecording() {
        for (int ch = 0; ch < kChannels; ++ch) {
            Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
            Mesure[static_cast<std::size_t>(ch)].measType = ch % 2;
        }
        RebuildChannelWindows();
        // Rows as the recording lists them: number, date, time and four reading columns.
        char row[96];
        for (int i = 0; i < kPointCapacity; ++i) {
            const int s = 36000 + i;
            std::snprintf(row, sizeof row, "%5d 15-12-2026 %02d:%02d:%02d ", i + 1, s / 3600 % 24, s / 60 % 60, s % 60);
            std::string r = row;
            for (int ch = 0; ch < kChannels; ++ch) {
                const double v = std::sin(i * 0.01) * (ch + 1);
                std::snprintf(row, sizeof row, "%+7.4f%c   ", v, ch == 2 ? 'm' : ' ');
                r += row;
                point[static_cast<std::size_t>(ch)][i] = ch == 2 ? v * 1e-3 : v;
            }
            ptx[i] = i;
            AppendDataRow(i, r, false);
        }
        Acq.nbPoints = kPointCapacity;
        pas_x = kPointCapacity;
        ui::ProcessSystemEvents();
    }
    std::string File(const char* name) const { return program.File(name); }

    bench::StartedProgram program;
};

void Save(benchmark::State& state, const char* name) {
    FullRecording r;
    const std::string path = r.File(name);
    for (auto _ : state)
        if (!Sauvegarde_fichier(path)) state.SkipWithError("not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
void BM_SaveRecordingFile(benchmark::State& state) { Save(state, "full.dat"); }
void BM_SaveMemoryFile(benchmark::State& state) { Save(state, "full.mem"); }
void BM_SaveTextExport(benchmark::State& state) { Save(state, "full.txt"); }
BENCHMARK(BM_SaveRecordingFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMemoryFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveTextExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening, up to the windows drawn on screen.
void BM_OpenRecordingFile(benchmark::State& state) {
    FullRecording r;
    const std::string path = r.File("full.dat");
    Sauvegarde_fichier(path);
    for (auto _ : state) {
        if (!Ouverture_fichier(path, 0)) state.SkipWithError("not read");
        ui::ProcessSystemEvents();  // the list and the graphs are painted here
    }
    state.counters["points"] = Acq.nbPoints;
}
BENCHMARK(BM_OpenRecordingFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The progress popup of one save or open: opened, redrawn at each of the 100 percentages, closed.
void BM_ProgressPopup(benchmark::State& state) {
    FullRecording r;
    for (auto _ : state) {
        ProgressOpen("Save");
        for (int p = 1; p <= 100; ++p) ProgressUpdate(p);
        ProgressClose();
    }
}
BENCHMARK(BM_ProgressPopup)->Unit(benchmark::kMillisecond)->UseRealTime();

// awk splitting the same file into fields, process start included.
void BM_AwkSplitsTheFile(benchmark::State& state) {
    FullRecording r;
    const std::string path = r.File("full.dat");
    Sauvegarde_fichier(path);
    const std::string command = "awk '{n+=NF} END{print n}' '" + path + "' >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("awk failed");
}
BENCHMARK(BM_AwkSplitsTheFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelta
