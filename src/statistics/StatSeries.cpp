/*
 * Holds the chart's bar points and value axis, keeping the rule that the stored minimum never
 * exceeds the stored maximum. addBarsFromOne fills a series from a count table and then sets
 * either a fixed or an automatic range.
 */
#include "statistics/StatSeries.h"

#include <algorithm>

namespace varo {

double StatSeries::yValue(int index) const {
    if (index < 0 || index >= count()) return 0.0;
    return points_[static_cast<std::size_t>(index)].y;
}

bool StatSeries::setMinimum(double value) {
    // A refused value leaves minimum_ as it was.
    if (value > maximum_) return false;
    minimum_ = value;
    return true;
}

bool StatSeries::setMaximum(double value) {
    if (value < minimum_) return false;
    maximum_ = value;
    return true;
}

double StatSeries::minimum() const {
    // In automatic mode the stored bounds are kept but not reported.
    return automatic_ ? 0.0 : minimum_;
}

double StatSeries::maximum() const {
    if (!automatic_) return maximum_;
    double largest = 0.0;
    for (const StatPoint& p : points_)
        largest = std::max(largest, p.y);
    return largest;
}

void StatSeries::setFixedRange(double lowest, double highest) {
    // With a previous range of 50..80 and a new one of 5..20, setMaximum(20) alone would be
    // refused because 20 is below 50. Setting the minimum to 0 first lets the maximum through, and
    // then 5 fits.
    setMinimum(0.0);
    setMaximum(highest);
    setMinimum(lowest);
    automatic_ = false;
}

void addBarsFromOne(StatSeries& series, const NumberCounts& table, int count, bool fixedRange) {
    // The extremes start from table[1] rather than 0, so a table whose counts are all above zero
    // keeps its real smallest count as the minimum.
    int lowest = table[1];
    int highest = table[1];
    for (int x = 1; x <= count && x < static_cast<int>(table.size()); ++x) {
        const int y = table[static_cast<std::size_t>(x)];
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        series.addPoint(x, y);
    }
    if (fixedRange)
        series.setFixedRange(lowest, highest);
    else
        series.setAutomatic(true);
}

}  // namespace varo
