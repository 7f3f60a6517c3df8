#pragma once

#include <optional>
#include <utility>

#include "platform/HttpClient.h"

namespace varo::test {

// A client whose reply is there as soon as the request starts: fakes say what they answer in
// answer(), which runs inside start().
class ImmediateHttpClient : public HttpClient {
  public:
    virtual HttpReply answer(const HttpRequest& request) = 0;

    void start(const HttpRequest& request) override { pending_ = answer(request); }
    std::optional<HttpReply> poll(int) override {
        if (!pending_) {
            HttpReply none;
            none.failure = HttpFailure::Transfer;
            none.error = "keine Anfrage gestellt";
            return none;
        }
        return std::exchange(pending_, std::nullopt);
    }
    void cancel() override { pending_.reset(); }
    void disconnect() override {}

  private:
    std::optional<HttpReply> pending_;
};

}  // namespace varo::test
