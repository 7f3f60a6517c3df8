#pragma once

#include <string>

namespace varo {

// The folder with a trailing '/', as every folder the program joins a file name to; an empty
// one becomes "/".
inline std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace varo
