#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace varo {

// A text that had to be a whole number and is none; the message is the one a German user
// knows from the error box: "'abc' ist kein gültiger Integerwert".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view text);
};

// The whole number of the text (see parseInteger), or ConversionError.
std::int32_t toInteger(std::string_view text);

}  // namespace varo
