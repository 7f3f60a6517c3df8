/*
 * Backtests lottery tips against past draws of six numbers out of 45 plus a bonus number. Each tip
 * is compared with each draw from a start date on, and every result of three or more hits is
 * counted in its hit class. The report sets those counts beside what chance alone predicts,
 * probability times comparisons, and gives the verdict "more often" or "less often" only outside
 * the central 95 % Poisson interval. The report can be written as German CSV or as JSON.
 */
#include "evaluation/Backtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "common/Numbers.h"

namespace varo {
namespace {

// Binomial coefficient in doubles, built up one factor at a time so each partial result stays a
// whole number; choose(6, 3) goes 4, 10, 20. It is 0 outside 0..n, so impossible hit counts get
// probability 0.
double choose(int n, int k) {
    if (k < 0 || k > n) return 0.0;
    double result = 1.0;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// The chance of exactly k hits among the six drawn of 45.
double hitsProbability(int k) {
    return choose(6, k) * choose(39, 6 - k) / choose(45, 6);
}

// The class names and the per-tip count arrays are indexed by the enum's underlying value, so
// their order must follow HitClass from Three to Six.
std::size_t index(HitClass hitClass) {
    return static_cast<std::size_t>(hitClass);
}

std::string jsonNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

const char* hitClassName(HitClass hitClass) {
    static const char* const names[] = {"3", "3+Z", "4", "4+Z", "5", "5+Z", "6"};
    return names[index(hitClass)];
}

double classProbability(HitClass hitClass) {
    // With k hits the bonus number is one of the 39 numbers not drawn, 6 - k of which are the
    // tip's other numbers.
    const auto withBonus = [](int k) { return hitsProbability(k) * (6 - k) / 39.0; };
    // With k hits, 39 - (6 - k) = 33 + k of the undrawn numbers are not in the tip; for k = 3 that
    // is 36/39 of the three-hit chance.
    const auto withoutBonus = [](int k) { return hitsProbability(k) * (33 + k) / 39.0; };
    switch (hitClass) {
        case HitClass::Three:
            return withoutBonus(3);
        case HitClass::ThreeZ:
            return withBonus(3);
        case HitClass::Four:
            return withoutBonus(4);
        case HitClass::FourZ:
            return withBonus(4);
        case HitClass::Five:
            return withoutBonus(5);
        case HitClass::FiveZ:
            return withBonus(5);
        case HitClass::Six:
            // Six hits has no bonus split: all six tip numbers are drawn, so none can be the bonus
            // number.
            return hitsProbability(6);
    }
    return 0.0;
}

const char* verdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Chance:
            return "im Rahmen des Zufalls";
        case Verdict::MoreOften:
            return "häufiger als der Zufall erwarten lässt";
        case Verdict::LessOften:
            return "seltener als der Zufall erwarten lässt";
    }
    return "";
}

std::pair<std::int64_t, std::int64_t> chanceInterval(double expected) {
    // A mean of zero, below zero or NaN gives the interval 0..0.
    if (!(expected > 0.0)) return {0, 0};
    // The mass of the Poisson distribution further than 15 standard deviations from its mean
    // is far below what the 2.5 % points can notice.
    const double spread = 15.0 * std::sqrt(expected) + 20.0;
    // The 20 widens the window for small means, where 15 standard deviations is only a few counts;
    // the start is held at 0.
    const auto first = static_cast<std::int64_t>(std::max(0.0, std::floor(expected - spread)));
    const auto last = static_cast<std::int64_t>(std::ceil(expected + spread));
    const double logMean = std::log(expected);
    double cumulative = 0.0;
    std::int64_t low = -1;
    for (std::int64_t k = first; k <= last; ++k) {
        const auto x = static_cast<double>(k);
        // Poisson probability in log form, k·ln(mean) − mean − ln(k!), so large k neither overflow
        // nor lose precision.
        cumulative += std::exp(x * logMean - expected - std::lgamma(x + 1.0));
        if (low < 0 && cumulative >= 0.025) low = k;
        // For mean 1 the sums run 0.368, 0.736, 0.920, 0.981, giving low 0 (already past 2.5 % at
        // k = 0) and high 3.
        if (cumulative >= 0.975) return {low, k};
    }
    return {std::max<std::int64_t>(low, 0), last};
}

bool classify(const TipNumbers& tip, const DrawRecord& draw, HitClass& hitClass) {
    int hits = 0;
    bool bonus = false;
    for (std::int32_t n : tip) {
        // The bool adds 1 for each tip number among the six drawn.
        hits += std::find(draw.Zahlen.begin(), draw.Zahlen.end(), n) != draw.Zahlen.end();
        bonus = bonus || n == draw.Zusatzzahl;
    }
    // Fewer than three hits is no class; the caller counts the comparison anyway.
    switch (hits) {
        case 3:
            hitClass = bonus ? HitClass::ThreeZ : HitClass::Three;
            return true;
        case 4:
            hitClass = bonus ? HitClass::FourZ : HitClass::Four;
            return true;
        case 5:
            hitClass = bonus ? HitClass::FiveZ : HitClass::Five;
            return true;
        case 6:
            hitClass = HitClass::Six;
            return true;
        default:
            return false;
    }
}

BacktestTally::BacktestTally(std::size_t tips) : perTip_(tips) {}

void BacktestTally::add(std::size_t tip, const TipNumbers& numbers, const DrawRecord& draw) {
    ++comparisons_;
    HitClass hitClass;
    // The comparison is counted even without a hit, because the expected values scale with every
    // comparison; tip must be below the number of tips the tally was built for.
    if (classify(numbers, draw, hitClass)) ++perTip_[tip][index(hitClass)];
}

void BacktestTally::merge(const BacktestTally& other) {
    draws_ += other.draws_;
    comparisons_ += other.comparisons_;
    // Draws and comparisons are always summed, but counts only for the tips both tallies have.
    for (std::size_t t = 0; t < perTip_.size() && t < other.perTip_.size(); ++t)
        for (std::size_t c = 0; c < kHitClassCount; ++c)
            perTip_[t][c] += other.perTip_[t][c];
}

BacktestReport BacktestTally::report() const {
    BacktestReport report;
    report.draws = draws_;
    report.tips = static_cast<std::int64_t>(perTip_.size());
    report.comparisons = comparisons_;
    report.perTip = perTip_;
    for (const HitClass hitClass : kHitClasses) {
        ClassRow& row = report.classes[index(hitClass)];
        row.hitClass = hitClass;
        for (const auto& counts : perTip_)
            row.observed += counts[index(hitClass)];
        row.expected = classProbability(hitClass) * static_cast<double>(comparisons_);
        std::tie(row.low, row.high) = chanceInterval(row.expected);
        // Strictly outside the interval: observed counts equal to low or high still count as
        // chance.
        row.verdict = row.observed > row.high  ? Verdict::MoreOften
                      : row.observed < row.low ? Verdict::LessOften
                                               : Verdict::Chance;
    }
    return report;
}

BacktestReport backtestTips(const std::vector<TipNumbers>& tips,
                            const std::vector<DrawRecord>& draws, double fromDate) {
    std::vector<TipNumbers> complete;
    for (const TipNumbers& tip : tips)
        if (tipBits(tip, kHighestNumber) != 0) complete.push_back(tip);
    BacktestTally tally(complete.size());
    for (const DrawRecord& draw : draws) {
        // Written as a negated >= so a NaN date or start date skips the draw.
        if (!(draw.Datum >= fromDate)) continue;
        tally.countDraw();
        for (std::size_t t = 0; t < complete.size(); ++t)
            tally.add(t, complete[t], draw);
    }
    return tally.report();
}

// Formats with a German thousands point and decimal comma: 12345.678 with 2 decimals becomes
// "12345.68", then "12.345,68".
std::string germanNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string plain = text;
    const std::size_t point = plain.find('.');
    std::string whole = plain.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : plain.substr(point + 1);
    const bool negative = !whole.empty() && whole[0] == '-';
    if (negative) whole.erase(0, 1);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A point goes before each digit that leaves a multiple of three digits after it.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + (fraction.empty() ? "" : "," + fraction);
}

std::string backtestCsv(const BacktestReport& report) {
    // Semicolons separate the fields because the expected values use a decimal comma.
    std::string csv = "Klasse;Beobachtet;Erwartet;Untergrenze;Obergrenze;Urteil\n";
    for (const ClassRow& row : report.classes) {
        csv += std::string(hitClassName(row.hitClass)) + ";" + std::to_string(row.observed) + ";" +
               germanNumber(row.expected, 4) + ";" + std::to_string(row.low) + ";" +
               std::to_string(row.high) + ";" + verdictText(row.verdict) + "\n";
    }
    return csv;
}

std::string backtestJson(const BacktestReport& report) {
    std::string json = "{\"draws\": " + std::to_string(report.draws) +
                       ", \"tips\": " + std::to_string(report.tips) +
                       ", \"comparisons\": " + std::to_string(report.comparisons) +
                       ", \"classes\": [";
    for (std::size_t i = 0; i < report.classes.size(); ++i) {
        const ClassRow& row = report.classes[i];
        if (i > 0) json += ", ";
        // The class and verdict texts are put between quotes exactly as they are.
        json += "{\"class\": \"" + std::string(hitClassName(row.hitClass)) +
                "\", \"observed\": " + std::to_string(row.observed) +
                ", \"expected\": " + jsonNumber(row.expected) +
                ", \"low\": " + std::to_string(row.low) +
                ", \"high\": " + std::to_string(row.high) + ", \"verdict\": \"" +
                verdictText(row.verdict) + "\"}";
    }
    return json + "]}\n";
}

}  // namespace varo
