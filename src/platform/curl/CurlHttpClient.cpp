#include "platform/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>

namespace varo {
namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    std::string reason;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (transfer->body.size() + n > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer->body.append(data, n);
    return n;
}

// Keeps the reason text of the last status line ("HTTP/1.1 404 Not Found"): after
// redirects the last reply is the one that counts.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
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

CurlHttpClient::CurlHttpClient() {
    initialiseCurlOnce();
    CURLSH* share = curl_share_init();
    if (share) curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    share_ = share;
}

CurlHttpClient::~CurlHttpClient() {
    disconnect();
    if (share_) curl_share_cleanup(static_cast<CURLSH*>(share_));
}

void CurlHttpClient::disconnect() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
    handle_ = nullptr;
}

HttpReply CurlHttpClient::get(const HttpRequest& request) {
    HttpReply reply;
    if (!handle_) {
        handle_ = curl_easy_init();
        if (!handle_) {
            reply.error = "libcurl konnte nicht gestartet werden";
            return reply;
        }
        CURL* fresh = static_cast<CURL*>(handle_);
        if (share_) curl_easy_setopt(fresh, CURLOPT_SHARE, static_cast<CURLSH*>(share_));
        // The in-memory cookie engine: cookies are accepted and sent back, never stored.
        curl_easy_setopt(fresh, CURLOPT_COOKIEFILE, "");
    }
    CURL* curl = static_cast<CURL*>(handle_);

    Transfer transfer;
    transfer.maxBodyBytes = request.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        if (name == "User-Agent") continue;  // set below, so libcurl sends no second one
        const std::string line = name + ": " + value;
        headers = curl_slist_append(headers, line.c_str());
    }
    const auto userAgent =
        std::find_if(request.headers.begin(), request.headers.end(),
                     [](const auto& header) { return header.first == "User-Agent"; });

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // An empty proxy also keeps libcurl from taking one from http_proxy.
    curl_easy_setopt(curl, CURLOPT_PROXY, request.proxyHost.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(request.proxyPort));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    // libcurl has no read timeout: a transfer that stalls below one byte a second for the
    // read timeout ends, and the whole request is bounded by both timeouts together.
    const long stallSeconds = std::max(1L, (static_cast<long>(request.readTimeoutMs) + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.connectTimeoutMs) + request.readTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT,
                     userAgent == request.headers.end() ? nullptr : userAgent->second.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);

    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    // The handle outlives these; it must not point at them afterwards.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
    curl_slist_free_all(headers);

    if (transfer.tooLarge) {
        reply.error = "Antwort größer als " + std::to_string(request.maxBodyBytes) + " Bytes";
        return reply;
    }
    if (result != CURLE_OK && code == 0) {
        reply.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        return reply;
    }
    reply.statusCode = static_cast<int>(code);
    reply.reason = transfer.reason;
    if (result != CURLE_OK) {
        // A status arrived, but the body broke off: the request failed all the same.
        reply.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        return reply;
    }
    reply.ok = code >= 200 && code <= 299;
    if (reply.ok) reply.body = std::move(transfer.body);
    return reply;
}

}  // namespace varo
