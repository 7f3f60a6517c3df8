#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tipsheet/TipSheet.h"

namespace varo {

// Tip files ("Tippdatei", *.vtp): one line per present tip, its six cell texts joined by
// commas, every line ended by CR LF; no header, no count.
inline constexpr const char* kTipFileFilter = "Tippdatei|*.vtp";
inline constexpr const char* kTipFileExtension = "vtp";

// Twelve lines of six two-digit numbers take under 300 bytes; anything near this size is no
// tip file, and refusing it keeps a wrong choice in the dialog from holding the window.
inline constexpr std::size_t kMaxTipFileBytes = 64 * 1024;

// The name proposed for saving: the next draw after a Sunday or Wednesday check date (three
// days on), the Wednesday after a Saturday (four days on), else today; as "yyyymmdd.vtp".
std::string proposedTipFileName(double checkDate, double today);

// The file's text for the present tips, in tip order.
std::string tipFileText(const TipSheet& tips);

// The lines of a file's text; a line ends at CR LF, LF or a lone CR.
std::vector<std::string_view> tipFileLines(std::string_view text);

// The six cell texts of a line: the texts before each of the first five commas, and the rest
// (which keeps any further comma) for the sixth.
std::array<std::string, kCellsPerTip> splitTipLine(std::string_view line);

// Puts the lines into tips 1..12, a tip without a line getting six empty cells; every cell
// passes the cell validation. Lines after the twelfth are not read.
void loadTipFileText(TipSheet& tips, std::string_view text);

}  // namespace varo
