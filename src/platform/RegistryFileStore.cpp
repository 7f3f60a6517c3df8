#include "platform/RegistryFileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace varo {
namespace {

enum class ReadOutcome { Missing, Read, Unreadable };

SettingsError systemError(const std::string& what, int errorNumber) {
    return SettingsError(what + ": " + std::strerror(errorNumber));
}

// Reads at most maxSize bytes. Anything that is not a regular file of that size is
// unreadable; a FIFO or device does not block the start of the program.
ReadOutcome readCapped(const std::string& path, std::size_t maxSize, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    struct stat info {};
    ReadOutcome outcome = ReadOutcome::Unreadable;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= maxSize) {
        text.assign(maxSize + 1, '\0');
        std::size_t total = 0;
        while (total <= maxSize) {
            const ssize_t got = ::read(fd, text.data() + total, maxSize + 1 - total);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0) outcome = ReadOutcome::Read;
                break;
            }
            total += static_cast<std::size_t>(got);
        }
        // A file that grew past the cap while being read counts as too large.
        if (total > maxSize) outcome = ReadOutcome::Unreadable;
        text.resize(std::min(total, maxSize));
    }
    ::close(fd);
    return outcome;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw systemError("write", put < 0 ? errno : EIO);
        done += static_cast<std::size_t>(put);
    }
}

// Replaces the file with these bytes in one step: a temporary file beside it, flushed to
// disk, renamed over it, the folder flushed. A crash leaves the old file or the new one.
// A file that is a link stays a link: its target is replaced.
void writeWhole(const std::string& path, const std::string& bytes) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SettingsError(folder.string() + ": " + error.message());

    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw systemError(temporary, errno);
    bool closed = false;
    try {
        struct stat old {};
        if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
        writeAll(fd, bytes);
        if (::fsync(fd) != 0) throw systemError("fsync", errno);
        closed = true;
        if (::close(fd) != 0) throw systemError("close", errno);
    } catch (...) {
        if (!closed) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        throw systemError(target, renameError);
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

}  // namespace

RegistryFileStore::RegistryFileStore(std::string path) : path_(std::move(path)) {}

std::string RegistryFileStore::defaultPath() {
    std::string config = absoluteVariable("XDG_CONFIG_HOME");
    if (config.empty()) {
        std::string home = absoluteVariable("HOME");
        if (home.empty()) {
            if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
                home = user->pw_dir;
        }
        if (home.empty()) return {};
        config = home + "/.config";
    }
    return config + "/Morvelt/Varo.reg";
}

void RegistryFileStore::openKey(const std::string& path) {
    if (path_.empty()) throw SettingsError("Kein Ort für die Einstellungen");
    std::string text;
    const ReadOutcome outcome = readCapped(path_, kMaxFileSize, text);
    file_ = RegistryFile();
    damaged_ = outcome == ReadOutcome::Unreadable;
    if (outcome == ReadOutcome::Read) {
        if (std::optional<RegistryFile> parsed = RegistryFile::parse(text))
            file_ = std::move(*parsed);
        else
            damaged_ = true;
    }
    keyPath_ = "HKEY_CURRENT_USER";
    if (path.empty() || path.front() != '\\') keyPath_ += '\\';
    keyPath_ += path;
    file_.key(keyPath_);
    open_ = true;
    changed_ = false;
}

void RegistryFileStore::closeKey() {
    if (!open_) return;
    open_ = false;
    if (!changed_) return;
    changed_ = false;
    if (damaged_) {
        // The file we could not read may still be worth something to its owner.
        const std::string aside = path_ + ".damaged";
        if (::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT)
            throw systemError(aside, errno);
        damaged_ = false;
    }
    writeWhole(path_, file_.serialise());
}

RegistryKey& RegistryFileStore::openedKey() {
    if (!open_) throw SettingsError("Schlüssel nicht geöffnet");
    return file_.key(keyPath_);
}

std::optional<StoredValue> RegistryFileStore::value(const std::string& name) {
    const StoredValue* stored = openedKey().find(name);
    if (!stored) return std::nullopt;
    return *stored;
}

void RegistryFileStore::setValue(const std::string& name, StoredValue value) {
    openedKey().set(name, std::move(value));
    changed_ = true;
}

}  // namespace varo
