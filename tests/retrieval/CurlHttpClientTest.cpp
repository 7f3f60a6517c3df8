/*
 * Tests CurlHttpClient against a loopback cpp-httplib server whose routes each present one case: a
 * plain reply, a 404, chained redirects, a cookie, an oversized body and a slow reply. Before
 * routing, the fixture records the remote port and headers of every request under a mutex. That
 * lets tests see which headers were sent and whether a TCP connection was reused. get() runs one
 * request to an HttpReply, and start(), poll() and cancel() drive the same transfer in steps.
 * disconnect() drops the connection but keeps cookies.
 */
#include "platform/curl/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "retrieval/LoopbackServer.h"
#include "retrieval/RawServer.h"

namespace varo {
namespace {

using namespace std::chrono_literals;

// A server whose addresses each show one thing the client must cope with.
class CurlHttpClientTest : public ::testing::Test {
  protected:
    // Carries the same Accept and User-Agent headers that resultsRequest sets, so the first test
    // checks they reach the server unchanged.
    HttpRequest request(const std::string& path) {
        HttpRequest r;
        r.url = server.base() + path;
        r.headers = {{"Accept", "text/html, */*"}, {"User-Agent", "Mozilla/5.0 (compatible)"}};
        return r;
    }

    // Guards seen, which the server thread fills while the test thread reads it.
    std::mutex mutex;
    struct Seen {
        int port;
        httplib::Headers headers;
    };
    std::vector<Seen> seen;  // every request, noted before it is answered
    // Declared after mutex and seen, so the handlers can use them and the server stops before they
    // are destroyed.
    test::LoopbackServer server{[this](httplib::Server& s) {
        s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            const std::lock_guard<std::mutex> lock(mutex);
            seen.push_back({req.remote_port, req.headers});
            // Unhandled lets each request go on to its route after being recorded.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("x,1,2,3,4,5,6,7;", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Each /hop/N redirects to /hop/N-1 until /hop/0 answers, so /hop/15 takes fifteen
        // redirects.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(left - 1));
        });
        // Echoes the Cookie header the client sent while setting a session cookie, so the body
        // shows what the client remembered.
        s.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        // Sleeps 800 ms, well beyond the timeouts that the stall test sets.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(800ms);
            res.set_content("late", "text/plain");
        });
    }};
    // Declared last, so the client is destroyed before the server it talks to.
    CurlHttpClient client;
};

TEST_F(CurlHttpClientTest, ASuccessfulReplyWithTheProgramsHeaders) {
    const HttpReply reply = client.get(request("/ok"));
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.reason, "OK");
    EXPECT_EQ(reply.body, "x,1,2,3,4,5,6,7;");
    const std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(seen.size(), 1u);
    const httplib::Headers& headers = seen[0].headers;
    ASSERT_EQ(headers.count("Accept"), 1u);
    EXPECT_EQ(headers.find("Accept")->second, "text/html, */*");
    ASSERT_EQ(headers.count("User-Agent"), 1u);
    EXPECT_EQ(headers.find("User-Agent")->second, "Mozilla/5.0 (compatible)");
}

TEST_F(CurlHttpClientTest, AnErrorStatusFailsAndKeepsCodeAndReason) {
    const HttpReply reply = client.get(request("/missing"));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.statusCode, 404);
    EXPECT_EQ(reply.reason, "Not Found");
    // The server sent a body with the 404, but the reply carries none for an error status.
    EXPECT_EQ(reply.body, "");
}

TEST_F(CurlHttpClientTest, RequestsShareOneConnectionUntilDisconnected) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(client.get(request("/ok")).ok);
    client.disconnect();
    ASSERT_TRUE(client.get(request("/ok")).ok);
    const std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(seen.size(), 4u);
    // An equal remote port means the same TCP connection was reused; after disconnect() a new one
    // is opened with another port.
    EXPECT_EQ(seen[1].port, seen[0].port);
    EXPECT_EQ(seen[2].port, seen[0].port);
    EXPECT_NE(seen[3].port, seen[0].port);
}

TEST_F(CurlHttpClientTest, FollowsUpToFifteenRedirects) {
    const HttpReply arrived = client.get(request("/hop/15"));
    EXPECT_TRUE(arrived.ok);
    EXPECT_EQ(arrived.body, "arrived");

    // The sixteenth redirect is not followed, and the reply is that 302 itself.
    const HttpReply tooMany = client.get(request("/hop/16"));
    EXPECT_FALSE(tooMany.ok);
    EXPECT_EQ(tooMany.statusCode, 302);
    EXPECT_EQ(tooMany.reason, "Found");
}

TEST_F(CurlHttpClientTest, AcceptsCookiesAndKeepsThemAcrossADisconnect) {
    // The first request has no cookie to send; the Set-Cookie it receives is sent back after the
    // reconnect.
    EXPECT_EQ(client.get(request("/cookie")).body, "");
    client.disconnect();
    EXPECT_EQ(client.get(request("/cookie")).body, "session=abc");
}

TEST_F(CurlHttpClientTest, ABodyLargerThanTheCapFailsTheRequest) {
    HttpRequest r = request("/large");
    // The 5000-byte body exceeds this cap, so the transfer fails with no status, no body and an
    // error text naming the cap.
    r.maxBodyBytes = 4096;
    const HttpReply reply = client.get(r);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(reply.failure, HttpFailure::TooLarge);
    EXPECT_EQ(reply.error, "mehr als 4096 Bytes");
    // The client is usable again afterwards.
    EXPECT_TRUE(client.get(request("/ok")).ok);
}

TEST_F(CurlHttpClientTest, ARefusedConnectionFailsAtOnce) {
    HttpRequest r = request("/ok");
    // The test expects nothing to listen on this port, so the connection is refused.
    r.url = "http://127.0.0.1:" + std::to_string(test::unusedPort()) + "/ok";
    const auto start = std::chrono::steady_clock::now();
    const HttpReply reply = client.get(r);
    // The 500 ms bound shows a refusal is reported without waiting or retrying.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_EQ(reply.failure, HttpFailure::Connect);
    EXPECT_EQ(reply.error, "Verbindung abgelehnt");
}

TEST_F(CurlHttpClientTest, AStalledReplyEndsAfterTheTimeouts) {
    HttpRequest r = request("/slow");
    r.connectTimeoutMs = 100;
    r.readTimeoutMs = 200;
    const auto start = std::chrono::steady_clock::now();
    const HttpReply reply = client.get(r);
    // The 800 ms server delay must be cut short by the 100/200 ms timeouts, well inside 700 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 700ms);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.failure, HttpFailure::Timeout);
}

TEST_F(CurlHttpClientTest, AnEmptyProxyHostIgnoresTheEnvironmentsProxy) {
    // The environment's proxy variables point at a dead port; the direct request succeeds only if
    // the client ignores them when proxyHost is empty.
    const std::string dead = "http://127.0.0.1:" + std::to_string(test::unusedPort());
    ::setenv("http_proxy", dead.c_str(), 1);
    ::setenv("HTTP_PROXY", dead.c_str(), 1);
    const HttpReply direct = client.get(request("/ok"));
    HttpRequest viaDeadProxy = request("/ok");
    viaDeadProxy.proxyHost = "127.0.0.1";
    viaDeadProxy.proxyPort = test::unusedPort();
    const HttpReply proxied = client.get(viaDeadProxy);
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    EXPECT_TRUE(direct.ok);
    EXPECT_FALSE(proxied.ok);
    // An explicit proxy that refuses the connection is reported as a proxy failure, not as a
    // failure to reach the server.
    EXPECT_EQ(proxied.failure, HttpFailure::Proxy);
    EXPECT_EQ(proxied.error, "Verbindung abgelehnt");
}

TEST_F(CurlHttpClientTest, APollWaitsNoLongerThanAskedAndACancelEndsTheRequestAtOnce) {
    // Answering nullopt keeps the connection open and silent, so the request can never finish on
    // its own.
    test::RawServer silent([](const std::string&) { return std::nullopt; });
    HttpRequest r = request("/ok");
    r.url = silent.base() + "/ok";
    client.start(r);
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // Each poll must give up after its own wait, with room up to 80 ms for scheduling.
        EXPECT_FALSE(client.poll(20));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 80ms);
    }
    client.cancel();
    // The client is usable again at once.
    const HttpReply next = client.get(request("/ok"));
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.body, "x,1,2,3,4,5,6,7;");
}

}  // namespace
}  // namespace varo
