// The results server program under load, straight and behind the nginx cache, always on
// 127.0.0.1. Short runs: the full measurement is scripts/load-test.sh.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "common/DateSerial.h"
#include "load/ChildProcess.h"
#include "load/LoadClient.h"
#include "support/FreePort.h"
#include "support/TempDir.h"

namespace varo::load {
namespace {

using namespace std::chrono_literals;

const double kToday = dateFromCivil(2022, 11, 14);  // a Monday
const double kFirstDraw = dateFromCivil(1962, 10, 14);
const std::string kTodayText = "2022-11-14";
#ifdef __SANITIZE_ADDRESS__
constexpr long kMemoryLimitKb = 256 * 1024;  // AddressSanitizer's shadow memory and quarantine
#else
constexpr long kMemoryLimitKb = 64 * 1024;
#endif

std::string target(const std::string& datum) {
    return "/zahlen/lotto_neu.asp?Programm=Varo&Datum=" + datum;
}

class LoadTest : public ::testing::Test {
  protected:
    // Starts the server program on a free port with the draws of an export file, or the
    // sample draws.
    void startServer(bool withFile) {
        std::vector<std::string> args = {VARO_RESULTS_SERVER, "--port", "0", "--today", kTodayText};
        if (withFile) {
            std::ofstream(folder.path() + "Zahlen.txt", std::ios::binary)
                << exportText(kFirstDraw, kToday);
            std::string error;
            draws = *DrawTable::fromText(readWholeFile(folder.path() + "Zahlen.txt"), error);
            args.insert(args.end(), {"--draws", folder.path() + "Zahlen.txt"});
        } else {
            draws = DrawTable::sample();
        }
        server.reset();
        std::remove(serverLog().c_str());  // never read the port of a server before
        server = std::make_unique<ChildProcess>(args, serverLog());
        const std::optional<int> listening = waitForListeningPort(*server, serverLog());
        ASSERT_TRUE(listening) << readWholeFile(serverLog());
        port = *listening;
    }

    std::string serverLog() const { return folder.path() + "server.log"; }

    // How many times the server logged a request for the target.
    std::size_t serverRequests(const std::string& requestTarget) const {
        const std::string needle = "\"GET " + requestTarget + "\" ";
        const std::string log = readWholeFile(serverLog());
        std::size_t count = 0;
        for (std::size_t at = log.find(needle); at != std::string::npos;
             at = log.find(needle, at + 1))
            ++count;
        return count;
    }

    void expectNoFailures(const LoadResult& result, const std::string& what) {
        EXPECT_EQ(result.failed, 0u) << what;
        for (const std::string& failure : result.failures)
            ADD_FAILURE() << what << ": " << failure;
        std::cout << "[ load     ] " << what << ": " << result.sent << " requests in "
                  << result.seconds << " s, " << static_cast<long>(result.perSecond())
                  << " requests/s, slowest " << result.slowestMs << " ms\n";
    }

    void expectServerMemoryBounded() {
        const std::optional<long> peak = peakResidentKb(server->pid());
        ASSERT_TRUE(peak);
        EXPECT_LT(*peak, kMemoryLimitKb);
        std::cout << "[ load     ] server peak memory " << *peak << " KiB\n";
    }

    test::TempDir folder;
    DrawTable draws = DrawTable::sample();
    std::unique_ptr<ChildProcess> server;
    int port = -1;
};

TEST_F(LoadTest, EveryReplyUnderLoadIsTheOneItsRequestMustGet) {
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "export file" : "sample draws");
        startServer(withFile);
        const std::vector<LoadRequest> requests =
            makeRequestMix(draws, kToday, withFile ? kFirstDraw : firstSampleSunday(), 3000, 7);
        expectNoFailures(runLoad(port, requests, 6, kToday),
                         withFile ? "export file, 6 connections" : "sample, 6 connections");
        expectServerMemoryBounded();
        EXPECT_TRUE(server->running());
        EXPECT_EQ(server->stop(SIGTERM), 0);
    }
}

TEST_F(LoadTest, MalformedAndOversizedRequestsLeaveTheServerServing) {
    startServer(false);
    const std::string good = "GET " + target("20221112") + " HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        // 0: any refusal, or the connection closed without a reply; -1: any reply at all
        int status;
        int waitSeconds = 5;
    };
    const Case cases[] = {
        {"long target", "GET " + target(std::string(20000, '1')) + " HTTP/1.1\r\n\r\n", 414},
        {"long header", "GET / HTTP/1.1\r\nX-Pad: " + std::string(20000, 'x') + "\r\n\r\n", 431},
        {"huge body announced",
         "POST " + target("20221112") + " HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\nxx", 405},
        {"endless chunks",
         "GET " + target("20221112") +
             " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffff\r\nxx",
         -1, 2},
        {"binary junk", std::string("\x00\x01\xff\xfe\r\n\r\n", 8), 0, 1},
        {"no target", "GET\r\n\r\n", 0},
        {"half a request", "GET /zahlen/lotto", 0, 1},
        {"a thousand headers",
         [] {
             std::string text = "GET / HTTP/1.1\r\n";
             for (int i = 0; i < 1000; ++i)
                 text += "X-" + std::to_string(i) + ": y\r\n";
             return text + "\r\n";
         }(),
         0},
        {"only line ends", std::string(10000, '\n'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reply;
        const int status = rawExchange(port, c.bytes, &reply, c.waitSeconds);
        if (c.status > 0) {
            EXPECT_EQ(status, c.status) << reply.substr(0, 200);
        } else if (c.status == 0) {
            EXPECT_TRUE(status == 0 || (status >= 400 && status < 500)) << reply.substr(0, 200);
        }
        ASSERT_TRUE(server->running());
        EXPECT_EQ(rawExchange(port, good), 200);
    }
    EXPECT_EQ(server->stop(SIGTERM), 0);
}

TEST_F(LoadTest, SlowClientsDoNotHoldOthersUp) {
    startServer(false);
    // More connections trickling a byte a second than the server has threads at the start.
    constexpr int kSlowClients = 24;
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.push_back(connectLoopback(port, 5));
        ASSERT_GE(slow.back(), 0);
    }
    const std::string request = "GET " + target("20221112") + " HTTP/1.1\r\nHost: x\r\n\r\n";
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        for (std::size_t i = 0; !done && i < request.size(); ++i) {
            for (int fd : slow)
                ::send(fd, request.data() + i, 1, MSG_NOSIGNAL);
            for (int tick = 0; tick < 100 && !done; ++tick)
                std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(1500ms);  // every slow connection has been taken on
    const std::vector<LoadRequest> requests =
        makeRequestMix(draws, kToday, firstSampleSunday(), 2000, 11);
    const LoadResult result = runLoad(port, requests, 2, kToday, 3);
    done = true;
    trickle.join();
    for (int fd : slow)
        ::close(fd);
    expectNoFailures(result, "2 connections beside 24 slow ones");
    EXPECT_LT(result.slowestMs, 1000.0);
    EXPECT_TRUE(server->running());
    expectServerMemoryBounded();
    EXPECT_EQ(server->stop(SIGTERM), 0);
}

TEST_F(LoadTest, PlayersConnectingAtTheSameMomentAreAnsweredWithoutDelay) {
    startServer(false);
    // Each connection opens at the start: more at once than a short listen backlog holds.
    const std::vector<LoadRequest> requests =
        makeRequestMix(draws, kToday, firstSampleSunday(), 64 * 4, 3);
    const LoadResult result = runLoad(port, requests, 64, kToday, 5);
    expectNoFailures(result, "64 connections opened at once");
    // A lost connection is retried after a second.
    EXPECT_LT(result.slowestMs, 900.0);
    EXPECT_EQ(server->stop(SIGTERM), 0);
}

TEST_F(LoadTest, ASecondServerOnABusyPortDoesNotStart) {
    startServer(false);
    ChildProcess second({VARO_RESULTS_SERVER, "--port", std::to_string(port)},
                        folder.path() + "second.log");
    for (int i = 0; i < 500 && second.running(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(second.stop(SIGTERM), 1);
    EXPECT_NE(readWholeFile(folder.path() + "second.log").find("cannot listen on"),
              std::string::npos);
}

// nginx with the project's proxy rules in front of the server, on loopback ports.
TEST_F(LoadTest, TheCacheAnswersRepeatedRequestsWithoutTheServer) {
    const std::string nginx = findNginx();
    if (nginx.empty()) GTEST_SKIP() << "nginx is not installed (Debian package nginx-light)";
    startServer(true);

    // Run as root, nginx's workers drop to an unprivileged user: they must reach the folder.
    ::chmod(folder.path().c_str(), 0755);
    const std::string dir = folder.path() + "nginx";
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    const int proxyPort = test::unusedPort();
    const std::string deploy = VARO_DEPLOY_DIR;
    std::ofstream(dir + "/nginx.conf")
        << fillTemplate(readWholeFile(deploy + "/nginx/test/nginx.conf.in"),
                        {{"DIR", dir},
                         {"PORT", std::to_string(proxyPort)},
                         {"SERVER_PORT", std::to_string(port)},
                         {"PROXY_CONF", deploy + "/nginx/varo-results-proxy.conf"}});
    ChildProcess proxy({nginx, "-p", dir + "/", "-c", dir + "/nginx.conf", "-g", "daemon off;"},
                       dir + "/stderr.log");
    ASSERT_TRUE(waitForPort(proxy, proxyPort))
        << readWholeFile(dir + "/stderr.log") << readWholeFile(dir + "/error.log");

    // A draw (cached for a day), "no draw yet" (a minute) and a refusal (never cached).
    const std::string draw = target("20221107"), none = target("20221115"),
                      refused = target("2022111");
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(rawExchange(proxyPort, "GET " + draw + " HTTP/1.1\r\nHost: x\r\n\r\n"), 200);
        EXPECT_EQ(rawExchange(proxyPort, "GET " + none + " HTTP/1.1\r\nHost: x\r\n\r\n"), 500);
        EXPECT_EQ(rawExchange(proxyPort, "GET " + refused + " HTTP/1.1\r\nHost: x\r\n\r\n"), 400);
    }
    // Methods and sizes nginx refuses never reach the server.
    std::string reply;
    EXPECT_EQ(rawExchange(proxyPort, "POST " + draw + " HTTP/1.1\r\nHost: x\r\n\r\n", &reply), 405);
    EXPECT_NE(reply.find("Allow: GET, HEAD"), std::string::npos) << reply;
    EXPECT_EQ(rawExchange(proxyPort,
                          "GET " + target(std::string(5000, '1')) + " HTTP/1.1\r\nHost: x\r\n\r\n"),
              414);

    // The server writes its log line after the reply: give the last one a moment.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(serverRequests(draw), 1u);
    EXPECT_EQ(serverRequests(none), 1u);
    EXPECT_EQ(serverRequests(refused), 30u);
    const std::string log = readWholeFile(serverLog());
    EXPECT_EQ(log.find("POST"), std::string::npos) << log;

    // The whole mix through the cache, twice: every reply still the right one.
    const std::vector<LoadRequest> requests = makeRequestMix(draws, kToday, kFirstDraw, 3000, 5);
    expectNoFailures(runLoad(proxyPort, requests, 6, kToday), "through nginx, cache filling");
    expectNoFailures(runLoad(proxyPort, requests, 6, kToday), "through nginx, cache full");
    expectServerMemoryBounded();

    EXPECT_EQ(proxy.stop(SIGTERM), 0);
    EXPECT_EQ(server->stop(SIGTERM), 0);
}

}  // namespace
}  // namespace varo::load
