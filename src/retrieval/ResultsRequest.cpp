#include "retrieval/ResultsRequest.h"

#include <cstdio>

#include "common/DateSerial.h"

namespace varo {

std::string resultsUrl(double queryDate) {
    const CivilDate day = civilFromDate(queryDate);
    char datum[16];
    std::snprintf(datum, sizeof datum, "%04d%02d%02d", day.year, day.month, day.day);
    return std::string(kResultsServer) + "/zahlen/lotto_neu.asp?Programm=Varo&Datum=" + datum;
}

HttpRequest resultsRequest(double queryDate, const std::string& proxyHost, int proxyPort) {
    HttpRequest request;
    request.url = resultsUrl(queryDate);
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
    for (char& c : excerpt)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > maxBytes) excerpt += "...";
    return excerpt;
}

}  // namespace varo
