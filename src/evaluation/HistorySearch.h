#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "evaluation/CurrentDraw.h"
#include "history/DrawRecord.h"
#include "tipsheet/TipSheet.h"

namespace varo {

// The tips searched in the history: the first eight of the sheet.
inline constexpr int kSearchedTips = 8;

struct HistorySearchEvents {
    // A draw was loaded into the check register, before its tips are counted.
    std::function<void(const DrawRecord& draw)> drawLoaded;
    // The tip reached the threshold on the draw; its hits text is already set. False ends
    // the search there.
    std::function<bool(int tip, const DrawRecord& draw)> hit;
};

// Runs tips 1..8 against every record dated on or after the start date, in file order: each
// such draw becomes Zahl and Datum1, and each tip's hits text and colour show its count
// against it. The cells stay as they are (neither sorted nor coloured). Returns the number of
// hits; a hit that ends the search counts.
int searchHistory(const std::vector<DrawRecord>& records, double startDate, std::int32_t threshold,
                  TipSheet& tips, CurrentDraw& draw, const HistorySearchEvents& events);

// What the search says at its end: "Kein Treffer gefunden.", "3 Treffer gefunden.", or after a
// cancel "Suche abgebrochen, 3 Treffer gefunden.".
std::string searchSummary(int hits, bool cancelled);

// The sum line the search writes: "Quersummer: " and the sum of the six numbers.
std::string searchSumLine(const CurrentDraw& draw);

}  // namespace varo
