#pragma once

#include <string>

#include "FuzzInput.h"
#include "tipsheet/TipSheet.h"

namespace varo::fuzz {

// What a tip cell may hold after its validation: nothing, or a number of the bet in plain
// decimal form.
inline void checkCellText(const std::string& cell) {
    if (cell.empty()) return;
    FUZZ_CHECK(cell.size() <= 2 && cell[0] >= '1' && cell[0] <= '9');
    int value = 0;
    for (char c : cell) {
        FUZZ_CHECK(c >= '0' && c <= '9');
        value = value * 10 + (c - '0');
    }
    FUZZ_CHECK(value >= 1 && value <= 45);
}

inline void checkSheet(const TipSheet& tips) {
    for (int tip = 1; tip <= kTipCount; ++tip)
        for (int p = 1; p <= kCellsPerTip; ++p)
            checkCellText(tips.cell(tip, p));
}

inline bool sameCells(const TipSheet& a, const TipSheet& b) {
    for (int tip = 1; tip <= kTipCount; ++tip)
        for (int p = 1; p <= kCellsPerTip; ++p)
            if (a.cell(tip, p) != b.cell(tip, p)) return false;
    return true;
}

}  // namespace varo::fuzz
