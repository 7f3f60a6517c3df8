#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/DrawTable.h"
#include "server/ResultsHandler.h"

// A load client for the results server: keep-alive HTTP/1.1 over plain sockets, one
// connection per thread, always to the loopback address.
namespace varo::load {

using namespace varo::server;

// One request of a load run and the reply it must get.
struct LoadRequest {
    std::string method = "GET";
    std::string target;
    std::optional<double> day;  // the Datum asked for, when it is a real day
    ServerReply expected;       // from the server's own handler
};

// A deterministic mix of requests: past weeks (on, before and between draws), days after
// today, and malformed queries and paths. The expected replies come from answerRequest;
// every 200 body is also checked against the rules of a draw line (see checkReply).
// With oddOnes false, only the program's own queries: past weeks and days after today.
std::vector<LoadRequest> makeRequestMix(const DrawTable& draws, double today, double firstDay,
                                        std::size_t count, std::uint64_t seed, bool oddOnes = true);

struct ParsedReply {
    int status = 0;
    std::string cacheControl;
    std::string contentType;
    std::string body;
    bool close = false;  // the server ends the connection after this reply
};

// Empty when the reply is the one the request must get; otherwise what is wrong.
std::string checkReply(const LoadRequest& request, const ParsedReply& reply, double today);

struct LoadResult {
    std::size_t sent = 0;
    std::size_t failed = 0;
    double seconds = 0.0;
    double slowestMs = 0.0;             // the longest wait for one reply
    std::string slowest;                // the request that waited longest
    std::vector<std::string> failures;  // the first few, for the report

    double perSecond() const { return seconds > 0 ? static_cast<double>(sent) / seconds : 0.0; }
};

// Sends every request once, spread over the connections, each connection's share in
// order on one keep-alive connection to 127.0.0.1:port. A connection the server closes is
// opened again. A reply that does not come within timeoutSeconds counts as failed; after
// ten failures the run ends early (sent says how many went).
LoadResult runLoad(int port, const std::vector<LoadRequest>& requests, int connections,
                   double today, int timeoutSeconds = 10);

// A socket connected to 127.0.0.1:port with send and receive timeouts; -1 on failure.
// With a source address (host order, within 127.0.0.0/8) the connection comes from
// there, so that many clients can be told apart on one machine.
int connectLoopback(int port, int timeoutSeconds, std::uint32_t from = 0);

// Sends raw bytes on a new connection and reads until the reply is complete, the server
// closes or nothing comes for waitSeconds; the reply's status, or 0 when it sent none.
int rawExchange(int port, const std::string& bytes, std::string* all = nullptr,
                int waitSeconds = 5);

// The peak resident memory of a process in KiB (VmHWM); nothing when it cannot be read.
std::optional<long> peakResidentKb(int pid);
// The resident memory of a process now, in KiB (VmRSS).
std::optional<long> residentKb(int pid);

// An export file "dd.mm.yyyy,n1,...,n6,z,s;" CR LF of the sample draws every Sunday from
// firstDay up to today, leaving out every thirteenth week so that some weeks lie between
// draws.
std::string exportText(double firstDay, double today);

}  // namespace varo::load
