#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

namespace varo::test {

// Answers every request with the same reply and records the addresses asked for; the hook
// runs while a request is under way, as the user's doings do during a real one.
class ScriptedHttp : public HttpClient {
  public:
    HttpReply get(const HttpRequest& request) override {
        urls.push_back(request.url);
        if (duringRequest) duringRequest();
        return reply;
    }
    void disconnect() override {}

    static HttpReply draw() { return {true, 200, "OK", "x,4,11,19,26,38,42,7;", ""}; }

    HttpReply reply = draw();
    std::function<void()> duringRequest;
    std::vector<std::string> urls;
};

}  // namespace varo::test
