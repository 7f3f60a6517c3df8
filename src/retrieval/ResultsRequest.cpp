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

HttpReply fetchWeek(HttpClient& client, double week, const std::string& proxyHost, int proxyPort) {
    HttpReply reply = client.get(resultsRequest(week - 1, proxyHost, proxyPort));
    if (reply.ok) return reply;
    return client.get(resultsRequest(week, proxyHost, proxyPort));
}

}  // namespace varo
