#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varo::fuzz {

// A folder of its own for one fuzzing process, on a RAM disk where there is one: the
// program flushes every rewrite to disk, and a real disk would make each input slow.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with '/', like the program's Home.
    const std::string& path() const { return path_; }

    // Removes everything inside, so each input starts from an empty folder.
    void clear() const;

    void write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    void write(const std::string& name, std::string_view text) const;
    std::vector<std::uint8_t> read(const std::string& name) const;

  private:
    std::string path_;
};

}  // namespace varo::fuzz
