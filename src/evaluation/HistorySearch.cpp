/*
 * Runs the sheet's first tips against stored draws through the text-based hit count and words the
 * outcome. searchHistory loads each draw dated on or after the start into the shared CurrentDraw.
 * For each tip it then hands the cell texts to Zettelcheck, which leaves Gewinn and Zusatz in the
 * register. These become the row's hits text and colour before the threshold is tested.
 */
#include "evaluation/HistorySearch.h"

#include "evaluation/Zettelcheck.h"

namespace varo {

int searchHistory(const std::vector<DrawRecord>& records, double startDate, std::int32_t threshold,
                  TipSheet& tips, CurrentDraw& draw, const HistorySearchEvents& events) {
    int hits = 0;
    for (const DrawRecord& record : records) {
        // Written as a negation so that a NaN date is skipped as well.
        if (!(record.Datum >= startDate)) continue;
        draw.Datum1 = record.Datum;
        draw.loadNumbers(record);
        if (events.drawLoaded) events.drawLoaded(record);
        for (int tip = 1; tip <= kSearchedTips; ++tip) {
            TipTexts texts;
            for (int p = 1; p <= kCellsPerTip; ++p)
                texts[static_cast<std::size_t>(p - 1)] = tips.cell(tip, p);
            // Zettelcheck overwrites the register's result for every tip, so the row has to be
            // read right after it.
            Zettelcheck(draw, texts);
            TipRow& row = tips.row(tip);
            row.hits = std::to_string(draw.Gewinn);
            row.hitsColour = draw.Gewinn >= 3 ? TextColour::Red : TextColour::Black;
            if (draw.Zusatz) row.hits += " + Z";
            if (static_cast<std::int32_t>(draw.Gewinn) >= threshold) {
                ++hits;
                if (events.hit && !events.hit(tip, record)) return hits;
            }
        }
    }
    return hits;
}

std::string searchSummary(int hits, bool cancelled) {
    const std::string found =
        hits == 0 ? "Kein Treffer gefunden." : std::to_string(hits) + " Treffer gefunden.";
    if (!cancelled) return found;
    return "Suche abgebrochen, " + (hits == 0 ? std::string("kein Treffer gefunden.")
                                              : std::to_string(hits) + " Treffer gefunden.");
}

std::string searchSumLine(const CurrentDraw& draw) {
    std::int64_t sum = 0;
    for (std::size_t i = 1; i <= 6; ++i)
        sum += draw.Zahl[i];
    return "Quersummer: " + std::to_string(sum);
}

}  // namespace varo
