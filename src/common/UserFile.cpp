#include "common/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "common/FileError.h"

namespace varo {
namespace {

[[noreturn]] void throwErrno() {
    throw FileError::fromErrno(errno);
}

// Closes quietly on the error paths; the writer closes explicitly because close can report a
// deferred write error.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }

    void close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) throwErrno();
    }

  private:
    int fd_;
};

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A symbolic link is followed, so that the file it names is replaced and the link stays.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code error;
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (error) throw FileError::fromErrno(error.value());
    return target.string();
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            throwErrno();
        }
        if (put == 0) throw FileError::fromErrno(EIO);
        done += static_cast<std::size_t>(put);
    }
}

// The previous file's mode, which the new file takes over; nothing for a new file, which
// gets what the user's umask leaves of rw-rw-rw-.
std::optional<mode_t> previousMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return std::nullopt;
    if (S_ISDIR(st.st_mode)) throw FileError::fromErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileError::fromErrno(EINVAL);
    return st.st_mode & 07777;
}

// A new file beside the target that no one else uses.
Fd createTemporary(const std::string& target, std::string& temp) {
    for (unsigned attempt = 0;; ++attempt) {
        temp = target + ".~" + std::to_string(::getpid()) + "." + std::to_string(attempt);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return Fd(fd);
        if ((errno != EEXIST && errno != EINTR) || attempt >= 100) throwErrno();
    }
}

}  // namespace

void writeFileWhole(const std::string& path, const std::string& bytes) {
    const std::string target = resolvedTarget(path);
    const std::optional<mode_t> mode = previousMode(target);
    std::string temp;
    Fd fd = createTemporary(target, temp);
    try {
        if (mode && ::fchmod(fd.get(), *mode) != 0) throwErrno();
        writeAll(fd.get(), bytes);
        if (::fsync(fd.get()) != 0) throwErrno();
        fd.close();
        if (::rename(temp.c_str(), target.c_str()) != 0) throwErrno();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename is durable once the folder is; a folder that cannot be synced is no error.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

std::string readFileCapped(const std::string& path, std::size_t cap) {
    int raw;
    do {
        // Without blocking, so that opening a pipe nobody writes to returns at once.
        raw = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) throwErrno();
    Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throwErrno();
    if (S_ISDIR(st.st_mode)) throw FileError::fromErrno(EISDIR);
    if (!S_ISREG(st.st_mode)) throw FileError::fromErrno(EINVAL);
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > cap)
        throw FileError(EFBIG, "Die Datei ist zu groß");

    // One byte more than allowed tells a file that grew since fstat.
    std::string bytes(cap + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            throwErrno();
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done > cap) throw FileError(EFBIG, "Die Datei ist zu groß");
    bytes.resize(done);
    fd.close();
    return bytes;
}

}  // namespace varo
