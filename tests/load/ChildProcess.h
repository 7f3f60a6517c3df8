#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace varo::load {

// A program run as a child with its stderr in a file. It gets SIGTERM when the object goes
// (SIGKILL after five seconds), or when this process dies first, so that no server or
// proxy outlives a test or a load run.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Sends the signal and waits; the exit status, or -1 when it died of a signal.
    int stop(int signal);

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string readWholeFile(const std::string& path);

// The port of a varo-results-server started with --port 0, read from the "listening on"
// line of its stderr file; nothing when it does not say within the time.
std::optional<int> waitForListeningPort(ChildProcess& server, const std::string& stderrPath,
                                        double seconds = 10);

// Waits until something accepts connections on 127.0.0.1:port.
bool waitForPort(ChildProcess& process, int port, double seconds = 10);

// The nginx program, or empty when it is not installed.
std::string findNginx();

// Replaces every "@NAME@" of the template by its value.
std::string fillTemplate(std::string text,
                         const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace varo::load
