#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/HttpClient.h"

namespace varo::test {

// A cpp-httplib server on a free loopback port, listening on its own thread until the
// object goes.
class LoopbackServer {
  public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& setUp) {
        setUp(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be lost and the thread would never end.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// A loopback port that nothing listens on (free at the moment of the call).
inline int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Sends the program's requests for its fixed server address to a test server instead, and
// keeps every address asked for. beforeRequest runs inside each request, as a click
// handled while the request is under way would.
class RoutingClient : public HttpClient {
  public:
    RoutingClient(HttpClient& inner, std::string from, std::string to)
        : inner_(inner), from_(std::move(from)), to_(std::move(to)) {}

    HttpReply get(const HttpRequest& request) override {
        HttpRequest routed = request;
        if (routed.url.starts_with(from_)) routed.url = to_ + routed.url.substr(from_.size());
        urls.push_back(request.url);
        if (beforeRequest) beforeRequest();
        return inner_.get(routed);
    }
    void disconnect() override {
        ++disconnects;
        inner_.disconnect();
    }

    // The Datum values asked for, in order.
    std::vector<std::string> dates() const {
        std::vector<std::string> result;
        for (const std::string& url : urls)
            result.push_back(url.substr(url.rfind('=') + 1));
        return result;
    }

    std::vector<std::string> urls;
    std::function<void()> beforeRequest;
    int disconnects = 0;

  private:
    HttpClient& inner_;
    std::string from_;
    std::string to_;
};

}  // namespace varo::test
