#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/FormFixture.h"
#include "support/HistoryFixture.h"

namespace varo {
namespace {

using test::draw;

const double k30Oct = dateFromCivil(2022, 10, 30);
const double k06Nov = dateFromCivil(2022, 11, 6);
const double k13Nov = dateFromCivil(2022, 11, 13);
const double k20Nov = dateFromCivil(2022, 11, 20);

class TForm1ImportTest : public test::FormFixture {
  protected:
    std::vector<DrawRecord> stored() { return form.history().scan(); }
    std::vector<DrawRecord> twoDraws() {
        return {draw(k30Oct, {1, 2, 3, 4, 5, 6, 7, 4}),
                draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 4})};
    }
    // A spreadsheet's CSV: a header, two new draws, two that differ from the stored ones,
    // one equal to a stored one in another order, and three bad lines.
    std::string csv() {
        return "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\r\n"
               "30.10.2022;1;2;3;4;5;9;7\r\n"
               "06.11.2022;4;11;19;26;38;41;7\r\n"
               "13.11.2022;45;1;9;2;33;8;17\r\n"
               "20.11.2022;10;20;30;40;41;42;1\r\n"
               "27.11.2022;10;20;30;40;41;46;1\r\n"
               "04.12.2022;10;20;30;40;41\r\n"
               "11.12.2022;10;20;30;40;41;x;1\r\n";
    }
    std::string importFile(const std::string& text) {
        folder.writeFile("Ziehungen.csv", std::vector<unsigned char>(text.begin(), text.end()));
        return folder.path() + "Ziehungen.csv";
    }
};

TEST_F(TForm1ImportTest, ThePreviewComesFirstAndTheChoiceDecidesWhatIsWritten) {
    writeHistory(twoDraws());
    form.FormCreate(466);
    ui.openAnswers.push_back(importFile(csv()));
    ui.importAnswers.push_back(ImportChoice::AddNew);
    form.ImportButtonClick();

    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, "Ziehungsdateien|*.txt *.csv|Alle Dateien|*");
    ASSERT_EQ(ui.previews.size(), 1u);
    const ImportPreview& preview = ui.previews[0];
    EXPECT_EQ(preview.draws, 4u);
    EXPECT_EQ(preview.added, 2u);
    EXPECT_EQ(preview.differing.size(), 2u);
    EXPECT_EQ(preview.rejectedCount, 3u);
    ASSERT_EQ(preview.rejected.size(), 3u);
    EXPECT_EQ(preview.rejected[0].reason, "Zeile 6: 46 liegt nicht zwischen 1 und 45");

    // New draws only: the stored ones stay, the new ones carry the eighth byte before them.
    std::vector<DrawRecord> expected = twoDraws();
    expected.push_back(draw(k13Nov, {45, 1, 9, 2, 33, 8, 17, 4}));
    expected.push_back(draw(k20Nov, {10, 20, 30, 40, 41, 42, 1, 4}));
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(form.statusPanels[0], "2 Ziehungen importiert");
    EXPECT_EQ(form.current.Datum1, k20Nov);
    EXPECT_EQ(form.DateTimePicker1.date, k20Nov);
    // The history before the import is the backup.
    EXPECT_EQ(folder.readFile("varo.dat.bak"), test::historyBytes(twoDraws()));

    // The same file again, replacing: the two differing draws take the file's numbers.
    ui.openAnswers.push_back(folder.path() + "Ziehungen.csv");
    ui.importAnswers.push_back(ImportChoice::AddNewAndReplace);
    form.ImportButtonClick();
    ASSERT_EQ(ui.previews.size(), 2u);
    EXPECT_EQ(ui.previews[1].added, 0u);
    EXPECT_EQ(ui.previews[1].equal, 2u);
    expected[0] = draw(k30Oct, {1, 2, 3, 4, 5, 9, 7, 0});  // nothing before it
    expected[1] = draw(k06Nov, {4, 11, 19, 26, 38, 41, 7, 0});
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(form.statusPanels[0], "2 Ziehungen importiert");
}

TEST_F(TForm1ImportTest, CancellingOrAFileWithoutDrawsWritesNothing) {
    writeHistory(twoDraws());
    form.FormCreate(466);
    const std::vector<unsigned char> before = folder.readFile("varo.dat");

    ui.openAnswers.push_back(importFile(csv()));
    form.ImportButtonClick();  // the preview is cancelled
    ui.openAnswers.push_back(importFile("Liebe Spieler,\nkeine Zahlen hier.\n"));
    ui.importAnswers.push_back(ImportChoice::AddNew);
    form.ImportButtonClick();
    ASSERT_EQ(ui.previews.size(), 2u);
    EXPECT_EQ(ui.previews[1].draws, 0u);
    EXPECT_EQ(ui.previews[1].rejectedCount, 2u);
    EXPECT_EQ(form.statusPanels[0], "0 Ziehungen importiert");

    form.ImportButtonClick();  // the file dialog is cancelled
    EXPECT_EQ(ui.previews.size(), 2u);
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    EXPECT_FALSE(folder.exists("varo.dat.bak"));

    ui.openAnswers.push_back(folder.path() + "missing.csv");
    EXPECT_THROW(form.ImportButtonClick(), FileError);
}

// A new player without a history brings the draws in from a file.
TEST_F(TForm1ImportTest, AnImportIntoNoHistoryCreatesIt) {
    form.FormCreate(466);
    ui.openAnswers.push_back(
        importFile("06.11.2022,4,11,19,26,38,42,7,10;\r\n"
                   "13.11.2022,45,1,9,2,33,8,17,0;\r\n"));
    ui.importAnswers.push_back(ImportChoice::AddNew);
    form.ImportButtonClick();
    EXPECT_EQ(stored(), (std::vector<DrawRecord>{draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 10}),
                                                 draw(k13Nov, {45, 1, 9, 2, 33, 8, 17, 0})}));
    EXPECT_FALSE(folder.exists("varo.dat.bak"));
    EXPECT_EQ(form.current.Datum1, k13Nov);
}

// A player's whole history from a spreadsheet: 3,300 weeks, read, previewed, merged into
// the ten stored draws, written, and the window brought up to date.
TEST_F(TForm1ImportTest, ThreeThousandThreeHundredDrawsAreImportedAtOnce) {
    const std::vector<DrawRecord> weeks = test::weeklyDraws(3310);
    writeHistory(std::vector<DrawRecord>(weeks.begin(), weeks.begin() + 10));
    form.FormCreate(466);
    std::string csv = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\r\n";
    for (const DrawRecord& week : weeks) {
        csv += formatShortDate(week.Datum);
        for (const std::uint8_t n : week.Zahlen)
            csv += ';' + std::to_string(n);
        csv += ';' + std::to_string(week.Zusatzzahl) + "\r\n";
    }
    ui.openAnswers.push_back(importFile(csv));
    ui.importAnswers.push_back(ImportChoice::AddNew);

    const auto start = std::chrono::steady_clock::now();
    form.ImportButtonClick();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ measured ] import of 3,300 draws through the window: %.3f s\n", seconds);

    EXPECT_EQ(form.statusPanels[0], "3300 Ziehungen importiert");
    EXPECT_EQ(stored().size(), 3310u);
    EXPECT_EQ(form.current.Datum1, weeks.back().Datum);
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(seconds, 0.5);
#endif
}

}  // namespace
}  // namespace varo
