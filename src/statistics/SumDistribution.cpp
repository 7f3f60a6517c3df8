/*
 * Builds a histogram of the sums of the six numbers, over the draws dated from a start day that
 * pass the weekday filter. It publishes one bar per sum from the smallest to the largest found,
 * with an automatic range and a caption of the draw count and the average sum.
 */
#include "statistics/SumDistribution.h"

#include <string>

#include "common/DateSerial.h"
#include "common/Numbers.h"

namespace varo {

SumDistribution countSumDistribution(const std::vector<DrawRecord>& draws, double startDate,
                                     WeekdayFilter filter) {
    SumDistribution result;
    for (const DrawRecord& draw : draws) {
        if (draw.Datum < startDate || !filter.passes(draw.Datum)) continue;
        const auto sum = static_cast<int>(sumOfSix(draw.Zahlen));
        // A sum beyond kLargestSum has no slot, so that draw is left out entirely, from the count
        // and from the average alike.
        if (sum > SumDistribution::kLargestSum) continue;
        ++result.counts[static_cast<std::size_t>(sum)];
        if (sum < result.smallest) result.smallest = sum;
        if (sum > result.largest) result.largest = sum;
        ++result.draws;
        result.sumTotal += sum;
    }
    return result;
}

void publishSumDistribution(const SumDistribution& distribution, StatSeries& series) {
    if (distribution.largest >= distribution.smallest) {
        // Sums in between that never occurred still get a bar of height 0, so the bars form one
        // unbroken run.
        for (int sum = distribution.smallest; sum <= distribution.largest; ++sum)
            series.addPoint(sum, distribution.counts[static_cast<std::size_t>(sum)]);
    }
    series.setAutomatic(true);
    // Three draws with sums 100, 101 and 102 give 303 / 3 = 101 as the average.
    const std::int64_t average =
        distribution.draws > 0
            ? roundHalfEven(static_cast<double>(distribution.sumTotal) / distribution.draws)
            : 0;
    series.setCaption("Quersummenverteilung     Ziehungen: " + std::to_string(distribution.draws) +
                      "    Quersumme: " + std::to_string(average));
}

}  // namespace varo
