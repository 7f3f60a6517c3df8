/*
 * Tests the day serials: serial 0 is 30.12.1899, and whole days count up from there with the
 * fraction as the time of day. Weekdays run from 1 for Sunday to 7 for Saturday, with 0 for no
 * day. Only years 1 to 9999 form the calendar; serials outside it, or NaN, give zero dates and
 * question-mark texts. roundHalfEven rounds halves to the even neighbour and saturates at the
 * int64 limits. Reading a date from text and two-digit years are tested here as well.
 */
#include "common/DateSerial.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <cstdint>
#include <limits>

namespace varo {
namespace {

struct DateCase {
    double serial;
    int year, month, day;
    int weekday;
    const char* text;
};

// Each case is checked both ways, from the calendar to the serial and back, so the two conversions
// must agree on every listed day.
TEST(DateSerialTest, SerialsCalendarDatesAndWeekdaysAgree) {
    const DateCase cases[] = {
        {0, 1899, 12, 30, 7, "30.12.1899"},      // the epoch was a Saturday
        {1, 1899, 12, 31, 1, "31.12.1899"},      //
        {22933, 1962, 10, 14, 1, "14.10.1962"},  // first draw, a Sunday
        {22926, 1962, 10, 7, 1, "07.10.1962"},   //
        {36951, 2001, 3, 1, 5, "01.03.2001"},    // after a non-leap February
        {45351, 2024, 2, 29, 5, "29.02.2024"},   // leap day
        {-1, 1899, 12, 29, 6, "29.12.1899"},     // before the epoch
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dateFromCivil(c.year, c.month, c.day), c.serial);
        const CivilDate civil = civilFromDate(c.serial);
        EXPECT_EQ(civil.year, c.year);
        EXPECT_EQ(civil.month, c.month);
        EXPECT_EQ(civil.day, c.day);
        EXPECT_EQ(dayOfWeek(c.serial), c.weekday);
        EXPECT_EQ(formatShortDate(c.serial), c.text);
    }
}

// 22933.75 is six in the evening of serial 22933, so it floors to 14.10.1962, a Sunday;
// formatShortDate2 writes the year with two digits.
TEST(DateSerialTest, TimeOfDayBelongsToItsDay) {
    EXPECT_EQ(formatShortDate(22933.75), "14.10.1962");
    EXPECT_EQ(dayOfWeek(22933.75), 1);
    EXPECT_EQ(formatShortDate2(22933.0), "14.10.62");
}

TEST(DateSerialTest, RoundsHalvesToEven) {
    const std::pair<double, std::int64_t> cases[] = {
        {137.5, 138}, {136.5, 136}, {0.5, 0},    {1.5, 2},
        {-0.5, 0},    {-1.5, -2},   {2.4999, 2}, {2.5001, 3},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

// Serials read from a damaged record may be no day at all: they have no calendar date and
// no weekday, and rounding them saturates instead of overflowing.
TEST(DateSerialTest, SerialsOutsideTheCalendarHaveNoDate) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // The last two serials lie one day past each end of the calendar: 01.01.0001 is -693593 and
    // 31.12.9999 is 2958465.
    const double cases[] = {std::nan(""),
                            -std::nan(""),
                            kInf,
                            -kInf,
                            9223372036854774784.0,  // 2^63 - 1024
                            -9223372036854775808.0,
                            1e300,
                            -1e300,
                            -693594.0,   // 31.12.0000
                            2958466.0};  // 01.01.10000
    for (double serial : cases) {
        SCOPED_TRACE(serial);
        EXPECT_FALSE(isCalendarDate(serial));
        EXPECT_EQ(dayOfWeek(serial), 0);
        const CivilDate civil = civilFromDate(serial);
        EXPECT_EQ(civil.year, 0);
        EXPECT_EQ(civil.month, 0);
        EXPECT_EQ(civil.day, 0);
        EXPECT_EQ(formatShortDate(serial), "??.??.????");
        EXPECT_EQ(formatShortDate2(serial), "??.??.??");
    }
}

// 2958465.99 still belongs to 31.12.9999, because only the whole part names the day.
TEST(DateSerialTest, TheCalendarRunsFromYear1ToYear9999) {
    const DateCase cases[] = {
        {-693593, 1, 1, 1, 2, "01.01.0001"},
        {2958465.99, 9999, 12, 31, 6, "31.12.9999"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isCalendarDate(c.serial));
        EXPECT_EQ(std::floor(c.serial), dateFromCivil(c.year, c.month, c.day));
        EXPECT_EQ(dayOfWeek(c.serial), c.weekday);
        EXPECT_EQ(formatShortDate(c.serial), c.text);
    }
}

// 2^63 is the first double above the int64 maximum, so it saturates; 2^63 - 1024 is the largest
// double below it and converts exactly.
TEST(DateSerialTest, RoundingSaturatesOutsideTheIntegers) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const std::pair<double, std::int64_t> cases[] = {
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {9223372036854775808.0, kMax},  // 2^63
        {1e300, kMax},
        {-1e300, kMin},
        {-9223372036854775808.0, kMin},  // -2^63 is still an integer
        {9223372036854774784.0, 9223372036854774784},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

// With 1 as Sonntag, 4 is Wednesday, hence "Mi"; numbers outside 1 to 7 give an empty text.
TEST(DateSerialTest, GermanWeekdayNames) {
    EXPECT_STREQ(weekdayName(1), "Sonntag");
    EXPECT_STREQ(weekdayAbbreviation(4), "Mi");
    EXPECT_STREQ(weekdayName(0), "");
    EXPECT_STREQ(weekdayAbbreviation(8), "");
}

// Every reader of dates from text refuses the same days and reads two-digit years alike.
TEST(DateSerialTest, ADateFromTextIsARealDayOrNothing) {
    struct Case {
        int year, month, day;
        bool real;
    };
    // 2023 has no 29 February and April has no 31st; year 0 and year 10000 fall outside the
    // calendar.
    const Case cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {2022, 4, 31, false}, {2022, 13, 1, false},
        {2022, 0, 1, false},  {2022, 1, 0, false},  {0, 1, 1, false},     {1, 1, 1, true},
        {9999, 12, 31, true}, {10000, 1, 1, false}, {-1, 1, 1, false},
    };
    for (const Case& c : cases) {
        const std::optional<double> date = calendarDate(c.year, c.month, c.day);
        EXPECT_EQ(date.has_value(), c.real) << c.year << "-" << c.month << "-" << c.day;
        if (date) {
            EXPECT_EQ(*date, dateFromCivil(c.year, c.month, c.day));
        }
    }
    // Two-digit years pivot at 50: 0 to 49 land in the 2000s and 50 to 99 in the 1900s.
    EXPECT_EQ(fullYear(0), 2000);
    EXPECT_EQ(fullYear(49), 2049);
    EXPECT_EQ(fullYear(50), 1950);
    EXPECT_EQ(fullYear(99), 1999);
}

}  // namespace
}  // namespace varo
