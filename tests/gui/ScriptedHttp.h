#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/ImmediateHttpClient.h"

namespace varo::test {

// Answers every request with the same reply and records the addresses asked for; the hook
// runs while a request is under way, as the user's doings do during a real one.
class ScriptedHttp : public ImmediateHttpClient {
  public:
    HttpReply answer(const HttpRequest& request) override {
        urls.push_back(request.url);
        if (duringRequest) duringRequest();
        return reply;
    }
    static HttpReply draw() { return status(200, "OK", "x,4,11,19,26,38,42,7;"); }
    static HttpReply status(int code, const std::string& reason, const std::string& body = "") {
        HttpReply reply;
        reply.ok = code >= 200 && code <= 299;
        reply.statusCode = code;
        reply.reason = reason;
        reply.body = body;
        return reply;
    }

    HttpReply reply = draw();
    std::function<void()> duringRequest;
    std::vector<std::string> urls;
};

}  // namespace varo::test
