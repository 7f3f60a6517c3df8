/*
 * Writes tip sheets to tip-file text, reads them back, and proposes a file name for saving. Saving
 * joins the cells of the present tips. Loading splits the text into lines with tipFileLines,
 * splits each line into six cells with splitTipLine, and hands the cells to the sheet's setCell.
 */
#include "tipsheet/TipFile.h"

#include <cstdio>

#include "common/DateSerial.h"

namespace varo {

std::string proposedTipFileName(double checkDate, double today) {
    double day = today;
    // The case labels show that dayOfWeek counts Sunday as 1; a Monday, Tuesday, Thursday or
    // Friday check date proposes today's date.
    switch (dayOfWeek(checkDate)) {
        case 1:  // Sunday
        case 4:  // Wednesday
            day = checkDate + 3;
            break;
        case 7:  // Saturday
            day = checkDate + 4;
            break;
        default:
            break;
    }
    const CivilDate c = civilFromDate(day);
    char name[48];
    std::snprintf(name, sizeof name, "%04d%02d%02d.vtp", c.year, c.month, c.day);
    return name;
}

std::string tipFileText(const TipSheet& tips) {
    std::string text;
    for (int tip = 1; tip <= kTipCount; ++tip) {
        // Absent tips leave no line, so when the file is loaded again the tips after a gap move up
        // to lower tip numbers.
        if (!tips.present(tip)) continue;
        for (int p = 1; p <= kCellsPerTip; ++p) {
            if (p > 1) text += ',';
            text += tips.cell(tip, p);
        }
        text += "\r\n";
    }
    return text;
}

std::vector<std::string_view> tipFileLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF counts as one line end, so "a\r\r\nb" gives the lines "a",
        // "" and "b", and a final line end adds no empty last line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::array<std::string, kCellsPerTip> splitTipLine(std::string_view line) {
    std::array<std::string, kCellsPerTip> cells;
    std::string_view rest = line;
    for (std::size_t p = 0; p + 1 < kCellsPerTip; ++p) {
        const std::size_t comma = rest.find(',');
        // "1,2" gives the cells "1", "", "", "", "" and "2": the unmatched positions stay empty
        // and the rest goes to the sixth cell.
        if (comma == std::string_view::npos) continue;  // no comma: empty cell, rest stays
        cells[p] = std::string(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    cells[kCellsPerTip - 1] = std::string(rest);
    return cells;
}

void loadTipFileText(TipSheet& tips, std::string_view text) {
    const std::vector<std::string_view> lines = tipFileLines(text);
    for (int tip = 1; tip <= kTipCount; ++tip) {
        const auto index = static_cast<std::size_t>(tip - 1);
        // A tip beyond the file's lines reads an empty line, so all six of its cells are set
        // empty.
        const std::string_view line = index < lines.size() ? lines[index] : std::string_view{};
        const auto cells = splitTipLine(line);
        for (int p = 1; p <= kCellsPerTip; ++p)
            tips.setCell(tip, p, cells[static_cast<std::size_t>(p - 1)]);
    }
}

}  // namespace varo
