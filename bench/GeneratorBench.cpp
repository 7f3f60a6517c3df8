#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "BenchForm.h"
#include "generator/RandomSource.h"
#include "history/DrawHistoryFile.h"

namespace {

using namespace varo::bench;

// (a) "Tipps berechnen" with the design options: twelve tips.
void BM_DefaultRun(benchmark::State& state) {
    BenchForm bench(3300);
    for (auto _ : state) {
        bench.form.Label28Click();
        benchmark::DoNotOptimize(bench.form.GeneratedTips.data());
    }
}
BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMillisecond);

// (b) The largest budget, 10 million drawn numbers, with a history test no candidate passes
// (no past draw may share 3 numbers): the run uses up the whole budget on tip 1.
void BM_ExhaustedRun(benchmark::State& state) {
    BenchForm bench(3300);
    bench.form.upDown[varo::kRunLimitSpin].setPosition(10000);
    bench.form.UpDown7Changing();
    bench.form.upDown[varo::kHistoryMatchSpin].setPosition(3);
    for (auto _ : state) {
        bench.form.Label28Click();
        if (bench.form.statusPanels[1] != "Ändern Sie die Parameter um 12 Tipps zuberechnen")
            state.SkipWithError("the run found a tip");
    }
}
BENCHMARK(BM_ExhaustedRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// With the hardware popcount where there is one, as the program's history test has it.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
bool sharesThree(std::uint64_t tip, const std::vector<std::uint64_t>& masks) {
    for (std::uint64_t mask : masks)
        if (std::popcount(tip & mask) >= 3) return true;
    return false;
}

// The floor for (b): the same work as a plain loop. Ten million numbers drawn from a pool of
// 501 places; a candidate of six different numbers is sorted and given the design options'
// tests (one pair, no three in a row, sum 100..180, nothing of the last two draws; the pair
// is given up at half the budget), then the history test with 64-bit masks over the draws,
// stopping at the first draw sharing 3 numbers. No candidate passes, as in (b). The ratio of
// (b) to this is the price of the window's run.
void BM_ExhaustedRunMaskReference(benchmark::State& state) {
    const std::vector<varo::DrawRecord> draws =
        varo::DrawHistoryFile(writeBenchHistory(3300)).scan();
    std::vector<std::uint64_t> masks;
    for (const varo::DrawRecord& d : draws) {
        std::uint64_t mask = 0;
        for (std::uint8_t n : d.Zahlen)
            mask |= std::uint64_t{1} << n;
        masks.push_back(mask);
    }
    const auto withBonus = [](const varo::DrawRecord& d) {
        std::uint64_t mask = std::uint64_t{1} << d.Zusatzzahl;
        for (std::uint8_t n : d.Zahlen)
            mask |= std::uint64_t{1} << n;
        return mask;
    };
    const std::uint64_t lastTwo = withBonus(draws.back()) | withBonus(draws[draws.size() - 2]);
    std::int32_t pool[501];
    for (int i = 0; i < 501; ++i)
        pool[i] = i % 45 + 1;
    for (auto _ : state) {
        varo::RandomSource random;
        random.setState(4711);
        std::int32_t candidate[6] = {};
        int p = 0;
        int accepted = 0;
        bool forcedPair = true;
        for (std::int32_t run = 1; run <= 10000000; ++run) {
            if (run == 5000000) forcedPair = false;
            candidate[p] = pool[random.nextBelow(501) % 501];
            if (std::find(candidate, candidate + p, candidate[p]) != candidate + p) continue;
            if (++p < 6) continue;
            p = 0;
            std::sort(candidate, candidate + 6);
            std::int32_t sum = 0;
            std::uint64_t tip = 0;
            bool pair = false;
            bool three = false;
            for (int i = 0; i < 6; ++i) {
                sum += candidate[i];
                tip |= std::uint64_t{1} << candidate[i];
                if (i >= 1 && candidate[i - 1] + 1 == candidate[i]) pair = true;
                if (i >= 2 && candidate[i - 2] + 2 == candidate[i] &&
                    candidate[i - 1] + 1 == candidate[i])
                    three = true;
            }
            if ((forcedPair && !pair) || three || sum < 100 || sum > 180 || (tip & lastTwo))
                continue;
            accepted += !sharesThree(tip, masks);
        }
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_ExhaustedRunMaskReference)->Unit(benchmark::kMillisecond)->Iterations(3);

// (c) A run from a fixed lucky number, as the lucky-number start sets it.
void BM_LuckyNumberRun(benchmark::State& state) {
    BenchForm bench(3300);
    for (auto _ : state) {
        bench.form.random.setState(4711);
        bench.form.Label28Click();
        benchmark::DoNotOptimize(bench.form.GeneratedTips.data());
    }
}
BENCHMARK(BM_LuckyNumberRun)->Unit(benchmark::kMillisecond);

}  // namespace
