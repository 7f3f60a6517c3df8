/*
 * Checks the candidate search's filter functions and searchTip's budget and relaxation rules. The
 * fixture holds a pool whose 500 entries cycle through 1 to 43, a random source with a fixed seed,
 * a run counter, earlier tips, design-value options and the status lines shown. context() binds a
 * SearchContext to those fixture members. Tests therefore change options or generated after
 * building a context and see the effect, and they read back the counter and options that searchTip
 * changed.
 */
#include "generator/CandidateSearch.h"

#include <gtest/gtest.h>

namespace varo {
namespace {

// A search context over the plain pool (1..43) with the options' design values.
class CandidateSearchTest : public ::testing::Test {
  protected:
    CandidateSearchTest() {
        // i % 43 + 1 maps 0→1, 42→43 and 43→1 again, so each of 1..43 appears 11 or 12 times.
        for (int i = 0; i < 500; ++i)
            pool.entries[static_cast<std::size_t>(i)] = i % 43 + 1;
        pool.pickRange = 500;
        // A fixed seed makes every search repeatable. The budget test replays the same search from
        // this state.
        random.setState(4711);
    }

    SearchContext context(std::int32_t laufMax) {
        return SearchContext{
            .pool = pool,
            .random = random,
            .runCounter = counter,
            .laufMax = laufMax,
            .generated = generated,
            .lastDraw = {1, 2, 3, 4, 5, 6, 7},
            .drawBefore = {8, 9, 10, 11, 12, 13, 14},
            .options = options,
            .showCandidate = [this](int k, const TipNumbers& sorted, std::int32_t sum,
                                    bool) { lines.push_back(candidateLine(k, sorted, sum)); },
            .optionsChanged = {},
            .historyTest = {},
        };
    }

    PreferredPool pool;
    RandomSource random;
    std::int32_t counter = 0;
    GeneratedTips generated{};
    SearchOptions options = SearchOptions::fromControls(designCheckBoxes(), designSpinBoxes());
    std::vector<std::string> lines;
};

TEST_F(CandidateSearchTest, StatusLineOfACandidate) {
    // The padding depends on the tip index and the numbers: the same numbers give different
    // spacing for tips 1 and 4.
    EXPECT_EQ(candidateLine(3, {4, 11, 17, 23, 30, 41}, 126),
              "3.Tipp:  4 11  17  23  30  41    QS: 126");
    EXPECT_EQ(candidateLine(1, {1, 2, 3, 4, 5, 6}, 21), "1.Tipp:  1 2  3  4  5  6  QS: 21");
    EXPECT_EQ(candidateLine(4, {1, 2, 3, 4, 5, 6}, 21), "4.Tipp:  1 2  3  4  5  6   QS: 21");
    EXPECT_EQ(candidateLine(12, {1, 2, 3, 4, 5, 6}, 21), "12.Tipp:  1 2  3  4  5  6  QS: 21");
}

TEST_F(CandidateSearchTest, PairAndRunOfThree) {
    const SearchContext c = context(1000);
    // Each case gives its expected results as {forced pair, no run of three}.
    const std::pair<TipNumbers, std::pair<bool, bool>> cases[] = {
        {{3, 4, 20, 21, 30, 40}, {true, true}},
        {{3, 4, 5, 20, 30, 40}, {true, false}},
        {{1, 10, 20, 30, 40, 45}, {false, true}},
    };
    // 3,4 is an adjacent pair; 3,4,5 is a run of three. 1,10,20,30,40,45 has no adjacent pair, so
    // it fails the forced pair.
    for (const auto& [tip, expected] : cases) {
        EXPECT_EQ(passesForcedPair(tip, c), expected.first) << tip[0] << tip[1] << tip[2];
        EXPECT_EQ(passesNoRunOfThree(tip, c), expected.second) << tip[0] << tip[1] << tip[2];
    }
}

TEST_F(CandidateSearchTest, OverlapWithEarlierTips) {
    generated[0] = {20, 21, 30, 31, 40, 41};
    generated[1] = {1, 2, 3, 4, 5, 6};
    SearchContext c = context(1000);
    // Tip 3 is compared with tips 1 and 2. It shares 20, 21 and 30 with tip 1, which is within the
    // design limit of three.
    EXPECT_TRUE(passesOverlap(3, {20, 21, 30, 7, 8, 9}, c));     // three shared: allowed
    EXPECT_FALSE(passesOverlap(3, {20, 21, 30, 31, 8, 9}, c));   // four
    EXPECT_TRUE(passesOverlap(1, {20, 21, 30, 31, 40, 41}, c));  // tip 1 has no earlier tip
    EXPECT_TRUE(passesOverlap(2, {1, 2, 3, 4, 5, 6}, c));        // only tips before k count
    // options is bound by reference, so `c` sees the change without being rebuilt.
    options.limitOverlap = false;
    EXPECT_TRUE(passesOverlap(3, {20, 21, 30, 31, 40, 9}, c));
    EXPECT_FALSE(passesOverlap(3, {20, 21, 30, 31, 40, 41}, c));  // equal: fails anyway
}

TEST_F(CandidateSearchTest, SumBoundsAndTheLastTwoDraws) {
    SearchContext c = context(1000);
    // Under the design values the sum bounds are 100 and 180, both included.
    EXPECT_TRUE(passesSum(100, c));
    EXPECT_TRUE(passesSum(180, c));
    EXPECT_FALSE(passesSum(99, c));
    EXPECT_FALSE(passesSum(181, c));
    // lastDraw is 1..7 and drawBefore is 8..14; this tip shares nothing with either.
    EXPECT_TRUE(passesLastDraws({15, 20, 25, 30, 35, 40}, c));
    EXPECT_FALSE(passesLastDraws({7, 20, 25, 30, 35, 40}, c));  // the bonus number counts
    EXPECT_FALSE(passesLastDraws({14, 20, 25, 30, 35, 40}, c));
    options.maxLastDraw = 1;
    options.limitDrawBefore = false;
    // Now one number shared with the last draw is allowed, and the draw before is not checked at
    // all.
    EXPECT_TRUE(passesLastDraws({7, 14, 25, 30, 35, 40}, c));
}

// A damaged record among the last two draws (a number twice, a 0, a byte beyond 45) counts
// as the numbers it holds, whichever way the test counts.
TEST_F(CandidateSearchTest, TheLastDrawsCountEveryNumberTheyHold) {
    options.limitDrawBefore = false;
    options.maxLastDraw = 1;
    struct Case {
        DrawNumbers last;
        TipNumbers tip;
        bool passes;
    };
    const Case cases[] = {
        {{7, 7, 30, 31, 32, 33, 34}, {7, 20, 25, 35, 40, 41}, false},   // 7 twice: 2 shared
        {{0, 0, 0, 0, 0, 0, 0}, {1, 20, 25, 35, 40, 41}, true},         // an empty record
        {{200, 7, 30, 31, 32, 33, 34}, {7, 20, 25, 35, 40, 41}, true},  // 200 is no number
        {{64, 7, 30, 31, 32, 33, 34}, {7, 64, 25, 35, 40, 41}, false},  // a tip beyond 63
        {{7, 20, 30, 31, 32, 33, 34}, {7, 20, 25, 35, 40, 41}, false},
    };
    for (const Case& c : cases) {
        // A fresh context per case, so one case's lastDraw does not carry into the next.
        SearchContext context = this->context(1000);
        context.lastDraw = c.last;
        EXPECT_EQ(passesLastDraws(c.tip, context), c.passes) << c.last[0] << " " << c.tip[0];
    }
}

TEST_F(CandidateSearchTest, AcceptedTipsObeyEveryTest) {
    SearchContext c = context(100000);
    std::vector<TipNumbers> history;
    // Records every tip offered to the history test and accepts each one. The accepted tip has to
    // be the last one asked about.
    c.historyTest = [&history](const TipNumbers& t) {
        history.push_back(t);
        return true;
    };
    const TipNumbers tip = searchTip(1, c);
    ASSERT_NE(tip[0], 0);
    std::int32_t sum = 0;
    for (std::int32_t n : tip)
        sum += n;
    EXPECT_TRUE(std::is_sorted(tip.begin(), tip.end()));
    EXPECT_TRUE(passesForcedPair(tip, c) && passesNoRunOfThree(tip, c) && passesSum(sum, c) &&
                passesLastDraws(tip, c));
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back(), tip);
    EXPECT_EQ(lines.back(), candidateLine(1, tip, sum));
}

TEST_F(CandidateSearchTest, ACandidateCompletedOnTheLastRunIsNotTaken) {
    SearchContext c = context(100000);
    const TipNumbers tip = searchTip(1, c);
    // The number of runs the search needed to reach `tip` from seed 4711.
    const std::int32_t runs = counter;

    // Replaying with exactly that budget yields no tip, and one run more yields the same tip. A
    // candidate finished on the final run is therefore dropped.
    for (const auto& [budget, expected] :
         {std::pair{runs, TipNumbers{}}, std::pair{runs + 1, tip}}) {
        counter = 0;
        random.setState(4711);
        SearchContext again = context(budget);
        EXPECT_EQ(searchTip(1, again), expected) << budget;
    }
}

TEST_F(CandidateSearchTest, SmallestBudgetDropsTheForcedPairAtHalfAndNeverRelaxes) {
    // sumFrom is above sumTo, so no candidate can pass and the search uses up its budget.
    options.sumFrom = 279;  // no sum can pass
    options.sumTo = 21;
    SearchContext c = context(1000);
    int dropped = 0;
    c.optionsChanged = [&](const SearchOptions& changed) {
        // Records the counter value at the first change that turns the forced pair off.
        if (!changed.forcedPair && dropped == 0) dropped = counter;
    };
    EXPECT_EQ(searchTip(5, c), TipNumbers{});
    EXPECT_EQ(counter, 1000);
    // With a budget of 1000, the forced pair is dropped at run 500. searchTip writes this change
    // back into the fixture's options.
    EXPECT_EQ(dropped, 500);
    EXPECT_FALSE(options.forcedPair);
    // Tip 5 gets no relaxation of the draw limits or of the history match.
    EXPECT_EQ(options.maxLastDraw, 0);
    EXPECT_EQ(options.maxDrawBefore, 0);
    EXPECT_EQ(options.historyMatch, 5);
}

TEST_F(CandidateSearchTest, RelaxationOnlyWhileTipsThreeToTwelveAreSearched) {
    options.sumFrom = 279;
    options.sumTo = 21;
    SearchContext second = context(30000);
    searchTip(2, second);
    EXPECT_EQ(options.maxLastDraw, 0);
    EXPECT_EQ(options.maxDrawBefore, 0);
    EXPECT_EQ(options.historyMatch, 5);

    // The counter is shared with the context, so it is reset before tip 3 gets its own budget.
    counter = 0;
    SearchContext third = context(30000);
    searchTip(3, third);
    // Tip 3 does relax: the last-draw limit rises to 2, the draw-before limit to 3 and the history
    // match to 6.
    EXPECT_EQ(options.maxLastDraw, 2);
    EXPECT_EQ(options.maxDrawBefore, 3);
    EXPECT_EQ(options.historyMatch, 6);
}

TEST_F(CandidateSearchTest, APoolOfFewerThanSixNumbersEndsByBudget) {
    for (int i = 0; i < 500; ++i)
        pool.entries[static_cast<std::size_t>(i)] = i % 5 + 1;
    SearchContext c = context(2000);
    EXPECT_EQ(searchTip(1, c), TipNumbers{});
    EXPECT_EQ(counter, 2000);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace varo
