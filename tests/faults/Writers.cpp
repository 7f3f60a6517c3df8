/*
 * Builds the list of the program's file-writing operations that the fault tests run. Each Writer
 * carries the folder it starts from, the dialog answers it needs and flags for the extra states
 * the files may be left in. Program starts the real form over a fake platform, with a registry
 * store only when settings are wanted and with its network aimed at a DrawServer or at nothing. A
 * test restores `before`, constructs Program (which runs FormCreate), runs the operation, and then
 * judges the folder with expectOldOrNew and afterRunningAgain.
 */
#include "faults/Writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "app/TForm3.h"
#include "common/DateSerial.h"
#include "common/FileError.h"
#include "history/DrawHistoryFile.h"
#include "support/HistoryFixture.h"
#include "support/ImmediateHttpClient.h"
#include "support/TempDir.h"

namespace varo::test {

namespace {

// Without a server the form has no client: an update or a rebuild makes no request at all.
FormServices connected(FormServices services, SwitchedHttpClient& network, HttpClient* server) {
    network.target = server;
    // Clearing http is what leaves the form without a client. Setting `target` alone would still
    // hand the form a client with nothing behind it.
    if (!server) services.http = nullptr;
    return services;
}

class DrawServer : public ImmediateHttpClient {
  public:
    explicit DrawServer(std::vector<DrawRecord> draws) : draws_(std::move(draws)) {}

    // Answers 500 unless the URL holds "Datum=" followed by at least 8 characters, read as
    // YYYYMMDD. A non-numeric part makes std::stoi throw. For "Datum=19621014" the day is
    // 1962-10-14. A draw answers when its date is that day or the day after. Each match resets the
    // body to "x", so with several matches the last one wins.
    HttpReply answer(const HttpRequest& request) override {
        HttpReply reply;
        reply.statusCode = 500;
        const std::size_t at = request.url.find("Datum=");
        if (at == std::string::npos || request.url.size() < at + 14) return reply;
        const std::string day = request.url.substr(at + 6, 8);
        const double asked = dateFromCivil(std::stoi(day.substr(0, 4)), std::stoi(day.substr(4, 2)),
                                           std::stoi(day.substr(6, 2)));
        for (const DrawRecord& draw : draws_) {
            if (draw.Datum != asked && draw.Datum != asked + 1) continue;
            reply.ok = true;
            reply.statusCode = 200;
            reply.body = "x";
            // Body layout: "x", then each of the draw's numbers, then its Zusatzzahl, each after a
            // comma, ending in ";".
            for (const std::uint8_t number : draw.Zahlen)
                reply.body += "," + std::to_string(number);
            reply.body += "," + std::to_string(draw.Zusatzzahl) + ";";
        }
        return reply;
    }

  private:
    std::vector<DrawRecord> draws_;
};

// The update tells of a failure in its status bar, not by throwing: the operation throws it
// as the file error the user reads there.
void throwReportedFailure(const TForm1& form) {
    // Anything other than these two titles in panel 0 counts as success. That is why the update
    // operation clears panel 0 before it runs.
    if (form.statusPanels[0] != "Fehler beim Speichern" &&
        form.statusPanels[0] != "Fehler beim Lesen")
        return;
    const std::string& text = form.statusPanels[1];
    // For "… gespeichert: Y" the message becomes "Y" (13 characters after the match). Without the
    // marker, the whole panel text is used. The errno is always EIO, whatever the cause.
    const std::size_t reason = text.find("gespeichert: ");
    throw FileError(EIO, reason == std::string::npos ? text : text.substr(reason + 13));
}

constexpr double kFirstSunday = 22933.0;  // 14.10.1962, the first of weeklyDraws

// One char per byte, so Snapshot entries compare byte for byte with snapshot().
std::string text(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

const std::vector<DrawRecord>& oldDraws() {
    // Built once and shared, so `before`, lastDate and the partial histories all use the same five
    // draws.
    static const std::vector<DrawRecord> draws = weeklyDraws(5);
    return draws;
}

Snapshot withHistory(Snapshot files = {}) {
    // Overwrites any history entry already in `files`.
    files[kZahlenFile] = text(historyBytes(oldDraws()));
    return files;
}

// A draw typed into the entry dialog.
void enterDraw(Program& p, double date) {
    // The script is set before the click, because the dialog the click opens is what runs it.
    p.ui.drawEntryScript = [date](TForm3& dialog) {
        dialog.DateTimePicker1.setDate(date);
        const int numbers[] = {17, 3, 44, 28, 9, 31, 12};
        for (std::size_t i = 1; i <= 7; ++i)
            dialog.UpDown[i].setPosition(numbers[i - 1]);
        return true;
    };
    p.form.BitBtn8Click();
}

void typeTips(Program& p) {
    // Fills positions 1 to 6 through the edit handler. Both the tip-file save and the printout
    // need tips to write.
    const char* numbers[] = {"3", "11", "19", "27", "35", "44"};
    for (int position = 1; position <= 6; ++position)
        p.form.Edit1Change(1, position, numbers[position - 1]);
}

// The settings file the program writes with another country chosen.
std::string storedSettings() {
    // Land 2 differs from the 5 written by closeWithCountry, so the "over the last ones" writer
    // really changes the file.
    TempDir scratch;
    {
        Program p(scratch.path(), true, nullptr);
        p.form.Land = 2;
        p.form.FormClose();
    }
    // Read only after the inner scope has ended Program and its store.
    return text(scratch.readFile("Morvelt/Varo.reg"));
}

// nullopt means the file is missing, which stays distinct from an empty file.
std::optional<std::string> fileIn(const Snapshot& files, const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

// Only sizes, so failure messages stay short even for binary history bytes.
std::string describe(const std::optional<std::string>& bytes) {
    if (!bytes) return "(missing)";
    std::ostringstream out;
    out << bytes->size() << " bytes";
    return out.str();
}

}  // namespace

// Members are built in the order they are declared in Writers.h: platform, store, then form. The
// form can therefore take the platform's services and the store it depends on.
Program::Program(const std::string& folder, bool withSettings, HttpClient* server)
    : platform(kToday),
      store(withSettings ? std::make_unique<RegistryFileStore>(folder + "Morvelt/Varo.reg")
                         : nullptr),
      form(connected(platform.services(folder, store.get()), platform.network, server)) {
    form.FormCreate(466);
}

std::shared_ptr<HttpClient> drawServer(std::vector<DrawRecord> draws) {
    return std::make_shared<DrawServer>(std::move(draws));
}

std::vector<Writer> allWriters() {
    const double lastDate = oldDraws().back().Datum;
    std::vector<Writer> writers;

    // Seven days after the last stored draw, so the history only grows at its end.
    writers.push_back({.name = "entering a later draw (append)",
                       .before = withHistory(),
                       .operation = [=](Program& p) { enterDraw(p, lastDate + 7); }});
    // Ten days after the first stored draw, between stored draws, so the history has to be
    // rewritten rather than appended.
    writers.push_back({.name = "entering an earlier draw (insertOrReplace)",
                       .before = withHistory(),
                       .operation = [](Program& p) { enterDraw(p, kFirstSunday + 10); }});
    writers.push_back({.name = "deleting the current draw (removeDate)",
                       .before = withHistory(),
                       // The last draw selected, as the start-up selects it; running
                       // again deletes the same date, not the draw before it.
                       .operation =
                           [=](Program& p) {
                               p.form.current.Datum1 = lastDate;
                               p.ui.yesNoAnswers = {true};
                               p.form.BitBtn4Click();
                           },
                       .keepsBackup = true,
                       .nothingLeftToDo = true});
    writers.push_back({.name = "rebuilding (the history set aside)",
                       .before = withHistory({{"varo.dat.bak", "eine alte Sicherung"}}),
                       // Without a server the rebuild stores nothing and puts the old
                       // draws back, keeping them as the backup too.
                       .operation =
                           [](Program& p) {
                               p.ui.yesNoAnswers = {true};
                               p.form.BitBtn2Click();
                           },
                       .keepsBackup = true,
                       .historyMayWaitInBackup = true});

    // The update appends week by week to the history it holds open, without a flush each,
    // then flushes once; it goes on from the last stored week, so running it again fetches
    // only what is missing.
    const std::vector<DrawRecord> weeks = weeklyDraws(8);
    Writer update{.name = "the update's appends",
                  .before = withHistory(),
                  .server = drawServer(weeks),
                  .operation = [today = weeks.back().Datum](Program& p) {
                      // Today is the last of the eight weeks, so the update fetches the weeks the
                      // history lacks.
                      p.clock.setToday(today);
                      // Without this, a failure left from an earlier run of the same Program would
                      // be thrown again by throwReportedFailure.
                      p.form.statusPanels[0].clear();
                      p.form.AustiaBitBtn1();
                      throwReportedFailure(p.form);
                  }};
    // Histories of the first 5, 6 and 7 weeks: the states a fault can leave between the
    // week-by-week appends.
    for (std::size_t stored = 5; stored < weeks.size(); ++stored)
        update.partialHistories.push_back(
            text(historyBytes(std::vector<DrawRecord>(weeks.begin(), weeks.begin() + stored))));
    writers.push_back(update);

    // Land 5 differs from the stored 2, so every settings writer really has something to write.
    const auto closeWithCountry = [](Program& p) {
        p.form.Land = 5;
        p.form.FormClose();
    };
    writers.push_back(
        {.name = "the settings over the last ones",
         .before = withHistory({{"Morvelt", "<folder>"}, {"Morvelt/Varo.reg", storedSettings()}}),
         .settings = true,
         .operation = closeWithCountry,
         .guarded = true,
         .againNextStart = true});
    writers.push_back({.name = "the settings for the first time",
                       .before = withHistory(),
                       .settings = true,
                       .operation = closeWithCountry,
                       .guarded = true,
                       .againNextStart = true});
    writers.push_back({.name = "the settings over a damaged file",
                       .before = withHistory(
                           {{"Morvelt", "<folder>"}, {"Morvelt/Varo.reg", "kein Registry-Text\n"}}),
                       .settings = true,
                       .operation = closeWithCountry,
                       .guarded = true,
                       .setAside = "Morvelt/Varo.reg",
                       .againNextStart = true});

    writers.push_back({.name = "saving a tip file over an older one",
                       .before = withHistory({{"Tipps.vtp", "1,2,3,4,5,6\r\n"}}),
                       .operation = [](Program& p) {
                           typeTips(p);
                           // The save dialog is answered with the existing file, so the save
                           // replaces it.
                           p.ui.saveAnswers.push_back(p.form.Home + "Tipps.vtp");
                           p.form.SpeedButton15Click();
                       }});
    writers.push_back({.name = "the printout",
                       .before = withHistory(),
                       .operation =
                           [](Program& p) {
                               typeTips(p);
                               p.form.BitBtn7Click();
                           },
                       .opensFile = true});
    // Two new draws and one that replaces the first stored one, written in one go.
    writers.push_back({.name = "importing draws from a file (replaceAll)",
                       .before = withHistory({{"Ziehungen.csv",
                                               "Datum;a;b;c;d;e;f;Zz\n"
                                               "14.10.1962;1;2;3;4;5;6;7\n"
                                               "18.11.1962;10;20;30;40;41;42;1\n"
                                               "25.11.1962;11;21;31;41;42;43;2\n"}}),
                       .operation =
                           [](Program& p) {
                               // One queued open answer and one import choice, taken by the
                               // dialogs ImportButtonClick shows.
                               p.ui.openAnswers.push_back(p.form.Home + "Ziehungen.csv");
                               p.ui.importAnswers.push_back(ImportChoice::AddNewAndReplace);
                               p.form.ImportButtonClick();
                           },
                       .keepsBackup = true,
                       .nothingLeftToDo = true});
    writers.push_back({.name = "the export", .before = withHistory(), .operation = [](Program& p) {
                           // The export goes to a file that does not exist before, so "old" means
                           // it is missing.
                           p.ui.saveAnswers.push_back(p.form.Home + "Zahlen.txt");
                           p.form.BitBtn3Click();
                       }});
    return writers;
}

// Each file is as it was before the operation or as the operation leaves it; the history
// keeps its backup promise. After a stop, temporary files ("~") may be left for the next run.
void expectOldOrNew(const Writer& writer, const Snapshot& after, const Snapshot& now,
                    bool stopped) {
    const Snapshot& before = writer.before;
    // The union of names from all three snapshots. Only the keys are used, so files that appear,
    // vanish or change all get checked.
    Snapshot names = before;
    names.insert(after.begin(), after.end());
    names.insert(now.begin(), now.end());
    for (const auto& entry : names) {
        const std::string& name = entry.first;
        const std::optional<std::string> state = fileIn(now, name);
        // A file missing both now and before (or after) matches, since two nullopts compare equal.
        if (state == fileIn(before, name) || state == fileIn(after, name)) continue;
        // After a stop, a "~" file that neither the clean run nor the start state has is accepted.
        if (stopped && name.ends_with("~") && !before.contains(name) && !after.contains(name))
            continue;
        // The update may stop between weeks, so a history equal to any listed partial history
        // passes.
        if (name == kZahlenFile && state &&
            std::ranges::find(writer.partialHistories, *state) != writer.partialHistories.end())
            continue;
        // A missing or empty history passes only while the backup holds exactly the old history
        // bytes.
        if (name == kZahlenFile && writer.historyMayWaitInBackup && (!state || state->empty()) &&
            fileIn(now, "varo.dat.bak") == fileIn(before, kZahlenFile))
            continue;
        // The set-aside file may be gone only if its old bytes sit under the ".damaged" name.
        if (!state && name == writer.setAside &&
            fileIn(now, name + ".damaged") == fileIn(before, name))
            continue;
        ADD_FAILURE() << name << " is neither old (" << describe(fileIn(before, name))
                      << ") nor new (" << describe(fileIn(after, name)) << ") but "
                      << describe(state);
    }
    // Whenever the history differs from its start, the backup must equal the start history,
    // whichever case above accepted it.
    if (writer.keepsBackup && fileIn(now, kZahlenFile) != fileIn(before, kZahlenFile)) {
        EXPECT_EQ(fileIn(now, "varo.dat.bak"), fileIn(before, kZahlenFile))
            << "the history changed without its backup";
    }
}

// `after` is taken by value, so the caller's clean-run snapshot is not changed.
Snapshot afterRunningAgain(const Writer& writer, Snapshot after, const Snapshot& now) {
    // Without a backup promise, or with no history present now, a rerun simply ends where a clean
    // run does.
    if (!writer.keepsBackup || !now.contains(kZahlenFile)) return after;
    // Done means the history already has the bytes a clean run leaves. For the deletion this means
    // the draw is already gone.
    const bool done = after.contains(kZahlenFile) && now.at(kZahlenFile) == after.at(kZahlenFile);
    // When nothing is left to do, the rerun leaves the backup alone: the backup keeps its current
    // bytes, or stays absent.
    if (writer.nothingLeftToDo && done) {
        if (now.contains("varo.dat.bak"))
            after["varo.dat.bak"] = now.at("varo.dat.bak");
        else
            after.erase("varo.dat.bak");
    } else {
        // Otherwise the rerun backs up the history it finds. A stop that left the old draws in
        // place therefore ends with those bytes as varo.dat.bak.
        after["varo.dat.bak"] = now.at(kZahlenFile);
    }
    return after;
}

}  // namespace varo::test
