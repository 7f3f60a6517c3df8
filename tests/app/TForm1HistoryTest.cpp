/*
 * Checks how the main window changes the stored history: entering a draw through the TForm3
 * dialog, rebuilding it from a server with varo.dat.bak as the backup, deleting the current draw,
 * and exporting to a text file. The fake screen plays the dialogs. drawEntryScript fills the entry
 * dialog, and yesNoAnswers and saveAnswers answer in turn, with an empty yesNoAnswers answering
 * No. Every question and message is recorded for the checks. Each test writes varo.dat first and
 * then compares its bytes or its scanned records, so a refused or cancelled action must leave the
 * file byte for byte unchanged.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TForm3.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "support/FormFixture.h"
#include "support/ImmediateHttpClient.h"

namespace varo {
namespace {

using test::draw;

constexpr double kSunday = test::FormFixture::kFirstSunday;

class TForm1HistoryTest : public test::FormFixture {
  protected:
    // Scans the file through the window's own history object, so whole records can be compared
    // with draw().
    std::vector<DrawRecord> stored() { return form.history().scan(); }
    // The last draw starts with 40 out of order, which the sorting checks rely on, and the eighth
    // value is 3 in all three.
    std::vector<DrawRecord> threeDraws() {
        return {draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 3}),
                draw(kSunday + 7, {10, 11, 12, 13, 14, 15, 16, 3}),
                draw(kSunday + 14, {40, 21, 22, 23, 24, 25, 26, 3})};  // as the server sends
    }
    // Reads a file of the data folder as raw text, line endings included.
    std::string fileText(const std::string& path) {
        const auto bytes = folder.readFile(path);
        return {bytes.begin(), bytes.end()};
    }
};

// --- entering a draw ----------------------------------------------------------------

TEST_F(TForm1HistoryTest, TheDialogIsPresetAndEnteredNumbersAreStoredSorted) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    // The dialog is preset from the last draw: 40 in the first spin, 26 as the bonus, and the
    // eighth value 3 in the eighth spin, which is hidden.
    ui.drawEntryScript = [](TForm3& dialog) {
        EXPECT_EQ(dialog.Caption, "Zahlen der Ziehung eingeben");
        EXPECT_EQ(dialog.DateTimePicker1.date, kSunday + 14);
        EXPECT_EQ(dialog.UpDown[1].position, 40);
        EXPECT_EQ(dialog.UpDown[7].position, 26);
        EXPECT_EQ(dialog.UpDown[8].position, 3);
        EXPECT_FALSE(dialog.Label2Visible || dialog.Edit8Visible || dialog.UpDown8Visible);
        dialog.DateTimePicker1.setDate(kSunday + 17);  // any later day is appended
        const int numbers[] = {12, 5, 40, 7, 33, 1};
        for (std::size_t i = 1; i <= 6; ++i)
            dialog.UpDown[i].setPosition(numbers[i - 1]);
        dialog.UpDown[7].setPosition(9);
        return true;
    };
    form.BitBtn8Click();

    std::vector<DrawRecord> expected = threeDraws();
    // The six numbers are stored sorted, so 12 5 40 7 33 1 becomes 1 5 7 12 33 40. The bonus 9
    // stays after them, and the eighth value 3 comes from the preset.
    expected.push_back(draw(kSunday + 17, {1, 5, 7, 12, 33, 40, 9, 3}));
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(form.aktDatum, kSunday + 17);
    EXPECT_EQ(form.DateTimePicker1.date, kSunday + 17);
    EXPECT_EQ(form.current.Position, 3);
    // Sunday+17 is a Wednesday, so the line opens with Mi.
    EXPECT_EQ(form.Label35, "Mi 31.10.62    1  5  7  12  33  40 Z:9");
}

TEST_F(TForm1HistoryTest, WhatIsNoDrawIsRefusedWithTheFieldNamedAndNothingStored) {
    struct Case {
        const char* what;
        std::array<const char*, 8> typed;  // Edit1..Edit7; index 0 unused
        double date;
        const char* message;
    };
    const double today = test::FormFixture::kToday;
    const Case cases[] = {
        {"46 typed",
         {"", "4", "11", "46", "26", "38", "42", "7"},
         today,
         "Die 3. Zahl muss eine Zahl von 1 bis 45 sein."},
        {"emptied",
         {"", "4", "11", "19", "26", "38", "42", ""},
         today,
         "Die Zusatzzahl muss eine Zahl von 1 bis 45 sein."},
        {"five times 5",
         {"", "5", "5", "5", "5", "5", "5", "5"},
         today,
         "Die 1. Zahl und die 2. Zahl sind beide 5: Jede Zahl wird nur einmal gezogen."},
        {"bonus among the six",
         {"", "4", "11", "19", "26", "38", "42", "19"},
         today,
         "Die Zusatzzahl 19 ist schon die 3. Zahl: Sie muss sich von den sechs Zahlen "
         "unterscheiden."},
        {"tomorrow",
         {"", "4", "11", "19", "26", "38", "42", "7"},
         today + 1,
         "Der 11.12.2026 liegt in der Zukunft: Eine Ziehung kann erst eingegeben werden, "
         "wenn sie stattgefunden hat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh file and a fresh window, so one refusal cannot feed the
        // next.
        writeHistory(threeDraws());
        form.FormCreate(466);
        ui.messages.clear();
        const auto before = folder.readFile("varo.dat");
        // Text is typed into the edit fields directly, so values such as 46 or an empty field
        // reach the check.
        ui.drawEntryScript = [&](TForm3& dialog) {
            dialog.DateTimePicker1.setDate(c.date);
            for (std::size_t i = 1; i <= 7; ++i)
                dialog.EditText[i] = c.typed[i];
            return true;
        };
        form.BitBtn8Click();
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
        // A refusal posts a single message and leaves varo.dat unchanged.
        EXPECT_EQ(folder.readFile("varo.dat"), before);
    }
}

TEST_F(TForm1HistoryTest, EntriesNotAfterTheLastDrawAreInsertedAtTheirPlace) {
    struct Case {
        const char* what;
        double date;
        std::vector<double> dates;  // of the history afterwards
        std::size_t at;             // where the new draw stands
    };
    // A date before the first draw goes to index 0 and a Wednesday between two Sundays to index 1.
    // A stored date replaces that record, so the count stays three.
    const Case cases[] = {
        {"before the first draw",
         kSunday - 7,
         {kSunday - 7, kSunday, kSunday + 7, kSunday + 14},
         0},
        {"between two draws", kSunday + 3, {kSunday, kSunday + 3, kSunday + 7, kSunday + 14}, 1},
        {"on a stored date", kSunday + 7, {kSunday, kSunday + 7, kSunday + 14}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeHistory(threeDraws());
        form.FormCreate(466);
        ui.questions.clear();
        ui.yesNoAnswers = {true};
        ui.drawEntryScript = [&](TForm3& dialog) {
            dialog.DateTimePicker1.setDate(c.date);
            for (std::size_t i = 1; i <= 7; ++i)
                dialog.UpDown[i].setPosition(static_cast<int>(30 + i));
            return true;
        };
        form.BitBtn8Click();
        const std::vector<DrawRecord> records = stored();
        ASSERT_EQ(records.size(), c.dates.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].Datum, c.dates[i]);
        EXPECT_EQ(records[c.at], draw(c.date, {31, 32, 33, 34, 35, 36, 37, 3}));
        // The last draw becomes the current draw again.
        EXPECT_EQ(form.aktDatum, kSunday + 14);
        EXPECT_EQ(form.current.Datum1, kSunday + 14);
        // No temporary varo.dat~ is left behind.
        EXPECT_FALSE(folder.exists("varo.dat~"));
        // Only replacing a stored draw asks, showing both.
        if (c.at == 1 && c.date == kSunday + 7) {
            EXPECT_EQ(ui.questions,
                      std::vector<std::string>{
                          "Ziehung ersetzen: Die gespeicherte Ziehung\nSo 21.10.62 10 11 12 13 14 "
                          "15 Z:16\nwird ersetzt durch\nSo 21.10.62 31 32 33 34 35 36 Z:37\n\n"
                          "Ersetzen?"});
            // No is the default answer, so replacing a draw takes an explicit yes.
            EXPECT_EQ(ui.questionDefaults.back(), Ui::Answer::No);
        } else {
            EXPECT_TRUE(ui.questions.empty());
        }
    }
}

TEST_F(TForm1HistoryTest, ReplacingAStoredDrawNeedsAYes) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    const auto before = folder.readFile("varo.dat");
    ui.drawEntryScript = [](TForm3& dialog) {
        dialog.DateTimePicker1.setDate(kSunday + 7);
        return true;
    };
    // The question names the stored draw and the new one.
    form.BitBtn8Click();  // the question is answered No
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    // The last draw stays current.
    EXPECT_EQ(form.current.Datum1, kSunday + 14);
}

// The unchanged preset carries the last draw's date, so it replaces that draw with its six numbers
// sorted and 40 moved to their end.
TEST_F(TForm1HistoryTest, AcceptingThePresetRewritesTheLastDrawSorted) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    ui.drawEntryScript = [](TForm3&) { return true; };
    form.BitBtn8Click();
    std::vector<DrawRecord> expected = threeDraws();
    expected[2] = draw(kSunday + 14, {21, 22, 23, 24, 25, 40, 26, 3});
    EXPECT_EQ(stored(), expected);  // same length: replaced, not appended
    EXPECT_FALSE(folder.exists("varo.dat~"));
}

// An eighth value of 0 lies outside 1 to 10, so the new draw stores 1.
TEST_F(TForm1HistoryTest, ACarriedEighthByteOutsideOneToTenIsStoredInRange) {
    std::vector<DrawRecord> draws = threeDraws();
    draws[2].Superzahl = 0;  // fetched into an empty history
    writeHistory(draws);
    form.FormCreate(466);
    ui.drawEntryScript = [](TForm3& dialog) {
        dialog.DateTimePicker1.setDate(kSunday + 21);
        return true;
    };
    form.BitBtn8Click();
    EXPECT_EQ(stored().back().Superzahl, 1);
}

// Even though the dialog changed a spin before cancelling, nothing is stored, and the window goes
// from position 1 back to the last draw at position 2.
TEST_F(TForm1HistoryTest, CancellingStoresNothingAndSelectsTheLastDraw) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    form.SpeedButton6Click();
    ASSERT_EQ(form.current.Position, 1);
    const auto before = folder.readFile("varo.dat");
    ui.drawEntryScript = [](TForm3& dialog) {
        dialog.UpDown[1].setPosition(1);
        return false;
    };
    form.BitBtn8Click();
    EXPECT_EQ(ui.drawEntries, 1);
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    EXPECT_EQ(form.DateTimePicker1.date, kSunday + 14);
    EXPECT_EQ(form.current.Position, 2);
}

// With no file, BitBtn8Click throws FileError. With an empty file no dialog opens and the file
// stays empty.
TEST_F(TForm1HistoryTest, NoDialogWithoutDraws) {
    form.FormCreate(466);
    EXPECT_THROW(form.BitBtn8Click(), FileError);  // no history file
    writeHistory({});
    form.BitBtn8Click();
    EXPECT_EQ(ui.drawEntries, 0);
    EXPECT_TRUE(folder.readFile("varo.dat").empty());
}

// --- rebuilding, deleting ------------------------------------------------------------

TEST_F(TForm1HistoryTest, ARebuildAsksFirstAndKeepsThePreviousHistoryAsTheBackup) {
    // With no history there is nothing to ask and no backup is written.
    form.FormCreate(466);
    form.BitBtn2Click();  // without a history: nothing to ask, nothing to keep
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(folder.exists("varo.dat.bak"));

    writeHistory(threeDraws());
    const auto before = folder.readFile("varo.dat");
    // The picker date becomes the start date the question names, and "Alle 3" is the number of
    // stored draws.
    form.DateTimePicker1.setDate(kSunday - 7);
    form.BitBtn2Click();  // answered No
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Datenbank neu anlegen: Alle 3 Ziehungen werden gelöscht und ab 07.10.1962 neu "
              "eingelesen. Fortfahren?");
    EXPECT_EQ(ui.questionDefaults[0], Ui::Answer::No);
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    EXPECT_FALSE(folder.exists("varo.dat.bak"));

    // Without a server nothing is stored: the old draws come back, and stay in the backup.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        // Each yes runs the rebuild. Without a server the old draws are written back, so the
        // second run finds them again and the backup keeps the same bytes.
        ui.yesNoAnswers = {true};
        form.BitBtn2Click();
        EXPECT_EQ(folder.readFile("varo.dat"), before);
        EXPECT_EQ(folder.readFile("varo.dat.bak"), before);
        EXPECT_EQ(form.statusPanels[1],
                  "Neuaufbau abgebrochen, die bisherigen Ziehungen bleiben erhalten");
        EXPECT_EQ(form.current.Datum1, kSunday + 14);
    }
}

// Every week has a draw.
class WeeklyDraws : public test::ImmediateHttpClient {
  public:
    // Every request gets the same body of one draw, whatever date it asks for.
    HttpReply answer(const HttpRequest&) override {
        HttpReply reply;
        reply.ok = true;
        reply.statusCode = 200;
        reply.body = "x,4,11,19,26,38,42,7;";
        return reply;
    }
};

TEST_F(TForm1HistoryTest, ARebuildThatStoresDrawsKeepsTheOldHistoryOnlyAsTheBackup) {
    writeHistory(threeDraws());
    const auto before = folder.readFile("varo.dat");
    form.FormCreate(466);
    WeeklyDraws server;
    platform.network.target = &server;
    // Starting two weeks before today, the rebuild stores 2 draws, and the three old draws remain
    // only in the backup.
    form.DateTimePicker1.setDate(clock.today() - 14);
    ui.yesNoAnswers = {true};
    form.BitBtn2Click();
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(folder.readFile("varo.dat.bak"), before);
}

TEST_F(TForm1HistoryTest, AnEmptyHistoryNeverReplacesTheBackup) {
    writeHistory(threeDraws());
    // The three draws become the backup, and an empty varo.dat takes their place.
    std::filesystem::rename(folder.path() + "varo.dat", folder.path() + "varo.dat.bak");
    const auto backup = folder.readFile("varo.dat.bak");
    writeHistory({});
    form.FormCreate(466);  // the offer to restore it, answered No
    ASSERT_EQ(ui.questions.size(), 1u);

    // An empty history: no question; the backup stays, and as nothing is stored its draws
    // come back.
    form.BitBtn2Click();
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(folder.readFile("varo.dat.bak"), backup);
    EXPECT_EQ(folder.readFile("varo.dat"), backup);
}

TEST_F(TForm1HistoryTest, AnInterruptedRebuildIsOfferedBackAtTheStart) {
    struct Case {
        const char* what;
        bool emptyHistory;  // or none at all
        bool answer;
    };
    // An empty file and a missing file both lead to the same question, which differs only in "ist
    // leer" or "fehlt". It also names the count and the last date found in the backup.
    for (const Case& c :
         {Case{"empty, restored", true, true}, Case{"missing, restored", false, true},
          Case{"missing, declined", false, false}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() + "varo.dat");
        folder.writeFile("varo.dat.bak", test::historyBytes(threeDraws()));
        if (c.emptyHistory) writeHistory({});
        ui.questions.clear();
        ui.yesNoAnswers = {c.answer};
        form.FormCreate(466);
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0],
                  std::string("Sicherung wiederherstellen: Die Ziehungsdatei varo.dat ") +
                      (c.emptyHistory ? "ist leer" : "fehlt") +
                      ", die Sicherung varo.dat.bak enthält aber 3 Ziehungen bis zum "
                      "28.10.1962. Wahrscheinlich wurde ein Neuaufbau der Datenbank "
                      "unterbrochen.\n\nSollen die gesicherten Ziehungen wiederhergestellt "
                      "werden?");
        if (c.answer) {
            // A yes restores the backup records, and the start goes on with them, so the last
            // restored draw becomes current.
            EXPECT_EQ(stored(), threeDraws());
            // The restored history is the one the start goes on with.
            EXPECT_EQ(form.current.Datum1, kSunday + 14);
        } else {
            // A No leaves the missing file missing.
            EXPECT_FALSE(folder.exists("varo.dat"));
        }
        // The backup itself stays unchanged in every case.
        EXPECT_EQ(folder.readFile("varo.dat.bak"), test::historyBytes(threeDraws()));
    }
}

TEST_F(TForm1HistoryTest, DeletingWithoutASelectedDrawChangesNothing) {
    form.FormCreate(466);  // no history: no draw selected
    // No history was read at start, so Datum1 stays 0. The delete refuses even though a file is
    // written afterwards.
    ASSERT_EQ(form.current.Datum1, 0.0);
    writeHistory(threeDraws());
    const auto before = folder.readFile("varo.dat");
    ui.messages.clear();
    form.BitBtn4Click();
    EXPECT_EQ(folder.readFile("varo.dat"), before);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Es ist keine gespeicherte Ziehung ausgewählt."});
    EXPECT_TRUE(ui.questions.empty());
    // A busy depth of 0 shows that the refusal ended every busy state it began.
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(TForm1HistoryTest, DeletingAsksNamingTheDrawThatGoes) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    const auto before = folder.readFile("varo.dat");
    // The date field shows another day than the draw last loaded: the question names the
    // draw that goes.
    form.DateTimePicker1.setDate(kSunday);
    form.BitBtn4Click();  // answered No
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Ziehung löschen: Ziehung vom So 28.10.62 40 21 22 23 24 25 Z:26 löschen?");
    EXPECT_EQ(ui.questionDefaults[0], Ui::Answer::No);
    EXPECT_EQ(folder.readFile("varo.dat"), before);
}

TEST_F(TForm1HistoryTest, DeletingTheLastDrawSelectsThePreviousOne) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    const auto before = folder.readFile("varo.dat");
    ui.yesNoAnswers = {true};
    // The backup takes the bytes from before the delete, and the draw before the deleted one
    // becomes current at position 1.
    form.BitBtn4Click();
    std::vector<DrawRecord> expected = threeDraws();
    expected.pop_back();
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(folder.readFile("varo.dat.bak"), before);
    EXPECT_EQ(form.current.Datum1, kSunday + 7);
    EXPECT_EQ(form.current.Position, 1);
    EXPECT_EQ(form.Label35, "So 21.10.62    10  11  12  13  14  15 Z:16");
}

TEST_F(TForm1HistoryTest, DeletingWithoutHistoryReportsTheFileError) {
    form.FormCreate(466);
    // With no file the delete throws FileError, and the busy depth still returns to 0.
    EXPECT_THROW(form.BitBtn4Click(), FileError);
    EXPECT_EQ(ui.busyDepth, 0);
}

// --- export ------------------------------------------------------------------------

TEST_F(TForm1HistoryTest, ExportFromACheckDateAfterTheLastDrawIsEmpty) {
    writeHistory(threeDraws());
    form.FormCreate(466);
    // Set directly rather than through setDate, so only the export reads it. Sunday+15 falls after
    // the last draw, so the file is created but stays empty.
    form.DateTimePicker1.date = kSunday + 15;
    ui.saveAnswers.push_back(folder.path() + "out.txt");
    form.BitBtn3Click();
    ASSERT_EQ(ui.saveDialogs.size(), 1u);
    // The save dialog proposes Zahlen.txt in the data folder, filtered to text files.
    EXPECT_EQ(ui.saveDialogs[0],
              (FileDialogSettings{"", "Textdatei|*.txt", "txt", folder.path() + "Zahlen.txt", ""}));
    EXPECT_TRUE(folder.exists("out.txt"));
    EXPECT_EQ(fileText("out.txt"), "");
    EXPECT_EQ(form.aktDatum, kSunday + 15);
}

TEST_F(TForm1HistoryTest, ExportFrom1900WritesEveryDraw) {
    const double day = dateFromCivil(2022, 11, 6);
    writeHistory(
        {draw(kSunday, {1, 2, 3, 4, 5, 6, 7, 0}), draw(day, {4, 11, 19, 26, 38, 42, 7, 10})});
    form.FormCreate(466);
    form.DateTimePicker1.date = dateFromCivil(1900, 1, 1);
    ui.saveAnswers.push_back(folder.path() + "Zahlen.txt");
    form.BitBtn3Click();
    // Each draw becomes one line: date, the six numbers as stored, the bonus, the eighth value,
    // then a semicolon and CRLF.
    EXPECT_EQ(fileText("Zahlen.txt"),
              "14.10.1962,1,2,3,4,5,6,7,0;\r\n"
              "06.11.2022,4,11,19,26,38,42,7,10;\r\n");
}

TEST_F(TForm1HistoryTest, ExportCancelledOrWithoutHistoryWritesNothing) {
    form.FormCreate(466);
    // With no save answer the dialog counts as cancelled, so the missing history is never touched
    // and nothing is thrown.
    form.BitBtn3Click();  // cancelled: not even the history is looked at
    ui.saveAnswers.push_back(folder.path() + "out.txt");
    // Once a file is chosen, the missing history throws FileError before anything is written.
    EXPECT_THROW(form.BitBtn3Click(), FileError);
    EXPECT_FALSE(folder.exists("out.txt"));
}

}  // namespace
}  // namespace varo
