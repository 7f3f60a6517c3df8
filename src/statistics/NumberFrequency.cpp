/*
 * Counts how often each number appears among the seven counted bytes of the draws dated from a
 * start day. It publishes the counts as bars, with a caption giving the draw count and the average
 * sum of the six numbers.
 */
#include "statistics/NumberFrequency.h"

#include <string>

#include "common/DateSerial.h"
#include "common/Numbers.h"

namespace varo {

NumberFrequency countNumberFrequency(const std::vector<DrawRecord>& draws, double startDate,
                                     const std::function<void(const DrawRecord&)>& onByte65) {
    NumberFrequency result;
    for (const DrawRecord& draw : draws) {
        if (draw.Datum < startDate) continue;
        // Bytes 1 to 7 are the six numbers and the bonus number; byte 8 is never counted.
        for (int i = 1; i <= 7; ++i) {
            const int number = draw.numberByte(i);
            // The callback fires once per byte 65, so a draw holding two of them is reported
            // twice; the size check below then skips the byte.
            if (number == 65 && onByte65) onByte65(draw);
            if (number < static_cast<int>(result.counts.size())) ++result.counts[number];
        }
        result.draws += 1.0;
        result.sumTotal += static_cast<double>(sumOfSix(draw.Zahlen));
    }
    return result;
}

void publishNumberFrequency(const NumberFrequency& frequency, StatSeries& series) {
    addBarsFromOne(series, frequency.counts, kHighestNumber);
    const std::int64_t average =
        frequency.draws > 0.0 ? roundHalfEven(frequency.sumTotal / frequency.draws) : 0;
    series.setCaption("Zahlenverteilung     Ziehungen: " +
                      std::to_string(static_cast<std::int64_t>(frequency.draws)) +
                      "    Quersumme: " + std::to_string(average));
}

}  // namespace varo
