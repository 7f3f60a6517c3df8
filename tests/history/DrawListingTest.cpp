/*
 * Checks DrawListing, which turns the stored draws into rows newest first and puts a gap row where
 * Sundays have no draw. A gap of more than eight weeks becomes one counted row. It also checks
 * missingWeeksBetween, which gives the gap size; rowNearest, which finds the row for a date; and
 * typedDate, which reads a date typed in German or ISO form. Every row points back to a record, so
 * a row can be mapped to its draw and a draw to its row.
 */
#include "history/DrawListing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/DateSerial.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

// Stands for a damaged date in a stored record.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every row as its cells joined by '|'.
std::vector<std::string> rowTexts(const DrawListing& listing) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < listing.rowCount(); ++row) {
        std::string line;
        for (int column = 0; column < DrawListing::kColumnCount; ++column)
            line += (column ? "|" : "") + listing.text(row, column);
        rows.push_back(line);
    }
    return rows;
}

// The last column is the sum of the first six numbers, e.g. 2+3+5+7+11+13 = 41 and
// 45+44+43+42+41+40 = 255.
TEST(DrawListingTest, NewestFirstWithAGapRowForEveryMissingWeek) {
    const double sunday = dateFromCivil(2022, 10, 2);
    const DrawListing listing({
        draw(sunday, {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(sunday + 7, {45, 44, 43, 42, 41, 40, 39, 255}),
        // 16.10. missing.
        draw(sunday + 21, {3, 17, 22, 28, 33, 41, 12, 3}),
        // 30.10. missing, and the next draw a day early: Saturday 05.11.
        draw(sunday + 34, {10, 11, 12, 13, 14, 15, 16, 0}),
        // Saturday to Sunday, Sunday to Wednesday, Wednesday to Sunday: moved, not missing.
        draw(sunday + 35, {20, 21, 22, 23, 24, 25, 26, 0}),
        draw(sunday + 45, {4, 11, 19, 26, 38, 42, 7, 0}),
        draw(sunday + 56, {1, 9, 17, 25, 33, 41, 2, 0}),
        // Three weeks missing.
        draw(sunday + 84, {2, 3, 5, 7, 11, 13, 17, 0}),
    });
    // Gaps: 16.10. and 30.10. one week each, and 04.12. to 18.12. three weeks, five in all. Sat
    // 05.11. to Sun 06.11. is 1 day, Sun 06.11. to Wed 16.11. is 10 days and Wed to Sun 27.11. is
    // 11 days, so none of these adds a gap.
    EXPECT_EQ(rowTexts(listing), (std::vector<std::string>{
                                     "So 25.12.2022|2|3|5|7|11|13|17|0|41",
                                     "So 18.12.2022|keine Ziehung gespeichert||||||||",
                                     "So 11.12.2022|keine Ziehung gespeichert||||||||",
                                     "So 04.12.2022|keine Ziehung gespeichert||||||||",
                                     "So 27.11.2022|1|9|17|25|33|41|2|0|126",
                                     "Mi 16.11.2022|4|11|19|26|38|42|7|0|140",
                                     "So 06.11.2022|20|21|22|23|24|25|26|0|135",
                                     "Sa 05.11.2022|10|11|12|13|14|15|16|0|75",
                                     "So 30.10.2022|keine Ziehung gespeichert||||||||",
                                     "So 23.10.2022|3|17|22|28|33|41|12|3|144",
                                     "So 16.10.2022|keine Ziehung gespeichert||||||||",
                                     "So 09.10.2022|45|44|43|42|41|40|39|255|255",
                                     "So 02.10.2022|1|2|3|4|5|6|7|0|21",
                                 }));
    EXPECT_EQ(listing.missingWeeks(), 5);
    EXPECT_EQ(listing.summary(), "8 Ziehungen gespeichert, 5 Wochen ohne gespeicherte Ziehung");

    // Each row knows its record: a draw its own, a gap the stored draw after it.
    for (std::size_t record = 0; record < listing.records().size(); ++record) {
        const auto row = listing.rowOfRecord(record);
        ASSERT_TRUE(row);
        EXPECT_EQ(listing.row(*row).kind, DrawListRow::Kind::Draw);
        EXPECT_EQ(listing.row(*row).record, record);
        EXPECT_EQ(listing.row(*row).date, listing.records()[record].Datum);
    }
    // Row 1 is the gap of 18.12.; it points at record 7, the 25.12. draw just after it in time.
    EXPECT_EQ(listing.row(1).kind, DrawListRow::Kind::Gap);
    EXPECT_EQ(listing.row(1).record, 7u);
    EXPECT_EQ(listing.row(1).weeks, 1);
    // With eight records, index 8 has no row.
    EXPECT_FALSE(listing.rowOfRecord(8));
}

// Up to 11 days apart nothing is missing; 12 to 14 days, 13.5 included, give one week; beyond
// that, n whole weeks give n − 1. Reversed, equal, NaN, infinite or far-off (2^62) dates all give
// 0.
TEST(DrawListingTest, MissingWeeksBetweenTwoDraws) {
    const double day = dateFromCivil(2022, 11, 6);
    const double huge = std::ldexp(1.0, 62);
    struct Case {
        double earlier;
        double later;
        std::int64_t weeks;
    };
    const Case cases[] = {
        {day, day + 7, 0},
        {day, day + 8, 0},   // Saturday to Sunday
        {day, day + 10, 0},  // Sunday to Wednesday
        {day, day + 11, 0},  // Wednesday to Sunday
        {day, day + 12, 1},
        {day, day + 14, 1},
        {day, day + 13.5, 1},
        {day, day + 21, 2},
        {day, day + 7 * 9, 8},
        {day, day + 7 * 10, 9},
        {day, day + 7.0 * 1000.0, 999},
        {day + 14, day, 0},  // out of date order
        {day, day, 0},
        {kNaN, day, 0},
        {day, kNaN, 0},
        {day, huge, 0},
        {-huge, day, 0},
        {day, std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.earlier) + " .. " + std::to_string(c.later));
        EXPECT_EQ(missingWeeksBetween(c.earlier, c.later), c.weeks);
    }
}

// Nine weeks apart leave eight missing Sundays, each in its own row: 2 draws + 8 gaps = 10 rows.
// They are dated from day+56 at row 1 down to day+7 at row 8.
TEST(DrawListingTest, MoreThanEightMissingWeeksTakeOneCountedRow) {
    const double day = dateFromCivil(2022, 11, 6);
    const auto at = [](double date) { return draw(date, {1, 2, 3, 4, 5, 6, 7, 0}); };

    const DrawListing eight({at(day), at(day + 7 * 9)});
    ASSERT_EQ(eight.rowCount(), 10u);
    for (std::size_t row = 1; row <= 8; ++row) {
        EXPECT_EQ(eight.row(row).kind, DrawListRow::Kind::Gap);
        EXPECT_EQ(eight.row(row).date, day + 7.0 * static_cast<double>(9 - row));
        EXPECT_EQ(eight.row(row).weeks, 1);
    }

    // Ten weeks give 9 missing weeks in one row, dated at the first missing Sunday and naming the
    // last one. 1012 − 10 − 1 = 1001 weeks fill the second gap, and 9 + 1001 = 1010 in all,
    // written with "." for thousands.
    const DrawListing years({at(day), at(day + 7 * 10), at(day + 7.0 * 1012.0)});
    EXPECT_EQ(rowTexts(years),
              (std::vector<std::string>{
                  "So 30.03.2042|1|2|3|4|5|6|7|0|21",
                  "So 22.01.2023|keine Ziehung gespeichert (1.001 Wochen bis 23.03.2042)||||||||",
                  "So 15.01.2023|1|2|3|4|5|6|7|0|21",
                  "So 13.11.2022|keine Ziehung gespeichert (9 Wochen bis 08.01.2023)||||||||",
                  "So 06.11.2022|1|2|3|4|5|6|7|0|21",
              }));
    EXPECT_EQ(years.row(1).weeks, 1001);
    EXPECT_EQ(years.missingWeeks(), 1010);
    EXPECT_EQ(years.summary(), "3 Ziehungen gespeichert, 1.010 Wochen ohne gespeicherte Ziehung");
}

TEST(DrawListingTest, ADamagedDateIsListedAsItIsWithoutGapsBesideIt) {
    const double day = dateFromCivil(2022, 11, 6);
    const DrawListing listing({
        draw(day, {1, 2, 3, 4, 5, 6, 7, 0}),
        draw(kNaN, {1, 2, 3, 4, 5, 6, 7, 9}),
        draw(day + 28, {8, 9, 10, 11, 12, 13, 14, 0}),
        draw(std::ldexp(1.0, 62), {0, 0, 0, 0, 0, 0, 0, 0}),
    });
    EXPECT_EQ(rowTexts(listing), (std::vector<std::string>{
                                     "?? ??.??.????|0|0|0|0|0|0|0|0|0",
                                     "So 04.12.2022|8|9|10|11|12|13|14|0|63",
                                     "?? ??.??.????|1|2|3|4|5|6|7|9|21",
                                     "So 06.11.2022|1|2|3|4|5|6|7|0|21",
                                 }));
    EXPECT_EQ(listing.missingWeeks(), 0);
    EXPECT_EQ(listing.summary(), "4 Ziehungen gespeichert");
    // The search passes over them.
    EXPECT_EQ(listing.rowNearest(dateFromCivil(2100, 1, 1)), 1u);
    EXPECT_EQ(listing.rowNearest(day + 14), 1u);  // a tie: the newer draw
    EXPECT_EQ(listing.rowNearest(day + 13), 3u);
    EXPECT_FALSE(listing.rowNearest(kNaN));
}

TEST(DrawListingTest, AnEmptyHistoryListsNothing) {
    const DrawListing listing({});
    EXPECT_EQ(listing.rowCount(), 0u);
    // A cell beyond the rows reads as empty text.
    EXPECT_EQ(listing.text(0, 0), "");
    EXPECT_FALSE(listing.rowOfRecord(0));
    EXPECT_FALSE(listing.rowNearest(dateFromCivil(2022, 11, 6)));
    EXPECT_EQ(listing.missingWeeks(), 0);
    EXPECT_EQ(listing.summary(), "Es sind keine Ziehungen gespeichert.");

    const DrawListing one({draw(dateFromCivil(2022, 11, 6), {1, 2, 3, 4, 5, 6, 7, 0})});
    EXPECT_EQ(one.summary(), "1 Ziehung gespeichert");
    // With one draw, any date finds it, however far off.
    EXPECT_EQ(one.rowNearest(0.0), 0u);
}

// day−13 to day is 13 days, one missing week. day+7 to day+112 is 15 weeks, 14 missing, so they
// form one counted row.
TEST(DrawListingTest, ADateFindsItsDrawOrTheNearestRow) {
    const double day = dateFromCivil(2022, 11, 6);
    const auto at = [](double date) { return draw(date, {1, 2, 3, 4, 5, 6, 7, 0}); };
    // Rows: 0 day + 112 | 1 fourteen weeks day + 14 .. day + 105 | 2 day + 7 | 3 day + 3.75 |
    // 4 day | 5 one week day - 6 | 6 day - 13.
    const DrawListing listing(
        {at(day - 13), at(day), at(day + 3.75), at(day + 7), at(day + 7 * 16)});
    ASSERT_EQ(listing.rowCount(), 7u);
    ASSERT_EQ(listing.row(1).weeks, 14);
    ASSERT_EQ(listing.row(5).date, day - 6);
    struct Case {
        double day;
        std::size_t row;
    };
    // day+2 goes to row 3 because day+3.75 counts as day+3, one day off against two. day+5 is 2
    // days from both day+3 and day+7 and takes the newer. day+108 is 3 days past the gap's end and
    // 4 before day+112.
    const Case cases[] = {
        {day, 4},      {day + 0.5, 4},                // a time of day counts as its day
        {day + 3, 3},                                 // the draw stored with a time of day
        {day + 1, 4},  {day + 2, 3},   {day + 5, 2},  // as near two draws: the newer
        {day + 14, 1}, {day + 60, 1},  {day + 105, 1},  {day + 108, 1},  {day + 110, 0},
        {day - 6, 5},  {day - 3, 4},  // as near a draw as a missing week: the draw
        {day - 5, 5},  {day - 10, 6},  {day + 9000, 0}, {day - 9000, 6}, {kFirstCalendarSerial, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formatShortDate(c.day));
        EXPECT_EQ(listing.rowNearest(c.day), c.row);
    }
}

// Two-digit years 50 to 99 land in the 1900s and 00 to 49 in the 2000s (62 → 1962, 49 → 2049).
// Dots, six or eight bare digits, and yyyy-mm-dd are read, with outer spaces allowed. Impossible
// days, year 0, signs, inner spaces, a trailing dot and years of 1, 3 or 5 digits are refused.
TEST(DrawListingTest, ADateIsTypedTheGermanWay) {
    struct Case {
        const char* typed;
        double date;  // 0: no date
    };
    const Case cases[] = {
        {"06.11.2022", dateFromCivil(2022, 11, 6)},
        {"6.11.2022", dateFromCivil(2022, 11, 6)},
        {" 6.11.22 ", dateFromCivil(2022, 11, 6)},
        {"061122", dateFromCivil(2022, 11, 6)},
        {"06112022", dateFromCivil(2022, 11, 6)},
        {"2022-11-06", dateFromCivil(2022, 11, 6)},
        {"14.10.62", dateFromCivil(1962, 10, 14)},
        {"01.01.50", dateFromCivil(1950, 1, 1)},
        {"31.12.49", dateFromCivil(2049, 12, 31)},
        {"29.02.2024", dateFromCivil(2024, 2, 29)},
        {"01.01.0001", kFirstCalendarSerial},
        {"", 0},
        {"6.11.", 0},
        {"6.11.2", 0},
        {"6.11.202", 0},
        {"6.11.20222", 0},
        {"6.11.2022.", 0},
        {"29.02.2023", 0},
        {"31.04.2022", 0},
        {"00.11.2022", 0},
        {"06.13.2022", 0},
        {"06.11.0000", 0},
        {"6.-1.2022", 0},
        {"+6.11.2022", 0},
        {"6 .11.2022", 0},
        {"0611222", 0},
        {"2022-11-6x", 0},
        {"22-11-06", 0},
        {"Sonntag", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> date = typedDate(c.typed);
        if (c.date == 0) {
            EXPECT_FALSE(date);
        } else {
            ASSERT_TRUE(date);
            EXPECT_EQ(*date, c.date);
        }
    }
}

}  // namespace
}  // namespace varo
