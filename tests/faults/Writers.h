#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "faults/FileFaults.h"
#include "platform/RegistryFileStore.h"
#include "support/FakePlatform.h"

namespace varo::test {

// The program started over one folder as the user starts it: fake dialogs, shell and clock;
// the settings, when asked for, in a real registry file under the folder. Without a server
// it has no client at all, so every file call it makes is one of the program's own.
struct Program {
    Program(const std::string& folder, bool withSettings, HttpClient* server);

    FakePlatform platform;
    FakeUi& ui = platform.ui;
    FakeShell& shell = platform.shell;
    FixedClock& clock = platform.clock;
    FakeSound& sound = platform.sound;
    std::unique_ptr<RegistryFileStore> store;
    TForm1 form;
};

// One operation of the program that writes files, with the folder it starts from.
struct Writer {
    std::string name;
    Snapshot before;
    bool settings = false;  // the program has its settings store
    // The results server the program's update asks; it answers at once and touches no file.
    std::shared_ptr<HttpClient> server = nullptr;
    // Answers the dialogs as the user would and runs the handler; throws what it throws.
    std::function<void(Program&)> operation;
    // Swallows every failure (the settings store): the operation never throws.
    bool guarded = false;
    // A changed history leaves the old one as varo.dat.bak; running again backs up the
    // history as it is then.
    bool keepsBackup = false;
    // Running again once the history is as the operation leaves it does nothing (a deleted
    // draw is gone): the backup then stays as it is.
    bool nothingLeftToDo = false;
    // A failure may leave the history missing or empty while the backup holds its old
    // draws: the next rebuild, or the next start, puts them back.
    bool historyMayWaitInBackup = false;
    // Further states the history may be left in: the update stores week by week.
    std::vector<std::string> partialHistories = {};
    // A file that may be missing after a failure, its old bytes then kept under the name
    // with ".damaged" appended: an unreadable settings file set aside before the new one is
    // written. A missing file gives the same empty store as the unreadable one.
    std::string setAside = {};
    // The printout: the shell opens the file exactly when the operation succeeded.
    bool opensFile = false;
    // Runs again only in the program's next start: the settings store writes nothing more
    // in a run in which it could not read its file.
    bool againNextStart = false;
};

// A results server in memory that answers the update with these weekly draws, each for the
// day before it and for its own day, and with "not there yet" for every other day.
std::shared_ptr<HttpClient> drawServer(std::vector<DrawRecord> draws);

// Every writer of the program: the history's append, insertion, deletion, rebuild and
// update; the settings; tip files, the printout and the export.
std::vector<Writer> allWriters();

// Each file under the folder (now) is as it was before the writer's operation or as its run
// without a fault left it (after); the history keeps its backup promise. After a stop,
// temporary files ("~") may be left over for the next run. Reports through GoogleTest.
void expectOldOrNew(const Writer& writer, const Snapshot& after, const Snapshot& now, bool stopped);

// What running the operation once more leaves, from the files it finds (now): the files of
// a run without a fault, with the history backed up as it is now.
Snapshot afterRunningAgain(const Writer& writer, Snapshot after, const Snapshot& now);

}  // namespace varo::test
