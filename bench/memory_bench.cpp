// Import of a full instrument memory recording (30000 samples) through the instrument layer,
// as the memory import runs it: data-list rows, buffers and the progress popup.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "files/memory_import.h"
#include "instrument/instrument.h"
#include "instrument/memory.h"
#include "instrument/quiro/quiro.h"
#include "instrument/varel/varel.h"
#include "platform/popups.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"

namespace kelta {
namespace {

// This is the port number the simulator's device is mapped under. Channel 0, Init_DMM, Store_DMM
// and ImportStore_DMM all use it.
constexpr int kPort = 27;

// Panels gives the import only the main and data panels, not a started program. The records are
// reset and a scripted responder is installed before anything is loaded.
struct Panels {
    Panels() {
        ResetRecords();
        responder = std::make_shared<ui::ScriptedResponder>();
        previous = ui::SetResponder(responder);
        FenPrinc.main = ui::LoadPanel(0, "kelta.uir", uir::MAIN);
        menu = ui::GetPanelMenuBar(FenPrinc.main);
        Info[0].panel = ui::LoadPanel(FenPrinc.main, "kelta.uir", uir::DATA);
        Mesure[0].port = kPort;
        InstallImportScreen();  // progress popup and data-list rows, as in the program
    }
    ~Panels() {
        ui::DiscardPanel(FenPrinc.main);
        // Events are processed so the discard completes before the port map and records are
        // cleared.
        ui::ProcessSystemEvents();
        ClearSerialPortMap();
        ResetRecords();
        ui::SetResponder(previous);
    }
    void ClearList() { ui::ClearListCtrl(Info[0].panel, uir::DATA_LIST); }
    std::shared_ptr<ui::ScriptedResponder> responder;
    std::shared_ptr<ui::Responder> previous;
};

void BM_ImportQuiro30000(benchmark::State& state) {
    Panels p;
    sim::QuiroSim instrument;
    instrument.Start();
    MapSerialPort(kPort, instrument.DevicePath());
    sim::QuiroRecording r;
    r.start = 1230681600;
    // The values repeat every 5000 samples in steps of 0.001, so sample 5001 reads 0.001 again.
    for (int s = 0; s < kPointCapacity; ++s) r.values.push_back(sim::QuiroSim::EncodeReading(0.001 * (s % 5000), 0, 3));
    instrument.AddRecording(r);
    Mesure[0].family = kFamilyQuiro;
    std::vector<CatalogueLine> lines;
    // Both calls must return 0 before importing. On any failure the benchmark is skipped before
    // its loop.
    if (Init_DMM(kPort, kFamilyQuiro, 0) != 0 || Store_DMM(kPort, lines) != 0) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    for (auto _ : state) {
        if (ImportStore_DMM(kPort, 0) != 0) state.SkipWithError("transfer failed");
        // The list is cleared outside the timing, so each import starts from an empty data list
        // instead of appending another 30000 rows.
        state.PauseTiming();
        p.ClearList();
        state.ResumeTiming();
    }
    // This is the point count left by the last import.
    state.counters["samples"] = Acq.nbPoints;
    // The driver is closed before its simulator stops.
    quiro_close(kPort);
    instrument.Stop();
}
BENCHMARK(BM_ImportQuiro30000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportVarel30000(benchmark::State& state) {
    Panels p;
    // The benchmark main sets the scale to 0, so every exit from this function sets it back.
    SetDelayScale(1.0);  // the instrument needs the pause after each command
    sim::VarelSim instrument;
    instrument.Start();
    MapSerialPort(kPort, instrument.DevicePath());
    sim::VarelRecording r;
    r.type = 0;
    for (int s = 0; s < kPointCapacity; ++s) r.values1.push_back(0.001 * (s % 5000));
    instrument.AddRecording(r);
    Mesure[0].family = kFamilyVarel;
    std::vector<CatalogueLine> lines;
    if (Init_DMM(kPort, kFamilyVarel, 0) != 0 || Store_DMM(kPort, lines) != 0) {
        state.SkipWithError("no simulated instrument");
        // The delay is restored on this early return as well, so later benchmarks run without real
        // waits.
        SetDelayScale(0.0);
        return;
    }
    for (auto _ : state) {
        if (ImportStore_DMM(kPort, 0) != 0) state.SkipWithError("transfer failed");
        state.PauseTiming();
        p.ClearList();
        state.ResumeTiming();
    }
    state.counters["samples"] = Acq.nbPoints;
    varel_close(kPort);
    instrument.Stop();
    // This returns to the no-wait scale the other benchmarks expect.
    SetDelayScale(0.0);
}
BENCHMARK(BM_ImportVarel30000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelta
