#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/HttpClient.h"

namespace varo {

// HTTP through libcurl's multi interface: a request makes progress only while it is polled,
// and never holds the caller longer than the poll asks. One easy handle serves every request,
// so consecutive requests to the same server share one kept-alive connection; the cookies
// live as long as the client.
class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void start(const HttpRequest& request) override;
    std::optional<HttpReply> poll(int waitMs) override;
    void cancel() override;
    void disconnect() override;

    // What one request collects while it runs.
    struct Transfer;

  private:
    // The reply of the running request once libcurl has finished it.
    std::optional<HttpReply> collect();
    HttpReply finish(int result);
    // Takes the running request off the multi handle and forgets it.
    void detach();
    // Gives the handle the request's settings; those of the request before are kept.
    void configure(const HttpRequest& request);

    // A request's settings besides its address: a run of requests mostly shares them.
    struct Settings {
        std::string proxyHost;
        int proxyPort = 0;
        int connectTimeoutMs = 0;
        int readTimeoutMs = 0;
        int maxRedirects = 0;
        std::vector<std::pair<std::string, std::string>> headers;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    std::optional<Settings> configured_;  // what the handle is set to; none for a new handle
    void* headers_ = nullptr;             // curl_slist*: the configured headers

    void* share_ = nullptr;               // CURLSH*: the cookies, kept across disconnects
    void* multi_ = nullptr;               // CURLM*: the kept connections; created on first use
    void* handle_ = nullptr;              // CURL*: created on first use after a disconnect
    std::unique_ptr<Transfer> transfer_;  // the running request, if any
};

}  // namespace varo
