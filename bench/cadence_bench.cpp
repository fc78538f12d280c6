// The reading tick with four quiro channels on simulators, their four channel windows and four
// derived windows (the window table holds eight graph windows), at a given number of stored
// points, with the main window at its default size or at 1920x1080; and the memory of a full
// recording. A tick's time is the process's CPU time: the reading, the data row, the LCD, the
// curves and the painting of the window.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "acquisition/records.h"
#include "bench/bench_program.h"
#include "acquisition/sampling.h"
#include "app/startup.h"
#include "display/screen.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"

namespace kelta {
namespace {

struct Recording {
    // large: the main window at 1920x1080, the windows tiled in it.
    explicit Recording(bool large = false) {
        if (large) {
            ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_WIDTH, 1920);
            ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_HEIGHT, 1080);
            ui::ProcessSystemEvents();
        }
        for (int ch = 0; ch < kChannels; ++ch) {
            sims[ch] = std::make_unique<sim::QuiroSim>();
            sims[ch]->Start();
            sim::Waveform w;
            w.amplitude = 1.0 + ch;
            w.noise = 0.01;
            sims[ch]->SetWaveform(w);
            MapSerialPort(ch + 1, sims[ch]->DevicePath());
            Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
            Mesure[static_cast<std::size_t>(ch)].family = 200;
            Init_DMM(ch + 1, 200, ch);
            Config_DMM(ch);
        }
        Acq.configState = 2;
        Maj_connexion();
        for (int k = 0; k < 4; ++k) {  // X-Y, sum, difference, product
            Ouvrir_graphe();
            XY[static_cast<std::size_t>(k)].window = nbPanel - 1;
            XY[static_cast<std::size_t>(k)].src1 = 0;
            XY[static_cast<std::size_t>(k)].src2 = 1;
        }
        Gestion_fenetre(menu, uir::MENU_WINDOW_TILE, nullptr, FenPrinc.main);
        Run();
        for (int t : {uir::MAIN_TIMER, uir::MAIN_FAST_TIMER, uir::MAIN_TRIGGER_TIMER})
            ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
    }
    ~Recording() {
        Stop();
        for (auto& s : sims) s->Stop();
        ClearSerialPortMap();
    }
    // n stored points with a row each, as if the recording had run that long; the curves drawn.
    [[gnu::noinline]] void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            ptx[i] = i;
            // A little beyond the simulators' amplitude: the readings to come stay within the
            // scales the recording so far has set.
            for (int ch = 0; ch < kChannels; ++ch)
                point[static_cast<std::size_t>(ch)][i] = std::sin(i * 0.01) * (ch + 1) * 1.1;
            ui::InsertListItem(Info[0].panel, uir::DATA_LIST, -1,
                               "    1 12-15-2026 10:20:30  01.000     02.000     03.000     04.000    ", i);
        }
        Acq.nbPoints = n;
        pas_x = n;
        for (int ch = 0; ch < kChannels; ++ch) RedrawChannelCurve(ch, n);
        RedrawDerivedCurves(n - 1);
        // The windows zoomed out as they would have been by the ticks so far (one step a tick).
        for (int step = 0; step < 11; ++step)
            for (int w = 2; w < nbPanel; ++w)
                if (w != XY[0].window) KeepNewestVisible(w);
        DrawNow();
    }
    // Runs what the tick queued: the layout of the data list, the painting of the window (the
    // graphs are drawn as they are painted).
    static void DrawNow() {
        ui::ProcessSystemEvents();
        ui::ProcessSystemEvents();
    }
    // One reading tick: the reading stored and shown, the window painted. (Fill and Tick are
    // functions of their own for profilers: valgrind --toggle-collect='*Recording::Tick*'.)
    [[gnu::noinline]] static void Tick() {
        Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        DrawNow();
    }
    bench::StartedProgram program;  // first: started before the instruments, discarded after them
    std::unique_ptr<sim::QuiroSim> sims[kChannels];
};

// The reading ticks of a recording that reaches a given number of points: it holds kTicks
// points fewer (its windows zoomed out as far as a recording zooms them) and each iteration is
// one tick, which appends a point. Arguments: the points stored after the last tick (kTicks:
// the first ticks of a recording; kPointCapacity - 1: the end of a full one); 1 for the main
// window at 1920x1080 with the windows tiled in it. Counters: graphs painted per tick (8).
constexpr int kTicks = 50;

void BM_CadenceTick(benchmark::State& state) {
    Recording r(state.range(1) != 0);
    const int n = static_cast<int>(state.range(0));
    const int start = std::max(0, n - kTicks);
    r.Fill(start);
    int H = 0, Wd = 0;
    MainWindowSize(H, Wd);
    const long draws = ui::GraphDrawCount();
    for (auto _ : state) Recording::Tick();
    state.counters["points"] = Acq.nbPoints;
    state.counters["area_w"] = Wd;
    state.counters["area_h"] = H;
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(ui::GraphDrawCount() - draws), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CadenceTick)
    ->ArgNames({"points", "large"})
    ->ArgsProduct({{kTicks, 10000, kPointCapacity - 1}, {0, 1}})
    ->Iterations(kTicks)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

long PeakResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// A full recording: four channels of 30000 points listed and drawn in eight windows.
void BM_FullBuffersMemory(benchmark::State& state) {
    for (auto _ : state) {
        Recording r;
        r.Fill(kPointCapacity - 1);
        Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        ui::ProcessSystemEvents();
        state.counters["peak_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024.0;
        state.counters["points"] = Acq.nbPoints;
    }
}
BENCHMARK(BM_FullBuffersMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelta
