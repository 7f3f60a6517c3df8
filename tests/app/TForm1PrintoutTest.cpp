/*
 * Checks the tip printout button, starting from a history of one draw. BitBtn7Click writes each
 * filled tip row into Tipp.txt in Windows-1252 with CRLF line ends and hands the file to the shell
 * to open. If no program can show it, a message names the folder instead. A tip with an empty cell
 * throws before the file is touched.
 */
#include <gtest/gtest.h>

#include "common/ConversionError.h"
#include "common/DateSerial.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

class TForm1PrintoutTest : public test::FormFixture {
  protected:
    // The history is written before FormCreate so that the form loads this draw as the current one
    // at start.
    void SetUp() override {
        // The current draw falls on Sunday 2 October 2022.
        writeHistory({draw(dateFromCivil(2022, 10, 2), {3, 11, 19, 27, 35, 44, 8, 0})});
        form.FormCreate(466);
    }
};

TEST_F(TForm1PrintoutTest, WritesTippTxtInWindows1252AndOpensIt) {
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    typeTip(10, {"45", "1", "30", "2", "9", "10"});
    form.BitBtn7Click();
    // The heading date is one week after the current draw, 2 Oct plus 7 giving 09.10.22, and \xFC
    // is the Windows-1252 byte for ü. Tip numbers are padded to two places and the drawn numbers
    // right-aligned in two places with three spaces between them. Only the two typed rows appear.
    EXPECT_EQ(fileText("Tipp.txt"),
              "Morvelts Varo-Tipp f\xFCr Sonntag 09.10.22\r\n"
              "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
              "\r\n"
              " 1. Tipp:  3   11   19   27   35   44\r\n"
              "10. Tipp: 45    1   30    2    9   10\r\n");
    EXPECT_EQ(shell.opened, std::vector<std::string>{folder.path() + "Tipp.txt"});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TForm1PrintoutTest, WithoutAProgramToShowItThePlayerIsToldWhereTheFileIs) {
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    shell.opens = false;
    form.BitBtn7Click();
    std::string folderName = folder.path();
    // folder.path() ends in a separator, and the message names the folder without it.
    folderName.pop_back();
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Tipp.txt wurde in " + folderName +
                                       " gespeichert; es ist kein Programm zum Anzeigen "
                                       "eingerichtet."});
    EXPECT_NE(fileText("Tipp.txt").find(" 1. Tipp:  3   11"), std::string::npos);
}

TEST_F(TForm1PrintoutTest, ATipWithAnEmptyCellWritesAndOpensNothing) {
    folder.writeFile("Tipp.txt", {'o', 'l', 'd'});
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    typeTip(2, {"3", "11", "19", "27", "35", ""});
    // The conversion error comes before anything is written, so the earlier content stays and
    // nothing is opened.
    EXPECT_THROW(form.BitBtn7Click(), ConversionError);
    EXPECT_EQ(fileText("Tipp.txt"), "old");
    EXPECT_TRUE(shell.opened.empty());
}

}  // namespace
}  // namespace varo
