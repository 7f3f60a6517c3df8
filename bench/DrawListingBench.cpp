#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "history/DrawHistoryFile.h"
#include "history/DrawListing.h"
#include "support/HistoryFixture.h"

namespace {

// What opening the list of stored draws costs beside the window: the history read, the rows
// built, one screen of texts and a date searched.
void BM_DrawListingOpen(benchmark::State& state) {
    const varo::DrawHistoryFile file(
        varo::bench::writeBenchHistory(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const varo::DrawListing listing(file.scan());
        std::size_t characters = 0;
        for (std::size_t row = 0; row < 30 && row < listing.rowCount(); ++row)
            for (int column = 0; column < varo::DrawListing::kColumnCount; ++column)
                characters += listing.text(row, column).size();
        benchmark::DoNotOptimize(characters);
        benchmark::DoNotOptimize(listing.rowNearest(30000.0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawListingOpen)->Arg(3300)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The most rows a history of this size makes: every other week missing, a gap row each.
void BM_DrawListingEveryOtherWeekMissing(benchmark::State& state) {
    std::vector<varo::DrawRecord> draws = varo::test::weeklyDraws(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < draws.size(); ++i)
        draws[i].Datum = 22933.0 + 14.0 * static_cast<double>(i);
    for (auto _ : state) {
        const varo::DrawListing listing(draws);
        benchmark::DoNotOptimize(listing.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawListingEveryOtherWeekMissing)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
