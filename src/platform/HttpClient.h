#pragma once

#include <cstddef>
#include <optional>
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

// Why a request ended without a complete reply.
enum class HttpFailure {
    None,
    Connect,   // the server could not be reached (refused, unknown name, unreachable)
    Proxy,     // the proxy could not be reached
    Timeout,   // no reply, or no more of it, within the timeouts
    TooLarge,  // the body was larger than the request allows
    Transfer,  // anything else: the connection broke, the reply was no HTTP
};

struct HttpReply {
    // True for a reply with a 2xx status whose body arrived whole.
    bool ok = false;
    // The status code and reason text of the last reply; 0 and empty when none came.
    int statusCode = 0;
    std::string reason;
    // The body of a successful reply; empty for a failed request.
    std::string body;
    // Why a request failed without a usable reply, and the reason in German words
    // ("Verbindung abgelehnt").
    HttpFailure failure = HttpFailure::None;
    std::string error;
};

// An HTTP client that keeps its connection and its cookies between requests. A request
// runs while its caller polls, so that a caller on the window's thread can keep handling
// the window's events between two polls and abandon the request at any moment.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // Starts one GET, following redirects; a request still running is abandoned first.
    virtual void start(const HttpRequest& request) = 0;

    // Lets the running request go on for at most waitMs milliseconds. Returns its reply as
    // soon as it has ended, nothing while it is still under way. Never throws for network
    // failures: they come back as a reply that is not ok.
    virtual std::optional<HttpReply> poll(int waitMs) = 0;

    // Abandons the running request at once; its connection is closed.
    virtual void cancel() = 0;

    // Closes the kept connection; the next request opens a new one. Cookies stay.
    virtual void disconnect() = 0;

    // One GET from start to end, for callers that may wait.
    HttpReply get(const HttpRequest& request) {
        start(request);
        for (;;)
            if (std::optional<HttpReply> reply = poll(1000)) return std::move(*reply);
    }
};

}  // namespace varo
