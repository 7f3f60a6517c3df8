/*
 * Checks the function that answers a results request from a draw table and a given today: which
 * draw a date gets, the status and cache header of each reply, which queries and paths are
 * refused, and how a draws file is parsed or refused. Each test builds a DrawTable, either parsed
 * from export text or the generated sample, and passes it with a fixed today to answerRequest,
 * mostly through the ask helper. The export text tests also check that the served body drops the
 * last field of each line.
 */
#include "server/ResultsHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/DateSerial.h"

namespace varo::server {
namespace {

const double k14Nov2022 = dateFromCivil(2022, 11, 14);  // a Monday

// Parses the text as a draws file. A refused text records a test failure with the parser's
// message, then falls back to the sample table so the test still runs to its end.
DrawTable fileDraws(const std::string& text) {
    std::string error;
    std::optional<DrawTable> table = DrawTable::fromText(text, error);
    EXPECT_TRUE(table) << error;
    return table ? *table : DrawTable::sample();
}

// Returns the value of the first header whose name matches exactly, or an empty string when there
// is none.
std::string header(const ServerReply& reply, const std::string& name) {
    for (const auto& [key, value] : reply.headers)
        if (key == name) return value;
    return "";
}

// Sends a well-formed query for the program "Varo" with the given date to the results path.
ServerReply ask(const DrawTable& draws, const std::string& datum, double today = k14Nov2022) {
    return answerRequest(kResultsPath, {{"Programm", "Varo"}, {"Datum", datum}}, draws, today);
}

TEST(ResultsHandlerTest, AnswersTheFirstDrawWithinSixDaysOnOrAfterTheDay) {
    // Export lines as the program writes them, CR LF and LF mixed, a blank line between.
    const DrawTable draws = fileDraws(
        "06.11.2022,4,11,19,26,38,42,7,10;\r\n\r\n13.11.2022,45,1,9,2,33,8,17,0;\n"
        "20.11.2022,1,2,3,4,5,6,7,0;\n");
    // The body is only compared when it is set; failing cases leave it null.
    struct Case {
        const char* datum;
        int status;
        const char* body;
    };
    // A date is served the first draw at most six days on or after it. For example, 31.10 finds
    // 06.11, six days later, while 30.10 is seven days short and gets 500. The body keeps the
    // date, six numbers and bonus and drops the last field, so ",7,10;" becomes ",7;". A draw
    // after today (14.11) is never served, so 14.11 gets 500 even though 20.11 is in the table.
    const Case cases[] = {
        {"20221030", 500, nullptr},  // seven days before the draw
        {"20221031", 200, "06.11.2022,4,11,19,26,38,42,7;"},
        {"20221105", 200, "06.11.2022,4,11,19,26,38,42,7;"},
        {"20221106", 200, "06.11.2022,4,11,19,26,38,42,7;"},  // on the draw
        {"20221107", 200, "13.11.2022,45,1,9,2,33,8,17;"},    // between two draws
        {"20221113", 200, "13.11.2022,45,1,9,2,33,8,17;"},
        {"20221114", 500, nullptr},  // the next draw lies after today
        {"20221121", 500, nullptr},  // after today
        {"19550102", 500, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datum);
        const ServerReply reply = ask(draws, c.datum);
        EXPECT_EQ(reply.status, c.status);
        if (c.body) {
            EXPECT_EQ(reply.body, c.body);
        }
        // Every reply, failing ones included, is plain text; only the type prefix is compared so a
        // charset may follow.
        EXPECT_EQ(reply.contentType.substr(0, 10), "text/plain");
    }
}

TEST(ResultsHandlerTest, RepliesSayHowLongTheyMayBeCached) {
    const DrawTable draws = DrawTable::sample();
    // A served draw may be cached for a day, a "not yet drawn" 500 for a minute, and a malformed
    // date's 400 not at all.
    EXPECT_EQ(header(ask(draws, "20221105"), "Cache-Control"), "public, max-age=86400");
    EXPECT_EQ(header(ask(draws, "20221114"), "Cache-Control"), "public, max-age=60");
    EXPECT_EQ(header(ask(draws, "2022"), "Cache-Control"), "no-cache");
}

TEST(ResultsHandlerTest, MalformedQueriesAndOtherPaths) {
    const DrawTable draws = DrawTable::sample();
    // Each of these is a 400: a missing, foreign or repeated parameter; a date that is not eight
    // plain digits; or a date that does not exist, such as month 13, 29 February 2023 or year
    // 0000.
    const QueryParams malformed[] = {
        {},
        {{"Programm", "Varo"}},
        {{"Datum", "20221106"}},
        {{"Programm", "Other"}, {"Datum", "20221106"}},
        {{"Programm", "Varo"}, {"Datum", "2022116"}},
        {{"Programm", "Varo"}, {"Datum", "2022-11-06"}},
        {{"Programm", "Varo"}, {"Datum", "20221306"}},
        {{"Programm", "Varo"}, {"Datum", "20230229"}},
        {{"Programm", "Varo"}, {"Datum", "00001106"}},
        {{"Programm", "Varo"}, {"Datum", "+2022110"}},
        {{"Programm", "Varo"}, {"Datum", "20221106"}, {"Datum", "20221113"}},
    };
    for (const QueryParams& params : malformed) {
        EXPECT_EQ(answerRequest(kResultsPath, params, draws, k14Nov2022).status, 400)
            << params.size();
    }
    // The path must match kResultsPath exactly: a trailing slash or another character in place of
    // the dot gives 404.
    for (const char* path : {"/", "/zahlen/lotto_neu.asp/", "/zahlen/lotto_neuXasp", "/other"}) {
        EXPECT_EQ(
            answerRequest(path, {{"Programm", "Varo"}, {"Datum", "20221106"}}, draws, k14Nov2022)
                .status,
            404)
            << path;
    }
}

TEST(SampleDrawsTest, EverySundayFrom1955HasAFixedValidDrawUpToToday) {
    const DrawTable draws = DrawTable::sample();
    // The sample starts on 02.01.1955, so 26.12.1954, seven days before, has no draw, and
    // 27.12.1954, six days before, gets it.
    EXPECT_EQ(ask(draws, "19541226").status, 500);
    EXPECT_EQ(ask(draws, "19541227").body.substr(0, 11), "02.01.1955,");
    // A Sunday that is today is served, one a day later is not.
    EXPECT_EQ(ask(draws, "20221113", dateFromCivil(2022, 11, 13)).status, 200);
    EXPECT_EQ(ask(draws, "20221113", dateFromCivil(2022, 11, 12)).status, 500);

    std::set<std::array<std::uint8_t, 6>> different;
    // For each sample Sunday the draw must be the same on a second call. Its six numbers and bonus
    // must be seven distinct values within 1 to 45.
    for (double sunday = firstSampleSunday(); sunday <= k14Nov2022; sunday += 7) {
        const ServedDraw draw = sampleDraw(sunday);
        ASSERT_EQ(draw, sampleDraw(sunday));
        ASSERT_EQ(dayOfWeek(draw.date), 1);
        std::set<int> numbers(draw.numbers.begin(), draw.numbers.end());
        numbers.insert(draw.bonus);
        ASSERT_EQ(numbers.size(), 7u) << formatShortDate(sunday);
        ASSERT_GE(*numbers.begin(), 1);
        ASSERT_LE(*numbers.rbegin(), 45);
        different.insert(draw.numbers);
    }
    // The threshold makes the six-number sets differ across almost all of the Sundays.
    EXPECT_GT(different.size(), 3500u);
}

// The file is read like an import of the program: the first rejected line stops it.
TEST(DrawTableTest, AFileWithABadLineIsRefusedNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines are counted from 1 with blank lines included, so the 31.11 on the third line is
    // reported as "Zeile 3". A field of 256, a number twice, a bonus equal to a number ("07"
    // counts as 7) and lines without a bonus are refused. A date repeated with other numbers is
    // also refused, and the lines after it are counted in the message.
    const Case cases[] = {
        {"06.11.2022,4,11,19,26,38,42,7,10;\nrubbish\n", "Zeile 2: "},
        {"\n\n31.11.2022,4,11,19,26,38,42,7,10;\n", "Zeile 3: "},
        {"06.11.2022,4,11,19,26,38,46,7,10;\n", "Zeile 1: 46 liegt nicht zwischen 1 und 45"},
        {"06.11.2022,4,11,19,26,38,42,7,256;\n", "Zeile 1: das achte Feld"},
        {"06.11.2022,4,11,19,26,38,4,7,10;\n", "Zeile 1: die 4 steht zweimal"},
        {"06.11.2022,4,11,19,07,38,42,7,10;\n", "Zeile 1: die Zusatzzahl 7 steht auch"},
        {"09.10.2022,4,11,19,26,38,7,0;\n",
         "Zeile 1: ohne Zusatzzahl, die das Programm beim Aktualisieren braucht"},
        {"2022-11-06;4;11;19;26;38;42\n",
         "Zeile 1: ohne Zusatzzahl, die das Programm beim Aktualisieren braucht"},
        {"06.11.2022,4,11,19,26,38,42,7,0;\n06.11.2022,1,2,3,4,5,6,7,0;\nx\n",
         "Zeile 2: der 06.11.2022 steht schon in Zeile 1, mit anderen Zahlen (and 1 more lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(DrawTable::fromText(c.text, error));
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
    // A spreadsheet's CSV is served as it is.
    std::string error;
    // A header line and semicolon-separated ISO dates are accepted too, and a line without the
    // last field is served with its bonus.
    const std::optional<DrawTable> csv =
        DrawTable::fromText("Datum;Z1;Z2;Z3;Z4;Z5;Z6;ZZ\n2022-11-06;4;11;19;26;38;42;7\n", error);
    ASSERT_TRUE(csv) << error;
    const std::optional<ServedDraw> served = csv->find(dateFromCivil(2022, 11, 1), k14Nov2022);
    ASSERT_TRUE(served);
    EXPECT_EQ(drawBody(*served), "06.11.2022,4,11,19,26,38,42,7;");
}

}  // namespace
}  // namespace varo::server
