/*
 * Drives runDraws, the varo-draws entry point, end to end against temporary data folders. Each
 * test writes a history file, runs a command with captured stdout and stderr and a fixed today,
 * then checks the exit status, the exact text and the bytes left on disk. Writing commands must
 * leave varo.dat.bak with the previous history only when they actually write, and never leave
 * varo.lock behind. Reading commands and dry runs must work while the window's lock is held. The
 * CheckTest fixture gives the check and backtest tests one shared four-draw history.
 */
#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/SettingsTable.h"
#include "cli/DrawsCommands.h"
#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"
#include "history/HistoryExport.h"
#include "platform/RegistryFileStore.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"
#include "tipsheet/TipFile.h"

namespace varo::cli {
namespace {

using test::draw;

const double k30Oct = dateFromCivil(2022, 10, 30);
const double k06Nov = dateFromCivil(2022, 11, 6);
const double k13Nov = dateFromCivil(2022, 11, 13);
const double k20Nov = dateFromCivil(2022, 11, 20);
const double k27Nov = dateFromCivil(2022, 11, 27);
// The day the commands take as today; a file line dated after it is rejected as lying in the
// future.
const double kToday = dateFromCivil(2022, 11, 30);

// What one run leaves: the exit status and everything written to stdout and stderr; -1 is only a
// starting value that run always overwrites.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class DrawsCommandsTest : public ::testing::Test {
  protected:
    // varo-draws with the arguments and --data naming the test's data folder.
    Outcome run(std::vector<std::string> args, const test::TempDir& folder) {
        args.push_back("--data");
        args.push_back(folder.path());
        std::ostringstream out, err;
        Outcome result;
        // kToday fixes the clock, so the future-date check does not depend on when the tests run.
        result.status = runDraws(args, "", kToday, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    // Runs against the fixture's own data folder; the other overload lets a test use its own
    // folders, as the export round trip does.
    Outcome run(std::vector<std::string> args) { return run(std::move(args), data); }

    void writeHistory(const std::vector<DrawRecord>& records) {
        // Replaces the stored history with exactly these records, encoded by the support helper as
        // the history file stores them.
        data.writeFile(kZahlenFile, test::historyBytes(records));
    }
    std::vector<unsigned char> historyBytes() const { return data.readFile(kZahlenFile); }
    std::string writeText(const std::string& name, const std::string& text) {
        files.writeFile(name, std::vector<unsigned char>(text.begin(), text.end()));
        // Input files go to a second folder, so they never mix with the data folder's history,
        // backup or lock; the returned full path is the one the commands print.
        return files.path() + name;
    }

    // The history most tests start from; csv() holds 06.11. with its numbers in another order and
    // 30.10. with 9 instead of 6.
    std::vector<DrawRecord> twoDraws() const {
        return {draw(k30Oct, {1, 2, 3, 4, 5, 6, 7, 4}),
                draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 4})};
    }
    // A spreadsheet's CSV: one draw differing from the stored one, one equal in another order,
    // two new ones and three rejected lines, the last for a day after today.
    std::string csv() const {
        return "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\r\n"
               "30.10.2022;1;2;3;4;5;9;7\r\n"
               "06.11.2022;42;38;26;19;11;4;7\r\n"
               "13.11.2022;45;1;9;2;33;8;17\r\n"
               "20.11.2022;10;20;30;40;41;42;1\r\n"
               "27.11.2022;10;20;30;40;41;46;1\r\n"
               "04.12.2022;10;20;30;40;41\r\n"
               "11.12.2022;10;20;30;40;41;43;1\r\n";
    }

    // Holds the history the commands read and write.
    test::TempDir data;
    test::TempDir files;
};

TEST_F(DrawsCommandsTest, AFileWithRejectedLinesImportsNothingAndNamesEachLine) {
    writeHistory(twoDraws());
    const std::vector<unsigned char> before = historyBytes();
    const std::string file = writeText("Ziehungen.csv", csv());

    // With and without --replace the rejected lines refuse the whole import, so the stored bytes
    // stay the same after both runs.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import", file}, {"import", file, "--replace"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kStatusBadInput) << args.size();
        const std::string prefix = "varo-draws: " + file + ": ";
        // Each rejected line gets its own message, in file order, before the summary that points
        // to --skip-bad.
        EXPECT_EQ(r.err, prefix + "Zeile 6: 46 liegt nicht zwischen 1 und 45\n" + prefix +
                             "Zeile 7: 6 statt 7 Spalten\n" + prefix +
                             "Zeile 8: der 11.12.2022 liegt in der Zukunft\n" + prefix +
                             "3 abgelehnte Zeilen, nichts importiert (--skip-bad übergeht "
                             "abgelehnte Zeilen)\n");
        // The preview still tells what the file holds.
        EXPECT_NE(r.out.find("neu: 2, schon gespeichert: 1, abweichend von der gespeicherten: 1"),
                  std::string::npos)
            << r.out;
        // No import was made, so no result line may appear after the preview.
        EXPECT_EQ(r.out.find("importiert"), std::string::npos) << r.out;
    }
    EXPECT_EQ(historyBytes(), before);
    // With nothing written, neither a backup nor a leftover lock may exist.
    EXPECT_FALSE(data.exists("varo.dat.bak"));
    EXPECT_FALSE(data.exists("varo.lock"));
}

TEST_F(DrawsCommandsTest, SkipBadImportsTheGoodLinesAsTheWindowDoes) {
    struct Case {
        std::vector<std::string> flags;
        std::string result;
        bool hint;  // differing draws kept, and said so
        std::vector<DrawRecord> history;
    };
    // Without --replace only 13.11. and 20.11. are imported and 30.10. keeps its stored 6; with
    // --replace 30.10. also takes the file's 9, giving 3. The new draws are stored with 4 as their
    // eighth byte, as 06.11. has.
    const std::vector<Case> cases{
        {{"--skip-bad"},
         "2 Ziehungen importiert\n",
         true,
         {draw(k30Oct, {1, 2, 3, 4, 5, 6, 7, 4}), draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 4}),
          draw(k13Nov, {45, 1, 9, 2, 33, 8, 17, 4}), draw(k20Nov, {10, 20, 30, 40, 41, 42, 1, 4})}},
        // The replaced draw has no eighth byte in the file: it takes the one before it, none.
        {{"--skip-bad", "--replace"},
         "3 Ziehungen importiert\n",
         false,
         {draw(k30Oct, {1, 2, 3, 4, 5, 9, 7, 0}), draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 4}),
          draw(k13Nov, {45, 1, 9, 2, 33, 8, 17, 4}), draw(k20Nov, {10, 20, 30, 40, 41, 42, 1, 4})}},
    };
    // One file serves both cases; the history is rewritten before each, so the second case starts
    // again from the two stored draws.
    const std::string file = writeText("Ziehungen.csv", csv());
    for (const Case& c : cases) {
        writeHistory(twoDraws());
        const std::vector<unsigned char> before = historyBytes();
        std::vector<std::string> args{"import", file};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kStatusOk) << r.err;
        // The preview gives the format found, the 4 readable draws and their span, the counts
        // against the history, the rejected count, each differing draw in both versions, then the
        // hint or nothing, and last the result line.
        EXPECT_EQ(r.out, "Datei: " + file +
                             "\n"
                             "Aufbau: Tabelle mit Trennzeichen „;“, mit Kopfzeile, mit "
                             "Zusatzzahl, UTF-8\n"
                             "4 Ziehungen vom 30.10.2022 bis 20.11.2022\n"
                             "neu: 2, schon gespeichert: 1, abweichend von der gespeicherten: 1\n"
                             "abgelehnte Zeilen: 3\n"
                             "  30.10.2022: gespeichert 1 2 3 4 5 6 Z:7, in der Datei 1 2 3 4 5 9 "
                             "Z:7\n" +
                             (c.hint ? "Abweichende Ziehungen bleiben, wie sie gespeichert sind; "
                                       "--replace ersetzt sie.\n"
                                     : "") +
                             c.result);
        // The rejected lines are still said, on stderr.
        EXPECT_NE(r.err.find(": Zeile 6: 46 liegt nicht zwischen 1 und 45\n"), std::string::npos);
        // scan reads the history back from the data folder, so this checks what was actually
        // written.
        EXPECT_EQ(DrawHistoryFile(data.path()).scan(), c.history);
        // The backup holds exactly the history from before this import.
        EXPECT_EQ(data.readFile("varo.dat.bak"), before);
        EXPECT_FALSE(data.exists("varo.lock"));
    }
}

TEST_F(DrawsCommandsTest, NothingNewWritesNothing) {
    writeHistory(twoDraws());
    // exportText writes the same two draws, so every line is already stored and --replace finds
    // nothing that differs.
    const std::string file = writeText("z.txt", exportText(twoDraws(), 0.0));
    const Outcome r = run({"import", file, "--replace"});
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_NE(r.out.find("\n0 Ziehungen importiert\n"), std::string::npos) << r.out;
    // Nothing to import means no write, so no backup either.
    EXPECT_FALSE(data.exists("varo.dat.bak"));
}

TEST_F(DrawsCommandsTest, ADryRunShowsWhatWouldHappenAndWritesNothing) {
    const std::string file = writeText("Ziehungen.csv", csv());
    // Into an empty data folder: no history comes to be.
    Outcome r = run({"import", file, "--dry-run", "--skip-bad"});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    // With no history every readable draw is new: 30.10., 06.11., 13.11. and 20.11.
    EXPECT_NE(r.out.find("neu: 4, schon gespeichert: 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nProbelauf, nichts geschrieben: 4 Ziehungen würden importiert\n"),
              std::string::npos)
        << r.out;
    // A dry run does not create the history file.
    EXPECT_FALSE(data.exists(kZahlenFile));

    writeHistory(twoDraws());
    const std::vector<unsigned char> before = historyBytes();
    r = run({"import", file, "--dry-run", "--skip-bad", "--replace"});
    EXPECT_EQ(r.status, kStatusOk);
    // Against the two stored draws: the 2 new ones plus 30.10. replaced.
    EXPECT_NE(r.out.find("\nProbelauf, nichts geschrieben: 3 Ziehungen würden importiert\n"),
              std::string::npos)
        << r.out;
    // Bad lines refuse a dry run just as they refuse the import.
    r = run({"import", file, "--dry-run"});
    EXPECT_EQ(r.status, kStatusBadInput);
    // None of the three runs changed the history or left a backup or a lock.
    EXPECT_EQ(historyBytes(), before);
    EXPECT_FALSE(data.exists("varo.dat.bak"));
    EXPECT_FALSE(data.exists("varo.lock"));
}

TEST_F(DrawsCommandsTest, AFileWithoutAnyDrawIsBadInput) {
    // An empty file and a header followed by a line without a draw both give zero draws;
    // --skip-bad does not turn that into success.
    for (const std::string& text : {std::string(), std::string("Datum;Zahlen\nnichts\n")}) {
        const Outcome r = run({"import", writeText("leer.csv", text), "--skip-bad"});
        EXPECT_EQ(r.status, kStatusBadInput) << text;
        // The reason appears in the preview on stdout and, shorter, on stderr.
        EXPECT_NE(r.out.find("Die Datei enthält keine lesbare Ziehung."), std::string::npos);
        EXPECT_NE(r.err.find("keine lesbare Ziehung, nichts importiert"), std::string::npos);
        EXPECT_FALSE(data.exists(kZahlenFile));
    }
}

// A history of three eighth bytes (varo) or of none (csv, which leaves the eighth byte out).
TEST_F(DrawsCommandsTest, ExportThenImportIntoAnEmptyFolderGivesTheSameHistory) {
    std::vector<DrawRecord> varied = test::weeklyDraws(400, 7);
    // Draws 0 to 99 get eighth byte 0, 100 to 299 get 9 and 300 to 399 get 255.
    for (std::size_t i = 0; i < varied.size(); ++i)
        varied[i].Superzahl = static_cast<std::uint8_t>(i < 100 ? 0 : i < 300 ? 9 : 255);
    const std::vector<std::pair<std::string, std::vector<DrawRecord>>> cases{
        {"varo", varied}, {"csv", test::weeklyDraws(400, 3)}};
    for (const auto& [format, records] : cases) {
        test::TempDir source, target;
        source.writeFile(kZahlenFile, test::historyBytes(records));
        // Export writes to stdout; the captured text is then written as a file and imported into
        // the empty target.
        const Outcome exported = run({"export", "--format", format}, source);
        ASSERT_EQ(exported.status, kStatusOk) << exported.err;
        ASSERT_TRUE(exported.err.empty()) << exported.err;
        if (format == "varo") {
            EXPECT_EQ(exported.out, exportText(records, 0.0));
        } else {
            // The csv export starts with a header ending in a bare \n, then the first draw's date
            // and first number, separated by semicolons.
            const std::string head = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n" +
                                     formatShortDate(records[0].Datum) + ";" +
                                     std::to_string(records[0].Zahlen[0]) + ";";
            EXPECT_EQ(exported.out.substr(0, head.size()), head);
        }
        const Outcome imported =
            run({"import", writeText("export." + format, exported.out)}, target);
        EXPECT_EQ(imported.status, kStatusOk) << imported.err;
        EXPECT_NE(imported.out.find("\n400 Ziehungen importiert\n"), std::string::npos)
            << imported.out;
        // Importing into the empty target must reproduce the source history byte for byte in both
        // formats.
        EXPECT_EQ(target.readFile(kZahlenFile), source.readFile(kZahlenFile)) << format;
    }
}

TEST_F(DrawsCommandsTest, ExportFromADay) {
    writeHistory({draw(k30Oct, {1, 2, 3, 4, 5, 6, 7, 4}),
                  draw(k06Nov, {4, 11, 19, 26, 38, 42, 7, 5}),
                  draw(k13Nov, {45, 1, 9, 2, 33, 8, 17, 6})});
    // --from includes its own day: 06.11. is listed, 30.10. is not. The varo format writes all
    // eight bytes separated by commas and ends each line with ;\r\n.
    Outcome r = run({"export", "--from", "2022-11-06"});
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.out, "06.11.2022,4,11,19,26,38,42,7,5;\r\n13.11.2022,45,1,9,2,33,8,17,6;\r\n");
    // From 07.11. only 13.11. remains; csv writes a header, semicolons and \n, and leaves the
    // eighth byte out.
    r = run({"export", "--from", "07.11.2022", "--format", "csv"});
    EXPECT_EQ(r.out, "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n13.11.2022;45;1;9;2;33;8;17\n");
}

TEST_F(DrawsCommandsTest, TheWindowsLockRefusesTheWriteAndLeavesTheHistory) {
    writeHistory(twoDraws());
    const std::vector<unsigned char> before = historyBytes();
    const std::string file = writeText("Ziehungen.csv", csv());
    {
        QLockFile window(QString::fromStdString(data.path() + "varo.lock"));
        // With a stale time of 0 the lock is not taken for stale because of its age.
        window.setStaleLockTime(0);
        // This process holds varo.lock as the running window would.
        ASSERT_TRUE(window.tryLock(0));
        Outcome r = run({"import", file, "--skip-bad"});
        // A writing import while the window runs is refused with kWindowRunning on stderr, nothing
        // on stdout and the history unchanged.
        EXPECT_EQ(r.status, kStatusBadInput);
        EXPECT_EQ(r.err, std::string("varo-draws: ") + kWindowRunning + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(historyBytes(), before);
        // Reading needs no lock.
        EXPECT_EQ(run({"import", file, "--skip-bad", "--dry-run"}).status, kStatusOk);
        EXPECT_EQ(run({"list"}).status, kStatusOk);
    }
    // The lock is released at the end of the block, so the same import now goes through and adds
    // 13.11. and 20.11. to the two stored draws.
    const Outcome r = run({"import", file, "--skip-bad"});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    EXPECT_EQ(DrawHistoryFile(data.path()).scan().size(), 4u);
}

TEST_F(DrawsCommandsTest, TheLockOfAProgramThatWasKilledIsTakenOver) {
    writeHistory(twoDraws());
    // The child takes varo.lock and ends through _exit, which skips QLockFile's destructor, so the
    // lock file stays behind naming a process that no longer runs.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(QString::fromStdString(data.path() + "varo.lock"));
        ::_exit(lock.tryLock(0) ? 0 : 1);  // ends without releasing it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit status 0 shows the child really got the lock; the file still exists afterwards.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(data.exists("varo.lock"));

    // The import takes the abandoned lock over instead of refusing, and stores 4 draws.
    const Outcome r = run({"import", writeText("Ziehungen.csv", csv()), "--skip-bad"});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    EXPECT_EQ(DrawHistoryFile(data.path()).scan().size(), 4u);
}

TEST_F(DrawsCommandsTest, ListsTheDrawsOldestFirstAndTheWeeksWithoutOne) {
    const double sunday = dateFromCivil(2022, 10, 2);
    // sunday + 14 is 16.10.2022; 91 days more, thirteen weeks, is 15.01.2023.
    writeHistory({draw(sunday, {1, 2, 3, 4, 5, 6, 7, 0}),
                  // 09.10. missing.
                  draw(sunday + 14, {45, 44, 43, 42, 41, 40, 39, 255}),
                  // Twelve weeks missing, from 23.10.2022 to 08.01.2023.
                  draw(sunday + 14 + 91, {3, 17, 22, 28, 33, 41, 12, 3})});
    Outcome r = run({"list"});
    EXPECT_EQ(r.status, kStatusOk);
    // Each line shows the weekday, the date, the first six numbers right-aligned in stored order
    // and Z: with the seventh; the eighth byte is not shown.
    EXPECT_EQ(r.out,
              "So 02.10.2022   1  2  3  4  5  6  Z:7\n"
              "So 16.10.2022  45 44 43 42 41 40  Z:39\n"
              "So 15.01.2023   3 17 22 28 33 41  Z:12\n");
    r = run({"list", "--gaps"});
    // --gaps adds a line for each missing Sunday; one missing week stands alone, a run of twelve
    // gives its length and its last Sunday.
    EXPECT_EQ(r.out,
              "So 02.10.2022   1  2  3  4  5  6  Z:7\n"
              "So 09.10.2022  keine Ziehung gespeichert\n"
              "So 16.10.2022  45 44 43 42 41 40  Z:39\n"
              "So 23.10.2022  keine Ziehung gespeichert (12 Wochen bis 08.01.2023)\n"
              "So 15.01.2023   3 17 22 28 33 41  Z:12\n");
    // From a day on: the gaps before it are not the list's.
    r = run({"list", "--gaps", "--from", "10.10.2022"});
    EXPECT_EQ(r.out,
              "So 16.10.2022  45 44 43 42 41 40  Z:39\n"
              "So 23.10.2022  keine Ziehung gespeichert (12 Wochen bis 08.01.2023)\n"
              "So 15.01.2023   3 17 22 28 33 41  Z:12\n");
    // A day after the last draw gives no output, status still kStatusOk, and the notice goes to
    // stderr.
    r = run({"list", "--from", "16.01.2023"});
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "varo-draws: Seit dem 16.01.2023 ist keine Ziehung gespeichert.\n");
}

class CheckTest : public DrawsCommandsTest {
  protected:
    void SetUp() override {
        // Each test of this fixture starts from these four draws, all with eighth byte 0.
        writeHistory({draw(k06Nov, {1, 2, 3, 4, 5, 6, 7, 0}),
                      draw(k13Nov, {1, 2, 3, 4, 5, 8, 6, 0}),
                      draw(k20Nov, {1, 2, 3, 10, 11, 12, 4, 0}),
                      draw(k27Nov, {40, 41, 42, 43, 44, 45, 1, 0})});
    }
};

TEST_F(CheckTest, CountsEachTipsHitsAgainstEveryDraw) {
    const std::string file = writeText("tipps.vtp",
                                       "1,2,3,4,5,6\r\n"
                                       "9,5,4,3,2,1\r\n"
                                       "3,4,10,11,12,44\r\n"
                                       "1,2,3\r\n"
                                       "\r\n"
                                       "7,8,9,10,11,12\r\n");
    Outcome r = run({"check", file});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    EXPECT_EQ(r.out, "Tippdatei: " + file +
                         "\n"
                         "4 Ziehungen vom 06.11.2022 bis 27.11.2022 geprüft\n"
                         "Tipp   Zahlen                   3er     4er     5er   5er+Z     6er\n"
                         "  1.    1  2  3  4  5  6          1       0       0       1       1\n"
                         "  2.    9  5  4  3  2  1          1       0       2       0       0\n"
                         "  3.    3  4 10 11 12 44          0       1       0       0       0\n"
                         "  6.    7  8  9 10 11 12          1       0       0       0       0\n");
    // The short tip is reported on stderr and left out; the empty line passes without a message.
    EXPECT_EQ(r.err, "varo-draws: " + file +
                         ": Zeile 4: kein vollständiger Tipp aus sechs Zahlen von 1 bis 45, nicht "
                         "geprüft\n");

    // From 20.11. tip 1 meets only 20.11. and 27.11., so its 6 and 5 + Z drop away and only the
    // 3er remains.
    r = run({"check", file, "--from", "20.11.2022"});
    EXPECT_NE(r.out.find("2 Ziehungen vom 20.11.2022 bis 27.11.2022 geprüft\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  1.    1  2  3  4  5  6          1       0       0       0       0\n"),
              std::string::npos)
        << r.out;
    // A day after the last draw gives a notice in the output instead of a table.
    r = run({"check", file, "--from", "28.11.2022"});
    EXPECT_NE(r.out.find("Seit dem 28.11.2022 ist keine Ziehung gespeichert.\n"),
              std::string::npos);
}

// The same draws counted by class and set beside chance: 1..6 against the four draws is a 6,
// a 5 + Z and a 3 + Z (the bonus number 4 of 20.11. is one of the tip's other numbers).
TEST_F(CheckTest, BacktestCountsTheClassesBesideChance) {
    const std::string file = writeText("tipps.vtp", "1,2,3,4,5,6\r\n");
    Outcome r = run({"backtest", file});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    // Compares the text up to the first class row, which starts with 3 and spaces.
    EXPECT_EQ(r.out.substr(0, r.out.find("3  ")),
              "Tippdatei: " + file +
                  "\n"
                  "1 Tipp gegen 4 Ziehungen\n"
                  "Klasse  beobachtet    erwartet   95-%-Bereich   Urteil\n");
    // A 6 observed once against an expected 0,0000 and a range of 0 to 0 is judged more frequent
    // than chance; numbers use a decimal comma.
    EXPECT_NE(
        r.out.find("\n6                1      0,0000   0 bis 0        häufiger als der Zufall "
                   "erwarten lässt\n"),
        std::string::npos)
        << r.out;

    r = run({"backtest", file, "--format", "json", "--from", "20.11.2022"});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    // comparisons is tips times draws: 1 × 2.
    EXPECT_EQ(r.out.substr(0, 54),
              "{\"draws\": 2, \"tips\": 1, \"comparisons\": 2, \"classes\": [");
    EXPECT_NE(r.out.find("{\"class\": \"3+Z\", \"observed\": 1,"), std::string::npos) << r.out;

    // --format=csv is read like --format csv; the rows are separated by semicolons, class first.
    r = run({"backtest", file, "--format=csv"});
    EXPECT_NE(r.out.find("\n5+Z;1;"), std::string::npos) << r.out;

    r = run({"backtest", file, "--format", "varo"});
    // varo is only an export format, so backtest refuses it as bad input.
    EXPECT_EQ(r.status, kStatusBadInput);
    EXPECT_NE(r.err.find("--format kennt für backtest nur text, csv und json, nicht „varo“"),
              std::string::npos)
        << r.err;
    r = run({"backtest"});
    EXPECT_EQ(r.status, kStatusBadInput);
    EXPECT_NE(r.err.find("backtest braucht eine Tippdatei"), std::string::npos) << r.err;
}

// The rules of a settings file against the last draws: three tips from a settings file
// that asks for three, never a change to the file.
TEST_F(DrawsCommandsTest, BacktestTriesTheRulesOfASettingsFile) {
    writeHistory(test::weeklyDraws(120));
    const std::string settings = files.path() + "Varo.reg";
    {
        // The settings file holds only UpDown8 = 3 under kSettingsKey.
        RegistryFileStore store(settings);
        store.openKey(kSettingsKey);
        store.setValue("UpDown8", StoredValue::ofDword(3));
        store.closeKey();
    }
    const std::vector<unsigned char> before = files.readFile("Varo.reg");

    // 60 tips: three before each of the last 20 draws.
    Outcome r = run({"backtest", "--rules", settings, "--draws", "20", "--seed", "9"});
    EXPECT_EQ(r.status, kStatusOk) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("Klasse")),
              "Einstellungsdatei: " + settings +
                  "\nRegeln vor jeder der letzten 20 Ziehungen: 60 Tipps\n");
    // The same --seed gives the same output, and the settings file keeps its bytes.
    const Outcome again = run({"backtest", "--rules", settings, "--draws", "20", "--seed", "9"});
    EXPECT_EQ(again.out, r.out);
    EXPECT_EQ(files.readFile("Varo.reg"), before);

    r = run({"backtest", "--rules", settings, "--draws", "20", "--format", "json"});
    // Without --seed the counts stay fixed: 3 tips per draw, 60 comparisons.
    EXPECT_EQ(r.out.substr(0, 42), "{\"draws\": 20, \"tips\": 3, \"comparisons\": 60");

    struct Refused {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // A missing settings file is a file error; a tip file is no settings file; --from does not go
    // with --rules; --draws needs --rules; 0 draws and a seed of -1 are refused.
    const Refused refused[] = {
        {{"backtest", "--rules", files.path() + "fehlt.reg"}, kStatusFileError, "gibt es nicht"},
        {{"backtest", "--rules", writeText("t.vtp", "1,2,3,4,5,6\r\n")},
         kStatusBadInput,
         "keine lesbare Einstellungsdatei"},
        {{"backtest", "--rules", settings, "--from", "01.01.2000"},
         kStatusBadInput,
         "--from gehört nicht zu backtest --rules"},
        {{"backtest", writeText("t.vtp", "1,2,3,4,5,6\r\n"), "--draws", "5"},
         kStatusBadInput,
         "--draws gehört nur zu backtest --rules"},
        {{"backtest", "--rules", settings, "--draws", "0"}, kStatusBadInput, "--draws braucht"},
        {{"backtest", "--rules", settings, "--seed", "-1"}, kStatusBadInput, "--seed braucht"},
    };
    for (const Refused& c : refused) {
        r = run(c.args);
        // c.args.back() names the case in a failure message.
        EXPECT_EQ(r.status, c.status) << c.args.back();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(CheckTest, ATipFileWithoutACompleteTipOrTooLargeIsRefused) {
    std::string thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen += "1,2,3,4,5,46\r\n";
    Outcome r = run({"check", writeText("t.vtp", thirteen)});
    EXPECT_EQ(r.status, kStatusBadInput);
    EXPECT_NE(r.err.find(": Zeile 12: kein vollständiger Tipp"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(": Zeile 13: mehr als zwölf Tipps"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("t.vtp: kein vollständiger Tipp\n"), std::string::npos) << r.err;

    // One byte over kMaxTipFileBytes is refused as a file error.
    r = run({"check", writeText("gross.vtp", std::string(kMaxTipFileBytes + 1, '1'))});
    EXPECT_EQ(r.status, kStatusFileError);
    EXPECT_NE(r.err.find("gross.vtp: Die Tippdatei ist größer als 64 KiB"), std::string::npos)
        << r.err;
}

TEST_F(DrawsCommandsTest, FileErrorsEndWithStatusTwoAndNameTheFile) {
    // No history in the data folder: the reading commands have nothing to read.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export"}, {"list"}, {"check", writeText("t.vtp", "1,2,3,4,5,6\r\n")}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, kStatusFileError) << args[0];
        EXPECT_EQ(r.err,
                  "varo-draws: keine Ziehungsdatei im Datenordner: " + data.path() + "varo.dat\n");
    }
    // A missing import file is reported by name, and no lock is left.
    Outcome r = run({"import", files.path() + "fehlt.csv"});
    EXPECT_EQ(r.status, kStatusFileError);
    EXPECT_EQ(r.err, "varo-draws: " + files.path() + "fehlt.csv: Datei nicht gefunden\n");
    EXPECT_FALSE(data.exists("varo.lock"));

    std::ostringstream out, err;
    // runDraws is called directly so that --data can name a folder that does not exist, and then a
    // plain file.
    EXPECT_EQ(runDraws({"list", "--data", files.path() + "fehlt"}, "", kToday, out, err),
              kStatusFileError);
    EXPECT_EQ(err.str(), "varo-draws: den Datenordner „" + files.path() + "fehlt“ gibt es nicht\n");
    const std::string file = writeText("datei", "");
    std::ostringstream out2, err2;
    EXPECT_EQ(runDraws({"list", "--data", file}, "", kToday, out2, err2), kStatusFileError);
    EXPECT_EQ(err2.str(), "varo-draws: der Datenordner „" + file + "“ ist kein Ordner\n");
}

TEST_F(DrawsCommandsTest, OutputThatCannotBeWrittenIsNoSuccess) {
    writeHistory(twoDraws());
    std::ostringstream full;
    // badbit makes every write to this stream fail, so the export must end with kStatusFileError
    // instead of kStatusOk.
    full.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(runDraws({"export", "--data", data.path()}, "", kToday, full, err), kStatusFileError);
    EXPECT_EQ(err.str(), "varo-draws: die Ausgabe ließ sich nicht schreiben\n");
}

TEST_F(DrawsCommandsTest, UsageGoesToStdoutForHelpAndToStderrForAMistake) {
    std::ostringstream out, err;
    // --help is a request, so usage goes to stdout with kStatusOk; an unknown command puts the
    // message, an empty line and usage on stderr.
    EXPECT_EQ(runDraws({"--help"}, "", kToday, out, err), kStatusOk);
    EXPECT_EQ(out.str(), drawsUsage());
    EXPECT_EQ(err.str(), "");
    std::ostringstream out2, err2;
    EXPECT_EQ(runDraws({"liste"}, "", kToday, out2, err2), kStatusBadInput);
    EXPECT_EQ(out2.str(), "");
    EXPECT_EQ(err2.str(), "varo-draws: unbekannter Befehl „liste“\n\n" + drawsUsage());
}

}  // namespace
}  // namespace varo::cli
