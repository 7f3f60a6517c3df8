#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "server/DrawTable.h"

namespace httplib {
class Server;
}

namespace varo::server {

// The most connections served at the same time; more wait until one ends. Behind a proxy
// (see deploy/nginx) the server sees only the proxy's few connections.
inline constexpr std::size_t kMaxConnectionThreads = 256;

// Today as a whole-day serial.
using TodayFunction = std::function<double()>;
// Takes one log line (without its line end); called from one thread at a time.
using LogFunction = std::function<void(const std::string&)>;

// The system's local date.
double systemToday();

// Sets up the server: every request answered through answerRequest, limits on the size
// of requests, keep-alive, and one log line per request. The draws must outlive the server.
void configureResultsServer(httplib::Server& server, const DrawTable& draws, TodayFunction today,
                            LogFunction log);

// The library listens with a backlog of five connections: when more players connect at
// the same moment, the rest wait a second for their connection to be retried. Widens the
// backlog of the socket listening on the port (call after binding).
void widenListenBacklog(int port);

}  // namespace varo::server
