#include <benchmark/benchmark.h>

#include "BenchForm.h"
#include "evaluation/Komplettcheck.h"

namespace {

// The check that runs whenever a tip cell is left: twelve complete tips, in memory only.
void BM_Komplettcheck(benchmark::State& state) {
    varo::TipSheet tips;
    varo::CurrentDraw draw;
    const std::int32_t drawn[] = {0, 3, 17, 22, 28, 33, 41, 12, 0};
    for (std::size_t i = 0; i < 9; ++i)
        draw.Zahl[i] = drawn[i];
    for (int tip = 1; tip <= 12; ++tip)
        for (int p = 1; p <= 6; ++p)
            tips.setCell(tip, p, std::to_string((tip * 7 + p * 5) % 45 + 1));
    int wins = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(varo::Komplettcheck(tips, draw, [&wins] { ++wins; }));
    }
}
BENCHMARK(BM_Komplettcheck)->Unit(benchmark::kMicrosecond);

// "Tipps in DB suchen" over 3,300 draws with eight tips that no draw matches in six numbers:
// the search runs through the whole history without a hit.
void BM_HistorySearch(benchmark::State& state) {
    varo::bench::BenchForm bench(3300);
    for (int tip = 1; tip <= 8; ++tip)
        for (int p = 1; p <= 6; ++p)
            bench.form.Edit1Change(tip, p, std::to_string((tip * 7 + p * 5) % 45 + 1));
    bench.form.DateTimePicker2.date = bench.form.DateTimePicker2.minDate;
    for (auto _ : state) {
        bench.platform.ui.textAnswers = {"6"};
        bench.form.SpeedButton4Click();
    }
    if (!bench.platform.ui.messages.empty()) state.SkipWithError("a draw matched a tip");
}
BENCHMARK(BM_HistorySearch)->Unit(benchmark::kMillisecond);

}  // namespace
