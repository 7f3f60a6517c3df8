#include "server/DrawTable.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "common/DateSerial.h"
#include "common/NumberText.h"

namespace varo::server {
namespace {

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// "dd.mm.yyyy" of a real calendar day.
std::optional<double> parseGermanDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    const double date = dateFromCivil(year, month, day);
    const CivilDate back = civilFromDate(date);
    if (back.day != day || back.month != month || back.year != year) return std::nullopt;
    return date;
}

// One export line without its line end; the reason when it is not one.
std::optional<ServedDraw> parseExportLine(std::string_view line, std::string& why) {
    if (line.empty() || line.back() != ';') {
        why = "the line does not end with \";\"";
        return std::nullopt;
    }
    line.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 9) {
        why =
            "expected a date and eight numbers, found " + std::to_string(fields.size()) + " fields";
        return std::nullopt;
    }
    const std::optional<double> date = parseGermanDate(fields[0]);
    if (!date) {
        why = "\"" + std::string(fields[0]) + "\" is no date dd.mm.yyyy";
        return std::nullopt;
    }
    ServedDraw draw;
    draw.date = *date;
    for (std::size_t i = 1; i <= 8; ++i) {
        const std::optional<std::int32_t> value = parseInteger(fields[i]);
        const int low = i == 8 ? 0 : 1, high = i == 8 ? 255 : 45;
        if (!value || *value < low || *value > high) {
            why = "field " + std::to_string(i + 1) + " \"" + std::string(fields[i]) +
                  "\" is no number from " + std::to_string(low) + " to " + std::to_string(high);
            return std::nullopt;
        }
        if (i <= 6) draw.numbers[i - 1] = static_cast<std::uint8_t>(*value);
        if (i == 7) draw.bonus = static_cast<std::uint8_t>(*value);
    }
    // The program refuses a draw whose seven numbers are not all different: one it would
    // never store is not served either.
    std::array<bool, 46> seen{};
    for (std::size_t i = 0; i <= 6; ++i) {
        const std::uint8_t n = i < 6 ? draw.numbers[i] : draw.bonus;
        if (seen[n]) {
            why = "the number " + std::to_string(n) +
                  " appears twice among the six numbers and the bonus number";
            return std::nullopt;
        }
        seen[n] = true;
    }
    return draw;
}

}  // namespace

double firstSampleSunday() {
    return dateFromCivil(1955, 1, 2);
}

ServedDraw sampleDraw(double sunday) {
    std::array<std::uint8_t, 45> pool{};
    std::iota(pool.begin(), pool.end(), std::uint8_t{1});
    std::uint64_t state = splitmix64(0x56415230'53414D50ULL ^ static_cast<std::uint64_t>(sunday));
    // The first seven places of a shuffle: six numbers and the bonus number, all different.
    for (std::size_t i = 0; i < 7; ++i) {
        state = splitmix64(state);
        const std::size_t j = i + static_cast<std::size_t>(state % (pool.size() - i));
        std::swap(pool[i], pool[j]);
    }
    ServedDraw draw;
    draw.date = sunday;
    std::copy_n(pool.begin(), 6, draw.numbers.begin());
    draw.bonus = pool[6];
    return draw;
}

DrawTable DrawTable::sample() {
    DrawTable table;
    table.sample_ = true;
    return table;
}

std::optional<DrawTable> DrawTable::fromExport(std::istream& in, std::string& error) {
    DrawTable table;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::string why;
        const std::optional<ServedDraw> draw = parseExportLine(line, why);
        if (!draw) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        table.draws_.push_back(*draw);
    }
    std::stable_sort(table.draws_.begin(), table.draws_.end(),
                     [](const ServedDraw& a, const ServedDraw& b) { return a.date < b.date; });
    const auto twin = std::adjacent_find(
        table.draws_.begin(), table.draws_.end(),
        [](const ServedDraw& a, const ServedDraw& b) { return a.date == b.date; });
    if (twin != table.draws_.end()) {
        error = "two draws dated " + formatShortDate(twin->date);
        return std::nullopt;
    }
    return table;
}

std::optional<ServedDraw> DrawTable::find(double day, double today) const {
    std::optional<ServedDraw> found;
    if (sample_) {
        const double sunday = day + (8 - dayOfWeek(day)) % 7;
        if (sunday >= firstSampleSunday()) found = sampleDraw(sunday);
    } else {
        const auto it = std::lower_bound(
            draws_.begin(), draws_.end(), day,
            [](const ServedDraw& draw, double value) { return draw.date < value; });
        if (it != draws_.end()) found = *it;
    }
    if (found && (found->date > day + 6 || found->date > today)) found.reset();
    return found;
}

}  // namespace varo::server
