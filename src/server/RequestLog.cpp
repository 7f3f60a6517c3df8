/*
 * Turns request data from clients into single log lines. escapeForLog cuts and then hex-escapes,
 * and the two line builders cap each field before joining them.
 */
#include "server/RequestLog.h"

namespace varo::server {

std::string escapeForLog(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool cut = text.size() > maxBytes;
    // The cut comes before escaping, so the result may reach four times maxBytes plus the "...".
    if (cut) text = text.substr(0, maxBytes);
    std::string line;
    line.reserve(text.size() + 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            line += "\\x";
            // High nibble first, then low: a newline becomes "\x0a", a quote "\x22".
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    if (cut) line += "...";
    return line;
}

std::string requestLogLine(const LoggedRequest& request) {
    std::string line = escapeForLog(request.client, 64);
    line += " \"";
    line += request.method.empty() ? "-" : escapeForLog(request.method, 16);
    line += ' ';
    line += escapeForLog(request.target);
    line += "\" ";
    line += request.status > 0 ? std::to_string(request.status) : "-";
    line += ' ';
    line += std::to_string(request.bytes);
    return line;
}

std::string incompleteRequestLogLine(const std::string& client) {
    return escapeForLog(client, 64) + " \"-\" - 0 (closed without a complete request)";
}

}  // namespace varo::server
