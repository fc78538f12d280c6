// The recording's journal: what each reading tick pays for it (the point's line formatted and
// written to the journal file, four channels), with the live stream to a file as well; and the
// recovery of a full journal at start-up (30000 points of four channels read, written as a
// recording file and shown: the windows, the data list and the curves rebuilt and drawn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "acquisition/records.h"
#include "bench/bench_program.h"
#include "display/windows.h"
#include "files/journal.h"
#include "files/live_stream.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace kelta {
namespace {

// Point i's row as the recording lists it: number, date, time and four reading columns.
std::string Row(int i) {
    const int s = 36000 + i;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%5d 15-12-2026 %02d:%02d:%02d ", i + 1, s / 3600 % 24, s / 60 % 60, s % 60);
    std::string r = buf;
    for (int ch = 0; ch < kChannels; ++ch) {
        std::snprintf(buf, sizeof buf, "%+7.4f%c   ", std::sin(i * 0.01) * (ch + 1), ch == 2 ? 'm' : ' ');
        r += buf;
    }
    return r;
}

double Value(int i, int ch) { return std::sin(i * 0.01) * (ch + 1) * (ch == 2 ? 1e-3 : 1.0) + 1e-9 * i; }

struct FourChannels {
    FourChannels() {
        for (int ch = 0; ch < kChannels; ++ch) Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
        RebuildChannelWindows();
        for (int i = 0; i < kPointCapacity; ++i) {
            ptx[i] = i;
            for (int ch = 0; ch < kChannels; ++ch) point[static_cast<std::size_t>(ch)][i] = Value(i, ch);
        }
        for (int i = 0; i < 1000; ++i) rows[i] = Row(i);
    }
    ~FourChannels() { MarkPointsDiscarded(); }
    bench::StartedProgram program;
    std::string rows[1000];
};

// One tick's share: the point marked unsaved and its line written, as the point-stored hook does.
void Ticks(benchmark::State& state, bool stream) {
    FourChannels r;
    if (stream && !OpenLiveStream(r.program.File("live.tsv"))) state.SkipWithError("no stream");
    MarkPointsUnsaved();
    JournalPoint(0, r.rows[0]);
    if (stream) StreamPoint(0, r.rows[0]);
    int n = 1;
    for (auto _ : state) {
        MarkPointsUnsaved();
        JournalPoint(n, r.rows[n % 1000]);
        if (stream) StreamPoint(n, r.rows[n % 1000]);
        if (++n == kPointCapacity) {  // a full journal: the next recording begins a new one
            state.PauseTiming();
            JournalPoint(0, r.rows[0]);
            if (stream) StreamPoint(0, r.rows[0]);
            n = 1;
            state.ResumeTiming();
        }
    }
    if (JournalPath().empty()) state.SkipWithError("no journal written");
    CloseLiveStream();
}
void BM_JournalPerTick(benchmark::State& state) { Ticks(state, false); }
void BM_JournalAndStreamPerTick(benchmark::State& state) { Ticks(state, true); }
BENCHMARK(BM_JournalPerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_JournalAndStreamPerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A full journal of four channels, as the writer leaves it: values of 17 significant digits.
std::string FullJournal() {
    RecordingData setUp;
    setUp.startDay = 15, setUp.startMonth = 12, setUp.startYear = 2026, setUp.startSecond = 36000;
    for (int ch = 0; ch < kChannels; ++ch) setUp.channels[static_cast<std::size_t>(ch)].port = ch + 1;
    std::string journal = JournalHeader(setUp);
    const std::array<bool, kChannels> connected = {true, true, true, true};
    for (int i = 0; i < kPointCapacity; ++i) {
        std::array<double, kChannels> v{};
        for (int ch = 0; ch < kChannels; ++ch) v[static_cast<std::size_t>(ch)] = Value(i, ch);
        AppendJournalLine(journal, i, v, connected, Row(i));
    }
    return journal;
}

// Reading it alone, for scale.
void BM_ParseFullJournal(benchmark::State& state) {
    const std::string journal = FullJournal();
    for (auto _ : state) {
        RecordingData d;
        int dropped = 0;
        if (!ParseJournal(journal, d, dropped) || d.nbPoints != kPointCapacity) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_ParseFullJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up recovery of a full journal, Yes answered, up to the windows drawn on screen.
void BM_RecoverFullJournal(benchmark::State& state) {
    FourChannels r;
    const std::string journal = FullJournal();
    const std::string path = r.program.File("kelta.journal");
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& name : ListDirectory(r.program.home))
            if (name.rfind("recovered-", 0) == 0) DeleteFile(r.program.File(name.c_str()));
        if (!WriteFileAtomically(path, journal)) state.SkipWithError("journal not written");
        r.program.responder->Clear();
        r.program.responder->PushButton(1);
        state.ResumeTiming();
        if (RecoverJournals(true) != 1) state.SkipWithError("not recovered");
        ui::ProcessSystemEvents();  // the list and the graphs are painted here
    }
    state.counters["points"] = Acq.nbPoints;
    state.counters["journal_MiB"] = static_cast<double>(journal.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RecoverFullJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelta
