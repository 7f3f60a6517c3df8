/*
 * Checks the printout text: a header naming the Sunday after the check date, one line per present
 * tip, and a conversion error when a present tip has an empty cell.
 */
#include "tipsheet/TipPrintout.h"

#include <gtest/gtest.h>

#include "common/ConversionError.h"
#include "common/DateSerial.h"

namespace varo {
namespace {

// Matches check date Sunday 2 October 2022, which prints Sunday 9 October.
const std::string kHeader =
    "Morvelts Varo-Tipp für Sonntag 09.10.22\r\n"
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
    "\r\n";

void setTip(TipSheet& tips, int tip, std::array<const char*, 6> numbers) {
    for (int p = 1; p <= 6; ++p)
        tips.setCell(tip, p, numbers[static_cast<std::size_t>(p - 1)]);
}

TEST(TipPrintoutTest, HeaderForTheNextWeekAndA37CharacterLinePerPresentTip) {
    TipSheet tips;
    setTip(tips, 1, {"3", "11", "19", "27", "35", "44"});
    setTip(tips, 4, {"45", "1", "30", "2", "9", "10"});  // printed as it stands
    setTip(tips, 12, {"1", "2", "3", "4", "5", "6"});
    // A marked tip is still printed.
    tips.toggleMark(12);
    const std::string text = tipPrintoutText(tips, dateFromCivil(2022, 10, 2));
    EXPECT_EQ(text, kHeader +
                        " 1. Tipp:  3   11   19   27   35   44\r\n"
                        " 4. Tipp: 45    1   30    2    9   10\r\n"
                        "12. Tipp:  1    2    3    4    5    6\r\n");
    // ' 1. Tipp:' takes 9 characters, ' 3' with its leading space 3, and each further number 5: 9
    // + 3 + 5 × 5 = 37.
    EXPECT_EQ(std::string(" 1. Tipp:  3   11   19   27   35   44").size(), 37u);
}

TEST(TipPrintoutTest, WithoutTipsOnlyTheHeader) {
    EXPECT_EQ(tipPrintoutText(TipSheet{}, dateFromCivil(2022, 10, 2)), kHeader);
}

TEST(TipPrintoutTest, APresentTipWithAnEmptyCellCannotBePrinted) {
    TipSheet tips;
    // The first cell is filled, so tip 2 counts as present and its empty third cell reaches the
    // integer conversion.
    setTip(tips, 2, {"3", "11", "", "27", "35", "44"});
    try {
        tipPrintoutText(tips, 0);
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'' ist kein gültiger Integerwert");
    }
}

}  // namespace
}  // namespace varo
