#pragma once

#include <array>
#include <cstdint>
#include <tuple>

namespace varo {

// The bet's numbers run from 1 to this.
inline constexpr int kHighestNumber = 45;

// One counter per number 0..45, indexed by the number; slot 0 is unused or collects the zero
// bytes of damaged records.
using NumberCounts = std::array<int, kHighestNumber + 1>;

// The sum of the six numbers of a draw or a tip ("Quersumme").
template <typename Six>
constexpr std::int64_t sumOfSix(const Six& numbers) {
    static_assert(std::tuple_size_v<Six> == 6, "a draw or a tip has six numbers");
    std::int64_t sum = 0;
    for (const auto number : numbers)
        sum += number;
    return sum;
}

}  // namespace varo
