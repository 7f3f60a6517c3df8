/*
 * Parses the text body of a results reply into one draw and decides under which date that draw is
 * stored. parseResultsReply reads the first field as an optional date through readDateField, then
 * six numbers and a bonus through takeNumber, each value kept to 1..45, and refuses replies whose
 * seven values repeat. storedDrawDate then checks the draw's own date against the week it was
 * fetched for.
 */
#include "retrieval/ResultsReply.h"

#include <algorithm>

#include "common/DateSerial.h"
#include "common/NumberText.h"

namespace varo {
namespace {

// The value before the separator, or nothing; the text after the separator stays in rest.
std::optional<std::uint8_t> takeNumber(std::string_view& rest, char separator) {
    // For rest "7,12,…" and separator ',' the value is 7 and rest becomes "12,…".
    const std::size_t end = rest.find(separator);
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> value = parseInteger(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    // 0, 46 or text that is no integer gives nothing.
    if (!value || *value < 1 || *value > 45) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// What the first field says about the draw's date.
struct DateField {
    bool isDate = false;  // it has the shape "dd.mm.yyyy", blanks around it allowed
    std::optional<double> date;
};

DateField readDateField(std::string_view field) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = field.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    field = field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
    // Only the exact shape dd.mm.yyyy counts as a date; "1.2.2024" is an ordinary first field, not
    // a bad date.
    if (field.size() != 10 || field[2] != '.' || field[5] != '.') return {};
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isDigit(field[i])) return {};
    const int day = digitsValue(field.substr(0, 2));
    const int month = digitsValue(field.substr(3, 2));
    const int year = digitsValue(field.substr(6, 4));
    // "00.13.2024" has the shape of a date but is none, so the whole reply is refused.
    if (year < 1 || month < 1 || month > 12 || day < 1) return {true, std::nullopt};
    const double date = dateFromCivil(year, month, day);
    const CivilDate back = civilFromDate(date);
    // Only a date that converts back to the same year, month and day is taken.
    if (back.year != year || back.month != month || back.day != day) return {true, std::nullopt};
    return {true, date};
}

}  // namespace

std::optional<FetchedDraw> parseResultsReply(std::string_view body) {
    const std::size_t first = body.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    FetchedDraw draw;
    const DateField dateField = readDateField(body.substr(0, first));
    // A first field that is not date-shaped leaves the date empty and the draw is still read.
    if (dateField.isDate && !dateField.date) return std::nullopt;
    draw.date = dateField.date;

    std::string_view rest = body.substr(first + 1);
    // For "x,3,11,19,27,35,42,8;" the numbers are 3, 11, 19, 27, 35, 42 and the bonus is 8; a
    // missing comma or semicolon ends the parse with nothing.
    for (std::uint8_t& number : draw.numbers) {
        const auto value = takeNumber(rest, ',');
        if (!value) return std::nullopt;
        number = *value;
    }
    const auto bonus = takeNumber(rest, ';');
    if (!bonus) return std::nullopt;
    draw.bonus = *bonus;

    // Six different numbers and a seventh beside them: anything else is no draw of the bet.
    std::array<std::uint8_t, 7> all{};
    std::copy(draw.numbers.begin(), draw.numbers.end(), all.begin());
    all[6] = draw.bonus;
    // Sorting places equal values side by side, so a bonus of 11 beside the number 11 is found.
    std::sort(all.begin(), all.end());
    if (std::adjacent_find(all.begin(), all.end()) != all.end()) return std::nullopt;
    return draw;
}

std::optional<double> storedDrawDate(const FetchedDraw& draw, double week, double today) {
    if (!draw.date) return week;
    const double date = *draw.date;
    // With week 1000 and today 1003, dates 999 to 1003 are taken, 1005 is refused as later than
    // today, and 998 as outside the week.
    if (date < week - 1 || date > week + 6 || date > today) return std::nullopt;
    return date;
}

}  // namespace varo
