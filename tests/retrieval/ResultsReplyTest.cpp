/*
 * Tests turning a results server's reply into a draw, choosing the day a draw is stored under, and
 * building and explaining the request. A reply is a first field, six numbers and a bonus number,
 * separated by commas and ended by a semicolon. parseResultsReply accepts it only if all seven
 * numbers are distinct and in 1..45. A first field in DD.MM.YYYY form gives the draw date and must
 * be a real day; any other first field is ignored. The request helpers build the address asked
 * for, check configured addresses, and turn failed replies and outside text into one-line
 * messages.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "common/DateSerial.h"
#include "retrieval/ResultsReply.h"
#include "retrieval/ResultsRequest.h"

namespace varo {
namespace {

const double k06Nov2022 = dateFromCivil(2022, 11, 6);

TEST(ResultsReplyTest, ReadsTheSixNumbersTheBonusNumberAndTheDateInTheOrderSent) {
    struct Case {
        const char* body;
        std::array<std::uint8_t, 6> numbers;
        std::uint8_t bonus;
        std::optional<double> date;
    };
    // Blanks around the date are trimmed, and anything after the semicolon, such as CRLF, is
    // ignored.
    const Case cases[] = {
        {"x,4,11,19,26,38,42,7;", {4, 11, 19, 26, 38, 42}, 7, std::nullopt},
        {"06.11.2022,45,1,9,2,33,8,17;\r\n", {45, 1, 9, 2, 33, 8}, 17, k06Nov2022},
        {" 06.11.2022 ,45,1,9,2,33,8,17;", {45, 1, 9, 2, 33, 8}, 17, k06Nov2022},
        // A first field that is no date says nothing: "6.11.2022", "2022-11-06".
        {"6.11.2022,45,1,9,2,33,8,17;", {45, 1, 9, 2, 33, 8}, 17, std::nullopt},
        {"2022-11-06,45,1,9,2,33,8,17;", {45, 1, 9, 2, 33, 8}, 17, std::nullopt},
        // Blanks and a sign before a value are part of the usual conversion; the rest after
        // the semicolon is ignored.
        {",  4,+11,19,26,38,42, 7;rest,1,2", {4, 11, 19, 26, 38, 42}, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto draw = parseResultsReply(c.body);
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->numbers, c.numbers);
        EXPECT_EQ(draw->bonus, c.bonus);
        EXPECT_EQ(draw->date, c.date);
    }
}

TEST(ResultsReplyTest, RefusesWhatIsNoDraw) {
    for (const char* body : {
             "",
             "x,4,11,19,26,38,42,7",     // no semicolon
             "x4;",                      // nothing but the first field
             "x,4,11,19,26,38;",         // too few numbers
             "x,4,11,19,26,38,42,7,8;",  // the bonus field holds "7,8"
             "x,4,11,,26,38,42,7;",      // an empty value
             "x,4,11,1 9,26,38,42,7;",   // a blank inside
             "x,4,11,19,26,38,42,7 ;",   // a trailing blank
             "x,0,11,19,26,38,42,7;",    // outside 1..45
             "x,4,11,19,26,38,46,7;",
             "x,4,11,19,26,38,42,-7;",
             "x,4,11,19,26,38,42,263;",  // its low byte would be 7
             "x,4,11,19,26,38,42,99999999999;",
             "x,5,5,5,5,5,5,5;",                // the same number six times
             "x,4,11,19,26,38,4,7;",            // two equal numbers
             "x,4,11,19,26,38,42,42;",          // the bonus number among the six
             "31.02.2022,4,11,19,26,38,42,7;",  // a date that is no day
             "00.11.2022,4,11,19,26,38,42,7;",
         }) {
        SCOPED_TRACE(body);
        // Each body fails one rule, so parsing must return an empty optional rather than a partly
        // filled draw.
        EXPECT_FALSE(parseResultsReply(body));
    }
}

TEST(ResultsReplyTest, ADrawIsStoredUnderItsOwnDateWithinTheWeeksDays) {
    const double week = dateFromCivil(2022, 11, 7);  // a Monday: a rebuild started that day
    const double today = dateFromCivil(2022, 11, 21);
    struct Case {
        std::optional<double> date;
        std::optional<double> stored;
    };
    // A draw is kept under its own date if that falls between the Sunday before the Monday and the
    // following Sunday, week - 1 to week + 6. A draw with no date goes under the Monday.
    const Case cases[] = {
        {std::nullopt, week},
        {week - 1, week - 1},  // the Sunday draw the request for the day before found
        {week, week},
        {week + 6, week + 6},
        {week - 2, std::nullopt},  // another week's draw
        {week + 7, std::nullopt},
        {dateFromCivil(1970, 1, 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date ? formatShortDate(*c.date) : "none");
        FetchedDraw draw;
        draw.date = c.date;
        EXPECT_EQ(storedDrawDate(draw, week, today), c.stored);
    }
    // A draw dated after today has not taken place.
    FetchedDraw future;
    future.date = today + 1;
    // today + 1 lies within the week that starts at today - 2, yet it is refused because it is
    // after today.
    EXPECT_EQ(storedDrawDate(future, today - 2, today), std::nullopt);
}

TEST(ResultsRequestTest, AFailureSaysWhyAndWhichAddressWasAsked) {
    // With no proxy host the messages name the server from the fixed request address. Each failure
    // kind picks its own wording and appends the client's error text in parentheses.
    HttpRequest request = resultsRequest(k06Nov2022, "", 80);
    struct Case {
        HttpFailure failure;
        const char* error;
        const char* text;
    };
    const Case cases[] = {
        {HttpFailure::Connect, "Verbindung abgelehnt",
         "Keine Verbindung zu localhost:8045 (Verbindung abgelehnt)"},
        {HttpFailure::Timeout, "Zeitüberschreitung",
         "Keine Antwort von localhost:8045 (Zeitüberschreitung)"},
        {HttpFailure::TooLarge, "mehr als 4096 Bytes",
         "Antwort von localhost:8045 zu groß (mehr als 4096 Bytes)"},
        {HttpFailure::Transfer, "Verbindung unterbrochen",
         "Anfrage an localhost:8045 fehlgeschlagen (Verbindung unterbrochen)"},
    };
    for (const Case& c : cases) {
        HttpReply reply;
        reply.failure = c.failure;
        reply.error = c.error;
        EXPECT_EQ(failureText(request, reply), c.text);
    }
    request.proxyHost = "proxy.local";
    request.proxyPort = 3128;
    HttpReply proxy;
    proxy.failure = HttpFailure::Proxy;
    proxy.error = "Rechnername unbekannt";
    // For a proxy failure the message names the proxy's host and port instead of the server.
    EXPECT_EQ(failureText(request, proxy),
              "Keine Verbindung zum Proxy proxy.local:3128 (Rechnername unbekannt)");
    EXPECT_NE(unreachableAdvice(request, proxy).find("Proxy-Einstellungen"), std::string::npos);

    HttpReply refused;
    refused.failure = HttpFailure::Connect;
    refused.error = "Verbindung abgelehnt";
    // A refused connection earns advice that points to the results server program, and a timeout
    // earns none.
    EXPECT_NE(unreachableAdvice(request, refused).find("varo-results-server"), std::string::npos);
    HttpReply timeout;
    timeout.failure = HttpFailure::Timeout;
    EXPECT_EQ(unreachableAdvice(request, timeout), "");

    // serverAddress keeps only host and port, with the brackets of an IPv6 host.
    EXPECT_EQ(serverAddress("https://results.example:8443/zahlen?x=1"), "results.example:8443");
    EXPECT_EQ(serverAddress("http://[::1]:8045"), "[::1]:8045");
}

TEST(ResultsRequestTest, TextFromOutsideIsCutToOneLine) {
    EXPECT_EQ(plainExcerpt("<b>x</b>", 40), "<b>x</b>");
    // CR, LF, tab and DEL each become one blank, so CRLF turns into two blanks; markup stays as it
    // is.
    EXPECT_EQ(plainExcerpt("a\r\nb\tc\x7f", 40), "a  b c ");
    // A 50-character text is cut to 40 characters and then gets three dots.
    EXPECT_EQ(plainExcerpt(std::string(50, 'x'), 40), std::string(40, 'x') + "...");
}

TEST(ResultsRequestTest, AsksTheFixedServerForTheDayWithTheProgramsHeaders) {
    const HttpRequest request = resultsRequest(dateFromCivil(2022, 11, 5), "proxy.local", 3128);
    // The date goes into the address as YYYYMMDD.
    EXPECT_EQ(request.url,
              "http://localhost:8045/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221105");
    // The last eight characters check that month and day are zero-padded for an early date.
    EXPECT_EQ(resultsUrl(dateFromCivil(1962, 10, 20)).substr(request.url.size() - 8), "19621020");
    EXPECT_EQ(request.proxyHost, "proxy.local");
    EXPECT_EQ(request.proxyPort, 3128);
    EXPECT_EQ(request.connectTimeoutMs, 5000);
    EXPECT_EQ(request.readTimeoutMs, 5000);
    EXPECT_EQ(request.maxRedirects, 15);
    EXPECT_EQ(request.headers,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/5.0 (compatible)"}}));
}

TEST(ResultsRequestTest, AServerAddressIsHttpOrHttpsWithAHost) {
    // Accepted addresses lose surrounding blanks and a trailing slash, and the scheme is
    // lowercased while the host keeps its case.
    const std::pair<const char*, const char*> accepted[] = {
        {"http://localhost:8045", "http://localhost:8045"},
        {"  HTTPS://Ergebnisse.Verein.example/varo/  ", "https://Ergebnisse.Verein.example/varo"},
        {"http://192.168.0.7", "http://192.168.0.7"},
        {"http://[::1]:8045", "http://[::1]:8045"},
        {"https://server:65535/", "https://server:65535"},
    };
    for (const auto& [text, address] : accepted)
        EXPECT_EQ(resultsServerAddress(text), std::optional<std::string>(address)) << text;
    // These are refused: no scheme, another scheme, an empty host, port 0, a port above 65535 or
    // with a letter, user info, blanks, a query or fragment, and an unclosed IPv6 bracket.
    for (const char* text :
         {"", "localhost:8045", "ftp://localhost", "http://", "http:///pfad", "http://:8045",
          "http://host:0", "http://host:65536", "http://host:80x", "http://user:pw@host",
          "http://host/a b", "http://host/?Datum=1", "http://host/#x", "file:///etc/passwd",
          "javascript:alert(1)", "http://ho st", "http://[::1"}) {
        EXPECT_EQ(resultsServerAddress(text), std::nullopt) << text;
    }
    // An overlong host is refused as a whole.
    EXPECT_EQ(resultsServerAddress("http://" + std::string(3000, 'a')), std::nullopt);
    // A configured base address gets the same path and query appended.
    EXPECT_EQ(resultsUrl(dateFromCivil(2022, 11, 5), "https://verein.example/varo"),
              "https://verein.example/varo/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221105");
}

}  // namespace
}  // namespace varo
