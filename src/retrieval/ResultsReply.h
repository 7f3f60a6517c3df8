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
    // The draw's own date when the first field is one ("dd.mm.yyyy"); any other first field
    // says nothing.
    std::optional<double> date;
};

// Reads a reply body "x,n1,n2,n3,n4,n5,n6,z;": a first field, six numbers each ended by
// ",", the bonus number ended by ";", anything after it ignored. Nothing when a separator is
// missing, a value is no whole number, a value lies outside 1..45 (it would be stored as a
// byte that is no number of the bet), two of the six numbers are equal, the bonus number is
// one of them, or the first field has the shape of a date but is no day of the calendar.
std::optional<FetchedDraw> parseResultsReply(std::string_view body);

// The date the draw is stored under when it answers the requests for the week W: its own
// date when that lies in the days the week's requests cover (W - 1 to W + 6) and not after
// today, W when it carries none. Nothing when its own date lies elsewhere: the reply is then
// not the draw of that week.
std::optional<double> storedDrawDate(const FetchedDraw& draw, double week, double today);

}  // namespace varo
