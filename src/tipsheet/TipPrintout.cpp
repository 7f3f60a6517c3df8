/*
 * Builds the text of the printed tip list: a header naming the draw one week after the current
 * draw, then one aligned line of numbers per present tip.
 */
#include "tipsheet/TipPrintout.h"

#include <cstdint>

#include "common/ConversionError.h"
#include "common/DateSerial.h"

namespace varo {
namespace {

// "%2d": at least two characters, blanks in front.
std::string rightAligned2(std::int32_t number) {
    std::string digits = std::to_string(number);
    // A one-digit number gets a leading blank, so 7 becomes " 7", while 12 stays as it is.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), ' ');
    return digits;
}

}  // namespace

std::string tipPrintoutText(const TipSheet& tips, double currentDrawDate) {
    const double nextDraw = currentDrawDate + 7;
    std::string text = "Morvelts Varo-Tipp für ";
    text += weekdayName(dayOfWeek(nextDraw));
    text += " " + formatShortDate2(nextDraw) + "\r\n";
    text += std::string(46, '~') + "\r\n";
    text += "\r\n";
    for (int tip = 1; tip <= kTipCount; ++tip) {
        if (!tips.present(tip)) continue;
        std::string line = rightAligned2(tip) + ". Tipp: ";
        for (int p = 1; p <= kCellsPerTip; ++p) {
            if (p > 1) line += "   ";
            // Each line is 10 characters for the "12. Tipp: " prefix, plus 6 × 2 for the numbers
            // and 5 × 3 for the gaps, which makes 37.
            line += rightAligned2(toInteger(tips.cell(tip, p)));
        }
        text += line + "\r\n";
    }
    return text;
}

}  // namespace varo
