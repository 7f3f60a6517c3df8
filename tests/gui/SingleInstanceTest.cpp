/*
 * Checks the per-data-folder lock that lets one program instance own a folder. A second instance
 * on the same folder is not first and can call the first's activation callback. The lock is
 * released when its owner is destroyed and taken over when the lock file names a process that has
 * ended.
 */
#include "gui/SingleInstance.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "support/TempDir.h"

namespace varo {
namespace {

QString folderOf(const test::TempDir& dir) {
    return QString::fromStdString(dir.path());
}

TEST(SingleInstanceTest, ASecondStartOnTheSameDataFolderShowsTheFirstWindow) {
    const test::TempDir data;
    SingleInstance first(folderOf(data));
    ASSERT_TRUE(first.isFirst());
    int shown = 0;
    first.onActivation([&shown] { ++shown; });

    const SingleInstance second(folderOf(data));
    EXPECT_FALSE(second.isFirst());
    EXPECT_TRUE(second.activateFirst());
    // Activation arrives through events, so qWaitFor runs the event loop for up to 5 s until the
    // callback has run once.
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown == 1; }, 5000));

    // Another data folder is another history.
    const test::TempDir other;
    const SingleInstance elsewhere(folderOf(other));
    EXPECT_TRUE(elsewhere.isFirst());
}

TEST(SingleInstanceTest, TheLockIsFreeAgainOnceTheFirstProgramEnds) {
    const test::TempDir data;
    auto first = std::make_unique<SingleInstance>(folderOf(data));
    ASSERT_TRUE(first->isFirst());
    // Destroying the owner must free the lock for the next instance on the same folder.
    first.reset();
    const SingleInstance next(folderOf(data));
    EXPECT_TRUE(next.isFirst());
}

TEST(SingleInstanceTest, TheLockOfAKilledProgramIsTakenOver) {
    const test::TempDir data;
    // A process that has ended: its number names no program any more.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    {
        // Writes the process number, application name and host name on three lines, so only the
        // ended process marks the lock as stale.
        std::ofstream lock(data.path() + "varo.lock");
        lock << gone << "\n"
             << QCoreApplication::applicationName().toStdString() << "\n"
             << QHostInfo::localHostName().toStdString() << "\n";
    }
    const SingleInstance started(folderOf(data));
    EXPECT_TRUE(started.isFirst());
}

}  // namespace
}  // namespace varo
