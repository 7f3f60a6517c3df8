#pragma once

#include <string>

namespace varo {

// The desktop shell: opens a web address or a file with the user's chosen program.
class Shell {
  public:
    virtual ~Shell() = default;
    // Best effort: false when the desktop has no program to open it with.
    virtual bool open(const std::string& target) = 0;
};

}  // namespace varo
