#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"
#include "support/FreePort.h"

namespace varo::test {

// Sends the program's requests for its fixed server address to a test server instead, and
// keeps every address asked for. beforeRequest runs as each request starts.
class RoutingClient : public HttpClient {
  public:
    RoutingClient(HttpClient& inner, std::string from, std::string to)
        : inner_(inner), from_(std::move(from)), to_(std::move(to)) {}

    void start(const HttpRequest& request) override {
        HttpRequest routed = request;
        if (routed.url.starts_with(from_)) routed.url = to_ + routed.url.substr(from_.size());
        urls.push_back(request.url);
        if (beforeRequest) beforeRequest();
        inner_.start(routed);
    }
    std::optional<HttpReply> poll(int waitMs) override { return inner_.poll(waitMs); }
    void cancel() override {
        ++cancels;
        inner_.cancel();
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
    int cancels = 0;

  private:
    HttpClient& inner_;
    std::string from_;
    std::string to_;
};

}  // namespace varo::test
