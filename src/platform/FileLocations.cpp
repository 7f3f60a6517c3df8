#include "platform/FileLocations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace varo {
namespace {

std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

// The program folders of an installation prefix: <prefix>/bin, and <prefix>/games where
// games are installed.
bool isInstallationFolder(const std::string& folder) {
    std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path.filename() == "bin" || path.filename() == "games";
}

bool ownsFolder(const std::string& programFolder) {
    return !programFolder.empty() && ::access(programFolder.c_str(), W_OK) == 0 &&
           !isInstallationFolder(programFolder);
}

// Creates every missing folder of the path, each private to the user. A failure is left to
// the first file operation in the folder, which reports it.
void createPrivateFolders(const std::string& folder) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : std::filesystem::path(folder)) {
        partial /= part;
        if (part.empty() || part == "/") continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string userBaseFolder(const char* variable, const char* underHome) {
    std::string base = absoluteVariable(variable);
    if (!base.empty()) return base;
    std::string home = absoluteVariable("HOME");
    if (home.empty()) {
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
    if (folder.empty()) return withTrailingSlash(programFolder);
    createPrivateFolders(folder);
    return folder;
}

std::vector<std::string> soundFolders(const std::string& programFolder) {
    const std::filesystem::path program(withTrailingSlash(programFolder));
    const std::filesystem::path installed = (program / "../share/varo/").lexically_normal();
    return {program.string(), withTrailingSlash(installed.string())};
}

}  // namespace varo
