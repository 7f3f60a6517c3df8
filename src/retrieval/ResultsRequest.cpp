/*
 * Checks and normalises a results-server address a player types, builds the dated results URL and
 * the HTTP request for it, and turns a failed reply into German text for the player.
 * resultsServerAddress yields the server string that resultsUrl and resultsRequest append the
 * query path to. failureText and unreachableAdvice read the host:port back out of request.url
 * through serverAddress. plainExcerpt flattens text that came from outside to one line.
 */
#include "retrieval/ResultsRequest.h"

#include <cstdio>

#include "common/DateSerial.h"

namespace varo {

namespace {

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// Accepts printable ASCII without the blank, minus the characters that end a path (? #) or may not
// stand raw in a URL path; '%' and '@' still pass.
bool isPathCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f && c != '?' && c != '#' && c != '\\' && c != '"' &&
           c != '<' && c != '>' && c != '`' && c != '{' && c != '}' && c != '|' && c != '^';
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> resultsServerAddress(std::string_view text) {
    constexpr std::size_t kLongest = 2000;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.size() > kLongest) return std::nullopt;

    std::string scheme;
    for (const char* candidate : {"http://", "https://"})
        if (startsWithIgnoringCase(text, candidate)) scheme = candidate;
    if (scheme.empty()) return std::nullopt;
    text.remove_prefix(scheme.size());

    // Everything before the first '/' is the authority. A user name, query or fragment there is
    // refused by the host and port checks below, since '@', '?' and '#' are neither host
    // characters nor part of a port.
    const std::size_t pathStart = text.find('/');
    const std::string_view authority = text.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? "" : text.substr(pathStart);

    // The host, then an optional port.
    std::size_t hostEnd = 0;
    if (!authority.empty() && authority.front() == '[') {
        hostEnd = authority.find(']');
        // Refuses "[]" (hostEnd 1) and an unclosed bracket; inside the brackets only letters,
        // digits, '-', '.' and ':' pass.
        if (hostEnd == std::string_view::npos || hostEnd < 2) return std::nullopt;
        for (char c : authority.substr(1, hostEnd - 1))
            if (!(isHostCharacter(c) || c == ':') || c == '_') return std::nullopt;
        ++hostEnd;
    } else {
        while (hostEnd < authority.size() && isHostCharacter(authority[hostEnd]))
            ++hostEnd;
        if (hostEnd == 0) return std::nullopt;
    }
    const std::string_view rest = authority.substr(hostEnd);
    if (!rest.empty()) {
        // ":1" to ":65535" is 2 to 6 characters, so at most five digits reach the loop and port
        // cannot overflow; ":0" and ":99999" still fail the range check.
        if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return std::nullopt;
        int port = 0;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) return std::nullopt;
    }
    for (char c : path)
        if (!isPathCharacter(c)) return std::nullopt;
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    return scheme + std::string(authority) + std::string(path);
}

std::string resultsUrl(double queryDate, const std::string& server) {
    const CivilDate day = civilFromDate(queryDate);
    char datum[16];
    std::snprintf(datum, sizeof datum, "%04d%02d%02d", day.year, day.month, day.day);
    return server + "/zahlen/lotto_neu.asp?Programm=Varo&Datum=" + datum;
}

HttpRequest resultsRequest(double queryDate, const std::string& proxyHost, int proxyPort,
                           const std::string& server) {
    HttpRequest request;
    request.url = resultsUrl(queryDate, server);
    request.proxyHost = proxyHost;
    request.proxyPort = proxyPort;
    request.connectTimeoutMs = 5000;
    request.readTimeoutMs = 5000;
    request.maxRedirects = 15;
    request.headers = {{"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/5.0 (compatible)"}};
    // A results reply is a few dozen bytes.
    request.maxBodyBytes = 4096;
    return request;
}

std::string serverAddress(const std::string& url) {
    std::string::size_type start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    const std::string::size_type end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string failureText(const HttpRequest& request, const HttpReply& reply) {
    const std::string server = serverAddress(request.url);
    const std::string why = " (" + reply.error + ")";
    switch (reply.failure) {
        case HttpFailure::Connect:
            return "Keine Verbindung zu " + server + why;
        case HttpFailure::Proxy:
            return "Keine Verbindung zum Proxy " + request.proxyHost + ":" +
                   std::to_string(request.proxyPort) + why;
        case HttpFailure::Timeout:
            return "Keine Antwort von " + server + why;
        case HttpFailure::TooLarge:
            return "Antwort von " + server + " zu groß" + why;
        // Transfer errors and None share the generic message, which leaves out the empty brackets
        // when the reply carries no error text.
        case HttpFailure::Transfer:
        case HttpFailure::None:
            break;
    }
    return "Anfrage an " + server + " fehlgeschlagen" + (reply.error.empty() ? "" : why);
}

namespace {

bool isLoopback(const std::string& address) {
    return address.starts_with("localhost") || address.starts_with("127.") ||
           address.starts_with("[::1]");
}

}  // namespace

std::string unreachableAdvice(const HttpRequest& request, const HttpReply& reply) {
    if (reply.failure == HttpFailure::Proxy)
        return failureText(request, reply) +
               ".\n\nPrüfen Sie die Proxy-Einstellungen auf der Seite \"Internet-Optionen\"; "
               "ohne Proxy bleibt das Feld \"Proxy-Server\" leer.";
    // Only Connect and Proxy failures get advice; every other failure returns empty text.
    if (reply.failure != HttpFailure::Connect) return "";
    const std::string server = serverAddress(request.url);
    std::string advice =
        "Der Ergebnis-Server unter " + server + " ist nicht erreichbar (" + reply.error + ").\n\n";
    if (isLoopback(server))
        advice +=
            "Der Ergebnis-Server läuft auf diesem Rechner nicht. Starten Sie ihn mit dem "
            "Befehl varo-results-server und lesen Sie die Ziehungen dann erneut ein.";
    else
        advice +=
            "Prüfen Sie die Netzwerkverbindung und lesen Sie die Ziehungen später erneut ein.";
    return advice;
}

std::string plainExcerpt(const std::string& text, std::size_t maxBytes) {
    std::string excerpt = text.substr(0, maxBytes);
    // Bytes below 0x20 and DEL become blanks, while bytes from 0x80 up are kept: "a\nbc" with
    // maxBytes 2 gives "a ...".
    for (char& c : excerpt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > maxBytes) excerpt += "...";
    return excerpt;
}

}  // namespace varo
