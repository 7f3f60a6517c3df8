// The program varo-draws itself: exit statuses, its two output streams, the lock and the data
// folder it finds, as a script sees them.
#include <gtest/gtest.h>

#include <QLockFile>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/DrawsCommands.h"
#include "common/DateSerial.h"
#include "history/DrawHistoryFile.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo::cli {
namespace {

// The result of one run: status is the exit code, or -1 when the child did not exit normally; out
// and err hold the captured streams.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets three fresh temporary folders: io takes the redirected streams, files the input
// CSVs written by writeText, and data the history folder passed with --data.
class DrawsProgramTest : public ::testing::Test {
  protected:
    // Runs the program with the arguments and the extra environment; stdout goes to
    // stdoutPath when one is given.
    ProgramRun start(const std::string& program, std::vector<std::string> args,
                     const std::vector<std::pair<std::string, std::string>>& environment = {},
                     const std::string& stdoutPath = "") {
        // The fixed names are reopened with "w" on every run, which truncates them, so each run's
        // files hold only its own output.
        const std::string outPath = stdoutPath.empty() ? io.path() + "out.txt" : stdoutPath;
        const std::string errPath = io.path() + "err.txt";
        // The child redirects its streams before execv so the program writes straight into files;
        // the parent reads them only after waitpid, when they are complete.
        const pid_t pid = ::fork();
        if (pid == 0) {
            // _exit leaves the test process's inherited buffers and cleanup alone; 126 marks a
            // failed redirect, and 127 an execv that returned, which it does only on failure.
            if (!std::freopen(outPath.c_str(), "w", stdout)) ::_exit(126);
            if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(126);
            // setenv changes only the child's environment, so no test leaks variables into the
            // next.
            for (const auto& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            // argv[0] is the program path, which execv also uses as the file to run without
            // searching PATH.
            args.insert(args.begin(), program);
            std::vector<char*> argv;
            // data() gives writable pointers since C++17; they stay valid because args is not
            // changed again before execv.
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ProgramRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // With a caller's stdoutPath, such as a device, out is left empty.
        if (stdoutPath.empty()) run.out = text(io, "out.txt");
        run.err = text(io, "err.txt");
        return run;
    }
    ProgramRun start(std::vector<std::string> args) { return start(VARO_DRAWS, std::move(args)); }

    // A file the run never created reads as empty text.
    static std::string text(const test::TempDir& folder, const std::string& name) {
        if (!folder.exists(name)) return "";
        const std::vector<unsigned char> bytes = folder.readFile(name);
        return {bytes.begin(), bytes.end()};
    }
    std::string writeText(const std::string& name, const std::string& content) {
        files.writeFile(name, std::vector<unsigned char>(content.begin(), content.end()));
        return files.path() + name;
    }

    test::TempDir io;
    test::TempDir files;
    test::TempDir data;
};

TEST_F(DrawsProgramTest, ExitStatusesAndWhereTheMessagesGo) {
    // Every case runs against the same three-draw history; the last check shows that no run,
    // including the refused import, changed it.
    data.writeFile(kZahlenFile, test::historyBytes(test::weeklyDraws(3)));
    const std::string bad = writeText("bad.csv",
                                      "06.11.2022;4;11;19;26;38;42;7\n"
                                      "13.11.2022;4;11;19;26;38;46;7\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart;
        std::string errStart;
    };
    const std::vector<Case> cases{
        {{"--help"}, 0, "Aufruf: varo-draws BEFEHL [OPTIONEN]\n", ""},
        {{"-h", "list"}, 0, "Aufruf: varo-draws BEFEHL [OPTIONEN]\n", ""},
        {{}, 1, "", "varo-draws: kein Befehl angegeben\n\nAufruf: varo-draws"},
        {{"list", "--bogus"}, 1, "", "varo-draws: unbekannte Option „--bogus“\n\nAufruf:"},
        {{"lsit", "--data", data.path()}, 1, "", "varo-draws: unbekannter Befehl „lsit“\n\n"},
        {{"list", "--data", data.path()}, 0, "So 14.10.1962 ", ""},
        {{"import", bad, "--data", data.path()},
         1,
         "Datei: " + bad,
         "varo-draws: " + bad + ": Zeile 2: 46 liegt nicht zwischen 1 und 45\n"},
        {{"import", files.path() + "fehlt.csv", "--data", data.path()},
         2,
         "",
         "varo-draws: " + files.path() + "fehlt.csv: Datei nicht gefunden\n"},
        {{"export", "--data", files.path()}, 2, "", "varo-draws: keine Ziehungsdatei"},
    };
    // Only the starts of out and err are compared, so longer texts still match; a case with an
    // empty errStart demands an empty stderr.
    for (const Case& c : cases) {
        const ProgramRun run = start(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << shown;
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << shown;
        if (c.errStart.empty()) {
            EXPECT_EQ(run.err, "") << shown;
        }
    }
    EXPECT_EQ(data.readFile(kZahlenFile), test::historyBytes(test::weeklyDraws(3)));
}

TEST_F(DrawsProgramTest, RefusesToWriteWhileTheWindowHoldsTheHistory) {
    const std::vector<unsigned char> before = test::historyBytes(test::weeklyDraws(3));
    data.writeFile(kZahlenFile, before);
    const std::string file = writeText("neu.csv", "06.11.2022;4;11;19;26;38;42;7\n");

    // This lock file plays the window's part; a stale time of 0 means Qt never treats it as stale,
    // and tryLock(0) does not wait.
    QLockFile window(QString::fromStdString(data.path() + "varo.lock"));
    window.setStaleLockTime(0);
    ASSERT_TRUE(window.tryLock(0));
    ProgramRun run = start({"import", file, "--data", data.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "varo-draws: Varo läuft gerade und hält die Ziehungsdatei; bitte zuerst "
              "das Programm beenden.\n");
    EXPECT_EQ(data.readFile(kZahlenFile), before);
    window.unlock();

    // Once the lock is released, the same import succeeds and adds exactly one record.
    run = start({"import", file, "--data", data.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(data.readFile(kZahlenFile).size(), before.size() + DrawRecord::kSize);
}

TEST_F(DrawsProgramTest, OutputLostOnAFullDiskIsAFileError) {
    data.writeFile(kZahlenFile, test::historyBytes(test::weeklyDraws(3)));
    // Every write to /dev/full fails for lack of space, so export's output is lost; the program
    // must notice and exit with 2, not 0.
    const ProgramRun run = start(VARO_DRAWS, {"export", "--data", data.path()}, {}, "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "varo-draws: die Ausgabe ließ sich nicht schreiben\n");
}

// Without --data the program takes the window's data folder: its own folder when that is a
// folder of its own, the user's data folder when it is installed in a bin folder.
TEST_F(DrawsProgramTest, FindsTheDataFolderTheWindowBesideItUses) {
    namespace fs = std::filesystem;
    // The test presumes that both programs are built into one folder.
    EXPECT_EQ(fs::path(VARO_DRAWS).parent_path(), fs::path(VARO_PROGRAM).parent_path());

    const std::string file = writeText("neu.csv", "06.11.2022;4;11;19;26;38;42;7\n");
    test::TempDir place;
    // HOME and XDG_DATA_HOME point into place, so no run touches the real user's data.
    const std::vector<std::pair<std::string, std::string>> environment{
        {"HOME", place.path() + "home"}, {"XDG_DATA_HOME", place.path() + "xdg"}};
    fs::create_directories(place.path() + "portable");
    fs::create_directories(place.path() + "usr/bin");
    for (const std::string folder : {"portable/", "usr/bin/"})
        fs::copy_file(VARO_DRAWS, place.path() + folder + "varo-draws");

    // From a folder not named bin, the history is created beside the program.
    ProgramRun run = start(place.path() + "portable/varo-draws", {"import", file}, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(place.exists("portable/varo.dat"));

    // From usr/bin it goes under XDG_DATA_HOME instead, and nothing is written beside the program.
    run = start(place.path() + "usr/bin/varo-draws", {"import", file}, environment);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(place.exists("xdg/Morvelt/Varo/varo.dat"));
    EXPECT_FALSE(place.exists("usr/bin/varo.dat"));
    // list without --data reads the same folder, so it shows exactly the one imported draw.
    run = start(place.path() + "usr/bin/varo-draws", {"list"}, environment);
    EXPECT_EQ(run.out, "So 06.11.2022   4 11 19 26 38 42  Z:7\n");
}

// 50,000 draws, weekly up to 1962, as a CSV.
std::string largeCsv() {
    std::vector<DrawRecord> draws = test::weeklyDraws(50000, 5);
    std::string text = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl\n";
    for (DrawRecord& record : draws) {
        // Moving every date back 50000 weeks, that is 350000 days, ends the series before 1962, so
        // it never meets a fixture's dates.
        record.Datum -= 7.0 * 50000;
        text += formatShortDate(record.Datum);
        for (const std::uint8_t n : record.Zahlen)
            text += ';' + std::to_string(n);
        text += ';' + std::to_string(record.Zusatzzahl) + '\n';
    }
    return text;
}

TEST_F(DrawsProgramTest, ImportsFiftyThousandDrawsInUnderASecond) {
    const std::string file = writeText("gross.csv", largeCsv());
    // The timing covers the whole run, process start included, and a nonzero status fails the
    // test.
    const auto timed = [&](const std::vector<std::string>& args) {
        const auto begin = std::chrono::steady_clock::now();
        const ProgramRun run = start(args);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(run.status, 0) << run.err;
        return took.count();
    };
    const double intoEmpty = timed({"import", file, "--data", data.path()});
    // The size proves all 50000 lines were stored, none dropped or doubled.
    EXPECT_EQ(data.readFile(kZahlenFile).size(), 50000 * DrawRecord::kSize);
    // The second run, with --replace, starts from a history that already holds every draw.
    const double allStored = timed({"import", file, "--data", data.path(), "--replace"});
    std::printf(
        "varo-draws import of 50,000 draws: %.3f s into an empty folder, %.3f s with all "
        "of them stored\n",
        intoEmpty, allStored);
    // RecordProperty adds the time to the gtest XML report.
    RecordProperty("import_seconds", std::to_string(intoEmpty));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(intoEmpty, 1.0);
    EXPECT_LT(allStored, 1.0);
#endif
}

}  // namespace
}  // namespace varo::cli
