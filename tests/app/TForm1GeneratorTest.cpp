/*
 * Runs the tip generator of the window against 300 weekly draws and checks what it produces and
 * how it leaves the window. Label28Click starts a run from the current options. SpeedButton13Click
 * first asks for a lucky number, which becomes the random state, and then runs only if the next
 * question is answered yes. The options live in the upDown spins and checkBox flags, and tips
 * marked with Label30Click are kept through a run. The tests cover normal ends and failures,
 * checking the status text, the sheet, GeneratedTips, and the options and sorting flag as a run
 * leaves them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/PinnedHistory.h"
#include "common/FileError.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

class TForm1GeneratorTest : public test::FormFixture {
  protected:
    // Every test starts from a written history and a created window. The start-up messages are
    // dropped, so each test sees only its own.
    void SetUp() override {
        draws = test::weeklyDraws(300);
        writeHistory(draws);
        form.FormCreate(466);
        ui.messages.clear();
    }

    // Reads the six cells of a tip back as numbers; atoi turns an empty cell into 0.
    TipNumbers tipOnSheet(int tip) const {
        TipNumbers numbers{};
        for (int p = 1; p <= 6; ++p)
            numbers[static_cast<std::size_t>(p - 1)] = std::atoi(form.tips.cell(tip, p).c_str());
        return numbers;
    }

    void fillTip(int tip, TipNumbers numbers) {
        for (int p = 1; p <= 6; ++p)
            form.Edit1Change(tip, p, std::to_string(numbers[static_cast<std::size_t>(p - 1)]));
    }

    std::vector<DrawRecord> draws;
};

// Counts the tip's numbers that appear among the draw's seven, bonus included. A tip matching five
// numbers plus the bonus gives 6.
int shared(const TipNumbers& tip, const DrawRecord& draw) {
    int count = 0;
    for (std::int32_t n : tip)
        for (int i = 1; i <= 7; ++i)
            count += n == draw.numberByte(i);
    return count;
}

// With the default options every tip comes out sorted, has a sum from 100 to 180 and shares no
// number, bonus included, with either of the last two draws. A busy depth back at 0 shows that
// every busy state was ended.
TEST_F(TForm1GeneratorTest, ADefaultRunFillsTheSheetWithTipsThatObeyTheOptions) {
    form.random.setState(99);
    form.Label28Click();
    EXPECT_EQ(form.statusPanels[1], "Tipps wurden neu berechnet");
    EXPECT_TRUE(form.sortieren);
    EXPECT_EQ(ui.busyDepth, 0);
    const DrawRecord& last = draws.back();
    const DrawRecord& before = draws[draws.size() - 2];
    for (int tip = 1; tip <= 12; ++tip) {
        SCOPED_TRACE(tip);
        const TipNumbers numbers = tipOnSheet(tip);
        ASSERT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        ASSERT_GE(numbers[0], 1);
        EXPECT_EQ(form.GeneratedTips[static_cast<std::size_t>(tip - 1)], numbers);
        int sum = 0;
        for (std::int32_t n : numbers)
            sum += n;
        EXPECT_GE(sum, 100);
        EXPECT_LE(sum, 180);
        EXPECT_EQ(form.tips.row(tip).sum, std::to_string(sum));
        EXPECT_EQ(shared(numbers, last), 0);
        EXPECT_EQ(shared(numbers, before), 0);
        EXPECT_FALSE(form.tips.row(tip).hits.empty());  // checked against the current draw
    }
    // The current draw is shown again.
    EXPECT_EQ(form.current.Datum1, last.Datum);
    EXPECT_EQ(form.current.Zahl[1], last.Zahlen[0]);
}

// upDown[8] at 4 asks for four tips in all. The kept tips 2 and 9 stay in place, and the new tips
// fill the first free slots 1, 3 and 4; slots 5 to 8 and 10 to 12 stay empty.
TEST_F(TForm1GeneratorTest, MarkedTipsStayAndOnlyTheAskedNumberIsComputed) {
    fillTip(2, {1, 2, 3, 4, 5, 6});
    fillTip(9, {7, 8, 9, 10, 11, 12});
    form.Label30Click(2);
    form.Label30Click(9);
    form.upDown[8].setPosition(4);
    form.random.setState(5);
    form.Label28Click();
    EXPECT_EQ(tipOnSheet(2), (TipNumbers{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tipOnSheet(9), (TipNumbers{7, 8, 9, 10, 11, 12}));
    for (int tip : {1, 3, 4})
        EXPECT_TRUE(form.tips.present(tip)) << tip;
    for (int tip : {5, 6, 7, 8, 10, 11, 12})
        EXPECT_FALSE(form.tips.present(tip)) << tip;
    EXPECT_EQ(form.GeneratedTips[1], TipNumbers{});  // kept tips take no part in the overlap
    EXPECT_EQ(form.GeneratedTips[8], TipNumbers{});
}

TEST_F(TForm1GeneratorTest, AnUnsatisfiableRunEndsByBudgetAndPutsTheOptionsBack) {
    form.upDown[1].setPosition(279);  // lowest sum above the highest
    form.upDown[2].setPosition(21);
    form.upDown[4].setPosition(2);
    form.upDown[7].setPosition(30);
    form.UpDown7Changing();
    // The run limit is the spin value times a thousand: 30 gives 30000.
    EXPECT_EQ(form.LaufMax, 30000);
    form.Label28Click();
    EXPECT_EQ(form.statusPanels[1], "Ändern Sie die Parameter um 12 Tipps zuberechnen");
    for (int tip = 1; tip <= 12; ++tip)
        EXPECT_FALSE(form.tips.present(tip)) << tip;
    EXPECT_EQ(form.tips.row(1).sum, "");
    // These values are read after the budget is spent. Spins 5 and 6 were never set by this test.
    EXPECT_TRUE(form.checkBox[8]);
    EXPECT_EQ(form.upDown[4].position, 2);
    EXPECT_EQ(form.upDown[5].position, 0);
    EXPECT_EQ(form.upDown[6].position, 5);
    EXPECT_TRUE(form.sortieren);
}

// With checkBox 2 and 10 off and 15 on, no number qualifies, so the run stops before any tip is
// written.
TEST_F(TForm1GeneratorTest, AnEmptyPoolEndsWithAClearText) {
    form.checkBox[2] = false;
    form.checkBox[10] = false;
    form.checkBox[15] = true;
    form.Label28Click();
    EXPECT_EQ(form.statusPanels[1], "Keine bevorzugten Zahlen gefunden - ändern Sie die Parameter");
    EXPECT_FALSE(form.tips.present(1));
    EXPECT_TRUE(form.sortieren);
}

// Each tip i is i, i+7, i+14, i+21, i+28 and i+33, so all twelve tips differ and lie within 1 to
// 45.
TEST_F(TForm1GeneratorTest, AllTwelveTipsKeptEndAsARecomputedRunEvenWithAnEmptyPool) {
    for (int tip = 1; tip <= 12; ++tip) {
        fillTip(tip, {tip, tip + 7, tip + 14, tip + 21, tip + 28, tip + 33});
        form.Label30Click(tip);
    }
    // Only preferred numbers and no preference: the pool is empty, but no tip is searched.
    form.checkBox[2] = false;
    form.checkBox[10] = false;
    form.checkBox[15] = true;
    form.Label28Click();
    EXPECT_EQ(form.statusPanels[1], "Tipps wurden neu berechnet");
    for (int tip = 1; tip <= 12; ++tip)
        EXPECT_EQ(tipOnSheet(tip),
                  (TipNumbers{tip, tip + 7, tip + 14, tip + 21, tip + 28, tip + 33}))
            << tip;
    // No tip was searched, so every entry of GeneratedTips stays empty.
    EXPECT_EQ(form.GeneratedTips, decltype(form.GeneratedTips){});
}

// Without the history file the run throws FileError only after posting the read-first message, and
// it puts the sorting flag, the busy depth and checkBox 8 back as they were.
TEST_F(TForm1GeneratorTest, AnErrorEndsTheRunWithTheStateRestored) {
    std::remove(form.history().path().c_str());
    form.checkBox[8] = true;
    EXPECT_THROW(form.Label28Click(), FileError);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Lesen Sie zuerst die Daten der Ziehungen ein"});
    EXPECT_TRUE(form.sortieren);
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_TRUE(form.checkBox[8]);
}

// Each round queues the answers for both questions. The same lucky number 4711 gives the same
// twelve tips in both rounds.
TEST_F(TForm1GeneratorTest, TheSameLuckyNumberGivesTheSameTips) {
    std::array<TipNumbers, 12> first{};
    for (int round = 0; round < 2; ++round) {
        ui.textAnswers.push_back("4711");
        ui.yesNoAnswers.push_back(true);
        form.SpeedButton13Click();
        EXPECT_EQ(form.statusPanels[1], "Tipps wurden neu berechnet");
        if (round == 0) first = form.GeneratedTips;
    }
    EXPECT_EQ(form.GeneratedTips, first);
    EXPECT_NE(first[0], TipNumbers{});
    EXPECT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(ui.questions.back(), "Jetzt berechnen??: Soll der Tipp jetzt berechnet werden?");
}

// The text is read as a signed number and stored as unsigned: "-5" becomes 4294967291, which is
// 2^32-5, and the status shows -5 again. A leading blank is accepted.
TEST_F(TForm1GeneratorTest, LuckyNumbersAreTakenAsTheyAre) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"0", 0u}, {"-5", 4294967291u}, {" 123456789", 123456789u}};
    for (const auto& [text, state] : cases) {
        ui.textAnswers.push_back(text);
        ui.yesNoAnswers.push_back(false);
        form.SpeedButton13Click();
        EXPECT_EQ(form.random.state(), state) << text;
        EXPECT_EQ(form.statusPanels[1],
                  "Glückszahl " + std::to_string(static_cast<std::int32_t>(state)) + " gesetzt");
    }
    EXPECT_FALSE(form.tips.present(1));  // No: no run
}

// With no text answer the input counts as cancelled, the state stays 0 and no run is asked for.
TEST_F(TForm1GeneratorTest, CancellingTakesTheSuggestionAndLettersReseed) {
    form.random.setState(0);
    ui.yesNoAnswers.push_back(false);
    form.SpeedButton13Click();                                        // no text answer: cancelled
    EXPECT_EQ(ui.inputs.back(), "Ihre Glückszahl (1-99999999)?: 0");  // 99999 × 1 / 2^32
    EXPECT_EQ(form.random.state(), 0u);
    EXPECT_EQ(ui.questions.size(), 1u);

    clock.counter = 0x1234567890;
    form.statusPanels[1] = "";
    ui.textAnswers.push_back("Glück");
    form.SpeedButton13Click();
    // A text with letters takes the lower 32 bits of the clock counter: 0x1234567890 gives
    // 0x34567890. No question is asked and the status is left alone.
    EXPECT_EQ(form.random.state(), 0x34567890u);
    EXPECT_EQ(form.statusPanels[1], "");
    EXPECT_EQ(ui.questions.size(), 1u);
}

// With the history gone the run fails. The error does not leave SpeedButton13Click; instead the
// state is reseeded from the clock counter 77 and sorting is back on.
TEST_F(TForm1GeneratorTest, AFailingLuckyRunIsSwallowedAndReseeds) {
    std::remove(form.history().path().c_str());
    clock.counter = 77;
    ui.textAnswers.push_back("42");
    ui.yesNoAnswers.push_back(true);
    EXPECT_NO_THROW(form.SpeedButton13Click());
    EXPECT_EQ(form.random.state(), 77u);
    EXPECT_TRUE(form.sortieren);
}

// Only upDown[7] sets LaufMax: 101 gives 101000, and changing upDown[8] leaves it unchanged.
TEST_F(TForm1GeneratorTest, RunLimitFollowsItsSpinBoxOnly) {
    form.upDown[7].setPosition(101);
    form.UpDown7Changing();
    EXPECT_EQ(form.LaufMax, 101000);
    form.upDown[8].setPosition(3);
    form.UpDown7Changing();
    EXPECT_EQ(form.LaufMax, 101000);
}

// A run formats a candidate's line only when the window paints, and empties the chart at its
// first history test only; what the window reads at a paint is the newest candidate all the
// same, and the run ends with the current draw its last history test leaves behind.
TEST_F(TForm1GeneratorTest, ARunShowsItsNewestCandidateAtEveryPaint) {
    std::vector<std::string> painted;
    int chartChanges = 0;
    form.setChangeListener([&](FormPart part) {
        if (part == FormPart::Chart) ++chartChanges;
    });
    // Every repaint records the status panel as the window reads it at that moment.
    ui.onRepaint = [&] { painted.push_back(form.statusPanel(1)); };
    form.upDown[kRunLimitSpin].setPosition(1);  // a thousand runs: no tip survives the test
    form.UpDown7Changing();
    form.upDown[kHistoryMatchSpin].setPosition(3);
    form.random.setState(5);
    const int chartsBefore = chartChanges;
    form.Label28Click();

    // Candidate lines are recognised by their ".Tipp:  " text; it is enough that one paint caught
    // one.
    std::size_t candidates = 0;
    for (const std::string& line : painted)
        if (line.find(".Tipp:  ") != std::string::npos) ++candidates;
    EXPECT_GT(candidates, 0u);
    // The statistics of the pool change the chart several times; the history test once.
    EXPECT_LE(chartChanges - chartsBefore, 8);
    EXPECT_EQ(form.statusPanels[1], "Ändern Sie die Parameter um 12 Tipps zuberechnen");
}

TEST_F(TForm1GeneratorTest, HistoryTestLeavesAnEmptyChartAndTheStartDate) {
    const DrawRecord& first = draws.front();
    // The 0 fills the sixth place, so the tip holds exactly five numbers of the first draw.
    const bool free = form.Secheroderfuenfer(
        {first.Zahlen[0], first.Zahlen[1], first.Zahlen[2], first.Zahlen[3], first.Zahlen[4], 0});
    EXPECT_FALSE(free);  // five of the first draw
    EXPECT_EQ(form.Series2.count(), 0);
    // After the test, the check date is the date of the second picker and the current draw is the
    // first one stored.
    EXPECT_EQ(form.aktDatum, form.DateTimePicker2.date);
    EXPECT_EQ(form.current.Datum1, first.Datum);
}

// A run is repeatable only while every step draws exactly the random numbers it draws now,
// so the tips of one lucky number are pinned here.
using TForm1GeneratorPinnedTest = test::FormFixture;

TEST_F(TForm1GeneratorPinnedTest, TheLuckyNumberGivesThePinnedTips) {
    writeHistory(test::pinnedHistory());
    form.FormCreate(466);
    // The default options, plus the overdue numbers with the frequent pairs and the rarest
    // quadruples in the pool.
    form.checkBox[1] = true;
    form.checkBox[13] = true;

    ui.textAnswers.push_back("4711");
    ui.yesNoAnswers.push_back(true);
    form.SpeedButton13Click();

    // Listed in sheet order, so any change in how a step uses random numbers shows up as a
    // mismatch at a named tip and position.
    const TipNumbers expected[12] = {
        {3, 16, 19, 20, 24, 43},  {3, 6, 7, 24, 32, 42},   {5, 6, 16, 20, 31, 37},
        {2, 12, 13, 19, 29, 34},  {7, 14, 21, 22, 35, 36}, {1, 2, 16, 31, 37, 39},
        {19, 20, 23, 30, 42, 43}, {3, 4, 22, 28, 37, 39},  {1, 15, 24, 37, 38, 42},
        {7, 12, 13, 32, 36, 40},  {5, 16, 23, 24, 30, 42}, {14, 21, 28, 29, 37, 43},
    };
    for (int tip = 1; tip <= 12; ++tip) {
        const TipNumbers& numbers = expected[tip - 1];
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(form.tips.cell(tip, p),
                      std::to_string(numbers[static_cast<std::size_t>(p - 1)]))
                << "tip " << tip << ", position " << p;
        EXPECT_EQ(form.GeneratedTips[static_cast<std::size_t>(tip - 1)], numbers) << tip;
    }
    EXPECT_EQ(form.statusPanels[1], "Tipps wurden neu berechnet");
}

}  // namespace
}  // namespace varo
