#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Dates are day serials: days since 30.12.1899 as a double, the fraction being the
// time of day. Draws carry whole days.
namespace varo {

struct CivilDate {
    int year;
    int month;  // 1..12
    int day;    // 1..31
};

// The calendar the program knows runs from 01.01.0001 to 31.12.9999. A serial outside it
// (NaN, an infinity, the date of a damaged record) is no day: it has no calendar date and no
// weekday, and every conversion below still gives a defined result for it.
inline constexpr double kFirstCalendarSerial = -693593.0;  // 01.01.0001
inline constexpr double kEndCalendarSerial = 2958466.0;    // 01.01.10000, just past the end

bool isCalendarDate(double date);

// Day serial of a calendar date (proleptic Gregorian calendar).
double dateFromCivil(int year, int month, int day);

// Calendar date of the whole day that a serial falls on; {0, 0, 0} for no calendar date.
CivilDate civilFromDate(double date);

// Day serial of a date read from text: nothing unless it is a real day (no 31.04., no month
// 13, no year 0), so every reader of typed or received dates refuses the same ones.
std::optional<double> calendarDate(int year, int month, int day);

// The year of a two-digit year, the same for every reader: 50..99 are 19xx, 00..49 20xx.
int fullYear(int twoDigitYear);

// 1 = Sunday .. 7 = Saturday; 0 for no calendar date.
int dayOfWeek(double date);

// Nearest integer, halves to the even neighbour (137.5 -> 138, 136.5 -> 136). Values beyond
// the 64-bit integers give the nearest bound, NaN gives 0.
std::int64_t roundHalfEven(double value);

// "dd.mm.yyyy", the German short date; "??.??.????" for no calendar date.
std::string formatShortDate(double date);

// "dd.mm.yy"; "??.??.??" for no calendar date.
std::string formatShortDate2(double date);

// German weekday names and their two-letter abbreviations, index 1 = Sunday.
const char* weekdayName(int dayOfWeek);
const char* weekdayAbbreviation(int dayOfWeek);

}  // namespace varo
