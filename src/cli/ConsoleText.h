#pragma once

#include <string>
#include <string_view>

// Text from outside (file names, arguments, lines of a file) shown on a terminal.
namespace varo::cli {

// The text with every control character made "?": C0 and DEL, and the C1 controls in their
// UTF-8 form, which a terminal could take for the start of an escape sequence.
std::string printable(std::string_view text);

// printable(text) in German quotation marks, cut after 60 bytes: „text“.
std::string quote(std::string_view text);

}  // namespace varo::cli
