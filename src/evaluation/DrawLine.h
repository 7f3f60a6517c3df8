#pragma once

#include <string>

#include "evaluation/CurrentDraw.h"

namespace varo {

// The one-line text of a draw: "So 15.01.23    3  17  22  28  33  41 Z:12". The separator
// after the date is two blanks, three for the first record of a history of several. A date
// that is no calendar day reads "?? ??.??.??".
std::string drawLine(double date, const CurrentDraw& draw, bool threeBlanks = false);

// A stored draw in a sentence: "So 13.12.26 4 11 19 26 38 42 Z:7".
std::string drawSummary(const DrawRecord& record);

// "Quersumme: " and the sum of the six numbers.
std::string sumLine(const CurrentDraw& draw);

}  // namespace varo
