// The spreadsheet export and the text printout of a full recording: 30000 points of four
// channels. For scale, Python's xlsxwriter writing the same cells (the time it reports for
// making and closing the workbook, the interpreter's start and the reading of the cells left
// out), in its default mode and in its constant-memory mode, the one KELTA uses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "bench/bench_program.h"
#include "display/screen.h"
#include "display/windows.h"
#include "files/export.h"
#include "files/printing.h"
#include "lang/translations.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

// The program member is constructed before this body runs, so StartUp has already run when the
// channels are given ports and their windows rebuilt. Even channels get measType 0 and odd
// channels get 1.
struct FullRecording {
    FullRecording() {
        for (int ch = 0; ch < kChannels; ++ch) {
            Mesure[static_cast<std::size_t>(ch)].port = ch + 1;
            Mesure[static_cast<std::size_t>(ch)].measType = ch % 2;
        }
        RebuildChannelWindows();
        char row[96];
        std::vector<std::string> rows;
        for (int i = 0; i < kPointCapacity; ++i) {
            const int s = 36000 + i;
            // s counts seconds from 36000, so row 0 is "    1 15-12-2026 10:00:00 " and row 3600
            // shows 11:00:00. The hour wraps through % 24.
            std::snprintf(row, sizeof row, "%5d 15-12-2026 %02d:%02d:%02d ", i + 1, s / 3600 % 24, s / 60 % 60, s % 60);
            std::string r = row;
            for (int ch = 0; ch < kChannels; ++ch) {
                const double v = std::sin(i * 0.01) * (ch + 1);
                // Channel 2's column carries an 'm' after the number, while its buffer holds a
                // thousandth of the printed value.
                std::snprintf(row, sizeof row, "%+7.4f%c   ", v, ch == 2 ? 'm' : ' ');
                r += row;
                point[static_cast<std::size_t>(ch)][i] = ch == 2 ? v * 1e-3 : v;
            }
            ptx[i] = i;
            rows.push_back(std::move(r));
        }
        // All kPointCapacity rows go into the first window's data list in one call.
        AppendDataRows(0, std::move(rows));
        Acq.nbPoints = kPointCapacity;
        pas_x = kPointCapacity;
        // This lets the list lay itself out before any timing starts.
        ui::ProcessSystemEvents();
    }
    std::string File(const char* name) const { return program.File(name); }

    bench::StartedProgram program;
};

void BM_ExportWorkbook(benchmark::State& state) {
    FullRecording r;
    const std::string path = r.File("full.xlsx");
    for (auto _ : state)
        if (!ExportWorkbook(path)) state.SkipWithError("not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    // One title row plus one row per point, with seven cells each: number, date, time and the four
    // channels.
    state.counters["cells"] = (kPointCapacity + 1) * 7.0;
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cells KELTA's export writes, as UTF-8 in a tab-separated file.
void WriteSameCells(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // The header literal is CP1252 text, converted to UTF-8 like the channel titles.
    out << Utf8FromCp1252("N\xB0") << '\t' << tr::T(tr::date) << '\t' << tr::T(tr::heure);
    for (int ch = 0; ch < kChannels; ++ch) out << '\t' << Utf8FromCp1252(ChannelColumnTitle(ch));
    out << '\n';
    std::vector<std::string> rows;
    ui::GetListLabels(Info[0].panel, uir::DATA_LIST, Acq.nbPoints, rows);
    for (int i = 0; i < Acq.nbPoints; ++i) {
        const std::string& row = rows[static_cast<std::size_t>(i)];
        // The row layout puts the number and a space in characters 0 to 5, the date in 6 to 15, a
        // space, and the time in 17 to 24.
        out << i + 1 << '\t' << row.substr(6, 10) << '\t' << row.substr(17, 8);
        // Values come from the buffers rather than the row text, so channel 2 is written at its
        // stored scale.
        for (int ch = 0; ch < kChannels; ++ch) out << '\t' << SheetValueText(point[static_cast<std::size_t>(ch)][i]);
        out << '\n';
    }
}

void PythonSameCells(benchmark::State& state, const char* mode) {
    FullRecording r;
    const std::string cells = r.File("cells.tsv"), book = r.File("python.xlsx"), seconds = r.File("seconds");
    WriteSameCells(cells);
    // The script's standard output, which is the seconds it reports, is redirected into the
    // seconds file and read back after each run.
    const std::string command = "/usr/bin/python3 '" KELTA_SOURCE_DIR "/bench/xlsxwriter_same_cells.py' '" + cells + "' '" +
                                book + "' " + mode + " > '" + seconds + "'";
    for (auto _ : state) {
        // A nonzero exit skips the benchmark and stops the loop, so no time is set from a missing
        // figure.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("python3 with xlsxwriter failed (Debian python3-xlsxwriter)");
            break;
        }
        std::string text;
        ReadWholeFile(seconds, text);
        // With manual time, the iteration counts the script's own figure, not the wall time of
        // std::system.
        state.SetIterationTime(std::atof(text.c_str()));
    }
    // The size is recorded only when a workbook was written, since a failed run may leave none.
    if (FileExists(book)) state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(book));
}
void BM_PythonXlsxwriterSameCells(benchmark::State& state) { PythonSameCells(state, "default"); }
void BM_PythonXlsxwriterSameCellsConstantMemory(benchmark::State& state) { PythonSameCells(state, "constant_memory"); }
BENCHMARK(BM_PythonXlsxwriterSameCells)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PythonXlsxwriterSameCellsConstantMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The data window's text printout, 30000 rows, into a PDF file.
void BM_PrintTextToPdf(benchmark::State& state) {
    FullRecording r;
    const std::string path = r.File("rows.pdf");
    for (auto _ : state)
        if (PrintTextToPdf(PrintTextOfRecording(), path) != kPrintDone) state.SkipWithError("not printed");
    // The page count is read from the last print job, which is the final iteration's.
    state.counters["pages"] = LastPrintJob().pages;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PrintTextToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelta
