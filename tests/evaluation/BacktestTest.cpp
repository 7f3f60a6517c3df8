/*
 * Checks the backtest of lottery tips against a draw history. It covers the hit-class chances of 6
 * out of 45 with a bonus number, the interval of counts that chance explains, and hit counting
 * over a tiny history. It also covers the CSV and JSON reports and German number formatting. The
 * helper probability adds classProbability over several classes, so that three hits with and
 * without the bonus can be compared with one binomial count.
 */
#include "evaluation/Backtest.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

double probability(std::initializer_list<HitClass> classes) {
    double sum = 0.0;
    for (const HitClass c : classes)
        sum += classProbability(c);
    return sum;
}

TEST(BacktestTest, TheChancesAreThoseOfSixOf45WithABonusNumber) {
    // C(45,6) = 8,145,060 tips; three hits in C(6,3) * C(39,3) = 182,780 of them (1 in 44.6).
    EXPECT_NEAR(probability({HitClass::Three, HitClass::ThreeZ}), 182780.0 / 8145060.0, 1e-15);
    // 8145060 / 182780 ≈ 44.56, which the comment above rounds to 1 in 44.6.
    EXPECT_NEAR(1.0 / probability({HitClass::Three, HitClass::ThreeZ}), 44.56, 0.01);
    EXPECT_NEAR(classProbability(HitClass::Six), 1.0 / 8145060.0, 1e-18);
    // Five hits: 6 * 39 tips; the bonus number is the sixth number of 6 of them.
    EXPECT_NEAR(classProbability(HitClass::FiveZ), 6.0 / 8145060.0, 1e-18);
    // Of the 6 * 39 = 234 five-hit tips, the 6 that hold the bonus number are taken out, which
    // leaves 228.
    EXPECT_NEAR(classProbability(HitClass::Five), 228.0 / 8145060.0, 1e-18);
    // Four hits with the bonus: C(6,4) * C(39,2) * 2/39.
    EXPECT_NEAR(classProbability(HitClass::FourZ), 15.0 * 741.0 * 2.0 / 39.0 / 8145060.0, 1e-18);
    // Everything with three hits or more, and fewer, is certain.
    double fewer = 0.0;
    // Adds the chance of 0, 1 and 2 hits, C(6,k) * C(39,6-k) / C(45,6), which no HitClass covers;
    // for k = 2 that is 15 * 82251 tips.
    for (int k = 0; k <= 2; ++k) {
        double ways = 1.0;
        for (int i = 0; i < k; ++i)
            ways = ways * (6 - i) / (i + 1);
        double rest = 1.0;
        for (int i = 0; i < 6 - k; ++i)
            rest = rest * (39 - i) / (i + 1);
        fewer += ways * rest / 8145060.0;
    }
    double all = fewer;
    for (const HitClass c : kHitClasses)
        all += classProbability(c);
    // The classes and the lower counts must each cover every tip exactly once, so a missing or
    // doubled class moves the sum away from 1.
    EXPECT_NEAR(all, 1.0, 1e-12);
}

TEST(BacktestTest, TheIntervalHoldsNineteenOfTwentyChanceCounts) {
    EXPECT_EQ(chanceInterval(0.0), (std::pair<std::int64_t, std::int64_t>{0, 0}));
    // Poisson(10): P(X <= 3) = 0.010, P(X <= 4) = 0.029; P(X <= 16) = 0.973, P(X <= 17) = 0.986.
    EXPECT_EQ(chanceInterval(10.0), (std::pair<std::int64_t, std::int64_t>{4, 17}));
    // Poisson(0.05): P(X = 0) = 0.951, P(X <= 1) = 0.9988.
    EXPECT_EQ(chanceInterval(0.05), (std::pair<std::int64_t, std::int64_t>{0, 1}));
    // At a mean of 900 the standard deviation is sqrt(900) = 30, so the bounds are checked against
    // 900 ± 1.96 * 30 with a tolerance of 2.
    const auto [low, high] = chanceInterval(900.0);  // mean 900, spread 30
    EXPECT_NEAR(static_cast<double>(low), 900.0 - 1.96 * 30.0, 2.0);
    EXPECT_NEAR(static_cast<double>(high), 900.0 + 1.96 * 30.0, 2.0);
}

// Three draws and two tips, every count by hand.
TEST(BacktestTest, ATinyHistoryCountedByHand) {
    const double sunday = dateFromCivil(2022, 10, 2);
    const std::vector<DrawRecord> draws = {
        draw(sunday - 7, {1, 2, 3, 4, 5, 6, 7, 0}),  // before the start: not counted
        draw(sunday, {1, 2, 3, 10, 11, 12, 4, 0}),
        draw(sunday + 7, {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(sunday + 14, {20, 21, 22, 23, 24, 25, 26, 0}),
    };
    const std::vector<TipNumbers> tips = {
        {1, 2, 3, 4, 40, 41},  // 3 + Z, then 4, then nothing
        {1, 2, 3, 4, 5, 6},    // 3 + Z, then 6, then nothing
        {1, 2, 3, 0, 0, 0},    // not complete: left out
    };
    // Only draws on or after sunday count (3 of 4), and only complete tips (2 of 3), which gives 3
    // * 2 = 6 comparisons.
    const BacktestReport report = backtestTips(tips, draws, sunday);
    EXPECT_EQ(report.draws, 3);
    EXPECT_EQ(report.tips, 2);
    EXPECT_EQ(report.comparisons, 6);
    ASSERT_EQ(report.perTip.size(), 2u);
    const auto at = [](HitClass c) { return static_cast<std::size_t>(c); };
    EXPECT_EQ(report.perTip[0][at(HitClass::ThreeZ)], 1);
    EXPECT_EQ(report.perTip[0][at(HitClass::Four)], 1);
    EXPECT_EQ(report.perTip[1][at(HitClass::ThreeZ)], 1);
    EXPECT_EQ(report.perTip[1][at(HitClass::Six)], 1);
    const ClassRow& six = report.classes[at(HitClass::Six)];
    EXPECT_EQ(six.observed, 1);
    // The expected count is the per-tip chance 1 / 8145060 times the 6 comparisons.
    EXPECT_NEAR(six.expected, 6.0 / 8145060.0, 1e-18);
    EXPECT_EQ(six.verdict, Verdict::MoreOften);
    // No plain three-hit result occurred, and zero still lies inside the chance interval, so the
    // verdict is Chance.
    EXPECT_EQ(report.classes[at(HitClass::Three)].verdict, Verdict::Chance);
    EXPECT_EQ(report.classes[at(HitClass::ThreeZ)].observed, 2);
}

TEST(BacktestTest, TheReportAsCsvAndJson) {
    const std::vector<DrawRecord> draws = {
        draw(dateFromCivil(2022, 10, 2), {1, 2, 3, 4, 5, 6, 7, 0})};
    // A start of 0.0 lets the single draw count.
    const BacktestReport report = backtestTips({{1, 2, 3, 4, 5, 6}}, draws, 0.0);
    const std::string csv = backtestCsv(report);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Klasse;Beobachtet;Erwartet;Untergrenze;Obergrenze;Urteil");
    // In the class 6 row the tiny expected count rounds to 0,0000 with a German decimal comma, and
    // the interval is 0 to 0.
    EXPECT_NE(csv.find("\n6;1;0,0000;0;0;häufiger als der Zufall erwarten lässt\n"),
              std::string::npos)
        << csv;
    const std::string json = backtestJson(report);
    EXPECT_EQ(json.substr(0, 44), "{\"draws\": 1, \"tips\": 1, \"comparisons\": 1, \"c");
    EXPECT_NE(json.find("{\"class\": \"3+Z\", \"observed\": 0, \"expected\": 0.001726"),
              std::string::npos)
        << json;
}

TEST(BacktestTest, NumbersTheGermanWay) {
    // Dots group thousands and a comma marks decimals; 0.0449 rounds at three places to 0,045, and
    // 999 gets two zero decimals.
    EXPECT_EQ(germanNumber(1234.5, 1), "1.234,5");
    EXPECT_EQ(germanNumber(0.0449, 3), "0,045");
    EXPECT_EQ(germanNumber(-1234567.0, 0), "-1.234.567");
    EXPECT_EQ(germanNumber(999.0, 2), "999,00");
}

}  // namespace
}  // namespace varo
