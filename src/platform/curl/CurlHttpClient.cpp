/*
 * Runs HTTP GET requests on libcurl's multi interface, one request at a time and one easy handle
 * reused across requests. start records the request in a Transfer, applies settings only when they
 * differ from the last ones, and adds the handle to the multi handle. poll drives libcurl until
 * the caller's wait runs out or collect finds the transfer done, and then finish turns libcurl's
 * result, the status and the body gathered by onBody and onHeader into an HttpReply. detach must
 * run before the Transfer is freed, because the handle's callbacks and error buffer point into it.
 * Cookies sit in a share handle that outlives every easy handle.
 */
#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string_view>

namespace varo {
namespace {

// curl_global_init is not safe to run from two threads at once; call_once makes every client
// constructed afterwards skip it.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Why the operating system refused a connection, in the user's words.
std::string connectReason(long osError) {
    // An osError of 0, or any code not listed, falls to the general text.
    switch (osError) {
        case ECONNREFUSED:
            return "Verbindung abgelehnt";
        case ENETUNREACH:
            return "Netzwerk nicht erreichbar";
        case EHOSTUNREACH:
            return "Rechner nicht erreichbar";
        case ETIMEDOUT:
            return "Zeitüberschreitung beim Verbindungsaufbau";
        default:
            return "Verbindungsaufbau fehlgeschlagen";
    }
}

}  // namespace

// The easy handle points at the running request's transfer until the request ends.
struct CurlHttpClient::Transfer {
    // A copy of the request, so finish can still read maxBodyBytes and proxyHost after the
    // caller's request is gone.
    HttpRequest request;
    std::string body;
    bool tooLarge = false;
    std::string reason;
    // Sized as libcurl requires for CURLOPT_ERRORBUFFER; starting zeroed lets finish tell whether
    // libcurl wrote a message.
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// With maxBodyBytes 1000, 900 bytes received and a 200-byte chunk, 1100 exceeds the limit and
// nothing of the chunk is kept; reaching exactly 1000 is still allowed.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (transfer->body.size() + n > transfer->request.maxBodyBytes) {
        transfer->tooLarge = true;
        // A count other than n makes libcurl stop; finish checks tooLarge first so this shows as
        // too large, not as a transfer error.
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, n);
    return n;
}

// Keeps the reason text of the last status line ("HTTP/1.1 404 Not Found"): after
// redirects the last reply is the one that counts.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    // For "HTTP/1.1 404 Not Found\r\n" the line ends after "Found", the first blank is at 8, the
    // second at 12, and the reason becomes "Not Found"; a status line with no second blank leaves
    // the reason empty.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        transfer->reason.clear();
        const std::size_t codeStart = line.find(' ');
        if (codeStart != std::string_view::npos) {
            const std::size_t reasonStart = line.find(' ', codeStart + 1);
            if (reasonStart != std::string_view::npos)
                transfer->reason = std::string(line.substr(reasonStart + 1));
        }
    }
    return n;
}

}  // namespace

// If curl_share_init fails, share_ stays null and each new easy handle keeps its own cookies, lost
// at the next disconnect.
CurlHttpClient::CurlHttpClient() {
    initialiseCurlOnce();
    CURLSH* share = curl_share_init();
    if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    share_ = share;
}

// The easy handle is freed by disconnect before the share handle, since libcurl will not clean up
// a share still attached to a handle.
CurlHttpClient::~CurlHttpClient() {
    disconnect();
    if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

// Freeing the easy handle before its header list keeps the handle from pointing at freed memory,
// and the multi handle goes last because it holds the kept connections.
void CurlHttpClient::disconnect() {
    detach();
    // The multi handle holds the kept connections: they close with it.
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    handle_ = nullptr;
    // A new handle starts without options, so the next configure must set every one again.
    configured_.reset();
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = nullptr;
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

// Unlike disconnect, keeps the easy handle, its settings and the multi handle for the next
// request.
void CurlHttpClient::cancel() {
    detach();
}

void CurlHttpClient::detach() {
    if (!transfer_) return;
    // A request that start could not set up only has its Transfer, which is dropped.
    if (!handle_ || !multi_) {
        transfer_.reset();
        return;
    }
    CURL* curl = static_cast<CURL*>(handle_);
    // Taking a handle off in the middle of a transfer closes its connection.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), curl);
    // The handle outlives the transfer; it must not point at it afterwards.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    transfer_.reset();
}

// Any running request is dropped first, so the handle never has two transfers at once.
void CurlHttpClient::start(const HttpRequest& request) {
    detach();
    if (!multi_) multi_ = curl_multi_init();
    if (!handle_) {
        handle_ = curl_easy_init();
        if (handle_) {
            CURL* fresh = static_cast<CURL*>(handle_);
            if (share_) curl_easy_setopt(fresh, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
            // The in-memory cookie engine: cookies are accepted and sent back, never stored.
            curl_easy_setopt(fresh, CURLOPT_COOKIEFILE, "");
            // These options are set once per easy handle and stay for all its requests; only
            // configure's settings and the per-transfer pointers change between requests.
            curl_easy_setopt(fresh, CURLOPT_HTTPGET, 1L);
            // Redirects are held to the same two protocols as the first address.
            curl_easy_setopt(fresh, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(fresh, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            // Keeps libcurl from using signals for its timeouts, which would disturb the rest of
            // the program.
            curl_easy_setopt(fresh, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(fresh, CURLOPT_WRITEFUNCTION, onBody);
            curl_easy_setopt(fresh, CURLOPT_HEADERFUNCTION, onHeader);
            configured_.reset();
        }
    }
    transfer_ = std::make_unique<Transfer>();
    transfer_->request = request;
    // The Transfer is kept even so: poll sees it without a handle and returns the failure once.
    if (!multi_ || !handle_) return;  // poll reports it
    CURL* curl = static_cast<CURL*>(handle_);
    Transfer& transfer = *transfer_;

    // Settings come before the address and the Transfer pointers; the latter change on every
    // request, the settings only when they differ.
    configure(request);
    curl_easy_setopt(curl, CURLOPT_URL, transfer.request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.errorText);

    // On failure the handle is freed and handle_ cleared, so poll reports it and the next start
    // builds a fresh handle.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), curl) != CURLM_OK) {
        transfer.errorText[0] = '\0';
        handle_ = nullptr;  // poll reports it; the handle is given up with the transfer
        curl_easy_cleanup(curl);
    }
}

void CurlHttpClient::configure(const HttpRequest& request) {
    Settings settings{request.proxyHost,     request.proxyPort,    request.connectTimeoutMs,
                      request.readTimeoutMs, request.maxRedirects, request.headers};
    // Easy-handle options persist between requests, so identical settings need nothing set again.
    if (configured_ == settings) return;
    CURL* curl = static_cast<CURL*>(handle_);
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : settings.headers) {
        // libcurl's CURLOPT_USERAGENT sends its own User-Agent line; passing the header in the
        // list too would send it twice.
        if (name == "User-Agent") continue;  // set below, so libcurl sends no second one
        const std::string line = name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    const auto userAgent =
        std::find_if(settings.headers.begin(), settings.headers.end(),
                     [](const auto& header) { return header.first == "User-Agent"; });

    // An empty proxy also keeps libcurl from taking one from http_proxy.
    curl_easy_setopt(curl, CURLOPT_PROXY, settings.proxyHost.c_str());
    // A request without a proxy passes port 0.
    curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(settings.proxyPort));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutMs));
    // libcurl has no read timeout: a transfer that stalls below one byte a second for the
    // read timeout ends, and the whole request is bounded by both timeouts together.
    const long stallSeconds =
        std::max(1L, (static_cast<long>(settings.readTimeoutMs) + 999) / 1000);
    // With readTimeoutMs 2500 the stall time is (2500 + 999) / 1000 = 3 seconds; 0 still gives at
    // least 1 second.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    // With a 5000 ms connect timeout and a 10000 ms read timeout the whole request may take 15000
    // ms; if both are 0, libcurl sets no overall limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(settings.connectTimeoutMs) + settings.readTimeoutMs);
    // With maxRedirects 0 a 3xx reply is not followed and comes back as a reply that is not ok.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, settings.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl copies the strings it is given; the header list it only points to.
    curl_easy_setopt(curl, CURLOPT_USERAGENT,
                     userAgent == settings.headers.end() ? nullptr : userAgent->second.c_str());
    // The old list is freed only after the handle points to the new one.
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
    headers_ = headers;
    configured_ = std::move(settings);
}

std::optional<HttpReply> CurlHttpClient::poll(int waitMs) {
    // Without a running request, each poll answers at once with a failure.
    if (!transfer_) {
        HttpReply reply;
        reply.failure = HttpFailure::Transfer;
        reply.error = "keine Anfrage gestellt";
        return reply;
    }
    // The Transfer is dropped here, so this failure is reported once and a second poll says no
    // request is running.
    if (!multi_ || !handle_) {
        transfer_.reset();
        HttpReply reply;
        reply.failure = HttpFailure::Transfer;
        reply.error = "libcurl konnte nicht gestartet werden";
        return reply;
    }
    using Steady = std::chrono::steady_clock;
    // A negative wait counts as zero: libcurl is driven once and, if the transfer is not done,
    // poll returns nothing.
    const Steady::time_point end = Steady::now() + std::chrono::milliseconds(std::max(0, waitMs));
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        int running = 0;
        curl_multi_perform(multi, &running);
        // Checked before the wait, so a transfer finished by this perform is returned without
        // waiting.
        if (std::optional<HttpReply> reply = collect()) return reply;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
        if (left <= 0) return std::nullopt;
        // Returns at the first activity on the connection or libcurl's own next deadline.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(left), nullptr);
    }
}

std::optional<HttpReply> CurlHttpClient::collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        // Messages for other handles are read and skipped.
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle_) {
            HttpReply reply = finish(message->data.result);
            // detach comes after finish, which still reads the handle and the Transfer.
            detach();
            return reply;
        }
    }
    return std::nullopt;
}

HttpReply CurlHttpClient::finish(int resultCode) {
    const auto result = static_cast<CURLcode>(resultCode);
    CURL* curl = static_cast<CURL*>(handle_);
    Transfer& transfer = *transfer_;
    HttpReply reply;
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    const std::string detail =
        transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);

    if (transfer.tooLarge) {
        reply.failure = HttpFailure::TooLarge;
        reply.error = "mehr als " + std::to_string(transfer.request.maxBodyBytes) + " Bytes";
        return reply;
    }
    // Status 0 with an error means no status line ever arrived, so the failure lies in the
    // connection rather than in a reply.
    if (result != CURLE_OK && code == 0) {
        // With a proxy set, the only connection libcurl makes is to the proxy, so a refused
        // connection is the proxy's.
        const bool viaProxy = !transfer.request.proxyHost.empty();
        long osError = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
        switch (result) {
            case CURLE_COULDNT_CONNECT:
                reply.failure = viaProxy ? HttpFailure::Proxy : HttpFailure::Connect;
                reply.error = connectReason(osError);
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
                reply.failure = HttpFailure::Connect;
                reply.error = "Rechnername unbekannt";
                break;
            case CURLE_COULDNT_RESOLVE_PROXY:
                reply.failure = HttpFailure::Proxy;
                reply.error = "Rechnername unbekannt";
                break;
            case CURLE_OPERATION_TIMEDOUT:
                reply.failure = HttpFailure::Timeout;
                reply.error = "Zeitüberschreitung";
                break;
            case CURLE_GOT_NOTHING:
                reply.failure = HttpFailure::Transfer;
                reply.error = "Verbindung ohne Antwort geschlossen";
                break;
            case CURLE_RECV_ERROR:
            case CURLE_SEND_ERROR:
                reply.failure = HttpFailure::Transfer;
                reply.error = "Verbindung unterbrochen";
                break;
            case CURLE_WEIRD_SERVER_REPLY:
                reply.failure = HttpFailure::Transfer;
                reply.error = "keine gültige HTTP-Antwort";
                break;
            case CURLE_URL_MALFORMAT:
            case CURLE_UNSUPPORTED_PROTOCOL:
                reply.failure = HttpFailure::Transfer;
                reply.error = "ungültige Adresse";
                break;
            default:
                reply.failure = HttpFailure::Transfer;
                reply.error = "Übertragungsfehler: " + detail;
                break;
        }
        return reply;
    }
    // Reached with a status in hand, whether or not the body finished.
    reply.statusCode = static_cast<int>(code);
    reply.reason = transfer.reason;
    if (result != CURLE_OK) {
        // A status arrived, but the body broke off: the request failed all the same.
        reply.failure =
            result == CURLE_OPERATION_TIMEDOUT ? HttpFailure::Timeout : HttpFailure::Transfer;
        reply.error = result == CURLE_OPERATION_TIMEDOUT ? "Zeitüberschreitung"
                                                         : "Antwort unvollständig: " + detail;
        return reply;
    }
    // A 404 gives ok false, statusCode 404 and the reason from onHeader, but no body: only 2xx
    // replies pass the body on.
    reply.ok = code >= 200 && code <= 299;
    if (reply.ok) reply.body = std::move(transfer.body);
    return reply;
}

}  // namespace varo
