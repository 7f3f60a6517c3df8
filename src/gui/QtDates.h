#pragma once

#include <QDate>

#include <cmath>

#include "common/DateSerial.h"

namespace varo {

// Day serials (days since 30.12.1899) and QDate.
inline constexpr qint64 kSerialZeroJulianDay = 2415019;  // 30.12.1899

// A serial that is no calendar day gives the invalid QDate.
inline QDate dateFromSerial(double serial) {
    if (!isCalendarDate(serial)) return QDate();
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(serial)) + kSerialZeroJulianDay);
}

// The invalid QDate gives 0, a day before every picker's earliest date.
inline double serialFromDate(const QDate& date) {
    if (!date.isValid()) return 0.0;
    return static_cast<double>(date.toJulianDay() - kSerialZeroJulianDay);
}

}  // namespace varo
