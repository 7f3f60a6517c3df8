// A disk that is really full and a program folder that is really read-only, on a small
// memory file system of their own. Mounting needs root; elsewhere the injected faults of
// the sweep stand in for them.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/FileError.h"
#include "faults/FileFaults.h"
#include "faults/Writers.h"
#include "platform/FileLocations.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace varo {
namespace {

using test::Program;
using test::Snapshot;
using test::Writer;

// A memory file system of the given size mounted on a fresh folder while the object lives.
class SmallDisk {
  public:
    explicit SmallDisk(const char* size) {
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("tmpfs", base_.path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(base_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return base_.path(); }

    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, base_.path().c_str(), nullptr, flags, nullptr) == 0;
    }

  private:
    test::TempDir base_;
    bool mounted_ = false;
    std::string error_;
};

// Writes until the disk takes no byte more.
void fill(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    const char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
    }
    while (std::fwrite(block, 1, 1, file) == 1) {
    }
    std::fclose(file);
}

// Runs the writer's operation; the file error's message, or nothing when it succeeded.
std::optional<std::string> run(const Writer& writer, Program& program) {
    try {
        writer.operation(program);
    } catch (const FileError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// What every writer leaves in a folder of its own when nothing goes wrong.
Snapshot cleanRun(const Writer& writer) {
    test::TempDir scratch;
    test::restore(scratch.path(), writer.before);
    Program program(scratch.path(), writer.settings, writer.server.get());
    writer.operation(program);
    return test::snapshot(scratch.path());
}

TEST(MountedFolderTest, AFullDiskLeavesEveryFileOldOrNewAndIsReported) {
    SmallDisk disk("64k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.error();
    const std::string folder = disk.path() + "Varo/";
    const std::string filler = disk.path() + "Füllung";

    bool historyRewriteRefused = false;
    for (const Writer& writer : test::allWriters()) {
        SCOPED_TRACE(writer.name);
        const Snapshot after = cleanRun(writer);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        test::restore(folder, writer.before);
        Program program(folder, writer.settings, writer.server.get());
        fill(filler);

        const std::optional<std::string> error = run(writer, program);
        const Snapshot now = test::snapshot(folder);
        if (error) {
            EXPECT_FALSE(writer.guarded);
            EXPECT_EQ(*error, "Zu wenig Speicherplatz");
        } else if (!writer.guarded) {
            // An append may still find room in the file's last page.
            EXPECT_EQ(now, after);
        }
        test::expectOldOrNew(writer, after, now, false);
        if (writer.name.find("insertOrReplace") != std::string::npos)
            historyRewriteRefused = error.has_value() && now == writer.before;

        // Room again: the same operation succeeds.
        std::filesystem::remove(filler);
        EXPECT_FALSE(run(writer, program));
        EXPECT_EQ(test::snapshot(folder), test::afterRunningAgain(writer, after, now));
    }
    EXPECT_TRUE(historyRewriteRefused) << "the disk was not full";
}

TEST(MountedFolderTest, AReadOnlyProgramFolderRefusesEveryWriteAndChangesNothing) {
    SmallDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system: " << disk.error();
    const std::string folder = disk.path();

    for (const Writer& writer : test::allWriters()) {
        SCOPED_TRACE(writer.name);
        const Snapshot after = cleanRun(writer);
        ASSERT_TRUE(disk.setReadOnly(false));
        test::restore(folder, writer.before);
        ASSERT_TRUE(disk.setReadOnly(true));
        Program program(folder, writer.settings, writer.server.get());

        const std::optional<std::string> error = run(writer, program);
        if (writer.guarded)
            EXPECT_FALSE(error);
        else
            EXPECT_EQ(error, "Dateizugriff verweigert");
        EXPECT_EQ(test::snapshot(folder), writer.before);

        ASSERT_TRUE(disk.setReadOnly(false));
        EXPECT_FALSE(run(writer, program));
        EXPECT_EQ(test::snapshot(folder), after);
    }

    // A program folder that cannot be written is not where the program keeps its data, even
    // for root, who may write where permission bits forbid it.
    ASSERT_TRUE(disk.setReadOnly(true));
    test::TempDir data;
    const test::ScopedVariable xdg("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(dataFolder(folder), data.path() + "Morvelt/Varo/");
    EXPECT_TRUE(std::filesystem::is_directory(data.path() + "Morvelt/Varo/"));
}

}  // namespace
}  // namespace varo
