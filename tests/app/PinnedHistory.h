#pragma once

#include <vector>

#include "support/HistoryFixture.h"

namespace varo::test {

// A short history whose results are pinned value by value: five Sunday draws and a
// Wednesday draw, with runs of two to four consecutive numbers, numbers drawn only as a
// bonus number, and numbers never drawn.
inline std::vector<DrawRecord> pinnedHistory() {
    constexpr double kSunday = 22933.0;  // 14.10.1962
    return {
        draw(kSunday, {1, 2, 3, 4, 20, 33, 7, 0}),
        draw(kSunday + 7, {5, 6, 7, 19, 40, 41, 2, 0}),
        draw(kSunday + 10, {1, 2, 3, 10, 11, 12, 45, 0}),  // a Wednesday
        draw(kSunday + 14, {2, 3, 4, 5, 30, 44, 1, 0}),
        draw(kSunday + 21, {9, 17, 25, 33, 41, 45, 10, 0}),
        draw(kSunday + 28, {8, 9, 10, 26, 27, 45, 18, 0}),
    };
}

}  // namespace varo::test
