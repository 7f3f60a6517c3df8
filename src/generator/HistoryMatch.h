#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "evaluation/CurrentDraw.h"
#include "history/DrawRecord.h"

namespace varo {

using TipNumbers = std::array<std::int32_t, 6>;

// The tip's numbers as bits when they are six different numbers from 1 to `highest` (at most
// 63), else 0: the fast tests compare such tips by their bits.
inline std::uint64_t tipBits(const TipNumbers& tip, int highest = 63) {
    std::uint64_t bits = 0;
    for (std::int32_t n : tip) {
        if (n < 1 || n > highest || (bits >> n & 1)) return 0;
        bits |= std::uint64_t{1} << n;
    }
    return bits;
}

// Whether some past draw shares at least N numbers with a tip, over a copy of the history in
// memory. Draws whose six numbers differ and lie in 1..63 are compared as bit masks; others
// (a 0, a number twice, a damaged byte) are counted pair by pair exactly as the hit count
// does, so the answer is always that of the hit count.
class HistoryMatch {
  public:
    explicit HistoryMatch(std::vector<DrawRecord> draws);

    // True when no draw dated on or after startDate holds `atLeast` or more of the tip's
    // numbers among its six numbers (the bonus number does not count). Stops at the first
    // draw that does. Leaves in `current` what the text-based hit count leaves: Zahl and
    // Datum1 of the last draw compared and the hit count's results against it.
    bool noMatch(const TipNumbers& tip, double startDate, int atLeast, CurrentDraw& current) const;

    // noMatch in two halves, for a caller that tests many tips and needs only the last one's
    // effect on the current draw: the comparison, and what it leaves behind.
    struct Outcome {
        bool noMatch = true;
        std::size_t last = kNone;  // the last draw compared; kNone when none was
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    };
    Outcome compare(const TipNumbers& tip, double startDate, int atLeast) const;
    void leaveBehind(const Outcome& outcome, const TipNumbers& tip, CurrentDraw& current) const;

  private:
    std::vector<DrawRecord> draws_;
    // Bits of each draw's six numbers; 0 when the draw needs the slow count.
    std::vector<std::uint64_t> masks_;
};

}  // namespace varo
