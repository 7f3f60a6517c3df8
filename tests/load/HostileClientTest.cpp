// The results server program against clients that mean it harm or behave oddly: floods,
// a thousand slow connections, pipelining, half-closed connections, forged log lines. All
// on loopback, each bounded in time. Every figure is printed ("[ hostile  ]") so that a run
// shows the margins, not only pass or fail. VARO_SERVER_UNDER_TEST may name another build
// of the server to measure it the same way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "load/ChildProcess.h"
#include "load/LoadClient.h"
#include "support/TempDir.h"

namespace varo::load {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kDraw = "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221107";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string get(const std::string& target, const std::string& more = "") {
    return "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + more + "\r\n";
}

std::size_t openDescriptors(pid_t pid) {
    std::size_t count = 0;
    if (DIR* dir = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* entry = ::readdir(dir))
            count += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// Sends the bytes on the socket; false once the server has closed it.
bool sendAll(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads replies from the socket until `count` complete ones are in (each with its
// Content-Length) or the time is up; the bodies in order.
std::vector<std::string> readReplies(int fd, std::size_t count) {
    std::vector<std::string> bodies;
    std::string buffer;
    char chunk[4096];
    while (bodies.size() < count) {
        const std::size_t end = buffer.find("\r\n\r\n");
        const std::size_t length = buffer.find("Content-Length: ");
        if (end != std::string::npos && length != std::string::npos && length < end) {
            const std::size_t size = std::stoul(buffer.substr(length + 16));
            if (buffer.size() >= end + 4 + size) {
                bodies.push_back(buffer.substr(end + 4, size));
                buffer.erase(0, end + 4 + size);
                continue;
            }
        }
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    return bodies;
}

class HostileClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A thousand connections need a thousand descriptors here too.
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }

    void SetUp() override {
        const char* other = std::getenv("VARO_SERVER_UNDER_TEST");
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{other && *other ? other : VARO_RESULTS_SERVER, "--port", "0",
                                     "--today", "2022-11-14"},
            log());
        const std::optional<int> listening = waitForListeningPort(*server, log());
        ASSERT_TRUE(listening) << readWholeFile(log());
        port = *listening;
        // Warm: the first replies allocate what every later one reuses.
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(rawExchange(port, get(kDraw)), 200);
        idleKb = residentKb(server->pid()).value_or(0);
    }

    std::string log() const { return folder.path() + "server.log"; }

    // How long a fresh connection waits for the reply to one request, in ms; a reply that
    // does not come counts as 10 s.
    double timedRequest() {
        const auto start = Clock::now();
        return rawExchange(port, get(kDraw), nullptr, 10) == 200 ? msSince(start) : 10000.0;
    }

    test::TempDir folder;
    std::unique_ptr<ChildProcess> server;
    int port = -1;
    long idleKb = 0;
};

// Clients that send without end: endless header lines, or one endless request line. Each
// sends as fast as it can, on a new connection whenever the server cuts one off.
TEST_F(HostileClientTest, FloodsAreCutOffAndTheirMemoryGivenBack) {
    struct Flood {
        const char* name;
        std::string start;
        std::string repeat;
    };
    const Flood floods[] = {
        {"header lines", "GET / HTTP/1.1\r\nHost: x\r\n", "X-Flood: yyyyyyyyyyyyyyyyyyyy\r\n"},
        {"request line", "GET /", std::string(1024, 'a')},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.name);
        std::atomic<bool> done{false};
        std::atomic<long> peakKb{0};
        std::atomic<long> sentKb{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < 4; ++c)
            clients.emplace_back([&] {
                std::string block;
                while (block.size() < 64 * 1024)
                    block += flood.repeat;
                while (!done) {
                    const int fd = connectLoopback(port, 1);
                    if (fd < 0) continue;
                    bool open = sendAll(fd, flood.start);
                    while (open && !done) {
                        open = sendAll(fd, block);
                        if (open) sentKb += static_cast<long>(block.size() / 1024);
                    }
                    ::close(fd);
                }
            });
        const auto start = Clock::now();
        while (msSince(start) < 3000) {
            peakKb = std::max(peakKb.load(), residentKb(server->pid()).value_or(0));
            std::this_thread::sleep_for(20ms);
        }
        done = true;
        for (std::thread& client : clients)
            client.join();
        std::this_thread::sleep_for(500ms);  // the last connections are closed
        const long afterKb = residentKb(server->pid()).value_or(0);
        std::cout << "[ hostile  ] flood of " << flood.name << ": " << sentKb / 1024
                  << " MiB sent in 3 s; server memory idle " << idleKb << " KiB, highest " << peakKb
                  << " KiB, after " << afterKb << " KiB\n";
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer holds freed memory in quarantine: its figures say nothing here.
        EXPECT_LT(peakKb, 64 * 1024);
        EXPECT_LT(afterKb, idleKb + 2 * 1024);
#endif
        ASSERT_TRUE(server->running());
        EXPECT_EQ(rawExchange(port, get(kDraw)), 200);
    }
}

// A thousand connections trickling a request a byte every 2 s, from a hundred addresses:
// a player beside them is answered at once, and SIGTERM ends the server at once.
TEST_F(HostileClientTest, AThousandSlowClientsHoldNobodyUpNorTheStop) {
    constexpr int kSlowClients = 1000;
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        const std::uint32_t from =
            (127u << 24) | (1u << 8) | static_cast<std::uint32_t>(1 + i / 10);
        const int fd = connectLoopback(port, 5, from);
        ASSERT_GE(fd, 0) << "connection " << i;
        slow.push_back(fd);
    }
    const std::string request = get(kDraw);
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        for (std::size_t i = 0; !done && i < request.size(); ++i) {
            for (int fd : slow)
                ::send(fd, request.data() + i, 1, MSG_NOSIGNAL);
            for (int tick = 0; tick < 200 && !done; ++tick)
                std::this_thread::sleep_for(10ms);
        }
    });
    std::this_thread::sleep_for(2500ms);  // every slow connection has sent a byte or two
    const std::size_t held = openDescriptors(server->pid());

    std::vector<double> waits;
    for (int i = 0; i < 200; ++i) {
        waits.push_back(timedRequest());
        std::this_thread::sleep_for(15ms);
    }
    std::sort(waits.begin(), waits.end());
    const double p99 = waits[waits.size() * 99 / 100];

    const auto stopping = Clock::now();
    const int status = server->stop(SIGTERM);
    const double stopMs = msSince(stopping);
    done = true;
    trickle.join();
    for (int fd : slow)
        ::close(fd);

    std::cout << "[ hostile  ] " << kSlowClients << " slow clients, server holding " << held
              << " descriptors: 200 requests beside them, median " << waits[waits.size() / 2]
              << " ms, p99 " << p99 << " ms, slowest " << waits.back() << " ms; SIGTERM to exit "
              << stopMs << " ms\n";
    EXPECT_GE(held, static_cast<std::size_t>(kSlowClients));
    EXPECT_LT(p99, 100.0);
    EXPECT_EQ(status, 0);
    EXPECT_LT(stopMs, 1000.0);
}

TEST_F(HostileClientTest, PipelinedRequestsAreAnsweredInOrder) {
    const int fd = connectLoopback(port, 5);
    ASSERT_GE(fd, 0);
    const std::string first = "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221031";
    const std::string third = "/zahlen/lotto_neu.asp?Programm=Varo&Datum=20221024";
    ASSERT_TRUE(sendAll(fd, get(first) + get(kDraw) + get("/elsewhere") + get(third)));
    const std::vector<std::string> bodies = readReplies(fd, 4);
    ::close(fd);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0].substr(0, 11), "06.11.2022,");
    EXPECT_EQ(bodies[1].substr(0, 11), "13.11.2022,");
    EXPECT_EQ(bodies[2], "Not found\n");
    EXPECT_EQ(bodies[3].substr(0, 11), "30.10.2022,");
}

// A client may close its sending side once the request is out; the reply must still come,
// and the server closes its side too instead of waiting for the idle time-out.
TEST_F(HostileClientTest, AHalfClosedClientGetsItsReplyAndTheConnectionEnds) {
    int answered = 0;
    int ended = 0;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectLoopback(port, 1);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendAll(fd, get(kDraw)));
        ::shutdown(fd, SHUT_WR);
        const std::vector<std::string> bodies = readReplies(fd, 1);
        answered += bodies.size() == 1 && bodies[0].rfind("13.11.2022,", 0) == 0;
        char byte;
        ended += ::recv(fd, &byte, 1, 0) == 0;
        ::close(fd);
    }
    std::cout << "[ hostile  ] half-closed clients answered: " << answered
              << " of 200, connection ended by the server: " << ended << " of 200\n";
    EXPECT_EQ(answered, 200);
    EXPECT_EQ(ended, 200);
}

TEST_F(HostileClientTest, ARangeIsIgnored) {
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 50; ++i)
        ranges += ",0-";
    std::string reply;
    EXPECT_EQ(rawExchange(port, get(kDraw, "Range: " + ranges + "\r\n"), &reply), 200);
    EXPECT_EQ(reply.find("multipart"), std::string::npos) << reply;
    EXPECT_NE(reply.find("Content-Length: 31\r\n"), std::string::npos) << reply;
    EXPECT_LT(reply.size(), 400u);
}

// One line per request, with the address it came from, and nothing from the client that
// could end a line or colour a terminal.
TEST_F(HostileClientTest, EveryRequestIsLoggedOnOneSafeLineWithItsAddress) {
    rawExchange(port, get("/\x1b[31mred\rX\nY"));
    EXPECT_EQ(rawExchange(port, get("/\x1b[31mred%0aZ\x7f\xff")), 404);
    EXPECT_EQ(rawExchange(port, "GET / HTTP/1.1\r\nX: " + std::string(20000, 'x') + "\r\n\r\n"),
              431);
    EXPECT_EQ(rawExchange(port, "PO\x01ST / HTTP/1.1\r\n\r\n"), 405);
    std::this_thread::sleep_for(200ms);  // the lines are written after the replies
    ASSERT_EQ(server->stop(SIGTERM), 0);

    const std::string text = readWholeFile(log());
    EXPECT_NE(text.find("127.0.0.1 \"GET /\\x1b[31mred%0aZ\\x7f\\xff\" 404 10\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("127.0.0.1 \"- /\" 431 0\n"), std::string::npos) << text;
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << static_cast<int>(c);
    // Every line after the start names the client first: no request goes unlogged.
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n') + 1; at < text.size(); at = text.find('\n', at) + 1) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        if (line.rfind("varo-results-server: ", 0) == 0) continue;
        EXPECT_EQ(line.rfind("127.0.0.1 \"", 0), 0u) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 20u + 4u) << text;
}

}  // namespace
}  // namespace varo::load
