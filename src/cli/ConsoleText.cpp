/*
 * Prepares outside text for showing on a terminal. printable replaces each control byte with '?'.
 * quote wraps printable's result in German quotation marks and shortens text longer than 60 bytes
 * on a character boundary.
 */
#include "cli/ConsoleText.h"

namespace varo::cli {

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += '?';
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // A C1 control is the byte pair C2 80 to C2 9F. Both bytes become a single '?', and
            // the extra ++i skips the second byte.
            shown += '?';
            ++i;
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string quote(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return "„" + printable(text) + "“";
    // Cut before a UTF-8 continuation byte never splits a character.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "„" + printable(text.substr(0, cut)) + "…“";
}

}  // namespace varo::cli
