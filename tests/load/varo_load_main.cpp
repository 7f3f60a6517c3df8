// varo-load: sends a mix of results requests to 127.0.0.1, checks every reply and reports
// requests per second and the server's peak memory.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/DateSerial.h"
#include "load/ChildProcess.h"
#include "load/LoadClient.h"
#include "server/ServerOptions.h"
#include "support/FreePort.h"

namespace {

// Printed to standard output for --help or an option left without a value, and to standard error
// after a parse failure or a rejected combination of values.
const char* const kUsage =
    "Usage: varo-load --port N --today yyyy-mm-dd [--draws FILE] [--requests N]\n"
    "                 [--connections N] [--passes N] [--pid PID] [--seed N] [--players]\n"
    "       varo-load --write-draws FILE --today yyyy-mm-dd\n"
    "       varo-load --free-port\n"
    "\n"
    "Sends N requests (past weeks, days after today, malformed ones) to the results server\n"
    "on 127.0.0.1:PORT over keep-alive connections, checks every reply against the draws\n"
    "the server serves (the sample draws, or FILE) and prints requests per second; with\n"
    "--passes the same requests go again (a cache in front answers them the second time).\n"
    "--players sends only the program's own queries (past weeks, days after today).\n"
    "--pid names the server process whose peak memory (VmHWM) is printed.\n"
    "--write-draws writes an export file of sample draws from 14.10.1962 up to that day.\n"
    "--free-port prints a loopback port that nothing listens on.\n";

// Rejects any text that is not wholly a number: "12x" stops after two of three characters and
// throws, while std::stol itself throws on text without digits or on a value beyond long.
long number(const std::string& text) {
    std::size_t used = 0;
    const long value = std::stol(text, &used);
    if (used != text.size()) throw std::invalid_argument(text);
    return value;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace varo;
    // These defaults apply to options that are not given; port stays -1 so that a missing --port
    // is caught after parsing.
    int port = -1, connections = 8, passes = 1, pid = -1;
    long requestCount = 100000, seed = 1;
    std::string todayText, drawsFile, writeDraws;
    bool players = false;
    try {
        // Options are handled left to right, so --free-port answers at once and ignores anything
        // after it.
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            if (name == "--players") {
                players = true;
                continue;
            }
            if (name == "--free-port") {
                std::cout << test::unusedPort() << '\n';
                return 0;
            }
            // Every option other than --players and --free-port takes a value, so any such name in
            // last place, even an unknown one, prints the usage and exits with 2; only --help
            // exits with 0.
            if (name == "--help" || i + 1 >= argc) {
                std::cout << kUsage;
                return name == "--help" ? 0 : 2;
            }
            // The value is consumed here, so the loop skips it as a name.
            const std::string value = argv[++i];
            if (name == "--port")
                port = static_cast<int>(number(value));
            else if (name == "--today")
                todayText = value;
            else if (name == "--draws")
                drawsFile = value;
            else if (name == "--requests")
                requestCount = number(value);
            else if (name == "--connections")
                connections = static_cast<int>(number(value));
            else if (name == "--passes")
                passes = static_cast<int>(number(value));
            else if (name == "--pid")
                pid = static_cast<int>(number(value));
            else if (name == "--seed")
                seed = number(value);
            else if (name == "--write-draws")
                writeDraws = value;
            else
                throw std::invalid_argument(name);
        }
    } catch (const std::exception&) {
        // Reached when number() fails or a name is unknown; both give exit code 2.
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    // The date is checked by the server's own option parser, so both programs accept the same
    // spellings of --today; error receives its message.
    const auto todayOption = server::parseServerOptions({"--today", todayText}, error);
    // A port is only needed when requests are sent; --write-draws works without one.
    if (!todayOption || requestCount < 1 || connections < 1 || passes < 1 ||
        (writeDraws.empty() && (port < 1 || port > 65535))) {
        // The generic text stands in when the parser left no message, as for a bad count or port.
        std::cerr << "varo-load: " << (error.empty() ? "bad arguments" : error) << "\n" << kUsage;
        return 2;
    }
    // today is a serial day number like the one dateFromCivil returns, which the draw export and
    // request mix are built from.
    const double today = *todayOption->today;
    const double firstDraw = dateFromCivil(1962, 10, 14);

    // This mode contacts no server: the export runs from the first draw to today, and exit code 1
    // reports a file that could not be opened or written.
    if (!writeDraws.empty()) {
        std::ofstream out(writeDraws, std::ios::binary);
        out << load::exportText(firstDraw, today);
        return out ? 0 : 1;
    }

    // The replies are checked against this table, so it must be the one the server serves: the
    // sample draws, or the same FILE.
    server::DrawTable draws = server::DrawTable::sample();
    if (!drawsFile.empty()) {
        const auto table = server::DrawTable::fromText(load::readWholeFile(drawsFile), error);
        if (!table) {
            std::cerr << "varo-load: " << drawsFile << ": " << error << '\n';
            return 1;
        }
        draws = *table;
    }

    // The mix is built once and reused for every pass, so a later pass repeats exactly the same
    // requests; the last argument turns off the malformed requests for --players.
    const std::vector<load::LoadRequest> requests =
        load::makeRequestMix(draws, today, firstDraw, static_cast<std::size_t>(requestCount),
                             static_cast<std::uint64_t>(seed), !players);
    // Failures are summed over all passes, so one bad reply in any pass makes the exit code 1.
    std::size_t failed = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        const load::LoadResult result = load::runLoad(port, requests, connections, today);
        failed += result.failed;
        std::cout << "pass " << pass << ": " << result.sent << " requests over " << connections
                  << " connections in " << result.seconds
                  << " s: " << static_cast<long>(result.perSecond()) << " requests/s, "
                  << result.failed << " failed, slowest reply " << result.slowestMs << " ms ("
                  << result.slowest << ")\n";
        for (const std::string& failure : result.failures)
            std::cout << "  failed: " << failure << '\n';
    }
    // The peak memory is only read when a pid is given, and "unknown" is printed when it cannot be
    // read.
    if (pid > 0) {
        const auto peak = load::peakResidentKb(pid);
        std::cout << "server peak memory (VmHWM): "
                  << (peak ? std::to_string(*peak) + " KiB" : std::string("unknown")) << '\n';
    }
    return failed == 0 ? 0 : 1;
}
