#pragma once

#include <functional>
#include <string>

#include "server/DrawTable.h"

namespace httplib {
class Server;
}

namespace varo::server {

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

}  // namespace varo::server
