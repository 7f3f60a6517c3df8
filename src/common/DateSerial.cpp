/*
 * Converts between day serials and calendar dates with Hinnant's era arithmetic, and formats and
 * names days for display. Each function that reads a serial asks isCalendarDate first, so NaN or a
 * serial outside 0001..9999 gets a fixed result rather than an overflowing cast. calendarDate
 * checks a typed date by converting it there and back.
 */
#include "common/DateSerial.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace varo {
namespace {

// Days from 01.01.1970 of a civil date, after Howard Hinnant's algorithm.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day at a year's end; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked: 01.01.1970 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 30.12.1899 counted from 01.01.1970.
constexpr std::int64_t kSerialEpoch = -25569;

}  // namespace

bool isCalendarDate(double date) {
    // Written so that NaN fails both comparisons.
    return date >= kFirstCalendarSerial && date < kEndCalendarSerial;
}

double dateFromCivil(int year, int month, int day) {
    return static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kSerialEpoch);
}

CivilDate civilFromDate(double date) {
    if (!isCalendarDate(date)) return {0, 0, 0};
    // floor drops the time of day and rounds toward the past, so -0.5 falls on the day of serial
    // -1.
    const std::int64_t z = static_cast<std::int64_t>(std::floor(date)) + kSerialEpoch + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

std::optional<double> calendarDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const double date = dateFromCivil(year, month, day);
    const CivilDate back = civilFromDate(date);
    // An impossible day such as 31.04.2024 converts to the serial of 01.05.2024 and fails this
    // round trip.
    if (back.year != year || back.month != month || back.day != day) return std::nullopt;
    return date;
}

int fullYear(int twoDigitYear) {
    // 49 gives 2049, 50 gives 1950.
    return twoDigitYear + (twoDigitYear >= 50 ? 1900 : 2000);
}

int dayOfWeek(double date) {
    if (!isCalendarDate(date)) return 0;
    // Serial 0 was a Saturday.
    const auto day = static_cast<std::int64_t>(std::floor(date));
    // The +7 lifts a negative remainder: serial 0 gives 7 (Saturday), 1 gives 1 (Sunday), -1 gives
    // 6 (Friday).
    return static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
}

std::int64_t roundHalfEven(double value) {
    // 2^63 is the first double past the 64-bit integers; -2^63 is still one of them.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    // nearbyint rounds by the current mode, halves to even under the default one; the bounds above
    // keep the cast defined.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string formatShortDate(double date) {
    if (!isCalendarDate(date)) return "??.??.????";
    const CivilDate c = civilFromDate(date);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", c.day, c.month, c.year);
    return text;
}

std::string formatShortDate2(double date) {
    if (!isCalendarDate(date)) return "??.??.??";
    const CivilDate c = civilFromDate(date);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", c.day, c.month,
                  ((c.year % 100) + 100) % 100);
    return text;
}

const char* weekdayName(int dow) {
    static const char* const names[] = {"",         "Sonntag",    "Montag",  "Dienstag",
                                        "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    // Index 0 and anything outside 1..7 give the empty name.
    return dow >= 1 && dow <= 7 ? names[dow] : "";
}

const char* weekdayAbbreviation(int dow) {
    static const char* const names[] = {"", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    return dow >= 1 && dow <= 7 ? names[dow] : "";
}

}  // namespace varo
