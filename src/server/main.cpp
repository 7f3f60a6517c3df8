// varo-results-server: answers the weekly update's requests for the draw of a week.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>

#include "common/DateSerial.h"
#include "common/FileError.h"
#include "common/SafeFile.h"
#include "history/DrawFileReader.h"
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
    // The vector starts at argv + 1, which leaves out the program name.
    const std::optional<ServerOptions> options =
        parseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "varo-results-server: " << error << "\n\n" << serverUsage();
        // The exit code is 2 for a bad command line, 1 for unreadable draws or a failed start, and
        // 0 for help and a normal stop.
        return 2;
    }
    if (options->help) {
        std::cout << serverUsage();
        return 0;
    }

    // The sample table is built first and replaced only when --draws names a file; a file that
    // cannot be read or parsed ends the program rather than falling back to the sample.
    std::optional<DrawTable> draws = DrawTable::sample();
    if (!options->drawsFile.empty()) {
        std::vector<unsigned char> bytes;
        try {
            bytes = varo::readWholeFile(options->drawsFile, varo::kMaxDrawFileBytes);
        } catch (const varo::FileError& failure) {
            std::cerr << "varo-results-server: cannot read " << options->drawsFile << ": "
                      << failure.what() << '\n';
            return 1;
        }
        draws = DrawTable::fromText(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        if (!draws) {
            std::cerr << "varo-results-server: " << options->drawsFile << ": " << error << '\n';
            return 1;
        }
    }

    const sigset_t signals = terminationSignals();
    // The signals are blocked before the server starts, so the threads it creates inherit the mask
    // and sigwait below is the one place that receives SIGTERM or SIGINT.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // The fixed day is copied into the lambda, so every call returns the same serial; without
    // --today each call asks systemToday again.
    const std::optional<double> fixedToday = options->today;
    TodayFunction today =
        fixedToday ? TodayFunction([d = *fixedToday] { return d; }) : TodayFunction(systemToday);

    // One write per line (stderr is unbuffered), from one thread at a time.
    ResultsServer server(*draws, today, [](const std::string& line) {
        // Building the whole line first lets one fwrite emit the text and its line end together.
        const std::string whole = line + '\n';
        std::fwrite(whole.data(), 1, whole.size(), stderr);
    });
    if (!server.start(options->bind, options->port, error)) {
        std::cerr << "varo-results-server: " << error << '\n';
        return 1;
    }
    // Asks the server for the port, which differs from the option when port 0 asked for a free
    // one.
    const int port = server.port();

    const bool ipv6 = options->bind.find(':') != std::string::npos;
    std::cerr << "varo-results-server: listening on http://" << (ipv6 ? "[" : "") << options->bind
              << (ipv6 ? "]" : "") << ':' << port << ", today " << varo::formatShortDate(today())
              << ", ";
    if (draws->isSample())
        std::cerr << "serving SAMPLE draws generated from the date, not real results\n";
    else
        std::cerr << "serving " << draws->fileDrawCount() << " draws from " << options->drawsFile
                  << '\n';

    // The engine's threads started with the signals blocked: this one takes them.
    int signal = 0;
    // Waits until SIGTERM or SIGINT arrives; stop then closes every connection before the final
    // message.
    sigwait(&signals, &signal);
    server.stop();
    std::cerr << "varo-results-server: stopped" << std::endl;
    return 0;
}
