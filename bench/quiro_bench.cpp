// quiro driver: one reading cycle against the simulated instrument over a pseudo-terminal
// (driver alone, and through the instrument layer), a whole memory transfer, and the decoding
// of 30000 memory records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro.h"
#include "instrument/quiro/quiro_protocol.h"
#include "platform/serial.h"
#include "sim/quiro_sim.h"

namespace kelta {
namespace {

constexpr int kPort = 17;

// A simulated instrument mapped to kPort, identified and set up for dc volts.
struct Bench {
    Bench() {
        ResetRecords();
        sim.Start();
        sim.SetWaveform({sim::Wave::Sine, 5.0, 0.0, 0.01, 10.0});
        MapSerialPort(kPort, sim.DevicePath());
        ok = quiro_init(kPort, 9600, 1, 0) == 0 && quiro_voltage(kPort, 0, 0, 0) == 0;
    }
    ~Bench() {
        quiro_close(kPort);
        sim.Stop();
        ClearSerialPortMap();
    }
    sim::QuiroSim sim;
    bool ok = false;
};

void BM_QuiroReadingCycle(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    int failures = 0;
    for (auto _ : state) {
        double value = 0;
        quiro_write_modbus(kPort, quiro::kRegMain, 2);
        if (quiro_read_measure(kPort, value) < 0) ++failures;
        benchmark::DoNotOptimize(value);
    }
    state.counters["failures"] = failures;
}
BENCHMARK(BM_QuiroReadingCycle)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The sampling timer's request, then the layer's Meas_DMM (decoding, text, entry factor).
void BM_QuiroMeasDMM(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    Mesure[0].port = kPort;
    Mesure[0].family = kFamilyQuiro;
    Mesure[0].measType = 0;
    Mesure[0].measCode = 2;
    AllocChannelBuffer(0);
    Acq.nbPoints = 0;
    int failures = 0;
    std::string text;
    for (auto _ : state) {
        quiro_write_modbus(kPort, quiro::kRegMain, 2);
        if (Meas_DMM(0, text) != 0) ++failures;
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["failures"] = failures;
    FreeAllBuffers();
}
BENCHMARK(BM_QuiroMeasDMM)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Import of a full recording (30000 samples, 500 blocks of 60 values), without the data list.
void BM_QuiroMemoryTransfer30000(benchmark::State& state) {
    Bench b;
    sim::QuiroRecording r;
    r.start = 1230681600;
    r.interval = 1;
    for (int s = 0; s < kPointCapacity; ++s) r.values.push_back(quiro::JoinReading(s % 20000 - 10000, 0, 3));
    const int index = b.sim.AddRecording(r);
    if (!b.ok || index < 0 || quiro_catalog_store(kPort) != 0) {
        state.SkipWithError("no simulated instrument");
        return;
    }
    AllocChannelBuffer(0);
    AllocPositionBuffer();
    // Values into the buffers and the tick positions, as the instrument layer stores them.
    ImportSink sink;
    sink.value = [](int s, int ch, double v) { point[static_cast<std::size_t>(ch)][s] = v; };
    sink.row = [](int s, const std::string&) { ptx[s] = s; };
    for (auto _ : state) {
        const int result = quiro_mem_store(kPort, index, kPointCapacity, sink);
        if (result != 0) state.SkipWithError("transfer failed");
    }
    state.SetItemsProcessed(state.iterations() * kPointCapacity);
    FreeAllBuffers();
}
BENCHMARK(BM_QuiroMemoryTransfer30000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<std::string> Records() {
    std::vector<std::string> records;
    records.reserve(kPointCapacity);
    for (int i = 0; i < kPointCapacity; ++i) {
        // One record in a hundred over range, the rest spread over prefixes and decimals.
        const int mantissa = i % 100 == 0 ? 0x7FFFFF : (i * 7919) % 200000 - 100000;
        const int power = 3 * (i % 7) - 9;
        records.push_back(quiro::Hex8(quiro::JoinReading(mantissa, power, i % 5)));
    }
    return records;
}

// DecodeMesure as the transfer calls it: text, value, and the full scale when over range.
void BM_DecodeMesure30000(benchmark::State& state) {
    ResetRecords();
    const auto records = Records();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& rec : records) {
            double v = 0;
            DecodeMesure(rec, v, 0);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPointCapacity);
}
BENCHMARK(BM_DecodeMesure30000)->Unit(benchmark::kMillisecond);

// The pure decoder alone, from reading-format words.
void BM_DecodeRecordWords30000(benchmark::State& state) {
    std::vector<std::uint32_t> words;
    for (const std::string& rec : Records()) words.push_back(*quiro::ParseHex(rec));
    for (auto _ : state) {
        double sum = 0;
        for (std::uint32_t w : words) sum += quiro::DecodeRecord(w).value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPointCapacity);
}
BENCHMARK(BM_DecodeRecordWords30000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelta
