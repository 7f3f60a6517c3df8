/*
 * Generates a seeded mix of HTTP requests for the results server, each paired with the reply the
 * server's own handler gives (answerRequest), sends them over keep-alive loopback connections in
 * parallel threads, and checks each reply. makeRequestMix builds the list. runLoad deals it
 * round-robin to threads. Each thread owns one Connection, which reconnects lazily and frames
 * replies by Content-Length. checkReply then compares status, Cache-Control, Content-Type and
 * body, and checks the shape of any 200 draw line. Helpers send raw bytes, read a process's memory
 * from /proc and build an export text of sample draws.
 */
#include "load/LoadClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "common/DateSerial.h"

namespace varo::load {
namespace {

using Clock = std::chrono::steady_clock;

// Formats a date serial as the eight digits yyyymmdd used in the Datum parameter. For example, the
// civil date 5 March 2023 gives "20230305".
std::string queryDate(double day) {
    const CivilDate c = civilFromDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", c.year, c.month, c.day);
    return text;
}

// The target and the expected reply are built from the same yyyymmdd string, so they always
// describe the same query. The day is kept so that checkDrawLine can require the returned draw to
// fall in that week.
LoadRequest datumRequest(const std::string& method, double day, const DrawTable& draws,
                         double today) {
    const std::string datum = queryDate(day);
    LoadRequest request;
    request.method = method;
    request.target = std::string(kResultsPath) + "?Programm=Varo&Datum=" + datum;
    request.day = day;
    request.expected =
        answerRequest(kResultsPath, {{"Programm", "Varo"}, {"Datum", datum}}, draws, today);
    return request;
}

// Queries and paths the server must refuse, or decode, as it would from a careless client.
std::vector<LoadRequest> oddRequests(const DrawTable& draws, double today, double pastDay) {
    // target is sent as it stands, and params are what the server should decode from it; they go
    // to answerRequest for the expected reply. day is set only where a valid date should be found,
    // which turns on the week check.
    struct Odd {
        std::string target;
        QueryParams params;
        std::optional<double> day;
    };
    const std::string path = kResultsPath;
    const std::string past = queryDate(pastDay), before = queryDate(pastDay - 7);
    // Each character c becomes "%3c". Digits '0'..'9' are bytes 0x30..0x39, so "%32%30..." decodes
    // back to past. That is why this entry's params hold the plain date and its day is pastDay.
    std::string encoded;  // every digit percent-encoded
    for (char c : past)
        encoded += "%3" + std::string(1, c);
    // The entries are: a seven-digit date, 30 February, a trailing letter, year 0, another
    // program, no Programm, Datum given twice, no query, a percent-encoded date, a far-future day,
    // another path, and the root.
    const std::vector<Odd> odds = {
        {path + "?Programm=Varo&Datum=2022111", {{"Programm", "Varo"}, {"Datum", "2022111"}}, {}},
        {path + "?Programm=Varo&Datum=20220230", {{"Programm", "Varo"}, {"Datum", "20220230"}}, {}},
        {path + "?Programm=Varo&Datum=2022111x", {{"Programm", "Varo"}, {"Datum", "2022111x"}}, {}},
        {path + "?Programm=Varo&Datum=00000101", {{"Programm", "Varo"}, {"Datum", "00000101"}}, {}},
        {path + "?Programm=Lotto&Datum=" + past, {{"Programm", "Lotto"}, {"Datum", past}}, {}},
        {path + "?Datum=" + past, {{"Datum", past}}, {}},
        {path + "?Programm=Varo&Datum=" + past + "&Datum=" + before,
         {{"Programm", "Varo"}, {"Datum", past}, {"Datum", before}},
         {}},
        {path, {}, {}},
        {path + "?Programm=Varo&Datum=" + encoded,
         {{"Programm", "Varo"}, {"Datum", past}},
         pastDay},
        {path + "?Programm=Varo&Datum=99991231", {{"Programm", "Varo"}, {"Datum", "99991231"}}, {}},
        {"/zahlen/lotto.asp?Programm=Varo&Datum=" + past,
         {{"Programm", "Varo"}, {"Datum", past}},
         {}},
        {"/", {}, {}},
    };
    std::vector<LoadRequest> requests;
    for (const Odd& odd : odds) {
        LoadRequest request;
        request.target = odd.target;
        request.day = odd.day;
        // find returns npos when there is no '?', and substr(0, npos) then keeps the whole target.
        // So "/" stays "/" and is answered as that path with no params.
        const std::string requestPath = odd.target.substr(0, odd.target.find('?'));
        request.expected = answerRequest(requestPath, odd.params, draws, today);
        requests.push_back(std::move(request));
    }
    return requests;
}

// "dd.mm.yyyy" of a real day, or nothing.
std::optional<double> parseShortDate(const std::string& text) {
    // Fixed positions only: "05.03.2023" gives day 5, month 3, year 2023. Single-digit parts such
    // as "5.3.2023" fail the length test.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const int day = std::stoi(text.substr(0, 2)), month = std::stoi(text.substr(3, 2)),
              year = std::stoi(text.substr(6, 4));
    if (month < 1 || month > 12 || day < 1) return std::nullopt;
    // Converting to a serial and back rejects any combination that does not come back with the
    // same day, month and year. This refuses days past a month's end without needing a table of
    // month lengths.
    const double date = dateFromCivil(year, month, day);
    const CivilDate back = civilFromDate(date);
    if (back.day != day || back.month != month || back.year != year) return std::nullopt;
    return date;
}

// What is wrong with a draw line for a request on the day; empty when it keeps the rules.
std::string checkDrawLine(const std::string& body, std::optional<double> day, double today) {
    // The size test runs first, so back() is never called on an empty body.
    if (body.size() < 12 || body.back() != ';') return "a draw line ends with ';'";
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits on commas. The last field stops before the trailing ';'. For example,
    // "05.03.2023,1,2,3,4,5,6,7;" gives eight fields, the last being "7".
    for (;;) {
        const std::size_t comma = body.find(',', start);
        if (comma == std::string::npos) break;
        fields.push_back(body.substr(start, comma - start));
        start = comma + 1;
    }
    fields.push_back(body.substr(start, body.size() - 1 - start));
    if (fields.size() != 8) return "a draw line has a date and seven numbers";
    const std::optional<double> date = parseShortDate(fields[0]);
    if (!date) return "no date dd.mm.yyyy at the start";
    if (*date > today) return "a draw after today";
    // The draw may fall on the asked day or up to six days after it. A request for day d therefore
    // accepts draws dated d through d+6.
    if (day && (*date < *day || *date > *day + 6)) return "a draw outside the asked week";
    std::set<int> six;
    for (std::size_t i = 1; i < 8; ++i) {
        const std::string& f = fields[i];
        // Rejects "", "123", "+5" and "07". Only 1 to 2 digits without a leading zero pass.
        if (f.empty() || f.size() > 2 || !std::all_of(f.begin(), f.end(), ::isdigit) ||
            (f.size() == 2 && f[0] == '0'))
            return "field " + std::to_string(i + 1) + " is no plain number";
        const int n = std::stoi(f);
        if (n < 1 || n > 45) return "a number outside 1..45";
        // Only the first six numbers go into the set. The seventh, the bonus, is checked for range
        // only and may repeat one of the six.
        if (i < 7) six.insert(n);
    }
    if (six.size() != 6) return "a number drawn twice";
    return "";
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips only spaces and tabs. A value made entirely of them becomes "".
std::string trim(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos) return "";
    return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

// One keep-alive connection of a load run.
class Connection {
  public:
    // fd_ is -1 while not connected; exchange opens it lazily. buffer_ holds bytes read past one
    // reply, which belong to the next reply on the same connection.
    Connection(int port, int timeoutSeconds) : port_(port), timeout_(timeoutSeconds) {}
    ~Connection() { close(); }

    // Sends the request and reads its reply; false and why when there is none.
    bool exchange(const LoadRequest& request, ParsedReply& reply, std::string& why) {
        // After close(), whether from a failure or the server's Connection: close, the next
        // exchange opens a fresh socket.
        if (fd_ < 0) fd_ = connectLoopback(port_, timeout_);
        if (fd_ < 0) {
            why = "cannot connect";
            return false;
        }
        // The request has no body, so it is one send. A short send counts as a failure and drops
        // the connection.
        const std::string text = request.method + ' ' + request.target +
                                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: varo-load\r\n\r\n";
        if (::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(text.size())) {
            why = "send failed";
            close();
            return false;
        }
        const bool ok = readReply(request.method == "HEAD", reply, why);
        // Closing on failure also clears buffer_, so leftovers of a broken reply are never parsed
        // as the next reply.
        if (!ok || reply.close) close();
        return ok;
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        buffer_.clear();
    }

  private:
    // recv returning 0 means the server closed the connection. A negative result is reported as
    // the receive timeout that connectLoopback set.
    bool fill(std::string& why) {
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            return true;
        }
        why = n == 0 ? "connection closed before the reply was complete"
                     : "no reply within " + std::to_string(timeout_) + " s";
        return false;
    }

    bool readReply(bool head, ParsedReply& reply, std::string& why) {
        std::size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
            // Headers longer than 16384 bytes without a blank line end the read instead of growing
            // buffer_ without limit.
            if (buffer_.size() > 16384) {
                why = "header too long";
                return false;
            }
            if (!fill(why)) return false;
        }
        const std::string header = buffer_.substr(0, end);
        // Removes the header and its blank line. The body bytes and any next reply stay in
        // buffer_.
        buffer_.erase(0, end + 4);

        reply = ParsedReply{};
        std::size_t lineEnd = header.find("\r\n");
        const std::string statusLine = header.substr(0, lineEnd);
        // "HTTP/1.1 200" is exactly 12 characters. atoi at offset 9 reads the three-digit code.
        if (statusLine.rfind("HTTP/1.1 ", 0) != 0 || statusLine.size() < 12) {
            why = "bad status line \"" + statusLine + "\"";
            return false;
        }
        reply.status = std::atoi(statusLine.c_str() + 9);
        std::size_t length = 0;
        bool haveLength = false;
        // On the last line lineEnd is npos, so substr takes the rest and the loop ends. Lines
        // without a colon are skipped, and a repeated header keeps its last value.
        while (lineEnd != std::string::npos) {
            const std::size_t from = lineEnd + 2;
            lineEnd = header.find("\r\n", from);
            const std::string line = header.substr(from, lineEnd - from);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string name = lower(line.substr(0, colon));
            const std::string value = trim(line.substr(colon + 1));
            if (name == "content-length") {
                length = std::stoul(value);
                haveLength = true;
            } else if (name == "cache-control") {
                reply.cacheControl = value;
            } else if (name == "content-type") {
                reply.contentType = value;
            } else if (name == "connection") {
                reply.close = lower(value) == "close";
            } else if (name == "transfer-encoding") {
                // Bodies are read only by Content-Length, so a chunked reply cannot be framed.
                why = "unexpected Transfer-Encoding " + value;
                return false;
            }
        }
        if (!haveLength) {
            why = "no Content-Length";
            return false;
        }
        // For HEAD, Content-Length describes the GET body but no bytes follow. Reading them would
        // block until the timeout.
        if (head) return true;
        while (buffer_.size() < length)
            if (!fill(why)) return false;
        // Anything after length bytes stays in buffer_ for the next reply on this connection.
        reply.body = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return true;
    }

    int port_;
    int timeout_;
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace

// kind spans 0..99 with oddOnes and 0..69 without. With oddOnes: 60 past weeks, 10 future days, 5
// HEAD, 25 odd requests. Without: 60/70 past weeks, 10/70 future days, no HEAD. The same seed and
// inputs give the same list.
std::vector<LoadRequest> makeRequestMix(const DrawTable& draws, double today, double firstDay,
                                        std::size_t count, std::uint64_t seed, bool oddOnes) {
    std::mt19937_64 random(seed);
    auto below = [&](std::uint64_t n) { return static_cast<double>(random() % n); };
    // firstDay-14 + below(span) reaches at most firstDay-14 + span-1, which equals today. Past
    // days therefore run from two weeks before the first draw through today.
    const double span = today - firstDay + 15;
    // The odd requests share one past day, 30 days back. They are built once and copied into the
    // mix.
    const std::vector<LoadRequest> odds = oddRequests(draws, today, today - 30);
    std::vector<LoadRequest> requests;
    requests.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t kind = random() % (oddOnes ? 100 : 70);
        if (kind < 60) {
            // A past week, from two weeks before the first draw on.
            requests.push_back(datumRequest(
                "GET", firstDay - 14 + below(static_cast<std::uint64_t>(span)), draws, today));
        } else if (kind < 70) {
            // Days 1 to 400 after today.
            requests.push_back(datumRequest("GET", today + 1 + below(400), draws, today));
        } else if (kind < 75) {
            // HEAD for today or up to 2999 days back.
            requests.push_back(datumRequest("HEAD", today - below(3000), draws, today));
        } else {
            requests.push_back(odds[random() % odds.size()]);
        }
    }
    return requests;
}

// Checks stop at the first mismatch. The expected Cache-Control is the last header named exactly
// "Cache-Control"; if there is none, the reply must carry none either. Content-Type is compared
// only by its "text/plain" prefix. A HEAD reply only has to have no body. A 200 body must equal
// the handler's and also pass checkDrawLine, a check that does not rely on that same handler.
std::string checkReply(const LoadRequest& request, const ParsedReply& reply, double today) {
    const ServerReply& expected = request.expected;
    std::string cacheControl;
    for (const auto& [name, value] : expected.headers)
        if (name == "Cache-Control") cacheControl = value;
    const std::string what = request.method + ' ' + request.target + ": ";
    if (reply.status != expected.status)
        return what + "status " + std::to_string(reply.status) + ", expected " +
               std::to_string(expected.status);
    if (reply.cacheControl != cacheControl)
        return what + "Cache-Control \"" + reply.cacheControl + "\", expected \"" + cacheControl +
               "\"";
    if (reply.contentType.rfind("text/plain", 0) != 0)
        return what + "Content-Type \"" + reply.contentType + "\"";
    if (request.method == "HEAD") return reply.body.empty() ? "" : what + "a body for HEAD";
    if (reply.body != expected.body)
        return what + "body \"" + reply.body + "\", expected \"" + expected.body + "\"";
    if (reply.status == 200) {
        const std::string wrong = checkDrawLine(reply.body, request.day, today);
        if (!wrong.empty()) return what + wrong + ": \"" + reply.body + "\"";
    }
    return "";
}

// Thread c takes requests c, c+connections, and so on. With 10 requests and 3 connections, thread
// 0 sends 0, 3, 6, 9, in order, on its own Connection.
LoadResult runLoad(int port, const std::vector<LoadRequest>& requests, int connections,
                   double today, int timeoutSeconds) {
    connections = std::max(1, connections);
    // A run against a server that stopped answering ends soon instead of waiting out every
    // request's timeout.
    constexpr std::size_t kGiveUpAfter = 10;
    // failed is shared, so each thread stops starting requests once ten have failed in total.
    // Requests already in flight can push it past ten. sent counts requests begun.
    std::atomic<std::size_t> failed{0}, sent{0};
    std::mutex mutex;
    LoadResult result;

    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        // The lambda captures by reference. This is valid because every thread is joined before
        // result is returned.
        threads.emplace_back([&, c] {
            Connection connection(port, timeoutSeconds);
            double slowest = 0;
            std::string slowestRequest;
            for (std::size_t i = static_cast<std::size_t>(c);
                 i < requests.size() && failed < kGiveUpAfter;
                 i += static_cast<std::size_t>(connections)) {
                ++sent;
                const auto before = Clock::now();
                ParsedReply reply;
                std::string why;
                if (connection.exchange(requests[i], reply, why))
                    why = checkReply(requests[i], reply, today);
                else
                    why = requests[i].method + ' ' + requests[i].target + ": " + why;
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count();
                if (ms > slowest) {
                    slowest = ms;
                    slowestRequest = requests[i].method + ' ' + requests[i].target;
                }
                if (!why.empty()) {
                    ++failed;
                    const std::lock_guard<std::mutex> lock(mutex);
                    // The mutex guards both the failure list, kept to its first ten entries, and
                    // the merge of each thread's slowest request when the thread ends.
                    if (result.failures.size() < 10) result.failures.push_back(why);
                }
            }
            const std::lock_guard<std::mutex> lock(mutex);
            if (slowest > result.slowestMs) {
                result.slowestMs = slowest;
                result.slowest = slowestRequest;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.sent = sent;
    result.failed = failed;
    return result;
}

// TCP_NODELAY sends each small request at once. The timeouts make a stalled send or recv return an
// error instead of blocking.
int connectLoopback(int port, int timeoutSeconds, std::uint32_t from) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval timeout{};
    timeout.tv_sec = timeoutSeconds;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The source port stays 0, so the system picks one. from is given in host order and converted
    // with htonl.
    if (from != 0) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        source.sin_addr.s_addr = htonl(from);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd);
            return -1;
        }
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns -1 when it cannot connect, 0 when the reply does not start with "HTTP/1.1 ", and
// otherwise the status.
int rawExchange(int port, const std::string& bytes, std::string* all, int waitSeconds) {
    const int fd = connectLoopback(port, waitSeconds);
    if (fd < 0) return -1;
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may refuse before it has read everything
        sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    char chunk[4096];
    ssize_t n;
    // A keep-alive server need not close, so reading stops once the header and the Content-Length
    // bytes are in. This match is case-sensitive on "Content-Length: ". stoul reads the digits and
    // stops at the CR.
    while ((n = ::recv(fd, chunk, sizeof chunk, 0)) > 0) {
        reply.append(chunk, static_cast<std::size_t>(n));
        const std::size_t end = reply.find("\r\n\r\n");
        const std::size_t length = reply.find("Content-Length: ");
        if (end != std::string::npos && length != std::string::npos && length < end &&
            reply.size() >= end + 4 + std::stoul(reply.substr(length + 16)))
            break;
    }
    ::close(fd);
    if (all) *all = reply;
    if (reply.rfind("HTTP/1.1 ", 0) != 0) return 0;
    return std::atoi(reply.c_str() + 9);
}

namespace {

// Lines look like "VmRSS:   1234 kB". stol skips the leading blanks and stops before "kB". The
// result is empty when the file cannot be opened or the field is absent.
std::optional<long> statusKb(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    return std::nullopt;
}

}  // namespace

std::optional<long> peakResidentKb(int pid) {
    return statusKb(pid, "VmHWM:");
}

std::optional<long> residentKb(int pid) {
    return statusKb(pid, "VmRSS:");
}

std::string exportText(double firstDay, double today) {
    std::string text;
    // (8 - dayOfWeek(firstDay)) % 7 steps forward 0 to 6 days from firstDay.
    const double firstSunday = firstDay + (8 - dayOfWeek(firstDay)) % 7;
    int week = 0;
    for (double sunday = firstSunday; sunday <= today; sunday += 7, ++week) {
        // Skips weeks 12, 25, 38 and so on, one in every thirteen.
        if (week % 13 == 12) continue;
        const ServedDraw draw = sampleDraw(sunday);
        text += formatShortDate(sunday);
        for (std::uint8_t n : draw.numbers)
            text += ',' + std::to_string(n);
        // After the bonus comes week % 256 as the last field. Each line ends with CR LF.
        text += ',' + std::to_string(draw.bonus) + "," + std::to_string(week % 256) + ";\r\n";
    }
    return text;
}

}  // namespace varo::load
