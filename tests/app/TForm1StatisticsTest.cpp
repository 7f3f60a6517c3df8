/*
 * Exercises TForm1's statistic handlers against a fake platform and a history file written into a
 * temporary folder. Each test writes draws and opens the form through start, then calls handlers
 * by member pointer. It then inspects Series2, the active page, aktDatum, the busy counters and
 * the FormPart notifications the change listener records. One table runs the shared publishing
 * checks for six handlers. A second table pins every point, bound and caption for a fixed history
 * and tip sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "app/PinnedHistory.h"
#include "app/TForm1.h"
#include "common/FileError.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::draw;
using test::kToday;

constexpr double kSunday = 22933.0;  // 14.10.1962

class TForm1StatisticsTest : public ::testing::Test {
  protected:
    // Members initialise in declaration order, so folder and platform exist before form is built
    // from services rooted at the temp folder. The listener is attached before FormCreate, so
    // start-up notifications are recorded too, which is why start clears them.
    TForm1StatisticsTest() : platform(kToday), form(platform.services(folder.path())) {
        form.setChangeListener([this](FormPart part) { changes.push_back(part); });
    }

    // Writes the history and opens the window on it.
    void start(const std::vector<DrawRecord>& draws) {
        // The name matches ZahlenFile's default, so the form finds this file at Home plus that
        // name without further setup.
        folder.writeFile("varo.dat", test::historyBytes(draws));
        // FormCreate already reads the history and publishes a statistic. Clearing messages and
        // changes afterwards keeps that start-up output out of each test's assertions.
        form.FormCreate(466);
        ui.messages.clear();
        changes.clear();
    }

    test::TempDir folder;
    test::FakePlatform platform;
    test::FakeUi& ui = platform.ui;
    test::FakeShell& shell = platform.shell;
    test::FixedClock& clock = platform.clock;
    test::FakeSound& sound = platform.sound;
    TForm1 form;
    std::vector<FormPart> changes;
};

// Three Sundays a week apart plus one Wednesday three days after the second Sunday. The Wednesday
// is left out unless checkBox[17] is set. The seventh value acts as the bonus number, as the
// triples test below shows.
const std::vector<DrawRecord> kHistory = {
    draw(kSunday, {1, 2, 3, 4, 10, 20, 5, 1}),
    draw(kSunday + 7, {1, 2, 3, 4, 30, 40, 6, 1}),
    draw(kSunday + 10, {1, 2, 3, 4, 5, 6, 7, 1}),  // a Wednesday
    draw(kSunday + 14, {5, 6, 7, 8, 9, 45, 44, 1}),
};

// readsHistory means the handler stores the start date in aktDatum and can fail on a missing file.
// showsChartPage means it switches to TabSheet5 and reports FormPart::Page.
struct Statistic {
    const char* name;
    void (TForm1::*handler)();
    bool readsHistory;
    bool showsChartPage;
    const char* caption;  // with the history above, counted from its second draw
};

// With the start date on the second Sunday and the Wednesday excluded, two draws are counted
// (kSunday + 7 and kSunday + 14), hence the "2" in each caption.
const Statistic kStatistics[] = {
    {"pairs", &TForm1::Button2Click, true, true, "Bei 2 Ziehungen wurden 7 Paare gefunden!"},
    {"triples", &TForm1::Button3Click, true, true, "Bei 2 Ziehungen wurden 5 Dreier gefunden!"},
    {"quadruples", &TForm1::Button4Click, true, true, "Bei 2 Ziehungen wurden 3 Vierer gefunden!"},
    {"overdue", &TForm1::Button5Click, true, true,
     "Welche Zahl ist überfällig, wurde als seit wievielen Ziehungen nicht gezogen?"},
    {"sums", &TForm1::SpeedButton9Click, true, false,
     "Quersummenverteilung     Ziehungen: 2    Quersumme: 80"},
    {"tips", &TForm1::Button6Click, false, true, "Zahlenverteilung des Tippes"},
};

TEST_F(TForm1StatisticsTest, EachStatisticFollowsThePublishingSteps) {
    start(kHistory);
    form.DateTimePicker2.setDate(kSunday + 7);
    for (const Statistic& s : kStatistics) {
        SCOPED_TRACE(s.name);
        // This puts a different caption into Series2, so the caption check below only passes if
        // the handler rewrites it.
        form.SpeedButton2Click();  // another statistic in the chart, Series2 hidden
        // Series2 is hidden here so the later check that Series2 is shown proves the handler
        // itself brings it back.
        form.Series2.showOnly(StatSeries::Series::Series1);
        // These are reset every round so a change in aktDatum or the page can only come from the
        // handler under test.
        form.aktDatum = 0;
        form.activePage = Page::TabSheet1;
        changes.clear();
        // busyCount only grows, so it is captured per round. The handler must add exactly one busy
        // section and leave busyDepth back at 0.
        const int busyBefore = ui.busyCount;

        (form.*s.handler)();

        EXPECT_EQ(form.Series2.caption(), s.caption);
        EXPECT_EQ(form.Series2.shown(), StatSeries::Series::Series2);
        EXPECT_EQ(form.aktDatum, s.readsHistory ? kSunday + 7 : 0);
        EXPECT_EQ(form.activePage, s.showsChartPage ? Page::TabSheet5 : Page::TabSheet1);
        ASSERT_FALSE(changes.empty());
        EXPECT_NE(std::find(changes.begin(), changes.end(), FormPart::Chart), changes.end());
        // A page notification is expected exactly when the handler switches pages, so the
        // statistic that stays on TabSheet1 must not report one.
        EXPECT_EQ(std::find(changes.begin(), changes.end(), FormPart::Page) != changes.end(),
                  s.showsChartPage);
        EXPECT_EQ(ui.busyDepth, 0);
        EXPECT_EQ(ui.busyCount, busyBefore + 1);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(TForm1StatisticsTest, MissingHistoryFailsWithTheFileErrorAndKeepsTheChart) {
    start(kHistory);
    for (const Statistic& s : kStatistics) {
        if (!s.readsHistory) continue;
        SCOPED_TRACE(s.name);
        // The previous round deleted the file, so it is written again before each handler.
        folder.writeFile("varo.dat", test::historyBytes(kHistory));
        // Refilling the chart gives non-empty points, a caption and bounds to compare after the
        // failing call.
        form.SpeedButton2Click();
        form.aktDatum = 0;
        form.activePage = Page::TabSheet1;
        const std::vector<StatPoint> points = form.Series2.points();
        const std::string caption = form.Series2.caption();
        const double minimum = form.Series2.minimum();
        const double maximum = form.Series2.maximum();
        // With the history file gone, the handler must throw FileError and leave the snapshot
        // above, aktDatum and the page exactly as they were.
        std::remove(form.history().path().c_str());
        try {
            (form.*s.handler)();
            // ADD_FAILURE is non-fatal, so the state checks and the remaining statistics still run
            // if no exception comes.
            ADD_FAILURE() << "expected a file error";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), "Datei nicht gefunden");
        }
        ASSERT_EQ(form.Series2.count(), static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(form.Series2.points()[i].y, points[i].y);
        EXPECT_EQ(form.Series2.caption(), caption);
        EXPECT_EQ(form.Series2.minimum(), minimum);
        EXPECT_EQ(form.Series2.maximum(), maximum);
        EXPECT_EQ(form.aktDatum, 0);
        EXPECT_EQ(form.activePage, Page::TabSheet1);
        EXPECT_EQ(ui.busyDepth, 0);
    }
}

TEST_F(TForm1StatisticsTest, TipDistributionNeedsNoHistory) {
    form.FormCreate(466);  // no history file
    // Cells are addressed as (tip, position). Both hold 7, so index 6 (number 7) counts 2, which
    // is also the maximum.
    form.tips.setCell(1, 1, "7");
    form.tips.setCell(1, 2, "7");
    form.Button6Click();
    ASSERT_EQ(form.Series2.count(), 45);
    EXPECT_EQ(form.Series2.yValue(6), 2);
    EXPECT_EQ(form.Series2.maximum(), 2);
    EXPECT_EQ(form.activePage, Page::TabSheet5);
}

TEST_F(TForm1StatisticsTest, PairsCountSundaysFromTheStartDateAndTheOptionsDecideTheWeekdays) {
    start(kHistory);
    // DateTimePicker2 keeps its default here, so all three Sundays are counted.
    form.Button2Click();
    // Sundays 1, 2 and 4: pairs 1..3 twice, 5..8 once (44, 45 is the bonus number's pair).
    EXPECT_EQ(form.Series2.caption(), "Bei 3 Ziehungen wurden 10 Paare gefunden!");
    // Pairs are consecutive numbers indexed from the smaller one: index 0 is 1–2, found in the
    // first two Sundays.
    EXPECT_EQ(form.Series2.yValue(0), 2);
    // Index 43 is the pair 44–45. It stays 0 because 44 is only the bonus number of the last
    // Sunday.
    EXPECT_EQ(form.Series2.yValue(43), 0);
    EXPECT_EQ(form.Series2.minimum(), 0);
    EXPECT_EQ(form.Series2.maximum(), 2);

    form.checkBox[17] = true;  // Wednesday draws as well
    form.Button2Click();
    // The Wednesday adds the pairs 1–2 through 5–6, so 10 + 5 = 15, and pair 1–2 reaches 3.
    EXPECT_EQ(form.Series2.caption(), "Bei 4 Ziehungen wurden 15 Paare gefunden!");
    EXPECT_EQ(form.Series2.yValue(0), 3);
}

TEST_F(TForm1StatisticsTest, GroupStatisticLeavesItsLastTestInTheCheckRegisterOnly) {
    start(kHistory);
    // These known values must be restored after the run, while Zahl, Gewinn, Treffer and Zusatz
    // keep the triples run's last test.
    form.current.Datum1 = kSunday;
    form.current.Position = 0;
    form.Label35 = form.Label29 = "So 14.10.62";
    form.Label13 = "Quersumme 40";

    form.Button3Click();

    // The last Sunday tested against 43, 44, 45: its 45 is a hit, 44 is its bonus number.
    EXPECT_EQ(form.current.Zahl, (std::array<std::int32_t, 9>{0, 5, 6, 7, 8, 9, 45, 44, 1}));
    EXPECT_EQ(form.current.Gewinn, 1);
    EXPECT_EQ(form.current.Treffer, (std::array<std::uint8_t, 9>{0, 0, 2, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(form.current.Zusatz);
    EXPECT_EQ(form.current.Datum1, kSunday);
    EXPECT_EQ(form.current.Position, 0);
    EXPECT_EQ(form.Label35, "So 14.10.62");
    EXPECT_EQ(form.Label29, "So 14.10.62");
    EXPECT_EQ(form.Label13, "Quersumme 40");
}

TEST_F(TForm1StatisticsTest, NothingCountedGivesZerosAndLeavesTheCheckRegister) {
    start(kHistory);
    // The start date falls after the last draw at kSunday + 14, so no draw is counted.
    form.DateTimePicker2.setDate(kSunday + 15);
    const CurrentDraw before = form.current;
    for (void (TForm1::*handler)() : {&TForm1::Button2Click, &TForm1::Button3Click}) {
        (form.*handler)();
        for (const StatPoint& p : form.Series2.points())
            EXPECT_EQ(p.y, 0);
        EXPECT_EQ(form.Series2.minimum(), 0);
        EXPECT_EQ(form.Series2.maximum(), 0);
    }
    // Only the triples caption remains, because Button3Click ran last.
    EXPECT_EQ(form.Series2.caption(), "Bei 0 Ziehungen wurden 0 Dreier gefunden!");
    EXPECT_EQ(form.current.Zahl, before.Zahl);
    EXPECT_EQ(form.current.Treffer, before.Treffer);
    EXPECT_EQ(form.current.Gewinn, before.Gewinn);
    EXPECT_EQ(form.current.Zusatz, before.Zusatz);

    form.Button5Click();
    // With no draws, overdue gives every number 1 rather than 0.
    EXPECT_EQ(form.Series2.minimum(), 1);
    EXPECT_EQ(form.Series2.maximum(), 1);
    form.SpeedButton9Click();
    // The sum distribution publishes no points at all, unlike the other statistics' zeros.
    EXPECT_EQ(form.Series2.count(), 0);
    EXPECT_EQ(form.Series2.caption(), "Quersummenverteilung     Ziehungen: 0    Quersumme: 0");
}

// What each statistic publishes for the pinned history, point by point. Points not listed
// have y = 0.
struct PinnedStatistic {
    const char* name;
    void (TForm1::*handler)();
    // Expected number of points in Series2.
    int count;
    double firstX;                             // the points' x run from here in steps of 1
    std::vector<std::pair<int, int>> nonZero;  // (x, y)
    // Whether Series2 reports automatic bounds. minimum and maximum are checked either way.
    bool automatic;
    double minimum;
    double maximum;
    const char* caption;
};

// clang-format off
const PinnedStatistic kPinned[] = {
    {"number frequency", &TForm1::SpeedButton2Click, 45, 1,
     {{1, 3}, {2, 4}, {3, 3}, {4, 2}, {5, 2}, {6, 1}, {7, 2}, {8, 1}, {9, 2}, {10, 3}, {11, 1},
      {12, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {25, 1}, {26, 1}, {27, 1}, {30, 1}, {33, 2},
      {40, 1}, {41, 2}, {44, 1}, {45, 3}},
     false, 0, 4, "Zahlenverteilung     Ziehungen: 6    Quersumme: 100"},  // 603 / 6 = 100.5
    {"pairs", &TForm1::Button2Click, 44, 1,
     {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {8, 1}, {9, 1}, {26, 1}, {40, 1}},
     false, 0, 2, "Bei 5 Ziehungen wurden 12 Paare gefunden!"},
    {"triples", &TForm1::Button3Click, 43, 1,
     {{1, 1}, {2, 2}, {3, 1}, {5, 1}, {8, 1}},
     false, 0, 2, "Bei 5 Ziehungen wurden 6 Dreier gefunden!"},
    {"quadruples", &TForm1::Button4Click, 45, 1,
     {{1, 1}, {2, 1}},
     true, 0, 1, "Bei 5 Ziehungen wurden 2 Vierer gefunden!"},
    {"overdue", &TForm1::Button5Click, 45, 1,
     {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 5}, {7, 5}, {8, 1}, {9, 1}, {10, 1}, {11, 4},
      {12, 4}, {13, 7}, {14, 7}, {15, 7}, {16, 7}, {17, 2}, {18, 1}, {19, 5}, {20, 6}, {21, 7},
      {22, 7}, {23, 7}, {24, 7}, {25, 2}, {26, 1}, {27, 1}, {28, 7}, {29, 7}, {30, 3}, {31, 7},
      {32, 7}, {33, 2}, {34, 7}, {35, 7}, {36, 7}, {37, 7}, {38, 7}, {39, 7}, {40, 5}, {41, 2},
      {42, 7}, {43, 7}, {44, 3}, {45, 1}},
     false, 1, 7, "Welche Zahl ist überfällig, wurde als seit wievielen Ziehungen nicht gezogen?"},
    {"sum distribution", &TForm1::SpeedButton9Click, 108, 63,
     {{63, 1}, {88, 1}, {118, 1}, {125, 1}, {170, 1}},
     true, 0, 1, "Quersummenverteilung     Ziehungen: 5    Quersumme: 113"},  // 564 / 5 = 112.8
    // Tips 1 and 2 and the first three cells of tip 3; its empty fourth cell ends the count.
    {"tip distribution", &TForm1::Button6Click, 45, 1,
     {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {9, 2}, {10, 1}, {11, 1}, {17, 1}, {28, 1},
      {35, 1}, {44, 1}, {45, 1}},
     false, 0, 2, "Zahlenverteilung des Tippes"},
};
// clang-format on

TEST_F(TForm1StatisticsTest, EachStatisticPublishesThePinnedValues) {
    start(test::pinnedHistory());
    // Four tips of six cells. Counting stops at tip 3's empty cell, so 20, 21 and all of tip 4 are
    // left out, which keeps 40 to 43 at zero.
    const char* const sheet[4][6] = {{"3", "9", "17", "28", "35", "44"},
                                     {"1", "2", "3", "4", "5", "45"},
                                     {"9", "10", "11", "", "20", "21"},
                                     {"40", "41", "42", "43", "44", "45"}};
    for (int tip = 1; tip <= 4; ++tip)
        for (int p = 1; p <= 6; ++p)
            form.tips.setCell(tip, p, sheet[tip - 1][p - 1]);

    for (const PinnedStatistic& s : kPinned) {
        SCOPED_TRACE(s.name);
        (form.*s.handler)();
        // Turning the sparse list into a map lets any unlisted x default to 0 in the lookup below.
        const std::map<int, int> nonZero(s.nonZero.begin(), s.nonZero.end());
        ASSERT_EQ(form.Series2.count(), s.count);
        for (int i = 0; i < s.count; ++i) {
            const StatPoint& point = form.Series2.points()[static_cast<std::size_t>(i)];
            // Points are expected in ascending x. For the sum distribution, firstX 63 and 108
            // points cover 63 to 170.
            const int x = static_cast<int>(s.firstX) + i;
            EXPECT_EQ(point.x, x);
            const auto it = nonZero.find(x);
            EXPECT_EQ(point.y, it == nonZero.end() ? 0 : it->second) << "x = " << x;
        }
        EXPECT_EQ(form.Series2.automatic(), s.automatic);
        EXPECT_EQ(form.Series2.minimum(), s.minimum);
        EXPECT_EQ(form.Series2.maximum(), s.maximum);
        EXPECT_EQ(form.Series2.caption(), s.caption);
    }
}

}  // namespace
}  // namespace varo
