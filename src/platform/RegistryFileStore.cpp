#include "platform/RegistryFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/FileError.h"
#include "common/SafeFile.h"
#include "platform/FileLocations.h"

namespace varo {
namespace {

enum class ReadOutcome { Missing, Read, Unreadable };

SettingsError systemError(const std::string& what, int errorNumber) {
    return SettingsError(what + ": " + std::strerror(errorNumber));
}

// Reads at most maxSize bytes. Anything that is not a regular file of that size is
// unreadable; a FIFO or device does not block the start of the program.
ReadOutcome readCapped(const std::string& path, std::size_t maxSize, std::string& text) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable;
    try {
        const std::vector<unsigned char> bytes = readWholeFile(path, maxSize);
        text.assign(bytes.begin(), bytes.end());
        return ReadOutcome::Read;
    } catch (const FileError&) {
        return ReadOutcome::Unreadable;
    }
}

// Replaces the file in one step (a link stays a link, the mode is kept); the folders are
// created on the first write.
void writeWhole(const std::string& path, const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SettingsError(folder.string() + ": " + error.message());
    replaceFile(path, std::string_view(bytes));
}

}  // namespace

RegistryFileStore::RegistryFileStore(std::string path) : path_(std::move(path)) {}

std::string RegistryFileStore::defaultPath() {
    const std::string config = userBaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return {};
    return config + (config.back() == '/' ? "" : "/") + "Morvelt/Varo.reg";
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
