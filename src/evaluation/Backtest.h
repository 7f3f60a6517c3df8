#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/HistoryMatch.h"
#include "history/DrawRecord.h"

namespace varo {

// The winning classes of a tip against one draw of 6 of 45 with a bonus number. "Z": the
// bonus number is among the tip's numbers that are not hits.
enum class HitClass { Three, ThreeZ, Four, FourZ, Five, FiveZ, Six };
inline constexpr std::size_t kHitClassCount = 7;
inline constexpr std::array<HitClass, kHitClassCount> kHitClasses = {
    HitClass::Three, HitClass::ThreeZ, HitClass::Four, HitClass::FourZ,
    HitClass::Five,  HitClass::FiveZ,  HitClass::Six};

// "3", "3+Z", "4", "4+Z", "5", "5+Z", "6".
const char* hitClassName(HitClass hitClass);

// The exact chance that one tip of six different numbers falls into the class at one draw.
double classProbability(HitClass hitClass);

// How a count stands against pure chance.
enum class Verdict { Chance, MoreOften, LessOften };
// "im Rahmen des Zufalls", "häufiger als der Zufall erwarten lässt",
// "seltener als der Zufall erwarten lässt".
const char* verdictText(Verdict verdict);

// The counts between which pure chance puts a count with this expected value 19 times in 20
// (the 2.5 % and 97.5 % points of the Poisson distribution).
std::pair<std::int64_t, std::int64_t> chanceInterval(double expected);

// One class of a report: what happened, what chance lets one expect, and the verdict.
struct ClassRow {
    HitClass hitClass = HitClass::Three;
    std::int64_t observed = 0;
    double expected = 0.0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    Verdict verdict = Verdict::Chance;
};

// Tips against draws: the counts per tip and class, and the classes over all tips set beside
// pure chance. A comparison is one tip against one draw.
struct BacktestReport {
    std::int64_t draws = 0;
    std::int64_t tips = 0;
    std::int64_t comparisons = 0;
    std::vector<std::array<std::int64_t, kHitClassCount>> perTip;  // in the tips' order
    std::array<ClassRow, kHitClassCount> classes{};
};

// The class of a tip against a draw; false when it wins nothing (fewer than three hits).
bool classify(const TipNumbers& tip, const DrawRecord& draw, HitClass& hitClass);

// Adds one comparison's class to a tally.
class BacktestTally {
  public:
    explicit BacktestTally(std::size_t tips);
    void add(std::size_t tip, const TipNumbers& numbers, const DrawRecord& draw);
    // Counts a draw that the tips were compared with.
    void countDraw() { ++draws_; }
    // Another tally's counts, tip by tip (both of the same number of tips).
    void merge(const BacktestTally& other);
    BacktestReport report() const;

  private:
    std::int64_t draws_ = 0;
    std::int64_t comparisons_ = 0;
    std::vector<std::array<std::int64_t, kHitClassCount>> perTip_;
};

// Every tip (six different numbers from 1 to 45) against every draw dated on or after
// fromDate.
BacktestReport backtestTips(const std::vector<TipNumbers>& tips,
                            const std::vector<DrawRecord>& draws, double fromDate);

// The report as a table: a header line and one line per class, fields separated by ';',
// numbers the German way ("12,5").
std::string backtestCsv(const BacktestReport& report);
// The report as JSON: {"draws": n, "tips": t, "classes": [{"class": "3", ...}, ...]}.
std::string backtestJson(const BacktestReport& report);

// A number the German way with the given decimals: 1234.5 -> "1.234,5".
std::string germanNumber(double value, int decimals);

}  // namespace varo
