#pragma once

#include <string>
#include <vector>

namespace varo {

// Where the program keeps the history, its temporary files, its backup and the printout,
// with a trailing '/'.
//
// The program's own folder, when the program owns it: a build tree or a copy of the program
// in a folder of its own. That is the case when the folder is writable for the user and is
// not named "bin" or "games". Writability alone cannot tell: root may write everywhere, and
// folders of those names hold the programs of an installation prefix (/usr/bin,
// /usr/local/bin, ~/.local/bin, /opt/x/bin, /usr/games), which no program should litter
// with its data, whoever runs it.
//
// Otherwise the user's data folder, userDataFolder(), created on first use (new folders
// with mode 0700). When no home folder is known, the program's folder is the only choice.
std::string dataFolder(const std::string& programFolder);

// A per-user base folder: the variable's value (XDG_DATA_HOME, XDG_CONFIG_HOME), or the home
// folder's underHome (".local/share", ".config") when the variable is unset, empty or not an
// absolute path. Empty when no home folder is known.
std::string userBaseFolder(const char* variable, const char* underHome);

// $XDG_DATA_HOME/Morvelt/Varo/ with a trailing '/'; $HOME/.local/share instead of a variable
// that is unset, empty or not an absolute path. Empty when no home folder is known.
std::string userDataFolder();

// Folders in which the win sound is looked up, in this order: beside the program, then the
// installation's data folder <prefix>/share/varo/ next to its bin folder. Each ends in '/'.
std::vector<std::string> soundFolders(const std::string& programFolder);

}  // namespace varo
