/*
 * Checks the history search button SpeedButton4Click. It asks for a threshold with 6 preset, then
 * walks the stored draws from the date in DateTimePicker2 and reports, in a message, each of tips
 * 1 to 8 that reaches the threshold on a draw. A cancelled hit ends the walk. Afterwards the
 * window shows the last draw examined and Series2 holds ten zero bars. The report order is also
 * checked on searchHistory itself, and a threshold that is no number, or a missing history, must
 * throw before the chart changes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ConversionError.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "evaluation/HistorySearch.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

constexpr double kSunday = test::FormFixture::kFirstSunday;
// The expected input prompt is this title followed by the preset threshold.
const char* const kSearchTitle = "Bei wievielen Zahlen Übereinstellung stoppen?";

class TForm1SearchTest : public test::FormFixture {
  protected:
    void SetUp() override {
        // Three draws one week apart, the last on kSunday + 14, which the tests use as the start
        // of search ranges and as the draw the window ends on.
        writeHistory({draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 0}),
                      draw(kSunday + 7, {10, 11, 12, 13, 14, 15, 16, 3}),
                      draw(kSunday + 14, {20, 21, 22, 23, 24, 25, 26, 0})});
        form.FormCreate(466);
        // Start-up messages and prompts are cleared, so each test sees only what the search itself
        // produced.
        ui.messages.clear();
        ui.inputs.clear();
        form.DateTimePicker2.date = kSunday;
    }
    // After each search Series2 holds exactly ten bars at x 0 to 9, every one with y 0.
    void expectTenZeroPoints() {
        ASSERT_EQ(form.Series2.count(), 10);
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(form.Series2.points()[static_cast<std::size_t>(x)].x, x);
            EXPECT_EQ(form.Series2.points()[static_cast<std::size_t>(x)].y, 0);
        }
    }
};

TEST_F(TForm1SearchTest, ThePresetThresholdWithoutAWholeMatchSaysThereIsNoHit) {
    typeTip(1, {"24", "20", "22", "2", "3", "26"});  // unsorted, 3 hits + Z on the last draw
    typeTip(9, {"20", "21", "22", "23", "24", "25"});
    form.tips.row(9).hits = "before";
    form.current.Position = 1;
    form.DateTimePicker1.date = kSunday + 7;

    form.SpeedButton4Click();

    // No text answer is queued, so the preset 6 is taken and no tip matches all six numbers.
    EXPECT_EQ(ui.inputs, std::vector<std::string>{std::string(kSearchTitle) + ": 6"});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Kein Treffer gefunden."});
    // Without a hit the window shows the last draw examined, kSunday + 14. aktDatum keeps the
    // search start, while DateTimePicker1 and Position are left as they were before the search.
    EXPECT_EQ(form.Label35, "So 28.10.62    20  21  22  23  24  25 Z:26");
    EXPECT_EQ(form.Label29, form.Label35);
    EXPECT_EQ(form.Label13, "Quersummer: 135");
    EXPECT_EQ(form.current.Datum1, kSunday + 14);
    EXPECT_EQ(form.aktDatum, kSunday);
    // Tip 1 is scored against that last draw: 20, 22 and 24 hit and 26 is its bonus number, giving
    // "3 + Z" in red.
    EXPECT_EQ(form.tips.row(1).hits, "3 + Z");
    EXPECT_EQ(form.tips.row(1).hitsColour, TextColour::Red);
    EXPECT_EQ(form.tips.row(2).hits, "0");  // empty tip: no hit
    EXPECT_EQ(form.tips.row(2).hitsColour, TextColour::Black);
    EXPECT_EQ(form.tips.row(9).hits, "before");  // only tips 1 to 8 are searched
    EXPECT_EQ(form.tips.cell(1, 1), "24");       // cells neither sorted nor coloured
    EXPECT_EQ(form.tips.row(1).colours[0], CellColour::Window);
    EXPECT_EQ(form.current.Position, 1);
    EXPECT_EQ(form.DateTimePicker1.date, kSunday + 7);
    expectTenZeroPoints();
    EXPECT_EQ(form.Series2.shown(), StatSeries::Series::Series2);
}

TEST_F(TForm1SearchTest, ThresholdZeroReportsEveryTipOnEveryDraw) {
    ui.textAnswers.push_back("0");
    form.DateTimePicker2.date = kSunday + 7;
    form.SpeedButton4Click();
    // With threshold 0 every one of the eight searched tips hits on each of the two draws from
    // kSunday + 7. That gives 8 × 2 = 16 messages, then the total, and at least one repaint per
    // hit.
    std::vector<std::string> expected(8, "Ein Treffer am: 21.10.1962");
    expected.resize(16, "Ein Treffer am: 28.10.1962");
    expected.push_back("16 Treffer gefunden.");
    EXPECT_EQ(ui.messages, expected);
    EXPECT_GE(ui.repaints, 16);
}

TEST_F(TForm1SearchTest, TwoTipsOnTheSameDrawGiveTwoMessagesInTipOrder) {
    typeTip(2, {"10", "11", "12", "40", "41", "42"});
    typeTip(5, {"13", "14", "15", "16", "44", "45"});
    typeTip(7, {"1", "2", "43", "44", "45", "30"});
    // The leading space still reads as 3. Tip 2 has 10, 11 and 12 on the second draw and tip 5 has
    // 13, 14 and 15, while tip 7 reaches only two numbers on the first draw.
    ui.textAnswers.push_back(" 3");
    form.SpeedButton4Click();
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Ein Treffer am: 21.10.1962", "Ein Treffer am: 21.10.1962",
                                        "2 Treffer gefunden."}));

    // The order of the reports, seen on the search itself.
    std::vector<int> reported;
    HistorySearchEvents events;
    // Returning true from the hit callback lets the search go on to the next report.
    events.hit = [&](int tip, const DrawRecord&) {
        reported.push_back(tip);
        return true;
    };
    // searchHistory returns the number of hits and calls events.hit once per hit. Within a draw
    // the calls come in tip order.
    EXPECT_EQ(searchHistory(form.history().scan(), kSunday, 3, form.tips, form.current, events), 2);
    EXPECT_EQ(reported, (std::vector<int>{2, 5}));
}

// "Abbrechen" at a hit ends the search there: the window shows that draw, and the search
// says how many hits it found.
TEST_F(TForm1SearchTest, CancellingAHitEndsTheSearch) {
    ui.textAnswers.push_back("0");
    // The first hit's answer continues and the second cancels. With threshold 0 from kSunday + 7,
    // the cancel comes at tip 2 of the first draw examined.
    ui.cancelAnswers = {false, true};
    form.tips.row(3).hits = "before";  // tip 3 is not reached on the draw of the cancel
    form.DateTimePicker2.date = kSunday + 7;
    form.SpeedButton4Click();
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Ein Treffer am: 21.10.1962", "Ein Treffer am: 21.10.1962",
                                        "Suche abgebrochen, 2 Treffer gefunden."}));
    // The window stops on the draw where the search was cancelled, not on the last stored one.
    EXPECT_EQ(form.current.Datum1, kSunday + 7);
    EXPECT_EQ(form.Label35.substr(0, 11), "So 21.10.62");
    EXPECT_EQ(form.tips.row(3).hits, "before");
    expectTenZeroPoints();
}

TEST_F(TForm1SearchTest, AStartDateAfterTheLastDrawExaminesNothing) {
    typeTip(1, {"1", "2", "3", "4", "5", "6"});
    form.tips.row(1).hits = "earlier";
    const std::string line = form.Label35;
    const CurrentDraw before = form.current;
    // kSunday + 15 lies after the last draw on kSunday + 14, so no draw is examined and the
    // window, the current draw and the tip's hits stay unchanged.
    form.DateTimePicker2.date = kSunday + 15;
    ui.textAnswers.push_back("0");
    form.SpeedButton4Click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Kein Treffer gefunden."});
    EXPECT_EQ(form.Label35, line);
    EXPECT_EQ(form.Label13, "Quersumme: 135");
    EXPECT_EQ(form.current.Zahl, before.Zahl);
    EXPECT_EQ(form.current.Datum1, before.Datum1);
    EXPECT_EQ(form.tips.row(1).hits, "earlier");
    expectTenZeroPoints();
}

TEST_F(TForm1SearchTest, AThresholdThatIsNoNumberEndsBeforeTheHistoryIsRead) {
    std::filesystem::remove(folder.path() + "varo.dat");
    // The bars drawn at start-up are counted to show later that a failed search leaves the chart
    // alone.
    const int points = form.Series2.count();  // the start-up statistic's bars
    ui.textAnswers.push_back("abc");
    try {
        form.SpeedButton4Click();
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        // The threshold is converted before the history is read, so the text error comes first
        // even though the history file is gone.
        EXPECT_STREQ(error.what(), "'abc' ist kein gültiger Integerwert");
    }
    EXPECT_EQ(form.Series2.count(), points);

    // With a number the missing history is the error, still before the chart is touched.
    ui.textAnswers.push_back("6");
    // With a valid number the absent history file raises FileError, still before Series2 is
    // changed.
    EXPECT_THROW(form.SpeedButton4Click(), FileError);
    EXPECT_EQ(form.Series2.count(), points);
}

}  // namespace
}  // namespace varo
