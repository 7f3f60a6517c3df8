// varo-results-server: answers the weekly update's requests for the draw of a week.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <fstream>
#include <iostream>
#include <thread>

#include "common/DateSerial.h"
#include "server/DrawTable.h"
#include "server/ResultsServer.h"
#include "server/ServerOptions.h"

namespace {

// SIGTERM and SIGINT stop the server through its normal path: blocked in every thread and
// taken by one waiting thread.
sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace varo::server;

    std::string error;
    const std::optional<ServerOptions> options =
        parseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "varo-results-server: " << error << "\n\n" << serverUsage();
        return 2;
    }
    if (options->help) {
        std::cout << serverUsage();
        return 0;
    }

    std::optional<DrawTable> draws = DrawTable::sample();
    if (!options->drawsFile.empty()) {
        std::ifstream in(options->drawsFile, std::ios::binary);
        if (!in) {
            std::cerr << "varo-results-server: cannot open " << options->drawsFile << '\n';
            return 1;
        }
        draws = DrawTable::fromExport(in, error);
        if (!draws) {
            std::cerr << "varo-results-server: " << options->drawsFile << ": " << error << '\n';
            return 1;
        }
    }

    const sigset_t signals = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    const std::optional<double> fixedToday = options->today;
    TodayFunction today =
        fixedToday ? TodayFunction([d = *fixedToday] { return d; }) : TodayFunction(systemToday);

    httplib::Server server;
    configureResultsServer(server, *draws, today,
                           [](const std::string& line) { std::cerr << line << std::endl; });

    int port = options->port;
    if (port == 0) {
        port = server.bind_to_any_port(options->bind);
    } else if (!server.bind_to_port(options->bind, port)) {
        port = -1;
    }
    if (port >= 0) widenListenBacklog(port);
    if (port < 0) {
        std::cerr << "varo-results-server: cannot listen on " << options->bind << ':'
                  << options->port << '\n';
        return 1;
    }

    std::cerr << "varo-results-server: listening on http://" << options->bind << ':' << port
              << ", today " << varo::formatShortDate(today()) << ", ";
    if (draws->isSample())
        std::cerr << "serving SAMPLE draws generated from the date, not real results\n";
    else
        std::cerr << "serving " << draws->fileDrawCount() << " draws from " << options->drawsFile
                  << '\n';

    std::thread stopper([&server, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        server.stop();
    });

    const bool ok = server.listen_after_bind();
    // When listening failed, the waiting thread still needs its signal to end.
    if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cerr << "varo-results-server: stopped\n";
    return ok ? 0 : 1;
}
