/*
 * Drives the main window through a fixture that writes the history file and fakes the screen and
 * the sound, and checks three things: how a draw is picked by date or by stepping, how it is shown
 * as a line of text, and how the tips on the sheet are checked against it. Each test writes its
 * history before FormCreate, because the window reads the file at start. With no file at all, the
 * steps and the date selection do not quietly do nothing: they throw FileError or post a message.
 */
#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

using TForm1EvaluationTest = test::FormFixture;

// The cases below count days from this Sunday, so +7 is the next Sunday and +3 is a Wednesday.
constexpr double kSunday = test::FormFixture::kFirstSunday;

// With no history file, selecting a draw only posts the request to read the draws first. The draw
// line stays empty and the sum label keeps its bare caption.
TEST_F(TForm1EvaluationTest, WithoutHistorySelectingADrawAsksForTheDraws) {
    form.FormCreate(466);
    ui.messages.clear();
    form.SpeedButton5Click();
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Lesen Sie zuerst die Daten der Ziehungen ein"});
    EXPECT_EQ(form.Label35, "");
    EXPECT_EQ(form.Label13, "Quersumme");
}

// An empty file is not an error at start: no message is shown, and stepping either way leaves the
// draw line empty and all nine numbers at zero.
TEST_F(TForm1EvaluationTest, AnEmptyHistoryChangesNothing) {
    writeHistory({});
    form.FormCreate(466);
    EXPECT_TRUE(ui.messages.empty());
    form.SpeedButton6Click();
    form.SpeedButton7Click();
    EXPECT_EQ(form.Label35, "");
    EXPECT_EQ(form.current.Zahl, (std::array<std::int32_t, 9>{}));
}

TEST_F(TForm1EvaluationTest, SelectByDateShowsTheDrawEverywhere) {
    writeHistory({draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 0}),
                  draw(kSunday + 7, {3, 17, 22, 28, 33, 41, 12, 9}),
                  draw(kSunday + 14, {10, 11, 12, 13, 14, 15, 16, 0})});
    form.FormCreate(466);
    // At start the check date is today: the last draw.
    EXPECT_EQ(form.current.Position, 2);
    EXPECT_EQ(form.DateTimePicker1.date, kSunday + 14);

    struct Case {
        double day;
        std::int32_t position;
        const char* line;
    };
    // A date picks the first draw on or after it and falls back to the last draw past the end.
    // Traced: Sunday-7 gives position 0, Sunday+1 and Sunday+7 both give position 1, and Sunday+99
    // gives position 2.
    const Case cases[] = {
        {kSunday - 7, 0, "So 14.10.62     1  2  3  4  5  6 Z:7"},  // first of several: 3 blanks
        {kSunday + 1, 1, "So 21.10.62    3  17  22  28  33  41 Z:12"},
        {kSunday + 7, 1, "So 21.10.62    3  17  22  28  33  41 Z:12"},
        {kSunday + 99, 2, "So 28.10.62    10  11  12  13  14  15 Z:16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        form.DateTimePicker1.setDate(c.day);
        form.SpeedButton5Click();
        // aktDatum keeps the day as it was typed, while the picker jumps to the date of the chosen
        // draw.
        EXPECT_EQ(form.aktDatum, c.day);
        EXPECT_EQ(form.current.Position, c.position);
        EXPECT_EQ(form.Label29, c.line);
        EXPECT_EQ(form.Label35, c.line);
        EXPECT_EQ(form.DateTimePicker1.date, form.current.Datum1);
    }
    // The last case leaves position 2 current: 10+11+12+13+14+15 gives 75. Index 7 of Zahl holds
    // the bonus, 16.
    EXPECT_EQ(form.Label13, "Quersumme: 75");
    EXPECT_EQ(form.current.Zahl[7], 16);
}

TEST_F(TForm1EvaluationTest, OneRecordHasTwoBlanksAfterTheDate) {
    writeHistory({draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    EXPECT_EQ(form.Label35, "So 14.10.62    1  2  3  4  5  6 Z:7");
}

TEST_F(TForm1EvaluationTest, ADrawBeforeThePickersMinimumKeepsItsDate) {
    const double old = dateFromCivil(1958, 3, 2);
    writeHistory({draw(old, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    EXPECT_EQ(form.current.Datum1, old);  // deleting the current draw must hit this one
    // The picker is clamped to its lowest day, so only current.Datum1 still holds the true date of
    // the 1958 draw.
    EXPECT_EQ(form.DateTimePicker1.date, dateFromCivil(1962, 10, 7));
    EXPECT_EQ(form.Label35, "So 02.03.58    1  2  3  4  5  6 Z:7");
}

// Start is at the last draw, position 2. One step back lands on position 0, passing over the
// Wednesday draw at position 1, and one step forward returns to position 2.
TEST_F(TForm1EvaluationTest, SteppingPassesOverAWednesdayDraw) {
    writeHistory({draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 0}),
                  draw(kSunday + 3, {8, 9, 10, 11, 12, 13, 14, 0}),
                  draw(kSunday + 7, {15, 16, 17, 18, 19, 20, 21, 0})});
    form.FormCreate(466);
    form.SpeedButton6Click();
    EXPECT_EQ(form.current.Position, 0);
    EXPECT_EQ(form.current.Datum1, kSunday);
    EXPECT_EQ(form.Label35, "So 14.10.62    1  2  3  4  5  6 Z:7");  // steps use two blanks
    form.SpeedButton7Click();
    EXPECT_EQ(form.current.Position, 2);
    EXPECT_EQ(form.current.Zahl[1], 15);
    EXPECT_EQ(form.DateTimePicker1.date, kSunday + 7);
}

TEST_F(TForm1EvaluationTest, StepsWithoutHistoryReportTheFileError) {
    form.FormCreate(466);
    EXPECT_THROW(form.SpeedButton6Click(), FileError);
    EXPECT_THROW(form.SpeedButton7Click(), FileError);
}

// The tip holds 3, 17 and 22 from the draw, plus its bonus 12, which gives "3 + Z". The first cell
// then reads 3, so the tip was sorted. A hit plays yippee.wav from the data folder once.
TEST_F(TForm1EvaluationTest, TipsAreCheckedAgainstTheSelectedDrawWithTheSound) {
    writeHistory({draw(kSunday, {3, 17, 22, 28, 33, 41, 12, 0}),
                  draw(kSunday + 7, {1, 2, 4, 5, 6, 7, 8, 0})});
    folder.writeFile("yippee.wav", {'R', 'I', 'F', 'F'});
    form.FormCreate(466);
    typeTip(1, {"40", "22", "12", "3", "45", "17"});
    form.DateTimePicker1.setDate(kSunday);
    form.SpeedButton5Click();
    EXPECT_EQ(form.tips.row(1).hits, "3 + Z");
    EXPECT_EQ(form.tips.cell(1, 1), "3");
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], folder.path() + "yippee.wav");

    // The next draw, 1 2 4 5 6 7 bonus 8, shares nothing with the tip, so the hits read 0 and no
    // second sound is played.
    form.SpeedButton7Click();  // the next draw: no hit
    EXPECT_EQ(form.tips.row(1).hits, "0");
    EXPECT_EQ(sound.played.size(), 1u);
}

// All six numbers match, but without a yippee.wav file nothing is played.
TEST_F(TForm1EvaluationTest, AMissingSoundFileIsSilent) {
    writeHistory({draw(kSunday, {3, 17, 22, 28, 33, 41, 12, 0})});
    form.FormCreate(466);
    typeTip(1, {"3", "17", "22", "28", "33", "41"});
    form.Edit1Exit();
    EXPECT_EQ(form.tips.row(1).hits, "6");
    EXPECT_TRUE(sound.played.empty());
}

// The tip 30 4 12 41 7 19 shares 41 with the draw and has the bonus 12, giving "1 + Z". That
// result only appears once sorting is on again.
TEST_F(TForm1EvaluationTest, LeavingACellChecksOnlyWhileSortingIsOn) {
    writeHistory({draw(kSunday, {3, 17, 22, 28, 33, 41, 12, 0})});
    form.FormCreate(466);
    typeTip(2, {"30", "4", "12", "41", "7", "19"});
    form.sortieren = false;
    form.Edit1Exit();
    form.SpeedButton5Click();  // loads the draw, checks nothing
    EXPECT_EQ(form.tips.cell(2, 1), "30");
    EXPECT_EQ(form.tips.row(2).hits, "");
    EXPECT_EQ(form.Label35, "So 14.10.62    3  17  22  28  33  41 Z:12");
    form.sortieren = true;
    form.Edit1Exit();
    const char* sorted[] = {"4", "7", "12", "19", "30", "41"};
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(form.tips.cell(2, p), sorted[p - 1]);
    EXPECT_EQ(form.tips.row(2).hits, "1 + Z");
}

// Label30Click marks tip 2, so SpeedButton11 clears tip 3 but keeps tip 2. A second click on the
// label removes the mark.
TEST_F(TForm1EvaluationTest, ClearingKeepsMarkedTips) {
    form.FormCreate(466);
    typeTip(2, {"1", "2", "3", "4", "5", "6"});
    typeTip(3, {"1", "2", "3", "4", "5", "6"});
    form.Label30Click(2);
    form.SpeedButton11Click();
    EXPECT_TRUE(form.tips.present(2));
    EXPECT_FALSE(form.tips.present(3));
    form.Label30Click(2);
    EXPECT_FALSE(form.tips.marked(2));
}

}  // namespace
}  // namespace varo
