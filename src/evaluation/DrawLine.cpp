/*
 * Formats draws as one-line texts: drawLine and sumLine read the register's numbers at indices 1
 * to 6, with the bonus number at 7, and drawSummary reads a stored record's six numbers and bonus
 * number.
 */
#include "evaluation/DrawLine.h"

#include "common/DateSerial.h"

namespace varo {

std::string drawLine(double date, const CurrentDraw& draw, bool threeBlanks) {
    // A date that is no calendar day keeps the line's columns with question marks.
    const char* weekday = isCalendarDate(date) ? weekdayAbbreviation(dayOfWeek(date)) : "??";
    std::string line =
        std::string(weekday) + " " + formatShortDate2(date) + (threeBlanks ? "   " : "  ");
    // Each number gets two leading blanks and no padding, so one-digit numbers make the line
    // shorter.
    for (std::size_t i = 1; i <= 6; ++i)
        line += "  " + std::to_string(draw.Zahl[i]);
    line += " Z:" + std::to_string(draw.Zahl[7]);
    return line;
}

std::string drawSummary(const DrawRecord& record) {
    const double date = record.Datum;
    const char* weekday = isCalendarDate(date) ? weekdayAbbreviation(dayOfWeek(date)) : "??";
    std::string text = std::string(weekday) + " " + formatShortDate2(date);
    // Single blanks here, unlike drawLine; the uint8_t goes through to_string as a number, not as
    // a character.
    for (std::uint8_t n : record.Zahlen)
        text += " " + std::to_string(n);
    return text + " Z:" + std::to_string(record.Zusatzzahl);
}

std::string sumLine(const CurrentDraw& draw) {
    std::int64_t sum = 0;
    for (std::size_t i = 1; i <= 6; ++i)
        sum += draw.Zahl[i];
    return "Quersumme: " + std::to_string(sum);
}

}  // namespace varo
