/*
 * Tests for where the program keeps its data and finds its sounds. Each test gets a temporary
 * program folder and a temporary home, and XDG_DATA_HOME points into that home, so the user's data
 * folder is created there. The data folder is the program folder only when that folder is writable
 * and has its own role. A bin-like folder, or a missing or read-only one, leads to the user's
 * folder under Morvelt/Varo, whose levels are created with mode 0700. An existing user folder is
 * kept as it is.
 */
#include "platform/FileLocations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::ScopedVariable;
using test::TempDir;

// Returns the permission bits, setuid, setgid and sticky included, or 0 when stat fails, so a
// missing path never matches an expected mode.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// Returns plain names, used to prove that nothing was created in a folder; directory_iterator
// throws if the folder does not exist.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class FileLocationsTest : public ::testing::Test {
  protected:
    // Ends with a slash, as dataFolder's results do, so the two can be compared as strings.
    std::string userFolder() const { return home.path() + "data/Morvelt/Varo/"; }

    TempDir program;
    TempDir home;
    // Points the user's data folder into the temporary home rather than the real one.
    ScopedVariable dataHome{"XDG_DATA_HOME", (home.path() + "data").c_str()};
};

TEST_F(FileLocationsTest, AWritableFolderOfItsOwnKeepsTheData) {
    // With the trailing slash removed, the second call checks that both spellings give the same
    // slash-terminated result.
    std::string withoutSlash = program.path();
    withoutSlash.pop_back();
    EXPECT_EQ(dataFolder(program.path()), program.path());
    EXPECT_EQ(dataFolder(withoutSlash), program.path());
    // When the program folder is used, no user folder may be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "data"));
}

TEST_F(FileLocationsTest, AnInstallationsBinFolderSendsTheDataToTheUsersFolder) {
    // Root may write to /usr/bin; the folder's role decides, not the permission.
    for (const std::string bin : {"usr/bin", "usr/local/bin/", "opt/varo/bin", "usr/games"}) {
        SCOPED_TRACE(bin);
        std::filesystem::create_directories(program.path() + bin);
        // The folder is writable here, so a result of the user's folder can only come from the
        // folder's role.
        ASSERT_EQ(::access((program.path() + bin).c_str(), W_OK), 0);
        EXPECT_EQ(dataFolder(program.path() + bin), userFolder());
        EXPECT_TRUE(entriesOf(program.path() + bin).empty());
    }
    EXPECT_TRUE(std::filesystem::is_directory(userFolder()));
    // Each level that dataFolder creates gets mode 0700, not only the last one.
    EXPECT_EQ(modeOf(home.path() + "data"), 0700u);
    EXPECT_EQ(modeOf(home.path() + "data/Morvelt"), 0700u);
    EXPECT_EQ(modeOf(userFolder()), 0700u);
}

TEST_F(FileLocationsTest, AMissingProgramFolderSendsTheDataToTheUsersFolder) {
    // The folder does not exist, so it cannot be written to, and the data goes to the user's
    // folder.
    EXPECT_EQ(dataFolder(program.path() + "gone/"), userFolder());
    EXPECT_TRUE(std::filesystem::is_directory(userFolder()));
}

TEST_F(FileLocationsTest, AReadOnlyProgramFolderSendsTheDataToTheUsersFolder) {
    std::filesystem::create_directory(program.path() + "readonly");
    ::chmod(program.path().c_str(), 0755);
    ::chmod((program.path() + "readonly").c_str(), 0555);
    // Root may write to any folder: the check runs as an ordinary user, in a child process
    // that gives up root, with the user's folder its own.
    const bool root = ::geteuid() == 0;
    // The id the child switches to when the test runs as root.
    constexpr uid_t kNobody = 65534;
    if (root) {
        // The child runs as that id and must be able to create the user's folder inside the home.
        ASSERT_EQ(::chown(home.path().c_str(), kNobody, kNobody), 0);
    }
    // A failed EXPECT in the child would not reach the parent's results, so the child's exit code
    // carries its outcome: 0 passed, 1 failed, 2 failed to drop root.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid the process may no longer change its
        // group.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        const bool ok = dataFolder(program.path() + "readonly") == userFolder() &&
                        std::filesystem::is_directory(userFolder()) &&
                        entriesOf(program.path() + "readonly").empty();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal counts as a failure, not as exit code 0.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileLocationsTest, AnExistingDataFolderIsUsedAsItIs) {
    // The folder is created with mode 0750 and a file, to show that dataFolder neither resets the
    // mode nor touches the contents.
    std::filesystem::create_directories(userFolder());
    ::chmod(userFolder().c_str(), 0750);
    std::filesystem::create_directory(program.path() + "bin");
    home.writeFile("data/Morvelt/Varo/varo.dat", {1, 2, 3});
    EXPECT_EQ(dataFolder(program.path() + "bin"), userFolder());
    EXPECT_EQ(home.readFile("data/Morvelt/Varo/varo.dat"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(modeOf(userFolder()), 0750u);
}

TEST_F(FileLocationsTest, TheUsersFolderFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    // HOME is fixed, so the fallback path is known in every case.
    ScopedVariable homeVariable("HOME", "/home/spieler");
    struct Case {
        const char* dataHome;
        std::string expected;
    };
    // A trailing slash is not doubled; unset, empty and relative values all fall back to
    // HOME/.local/share.
    const std::vector<Case> cases = {
        {"/srv/daten", "/srv/daten/Morvelt/Varo/"},
        {"/srv/daten/", "/srv/daten/Morvelt/Varo/"},
        {nullptr, "/home/spieler/.local/share/Morvelt/Varo/"},
        {"", "/home/spieler/.local/share/Morvelt/Varo/"},
        {"daten", "/home/spieler/.local/share/Morvelt/Varo/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        ScopedVariable variable("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(userDataFolder(), c.expected);
    }
}

TEST(SoundFoldersTest, BesideTheProgramThenTheInstallationsDataFolder) {
    // The second folder is share/varo beside the folder's parent: "/opt/varo/bin/" gives
    // "/opt/varo/share/varo/", whether or not the argument ends with a slash.
    EXPECT_EQ(soundFolders("/usr/bin"),
              (std::vector<std::string>{"/usr/bin/", "/usr/share/varo/"}));
    EXPECT_EQ(soundFolders("/opt/varo/bin/"),
              (std::vector<std::string>{"/opt/varo/bin/", "/opt/varo/share/varo/"}));
    EXPECT_EQ(soundFolders("/home/spieler/varo/build/src"),
              (std::vector<std::string>{"/home/spieler/varo/build/src/",
                                        "/home/spieler/varo/build/share/varo/"}));
}

}  // namespace
}  // namespace varo
