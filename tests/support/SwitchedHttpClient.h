#pragma once

#include <optional>

#include "platform/HttpClient.h"

namespace varo::test {

// The form's client in tests: it hands every call to the client a test has plugged in, so a
// test can change the server under a form that is already running. Nothing plugged in is a
// network that reaches no server.
class SwitchedHttpClient : public HttpClient {
  public:
    HttpClient* target = nullptr;

    void start(const HttpRequest& request) override {
        started_ = target;
        if (started_) started_->start(request);
    }
    std::optional<HttpReply> poll(int waitMs) override {
        if (started_) return started_->poll(waitMs);
        HttpReply none;
        none.failure = HttpFailure::Connect;
        none.error = "kein Netz";
        return none;
    }
    void cancel() override {
        if (started_) started_->cancel();
    }
    void disconnect() override {
        if (target) target->disconnect();
    }

  private:
    HttpClient* started_ = nullptr;
};

}  // namespace varo::test
