#include "platform/RegistryFileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/FileError.h"
#include "common/Paths.h"
#include "common/SafeFile.h"
#include "platform/FileLocations.h"

namespace varo {
namespace {

enum class ReadOutcome { Missing, Read, Unreadable };

// Reads at most maxSize bytes. Anything that is not a regular file of that size is
// unreadable, to be set aside; a FIFO or device does not block the start of the program.
// A read that fails for another reason (an I/O error, too many open files, no access) says
// nothing against the file: SettingsError, and the file is left alone.
ReadOutcome readCapped(const std::string& path, std::size_t maxSize, std::string& text) {
    static const std::string kTooLarge = "Die Einstellungsdatei ist zu groß";
    try {
        const std::vector<unsigned char> bytes = readWholeFile(path, maxSize, kTooLarge);
        text.assign(bytes.begin(), bytes.end());
        return ReadOutcome::Read;
    } catch (const FileError& error) {
        // No file, or a file where its folder belongs: the first write reports that.
        if (error.code() == FileError::fromErrno(ENOENT).code() ||
            error.code() == FileError::fromErrno(ENOTDIR).code())
            return ReadOutcome::Missing;
        if (error.kind() == FileError::Kind::TooLarge ||
            error.kind() == FileError::Kind::NotRegularFile)
            return ReadOutcome::Unreadable;
        throw SettingsError(path + ": " + error.what());
    }
}

// Replaces the file in one step (a link stays a link, the mode is kept); the folders are
// created on the first write.
void writeWhole(const std::string& path, const std::string& bytes) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    try {
        createFolders(folder);
    } catch (const FileError& error) {
        throw SettingsError(folder + ": " + error.what());
    }
    // The proxy field may hold a user name and password.
    replaceFile(path, std::string_view(bytes), {}, NewFileAccess::OwnerOnly);
}

// The first of "<path>.damaged", "<path>.damaged.1" .. ".4" that is not taken; the last
// when all are.
std::string freeDamagedName(const std::string& path) {
    constexpr int kCopies = 5;
    std::string name;
    for (int copy = 0; copy < kCopies; ++copy) {
        name = path + ".damaged" + (copy == 0 ? "" : "." + std::to_string(copy));
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) break;
    }
    return name;
}

}  // namespace

RegistryFileStore::RegistryFileStore(std::string path) : path_(std::move(path)) {}

std::string RegistryFileStore::defaultPath() {
    const std::string config = userBaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return {};
    return withTrailingSlash(config) + "Morvelt/Varo.reg";
}

void RegistryFileStore::openKey(const std::string& path) {
    if (path_.empty()) throw SettingsError("Kein Ort für die Einstellungen");
    std::string text;
    ReadOutcome outcome;
    try {
        outcome = readCapped(path_, kMaxFileSize, text);
    } catch (const SettingsError&) {
        readFailed_ = true;
        throw;
    }
    file_ = RegistryFile();
    damaged_ = outcome == ReadOutcome::Unreadable;
    if (outcome == ReadOutcome::Read) {
        if (std::optional<RegistryFile> parsed = RegistryFile::parse(text))
            file_ = std::move(*parsed);
        else
            damaged_ = true;
    }
    damagedCopy_ = damaged_ ? freeDamagedName(path_) : std::string();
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
    // What the program holds may be design values standing in for settings it could not
    // read: they do not replace the file.
    if (readFailed_) throw SettingsError(path_ + ": nicht gespeichert, die Datei war nicht lesbar");
    const std::string text = file_.serialise();
    // A file the next start would refuse to read would lose every setting in it.
    if (text.size() > kMaxFileSize) {
        throw SettingsError(path_ + ": nicht gespeichert, die Datei würde größer als " +
                            std::to_string(kMaxFileSize / (1024 * 1024)) + " MiB");
    }
    if (damaged_) {
        // The file we could not read may still be worth something to its owner.
        try {
            renameFile(path_, damagedCopy_);
        } catch (const FileError& error) {
            throw SettingsError(damagedCopy_ + ": " + error.what());
        }
        damaged_ = false;
    }
    try {
        writeWhole(path_, text);
    } catch (const FileError& error) {
        throw SettingsError(path_ + ": " + error.what());
    }
}

std::string RegistryFileStore::openingNotice() const {
    if (!damaged_) return {};
    return "Die Einstellungen in " + path_ +
           " konnten nicht gelesen werden und wurden auf die Vorgaben zurückgesetzt. Die "
           "unlesbare Datei wird beim Beenden als " +
           damagedCopy_ + " aufbewahrt.";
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
