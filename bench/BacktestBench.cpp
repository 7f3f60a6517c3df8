#include <benchmark/benchmark.h>

#include "BenchForm.h"

namespace {

using namespace varo::bench;

// The sheet's twelve tips against 3,300 draws.
void BM_TipsReport(benchmark::State& state) {
    BenchForm bench(3300);
    bench.form.Label28Click();
    bench.form.DateTimePicker2.date = bench.form.DateTimePicker2.minDate;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.form.tipsReport());
}
BENCHMARK(BM_TipsReport)->Unit(benchmark::kMillisecond);

// The design rules against the last 520 of 3,300 draws: 520 runs of the generator.
void BM_RulesReport(benchmark::State& state) {
    BenchForm bench(3300);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.form.rulesReport(520, 1, {}));
}
BENCHMARK(BM_RulesReport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
