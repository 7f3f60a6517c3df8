#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Access to the files the user owns (the history, settings, tip files, printouts, exports).
// Every failure throws FileError with the German message the user sees; no function ever
// waits on a FIFO or a device, and no failure leaves a file half written.
namespace varo {

// A regular file open for reading. Anything else at the path (a folder, a FIFO, a device,
// also behind a link) is refused before it could block or be read.
class ReadableFile {
  public:
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // The size when the file was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to n bytes from the offset; fewer only where the file ends (it may have
    // shrunk since it was opened).
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n);

    // Closes the file; later calls do nothing. The destructor closes quietly.
    void close();

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The whole file, refused before reading when it is larger than maxBytes:
// FileError(EFBIG, tooLargeMessage).
std::vector<unsigned char> readWholeFile(
    const std::string& path, std::uint64_t maxBytes,
    const std::string& tooLargeMessage = "Die Datei ist zu groß");

// Replaces the file with the contents so that it is at every moment the old or the new
// file, also across a crash or a full disk: the contents go to a temporary file beside it,
// are flushed, and one rename puts them in place; then the folder is flushed. A link is
// followed, so the link stays and its target gets the contents; the temporary file lies
// beside that target. The file keeps its permission bits; a new one gets 0666 less the
// umask, or 0600 for NewFileAccess::OwnerOnly (a file that may hold a password). temporaryName is a
// bare file name ("Zahlen.da~"); empty means the file's own name followed by "~". A stale temporary
// file is overwritten; anything but a regular file there is refused and left alone. On failure the
// temporary file is removed and the file is untouched.
enum class NewFileAccess { Everyone, OwnerOnly };
void replaceFile(const std::string& path, std::span<const unsigned char> contents,
                 const std::string& temporaryName = {},
                 NewFileAccess access = NewFileAccess::Everyone);
void replaceFile(const std::string& path, std::string_view contents,
                 const std::string& temporaryName = {},
                 NewFileAccess access = NewFileAccess::Everyone);

struct AppendOptions {
    // The bytes go right after the last whole record of this size; a trailing incomplete
    // record is overwritten. 1 appends after the last byte.
    std::size_t recordSize = 1;
    // The file never grows beyond this: FileError(EFBIG, fullMessage) and nothing written.
    std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max();
    std::string fullMessage = "Die Datei ist voll";
    // AppendingFile::sync: the file under the path is no longer the one appended to.
    std::string replacedMessage =
        "Die Datei wurde während des Schreibens von einem anderen Programm ersetzt oder gelöscht";
};

// Appends to an existing regular file and flushes it to disk. On any failure (a full disk in
// the middle of the bytes, a failing flush) the file is put back to its old length and bytes,
// so it is byte for byte the old file or the new one.
void appendToFile(const std::string& path, std::span<const unsigned char> bytes,
                  const AppendOptions& options = {});

// An existing regular file held open for a run of appends: each append is one write at the
// end, whole or not at all as with appendToFile, and none waits for the disk; sync() flushes
// them all. Nothing else may write the file meanwhile: the end is the one this object knows.
// sync() also fails (FileError with replacedMessage) when the path no longer names the file
// held open: another program replaced or deleted it, and the appends are not in its place.
class AppendingFile {
  public:
    AppendingFile(const std::string& path, AppendOptions options);
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    void append(std::span<const unsigned char> bytes);
    void sync();
    // Closes the file; later calls do nothing. The destructor closes quietly.
    void close();

  private:
    std::string path_;
    AppendOptions options_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Opens an existing regular file for reading and writing to prove it usable, or creates it
// empty.
void createFileIfMissing(const std::string& path);

// Whether anything is at the path (a link is followed). Only a missing path is false: any
// other failure to look is a FileError, so that a history that cannot be seen is never
// taken for none.
bool fileExists(const std::string& path);

// Renames a file within its folder and flushes the folder; false when there is nothing to
// rename.
bool renameFile(const std::string& from, const std::string& to);

// Deletes a file and flushes its folder; false when there is nothing to delete.
bool removeFile(const std::string& path);

// Creates the folder and every missing folder above it (mode 0777 less the umask, or the
// mode given); an existing folder is fine.
void createFolders(const std::string& folder, unsigned mode = 0777);

// For tests only: the program never sets fileCallHook. When set, it is asked before every
// system call this module makes, so a test can fail any one of them, make a write short or
// end the process there. The calls in the order a test sees them: FileCall.
enum class FileCall {
    Stat,
    Lstat,
    Fstat,
    Open,
    Fcntl,
    Readlink,
    Read,
    Write,
    Fsync,
    Ftruncate,
    Fchmod,
    Close,
    Rename,
    Unlink,
    Mkdir
};

class FileCallHook {
  public:
    virtual ~FileCallHook() = default;
    // 0 lets the call run; an errno value makes it fail with that error instead. For a Write,
    // lowering bytes makes the write short. A failing Close still releases the descriptor, as
    // close(2) does.
    virtual int before(FileCall call, std::size_t& bytes) = 0;
};

extern FileCallHook* fileCallHook;

}  // namespace varo
