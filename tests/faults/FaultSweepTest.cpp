// Every file call of every writer fails once, in every way: the files stay old or new, the
// user hears of the failure, and running the operation again succeeds.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "common/FileError.h"
#include "faults/FileFaults.h"
#include "faults/Writers.h"
#include "history/DrawHistoryFile.h"
#include "support/HistoryFixture.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::FaultInjector;
using test::FaultKind;
using test::Program;
using test::Snapshot;
using test::Writer;

// The same operation again, without a fault, ends where a run without any fault ends.
void expectRunAgainSucceeds(const Writer& writer, Program& program, const std::string& folder,
                            Snapshot expected) {
    expected = test::afterRunningAgain(writer, expected, test::snapshot(folder));
    try {
        if (writer.againNextStart) {
            Program next(folder, writer.settings, writer.server.get());
            writer.operation(next);
        } else {
            writer.operation(program);
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "running again failed: " << e.what();
        return;
    }
    EXPECT_EQ(test::snapshot(folder), expected) << "running again left other files";
}

class FaultSweepTest : public ::testing::Test {
  protected:
    // The sweep writes thousands of small files: on a memory file system, where there is
    // one, flushes cost nothing.
    test::ScopedVariable tmp{
        "TMPDIR", std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                      ? "/dev/shm"
                      : std::getenv("TMPDIR")};
    test::TempDir dir;
    std::string folder = dir.path();
};

TEST_F(FaultSweepTest, EveryFileCallOfEveryWriterFailsSafely) {
    const FaultKind kinds[] = {FaultKind::Eio, FaultKind::Enospc, FaultKind::ShortWrite,
                               FaultKind::Stop};
    for (const Writer& writer : test::allWriters()) {
        SCOPED_TRACE(writer.name);

        // Without a fault: the calls the operation makes and the files it leaves.
        test::restore(folder, writer.before);
        std::vector<FileCall> calls;
        {
            Program program(folder, writer.settings, writer.server.get());
            FaultInjector count;
            writer.operation(program);
            calls = count.calls();
        }
        const Snapshot after = test::snapshot(folder);
        ASSERT_NE(after, writer.before) << "the operation wrote nothing";
        ASSERT_FALSE(calls.empty());

        for (const FaultKind kind : kinds) {
            for (std::size_t at = 1; at <= calls.size(); ++at) {
                if (kind == FaultKind::ShortWrite && calls[at - 1] != FileCall::Write) continue;
                SCOPED_TRACE(std::string(test::faultName(kind)) + " at call " + std::to_string(at) +
                             " of " + std::to_string(calls.size()) + " (" +
                             test::callName(calls[at - 1]) + ")");
                test::restore(folder, writer.before);
                Program program(folder, writer.settings, writer.server.get());

                if (kind == FaultKind::Stop) {
                    ASSERT_EQ(test::runStoppedAt(at, [&] { writer.operation(program); }),
                              test::StopOutcome::Stopped);
                    test::expectOldOrNew(writer, after, test::snapshot(folder), true);
                    expectRunAgainSucceeds(writer, program, folder, after);
                    continue;
                }

                std::optional<std::string> error;
                bool struck = false;
                {
                    FaultInjector fault(kind, at);
                    try {
                        writer.operation(program);
                    } catch (const FileError& e) {
                        error = e.what();
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "not the program's file error: " << e.what();
                        error = e.what();
                    }
                    struck = fault.struck();
                }
                ASSERT_TRUE(struck);
                const Snapshot now = test::snapshot(folder);
                if (writer.guarded) {
                    EXPECT_FALSE(error) << "a guarded operation let through: " << *error;
                } else if (error) {
                    // The user reads why, in German.
                    EXPECT_EQ(*error, FileError::fromErrno(test::faultErrno(kind)).what());
                } else {
                    EXPECT_EQ(now, after) << "reported success without the new files";
                }
                test::expectOldOrNew(writer, after, now, false);
                if (writer.opensFile) {
                    EXPECT_EQ(program.shell.opened.size(), error ? 0u : 1u)
                        << "the shell opens the printout exactly when it was written";
                }
                expectRunAgainSucceeds(writer, program, folder, after);
            }
        }
    }
}

// A crash keeps what the process wrote; a power cut keeps only what was flushed. So no file
// gets its name before its bytes are on disk, and no writer returns before what it did is.
TEST_F(FaultSweepTest, EveryWriterFlushesBeforeItRenamesAndBeforeItReturns) {
    for (const Writer& writer : test::allWriters()) {
        SCOPED_TRACE(writer.name);
        test::restore(folder, writer.before);
        Program program(folder, writer.settings, writer.server.get());
        FaultInjector count;
        writer.operation(program);

        bool unflushedWrite = false;
        bool unflushedChange = false;
        for (const FileCall call : count.calls()) {
            if (call == FileCall::Rename) {
                EXPECT_FALSE(unflushedWrite) << "a file named before its bytes were flushed";
            }
            if (call == FileCall::Write) unflushedWrite = true;
            if (call == FileCall::Write || call == FileCall::Rename || call == FileCall::Mkdir)
                unflushedChange = true;
            if (call == FileCall::Fsync) unflushedWrite = unflushedChange = false;
        }
        EXPECT_FALSE(unflushedChange) << "returned before its change was flushed";
    }
}

// A history of the first of four weekly draws and a server that has all four, with today the
// day of the last: the update has three weeks to store.
struct ThreeWeeksBehind {
    explicit ThreeWeeksBehind(const std::string& folder)
        : program(withFirstWeek(folder, weeks), false, server.get()) {
        program.clock.setToday(weeks.back().Datum);
    }
    static const std::string& withFirstWeek(const std::string& folder,
                                            const std::vector<DrawRecord>& weeks) {
        const std::vector<unsigned char> first = test::historyBytes({weeks[0]});
        test::restore(folder, {{kZahlenFile, std::string(first.begin(), first.end())}});
        return folder;
    }

    std::vector<DrawRecord> weeks = test::weeklyDraws(4);
    std::shared_ptr<HttpClient> server = test::drawServer(weeks);
    Program program;
};

// An update that ends with an error after it has stored weeks flushes them all the same.
TEST_F(FaultSweepTest, AnUpdateEndedByAnErrorFlushesTheWeeksItStored) {
    ThreeWeeksBehind update(folder);
    const std::vector<DrawRecord>& weeks = update.weeks;
    Program& program = update.program;
    // After the first week the user types a proxy port that is no number.
    program.ui.onProcessEvents = [&] { program.form.ProxyPortEdit = "acht"; };

    FaultInjector count;
    program.form.AustiaBitBtn1();

    EXPECT_EQ(DrawHistoryFile(folder).scan(),
              std::vector<DrawRecord>(weeks.begin(), weeks.begin() + 2));
    EXPECT_NE(program.form.statusPanels[1].find("acht"), std::string::npos)
        << program.form.statusPanels[1];
    const std::vector<FileCall>& calls = count.calls();
    const auto lastWrite = std::ranges::find(calls.rbegin(), calls.rend(), FileCall::Write);
    ASSERT_NE(lastWrite, calls.rend());
    EXPECT_NE(std::find(calls.rbegin(), lastWrite, FileCall::Fsync), lastWrite)
        << "the stored week was not flushed";
}

// Another program puts a file in the history's place while the update runs: the weeks went
// into the file it replaced, and the user is told instead of being shown them as stored.
TEST_F(FaultSweepTest, AnUpdateTellsOfAHistoryReplacedWhileItRan) {
    ThreeWeeksBehind update(folder);
    Program& program = update.program;
    bool replaced = false;
    program.ui.onProcessEvents = [&] {
        if (std::exchange(replaced, true)) return;
        std::ofstream(folder + "fremd.dat") << "fremd";
        std::filesystem::rename(folder + "fremd.dat", folder + kZahlenFile);
    };

    program.form.AustiaBitBtn1();

    EXPECT_EQ(program.form.statusPanels[0], "Fehler beim Speichern");
    EXPECT_NE(program.form.statusPanels[1].find("ersetzt oder gelöscht"), std::string::npos)
        << program.form.statusPanels[1];
    EXPECT_EQ(test::snapshot(folder), (Snapshot{{kZahlenFile, "fremd"}}));
}

// The design values that stand in for settings the start could not read must not replace
// them when the window closes.
TEST_F(FaultSweepTest, SettingsUnreadableAtTheStartAreNotOverwrittenAtTheClose) {
    const Writer settings = test::allWriters()[5];
    ASSERT_EQ(settings.name, "the settings over the last ones");
    test::restore(folder, settings.before);

    std::vector<FileCall> calls;
    {
        FaultInjector count;
        Program program(folder, true, nullptr);
        calls = count.calls();
    }
    const auto firstRead = std::ranges::find(calls, FileCall::Read);
    ASSERT_NE(firstRead, calls.end());
    {
        FaultInjector fault(FaultKind::Eio,
                            static_cast<std::size_t>(firstRead - calls.begin()) + 1);
        Program program(folder, true, nullptr);
        ASSERT_TRUE(fault.struck());
        EXPECT_EQ(program.form.Land, 1);  // the design value
        settings.operation(program);
    }
    EXPECT_EQ(test::snapshot(folder), settings.before);

    Program next(folder, true, nullptr);
    EXPECT_EQ(next.form.Land, 2);
}

}  // namespace
}  // namespace varo
