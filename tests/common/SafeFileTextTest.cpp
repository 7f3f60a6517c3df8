/*
 * Checks the text-file paths of the safe-file module. writeFileWhole passes a whole string to
 * replaceFile, and readFileCapped turns the bytes from readWholeFile back into a string under a
 * size cap. The tests use real files in a temporary folder to cover the file mode, symlinks,
 * failed writes that must keep the old contents, and reads that must refuse large or non-regular
 * files.
 */
#include "common/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/FileError.h"
#include "support/TempDir.h"

namespace varo {
namespace {

// Text files the user chose (tip files, the printout, the export) are written and read
// through the safe-file module as text.
void writeFileWhole(const std::string& path, const std::string& text) {
    replaceFile(path, std::string_view(text));
}

std::string readFileCapped(const std::string& path, std::uint64_t cap) {
    const std::vector<unsigned char> bytes = readWholeFile(path, cap);
    return {bytes.begin(), bytes.end()};
}

std::string readAll(const std::string& path) {
    // 1 << 20 allows up to 1,048,576 bytes, far more than any test here writes.
    return readFileCapped(path, 1 << 20);
}

TEST(SafeFileTextTest, WritesNewFilesAndReplacesOldOnesWhole) {
    test::TempDir folder;
    const std::string path = folder.path() + "a.txt";
    writeFileWhole(path, "long old text\r\n");
    // The umask can only be read by setting it, so it is set to 022 and put back at once; with a
    // umask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);  // as any new file of the user
    writeFileWhole(path, "new\r\n");
    EXPECT_EQ(readAll(path), "new\r\n");
    // An empty string must also replace the file, leaving it with zero length.
    writeFileWhole(path, "");
    EXPECT_EQ(readAll(path), "");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SafeFileTextTest, ReplacingKeepsTheModeAndALinkStaysALink) {
    test::TempDir folder;
    const std::string target = folder.path() + "target.txt";
    const std::string link = folder.path() + "link.txt";
    writeFileWhole(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink(target, link);

    // Writing through the link must replace the target's contents and keep the 0640 set above.
    writeFileWhole(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(SafeFileTextTest, AFailedWriteLeavesThePreviousFile) {
    test::TempDir folder;
    const std::string path = folder.path() + "a.txt";
    writeFileWhole(path, "kept");
    EXPECT_THROW(writeFileWhole(folder.path() + "missing/b.txt", "x"), FileError);
    EXPECT_THROW(writeFileWhole(folder.path(), "x"), FileError);  // a folder
    if (::geteuid() != 0) {                                       // root writes anywhere
        // At 0500 no new entry can be made in the folder, so the replacement fails while the old
        // file stays readable.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
        EXPECT_THROW(writeFileWhole(path, "lost"), FileError);
        ::chmod(folder.path().c_str(), 0700);
    }
    EXPECT_EQ(readAll(path), "kept");
}

TEST(SafeFileTextTest, ReadingRefusesWhatIsNoSmallRegularFile) {
    test::TempDir folder;
    folder.writeFile("small", {'1', ',', '2'});
    EXPECT_EQ(readFileCapped(folder.path() + "small", 3), "1,2");
    // The cap is inclusive: three bytes pass a cap of 3 and fail a cap of 2.
    EXPECT_THROW(readFileCapped(folder.path() + "small", 2), FileError);
    EXPECT_THROW(readFileCapped(folder.path() + "none", 10), FileError);
    EXPECT_THROW(readFileCapped(folder.path(), 10), FileError);

    // A pipe nobody writes to must not hold the window.
    const std::string fifo = folder.path() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(readFileCapped(fifo, 10), FileError);
    // /dev/zero is a character device with no end, and it must throw like the other non-regular
    // inputs.
    EXPECT_THROW(readFileCapped("/dev/zero", 10), FileError);
}

}  // namespace
}  // namespace varo
