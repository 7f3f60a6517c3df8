#pragma once

#include <string>
#include <vector>

#include "history/DrawRecord.h"

namespace varo {

// The proposed name of the text export in the program's folder, and its dialog settings.
inline constexpr const char* kExportFileName = "Zahlen.txt";
inline constexpr const char* kExportFilter = "Textdatei|*.txt";
inline constexpr const char* kExportExtension = "txt";

// One line per record dated on or after the day, in file order:
// "06.11.2022,4,11,19,26,38,42,7,10;" and CR LF.
std::string exportText(const std::vector<DrawRecord>& records, double fromDate);

}  // namespace varo
