/*
 * Tests saving and loading tip files through the form's two speed buttons against fake dialogs.
 * Each test starts from a history of two draws a week apart, the later one on kDrawDay, and from a
 * created form with no messages left over. A path queued in ui.saveAnswers or ui.openAnswers is
 * the player's choice in the dialog, and an empty queue is a cancelled dialog. Loading fills the
 * sheet from the file's lines in order and then checks it against the selected draw, so loaded
 * tips come out sorted with their hits.
 */
#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/FormFixture.h"

namespace varo {
namespace {

using test::draw;

// Sunday 2 October 2022.
const double kDrawDay = dateFromCivil(2022, 10, 2);

class TForm1TipFilesTest : public test::FormFixture {
  protected:
    // The week before kDrawDay gives a second draw, so a step one draw back has somewhere to go.
    // The history is written before FormCreate so the form reads it, and the start-up messages are
    // cleared so each test sees only its own.
    void SetUp() override {
        writeHistory({draw(kDrawDay - 7, {1, 2, 3, 4, 5, 6, 7, 0}),
                      draw(kDrawDay, {3, 11, 19, 27, 35, 44, 8, 0})});
        form.FormCreate(466);
        ui.messages.clear();
    }
    void writeText(const std::string& name, const std::string& text) {
        folder.writeFile(name, {text.begin(), text.end()});
    }
    // Puts the texts of positions 1 to 6 into indexes 0 to 5, so a whole tip compares in one
    // expectation.
    std::array<std::string, 6> cells(int tip) {
        std::array<std::string, 6> texts;
        for (int p = 1; p <= 6; ++p)
            texts[static_cast<std::size_t>(p - 1)] = form.tips.cell(tip, p);
        return texts;
    }
    using Cells = std::array<std::string, 6>;
    // Six empty strings: a tip with no number in any cell.
    const Cells kEmpty{};
};

// Only the typed tips 1 and 3 are written, one comma-separated line each with CRLF endings, in the
// order typed. On loading they fill tips 1 and 2, and tip 5, typed after the save, is cleared with
// the rest.
TEST_F(TForm1TipFilesTest, SavedTipsOneAndThreeLoadIntoTipsOneAndTwo) {
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    typeTip(3, {"40", "2", "13", "7", "21", "30"});
    ui.saveAnswers.push_back(folder.path() + "20221005.vtp");
    form.SpeedButton15Click();

    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    EXPECT_EQ(ui.saveDialogs[0],
              (FileDialogSettings{"", "Tippdatei|*.vtp", "vtp", "20221005.vtp", ""}));
    EXPECT_EQ(fileText("20221005.vtp"), "3,11,19,27,35,44\r\n40,2,13,7,21,30\r\n");
    // The export finds its own settings in the shared dialog again.
    EXPECT_EQ(form.SaveDialog1.filter, "Textdatei|*.txt");
    EXPECT_EQ(form.SaveDialog1.defaultExtension, "txt");

    typeTip(5, {"1", "2", "3", "4", "5", "6"});
    ui.openAnswers.push_back(folder.path() + "20221005.vtp");
    form.SpeedButton16Click();

    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, "Tippdatei|*.vtp");
    EXPECT_EQ(ui.openDialogs[0].defaultExtension, "vtp");
    // After the load the open dialog's filter is empty again.
    EXPECT_EQ(form.OpenDialog1.filter, "");
    // Loaded, then checked against the current draw: sorted, summed, counted.
    EXPECT_EQ(cells(1), (Cells{"3", "11", "19", "27", "35", "44"}));
    // Tip 1 equals the draw on kDrawDay, 3 11 19 27 35 44, so all six numbers hit.
    EXPECT_EQ(form.tips.row(1).hits, "6");
    // The file's order 40,2,13,7,21,30 comes back sorted ascending as 2,7,13,21,30,40.
    EXPECT_EQ(cells(2), (Cells{"2", "7", "13", "21", "30", "40"}));
    for (int tip = 3; tip <= 12; ++tip)
        EXPECT_EQ(cells(tip), kEmpty) << tip;
}

TEST_F(TForm1TipFilesTest, CancellingTheSaveWritesNothingAndPutsTheFilterBack) {
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    form.SpeedButton15Click();
    EXPECT_EQ(form.SaveDialog1.filter, "Textdatei|*.txt");
    EXPECT_EQ(form.SaveDialog1.defaultExtension, "txt");
    EXPECT_FALSE(folder.exists("20221005.vtp"));
}

TEST_F(TForm1TipFilesTest, LoadingOverwritesMarkedTipsAndReadsTwelveLines) {
    typeTip(2, {"1", "2", "3", "4", "5", "6"});
    typeTip(4, {"1", "2", "3", "4", "5", "6"});
    form.Label30Click(2);
    form.Label30Click(4);
    std::string text = "5,9\n1,2,3,4,5,6,7\n";  // LF only
    for (int line = 3; line <= 13; ++line)
        text += std::to_string(line) + ",,,,,\r\n";
    writeText("many.vtp", text);
    ui.openAnswers.push_back(folder.path() + "many.vtp");
    form.SpeedButton16Click();

    EXPECT_EQ(cells(1), (Cells{"5", "", "", "", "", "9"}));
    EXPECT_TRUE(form.tips.present(1));
    EXPECT_EQ(cells(2), (Cells{"1", "2", "3", "4", "5", ""}));  // the marked tip too
    EXPECT_TRUE(form.tips.marked(2));
    EXPECT_EQ(cells(4), (Cells{"4", "", "", "", "", ""}));
    EXPECT_EQ(form.tips.cell(12, 1), "12");  // the thirteenth line is not read
}

// With no open answer queued the dialog is cancelled. The draw on the picker's date is selected
// again after the step back, and the marked tip 1 is checked and therefore sorted.
TEST_F(TForm1TipFilesTest, CancellingTheLoadChangesNoTipButSelectsTheDrawAgain) {
    typeTip(1, {"30", "4", "12", "41", "7", "19"});
    form.Label30Click(1);
    form.SpeedButton6Click();  // one draw back
    form.DateTimePicker1.setDate(kDrawDay);
    form.SpeedButton16Click();
    EXPECT_EQ(form.current.Datum1, kDrawDay);
    EXPECT_EQ(form.Label35, "So 02.10.22    3  11  19  27  35  44 Z:8");
    EXPECT_EQ(cells(1), (Cells{"4", "7", "12", "19", "30", "41"}));  // checked, so sorted
    EXPECT_TRUE(form.tips.marked(1));
}

TEST_F(TForm1TipFilesTest, AFileThatIsNoTipFileLeavesTheSheetOrLoadsAsEmptyCells) {
    typeTip(1, {"3", "11", "19", "27", "35", "44"});
    const Cells tip1 = cells(1);

    // Too big to be a tip file: refused before any tip is cleared.
    writeText("huge.vtp", std::string(64 * 1024 + 1, '1'));
    ui.openAnswers.push_back(folder.path() + "huge.vtp");
    EXPECT_THROW(form.SpeedButton16Click(), FileError);
    EXPECT_EQ(cells(1), tip1);

    ui.openAnswers.push_back(folder.path() + "missing.vtp");
    EXPECT_THROW(form.SpeedButton16Click(), FileError);
    EXPECT_EQ(cells(1), tip1);

    // Binary bytes below the limit: whatever is no number from 1 to 45 becomes empty.
    std::string binary;
    // 4096 bytes stepping through the byte values by 37. Any cell that is not empty must already
    // be in normalized form.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37) % 256);
    writeText("binary.vtp", binary);
    ui.openAnswers.push_back(folder.path() + "binary.vtp");
    form.SpeedButton16Click();
    for (int tip = 1; tip <= 12; ++tip)
        for (int p = 1; p <= 6; ++p) {
            const std::string& text = form.tips.cell(tip, p);
            EXPECT_TRUE(text.empty() || normalizeCellText(text) == text) << text;
        }
}

}  // namespace
}  // namespace varo
