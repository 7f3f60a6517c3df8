/*
 * Tests for RegistryFileStore, which keeps the settings of one key in a text file in the format of
 * a Windows registry export. A store is used in the order openKey, reads or writes, closeKey; the
 * file is only rewritten at closeKey, and only after a write. Reading a missing value, or one of
 * another type, throws SettingsError. An unreadable file gives an empty store marked damaged: it
 * stays in place until the first write, which keeps it under a numbered .damaged name. A rewrite
 * keeps a symbolic link and the file's mode, and it refuses a file too large to be read again.
 */
#include "platform/RegistryFileStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::TempDir;

// The key below HKEY_CURRENT_USER, written with the escaped backslashes of the file's key lines.
constexpr const char* kSettingsKey = "\\SOFTWARE\\Morvelt\\Varo";

// Bytes are copied one for one, so UTF-8 text passes through unchanged in both directions.
std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string textOf(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

using test::ScopedVariable;

class RegistryFileStoreTest : public ::testing::Test {
  protected:
    // The Morvelt folder does not exist until a test or the store creates it.
    std::string path() const { return folder.path() + "Morvelt/Varo.reg"; }
    std::string fileText() const { return textOf(folder.readFile("Morvelt/Varo.reg")); }
    // The folder is created first, so a test can put any text, damaged or not, where the store
    // will read it.
    void writeFileText(const std::string& text) const {
        std::filesystem::create_directories(folder.path() + "Morvelt");
        folder.writeFile("Morvelt/Varo.reg", bytesOf(text));
    }

    TempDir folder;
};

TEST_F(RegistryFileStoreTest, EveryTypeComesBackFromTheFileInANewFolder) {
    {
        RegistryFileStore store(path());
        store.openKey(kSettingsKey);
        store.writeBool("Chekcbox2", true);
        store.writeBool("Chekcbox1", false);
        store.writeInteger("height", 880);
        store.writeInteger("Land", -7);
        // Quotes, a backslash and non-ASCII characters must survive the escaping in the file.
        store.writeString("ProxyHostEdit", "prüf-proxy.example \"ä\" \\ 東京");
        store.writeString("Edit1", "");
        store.writeDate("DateTimePicker2", 22933.75);
        store.closeKey();
    }
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    EXPECT_TRUE(store.readBool("Chekcbox2"));
    EXPECT_FALSE(store.readBool("Chekcbox1"));
    EXPECT_EQ(store.readInteger("height"), 880);
    EXPECT_EQ(store.readInteger("Land"), -7);
    EXPECT_EQ(store.readString("ProxyHostEdit"), "prüf-proxy.example \"ä\" \\ 東京");
    EXPECT_EQ(store.readString("Edit1"), "");
    // The exact equality shows that a fractional date is stored without loss.
    EXPECT_EQ(store.readDate("DateTimePicker2"), 22933.75);
    EXPECT_FALSE(store.valueExists("width"));
    EXPECT_FALSE(store.damaged());
    store.closeKey();
}

TEST_F(RegistryFileStoreTest, TheFileIsARegistryFileOfTheKey) {
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.writeInteger("UpDown1", 12);
    store.writeString("FileNameEdit", "Lotto.html");
    store.writeDate("DateTimePicker2", 22933.0);  // 14.10.1962
    store.closeKey();
    // Lines end in CRLF, values keep their write order, and a dword holds eight lowercase hex
    // digits, as 12 gives 0000000c; the date is stored as eight hex bytes.
    EXPECT_EQ(fileText(),
              "Windows Registry Editor Version 5.00\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
              "\"UpDown1\"=dword:0000000c\r\n"
              "\"FileNameEdit\"=\"Lotto.html\"\r\n"
              "\"DateTimePicker2\"=hex:00,00,00,00,40,65,d6,40\r\n"
              "\r\n");
}

TEST_F(RegistryFileStoreTest, AValueOfAnotherTypeFailsOnReading) {
    // Each value is stored with a type its read does not expect, such as a string for a bool or a
    // dword for a string.
    writeFileText(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
        "\"Chekcbox3\"=\"1\"\r\n"
        "\"UpDown1\"=hex:0c,00,00,00\r\n"
        "\"Edit1\"=dword:00000007\r\n"
        "\"DateTimePicker2\"=hex:00,00,40,65,d6,40\r\n"
        "\"Other\"=hex(b):01,00,00,00,00,00,00,00\r\n");
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    EXPECT_TRUE(store.valueExists("Chekcbox3"));
    EXPECT_THROW(store.readBool("Chekcbox3"), SettingsError);
    EXPECT_THROW(store.readInteger("UpDown1"), SettingsError);
    EXPECT_THROW(store.readString("Edit1"), SettingsError);
    EXPECT_THROW(store.readDate("DateTimePicker2"), SettingsError);  // six bytes
    EXPECT_THROW(store.readInteger("Other"), SettingsError);
    // A missing value throws like a wrong type.
    EXPECT_THROW(store.readInteger("missing"), SettingsError);
    // A value of the wrong type does not make the file count as damaged.
    EXPECT_FALSE(store.damaged());
}

TEST_F(RegistryFileStoreTest, OnlyTheWrittenValuesChangeAndOtherKeysStay) {
    // The file uses bare LF line ends and holds a second key that the store never opens.
    const std::string before =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\n"
        "\"width\"=dword:00000217\n"
        "\"Land\"=dword:00000001\n\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Anderes]\n"
        "\"x\"=\"y\"\n";
    writeFileText(before);
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.closeKey();
    // Without a write, not even the line ends are rewritten.
    EXPECT_EQ(fileText(), before);  // nothing written: the file is not touched

    store.openKey(kSettingsKey);
    store.writeInteger("Land", 3);
    store.writeInteger("TippTop", 88);
    store.closeKey();
    // After a write, the whole file is rewritten with CRLF: existing values keep their place, the
    // new one is added at the end of its key, and the other key stays as it was.
    EXPECT_EQ(fileText(),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Varo]\r\n"
              "\"width\"=dword:00000217\r\n"
              "\"Land\"=dword:00000003\r\n"
              "\"TippTop\"=dword:00000058\r\n\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Morvelt\\Anderes]\r\n"
              "\"x\"=\"y\"\r\n\r\n");
}

TEST_F(RegistryFileStoreTest, ADamagedFileGivesAnEmptyStoreAndIsKeptAsideBeforeWriting) {
    // The three forms are: no header, a dword that is not hex, and a header followed by
    // kMaxFileSize characters, which passes the size limit.
    const std::vector<std::string> damagedFiles = {
        "kein Registry-Text\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n\"a\"=dword:xyz\r\n",
        "Windows Registry Editor Version 5.00\r\n\r\n" +
            std::string(RegistryFileStore::kMaxFileSize, ';'),
    };
    for (const std::string& damaged : damagedFiles) {
        writeFileText(damaged);
        // Each round begins without a kept copy, so the copy is always named .damaged.
        std::filesystem::remove(path() + ".damaged");
        RegistryFileStore store(path());
        store.openKey(kSettingsKey);
        EXPECT_TRUE(store.damaged());
        EXPECT_FALSE(store.valueExists("a"));
        store.closeKey();
        // Only reading neither rewrites nor moves the damaged file.
        EXPECT_EQ(fileText(), damaged);  // read only: left as it was
        EXPECT_FALSE(folder.exists("Morvelt/Varo.reg.damaged"));

        store.openKey(kSettingsKey);
        store.writeInteger("Land", 1);
        store.closeKey();
        // The first write keeps the damaged text aside and puts a readable file in its place.
        EXPECT_EQ(textOf(folder.readFile("Morvelt/Varo.reg.damaged")), damaged);
        RegistryFileStore again(path());
        again.openKey(kSettingsKey);
        EXPECT_FALSE(again.damaged());
        EXPECT_EQ(again.readInteger("Land"), 1);
    }
}

TEST_F(RegistryFileStoreTest, AFifoInPlaceOfTheFileDoesNotBlock) {
    std::filesystem::create_directories(folder.path() + "Morvelt");
    // Opening a FIFO for reading would wait for a writer; the test would hang unless the store
    // treats it as damaged.
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    EXPECT_TRUE(store.damaged());
    store.writeInteger("Land", 1);
    store.closeKey();
    struct stat info {};
    // The FIFO itself is moved aside, and a regular file takes its place.
    ASSERT_EQ(::lstat((path() + ".damaged").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

TEST_F(RegistryFileStoreTest, ALinkStaysALinkAndTheModeIsKept) {
    writeFileText("Windows Registry Editor Version 5.00\r\n\r\n");
    // The file is moved elsewhere and a link put in its place, with a mode different from the one
    // a new file gets.
    const std::string target = folder.path() + "dotfiles.reg";
    std::filesystem::rename(path(), target);
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, path());

    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.writeInteger("Land", 2);
    store.closeKey();

    // The write went through the link to its target, whose mode 0640 was kept.
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    RegistryFileStore again(target);
    again.openKey(kSettingsKey);
    EXPECT_EQ(again.readInteger("Land"), 2);
}

TEST_F(RegistryFileStoreTest, AFailedWriteThrowsAndLeavesWhatIsThere) {
    // A file stands where the Morvelt folder belongs, so the settings file cannot be created.
    folder.writeFile("Morvelt", bytesOf("a file where the folder belongs"));
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.writeInteger("Land", 1);
    EXPECT_THROW(store.closeKey(), SettingsError);
    // The failed write leaves the blocking file as it was.
    EXPECT_EQ(textOf(folder.readFile("Morvelt")), "a file where the folder belongs");
}

TEST_F(RegistryFileStoreTest, DamagedFilesAreKeptUnderNumberedNamesAndNamedAtOpening) {
    const std::vector<std::string> kept = {".damaged", ".damaged.1", ".damaged.2", ".damaged.3",
                                           ".damaged.4"};
    // Six damaged files in a row: five copies, the last one replaced when all are taken.
    for (std::size_t run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        const std::string damaged = "kaputt " + std::to_string(run) + "\n";
        writeFileText(damaged);
        RegistryFileStore store(path());
        store.openKey(kSettingsKey);
        // Runs 0 to 4 use the five names in turn; run 5 finds them all taken and replaces
        // .damaged.4, which is why .damaged and .damaged.3 still hold runs 0 and 3.
        const std::string copy = path() + kept[std::min<std::size_t>(run, 4)];
        EXPECT_EQ(store.damagedCopy(), copy);
        // The notice, read at opening, already names the copy that the first write will make.
        EXPECT_EQ(store.openingNotice(),
                  "Die Einstellungen in " + path() +
                      " konnten nicht gelesen werden und wurden auf die Vorgaben "
                      "zurückgesetzt. Die unlesbare Datei wird beim Beenden als " +
                      copy + " aufbewahrt.");
        store.writeInteger("Land", 1);
        store.closeKey();
        EXPECT_EQ(textOf(folder.readFile("Morvelt/Varo.reg" + kept[std::min<std::size_t>(run, 4)])),
                  damaged);
    }
    EXPECT_EQ(textOf(folder.readFile("Morvelt/Varo.reg.damaged")), "kaputt 0\n");
    EXPECT_EQ(textOf(folder.readFile("Morvelt/Varo.reg.damaged.3")), "kaputt 3\n");
    // After the last run the file is readable again, so the notice is empty.
    RegistryFileStore sound(path());
    sound.openKey(kSettingsKey);
    EXPECT_EQ(sound.openingNotice(), "");
}

TEST_F(RegistryFileStoreTest, ANewFileIsPrivateAndAnExistingOneKeepsItsMode) {
    // A failed stat leaves info zeroed, which gives mode 0.
    const auto mode = [this] {
        struct stat info {};
        ::stat(path().c_str(), &info);
        return info.st_mode & 07777;
    };
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.writeString("ProxyHostEdit", "benutzer:geheim@proxy");
    store.closeKey();
    // A newly created file gets mode 0600.
    EXPECT_EQ(mode(), 0600u);

    ::chmod(path().c_str(), 0644);
    store.openKey(kSettingsKey);
    store.writeInteger("Land", 2);
    store.closeKey();
    EXPECT_EQ(mode(), 0644u);
}

TEST_F(RegistryFileStoreTest, AFileTooLargeToBeReadAgainIsNotWritten) {
    writeFileText("Windows Registry Editor Version 5.00\r\n\r\n");
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    // The header plus this string passes kMaxFileSize, so closeKey throws and the file on disk
    // stays unchanged.
    store.writeString("Riesig", std::string(RegistryFileStore::kMaxFileSize, 'x'));
    try {
        store.closeKey();
        ADD_FAILURE() << "a file the next start would refuse was written";
    } catch (const SettingsError& error) {
        EXPECT_EQ(std::string(error.what()),
                  path() + ": nicht gespeichert, die Datei würde größer als 4 MiB");
    }
    EXPECT_EQ(fileText(), "Windows Registry Editor Version 5.00\r\n\r\n");
}

TEST_F(RegistryFileStoreTest, AFailedWriteNamesTheFileAndTheReason) {
    writeFileText("Windows Registry Editor Version 5.00\r\n\r\n");
    // Where the new file is written first.
    ASSERT_EQ(::mkfifo((path() + "~").c_str(), 0600), 0);
    RegistryFileStore store(path());
    store.openKey(kSettingsKey);
    store.writeInteger("Land", 1);
    try {
        store.closeKey();
        ADD_FAILURE() << "the write did not fail";
    } catch (const SettingsError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind(path() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("keine gewöhnliche Datei"), std::string::npos) << message;
    }
}

TEST_F(RegistryFileStoreTest, WithoutAPlaceEveryOpeningFails) {
    // An empty path gives the store no place, so both opening a key and reading a value throw.
    RegistryFileStore store("");
    EXPECT_THROW(store.openKey(kSettingsKey), SettingsError);
    EXPECT_THROW(store.value("Land"), SettingsError);
}

TEST(RegistryFileStorePathTest, ConfigFolderFromXdgOrHome) {
    const ScopedVariable home("HOME", "/home/tester");
    struct Case {
        const char* xdg;  // null: unset
        const char* expected;
    };
    // An absolute XDG_CONFIG_HOME is used as given; unset, empty or relative values fall back to
    // HOME/.config, and Morvelt/Varo.reg is added in either case.
    const Case cases[] = {
        {"/srv/config", "/srv/config/Morvelt/Varo.reg"},
        {nullptr, "/home/tester/.config/Morvelt/Varo.reg"},
        {"", "/home/tester/.config/Morvelt/Varo.reg"},
        {"relativ/config", "/home/tester/.config/Morvelt/Varo.reg"},
    };
    for (const Case& c : cases) {
        const ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(RegistryFileStore::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace varo
