/*
 * Supplies the draws the results server answers with. These are either a file's draws, checked and
 * sorted by date, or a sample draw per Sunday, generated from the date when asked. find picks a
 * draw within seven days of the asked day, never one dated after today.
 */
#include "server/DrawTable.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "common/DateSerial.h"
#include "history/DrawFileReader.h"

namespace varo::server {
namespace {

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

double firstSampleSunday() {
    return dateFromCivil(1955, 1, 2);
}

ServedDraw sampleDraw(double sunday) {
    std::array<std::uint8_t, 45> pool{};
    std::iota(pool.begin(), pool.end(), std::uint8_t{1});
    // The seed is a fixed constant XORed with the day serial cut to an integer, so each date
    // yields its own repeatable draw.
    std::uint64_t state = splitmix64(0x56415230'53414D50ULL ^ static_cast<std::uint64_t>(sunday));
    // The first seven places of a shuffle: six numbers and the bonus number, all different.
    for (std::size_t i = 0; i < 7; ++i) {
        state = splitmix64(state);
        // j lies in i..44, so each step picks from the numbers not yet placed and the seven
        // results differ.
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

std::optional<DrawTable> DrawTable::fromText(std::string_view text, std::string& error) {
    const DrawFileContents contents = readDrawText(text);
    if (contents.rejectedCount > 0) {
        error = contents.rejected.front().reason;
        if (contents.rejectedCount > 1)
            error += " (and " + std::to_string(contents.rejectedCount - 1) + " more lines)";
        return std::nullopt;
    }
    DrawTable table;
    for (const FileDraw& draw : contents.draws) {
        // An import takes a draw without its bonus number; the program's update does not,
        // so such a draw is never served.
        if (draw.record.Zusatzzahl == 0) {
            error = "Zeile " + std::to_string(draw.line) +
                    ": ohne Zusatzzahl, die das Programm beim Aktualisieren braucht";
            return std::nullopt;
        }
        table.draws_.push_back({draw.record.Datum, draw.record.Zahlen, draw.record.Zusatzzahl});
    }
    // find's lower_bound relies on ascending dates.
    std::sort(table.draws_.begin(), table.draws_.end(),
              [](const ServedDraw& a, const ServedDraw& b) { return a.date < b.date; });
    return table;
}

std::optional<ServedDraw> DrawTable::find(double day, double today) const {
    std::optional<ServedDraw> found;
    if (sample_) {
        // Moves forward by (8 - dayOfWeek(day)) % 7 days: 0 when dayOfWeek is 1, 6 when it is 2.
        // Days before the first sample Sunday find nothing.
        const double sunday = day + (8 - dayOfWeek(day)) % 7;
        if (sunday >= firstSampleSunday()) found = sampleDraw(sunday);
    } else {
        const auto it = std::lower_bound(
            draws_.begin(), draws_.end(), day,
            [](const ServedDraw& draw, double value) { return draw.date < value; });
        if (it != draws_.end()) found = *it;
    }
    // The window runs from day to day + 6. Asked for day 100, a draw dated 107 is dropped, as is
    // any draw dated after today.
    if (found && (found->date > day + 6 || found->date > today)) found.reset();
    return found;
}

}  // namespace varo::server
