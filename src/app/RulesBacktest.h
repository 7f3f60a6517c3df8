#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/Controls.h"
#include "evaluation/Backtest.h"
#include "history/DrawRecord.h"

namespace varo {

// The generator's rules as the window has them set, to be tried against past draws.
struct RulesBacktestOptions {
    CheckBoxes checkBox = designCheckBoxes();
    SpinBoxes upDown = designSpinBoxes();
    double statisticsStart = 0.0;  // DateTimePicker2
    std::uint32_t seed = 0;        // with each draw's date, the random state of its run
    int draws = 520;               // the last this many draws are tried
    unsigned threads = 2;
    // Called with each tried draw and the tips made for it, on the worker's own thread.
    std::function<void(const DrawRecord& draw, const std::vector<TipNumbers>& tips)> onTrial;
};

// Called after each tried draw with the number done and the number to do; false cancels.
using BacktestProgress = std::function<bool(int done, int total)>;

class SettingsStore;

// The rules as a settings store holds them: the options, the spin boxes and the statistics
// start date, read as the window reads them at its start. The store is only read.
RulesBacktestOptions rulesFromSettings(SettingsStore& store);

// For each of the last `draws` draws: the generator runs as "Tipps berechnen" runs it, with
// the options given and an empty tip sheet, on a copy of the history that ends before that
// draw (it never sees the draw or a later one), from the random state seed + the draw's day
// serial; the tips it makes are counted against that draw. The history given is not written;
// the runs work on copies in a temporary folder of their own. Nothing when cancelled.
std::optional<BacktestReport> backtestRules(const std::vector<DrawRecord>& history,
                                            const RulesBacktestOptions& options,
                                            const BacktestProgress& progress = {});

}  // namespace varo
