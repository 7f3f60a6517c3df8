#pragma once

#include <cstdint>

#include "common/Controls.h"

namespace varo {

// The options one tip's search tests its candidates with, named. They start as the window's
// controls and go back into them whenever the search relaxes one, so the window shows what
// the search is using.
struct SearchOptions {
    bool limitOverlap = false;  // at most maxOverlap numbers shared with an earlier tip
    std::int32_t maxOverlap = 0;
    bool forcedPair = false;    // two consecutive numbers
    bool noRunOfThree = false;  // never three consecutive numbers
    std::int32_t sumFrom = 0;   // sum of the six numbers within sumFrom..sumTo
    std::int32_t sumTo = 0;
    bool limitLastDraw = false;  // at most maxLastDraw numbers of the last draw (bonus too)
    std::int32_t maxLastDraw = 0;
    bool limitDrawBefore = false;  // the same for the draw before
    std::int32_t maxDrawBefore = 0;
    bool historyTest = false;  // no past draw shares historyMatch numbers with the tip
    std::int32_t historyMatch = 0;

    static SearchOptions fromControls(const CheckBoxes& checkBox, const SpinBoxes& upDown) {
        return {
            .limitOverlap = checkBox[kLimitOverlapCheck],
            .maxOverlap = upDown[kMaxOverlapSpin].position,
            .forcedPair = checkBox[kForcedPairCheck],
            .noRunOfThree = checkBox[kNoRunOfThreeCheck],
            .sumFrom = upDown[kSumFromSpin].position,
            .sumTo = upDown[kSumToSpin].position,
            .limitLastDraw = checkBox[kLimitLastDrawCheck],
            .maxLastDraw = upDown[kMaxLastDrawSpin].position,
            .limitDrawBefore = checkBox[kLimitDrawBeforeCheck],
            .maxDrawBefore = upDown[kMaxDrawBeforeSpin].position,
            .historyTest = checkBox[kHistoryTestCheck],
            .historyMatch = upDown[kHistoryMatchSpin].position,
        };
    }

    // Writes back what the search may relax: the forced pair and the three limits.
    void storeRelaxed(CheckBoxes& checkBox, SpinBoxes& upDown) const {
        checkBox[kForcedPairCheck] = forcedPair;
        upDown[kMaxLastDrawSpin].setPosition(maxLastDraw);
        upDown[kMaxDrawBeforeSpin].setPosition(maxDrawBefore);
        upDown[kHistoryMatchSpin].setPosition(historyMatch);
    }
};

}  // namespace varo
