#include "server/ResultsServer.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "common/DateSerial.h"
#include "server/ResultsHandler.h"

namespace varo::server {
namespace {

void send(const ServerReply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
}

// The library serves each connection on one thread for as long as it lasts: a keep-alive
// connection between two requests, or a client that sends its request a byte at a time.
// With its fixed pool of eight threads, eight such connections leave every other player
// waiting. This pool starts another thread whenever a connection comes and no thread is
// free, up to a limit; threads stay until the server stops.
class GrowingThreadPool : public httplib::TaskQueue {
  public:
    GrowingThreadPool(std::size_t first, std::size_t limit) : limit_(limit) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < first; ++i)
            threads_.emplace_back([this] { work(); });
    }

    void enqueue(std::function<void()> job) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (idle_ < jobs_.size() && threads_.size() < limit_)
                threads_.emplace_back([this] { work(); });
        }
        ready_.notify_one();
    }

    // Called once, after the last connection was taken on: every queued job still runs.
    void shutdown() override {
        std::vector<std::thread> threads;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
        }
        ready_.notify_all();
        for (std::thread& thread : threads)
            thread.join();
    }

  private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace

double systemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void widenListenBacklog(int port) {
    // The listening socket is one of the first descriptors the program opens.
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening)
            continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        int boundPort = -1;
        if (address.ss_family == AF_INET)
            boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        else if (address.ss_family == AF_INET6)
            boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        if (boundPort == port) ::listen(fd, SOMAXCONN);
    }
}

void configureResultsServer(httplib::Server& server, const DrawTable& draws, TodayFunction today,
                            LogFunction log) {
    // A results request is one short line: anything with a body is refused.
    server.set_payload_max_length(1024);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // The program asks for thousands of weeks in a row over one connection.
    server.set_keep_alive_max_count(100000);
    server.set_keep_alive_timeout(5);
    // Headers and body go out in separate writes; without this the body of every reply
    // waits for the client's delayed acknowledgement, tens of milliseconds a request.
    server.set_tcp_nodelay(true);
    server.new_task_queue = [] { return new GrowingThreadPool(8, kMaxConnectionThreads); };
    // The library's default asks for SO_REUSEPORT, with which a second server started on
    // the same port by the same user shares it silently instead of failing to start.
    // SO_REUSEADDR alone still allows a restart while old connections linger.
    server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // Every request is answered here, before the library's own routing.
    server.set_pre_routing_handler(
        [&draws, today](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "GET" && req.method != "HEAD") {
                send(errorReply(405), res);
                res.set_header("Allow", "GET, HEAD");
            } else {
                send(answerRequest(req.path, req.params, draws, today()), res);
            }
            return httplib::Server::HandlerResponse::Handled;
        });
    // Requests the library refuses itself (too long, malformed) get a plain text body.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            send(errorReply(res.status), res);
            return httplib::Server::HandlerResponse::Handled;
        }));

    auto mutex = std::make_shared<std::mutex>();
    server.set_logger([log = std::move(log), mutex](const httplib::Request& req,
                                                    const httplib::Response& res) {
        const std::string line = req.remote_addr + " \"" + req.method + ' ' + req.target + "\" " +
                                 std::to_string(res.status) + ' ' + std::to_string(res.body.size());
        const std::lock_guard<std::mutex> lock(*mutex);
        log(line);
    });
}

}  // namespace varo::server
