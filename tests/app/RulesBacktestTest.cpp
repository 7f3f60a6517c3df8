#include "app/RulesBacktest.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "support/FormFixture.h"

namespace varo {
namespace {

// The tips the rules make for each tried draw, by the draw's date.
std::map<double, std::vector<TipNumbers>> tipsByDraw(const std::vector<DrawRecord>& history,
                                                     RulesBacktestOptions options) {
    std::mutex mutex;
    std::map<double, std::vector<TipNumbers>> made;
    options.onTrial = [&](const DrawRecord& draw, const std::vector<TipNumbers>& tips) {
        const std::lock_guard<std::mutex> lock(mutex);
        made[draw.Datum] = tips;
    };
    EXPECT_TRUE(backtestRules(history, options));
    return made;
}

TEST(RulesBacktestTest, NoDrawIsComparedWithTipsMadeFromAHistoryThatHoldsIt) {
    std::vector<DrawRecord> history = test::weeklyDraws(200);
    RulesBacktestOptions options;
    options.draws = 6;
    options.seed = 11;
    const auto before = tipsByDraw(history, options);
    ASSERT_EQ(before.size(), 6u);

    // Other numbers for a tried draw change what it wins, never the tips made for it or for
    // any draw before it.
    const std::size_t changed = history.size() - 3;
    history[changed].Zahlen = {40, 41, 42, 43, 44, 45};
    const auto after = tipsByDraw(history, options);
    for (const auto& [date, tips] : before) {
        EXPECT_FALSE(tips.empty()) << date;
        if (date <= history[changed].Datum) {
            EXPECT_EQ(after.at(date), tips) << date;
        }
    }
    // ... while the draws after it are made from a history that holds it.
    EXPECT_NE(after.rbegin()->second, before.rbegin()->second);
}

TEST(RulesBacktestTest, ARepeatedReportGivesTheSameNumbersOnAnyNumberOfThreads) {
    const std::vector<DrawRecord> history = test::weeklyDraws(200);
    RulesBacktestOptions options;
    options.draws = 8;
    options.seed = 3;
    options.threads = 2;
    const BacktestReport first = *backtestRules(history, options);
    options.threads = 1;
    const BacktestReport second = *backtestRules(history, options);
    EXPECT_EQ(first.draws, 8);
    EXPECT_EQ(first.comparisons, 8 * 12);
    EXPECT_EQ(first.perTip, second.perTip);
    EXPECT_EQ(first.comparisons, second.comparisons);
}

TEST(RulesBacktestTest, ACancelEndsTheReportWithoutAResult) {
    const std::vector<DrawRecord> history = test::weeklyDraws(200);
    RulesBacktestOptions options;
    options.draws = 150;
    int calls = 0;
    const auto report = backtestRules(history, options, [&](int, int) { return ++calls < 2; });
    EXPECT_FALSE(report);
    EXPECT_EQ(calls, 2);
}

// The reports of the window work on copies: the window's random state, tips, chart and
// history file stay as they are.
class TForm1BacktestTest : public test::FormFixture {};

TEST_F(TForm1BacktestTest, TheReportsChangeNothingInTheWindow) {
    writeHistory(test::weeklyDraws(150));
    form.FormCreate(466);
    form.random.setState(99);
    form.Label28Click();
    typeTip(12, {"1", "2", "3", "4", "5", "6"});
    const std::uint32_t state = form.random.state();
    const TipSheet tips = form.tips;
    const StatSeries chart = form.Series2;
    const std::string file = fileText("varo.dat");
    const CurrentDraw current = form.current;

    const BacktestReport sheet = form.tipsReport();
    const std::optional<BacktestReport> rules = form.rulesReport(10, 5, {});

    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->draws, 10);
    EXPECT_EQ(sheet.tips, 12);
    EXPECT_EQ(sheet.draws, 150);
    EXPECT_EQ(form.random.state(), state);
    for (int k = 1; k <= kTipCount; ++k)
        for (int p = 1; p <= kCellsPerTip; ++p)
            EXPECT_EQ(form.tips.cell(k, p), tips.cell(k, p));
    EXPECT_EQ(form.Series2.count(), chart.count());
    EXPECT_EQ(fileText("varo.dat"), file);
    EXPECT_EQ(form.current.Datum1, current.Datum1);
    EXPECT_EQ(form.current.Zahl, current.Zahl);
}

}  // namespace
}  // namespace varo
