#include "evaluation/DrawNavigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "common/DateSerial.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

constexpr double kSunday = 22933.0;

std::vector<DrawRecord> drawsOn(std::initializer_list<double> dates) {
    std::vector<DrawRecord> records;
    for (double d : dates)
        records.push_back(test::draw(d, {1, 2, 3, 4, 5, 6, 7, 0}));
    return records;
}

bool wednesday(double date) {
    return dayOfWeek(date) == 4;
}

TEST(DrawNavigationTest, SelectByDateTakesTheFirstDrawOnOrAfterTheDay) {
    const auto records = drawsOn({kSunday, kSunday + 7, kSunday + 14});
    const std::pair<double, std::size_t> cases[] = {
        {kSunday - 100, 0},  // before all draws
        {kSunday, 0},        // on a draw
        {kSunday + 8, 2},    // between two: the later
        {kSunday + 7, 1},    //
        {kSunday + 999, 2},  // after all: the last
    };
    for (const auto& [day, index] : cases)
        EXPECT_EQ(drawOnOrAfter(records, day), index) << day;
    EXPECT_EQ(drawOnOrAfter({}, kSunday), std::nullopt);
    // File order decides, not date order.
    EXPECT_EQ(drawOnOrAfter(drawsOn({kSunday + 14, kSunday}), kSunday), 0u);
}

TEST(DrawNavigationTest, StepsStayOnTheFirstAndLastRecord) {
    const auto records = drawsOn({kSunday, kSunday + 7, kSunday + 14});
    EXPECT_EQ(stepBack(records, 0, wednesday)->index, 0u);
    EXPECT_EQ(stepBack(records, 0, wednesday)->position, 0);
    EXPECT_EQ(stepForward(records, 2, wednesday)->index, 2u);
    EXPECT_EQ(stepForward(records, 2, wednesday)->position, 2);
    EXPECT_EQ(stepForward(records, 0, wednesday)->index, 1u);
    EXPECT_EQ(stepBack(records, 2, wednesday)->index, 1u);
}

TEST(DrawNavigationTest, StepsPassOverAWednesdayDraw) {
    const auto records = drawsOn({kSunday, kSunday + 3, kSunday + 7});
    EXPECT_EQ(stepForward(records, 0, wednesday)->index, 2u);
    EXPECT_EQ(stepBack(records, 2, wednesday)->index, 0u);
}

TEST(DrawNavigationTest, AWednesdayAtTheEndIsPassedBackwards) {
    const auto records = drawsOn({kSunday - 7, kSunday, kSunday + 3});
    const auto step = stepForward(records, 1, wednesday);
    EXPECT_EQ(step->index, 1u);
    EXPECT_EQ(step->position, 1);
}

TEST(DrawNavigationTest, APositionBeyondTheEndStepsBackFromTheLastRecord) {
    const auto records = drawsOn({kSunday, kSunday + 7});
    const auto step = stepBack(records, 9, wednesday);
    EXPECT_EQ(step->index, 1u);
    EXPECT_EQ(step->position, 8);
}

TEST(DrawNavigationTest, StepsThatWouldGoRoundForEverEnd) {
    // Only Wednesday draws, a Wednesday first record, the last two on Wednesdays.
    const auto allWednesdays = drawsOn({kSunday + 3, kSunday + 10, kSunday + 17});
    EXPECT_EQ(stepBack(allWednesdays, 2, wednesday)->index, 0u);
    // Forward: passed backwards from the last record, the step stops on the draw it reaches
    // a second time.
    EXPECT_EQ(stepForward(allWednesdays, 0, wednesday)->index, 1u);
    EXPECT_EQ(stepBack(drawsOn({kSunday + 3, kSunday + 7}), 1, wednesday)->index, 0u);
    const auto step = stepForward(drawsOn({kSunday, kSunday + 3, kSunday + 10}), 0, wednesday);
    EXPECT_EQ(step->index, 1u);
    EXPECT_EQ(stepForward(drawsOn({kSunday + 3}), 0, wednesday)->index, 0u);
    EXPECT_EQ(stepBack(drawsOn({kSunday + 3}), 0, wednesday)->index, 0u);
}

// The steps as the window's arrows define them, position by position, remembering every
// position passed, with no shortcut: the reference the navigation must agree with.
StepResult referenceStep(std::size_t count, std::int64_t position, bool forward,
                         const std::vector<bool>& excludedAt) {
    const auto last = static_cast<std::int64_t>(count) - 1;
    std::set<std::int64_t> seen;
    while (true) {
        if (forward) {
            position = std::min(position + 1, last);
            if (position < 0) position = last;
        } else {
            position = std::max<std::int64_t>(position - 1, 0);
        }
        const auto index = static_cast<std::size_t>(std::min(position, last));
        const bool repeated = !seen.insert(position).second;
        if (!excludedAt[index] || repeated) return {index, static_cast<std::int32_t>(position)};
        if (forward && position == last) position -= 2;
        if (!forward && position < 1) ++position;
    }
}

TEST(DrawNavigationTest, StepsAgreeWithTheArrowsOnEverySmallHistory) {
    // Every pattern of Sunday and Wednesday draws up to five records, from every position
    // around them.
    for (std::size_t count = 1; count <= 5; ++count) {
        for (unsigned pattern = 0; pattern < (1u << count); ++pattern) {
            std::vector<DrawRecord> records;
            std::vector<bool> excludedAt;
            for (std::size_t i = 0; i < count; ++i) {
                const bool isWednesday = (pattern >> i & 1) != 0;
                records.push_back(
                    test::draw(kSunday + 7.0 * static_cast<double>(i) + (isWednesday ? 3 : 0),
                               {1, 2, 3, 4, 5, 6, 7, 0}));
                excludedAt.push_back(isWednesday);
            }
            for (std::int32_t position = -3; position <= 9; ++position) {
                SCOPED_TRACE(testing::Message() << count << " records, pattern " << pattern
                                                << ", position " << position);
                for (bool forward : {false, true}) {
                    const auto step = forward ? stepForward(records, position, wednesday)
                                              : stepBack(records, position, wednesday);
                    const StepResult expected = referenceStep(count, position, forward, excludedAt);
                    ASSERT_TRUE(step.has_value());
                    EXPECT_EQ(step->index, expected.index) << (forward ? "forward" : "back");
                    EXPECT_EQ(step->position, expected.position) << (forward ? "forward" : "back");
                }
            }
        }
    }
}

// A Position left over from a much longer history (the file shrank from outside) costs no
// more work than the records there are.
TEST(DrawNavigationTest, AStalePositionCostsOnlyTheRecordsThereAre) {
    const auto records = drawsOn({kSunday + 3, kSunday + 10});  // both Wednesdays
    int tests = 0;
    const ExcludedDay counting = [&tests](double date) {
        ++tests;
        return wednesday(date);
    };
    const auto back = stepBack(records, 4194303, counting);
    EXPECT_EQ(back->index, 0u);
    EXPECT_EQ(back->position, 0);
    EXPECT_LE(tests, 8);

    tests = 0;
    const auto extremes = {std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t position : extremes) {
        EXPECT_EQ(stepBack(records, position, counting)->index, 0u);
        // Forward reads up to the last record, passes it backwards and stops on it again.
        EXPECT_EQ(stepForward(records, position, counting)->index, 1u);
    }
    EXPECT_LE(tests, 32);
}

TEST(DrawNavigationTest, AnEmptyHistoryHasNoDrawToStepTo) {
    EXPECT_EQ(stepBack({}, 0, wednesday), std::nullopt);
    EXPECT_EQ(stepForward({}, 0, wednesday), std::nullopt);
}

}  // namespace
}  // namespace varo
