#pragma once

#include "platform/HttpClient.h"

namespace varo {

// HTTP through libcurl. One easy handle serves every request, so consecutive requests to
// the same server share one kept-alive connection; the cookies live as long as the client.
class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpReply get(const HttpRequest& request) override;
    void disconnect() override;

  private:
    void* share_ = nullptr;   // CURLSH*: the cookies, kept across disconnects
    void* handle_ = nullptr;  // CURL*: created on first use after a disconnect
};

}  // namespace varo
