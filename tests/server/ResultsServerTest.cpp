/*
 * Runs the results server over real HTTP, first in process and then as its own program. The
 * fixture starts a ResultsServer on a free loopback port with the sample draws, a today fixed at
 * 14.11.2022, and a log sink that appends lines under a mutex. Requests go through the program's
 * curl client and through httplib, which can send POSTs and large headers. The program tests fork
 * and exec the server binary, capture its stderr in a temporary folder, talk to it over HTTP and
 * stop it with SIGTERM, expecting a clean exit.
 */
#include "server/ResultsServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include "common/DateSerial.h"
#include "platform/curl/CurlHttpClient.h"

#include "retrieval/RoutingClient.h"
#include "server/ServerOptions.h"
#include "support/TempDir.h"

namespace varo::server {
namespace {

using namespace std::chrono_literals;

const double k14Nov2022 = dateFromCivil(2022, 11, 14);

class ResultsServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Port 0 lets the system choose a free port; server.port() reports the one it chose.
        ASSERT_TRUE(server.start("127.0.0.1", 0, error)) << error;
    }
    HttpReply get(const std::string& target) {
        HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(server.port()) + target;
        return client.get(request);
    }

    // The log sink is called from the server's threads, so the text is copied under the same
    // mutex.
    std::string logText() {
        const std::lock_guard<std::mutex> lock(logMutex);
        return log;
    }

    DrawTable draws = DrawTable::sample();
    std::mutex logMutex;
    std::string log;
    // Declared after draws, logMutex and log because its constructor takes the table and its sink
    // uses the log. Members are destroyed in reverse order, so the server goes before them.
    ResultsServer server{draws, [] { return k14Nov2022; },
                         [this](const std::string& line) {
                             const std::lock_guard<std::mutex> lock(logMutex);
                             log += line + "\n";
                         }};
    CurlHttpClient client;
};

TEST_F(ResultsServerTest, AnswersOverHttpWithCachingHeadersAndALogLine) {
    httplib::Client raw("127.0.0.1", server.port());
    // 12.11 is served the 13.11 draw, one day later, with a cache time of a day.
    const auto ok = raw.Get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221112");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body.substr(0, 11), "13.11.2022,");
    EXPECT_EQ(ok->get_header_value("Cache-Control"), "public, max-age=86400");
    EXPECT_EQ(ok->get_header_value("Content-Type").substr(0, 10), "text/plain");

    // The next draw after 19.11 would fall after today, so the reply is a 500 cached for a minute.
    const auto later = raw.Get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221119");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->status, 500);
    EXPECT_EQ(later->get_header_value("Cache-Control"), "public, max-age=60");

    EXPECT_EQ(get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=2022111").statusCode, 400);
    EXPECT_EQ(get("/index.html").statusCode, 404);
    // The curl client and httplib must get the same body for the same query.
    EXPECT_EQ(get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221112").body, ok->body);

    // Only GET is answered; a POST to the results path gets 405.
    const auto post = raw.Post("/zahlen/lotto_neu.asp", "x", "text/plain");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);

    // The line is written once the reply is out: wait for it.
    const std::string line =
        "127.0.0.1 \"GET /zahlen/lotto_neu.asp?Programm=Varo&Datum=20221112\" 200 " +
        std::to_string(ok->body.size()) + "\n";
    // Polls for about one second. A log line is the client address, the quoted request line, the
    // status and the body length.
    for (int i = 0; i < 100 && logText().find(line) == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(logText().find(line), std::string::npos) << logText();
}

TEST_F(ResultsServerTest, OversizedRequestsAreRefused) {
    // A 9000-character target is refused with 414 and a 20000-byte header with 431. A 5000-byte
    // POST body still gets the 405 of any POST.
    const HttpReply longTarget =
        get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=" + std::string(9000, '1'));
    EXPECT_EQ(longTarget.statusCode, 414);

    httplib::Client raw("127.0.0.1", server.port());
    const auto header = raw.Get("/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221112",
                                {{"X-Padding", std::string(20000, 'x')}});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->status, 431);
    const auto body = raw.Post("/zahlen/lotto_neu.asp", std::string(5000, 'x'), "text/plain");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->status, 405);
}

TEST(ServerOptionsTest, ReadsTheOptionsAndRefusesTheRest) {
    std::string error;
    const auto defaults = parseServerOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->port, 8045);
    EXPECT_EQ(defaults->bind, "127.0.0.1");
    EXPECT_FALSE(defaults->today);

    const auto set = parseServerOptions(
        {"--port", "9000", "--bind", "0.0.0.0", "--today", "2022-11-14", "--draws", "f.txt"},
        error);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->port, 9000);
    EXPECT_EQ(set->bind, "0.0.0.0");
    EXPECT_EQ(set->today, k14Nov2022);
    EXPECT_EQ(set->drawsFile, "f.txt");

    // Each of these fails and sets error: a missing value, a non-numeric port, a port above 65535,
    // a date not written as YYYY-MM-DD, a day that does not exist, and an unknown option.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--port"},
                                               {"--port", "x"},
                                               {"--port", "70000"},
                                               {"--today", "14.11.2022"},
                                               {"--today", "2022-02-30"},
                                               {"--verbose"}}) {
        EXPECT_FALSE(parseServerOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(serverUsage().find("not\nreal results"), std::string::npos);
}

// The server program itself: started, asked and stopped like a service.
class ServerProgramTest : public ::testing::Test {
  protected:
    // Runs the program with the arguments, its stderr into a file; returns its pid.
    pid_t start(std::vector<std::string> args) {
        // The child redirects stderr and replaces itself with the server binary. It leaves with
        // _exit: code 126 when stderr cannot be opened, 127 when execv fails. Either way the
        // parent's exit handlers and test state never run in the child.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string errPath = folder.path() + "stderr.txt";
            if (!std::freopen(errPath.c_str(), "w", stderr)) ::_exit(126);
            // The binary's path becomes argv[0]. The strings in args outlive the pointers in argv
            // because the child keeps them until execv.
            args.insert(args.begin(), VARO_RESULTS_SERVER);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }
    std::string errors() const {
        if (!folder.exists("stderr.txt")) return "";
        const auto bytes = folder.readFile("stderr.txt");
        return std::string(bytes.begin(), bytes.end());
    }
    int waitExit(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A process ended by a signal counts as -1, so an exit code of 0 after SIGTERM means the
        // program handled the signal itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempDir folder;
};

TEST_F(ServerProgramTest, ServesAnExportFileAndEndsCleanlyOnSigterm) {
    {
        std::ofstream out(folder.path() + "draws.txt", std::ios::binary);
        out << "06.11.2022,4,11,19,26,38,42,7,10;\r\n13.11.2022,45,1,9,2,33,8,17,0;\r\n";
    }
    // The port is only free when it is checked; another process could take it before the server
    // binds.
    const int port = test::unusedPort();
    const pid_t pid = start({"--port", std::to_string(port), "--today", "2022-11-14", "--draws",
                             folder.path() + "draws.txt"});
    CurlHttpClient client;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) +
                  "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221107";
    HttpReply reply;
    // A status of 0 means no connection yet, so the request is retried every 10 ms for up to about
    // three seconds while the program starts.
    for (int i = 0; i < 300 && reply.statusCode == 0; ++i) {
        reply = client.get(request);
        if (reply.statusCode == 0) std::this_thread::sleep_for(10ms);
    }
    // Closes the client's connection before the server is signalled.
    client.disconnect();
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.body, "13.11.2022,45,1,9,2,33,8,17;");

    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    const std::string log = errors();
    EXPECT_NE(log.find("serving 2 draws from"), std::string::npos) << log;
    // 28 is the length of the body "13.11.2022,45,1,9,2,33,8,17;".
    EXPECT_NE(log.find("\"GET /zahlen/lotto_neu.asp?Programm=Varo&Datum=20221107\" 200 28"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
}

TEST_F(ServerProgramTest, ABadDrawsFileStopsTheStart) {
    {
        std::ofstream out(folder.path() + "draws.txt", std::ios::binary);
        // The second line has only seven fields, so the start fails with exit code 1. The message
        // names the file and the line.
        out << "06.11.2022,4,11,19,26,38,42,7,10;\n13.11.2022,45,1,9,2,33,8;\n";
    }
    const pid_t pid = start(
        {"--port", std::to_string(test::unusedPort()), "--draws", folder.path() + "draws.txt"});
    EXPECT_EQ(waitExit(pid), 1);
    EXPECT_NE(errors().find("draws.txt: Zeile 2: 7 statt 9 Spalten"), std::string::npos)
        << errors();
}

TEST_F(ServerProgramTest, TheSampleHistoryIsAnnouncedAsGenerated) {
    const pid_t pid = start({"--port", std::to_string(test::unusedPort())});
    // Waits up to about three seconds for "listening" on stderr before the signal, so the start-up
    // messages are written.
    for (int i = 0; i < 300 && errors().find("listening") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
    EXPECT_NE(errors().find("SAMPLE draws generated from the date, not real results"),
              std::string::npos)
        << errors();
}

}  // namespace
}  // namespace varo::server
