#pragma once

#include <string>

#include "platform/HttpClient.h"

namespace varo {

// The results server the weekly update asks.
inline constexpr const char* kResultsServer = "http://localhost:8045";

// The address asking for the draw of the week around the date:
// <server>/zahlen/lotto_neu.asp?Programm=Varo&Datum=yyyymmdd.
std::string resultsUrl(double queryDate);

// The request for that address, with the proxy (no proxy for an empty host), the timeouts,
// the redirect rules and the headers the results server is asked with.
HttpRequest resultsRequest(double queryDate, const std::string& proxyHost, int proxyPort);

// Asks for the week W: first with the day before W, and when that fails for any reason
// once more with W itself. Returns the last reply.
HttpReply fetchWeek(HttpClient& client, double week, const std::string& proxyHost, int proxyPort);

}  // namespace varo
