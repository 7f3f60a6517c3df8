// The HTTP engine of the results server: GNU libmicrohttpd. Everything the engine knows
// about HTTP stays in this file; what a request gets is answerRequest's business.
#include "server/ResultsServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/DateSerial.h"
#include "server/RequestLog.h"
#include "server/ResultsHandler.h"

namespace varo::server {
namespace {

// A results request is one short line. Longer targets are refused with 414.
constexpr std::size_t kMaxTarget = 8192;
// All a connection may hold: its request with every header, and the reply's headers. A
// client that sends more gets 431 (headers) or 414 (request line) and is cut off.
constexpr std::size_t kConnectionMemory = 16 * 1024;
// A connection that sends nothing for this long is closed, between requests too.
constexpr unsigned kIdleSeconds = 10;
// Connections beyond these limits are closed as soon as they come. Behind a proxy
// (deploy/nginx) every connection comes from the proxy's address, and the proxy holds
// only a few.
constexpr unsigned kMostConnections = 4000;
constexpr unsigned kMostPerClient = 128;
// Descriptors the engine needs besides its connections: the listening socket, one epoll
// and one wake-up descriptor per thread, the log, the draws file.
constexpr rlim_t kSpareDescriptors = 64;

// The request a log line is about; lives from the request line to the reply's end.
struct RequestRecord {
    LoggedRequest logged;
    bool headersIn = false;
    bool answered = false;
};

// Whether a connection ever brought a request the engine could read.
struct ConnectionRecord {
    std::string client;
    bool anyRequest = false;
};

std::string addressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address && address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                    sizeof text);
    else if (address && address->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                    sizeof text);
    return text;
}

unsigned coreCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// Each connection is a descriptor: the soft limit goes up to the hard one, and the
// connection limit stays below it.
unsigned connectionLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 256;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur == RLIM_INFINITY) return kMostConnections;
    if (limit.rlim_cur <= 2 * kSpareDescriptors) return 16;
    return static_cast<unsigned>(
        std::min<rlim_t>(kMostConnections, limit.rlim_cur - kSpareDescriptors));
}

MHD_Result addParameter(void* params, MHD_ValueKind, const char* key, const char* value) {
    static_cast<QueryParams*>(params)->emplace(key ? key : "", value ? value : "");
    return MHD_YES;
}

}  // namespace

struct ResultsServer::Engine {
    Engine(const DrawTable& d, TodayFunction t, LogFunction l)
        : draws(d), today(std::move(t)), log(std::move(l)) {}

    void write(const std::string& line) {
        const std::lock_guard<std::mutex> lock(logMutex);
        log(line);
    }

    static void noteConnection(void* cls, MHD_Connection* connection, void** socketContext,
                               MHD_ConnectionNotificationCode code) {
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
            *socketContext = new ConnectionRecord{addressText(info ? info->client_addr : nullptr)};
            return;
        }
        auto* record = static_cast<ConnectionRecord*>(*socketContext);
        if (record && !record->anyRequest)
            static_cast<Engine*>(cls)->write(incompleteRequestLogLine(record->client));
        delete record;
        *socketContext = nullptr;
    }

    // Called once the request line is in, before any header: from here on the request
    // gets its log line, whatever becomes of it.
    static void* noteRequestLine(void*, const char* target, MHD_Connection* connection) {
        auto* request = new RequestRecord;
        request->logged.target = target ? target : "";
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        if (auto* owner = info ? static_cast<ConnectionRecord*>(info->socket_context) : nullptr) {
            owner->anyRequest = true;
            request->logged.client = owner->client;
        }
        return request;
    }

    // Called once when the headers are in and again when the request is complete. A reply
    // queued at the first call ends the connection after it (the engine will not read what
    // follows), so a request without a body is answered at the second; one with a body, or
    // with a method the server refuses, is answered at once and its body never read.
    static MHD_Result answer(void* cls, MHD_Connection* connection, const char* path,
                             const char* method, const char*, const char*, std::size_t* uploadSize,
                             void** requestContext) {
        auto* request = static_cast<RequestRecord*>(*requestContext);
        const std::string_view verb = method;
        const bool head = verb == "HEAD";
        if (request->answered) {
            *uploadSize = 0;
            return MHD_YES;
        }
        if (!request->headersIn) {
            request->headersIn = true;
            const bool body = MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                          MHD_HTTP_HEADER_CONTENT_LENGTH) ||
                              MHD_lookup_connection_value(connection, MHD_HEADER_KIND,
                                                          MHD_HTTP_HEADER_TRANSFER_ENCODING);
            if (!body && (verb == "GET" || head)) return MHD_YES;
        }

        Engine& engine = *static_cast<Engine*>(cls);
        ServerReply reply;
        if (verb != "GET" && !head) {
            reply = errorReply(405);
            reply.headers.emplace_back("Allow", "GET, HEAD");
        } else if (request->logged.target.size() > kMaxTarget) {
            reply = errorReply(414);
        } else {
            QueryParams params;
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, addParameter, &params);
            reply = answerRequest(path, params, engine.draws, engine.today());
        }

        MHD_Response* response = MHD_create_response_from_buffer(
            reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
        for (const auto& [name, value] : reply.headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
        MHD_destroy_response(response);

        request->answered = true;
        request->logged.method = method;
        request->logged.status = reply.status;
        request->logged.bytes = head ? 0 : reply.body.size();
        return queued;
    }

    static void requestDone(void* cls, MHD_Connection* connection, void** requestContext,
                            MHD_RequestTerminationCode) {
        auto* request = static_cast<RequestRecord*>(*requestContext);
        if (!request) return;
        // A request the engine refused itself (headers too large, bad syntax).
        if (!request->answered) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
            if (info) request->logged.status = static_cast<int>(info->http_status);
        }
        static_cast<Engine*>(cls)->write(requestLogLine(request->logged));
        delete request;
        *requestContext = nullptr;
    }

    // The engine's own messages, one line each.
    static void engineMessage(void* cls, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        std::string_view line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        static_cast<Engine*>(cls)->write("varo-results-server: " + escapeForLog(line));
    }

    const DrawTable& draws;
    TodayFunction today;
    LogFunction log;
    std::mutex logMutex;
    MHD_Daemon* daemon = nullptr;
    int port = -1;
};

double systemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

ResultsServer::ResultsServer(const DrawTable& draws, TodayFunction today, LogFunction log)
    : engine_(std::make_unique<Engine>(draws, std::move(today), std::move(log))) {}

ResultsServer::~ResultsServer() {
    stop();
}

int ResultsServer::port() const {
    return engine_->port;
}

bool ResultsServer::start(const std::string& host, int port, std::string& error) {
    const std::string where = host + ':' + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0 || !found) {
        error = "cannot listen on " + where + ": " + ::gai_strerror(lookup);
        return false;
    }
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, std::min<std::size_t>(found->ai_addrlen, sizeof address));
    ::freeaddrinfo(found);

    // poll(), not epoll: this engine's edge-triggered epoll loop misses the end of a
    // half-closed connection (the client shut its sending side after the request), which
    // then lingers until the idle time-out, and under load loses its reply. poll() costs
    // the same here and stays fast beside a thousand slow connections.
    unsigned flags = MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_ERROR_LOG;
    if (address.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
    const unsigned threads = coreCount();
    Engine* engine = engine_.get();
    const auto callback = [](auto function) { return reinterpret_cast<intptr_t>(function); };
    const MHD_OptionItem options[] = {
        // First, or the engine's earliest messages go to stderr its own way.
        {MHD_OPTION_EXTERNAL_LOGGER, callback(&Engine::engineMessage), engine},
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        {MHD_OPTION_THREAD_POOL_SIZE, threads > 1 ? threads : 0, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, connectionLimit(), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, kMostPerClient, nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, callback(&Engine::noteConnection), engine},
        {MHD_OPTION_URI_LOG_CALLBACK, callback(&Engine::noteRequestLine), engine},
        {MHD_OPTION_NOTIFY_COMPLETED, callback(&Engine::requestDone), engine},
        {MHD_OPTION_END, 0, nullptr},
    };
    engine->daemon =
        MHD_start_daemon(flags, static_cast<std::uint16_t>(port), nullptr, nullptr, &Engine::answer,
                         engine, MHD_OPTION_ARRAY, options, MHD_OPTION_END);
    if (!engine->daemon) {
        error = "cannot listen on " + where;
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(engine->daemon, MHD_DAEMON_INFO_BIND_PORT);
    engine->port = info ? info->port : port;
    return true;
}

void ResultsServer::stop() {
    if (!engine_->daemon) return;
    MHD_stop_daemon(engine_->daemon);
    engine_->daemon = nullptr;
}

}  // namespace varo::server
