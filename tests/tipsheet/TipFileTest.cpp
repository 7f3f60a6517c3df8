/*
 * Checks the tip-file helpers on fixed inputs: naming a file from a check date, writing a sheet as
 * comma-separated lines, splitting text into lines and lines into six cells, and loading text back
 * into a sheet.
 */
#include "tipsheet/TipFile.h"

#include <gtest/gtest.h>

#include "common/DateSerial.h"

namespace varo {
namespace {

TEST(TipFileTest, TheProposedNameIsTheNextDrawAfterTheCheckDate) {
    const double today = dateFromCivil(2026, 12, 10);
    struct Case {
        int day;  // of October 2022
        const char* name;
    };
    // Sunday, Wednesday and Saturday check dates name the next Wednesday or Saturday; Monday and
    // Friday ones name today, 10 December 2026.
    const Case cases[] = {
        {2, "20221005.vtp"},  // Sunday: Wednesday
        {5, "20221008.vtp"},  // Wednesday: Saturday
        {8, "20221012.vtp"},  // Saturday: Wednesday
        {3, "20261210.vtp"},  // Monday: today
        {7, "20261210.vtp"},  // Friday: today
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedTipFileName(dateFromCivil(2022, 10, c.day), today), c.name) << c.day;
}

TEST(TipFileTest, OneLinePerPresentTipWithFiveCommas) {
    TipSheet tips;
    const char* tip1[] = {"3", "11", "19", "27", "35", "44"};
    for (int p = 1; p <= 6; ++p)
        tips.setCell(1, p, tip1[p - 1]);
    tips.setCell(3, 1, "7");
    tips.setCell(5, 2, "9");  // first cell empty: absent
    // Tip 3 keeps all five commas though only its first cell is filled, while tip 5 yields no
    // line; an empty sheet yields empty text.
    EXPECT_EQ(tipFileText(tips), "3,11,19,27,35,44\r\n7,,,,,\r\n");
    EXPECT_EQ(tipFileText(TipSheet{}), "");
}

TEST(TipFileTest, LinesEndAtCrLfLfOrCr) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(tipFileLines("1,2\r\n3,4\r\n"), (Lines{"1,2", "3,4"}));
    EXPECT_EQ(tipFileLines("1,2\n3,4"), (Lines{"1,2", "3,4"}));
    // An empty line between two terminators is kept, but a final terminator opens no extra line.
    EXPECT_EQ(tipFileLines("1\r2\n\n3"), (Lines{"1", "2", "", "3"}));
    EXPECT_EQ(tipFileLines(""), Lines{});
}

TEST(TipFileTest, ALineIsSplitAtItsFirstFiveCommas) {
    using Cells = std::array<std::string, 6>;
    // The last piece of a short line lands in the sixth cell, leaving the middle empty; anything
    // past the fifth comma stays in the sixth cell too.
    const std::pair<const char*, Cells> cases[] = {
        {"3,11,19,27,35,44", {"3", "11", "19", "27", "35", "44"}},
        {"5,9", {"5", "", "", "", "", "9"}},
        {"7", {"", "", "", "", "", "7"}},
        {"1,2,3,4,5,6,7", {"1", "2", "3", "4", "5", "6,7"}},
        {"", {"", "", "", "", "", ""}},
        {",,,,,", {"", "", "", "", "", ""}},
    };
    for (const auto& [line, cells] : cases)
        EXPECT_EQ(splitTipLine(line), cells) << line;
}

TEST(TipFileTest, LoadingFillsTwelveTipsThroughTheCellValidation) {
    TipSheet tips;
    tips.setCell(12, 1, "45");
    // Tip 12's 45 is cleared by the load; ' 07' becomes 7 and '+4' becomes 4, while x, 46, 0, -3
    // and '6,7' are left empty.
    loadTipFileText(tips, "5,9\r\n1,2,3,4,5,6,7\n 07,x,46,0,-3,+4\r\n");
    const std::array<std::array<const char*, 6>, 3> expected = {{
        {"5", "", "", "", "", "9"},
        {"1", "2", "3", "4", "5", ""},
        {"7", "", "", "", "", "4"},
    }};
    for (int tip = 1; tip <= 3; ++tip)
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(tips.cell(tip, p), expected[tip - 1][p - 1]) << tip << "/" << p;
    EXPECT_TRUE(tips.present(1));
    for (int tip = 4; tip <= 12; ++tip)
        EXPECT_FALSE(tips.present(tip)) << tip;
}

}  // namespace
}  // namespace varo
