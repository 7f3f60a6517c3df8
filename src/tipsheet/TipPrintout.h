#pragma once

#include <string>

#include "tipsheet/TipSheet.h"

namespace varo {

// The printout's file name in the program's folder.
inline constexpr const char* kPrintoutFileName = "Tipp.txt";

// The printout's text (UTF-8, every line ended by CR LF): the header for the draw one week
// after the current draw's date, 46 tildes, an empty line, then one line of 37 characters
// per present tip. A present tip with an empty cell throws ConversionError.
std::string tipPrintoutText(const TipSheet& tips, double currentDrawDate);

}  // namespace varo
