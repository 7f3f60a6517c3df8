#pragma once

#include <stdexcept>
#include <string>

namespace varo {

// The program's file error: a failed file operation, carrying the German message the
// user sees in the error box.
class FileError : public std::runtime_error {
  public:
    // What went wrong, where a caller decides by it (not by the message).
    enum class Kind {
        Other,
        TooLarge,        // refused before reading: larger than the caller allows
        NotRegularFile,  // a folder, FIFO or device in place of the file
    };

    FileError(int code, const std::string& message, Kind kind = Kind::Other)
        : std::runtime_error(message), code_(code), kind_(kind) {}

    // From an errno value: the message a German user expects for the common causes,
    // "E/A-Fehler <code>" for the rest.
    static FileError fromErrno(int errnoValue);

    // A folder, FIFO or device where the program expects a file of its own.
    static FileError notRegularFile(const std::string& path);

    int code() const { return code_; }
    Kind kind() const { return kind_; }

  private:
    int code_;
    Kind kind_;
};

}  // namespace varo
