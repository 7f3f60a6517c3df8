#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawRecord.h"

// Draws from the files players have: the program's own export, a spreadsheet's CSV, a
// download from a lottery's site. The layout is found from the file itself.
namespace varo {

// Larger files are refused before they are read; longer lines are rejected.
inline constexpr std::size_t kMaxDrawFileBytes = std::size_t{64} * 1024 * 1024;
inline constexpr std::size_t kMaxDrawLineBytes = 4096;
// Of a file full of junk only so many rejected lines are kept with their reasons.
inline constexpr std::size_t kMaxRejectedKept = 1000;

// How the draws lie in a file.
struct DrawFileLayout {
    enum class Kind {
        Export,  // "dd.mm.yyyy,n1,n2,n3,n4,n5,n6,z,s;": the eighth byte included
        Table,   // one draw per line in columns
    };
    Kind kind = Kind::Table;
    char separator = ',';
    bool header = false;
    bool windows1252 = false;  // otherwise UTF-8
    std::size_t dateColumn = 0;
    std::array<std::size_t, 6> numberColumns{};
    std::optional<std::size_t> bonusColumn;  // none: every bonus number is 0

    // In German, for the player: "CSV (Trennzeichen „;“, mit Kopfzeile, UTF-8), …".
    std::string description() const;
};

// One draw of the file and the line it stands on.
struct FileDraw {
    DrawRecord record;           // the numbers in the file's order; eighth byte 0 unless given
    bool hasEighthByte = false;  // the layout carries the eighth byte
    std::size_t line = 0;
};

struct RejectedLine {
    std::size_t line = 0;
    std::string reason;  // "Zeile 17: 46 liegt nicht zwischen 1 und 45"
};

struct DrawFileContents {
    std::optional<DrawFileLayout> layout;  // none: no line of the file looks like a draw
    std::vector<FileDraw> draws;           // in file order; a date appears once
    std::vector<RejectedLine> rejected;    // in file order, the first kMaxRejectedKept
    std::size_t rejectedCount = 0;         // all of them
};

// Reads the draws of a file's bytes. Every line is a draw, an empty line, the header, or a
// rejected line with its reason. A draw dated after `latest` is rejected; a date given
// twice with the same numbers counts once, with other numbers it is rejected.
DrawFileContents readDrawText(std::string_view bytes, std::optional<double> latest = {});

// The same for a file; FileError when it cannot be read or is larger than kMaxDrawFileBytes.
DrawFileContents readDrawFile(const std::string& path, std::optional<double> latest = {});

}  // namespace varo
