/*
 * Benchmarks the varo-draws import command over a generated CSV. drawsCsv builds a header line and
 * one semicolon-separated line per weekly draw. importOnce runs the import with a fixed today into
 * a given data folder and returns the command's exit code. One benchmark deletes the history file
 * with timing paused, so each timed import starts from an empty folder. The other imports once
 * before timing, so each timed import finds every draw already stored.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/DrawsCommands.h"
#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace {

// A spreadsheet's CSV of this many weekly draws, the last in 1962.
std::string drawsCsv(int count) {
    std::vector<varo::DrawRecord> draws = varo::test::weeklyDraws(count, 5);
    std::string text = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n";
    for (varo::DrawRecord& record : draws) {
        // Moving every date back by 7 × count days keeps the weekly spacing; for count 3300 that
        // is 23,100 days.
        record.Datum -= 7.0 * count;
        text += varo::formatShortDate(record.Datum);
        // Each of the six numbers becomes its own field, and the Zusatzzahl closes the line,
        // giving the header's eight columns.
        for (const std::uint8_t n : record.Zahlen)
            text += ';' + std::to_string(n);
        text += ';' + std::to_string(record.Zusatzzahl) + '\n';
    }
    return text;
}

int importOnce(const std::string& file, const std::string& folder) {
    std::ostringstream out, err;
    return varo::cli::runDraws({"import", file, "--data", folder}, "",
                               varo::dateFromCivil(2022, 11, 30), out, err);
}

// varo-draws import of a CSV into an empty data folder: read, planned, merged, written and
// flushed to disk.
void BM_DrawsImportIntoEmptyFolder(benchmark::State& state) {
    const varo::test::TempDir files;
    const std::string csv = drawsCsv(static_cast<int>(state.range(0)));
    files.writeFile("draws.csv", std::vector<unsigned char>(csv.begin(), csv.end()));
    const std::string file = files.path() + "draws.csv";
    const varo::test::TempDir data;
    for (auto _ : state) {
        state.PauseTiming();
        // Deleted with timing paused, so only the import is measured and each timed run finds no
        // history file in the data folder.
        std::filesystem::remove(data.path() + varo::kZahlenFile);
        state.ResumeTiming();
        // A nonzero exit code marks the benchmark as failed rather than timing a run that did
        // nothing.
        if (importOnce(file, data.path()) != 0) state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawsImportIntoEmptyFolder)->Arg(3300)->Arg(50000)->Unit(benchmark::kMillisecond);

// The same file again: every draw is stored already, nothing is written.
void BM_DrawsImportAllStored(benchmark::State& state) {
    const varo::test::TempDir files;
    const varo::test::TempDir data;
    const std::string csv = drawsCsv(static_cast<int>(state.range(0)));
    files.writeFile("draws.csv", std::vector<unsigned char>(csv.begin(), csv.end()));
    const std::string file = files.path() + "draws.csv";
    // This untimed first import fills the data folder, so the timed imports below find every draw
    // already stored.
    if (importOnce(file, data.path()) != 0) state.SkipWithError("import failed");
    for (auto _ : state) {
        if (importOnce(file, data.path()) != 0) state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawsImportAllStored)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
