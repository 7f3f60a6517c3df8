/*
 * Tests DrawHistoryFile, the binary draw history in the program folder, where each record is a
 * little-endian date double followed by eight number bytes. scan and lastRecord read only whole
 * records, and append writes after the last whole record. insertOrReplace and removeDate rewrite
 * the file through temporary files, and removeDate also keeps a backup. create and remove handle
 * the file itself, and HistoryAppender keeps it open for several appends. Each test writes raw
 * bytes into a TempDir, runs one operation and compares the file byte for byte. Failing runs
 * (missing file, folder, FIFO, size limit, full disk) must throw FileError and leave the old bytes
 * and no temporary file behind.
 */
#include "history/DrawHistoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/FileError.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// One record on disk: the date as a little-endian double, then eight number bytes.
Bytes recordBytes(double date, std::array<std::uint8_t, 8> numbers) {
    // Serialises one record the way the history stores it, so the expected files can be spelled as
    // byte sequences.
    return test::historyBytes({test::draw(date, numbers)});
}

// Joins byte pieces in order, for example kA, kB and a stray byte into a 33-byte file.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Builds a record directly from its fields, for the append calls.
DrawRecord record(double date, std::array<std::uint8_t, 8> numbers) {
    return test::draw(date, numbers);
}

// Three Sunday draws a week apart; the eighth bytes differ (0, 255, 9) so a rewrite that
// loses or mixes them shows.
const Bytes kA = recordBytes(22933.0, {1, 2, 3, 4, 5, 6, 7, 0});
// kB's eighth byte 255 is the largest byte value and would show a truncation or sign mix-up in a
// rewrite.
const Bytes kB = recordBytes(22940.0, {45, 44, 43, 42, 41, 40, 39, 255});
const Bytes kC = recordBytes(22947.0, {10, 20, 30, 40, 11, 21, 31, 9});
// kNew shares none of its seven numbers with kA, kB or kC, so its bytes can always be told apart.
const Bytes kNew = recordBytes(0.0, {8, 16, 24, 32, 33, 34, 35, 5});  // date set per case

// Round-trips through DrawRecord so that only the date changes, while the eight number bytes,
// including the eighth, stay as they were.
Bytes withDate(const Bytes& bytes, double date) {
    DrawRecord r = DrawRecord::fromBytes(bytes.data());
    r.Datum = date;
    Bytes out(DrawRecord::kSize);
    r.toBytes(out.data());
    return out;
}

// dir is declared before file and is therefore constructed first, so file gets a folder that
// already exists.
class DrawHistoryFileTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    DrawHistoryFile file{dir.path()};

    // These helpers go through kZahlenFile, and the tests below rely on it naming the same file
    // that DrawHistoryFile reads and writes.
    void writeHistory(const Bytes& bytes) const { dir.writeFile(kZahlenFile, bytes); }
    Bytes history() const { return dir.readFile(kZahlenFile); }

    // Every rewrite path must leave none of its three temporary names behind: the insert
    // temporary, the remove temporary, and the backup path with '~' appended.
    void expectNoTemporaryFiles() const {
        EXPECT_FALSE(fs::exists(file.insertTemporaryPath()));
        EXPECT_FALSE(fs::exists(file.removeTemporaryPath()));
        EXPECT_FALSE(fs::exists(file.backupPath() + "~"));
    }

    // A folder with something in it: neither open() nor rename() can replace it.
    static void blockWithFolder(const std::string& path) {
        // The file inside keeps the folder non-empty.
        fs::create_directory(path);
        std::ofstream(path + "/keep") << "x";
    }
};

TEST_F(DrawHistoryFileTest, PathsLieInTheProgramFolder) {
    EXPECT_EQ(file.path(), dir.path() + "varo.dat");
    EXPECT_EQ(file.insertTemporaryPath(), dir.path() + "varo.dat~");
    // insertOrReplace and removeDate use different temporary names; the failure cases below block
    // each of them separately.
    EXPECT_EQ(file.removeTemporaryPath(), dir.path() + "Zahlen.da~");
    EXPECT_EQ(file.backupPath(), dir.path() + "varo.dat.bak");
}

// An existing empty file is a history with no records. lastRecord then gives the default record,
// whose date is 0.0.
TEST_F(DrawHistoryFileTest, EmptyFileHoldsNoRecord) {
    writeHistory({});
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.scan().empty());
    EXPECT_EQ(file.lastRecord(), DrawRecord{});
    EXPECT_EQ(file.lastRecord().Datum, 0.0);
}

TEST_F(DrawHistoryFileTest, ScanReadsEveryRecordInFileOrder) {
    writeHistory(concat({kA, kB, kC}));
    const std::vector<DrawRecord> records = file.scan();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], DrawRecord::fromBytes(kA.data()));
    EXPECT_EQ(records[1], DrawRecord::fromBytes(kB.data()));
    EXPECT_EQ(records[2], DrawRecord::fromBytes(kC.data()));
    EXPECT_EQ(file.lastRecord(), records[2]);
}

// Records are read only in whole 16-byte units, so any tail shorter than that is ignored.
TEST_F(DrawHistoryFileTest, TrailingIncompleteRecordIsNeverRead) {
    // 33 bytes: two records and one stray byte.
    writeHistory(concat({kA, kB, Bytes{0xEE}}));
    const std::vector<DrawRecord> records = file.scan();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], DrawRecord::fromBytes(kB.data()));
    EXPECT_EQ(file.lastRecord(), DrawRecord::fromBytes(kB.data()));

    // A 15-byte file holds no record at all.
    writeHistory(Bytes(kC.begin(), kC.end() - 1));
    EXPECT_TRUE(file.scan().empty());
    EXPECT_EQ(file.lastRecord(), DrawRecord{});
}

TEST_F(DrawHistoryFileTest, AppendWritesAfterTheLastWholeRecord) {
    writeHistory(concat({kA, kB, Bytes{0xEE}}));
    file.append(DrawRecord::fromBytes(kC.data()));
    EXPECT_EQ(history(), concat({kA, kB, kC}));  // lands at offset 32, over the stray byte

    // Two appends onto an empty file keep their call order.
    writeHistory({});
    file.append(DrawRecord::fromBytes(kA.data()));
    file.append(DrawRecord::fromBytes(kB.data()));
    EXPECT_EQ(history(), concat({kA, kB}));
}

// Dates match only when the doubles are equal. The new record goes before the first later date and
// replaces every record with an equal date. A date later than all others is not added by this
// call.
TEST_F(DrawHistoryFileTest, InsertOrReplaceKeepsOrderAndDropsTheSameDate) {
    struct Case {
        const char* name;
        Bytes before;
        double date;
        Bytes after;  // kNew with the case's date is spelled N below
    };
    // Spells kNew carrying the case's date, both for the input and for the expected bytes.
    const auto N = [](double date) { return withDate(kNew, date); };
    const Bytes abc = concat({kA, kB, kC});
    const Case cases[] = {
        {"equal date replaced in place", abc, 22940.0, concat({kA, N(22940.0), kC})},
        {"equal to the first", abc, 22933.0, concat({N(22933.0), kB, kC})},
        {"equal to the last", abc, 22947.0, concat({kA, kB, N(22947.0)})},
        {"between two dates", abc, 22937.0, concat({kA, N(22937.0), kB, kC})},
        {"before all", abc, 22926.0, concat({N(22926.0), kA, kB, kC})},
        {"later than all is not written", abc, 22954.0, abc},
        {"same day, other time is no match", abc, 22940.5, concat({kA, kB, N(22940.5), kC})},
        {"every record of the date goes", concat({kA, kB, withDate(kC, 22940.0)}), 22940.0,
         concat({kA, N(22940.0)})},
        {"empty history stays empty", {}, 22933.0, {}},
        {"stray byte is not carried over", concat({kA, kB, Bytes{0xEE}}), 22940.0,
         concat({kA, N(22940.0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHistory(c.before);
        file.insertOrReplace(DrawRecord::fromBytes(N(c.date).data()));
        EXPECT_EQ(history(), c.after);
        expectNoTemporaryFiles();
    }
}

// A leftover temporary file of 100 bytes must be overwritten, not added to; otherwise its bytes
// would show up in the history.
TEST_F(DrawHistoryFileTest, InsertOrReplaceOverwritesAStaleTemporaryFile) {
    writeHistory(concat({kA, kC}));
    dir.writeFile("varo.dat~", Bytes(100, 0xAB));  // left behind by a crash
    file.insertOrReplace(DrawRecord::fromBytes(kB.data()));
    EXPECT_EQ(history(), concat({kA, kB, kC}));
    expectNoTemporaryFiles();
}

// removeDate rewrites even when no record matches. The backup always holds the input exactly,
// including an empty history or a stray byte.
TEST_F(DrawHistoryFileTest, RemoveDateDropsExactlyThatDateAndKeepsABackup) {
    struct Case {
        const char* name;
        Bytes before;
        double date;
        Bytes after;
    };
    const Bytes abc = concat({kA, kB, kC});
    const Case cases[] = {
        {"missing date rewrites unchanged", abc, 22941.0, abc},
        {"middle", abc, 22940.0, concat({kA, kC})},
        {"first", abc, 22933.0, concat({kB, kC})},
        {"same day, other time stays", abc, 22940.5, abc},
        {"every record of the date", concat({kA, kB, withDate(kC, 22940.0)}), 22940.0, kA},
        {"only record", kA, 22933.0, {}},
        {"stray byte is not carried over", concat({kA, kB, Bytes{0xEE}}), 22933.0, kB},
        {"empty history", {}, 22933.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHistory(c.before);
        file.removeDate(c.date);
        EXPECT_EQ(history(), c.after);
        EXPECT_EQ(dir.readFile("varo.dat.bak"), c.before);  // byte for byte, stray byte too
        expectNoTemporaryFiles();
    }
}

// A damaged record without a date can be deleted by the date it carries.
TEST_F(DrawHistoryFileTest, RemoveDateTakesARecordWithoutADate) {
    // NaN never compares equal to itself with ==, yet removeDate must still find the record that
    // carries it, and leave the records on either side.
    const double nan = std::nan("");
    writeHistory(concat({kA, withDate(kB, nan), kC}));
    file.removeDate(nan);
    EXPECT_EQ(history(), concat({kA, kC}));
}

// Traced: inserting 22936 into A,B,C gives A,N,B,C. Removing 22933 leaves N,B,C, and the append
// adds a fourth record. The expected eighth bytes are therefore 5, 255, 9 and 0x80.
TEST_F(DrawHistoryFileTest, EighthByteSurvivesEveryRewrite) {
    writeHistory(concat({kA, kB, kC}));
    file.insertOrReplace(DrawRecord::fromBytes(withDate(kNew, 22936.0).data()));
    file.removeDate(22933.0);
    file.append(record(22954.0, {1, 1, 1, 1, 1, 1, 1, 0x80}));
    const std::vector<DrawRecord> records = file.scan();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].numberByte(8), 5);
    EXPECT_EQ(records[1].numberByte(8), 255);
    EXPECT_EQ(records[2].numberByte(8), 9);
    EXPECT_EQ(records[3].numberByte(8), 0x80);
}

// Every operation on a missing history throws with code 2, and none of them creates the history, a
// backup or any temporary file.
TEST_F(DrawHistoryFileTest, MissingHistoryFailsWithFileNotFound) {
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"scan", [&] { file.scan(); }},
        {"lastRecord", [&] { file.lastRecord(); }},
        {"append", [&] { file.append(DrawRecord::fromBytes(kA.data())); }},
        {"insertOrReplace", [&] { file.insertOrReplace(DrawRecord::fromBytes(kA.data())); }},
        {"removeDate", [&] { file.removeDate(22933.0); }},
    };
    EXPECT_FALSE(file.exists());
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        try {
            operation();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), 2);
            EXPECT_STREQ(e.what(), "Datei nicht gefunden");
        }
        EXPECT_FALSE(file.exists());
        EXPECT_FALSE(fs::exists(file.backupPath()));
        expectNoTemporaryFiles();
    }
}

// A folder at the history path is an error for reading and for appending alike.
TEST_F(DrawHistoryFileTest, FolderInPlaceOfTheHistoryIsAnError) {
    fs::create_directory(file.path());
    EXPECT_THROW(file.scan(), FileError);
    EXPECT_THROW(file.lastRecord(), FileError);
    EXPECT_THROW(file.append(DrawRecord::fromBytes(kA.data())), FileError);
}

// One record past kMaxFileBytes is refused by size before reading, for both scan and lastRecord.
TEST_F(DrawHistoryFileTest, OversizedHistoryIsRefusedBeforeReading) {
    // Sparse, so the test costs no disk space.
    {
        const int fd = ::open(file.path().c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, DrawHistoryFile::kMaxFileBytes + DrawRecord::kSize), 0);
        ::close(fd);
    }
    for (const auto& operation :
         std::vector<std::function<void()>>{[&] { file.scan(); }, [&] { file.lastRecord(); }}) {
        try {
            operation();
            ADD_FAILURE() << "no FileError";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), "Die Ziehungsdatei ist zu groß");
        }
    }

    // Exactly at the limit is still a history.
    ASSERT_EQ(::truncate(file.path().c_str(), DrawHistoryFile::kMaxFileBytes), 0);
    EXPECT_EQ(file.lastRecord(), DrawRecord{});
}

// Each case turns the target of one step into a non-empty folder so that step fails. The history
// must keep all its bytes, the folder must stay, and no other temporary name may be left.
TEST_F(DrawHistoryFileTest, FailedRewriteLeavesTheHistoryIntact) {
    struct Case {
        const char* name;
        std::string blocked;  // made a non-empty folder so the step fails
        std::function<void(DrawHistoryFile&)> operation;
    };
    const DrawRecord b = DrawRecord::fromBytes(kB.data());
    const Case cases[] = {
        {"insert: temporary file cannot be created", "varo.dat~",
         [&](DrawHistoryFile& f) { f.insertOrReplace(b); }},
        {"remove: temporary file cannot be created", "Zahlen.da~",
         [](DrawHistoryFile& f) { f.removeDate(22940.0); }},
        {"remove: backup temporary cannot be created", "varo.dat.bak~",
         [](DrawHistoryFile& f) { f.removeDate(22940.0); }},
        {"remove: backup cannot be renamed into place", "varo.dat.bak",
         [](DrawHistoryFile& f) { f.removeDate(22940.0); }},
    };
    // The stray byte makes any partial rewrite visible, since a successful rewrite would drop it.
    const Bytes before = concat({kA, kB, kC, Bytes{0xEE}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        // A fresh folder for each case, so the folder that blocked one case cannot affect the
        // next.
        DrawHistoryFile f(caseDir.path());
        caseDir.writeFile(kZahlenFile, before);
        blockWithFolder(caseDir.path() + c.blocked);

        EXPECT_THROW(c.operation(f), FileError);
        EXPECT_EQ(caseDir.readFile(kZahlenFile), before);
        EXPECT_TRUE(fs::is_directory(caseDir.path() + c.blocked));  // someone else's, left alone
        for (const char* temp : {"varo.dat~", "Zahlen.da~", "varo.dat.bak~"}) {
            if (c.blocked != temp) {
                EXPECT_FALSE(caseDir.exists(temp)) << temp;
            }
        }
    }
}

// create makes an empty history only where none exists, and leaves an existing one untouched, even
// one with a stray byte.
TEST_F(DrawHistoryFileTest, CreateMakesAnEmptyFileOnlyWhenMissing) {
    file.create();
    EXPECT_EQ(history(), Bytes{});

    writeHistory(concat({kA, Bytes{0xEE}}));
    file.create();
    EXPECT_EQ(history(), concat({kA, Bytes{0xEE}}));
}

// remove turns the history into the backup and replaces an older backup. A second call with no
// history throws nothing and leaves the backup as it is.
TEST_F(DrawHistoryFileTest, RemoveKeepsTheHistoryAsTheBackup) {
    dir.writeFile("varo.dat.bak", kC);  // an older backup is replaced
    writeHistory(concat({kA, kB}));
    file.remove();
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(dir.readFile("varo.dat.bak"), concat({kA, kB}));

    file.remove();  // nothing left to remove
    EXPECT_EQ(dir.readFile("varo.dat.bak"), concat({kA, kB}));
}

// When the backup path cannot be replaced, remove throws and the history stays in place.
TEST_F(DrawHistoryFileTest, RemoveFailsWhenTheBackupCannotBeReplaced) {
    writeHistory(kA);
    blockWithFolder(file.backupPath());
    EXPECT_THROW(file.remove(), FileError);
    EXPECT_EQ(history(), kA);
}

// A FIFO, a folder or a device in place of the history: every procedure reports it at once
// and leaves it alone, instead of waiting for a writer that never comes.
TEST_F(DrawHistoryFileTest, AHistoryThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const DrawRecord b = DrawRecord::fromBytes(kB.data());
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"scan", [&] { file.scan(); }},
        {"lastRecord", [&] { file.lastRecord(); }},
        {"append", [&] { file.append(b); }},
        {"insertOrReplace", [&] { file.insertOrReplace(b); }},
        {"removeDate", [&] { file.removeDate(22940.0); }},
        {"create", [&] { file.create(); }},
    };
    // Three kinds of non-regular path: a FIFO, a folder, and a symbolic link to a character
    // device.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> kinds = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"device behind a link", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
    };
    // Every operation must fail with this exact message, naming the path.
    const std::string expected = "'" + file.path() + "' ist keine gewöhnliche Datei";
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        make(file.path());
        // symlink_status looks at the path itself, so the later check sees that a link was neither
        // followed and replaced nor removed.
        const auto made = fs::symlink_status(file.path()).type();
        for (const auto& [name, operation] : operations) {
            SCOPED_TRACE(name);
            const std::string outcome =
                test::runGuardedAgainstFifo(file.path(), [&]() -> std::string {
                    try {
                        operation();
                        return "no error";
                    } catch (const FileError& e) {
                        return e.what();
                    }
                });
            EXPECT_EQ(outcome, expected);
            EXPECT_EQ(fs::symlink_status(file.path()).type(), made);
            expectNoTemporaryFiles();
            EXPECT_FALSE(fs::exists(file.backupPath()));
        }
        // Clears the path before the next kind is created there.
        fs::remove(file.path());
    }
}

// A disk that fills up in the middle of a record: the history is the old one byte for byte.
TEST_F(DrawHistoryFileTest, AnAppendFailingMidwayLeavesTheOldHistory) {
    // Covers an exact history, one with a stray byte, and an empty one.
    const std::pair<const char*, Bytes> cases[] = {
        {"two records", concat({kA, kB})},
        {"two records and a stray byte", concat({kA, kB, Bytes{0xEE}})},
        {"empty", {}},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        writeHistory(before);
        {
            // The record's first half fits, the second does not.
            const auto offset = before.size() / DrawRecord::kSize * DrawRecord::kSize;
            test::FileSizeLimit limit(offset + 8);
            EXPECT_THROW(file.append(DrawRecord::fromBytes(kC.data())), FileError);
        }
        // After the failed append the file is back to its exact old bytes, and a stray byte is
        // still there.
        EXPECT_EQ(history(), before);
    }
}

// The size limit applies to appends as well, so append never makes a file that scan would refuse.
TEST_F(DrawHistoryFileTest, AppendNeverGrowsTheHistoryPastWhatIsRead) {
    const auto makeSparse = [&](std::size_t size) {
        const int fd = ::open(file.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
    };
    const DrawRecord c = DrawRecord::fromBytes(kC.data());

    // A history at exactly kMaxFileBytes has no room left: append throws the "full" message and
    // the size does not change.
    makeSparse(DrawHistoryFile::kMaxFileBytes);
    try {
        file.append(c);
        ADD_FAILURE() << "no FileError";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "Die Ziehungsdatei ist voll, die Ziehung wurde nicht gespeichert");
    }
    EXPECT_EQ(fs::file_size(file.path()), DrawHistoryFile::kMaxFileBytes);

    // The last record that fits, over a stray half record: the history is still read.
    makeSparse(DrawHistoryFile::kMaxFileBytes - DrawRecord::kSize / 2);
    file.append(c);
    EXPECT_EQ(fs::file_size(file.path()), DrawHistoryFile::kMaxFileBytes);
    EXPECT_EQ(file.lastRecord(), c);
}

// The disk fills up while the new history is written: the old one stays, byte for byte.
TEST_F(DrawHistoryFileTest, ARewriteFailingMidwayLeavesTheOldHistory) {
    const Bytes before = concat({kA, kB, kC, Bytes{0xEE}});
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"insertOrReplace", [&] { file.insertOrReplace(DrawRecord::fromBytes(kB.data())); }},
        {"removeDate", [&] { file.removeDate(22940.0); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        writeHistory(before);
        // Each operation starts without a backup.
        fs::remove(file.backupPath());
        {
            test::FileSizeLimit limit(20);
            try {
                operation();
                ADD_FAILURE() << "no FileError";
            } catch (const FileError& e) {
                EXPECT_FALSE(std::string(e.what()).empty());
            }
        }
        EXPECT_EQ(history(), before);
        expectNoTemporaryFiles();
    }
}

// A rewrite keeps what the user set on the history: its permissions, and a link to a history
// kept elsewhere, whose target gets the new contents.
TEST_F(DrawHistoryFileTest, ARewriteKeepsModeAndLink) {
    const DrawRecord newB = DrawRecord::fromBytes(withDate(kNew, 22940.0).data());
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"insertOrReplace", [&] { file.insertOrReplace(newB); }},
        {"removeDate", [&] { file.removeDate(22940.0); }},
    };
    const Bytes after[] = {concat({kA, withDate(kNew, 22940.0), kC}), concat({kA, kC})};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(operations[i].first);
        // The history is removed at the end of each pass so the next chmod applies to a freshly
        // written file.
        for (const mode_t mode : {0600, 0640, 0444}) {
            writeHistory(concat({kA, kB, kC}));
            ASSERT_EQ(::chmod(file.path().c_str(), mode), 0);
            operations[i].second();
            EXPECT_EQ(history(), after[i]);
            struct stat st {};
            ASSERT_EQ(::stat(file.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);
            fs::remove(file.path());
        }

        // A relative link to a link to the real history in another folder.
        test::TempDir elsewhere;
        elsewhere.writeFile("real.dat", concat({kA, kB, kC}));
        ASSERT_EQ(::chmod((elsewhere.path() + "real.dat").c_str(), 0600), 0);
        fs::create_symlink(elsewhere.path() + "real.dat", dir.path() + "middle.lnk");
        fs::create_symlink("middle.lnk", file.path());
        // Both links must stay links, and real.dat must receive the new contents with its 0600
        // mode kept.
        operations[i].second();
        EXPECT_TRUE(fs::is_symlink(file.path()));
        EXPECT_TRUE(fs::is_symlink(dir.path() + "middle.lnk"));
        EXPECT_EQ(elsewhere.readFile("real.dat"), after[i]);
        EXPECT_EQ(history(), after[i]);
        EXPECT_EQ(fs::status(elsewhere.path() + "real.dat").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        expectNoTemporaryFiles();
        // The other folder must hold only real.dat afterwards: no temporary file or backup was
        // made beside the target.
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()),
                  1);
        fs::remove(file.path());
        fs::remove(dir.path() + "middle.lnk");
        // Removes the backup that removeDate made in the program folder.
        fs::remove(file.backupPath());
    }
}

// The weekly update holds the history open for its appends and flushes once at the end.
TEST_F(DrawHistoryFileTest, AnAppenderAddsRecordsAfterTheLastWholeOne) {
    std::vector<unsigned char> bytes = kA;
    bytes.insert(bytes.end(), kB.begin(), kB.begin() + 5);  // a stray half record
    writeHistory(bytes);
    HistoryAppender appender(file);
    appender.append(DrawRecord::fromBytes(kB.data()));
    appender.append(DrawRecord::fromBytes(kC.data()));
    appender.syncAndClose();
    EXPECT_EQ(history(), concat({kA, kB, kC}));

    fs::remove(file.path());
    // Constructing an appender on a missing history throws at once.
    EXPECT_THROW(HistoryAppender{file}, FileError);
}

}  // namespace
}  // namespace varo
