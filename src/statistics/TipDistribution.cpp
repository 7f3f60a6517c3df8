/*
 * Counts the numbers written on the tip sheet and publishes them as 45 bars with a fixed range and
 * a fixed caption.
 */
#include "statistics/TipDistribution.h"

#include "common/NumberText.h"

namespace varo {

TipDistribution countTipDistribution(const TipSheet& tips) {
    TipDistribution result;
    for (int tip = 1; tip <= kTipCount; ++tip) {
        for (int position = 1; position <= kCellsPerTip; ++position) {
            const auto number = parseInteger(tips.cell(tip, position));
            // The first empty or non-numeric cell ends the count at once, so numbers in any later
            // cell, even in later tips, are not counted.
            if (!number) return result;
            if (*number >= 1 && *number <= kHighestNumber)
                ++result.counts[static_cast<std::size_t>(*number)];
        }
    }
    return result;
}

void publishTipDistribution(const TipDistribution& distribution, StatSeries& series) {
    addBarsFromOne(series, distribution.counts, kHighestNumber);
    series.setCaption("Zahlenverteilung des Tippes");
}

}  // namespace varo
