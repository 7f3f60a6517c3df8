#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varo::server {

// What the log says about one request, as the HTTP engine saw it.
struct LoggedRequest {
    std::string client;  // the address it came from
    std::string method;  // empty when the engine refused the request before reading it whole
    std::string target;  // as sent, query included
    int status = 0;      // 0: no reply went out
    std::size_t bytes = 0;
};

// The text from a client as one safe line: control characters, bytes outside ASCII, the
// quote and the backslash become \xHH, so that a request cannot forge or split log lines.
// Longer text is cut and ends in "...".
std::string escapeForLog(std::string_view text, std::size_t maxBytes = 512);

// `client "METHOD target" status bytes`; "-" for what is not known.
std::string requestLogLine(const LoggedRequest& request);

// For a connection that closed without one request the engine could read.
std::string incompleteRequestLogLine(const std::string& client);

}  // namespace varo::server
