#include "common/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/FileError.h"

namespace varo {

FileCallHook* fileCallHook = nullptr;

namespace {

// Every system call goes through these, so that a test's hook sees each one.
bool allowed(FileCall call, std::size_t& bytes) {
    FileCallHook* const hook = fileCallHook;
    if (!hook) return true;
    const int error = hook->before(call, bytes);
    if (error == 0) return true;
    errno = error;
    return false;
}

bool allowed(FileCall call) {
    std::size_t bytes = 0;
    return allowed(call, bytes);
}

int sysStat(const char* path, struct stat* st) {
    return allowed(FileCall::Stat) ? ::stat(path, st) : -1;
}
int sysLstat(const char* path, struct stat* st) {
    return allowed(FileCall::Lstat) ? ::lstat(path, st) : -1;
}
int sysFstat(int fd, struct stat* st) {
    return allowed(FileCall::Fstat) ? ::fstat(fd, st) : -1;
}
int sysOpen(const char* path, int flags, mode_t mode = 0) {
    return allowed(FileCall::Open) ? ::open(path, flags, mode) : -1;
}
int sysFcntl(int fd, int command, int argument = 0) {
    return allowed(FileCall::Fcntl) ? ::fcntl(fd, command, argument) : -1;
}
ssize_t sysReadlink(const char* path, char* buffer, std::size_t n) {
    return allowed(FileCall::Readlink) ? ::readlink(path, buffer, n) : -1;
}
ssize_t sysPread(int fd, void* buffer, std::size_t n, off_t offset) {
    return allowed(FileCall::Read) ? ::pread(fd, buffer, n, offset) : -1;
}
ssize_t sysPwrite(int fd, const void* data, std::size_t n, off_t offset) {
    std::size_t bytes = n;
    if (!allowed(FileCall::Write, bytes)) return -1;
    return ::pwrite(fd, data, bytes < n ? bytes : n, offset);
}
int sysFsync(int fd) {
    return allowed(FileCall::Fsync) ? ::fsync(fd) : -1;
}
int sysFtruncate(int fd, off_t length) {
    return allowed(FileCall::Ftruncate) ? ::ftruncate(fd, length) : -1;
}
int sysFchmod(int fd, mode_t mode) {
    return allowed(FileCall::Fchmod) ? ::fchmod(fd, mode) : -1;
}
int sysClose(int fd) {
    if (allowed(FileCall::Close)) return ::close(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}
int sysRename(const char* from, const char* to) {
    return allowed(FileCall::Rename) ? ::rename(from, to) : -1;
}
int sysUnlink(const char* path) {
    return allowed(FileCall::Unlink) ? ::unlink(path) : -1;
}
int sysMkdir(const char* path, mode_t mode) {
    return allowed(FileCall::Mkdir) ? ::mkdir(path, mode) : -1;
}

[[noreturn]] void throwErrno() {
    throw FileError::fromErrno(errno);
}

// An open file descriptor. Writers close explicitly because close can report a deferred
// write error; on the error paths the destructor closes quietly.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) sysClose(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&&) = delete;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

    void close() {
        if (fd_ < 0) return;
        const int fd = std::exchange(fd_, -1);
        if (sysClose(fd) != 0) throwErrno();
    }

  private:
    int fd_ = -1;
};

struct OpenFile {
    Fd fd;
    std::uint64_t size = 0;
    mode_t mode = 0;
};

// Opens a regular file and nothing else. A folder, FIFO or device found by stat is refused
// before it is opened (opening some devices has effects); O_NONBLOCK keeps an open that
// races with a swap to a FIFO from blocking, and fstat then refuses what was opened.
OpenFile openRegular(const std::string& path, int flags, mode_t mode = 0) {
    struct stat st {};
    if (sysStat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw FileError::notRegularFile(path);
    int fd;
    do {
        fd = sysOpen(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, opened for writing.
        if (errno == EISDIR || errno == ENXIO) throw FileError::notRegularFile(path);
        throwErrno();
    }
    OpenFile file{Fd(fd)};
    if (sysFstat(fd, &st) != 0) throwErrno();
    if (!S_ISREG(st.st_mode)) throw FileError::notRegularFile(path);
    const int status = sysFcntl(fd, F_GETFL);
    if (status < 0 || sysFcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) throwErrno();
    file.size = st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
    file.mode = st.st_mode;
    return file;
}

std::size_t readUpTo(int fd, std::uint64_t offset, unsigned char* buffer, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got =
            sysPread(fd, buffer + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throwErrno();
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void writeAllAt(int fd, std::uint64_t offset, const unsigned char* data, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = sysPwrite(fd, data + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            throwErrno();
        }
        // A regular file never accepts nothing; stop rather than spin.
        if (put == 0) throw FileError::fromErrno(EIO);
        done += static_cast<std::size_t>(put);
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every link at its end followed, so a replaced file's link survives; the
// final target may not exist yet.
std::string resolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (sysLstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT) return current;
            throwErrno();
        }
        if (!S_ISLNK(st.st_mode)) return current;
        if (hops == 40) throw FileError::fromErrno(ELOOP);
        std::string target(256, '\0');
        while (true) {
            const ssize_t n = sysReadlink(current.c_str(), target.data(), target.size());
            if (n < 0) throwErrno();
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        current = target.starts_with('/') ? target : folderOf(current) + target;
    }
}

// Makes a rename or a new file in the folder durable.
void syncFolder(const std::string& folder) {
    int fd;
    do {
        fd = sysOpen(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throwErrno();
    Fd dir(fd);
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more to do there.
    if (sysFsync(dir.get()) != 0 && errno != EINVAL) throwErrno();
    dir.close();
}

// A fresh temporary file. A stale regular one, left by a crash, goes first, so nothing is
// written through another link to it; anything else there is someone else's.
Fd createTemporary(const std::string& temp, mode_t mode) {
    struct stat st {};
    if (sysLstat(temp.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) throw FileError::notRegularFile(temp);
        if (sysUnlink(temp.c_str()) != 0) throwErrno();
    }
    int fd;
    do {
        fd = sysOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throwErrno();
    return Fd(fd);
}

}  // namespace

ReadableFile::ReadableFile(const std::string& path) {
    OpenFile file = openRegular(path, O_RDONLY);
    size_ = file.size;
    fd_ = file.fd.release();
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) sysClose(fd_);
}

std::size_t ReadableFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
    return readUpTo(fd_, offset, static_cast<unsigned char*>(buffer), n);
}

void ReadableFile::close() {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (sysClose(fd) != 0) throwErrno();
}

std::vector<unsigned char> readWholeFile(const std::string& path, std::uint64_t maxBytes,
                                         const std::string& tooLargeMessage) {
    ReadableFile file(path);
    if (file.size() > maxBytes) throw FileError(EFBIG, tooLargeMessage, FileError::Kind::TooLarge);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file.size()));
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    file.close();
    return bytes;
}

void replaceFile(const std::string& path, std::span<const unsigned char> contents,
                 const std::string& temporaryName, NewFileAccess access) {
    const std::string target = resolveLinks(path);
    const std::string folder = folderOf(target);
    const std::string temp =
        folder + (temporaryName.empty() ? nameOf(target) + "~" : temporaryName);

    // The file as it is now: its permissions are kept; anything but a regular file is not
    // replaced.
    struct stat old {};
    bool hadFile = false;
    if (sysStat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) throw FileError::notRegularFile(path);
        hadFile = true;
    } else if (errno != ENOENT) {
        throwErrno();
    }

    // Created private from the start when it is to be private: never readable by others,
    // not even for a moment.
    Fd fd = createTemporary(temp, access == NewFileAccess::OwnerOnly ? 0600 : 0666);
    try {
        // Best effort: a file of someone else's keeps the new file's default permissions.
        if (hadFile) (void)sysFchmod(fd.get(), old.st_mode & 07777);
        writeAllAt(fd.get(), 0, contents.data(), contents.size());
        if (sysFsync(fd.get()) != 0) throwErrno();
        fd.close();
        if (sysRename(temp.c_str(), target.c_str()) != 0) throwErrno();
    } catch (...) {
        sysUnlink(temp.c_str());
        throw;
    }
    syncFolder(folder);
}

void replaceFile(const std::string& path, std::string_view contents,
                 const std::string& temporaryName, NewFileAccess access) {
    replaceFile(path,
                std::span<const unsigned char>(
                    reinterpret_cast<const unsigned char*>(contents.data()), contents.size()),
                temporaryName, access);
}

namespace {

// Where an append of n bytes goes: right after the last whole record, so a trailing
// incomplete record is overwritten. Its old bytes are kept to put back on a failure.
struct AppendPoint {
    std::uint64_t oldSize = 0;
    std::uint64_t offset = 0;
    std::vector<unsigned char> tail;
};

AppendPoint appendPoint(int fd, std::uint64_t size, const AppendOptions& options, std::size_t n) {
    const std::uint64_t recordSize = options.recordSize == 0 ? 1 : options.recordSize;
    AppendPoint point{size, size - size % recordSize, {}};
    if (n > options.maxBytes || point.offset > options.maxBytes - n)
        throw FileError(EFBIG, options.fullMessage);
    point.tail.resize(static_cast<std::size_t>(size - point.offset));
    point.tail.resize(readUpTo(fd, point.offset, point.tail.data(), point.tail.size()));
    return point;
}

// Back to the old length and bytes; a failure here has nothing better to fall back on.
void rollBack(int fd, const AppendPoint& point) {
    if (fd < 0 || sysFtruncate(fd, static_cast<off_t>(point.oldSize)) != 0) return;
    try {
        writeAllAt(fd, point.offset, point.tail.data(), point.tail.size());
    } catch (const FileError&) {
    }
    sysFsync(fd);
}

}  // namespace

void appendToFile(const std::string& path, std::span<const unsigned char> bytes,
                  const AppendOptions& options) {
    OpenFile file = openRegular(path, O_RDWR);
    const AppendPoint point = appendPoint(file.fd.get(), file.size, options, bytes.size());
    try {
        writeAllAt(file.fd.get(), point.offset, bytes.data(), bytes.size());
        if (sysFsync(file.fd.get()) != 0) throwErrno();
        file.fd.close();
    } catch (...) {
        // A failing close has taken the descriptor along: open the file again.
        Fd again(file.fd.isOpen() ? -1 : sysOpen(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        rollBack(file.fd.isOpen() ? file.fd.get() : again.get(), point);
        throw;
    }
}

AppendingFile::AppendingFile(const std::string& path, AppendOptions options)
    : path_(path), options_(std::move(options)) {
    OpenFile file = openRegular(path, O_RDWR);
    size_ = file.size;
    fd_ = file.fd.release();
}

AppendingFile::~AppendingFile() {
    if (fd_ >= 0) sysClose(fd_);
}

void AppendingFile::append(std::span<const unsigned char> bytes) {
    if (fd_ < 0) throw FileError::fromErrno(EBADF);
    const AppendPoint point = appendPoint(fd_, size_, options_, bytes.size());
    try {
        writeAllAt(fd_, point.offset, bytes.data(), bytes.size());
    } catch (...) {
        rollBack(fd_, point);
        throw;
    }
    size_ = std::max(point.oldSize, point.offset + bytes.size());
}

void AppendingFile::sync() {
    if (fd_ < 0) throw FileError::fromErrno(EBADF);
    if (sysFsync(fd_) != 0) throwErrno();
    // Held open, the file may have been renamed over or deleted by another program meanwhile:
    // what was appended is then in no file under its name, and the user must hear of it.
    struct stat held {};
    struct stat named {};
    if (sysFstat(fd_, &held) != 0) throwErrno();
    if (sysStat(path_.c_str(), &named) != 0 && errno != ENOENT) throwErrno();
    if (named.st_ino != held.st_ino || named.st_dev != held.st_dev)
        throw FileError(ESTALE, options_.replacedMessage);
}

void AppendingFile::close() {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (sysClose(fd) != 0) throwErrno();
}

void createFileIfMissing(const std::string& path) {
    OpenFile file = openRegular(path, O_RDWR | O_CREAT, 0666);
    file.fd.close();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    if (sysStat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileError::fromErrno(errno);
}

bool renameFile(const std::string& from, const std::string& to) {
    if (sysRename(from.c_str(), to.c_str()) != 0) {
        if (errno == ENOENT) return false;
        throwErrno();
    }
    syncFolder(folderOf(to));
    return true;
}

bool removeFile(const std::string& path) {
    if (sysUnlink(path.c_str()) != 0) {
        if (errno == ENOENT) return false;
        throwErrno();
    }
    syncFolder(folderOf(path));
    return true;
}

void createFolders(const std::string& folder, unsigned mode) {
    std::string partial;
    std::size_t from = 0;
    while (from <= folder.size()) {
        std::size_t slash = folder.find('/', from);
        if (slash == std::string::npos) slash = folder.size();
        partial = folder.substr(0, slash);
        from = slash + 1;
        if (partial.empty() || partial.back() == '/') continue;
        if (sysMkdir(partial.c_str(), static_cast<mode_t>(mode)) == 0) {
            // The new folder's name is on disk before anything is put into it.
            syncFolder(folderOf(partial));
            continue;
        }
        const int error = errno;
        struct stat st {};
        // Only an existing folder is fine; a file in its place is not.
        if (error == EEXIST && sysStat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        throw FileError::fromErrno(error == EEXIST ? ENOTDIR : error);
    }
}

}  // namespace varo
