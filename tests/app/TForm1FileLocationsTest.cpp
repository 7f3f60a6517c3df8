/*
 * Builds the window as an installed program would run. The program folder is <prefix>/bin, the
 * data folder comes from dataFolder under the XDG_DATA_HOME set by the fixture, and the sound
 * folders come from soundFolders of the program folder. Each test stores one draw, types that same
 * draw as tip 1 so the check finds a win, and then looks at where the history was read from and
 * which sound file was played.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "platform/FileLocations.h"
#include "support/FakePlatform.h"
#include "support/HistoryFixture.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::draw;
using test::TempDir;

constexpr double kSunday = 22933.0;  // 14.10.1962

// An installed program: the program file in <prefix>/bin, the sound in <prefix>/share/varo,
// the history in the user's data folder.
class TForm1FileLocationsTest : public ::testing::Test {
  protected:
    // Both sound folders exist from the start, so each case only adds or removes files.
    TForm1FileLocationsTest() {
        std::filesystem::create_directories(prefix.path() + "bin");
        std::filesystem::create_directories(prefix.path() + "share/varo");
    }

    // Every call builds a new form with fresh services from the fake platform. The first test
    // expects the data folder to resolve to <home>/data/Morvelt/Varo/.
    TForm1 installedForm() {
        const std::string program = prefix.path() + "bin";
        FormServices services = platform.services(dataFolder(program));
        services.soundFolders = soundFolders(program);
        return TForm1(services);
    }

    // Types the six numbers of the stored draw into tip 1 and leaves the cell. Leaving checks the
    // tip, and the full win reaches the sound.
    void checkWinningTip(TForm1& form) {
        form.FormCreate(466);
        const char* numbers[] = {"3", "17", "22", "28", "33", "41"};
        for (int p = 1; p <= 6; ++p)
            form.Edit1Change(1, p, numbers[p - 1]);
        form.Edit1Exit();
    }

    TempDir prefix;
    TempDir home;
    // It is declared after home, so home already exists when its path is used here.
    test::ScopedVariable dataHome{"XDG_DATA_HOME", (home.path() + "data").c_str()};
    test::FakePlatform platform;
    test::FakeUi& ui = platform.ui;
    test::FakeShell& shell = platform.shell;
    test::FixedClock& clock = platform.clock;
    test::FakeSound& sound = platform.sound;
};

TEST_F(TForm1FileLocationsTest, TheHistoryIsReadFromTheUsersDataFolder) {
    std::filesystem::create_directories(home.path() + "data/Morvelt/Varo");
    home.writeFile("data/Morvelt/Varo/varo.dat",
                   test::historyBytes({draw(kSunday, {3, 17, 22, 28, 33, 41, 12, 0})}));
    TForm1 form = installedForm();
    checkWinningTip(form);
    EXPECT_EQ(form.Home, home.path() + "data/Morvelt/Varo/");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(form.tips.row(1).hits, "6");
    // Nothing is written beside the program: bin stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(prefix.path() + "bin"));
}

TEST_F(TForm1FileLocationsTest, TheWinSoundIsLookedUpBesideTheProgramThenInTheInstallation) {
    struct Case {
        std::vector<std::string> soundFiles;
        std::string played;
    };
    // A file beside the program wins over the one in share/varo; with only the share file that one
    // is played; with neither, nothing is.
    const std::vector<Case> cases = {
        {{"bin/yippee.wav", "share/varo/yippee.wav"}, "bin/yippee.wav"},
        {{"share/varo/yippee.wav"}, "share/varo/yippee.wav"},
        {{}, ""},
    };
    std::filesystem::create_directories(home.path() + "data/Morvelt/Varo");
    home.writeFile("data/Morvelt/Varo/varo.dat",
                   test::historyBytes({draw(kSunday, {3, 17, 22, 28, 33, 41, 12, 0})}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        // Both files are removed first, so no file left from an earlier case can be picked.
        std::filesystem::remove(prefix.path() + "bin/yippee.wav");
        std::filesystem::remove(prefix.path() + "share/varo/yippee.wav");
        for (const std::string& file : c.soundFiles)
            prefix.writeFile(file, {'R', 'I', 'F', 'F'});
        sound.played.clear();
        TForm1 form = installedForm();
        checkWinningTip(form);
        if (c.played.empty())
            EXPECT_TRUE(sound.played.empty());
        else
            EXPECT_EQ(sound.played, std::vector<std::string>{prefix.path() + c.played});
    }
}

}  // namespace
}  // namespace varo
