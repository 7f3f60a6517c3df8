// "Auswertung": how the tips and the rules would have done, beside pure chance.
#include "app/TForm1.h"
#include "common/NumberText.h"

namespace varo {

// Reads the tip sheet into numbers and backtests those tips against the scanned history, counted
// from the statistics start date.
BacktestReport TForm1::tipsReport() {
    std::vector<TipNumbers> sheet;
    for (int k = 1; k <= kTipCount; ++k) {
        TipNumbers tip{};
        // Sheet rows and positions are 1-based, hence p - 1. A cell that does not parse as an
        // integer counts as 0, so blank or mistyped cells still give a full row.
        for (int p = 1; p <= kCellsPerTip; ++p)
            tip[static_cast<std::size_t>(p - 1)] = parseInteger(tips.cell(k, p)).value_or(0);
        sheet.push_back(tip);
    }
    return backtestTips(sheet, history().scan(), DateTimePicker2.date);
}

std::optional<BacktestReport> TForm1::rulesReport(int draws, std::uint32_t seed,
                                                  const BacktestProgress& progress) {
    // The rules are the current check boxes and spin positions; the seed and draw count come from
    // the caller.
    RulesBacktestOptions options;
    options.checkBox = checkBox;
    options.upDown = upDown;
    options.statisticsStart = DateTimePicker2.date;
    options.seed = seed;
    options.draws = draws;
    return backtestRules(history().scan(), options, progress);
}

}  // namespace varo
