#include "retrieval/ResultsReply.h"

#include "common/NumberText.h"

namespace varo {
namespace {

// The value before the separator, or nothing; the text after the separator stays in rest.
std::optional<std::uint8_t> takeNumber(std::string_view& rest, char separator) {
    const std::size_t end = rest.find(separator);
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> value = parseInteger(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    if (!value || *value < 1 || *value > 45) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

}  // namespace

std::optional<FetchedDraw> parseResultsReply(std::string_view body) {
    const std::size_t first = body.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view rest = body.substr(first + 1);

    FetchedDraw draw;
    for (std::uint8_t& number : draw.numbers) {
        const auto value = takeNumber(rest, ',');
        if (!value) return std::nullopt;
        number = *value;
    }
    const auto bonus = takeNumber(rest, ';');
    if (!bonus) return std::nullopt;
    draw.bonus = *bonus;
    return draw;
}

}  // namespace varo
