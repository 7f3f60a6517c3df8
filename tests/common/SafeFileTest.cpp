#include "common/SafeFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

const Bytes kOld = {'a', 'l', 't', ' ', 'u', 'n', 'd', ' ', 'b', 'e', 'w', 'a', 'e', 'h', 'r', 't'};

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// What an operation threw: its message, or "no error".
std::string outcome(const std::function<void()>& operation) {
    try {
        operation();
        return "no error";
    } catch (const FileError& e) {
        return e.what();
    }
}

std::size_t entriesIn(const std::string& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SafeFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string path = dir.path() + "datei.txt";
};

TEST_F(SafeFileTest, ReadsAWholeFileUpToItsCap) {
    dir.writeFile("datei.txt", kOld);
    EXPECT_EQ(readWholeFile(path, kOld.size()), kOld);
    EXPECT_EQ(outcome([&] { readWholeFile(path, kOld.size() - 1, "Zu groß!"); }), "Zu groß!");
    EXPECT_EQ(outcome([&] { readWholeFile(path, 0); }), "Die Datei ist zu groß");
    EXPECT_EQ(outcome([&] { readWholeFile(dir.path() + "fehlt", 100); }), "Datei nicht gefunden");

    ReadableFile file(path);
    EXPECT_EQ(file.size(), kOld.size());
    unsigned char four[4];
    EXPECT_EQ(file.readAt(12, four, 4), 4u);
    EXPECT_EQ(file.readAt(14, four, 4), 2u);  // the file ends
    EXPECT_EQ(four[0], 'r');
}

// Anything but a regular file is refused by every function, at once, and left as it was.
TEST_F(SafeFileTest, NoFunctionOpensOrWaitsOnAnythingButARegularFile) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> kinds = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"device behind a link", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"read", [&] { readWholeFile(path, 1000); }},
        {"open", [&] { ReadableFile file(path); }},
        {"replace", [&] { replaceFile(path, std::string_view("neu")); }},
        {"append", [&] { appendToFile(path, kOld); }},
        {"append run", [&] { AppendingFile file(path, {}); }},
        {"create", [&] { createFileIfMissing(path); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        make(path);
        const auto made = fs::symlink_status(path).type();
        for (const auto& [name, operation] : operations) {
            SCOPED_TRACE(name);
            EXPECT_EQ(test::runGuardedAgainstFifo(path, [&] { return outcome(operation); }),
                      "'" + path + "' ist keine gewöhnliche Datei");
            EXPECT_EQ(fs::symlink_status(path).type(), made);
            EXPECT_EQ(entriesIn(dir.path()), 1u);
        }
        fs::remove(path);
    }
}

TEST_F(SafeFileTest, ReplaceWritesANewFileOrReplacesTheOld) {
    replaceFile(path, std::string_view("erste Fassung"));
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("erste Fassung"));
    replaceFile(path, kOld);
    EXPECT_EQ(dir.readFile("datei.txt"), kOld);
    replaceFile(path, Bytes{});
    EXPECT_EQ(dir.readFile("datei.txt"), Bytes{});
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // A file name without a folder lies in the current folder.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    replaceFile("hier.txt", std::string_view("x"));
    fs::current_path(here);
    EXPECT_EQ(dir.readFile("hier.txt"), bytesOf("x"));
}

TEST_F(SafeFileTest, ReplaceUsesTheTemporaryNameAndTakesOverAStaleOne) {
    dir.writeFile("datei.txt", kOld);
    dir.writeFile("datei.txt~", bytesOf("Rest eines Absturzes"));
    replaceFile(path, std::string_view("neu"));
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("neu"));
    EXPECT_FALSE(dir.exists("datei.txt~"));

    // A folder or a link in the temporary file's place is someone else's: refused, left alone.
    fs::create_directory(dir.path() + "Zwischen.da~");
    EXPECT_EQ(outcome([&] { replaceFile(path, kOld, "Zwischen.da~"); }),
              "'" + dir.path() + "Zwischen.da~' ist keine gewöhnliche Datei");
    dir.writeFile("ziel", bytesOf("fremd"));
    fs::create_symlink(dir.path() + "ziel", dir.path() + "datei.txt~");
    EXPECT_THROW(replaceFile(path, kOld), FileError);
    EXPECT_TRUE(fs::is_symlink(dir.path() + "datei.txt~"));
    EXPECT_EQ(dir.readFile("ziel"), bytesOf("fremd"));
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("neu"));
}

TEST_F(SafeFileTest, ReplaceKeepsPermissionsAndLinks) {
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        SCOPED_TRACE(mode);
        dir.writeFile("datei.txt", kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        replaceFile(path, std::string_view("neu"));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("neu"));
    }

    // An absolute link to a relative link to the file in another folder; and a link whose
    // target does not exist yet.
    test::TempDir elsewhere;
    elsewhere.writeFile("echt.txt", kOld);
    fs::create_symlink("echt.txt", elsewhere.path() + "zwischen");
    fs::create_symlink(elsewhere.path() + "zwischen", dir.path() + "link.txt");
    fs::create_symlink(elsewhere.path() + "neu.txt", dir.path() + "offen.txt");
    replaceFile(dir.path() + "link.txt", std::string_view("über den Link"));
    replaceFile(dir.path() + "offen.txt", std::string_view("angelegt"));
    EXPECT_TRUE(fs::is_symlink(dir.path() + "link.txt"));
    EXPECT_TRUE(fs::is_symlink(elsewhere.path() + "zwischen"));
    EXPECT_TRUE(fs::is_symlink(dir.path() + "offen.txt"));
    EXPECT_EQ(elsewhere.readFile("echt.txt"), bytesOf("über den Link"));
    EXPECT_EQ(elsewhere.readFile("neu.txt"), bytesOf("angelegt"));
    EXPECT_EQ(entriesIn(elsewhere.path()), 3u);  // no temporary file in either folder
}

// The disk fills up in the middle of the new contents: the file is the old one byte for
// byte, nothing temporary is left and the error is German.
TEST_F(SafeFileTest, AReplaceFailingMidwayKeepsTheOldFile) {
    const Bytes large(4096, 'n');
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "via a link" : "plain");
        test::TempDir caseDir;
        caseDir.writeFile("datei.txt", kOld);
        std::string target = caseDir.path() + "datei.txt";
        if (viaLink) {
            fs::create_symlink(target, caseDir.path() + "link");
            target = caseDir.path() + "link";
        }
        std::string message;
        {
            test::FileSizeLimit limit(1000);
            message = outcome([&] { replaceFile(target, large); });
        }
        EXPECT_EQ(message, "Die Datei ist zu groß");
        EXPECT_EQ(caseDir.readFile("datei.txt"), kOld);
        EXPECT_EQ(entriesIn(caseDir.path()), viaLink ? 2u : 1u);
    }
}

TEST_F(SafeFileTest, AppendRollsBackAFailureMidway) {
    const AppendOptions records{4, 1000, "Die Datei ist voll"};
    struct Case {
        const char* name;
        Bytes before;
        std::size_t limit;
    };
    const Case cases[] = {
        {"after the last byte", bytesOf("abcdefgh"), 10},
        // "efg" are overwritten by "WXY", then put back.
        {"over a stray half record", bytesOf("abcdefg"), 7},
        {"empty", {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile("datei.txt", c.before);
        std::string message;
        {
            test::FileSizeLimit limit(c.limit);
            message = outcome([&] { appendToFile(path, bytesOf("WXYZ"), records); });
        }
        EXPECT_EQ(message, "Die Datei ist zu groß");
        EXPECT_EQ(dir.readFile("datei.txt"), c.before);
    }

    dir.writeFile("datei.txt", bytesOf("abcdefg"));
    appendToFile(path, bytesOf("WXYZ"), records);
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcdWXYZ"));
    appendToFile(path, bytesOf("!"));  // one byte records: after the last byte
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcdWXYZ!"));
}

TEST_F(SafeFileTest, AppendNeverGrowsAFilePastItsLimit) {
    const AppendOptions options{4, 12, "Die Datei ist voll"};
    dir.writeFile("datei.txt", bytesOf("abcdefghi"));
    appendToFile(path, bytesOf("1234"), options);  // 8 + 4: exactly at the limit
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcdefgh1234"));
    EXPECT_EQ(outcome([&] { appendToFile(path, bytesOf("5678"), options); }), "Die Datei ist voll");
    EXPECT_EQ(outcome([&] { appendToFile(path, Bytes(13, 'x'), options); }), "Die Datei ist voll");
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcdefgh1234"));
    EXPECT_EQ(outcome([&] { appendToFile(dir.path() + "fehlt", kOld); }), "Datei nicht gefunden");
}

// A run of appends on one open file: the first overwrites a stray half record, each later
// one goes after the one before, the limit counts them all, and a failing one takes back
// only itself.
TEST_F(SafeFileTest, AnAppendRunWritesRecordAfterRecord) {
    const AppendOptions options{4, 16, "Die Datei ist voll"};
    dir.writeFile("datei.txt", bytesOf("abcdefg"));
    AppendingFile file(path, options);
    file.append(bytesOf("1234"));
    file.append(bytesOf("5678"));
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcd12345678"));  // before any flush

    {
        test::FileSizeLimit limit(14);
        EXPECT_EQ(outcome([&] { file.append(bytesOf("WXYZ")); }), "Die Datei ist zu groß");
    }
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcd12345678"));
    file.append(bytesOf("WXYZ"));  // 16: exactly at the limit
    EXPECT_EQ(outcome([&] { file.append(bytesOf("!!!!")); }), "Die Datei ist voll");
    file.sync();
    file.close();
    EXPECT_EQ(dir.readFile("datei.txt"), bytesOf("abcd12345678WXYZ"));
    EXPECT_NE(outcome([&] { file.append(bytesOf("!!!!")); }), "no error");  // closed
    EXPECT_EQ(outcome([&] { AppendingFile missing(dir.path() + "fehlt", options); }),
              "Datei nicht gefunden");
}

// Another program renames a file over the one held open, or deletes it: the appends are in
// no file under the name, and the flush says so instead of reporting success.
TEST_F(SafeFileTest, AnAppendRunReportsAFileReplacedOrDeletedMeanwhile) {
    const AppendOptions options{1, 100, "voll", "ersetzt"};
    struct Change {
        const char* name;
        std::function<void()> make;
        std::optional<Bytes> left;  // what is under the name afterwards
    };
    const Change changes[] = {
        {"replaced",
         [&] {
             dir.writeFile("neu.txt", bytesOf("fremd"));
             fs::rename(dir.path() + "neu.txt", path);
         },
         bytesOf("fremd")},
        {"deleted", [&] { fs::remove(path); }, std::nullopt},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        dir.writeFile("datei.txt", bytesOf("abc"));
        AppendingFile file(path, options);
        file.append(bytesOf("def"));
        change.make();
        EXPECT_EQ(outcome([&] { file.sync(); }), "ersetzt");
        // The other program's doing is left as it is.
        EXPECT_EQ(fs::exists(path), change.left.has_value());
        if (change.left) {
            EXPECT_EQ(dir.readFile("datei.txt"), *change.left);
        }
    }

    dir.writeFile("datei.txt", bytesOf("abc"));
    AppendingFile file(path, options);
    file.append(bytesOf("def"));
    EXPECT_EQ(outcome([&] { file.sync(); }), "no error");
}

TEST_F(SafeFileTest, CreateAndRename) {
    createFileIfMissing(path);
    EXPECT_EQ(dir.readFile("datei.txt"), Bytes{});
    dir.writeFile("datei.txt", kOld);
    createFileIfMissing(path);
    EXPECT_EQ(dir.readFile("datei.txt"), kOld);

    EXPECT_TRUE(renameFile(path, dir.path() + "datei.bak"));
    EXPECT_EQ(dir.readFile("datei.bak"), kOld);
    EXPECT_FALSE(renameFile(path, dir.path() + "datei.bak"));
    EXPECT_EQ(dir.readFile("datei.bak"), kOld);

    createFolders(dir.path() + "a/b/c");
    createFolders(dir.path() + "a/b/c/");  // there already
    EXPECT_TRUE(fs::is_directory(dir.path() + "a/b/c"));
    EXPECT_EQ(outcome([&] { createFolders(dir.path() + "datei.bak/d"); }),
              "Ungültiger Dateiname");  // a file where a folder belongs
    EXPECT_EQ(dir.readFile("datei.bak"), kOld);
}

}  // namespace
}  // namespace varo
