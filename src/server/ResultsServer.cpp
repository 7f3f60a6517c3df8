#include "server/ResultsServer.h"

#include <httplib.h>

#include <ctime>
#include <mutex>

#include "common/DateSerial.h"
#include "server/ResultsHandler.h"

namespace varo::server {
namespace {

void send(const ServerReply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace

double systemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void configureResultsServer(httplib::Server& server, const DrawTable& draws, TodayFunction today,
                            LogFunction log) {
    // A results request is one short line: anything with a body is refused.
    server.set_payload_max_length(1024);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // The program asks for thousands of weeks in a row over one connection.
    server.set_keep_alive_max_count(100000);
    server.set_keep_alive_timeout(5);
    // Headers and body go out in separate writes; without this the body of every reply
    // waits for the client's delayed acknowledgement, tens of milliseconds a request.
    server.set_tcp_nodelay(true);

    // Every request is answered here, before the library's own routing.
    server.set_pre_routing_handler(
        [&draws, today](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "GET" && req.method != "HEAD") {
                send(errorReply(405), res);
                res.set_header("Allow", "GET, HEAD");
            } else {
                send(answerRequest(req.path, req.params, draws, today()), res);
            }
            return httplib::Server::HandlerResponse::Handled;
        });
    // Requests the library refuses itself (too long, malformed) get a plain text body.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            send(errorReply(res.status), res);
            return httplib::Server::HandlerResponse::Handled;
        }));

    auto mutex = std::make_shared<std::mutex>();
    server.set_logger([log = std::move(log), mutex](const httplib::Request& req,
                                                    const httplib::Response& res) {
        const std::string line = req.remote_addr + " \"" + req.method + ' ' + req.target + "\" " +
                                 std::to_string(res.status) + ' ' + std::to_string(res.body.size());
        const std::lock_guard<std::mutex> lock(*mutex);
        log(line);
    });
}

}  // namespace varo::server
