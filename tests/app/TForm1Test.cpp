/*
 * Tests TForm1 through FormFixture's form, folder, ui, shell, changes and writeHistory. It covers
 * design defaults after FormCreate, how the history path is built, the start-up statistic with and
 * without a history file, and the number-frequency handler. It also covers resizing, the link
 * label and Home normalisation. Most tests write draws first and then call FormCreate, because
 * start-up already reads the history and publishes to Series2.
 */
#include "app/TForm1.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

class TForm1Test : public test::FormFixture {};

TEST_F(TForm1Test, StartsWithTheDesignValues) {
    // 466 becomes Groesse, the height FormResize compares against.
    form.FormCreate(466);
    EXPECT_EQ(form.SoundName, "yippee.wav");
    EXPECT_EQ(form.LaufMax, 100000);
    EXPECT_TRUE(form.sortieren);
    EXPECT_EQ(form.Groesse, 466);
    EXPECT_EQ(form.ZahlenFile, "varo.dat");
    EXPECT_EQ(form.Home, folder.path());
    EXPECT_EQ(form.FileNameEdit, "Lotto.html");
    EXPECT_EQ(form.ProxyPortEdit, "80");
    EXPECT_EQ(form.Label13, "Quersumme");
    EXPECT_EQ(form.DateTimePicker1.date, kToday);
    EXPECT_EQ(form.DateTimePicker1.minDate, dateFromCivil(1962, 10, 7));
    EXPECT_EQ(form.DateTimePicker2.date, kFirstSunday);
    EXPECT_EQ(form.DateTimePicker2.minDate, kFirstSunday);
    EXPECT_EQ(form.activePage, Page::TabSheet1);

    // The table is indexed from 1 to match the checkbox numbers; entry 0 is unused.
    const bool on[19] = {false, false, true,  true,  true, true,  false, false, true, true,
                         true,  false, false, false, true, false, true,  false, true};
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(form.checkBox[n], on[n]) << "CheckBox" << n;

    // Each entry is {position, minimum, maximum}, indexed from 1 like the UpDown controls.
    const SpinBox expected[9] = {{},        {100, 21, 279}, {180, 21, 279},  {3, 0, 5},  {0, 0, 5},
                                 {0, 0, 5}, {5, 3, 6},      {100, 1, 10000}, {12, 1, 12}};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(form.upDown[n].position, expected[n].position) << "UpDown" << n;
        EXPECT_EQ(form.upDown[n].minimum, expected[n].minimum) << "UpDown" << n;
        EXPECT_EQ(form.upDown[n].maximum, expected[n].maximum) << "UpDown" << n;
    }
}

TEST_F(TForm1Test, TheHistoryIsTheFileAtHomeAndZahlenFile) {
    form.FormCreate(466);
    EXPECT_EQ(form.history().path(), folder.path() + "varo.dat");
    form.ZahlenFile = "andere.dat";
    writeHistory({draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0})});
    // history() follows the current ZahlenFile on every call rather than a path fixed at
    // FormCreate.
    EXPECT_EQ(form.history().path(), folder.path() + "andere.dat");
    ui.messages.clear();
    form.SpeedButton5Click();  // looks for the form's file, which does not exist
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Lesen Sie zuerst die Daten der Ziehungen ein"});
}

TEST_F(TForm1Test, StartWithoutHistoryAsksOnceForTheDrawsAndLeavesTheChartEmpty) {
    form.FormCreate(466);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Lesen Sie zuerst die Daten der Ziehungen ein"});
    EXPECT_EQ(form.Series2.count(), 0);
    // Even the start without a history file leaves no busy section open.
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(TForm1Test, StartWithHistoryShowsTheNumberFrequency) {
    writeHistory({draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    EXPECT_EQ(form.Series2.count(), 45);
    EXPECT_FALSE(form.Series2.marksVisible());
    // Quersumme is 1+2+3+4+5+6 = 21; the bonus number 7 is not included.
    EXPECT_EQ(form.Series2.caption(), "Zahlenverteilung     Ziehungen: 1    Quersumme: 21");
    EXPECT_EQ(form.activePage, Page::TabSheet1);  // the chart page is not brought forward
}

TEST_F(TForm1Test, NumberFrequencyFromTheStartDate) {
    writeHistory({
        draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(kFirstSunday + 7, {1, 12, 13, 14, 15, 16, 17, 0}),
        draw(kFirstSunday + 14, {1, 22, 23, 24, 25, 26, 2, 0}),
    });
    form.FormCreate(466);
    form.DateTimePicker2.setDate(kFirstSunday + 7);
    changes.clear();
    form.SpeedButton2Click();
    EXPECT_EQ(form.aktDatum, kFirstSunday + 7);
    EXPECT_EQ(form.Series2.yValue(0), 2);  // number 1
    EXPECT_EQ(form.Series2.yValue(1), 1);  // number 2, as bonus number only
    EXPECT_EQ(form.Series2.yValue(2), 0);  // number 3, before the start date
    EXPECT_EQ(form.Series2.minimum(), 0);
    EXPECT_EQ(form.Series2.maximum(), 2);
    // The draw sums are 71 and 121, and (71 + 121) / 2 = 96.
    EXPECT_EQ(form.Series2.caption(), "Zahlenverteilung     Ziehungen: 2    Quersumme: 96");
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_GE(ui.busyCount, 1);
    ASSERT_FALSE(changes.empty());
    // The chart notification must be the last one reported.
    EXPECT_EQ(changes.back(), FormPart::Chart);
}

TEST_F(TForm1Test, StartDateAfterTheLastDrawGivesFortyFiveZeros) {
    writeHistory({draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    form.DateTimePicker2.setDate(kFirstSunday + 1);
    form.SpeedButton2Click();
    ASSERT_EQ(form.Series2.count(), 45);
    for (const StatPoint& p : form.Series2.points())
        EXPECT_EQ(p.y, 0);
    EXPECT_EQ(form.Series2.minimum(), 0);
    EXPECT_EQ(form.Series2.maximum(), 0);
}

TEST_F(TForm1Test, ByteSixtyFiveShowsTheDrawDateAndTheCountGoesOn) {
    writeHistory({draw(kFirstSunday, {1, 2, 3, 4, 5, 65, 7, 0}),
                  draw(kFirstSunday + 7, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    // A value of 65 in a draw makes the form show that draw's date once, and counting goes on.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "14.10.1962");
    // Number 1 still counts in both draws.
    EXPECT_EQ(form.Series2.yValue(0), 2);
}

TEST_F(TForm1Test, MissingHistoryFailsWithTheFileErrorAndKeepsTheChart) {
    writeHistory({draw(kFirstSunday, {1, 2, 3, 4, 5, 6, 7, 0})});
    form.FormCreate(466);
    const std::string caption = form.Series2.caption();
    std::remove(form.history().path().c_str());
    try {
        form.SpeedButton2Click();
        FAIL() << "expected a file error";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Datei nicht gefunden");
    }
    EXPECT_EQ(form.Series2.count(), 45);
    EXPECT_EQ(form.Series2.caption(), caption);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(TForm1Test, ResizeScalesThePagesOnlyWhenTheHeightChanges) {
    form.FormCreate(466);
    form.FormResize(466);  // width change only: same height
    EXPECT_TRUE(ui.scaleRatios.empty());
    // 932 / 466 gives a scale ratio of 2.0, and Groesse tracks the new height. Going back gives
    // 466 / 932 = 0.5.
    form.FormResize(932);
    ASSERT_EQ(ui.scaleRatios.size(), 1u);
    EXPECT_DOUBLE_EQ(ui.scaleRatios[0], 2.0);
    EXPECT_EQ(form.Groesse, 932);
    form.FormResize(466);
    ASSERT_EQ(ui.scaleRatios.size(), 2u);
    EXPECT_DOUBLE_EQ(ui.scaleRatios[1], 0.5);
}

TEST_F(TForm1Test, LinkLabelPassesItsCaptionUnchanged) {
    // The caption goes to the shell unchanged, and shell.opened records it.
    form.Label52Click("https://www.lotterien.at");
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], "https://www.lotterien.at");
}

TEST_F(TForm1Test, HomeGetsATrailingSlash) {
    // A Home without a trailing slash gets one, so the history path joins without a doubled
    // separator.
    TForm1 other(platform.services("/opt/varo"));
    other.FormCreate(466);
    EXPECT_EQ(other.Home, "/opt/varo/");
    EXPECT_EQ(other.history().path(), "/opt/varo/varo.dat");
}

}  // namespace
}  // namespace varo
