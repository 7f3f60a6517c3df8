/*
 * Chooses the folders the program reads and writes from its own folder's name and writability, the
 * XDG variables, HOME and the user's passwd entry.
 */
#include "platform/FileLocations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "common/FileError.h"
#include "common/Paths.h"
#include "common/SafeFile.h"

namespace varo {
namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // Unset and relative values both come back empty, so callers cannot tell them apart.
    if (!value || value[0] != '/') return {};
    return value;
}

// The program folders of an installation prefix: <prefix>/bin, and <prefix>/games where
// games are installed.
bool isInstallationFolder(const std::string& folder) {
    std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    // A trailing slash leaves an empty filename: "/usr/bin/" becomes "/usr/bin", whose filename is
    // "bin".
    if (!path.has_filename()) path = path.parent_path();
    return path.filename() == "bin" || path.filename() == "games";
}

bool ownsFolder(const std::string& programFolder) {
    return !programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0 &&
           !isInstallationFolder(programFolder);
}

}  // namespace

std::string userBaseFolder(const char* variable, const char* underHome) {
    std::string base = absoluteVariable(variable);
    if (!base.empty()) return base;
    std::string home = absoluteVariable("HOME");
    if (home.empty()) {
        // Without a usable HOME, the passwd entry of the real user ID gives the home folder, which
        // must be absolute as well.
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    if (home.empty() || home[0] != '/') return {};
    return withTrailingSlash(home) + underHome;
}

std::string userDataFolder() {
    const std::string data = userBaseFolder("XDG_DATA_HOME", ".local/share");
    if (data.empty()) return {};
    return withTrailingSlash(data) + "Morvelt/Varo/";
}

std::string dataFolder(const std::string& programFolder) {
    if (ownsFolder(programFolder)) return withTrailingSlash(programFolder);
    const std::string folder = userDataFolder();
    // With no home folder known, the program folder is used even though the program does not own
    // it.
    if (folder.empty()) return withTrailingSlash(programFolder);
    // Every missing folder private to the user. A failure is left to the first file
    // operation in the folder, which reports it.
    try {
        createFolders(folder, 0700);
    } catch (const FileError&) {
    }
    return folder;
}

std::vector<std::string> soundFolders(const std::string& programFolder) {
    const std::filesystem::path program(withTrailingSlash(programFolder));
    // For "/usr/bin" this gives "/usr/bin/../share/varo/", normalised to "/usr/share/varo/".
    const std::filesystem::path installed = (program / "../share/varo/").lexically_normal();
    return {program.string(), withTrailingSlash(installed.string())};
}

}  // namespace varo
