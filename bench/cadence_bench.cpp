// One reading tick with four quiro channels on simulators, their four channel windows and four
// derived windows (the window table holds eight graph windows), at a given number of stored
// points; and the memory of a full recording.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
    Recording() {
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
    // n stored points with a row each, as if the recording had run that long.
    void Fill(int n) {
        for (int i = 0; i < n; ++i) {
            ptx[i] = i;
            for (int ch = 0; ch < kChannels; ++ch) point[static_cast<std::size_t>(ch)][i] = std::sin(i * 0.01) * (ch + 1);
            ui::InsertListItem(Info[0].panel, uir::DATA_LIST, -1,
                               "    1 12-15-2026 10:20:30  01.000     02.000     03.000     04.000    ", i);
        }
        Acq.nbPoints = n;
        pas_x = n;
    }
    bench::StartedProgram program;  // first: started before the instruments, discarded after them
    std::unique_ptr<sim::QuiroSim> sims[kChannels];
};

void BM_CadenceTick(benchmark::State& state) {
    Recording r;
    const int n = static_cast<int>(state.range(0));
    r.Fill(n);
    for (auto _ : state) {
        Cadence(FenPrinc.main, uir::MAIN_TIMER, ui::EVENT_TIMER_TICK, nullptr, 0, 0);
        ui::ProcessSystemEvents();  // the graphs are drawn here
        state.PauseTiming();
        Acq.nbPoints = n;  // the next tick stores at the same place again
        pas_x = n;
        Acq.running = 1;   // the tick at 29999 filled the buffer and stopped the recording
        ui::DeleteListItem(Info[0].panel, uir::DATA_LIST, n, -1);
        state.ResumeTiming();
    }
    state.counters["points"] = n;
}
BENCHMARK(BM_CadenceTick)->Arg(1)->Arg(10000)->Arg(29999)->Unit(benchmark::kMillisecond);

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
