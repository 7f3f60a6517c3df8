#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varo {

// The draw a results reply carries.
struct FetchedDraw {
    std::array<std::uint8_t, 6> numbers{};  // in the order received
    std::uint8_t bonus = 0;
};

// Reads a reply body "x,n1,n2,n3,n4,n5,n6,z;": an ignored first field, six numbers each
// ended by ",", the bonus number ended by ";", anything after it ignored. Nothing when a
// separator is missing, a value is no whole number, or a value lies outside 1..45 (it
// would be stored as a byte that is no number of the bet).
std::optional<FetchedDraw> parseResultsReply(std::string_view body);

}  // namespace varo
