/*
 * Turns text into a 32-bit whole number through parseInteger, throwing ConversionError with the
 * German message when it is none.
 */
#include "common/ConversionError.h"

#include <string>

#include "common/NumberText.h"

namespace varo {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' ist kein gültiger Integerwert") {}

std::int32_t toInteger(std::string_view text) {
    const auto number = parseInteger(text);
    if (!number) throw ConversionError(text);
    return *number;
}

}  // namespace varo
