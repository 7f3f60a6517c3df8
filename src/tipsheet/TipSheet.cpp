/*
 * Keeps every tip cell either empty or a number from 1 to kHighestNumber in plain digits. It also
 * toggles a tip's mark and clears the unmarked tips.
 */
#include "tipsheet/TipSheet.h"

#include "common/NumberText.h"
#include "common/Numbers.h"

namespace varo {

std::string normalizeCellText(std::string_view text) {
    const auto number = parseInteger(text);
    // Anything that is not a number in range becomes an empty cell, and a valid number is stored
    // as plain digits, such as "7".
    if (!number || *number < 1 || *number > kHighestNumber) return {};
    return std::to_string(*number);
}

void TipSheet::setCell(int tip, int position, std::string_view text) {
    // at() throws std::out_of_range for a position outside 1 to kCellsPerTip.
    row(tip).cells.at(static_cast<std::size_t>(position - 1)) = normalizeCellText(text);
}

const std::string& TipSheet::cell(int tip, int position) const {
    return row(tip).cells.at(static_cast<std::size_t>(position - 1));
}

void TipSheet::toggleMark(int tip) {
    TipRow& r = row(tip);
    r.labelColour =
        r.labelColour == TextColour::WindowText ? TextColour::Red : TextColour::WindowText;
}

// Clears the cells, hits and sum of every unmarked tip and leaves marked tips untouched.
void TipSheet::clearUnmarked() {
    for (int tip = 1; tip <= kTipCount; ++tip) {
        if (marked(tip)) continue;
        TipRow& r = row(tip);
        for (std::string& c : r.cells)
            c.clear();
        r.hits.clear();
        r.sum.clear();
    }
}

}  // namespace varo
