/*
 * Creates a uniquely named folder with mkdtemp, under /dev/shm when that is writable and otherwise
 * under the system temp folder, and removes it with all its contents on destruction. In between,
 * clear empties it, and files are written and read whole by a name relative to it.
 */
#include "ScratchFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace varo::fuzz {

ScratchFolder::ScratchFolder() {
    namespace fs = std::filesystem;
    const fs::path base =
        ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "varo-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then names the created folder; on failure
    // the constructor throws.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    // Errors are captured and ignored, so the destructor never throws; a folder that cannot be
    // removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::clear() const {
    std::error_code ignored;
    // With an error code, a missing or unreadable folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void ScratchFolder::write(const std::string& name, const std::uint8_t* data,
                          std::size_t size) const {
    // trunc replaces any earlier file of this name; the check after the write catches both open
    // and write failures.
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + name);
}

void ScratchFolder::write(const std::string& name, std::string_view text) const {
    write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::vector<std::uint8_t> ScratchFolder::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, with no error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace varo::fuzz
