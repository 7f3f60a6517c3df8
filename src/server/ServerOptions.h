#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varo::server {

struct ServerOptions {
    int port = 8045;
    std::string bind = "127.0.0.1";
    std::optional<double> today;  // a fixed "today" (whole-day serial), for tests
    std::string drawsFile;        // empty: the built-in sample history
    bool help = false;
};

// The options after the program name; nothing and an error text for anything unknown or
// malformed.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                std::string& error);

std::string serverUsage();

}  // namespace varo::server
