#pragma once

#include <cstddef>
#include <string>

namespace varo {

// The one way the program writes a text file the user asked for (tip file, printout,
// export): the bytes replace the file whole, so a failure leaves the previous file as it was.
// Failures throw FileError.
void writeFileWhole(const std::string& path, const std::string& bytes);

// The whole of a file the user chose, read only when it is a regular file of at most cap
// bytes: a device, a pipe or a huge file is refused with FileError before anything is read,
// so none of them can block or fill the memory.
std::string readFileCapped(const std::string& path, std::size_t cap);

}  // namespace varo
