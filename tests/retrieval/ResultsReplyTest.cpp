#include <gtest/gtest.h>

#include "common/DateSerial.h"
#include "retrieval/ResultsReply.h"
#include "retrieval/ResultsRequest.h"

namespace varo {
namespace {

TEST(ResultsReplyTest, ReadsTheSixNumbersAndTheBonusNumberInTheOrderSent) {
    struct Case {
        const char* body;
        FetchedDraw draw;
    };
    const Case cases[] = {
        {"x,4,11,19,26,38,42,7;", {{4, 11, 19, 26, 38, 42}, 7}},
        {"06.11.2022,45,1,9,2,33,8,17;\r\n", {{45, 1, 9, 2, 33, 8}, 17}},
        // Blanks and a sign before a value are part of the usual conversion; the rest after
        // the semicolon is ignored.
        {",  4,+11,19,26,38,42, 7;rest,1,2", {{4, 11, 19, 26, 38, 42}, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto draw = parseResultsReply(c.body);
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->numbers, c.draw.numbers);
        EXPECT_EQ(draw->bonus, c.draw.bonus);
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
         }) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(parseResultsReply(body));
    }
}

TEST(ResultsRequestTest, AsksTheFixedServerForTheDayWithTheProgramsHeaders) {
    const HttpRequest request = resultsRequest(dateFromCivil(2022, 11, 5), "proxy.local", 3128);
    EXPECT_EQ(request.url,
              "http://localhost:8045/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221105");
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

}  // namespace
}  // namespace varo
