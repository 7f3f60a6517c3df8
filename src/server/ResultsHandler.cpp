#include "server/ResultsHandler.h"

#include <optional>

#include "common/DateSerial.h"

namespace varo::server {
namespace {

// A past draw does not change: caches may keep it for a day. A missing draw may arrive any
// minute, so "no draw yet" is kept for a minute at most.
constexpr const char* kCacheDraw = "public, max-age=86400";
constexpr const char* kCacheNoDraw = "public, max-age=60";
constexpr const char* kCacheError = "no-cache";

ServerReply reply(int status, std::string body, const char* cacheControl) {
    ServerReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Cache-Control", cacheControl);
    return r;
}

// The single value of a parameter; nothing when it is missing or given twice.
std::optional<std::string> single(const QueryParams& params, const std::string& name) {
    if (params.count(name) != 1) return std::nullopt;
    return params.find(name)->second;
}

// "yyyymmdd" of a real calendar day.
std::optional<double> parseQueryDate(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(4, 2));
    const int day = std::stoi(text.substr(6, 2));
    return calendarDate(year, month, day);
}

}  // namespace

std::string drawBody(const ServedDraw& draw) {
    std::string body = formatShortDate(draw.date);
    for (std::uint8_t n : draw.numbers)
        body += "," + std::to_string(n);
    body += "," + std::to_string(draw.bonus) + ";";
    return body;
}

ServerReply errorReply(int status) {
    switch (status) {
        case 404:
            return reply(404, "Not found\n", kCacheError);
        case 400:
            return reply(400, "Bad request\n", kCacheError);
        default:
            return reply(status, "Error " + std::to_string(status) + "\n", kCacheError);
    }
}

ServerReply answerRequest(const std::string& path, const QueryParams& params,
                          const DrawTable& draws, double today) {
    if (path != kResultsPath) return errorReply(404);

    const std::optional<std::string> program = single(params, "Programm");
    const std::optional<std::string> datum = single(params, "Datum");
    const std::optional<double> day = datum ? parseQueryDate(*datum) : std::nullopt;
    if (program != "Varo" || !day)
        return reply(400, "Expected Programm=Varo&Datum=yyyymmdd\n", kCacheError);

    const std::optional<ServedDraw> draw = draws.find(*day, today);
    if (!draw) return reply(500, "No draw for this date\n", kCacheNoDraw);
    return reply(200, drawBody(*draw), kCacheDraw);
}

}  // namespace varo::server
