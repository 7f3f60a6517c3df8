#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/DrawTable.h"

namespace varo::server {

// The one address the server answers.
inline constexpr const char* kResultsPath = "/zahlen/lotto_neu.asp";

struct ServerReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // besides the content type
    std::string contentType = "text/plain; charset=utf-8";
};

// The decoded query parameters of a request, as the HTTP layer hands them over.
using QueryParams = std::multimap<std::string, std::string>;

// The reply to GET path?params: 200 with "dd.mm.yyyy,n1,n2,n3,n4,n5,n6,z;" for the first
// draw on or after Datum (yyyymmdd) and at most six days after it; 500 when there is no
// such draw (every day after today among them); 400 for a malformed query; 404 for any
// other path. Every reply says how long it may be cached.
ServerReply answerRequest(const std::string& path, const QueryParams& params,
                          const DrawTable& draws, double today);

// The body of a 200 reply.
std::string drawBody(const ServedDraw& draw);

// The reply to a request the HTTP layer refused before any handler (too long, bad syntax,
// wrong method), for the status it chose.
ServerReply errorReply(int status);

}  // namespace varo::server
