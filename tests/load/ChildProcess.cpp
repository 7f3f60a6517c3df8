/*
 * Starts and watches the helper programs of the load tests. The constructor forks and execs the
 * program with stdin and stdout on /dev/null and stderr in a file. running reaps the child without
 * blocking and keeps its status. stop signals and waits, then falls back to SIGKILL. The free
 * functions poll for a port, either one printed in that stderr file or one that accepts
 * connections, and they give up once the child has ended. They also find nginx and fill "@NAME@"
 * templates.
 */
#include "load/ChildProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "load/LoadClient.h"

namespace varo::load {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// True only for a regular file this process may execute.
bool isExecutable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath) {
    // The parent's pid is taken before fork, so the child can see whether the parent died before
    // prctl took effect; getppid then differs and the child exits with 125.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Ends with us even when we are killed before the destructor runs.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(125);
        // Exit codes tell the child's failures apart: 125 parent gone, 126 a file not opened, 127
        // execv failed. _exit skips the copied parent's atexit handlers and stdio buffers.
        const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        if (err < 0 || null < 0) ::_exit(126);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        // execv needs a null-terminated array, and argv[0] is used as the program path.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    // Once a status is stored, the child is already reaped and there is nothing to stop.
    if (pid_ > 0 && !status_) stop(SIGTERM);
}

// A stored status makes this false for good; waitpid with WNOHANG reaps the child the first time
// it has ended.
bool ChildProcess::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

int ChildProcess::stop(int signal) {
    // Polls every 5 ms for up to 5 s, then sends SIGKILL and waits without limit. It gives −1 when
    // the child never started or died of a signal.
    if (running()) {
        ::kill(pid_, signal);
        const auto deadline = Clock::now() + 5s;
        while (running() && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        if (running()) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
    }
    if (!status_) return -1;
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<int> waitForListeningPort(ChildProcess& server, const std::string& stderrPath,
                                        double seconds) {
    const std::string mark = "listening on http://127.0.0.1:";
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline && server.running()) {
        const std::string text = readWholeFile(stderrPath);
        const std::size_t at = text.find(mark);
        // The number counts only once a newline follows the mark, so a half-written port is not
        // read; atoi stops at the first non-digit.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos)
            return std::atoi(text.c_str() + at + mark.size());
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

bool waitForPort(ChildProcess& process, int port, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // Retries every 10 ms and stops early once the process has ended.
    while (Clock::now() < deadline && process.running()) {
        const int fd = connectLoopback(port, 1);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::string findNginx() {
    // Fixed locations come first, then each folder of PATH in order; empty entries are skipped.
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (isExecutable(path)) return path;
    const char* pathVariable = std::getenv("PATH");
    std::istringstream folders(pathVariable ? pathVariable : "");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && isExecutable(folder + "/nginx")) return folder + "/nginx";
    return "";
}

std::string fillTemplate(std::string text,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        const std::string mark = '@' + name + '@';
        // The search goes on after the inserted value, so a value that holds the mark is not
        // replaced again; "@PORT@" with "8080" leaves "8080".
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace varo::load
