/*
 * Builds the rows of the list of stored draws and reads dates the user types. The constructor
 * walks the records once, from the last to the first. After each record it adds the gap rows for
 * the weeks missing since the record before it, and it notes each record's row. text formats a
 * cell only when asked, from the row and the record it points to. rowNearest scans all rows for
 * the date closest to a day.
 */
#include "history/DrawListing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/DateSerial.h"

namespace varo {
namespace {

const char* const kNoDrawStored = "keine Ziehung gespeichert";

// Digits in groups of three, the German way: "50.000".
std::string groupedNumber(std::int64_t value) {
    // For example, -1234567 has 8 characters and first is 1, so dots go in at 5 and then at 2,
    // giving "-1.234.567"; 50000 gets one dot, at 2.
    std::string digits = std::to_string(value);
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    for (std::size_t at = digits.size(); at > first + 3; at -= 3)
        digits.insert(at - 3, 1, '.');
    return digits;
}

std::string counted(std::int64_t count, const char* one, const char* many) {
    return groupedNumber(count) + " " + (count == 1 ? one : many);
}

// The whole day a calendar date falls on.
double dayOf(double date) {
    return std::floor(date);
}

// A whole number of one up to so many digits and nothing else.
std::optional<int> digits(std::string_view text, std::size_t most) {
    // Callers allow at most four digits, so value cannot overflow; a sign or a space fails.
    if (text.empty() || text.size() > most) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Empty parts are kept: "6..2022" gives "6", "" and "2022", and digits rejects the empty one.
    for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::optional<double> calendarDay(std::optional<int> year, std::size_t yearDigits,
                                  std::optional<int> month, std::optional<int> day) {
    // The year's length comes from the typed text. Two digits go through fullYear, four are taken
    // as they are, and any other length fails, so "6.11.022" is rejected.
    if (!year || !month || !day || (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
    return calendarDate(yearDigits == 2 ? fullYear(*year) : *year, *month, *day);
}

}  // namespace

std::optional<double> typedDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.find('.') != std::string_view::npos) {
        const std::vector<std::string_view> parts = split(text, '.');
        if (parts.size() != 3) return std::nullopt;
        return calendarDay(digits(parts[2], 4), parts[2].size(), digits(parts[1], 2),
                           digits(parts[0], 2));
    }
    if (text.find('-') != std::string_view::npos) {
        const std::vector<std::string_view> parts = split(text, '-');
        // The ISO form needs a four-digit year first: "2022-11-06".
        if (parts.size() != 3 || parts[0].size() != 4) return std::nullopt;
        return calendarDay(digits(parts[0], 4), 4, digits(parts[1], 2), digits(parts[2], 2));
    }
    // Only digits are left here, as DDMMYY or DDMMYYYY, so "061122" is day 06, month 11 and
    // two-digit year 22.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    return calendarDay(digits(text.substr(4), 4), text.size() - 4, digits(text.substr(2, 2), 2),
                       digits(text.substr(0, 2), 2));
}

std::string listedDate(double date) {
    if (!isCalendarDate(date)) return "?? " + formatShortDate(date);
    return std::string(weekdayAbbreviation(dayOfWeek(date))) + " " + formatShortDate(date);
}

std::int64_t missingWeeksBetween(double earlier, double later) {
    if (!isCalendarDate(earlier) || !isCalendarDate(later)) return 0;
    // Week k after the earlier draw is missing when earlier + 7k + 4 < later.
    const double span = later - earlier - 4.0;
    // The negated test also gives 0 when the later draw comes no more than 11 days after the
    // earlier one. For example, draws on d and d + 14 give span 10 and ceil(10/7) - 1 = 1 missing
    // week; d and d + 11 give span 7 and none.
    if (!(span > 7.0)) return 0;
    return static_cast<std::int64_t>(std::ceil(span / 7.0)) - 1;
}

DrawListing::DrawListing(std::vector<DrawRecord> records) : records_(std::move(records)) {
    rows_.reserve(records_.size());
    recordRows_.resize(records_.size());
    // i counts down from the last record; the break at 0 stops the loop before records_[i - 1]
    // would be read.
    for (std::size_t i = records_.size(); i-- > 0;) {
        recordRows_[i] = rows_.size();
        rows_.push_back({DrawListRow::Kind::Draw, i, records_[i].Datum, 0});
        if (i == 0) break;
        const double earlier = records_[i - 1].Datum;
        const std::int64_t weeks = missingWeeksBetween(earlier, records_[i].Datum);
        missingWeeks_ += weeks;
        if (weeks > kMaxGapRows) {
            rows_.push_back({DrawListRow::Kind::Gap, i, earlier + 7.0, weeks});
            continue;
        }
        // Each missing week of a short run gets its own row, newest first. With weeks 2 the rows
        // are dated earlier + 14 and earlier + 7, and both point at record i.
        for (std::int64_t k = weeks; k >= 1; --k)
            rows_.push_back({DrawListRow::Kind::Gap, i, earlier + 7.0 * static_cast<double>(k), 1});
    }
}

std::string DrawListing::text(std::size_t row, int column) const {
    if (row >= rows_.size() || column < 0 || column >= kColumnCount) return {};
    const DrawListRow& listed = rows_[row];
    if (column == kDateColumn) return listedDate(listed.date);
    if (listed.kind == DrawListRow::Kind::Gap) {
        if (column != kGapTextColumn) return {};
        if (listed.weeks == 1) return kNoDrawStored;
        // This is the counted gap's last week: 10 weeks from d end at d + 63.
        const double last = listed.date + 7.0 * static_cast<double>(listed.weeks - 1);
        return std::string(kNoDrawStored) + " (" + groupedNumber(listed.weeks) + " Wochen bis " +
               formatShortDate(last) + ")";
    }
    const DrawRecord& record = records_[listed.record];
    if (column <= 6) return std::to_string(record.Zahlen[static_cast<std::size_t>(column - 1)]);
    if (column == kBonusColumn) return std::to_string(record.Zusatzzahl);
    if (column == kEighthColumn) return std::to_string(record.Superzahl);
    // Columns 1 to 8 have returned above and columns beyond 9 were refused, so only the sum column
    // reaches here.
    int sum = 0;
    for (std::uint8_t number : record.Zahlen)
        sum += number;
    return std::to_string(sum);
}

std::optional<std::size_t> DrawListing::rowOfRecord(std::size_t record) const {
    if (record >= recordRows_.size()) return std::nullopt;
    return recordRows_[record];
}

std::optional<std::size_t> DrawListing::rowNearest(double day) const {
    if (!isCalendarDate(day)) return std::nullopt;
    // Whole days are compared, so a time of day in either date does not change the distance.
    const double wanted = dayOf(day);
    std::optional<std::size_t> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    bool bestIsDraw = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const DrawListRow& listed = rows_[i];
        if (!isCalendarDate(listed.date)) continue;
        const double first = dayOf(listed.date);
        const double last =
            first + 7.0 * static_cast<double>(std::max<std::int64_t>(listed.weeks, 1) - 1);
        const double distance = wanted < first  ? first - wanted
                                : wanted > last ? wanted - last
                                                : 0.0;
        const bool isDraw = listed.kind == DrawListRow::Kind::Draw;
        // Rows run newest first, and a tie only replaces a gap with a draw, so of equally near
        // rows the first, newest one stays. Inside a counted gap the distance is 0.
        if (distance < bestDistance || (distance == bestDistance && isDraw && !bestIsDraw)) {
            best = i;
            bestDistance = distance;
            bestIsDraw = isDraw;
        }
    }
    return best;
}

std::string DrawListing::summary() const {
    if (records_.empty()) return "Es sind keine Ziehungen gespeichert.";
    std::string text = counted(static_cast<std::int64_t>(records_.size()), "Ziehung", "Ziehungen") +
                       " gespeichert";
    if (missingWeeks_ > 0)
        text += ", " + counted(missingWeeks_, "Woche", "Wochen") + " ohne gespeicherte Ziehung";
    return text;
}

}  // namespace varo
