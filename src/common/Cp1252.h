#pragma once

#include <string>
#include <string_view>

namespace varo {

// The program's texts are UTF-8; the text files it writes are in Windows-1252, where "ü" is
// one byte. A character that Windows-1252 lacks, and a byte that is no valid UTF-8, become
// "?".
std::string utf8ToCp1252(std::string_view utf8);

// Whether the bytes are valid UTF-8 throughout.
bool isValidUtf8(std::string_view bytes);

// Windows-1252 text as UTF-8; the five bytes that stand for no character become "?".
std::string cp1252ToUtf8(std::string_view cp1252);

}  // namespace varo
