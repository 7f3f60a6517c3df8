#include "app/DrawListActions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

constexpr double kSunday = test::FormFixture::kFirstSunday;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class DrawListActionsTest : public test::FormFixture {
  protected:
    // Records the magnifier alone cannot reach as well as plain ones.
    std::vector<DrawRecord> mixedHistory() const {
        return {
            draw(dateFromCivil(1955, 1, 2), {1, 2, 3, 4, 5, 6, 7, 0}),  // before the picker's
                                                                        // earliest date
            draw(kSunday, {10, 11, 12, 13, 14, 15, 16, 0}),
            draw(kSunday + 3, {20, 21, 22, 23, 24, 25, 26, 0}),  // a Wednesday
            draw(kSunday + 3, {30, 31, 32, 33, 34, 35, 36, 0}),  // the same Wednesday again
            draw(kNaN, {40, 41, 42, 43, 44, 45, 1, 0}),          // damaged
            draw(kSunday + 14, {2, 4, 6, 8, 10, 12, 14, 5}),
            draw(kSunday + 7, {3, 5, 7, 9, 11, 13, 15, 0}),  // out of date order
        };
    }
};

TEST_F(DrawListActionsTest, ChoosesTheListedRecordAndChecksTheTipsAgainstIt) {
    const std::vector<DrawRecord> records = mixedHistory();
    writeHistory(records);
    form.FormCreate(466);
    // Wednesday draws are passed over by stepping, never by the magnifier.
    ASSERT_FALSE(form.checkBox[17]);
    struct Case {
        std::size_t record;
        bool chosen;
        double picker;  // the check date afterwards
    };
    const Case cases[] = {
        {0, true, dateFromCivil(1962, 10, 7)},  // the picker stops at its earliest date
        {1, true, kSunday},
        {2, true, kSunday + 3},
        // The magnifier finds the day's first record, and stepping back from the record after
        // it passes over the Wednesday to the Sunday before.
        {3, false, kSunday},
        {4, true, kSunday},  // the damaged date leaves the picker where it was
        {5, true, kSunday + 14},
        {6, true, kSunday + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const DrawRecord& record = records[c.record];
        EXPECT_EQ(checkListedDraw(form, c.record, record.Datum), c.chosen);
        EXPECT_EQ(form.DateTimePicker1.date, c.picker);
        if (!c.chosen) continue;
        EXPECT_EQ(form.current.Position, static_cast<std::int32_t>(c.record));
        EXPECT_TRUE(sameDrawDate(form.current.Datum1, record.Datum));
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(form.current.Zahl[static_cast<std::size_t>(i)], record.numberByte(i));
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());

    // The tips were checked against the chosen draw, as by the magnifier.
    const int tip[] = {2, 4, 6, 8, 10, 13};
    for (int i = 1; i <= 6; ++i)
        form.tips.setCell(1, i, std::to_string(tip[i - 1]));
    ASSERT_TRUE(checkListedDraw(form, 5, kSunday + 14));
    EXPECT_EQ(form.tips.row(1).hits, "5");
    EXPECT_EQ(form.Label29, "So 28.10.62    2  4  6  8  10  12 Z:14");
}

TEST_F(DrawListActionsTest, ARecordThatIsNoLongerAsListedIsNotChosen) {
    writeHistory(mixedHistory());
    form.FormCreate(466);
    // Another record's index with this date, and a record beyond the end.
    EXPECT_FALSE(checkListedDraw(form, 1, kSunday + 14));
    EXPECT_FALSE(checkListedDraw(form, 7, kSunday + 21));
    EXPECT_FALSE(checkListedDraw(form, std::numeric_limits<std::size_t>::max(), kSunday));
    const auto before = folder.readFile("varo.dat");
    EXPECT_FALSE(deleteListedDraw(form, 1, kSunday + 14));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(folder.readFile("varo.dat"), before);
}

TEST_F(DrawListActionsTest, DeletesTheListedDrawAfterTheWindowsQuestion) {
    std::vector<DrawRecord> records = mixedHistory();
    writeHistory(records);
    form.FormCreate(466);
    const auto before = folder.readFile("varo.dat");

    ui.yesNoAnswers = {false};
    EXPECT_TRUE(deleteListedDraw(form, 1, kSunday));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Ziehung löschen: Ziehung vom So 14.10.62 10 11 12 13 14 15 Z:16 löschen?");
    EXPECT_EQ(folder.readFile("varo.dat"), before);

    // The damaged record goes by its own date too.
    ui.yesNoAnswers = {true, true};
    EXPECT_TRUE(deleteListedDraw(form, 4, kNaN));
    EXPECT_TRUE(deleteListedDraw(form, 1, kSunday));
    records.erase(records.begin() + 4);
    records.erase(records.begin() + 1);
    const std::vector<DrawRecord> stored = form.history().scan();
    ASSERT_EQ(stored.size(), records.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(sameDrawDate(stored[i].Datum, records[i].Datum)) << i;
    EXPECT_EQ(ui.questions.size(), 3u);
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace varo
