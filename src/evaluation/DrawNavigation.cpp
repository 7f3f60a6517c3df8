#include "evaluation/DrawNavigation.h"

#include <algorithm>

namespace varo {

std::optional<std::size_t> drawOnOrAfter(const std::vector<DrawRecord>& records, double day) {
    if (records.empty()) return std::nullopt;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Datum >= day) return i;
    return records.size() - 1;
}

// Both steps remember the records they have stopped on, so a step that comes back to one
// ends there: the work is bounded by the number of records, whatever Position held.

std::optional<StepResult> stepBack(const std::vector<DrawRecord>& records, std::int32_t position,
                                   const ExcludedDay& excluded) {
    if (records.empty()) return std::nullopt;
    const auto last = static_cast<std::int64_t>(records.size()) - 1;
    std::vector<bool> seen(records.size());
    std::int64_t at = position;
    while (true) {
        at = std::max<std::int64_t>(at - 1, 0);
        if (at > last) {
            // A Position beyond the end reads up to the last record and keeps its value. Every
            // position down to the last record reads that same record, so an excluded one is
            // passed in one go.
            if (!excluded(records[static_cast<std::size_t>(last)].Datum))
                return StepResult{static_cast<std::size_t>(last), static_cast<std::int32_t>(at)};
            at = last + 1;
            continue;
        }
        const auto index = static_cast<std::size_t>(at);
        const bool repeated = seen[index];
        seen[index] = true;
        if (!excluded(records[index].Datum) || repeated)
            return StepResult{index, static_cast<std::int32_t>(at)};
        if (at < 1) ++at;
    }
}

std::optional<StepResult> stepForward(const std::vector<DrawRecord>& records, std::int32_t position,
                                      const ExcludedDay& excluded) {
    if (records.empty()) return std::nullopt;
    const auto last = static_cast<std::int64_t>(records.size()) - 1;
    std::vector<bool> seen(records.size());
    std::int64_t at = position;
    while (true) {
        const std::int64_t wanted = at + 1;
        // Reading stops at the wanted record or at the end of the file.
        at = wanted >= 0 && wanted <= last ? wanted : last;
        const auto index = static_cast<std::size_t>(at);
        const bool repeated = seen[index];
        seen[index] = true;
        if (!excluded(records[index].Datum) || repeated)
            return StepResult{index, static_cast<std::int32_t>(at)};
        if (at == last) at -= 2;
    }
}

}  // namespace varo
