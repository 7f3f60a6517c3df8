#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace varo {

struct HttpRequest {
    std::string url;
    std::string proxyHost;  // empty: no proxy, whatever the environment says
    int proxyPort = 0;
    int connectTimeoutMs = 5000;
    // The longest wait for more of the reply.
    int readTimeoutMs = 5000;
    int maxRedirects = 15;
    std::vector<std::pair<std::string, std::string>> headers;
    // A larger body is not kept: the request counts as failed.
    std::size_t maxBodyBytes = 4096;
};

struct HttpReply {
    // True for a reply with a 2xx status whose body arrived whole.
    bool ok = false;
    // The status code and reason text of the last reply; 0 and empty when none came.
    int statusCode = 0;
    std::string reason;
    // The body of a successful reply; empty for a failed request.
    std::string body;
    // Why a request without a status failed (no connection, timeout, body too large).
    std::string error;
};

// An HTTP client that keeps its connection and its cookies between requests.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // One GET, following redirects. Never throws for network failures: they come back
    // as a reply that is not ok.
    virtual HttpReply get(const HttpRequest& request) = 0;

    // Closes the kept connection; the next request opens a new one. Cookies stay.
    virtual void disconnect() = 0;
};

}  // namespace varo
