#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/DrawTable.h"

namespace varo::server {

// Today as a whole-day serial.
using TodayFunction = std::function<double()>;
// Takes one log line (without its line end); called from one thread at a time.
using LogFunction = std::function<void(const std::string&)>;

// The system's local date.
double systemToday();

// The results server on its HTTP engine: one thread per core, each running an event loop
// over many connections, with limits that keep it serving while clients flood it with
// headers, trickle their requests a byte at a time or hold thousands of connections open.
// Every request is answered through answerRequest and gets one log line.
class ResultsServer {
  public:
    // The draws must outlive the server.
    ResultsServer(const DrawTable& draws, TodayFunction today, LogFunction log);
    ~ResultsServer();  // stops
    ResultsServer(const ResultsServer&) = delete;
    ResultsServer& operator=(const ResultsServer&) = delete;

    // Listens on host:port (port 0: a free one) and serves on the engine's threads. False,
    // with the reason, when the address cannot be used or the port is taken.
    bool start(const std::string& host, int port, std::string& error);
    int port() const;
    // Closes every connection at once, replies under way included, and ends the threads.
    void stop();

  private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace varo::server
