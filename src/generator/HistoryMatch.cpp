#include "generator/HistoryMatch.h"

#include <bit>
#include <string>

#include "evaluation/Zettelcheck.h"

namespace varo {
namespace {

// The draw's numbers as a bit mask when each is in 1..63 and none repeats, else 0.
std::uint64_t numberMask(const DrawRecord& draw) {
    std::uint64_t mask = 0;
    for (std::uint8_t number : draw.Zahlen) {
        const std::uint64_t bit = std::uint64_t{1} << (number & 63);
        if (number < 1 || number > 63 || (mask & bit)) return 0;
        mask |= bit;
    }
    return mask;
}

int countPairs(const TipNumbers& tip, const DrawRecord& draw) {
    int hits = 0;
    for (std::uint8_t drawn : draw.Zahlen)
        for (std::int32_t number : tip)
            hits += number == drawn;
    return hits;
}

// The comparison runs for every candidate that reaches the history test, over the whole
// history: on processors that have it, popcount is one instruction instead of a library call.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("popcnt", "default")))
#endif
HistoryMatch::Outcome
compareDraws(const std::vector<DrawRecord>& draws, const std::vector<std::uint64_t>& masks,
             const TipNumbers& tip, double startDate, int atLeast) {
    const std::uint64_t bits = tipBits(tip);
    HistoryMatch::Outcome outcome;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const DrawRecord& draw = draws[i];
        if (draw.Datum < startDate) continue;
        outcome.last = i;
        const int hits = bits && masks[i] ? std::popcount(bits & masks[i]) : countPairs(tip, draw);
        if (hits >= atLeast) {
            outcome.noMatch = false;
            break;
        }
    }
    return outcome;
}

}  // namespace

HistoryMatch::HistoryMatch(std::vector<DrawRecord> draws) : draws_(std::move(draws)) {
    masks_.reserve(draws_.size());
    for (const DrawRecord& draw : draws_)
        masks_.push_back(numberMask(draw));
}

bool HistoryMatch::noMatch(const TipNumbers& tip, double startDate, int atLeast,
                           CurrentDraw& current) const {
    const Outcome outcome = compare(tip, startDate, atLeast);
    leaveBehind(outcome, tip, current);
    return outcome.noMatch;
}

HistoryMatch::Outcome HistoryMatch::compare(const TipNumbers& tip, double startDate,
                                            int atLeast) const {
    return compareDraws(draws_, masks_, tip, startDate, atLeast);
}

void HistoryMatch::leaveBehind(const Outcome& outcome, const TipNumbers& tip,
                               CurrentDraw& current) const {
    if (outcome.last < draws_.size()) {
        const DrawRecord* last = &draws_[outcome.last];
        // The register ends as the text-based test leaves it after its last comparison.
        current.Datum1 = last->Datum;
        current.loadNumbers(*last);
        const std::array<std::string, 6> texts = {std::to_string(tip[0]), std::to_string(tip[1]),
                                                  std::to_string(tip[2]), std::to_string(tip[3]),
                                                  std::to_string(tip[4]), std::to_string(tip[5])};
        Zettelcheck(current, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]});
    }
}

}  // namespace varo
