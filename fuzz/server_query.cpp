// The results server: a request line's path and query through the request handling, against
// the built-in sample draws and against a draws file given after the first line.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "common/DateSerial.h"
#include "retrieval/ResultsReply.h"
#include "server/DrawTable.h"
#include "server/ResultsHandler.h"

namespace {

using namespace varo;
using namespace varo::server;

// A fixed day serial serves as today for every request and every find below, so the results do not
// depend on the clock.
constexpr double kToday = 46366.0;  // 10.12.2026

// Gives 0 to 15 for a hex digit of either case and -1 for anything else; decoded uses the -1 to
// keep a malformed escape as literal text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX and '+' decoded, as the HTTP layer hands the values over.
std::string decoded(std::string_view s) {
    std::string out;
    // Example: "a%41+b" becomes "aA b", while a "%4" at the end stays "%4" because it needs two
    // characters after the '%'.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            // Skips the two hex digits; the loop's own increment then steps past the second one.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits on '&', then each pair at its first '='. Empty pairs are skipped, so "a=1&&b" gives a and
// b, and a pair without '=' gets an empty value.
QueryParams queryParams(std::string_view query) {
    QueryParams params;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        if (!pair.empty()) {
            params.emplace(decoded(pair.substr(0, eq)), eq == std::string_view::npos
                                                            ? std::string()
                                                            : decoded(pair.substr(eq + 1)));
        }
        // A trailing '&' leaves an empty query after the prefix is removed, so "a=1&" ends here on
        // the next test.
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return params;
}

// Whatever the status, a reply must carry Cache-Control; only a 200 body has to read as a draw.
void checkReply(const ServerReply& reply) {
    FUZZ_CHECK(reply.status == 200 || reply.status == 400 || reply.status == 404 ||
               reply.status == 500);
    bool cacheControl = false;
    for (const auto& [name, value] : reply.headers)
        cacheControl = cacheControl || name == "Cache-Control";
    FUZZ_CHECK(cacheControl);
    if (reply.status != 200) return;
    // What the server sends, the program reads.
    FUZZ_CHECK(parseResultsReply(reply.body).has_value());
}

// A found draw falls in the seven days that start at day, never after today, and its served body
// reads back.
void checkFind(const DrawTable& table, double day, double today) {
    const std::optional<ServedDraw> draw = table.find(day, today);
    if (!draw) return;
    FUZZ_CHECK(draw->date >= day && draw->date <= day + 6 && draw->date <= today);
    FUZZ_CHECK(parseResultsReply(drawBody(*draw)).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line is the request target, and the rest after its newline is the draws file text;
    // with no newline the draws file is empty.
    const std::size_t lineEnd = input.find('\n');
    const std::string_view target = input.substr(0, lineEnd);
    const std::string_view drawsFile =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    // The path is decoded as well; a target without '?' has no parameters.
    const std::size_t question = target.find('?');
    const std::string path = decoded(target.substr(0, question));
    const QueryParams params = question == std::string_view::npos
                                   ? QueryParams()
                                   : queryParams(target.substr(question + 1));

    // The built-in sample is asked first, so every input exercises the handler even when its draws
    // file fails to read.
    const DrawTable sample = DrawTable::sample();
    checkReply(answerRequest(path, params, sample, kToday));

    std::string error;
    const std::optional<DrawTable> table = DrawTable::fromText(drawsFile, error);
    // Exactly one holds: a table with no error text, or no table with an error message.
    FUZZ_CHECK(table.has_value() != !error.empty());
    if (!table) return 0;
    checkReply(answerRequest(path, params, *table, kToday));

    // Days a query can name: any calendar day, most of them near today.
    fuzz::FuzzInput in(data, size);
    // These bytes come from the start of the same data, so they overlap the request line. A set
    // flag picks any day in the calendar range; otherwise the day is counted back from kToday.
    for (int i = 0; i < 4; ++i) {
        const double day = in.flag() ? kFirstCalendarSerial +
                                           in.u32() % static_cast<std::uint32_t>(
                                                          kEndCalendarSerial - kFirstCalendarSerial)
                                     : kToday - in.u16();
        checkFind(*table, day, kToday);
        // Both tables are asked about the same day.
        checkFind(sample, day, kToday);
    }
    return 0;
}
