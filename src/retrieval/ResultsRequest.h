#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/HttpClient.h"

namespace varo {

// The results server the weekly update asks unless the player names another.
inline constexpr const char* kResultsServer = "http://localhost:8045";

// A results server's address as a player may give it: "http://" or "https://", a host (a
// name, an IPv4 address or an IPv6 address in brackets), an optional port from 1 to 65535
// and an optional path, and nothing else: no user name, query or blanks inside. Blanks
// around it and a trailing "/" are dropped, the scheme is written in small letters. Nothing
// for anything else.
std::optional<std::string> resultsServerAddress(std::string_view text);

// What the field of the address says about an address it refuses.
inline constexpr const char* kServerAddressHint =
    "Bitte http:// oder https:// mit einem Rechnernamen angeben, etwa http://localhost:8045";

// The address asking the server for the draw of the week around the date:
// <server>/zahlen/lotto_neu.asp?Programm=Varo&Datum=yyyymmdd.
std::string resultsUrl(double queryDate, const std::string& server = kResultsServer);

// The request for that address, with the proxy (no proxy for an empty host), the timeouts,
// the redirect rules and the headers the results server is asked with.
HttpRequest resultsRequest(double queryDate, const std::string& proxyHost, int proxyPort,
                           const std::string& server = kResultsServer);

// "host:port" of an address ("localhost:8045" for "http://localhost:8045/zahlen/...").
std::string serverAddress(const std::string& url);

// Why a request brought no usable reply, in German, with the address that was asked
// ("Keine Verbindung zu localhost:8045 (Verbindung abgelehnt)").
std::string failureText(const HttpRequest& request, const HttpReply& reply);

// What the player can do about a server or proxy that could not be reached at all; empty for
// any other failure.
std::string unreachableAdvice(const HttpRequest& request, const HttpReply& reply);

// At most maxBytes of a text from outside as one line: control characters become blanks, and
// a longer text ends in "...".
std::string plainExcerpt(const std::string& text, std::size_t maxBytes);

}  // namespace varo
