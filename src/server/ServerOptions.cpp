/*
 * Turns the command line into ServerOptions and supplies the usage text printed with errors and
 * for --help. Arguments are read left to right, and every option except the help flags takes the
 * next argument as its value. A repeated option overwrites the earlier value. The first unknown
 * name, missing value or malformed value stops parsing with an error text.
 */
#include "server/ServerOptions.h"

#include "common/DateSerial.h"
#include "common/NumberText.h"

namespace varo::server {
namespace {

// "yyyy-mm-dd" of a real calendar day.
std::optional<double> parseIsoDate(const std::string& text) {
    // Only the fixed shape is checked here; parseInteger decides whether each field is a number,
    // and calendarDate decides whether the three form a real day.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = parseInteger(text.substr(0, 4));
    const auto month = parseInteger(text.substr(5, 2));
    const auto day = parseInteger(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    return calendarDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
}

}  // namespace

std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        // The help flags were handled above and take no value; any other name must be one of the
        // four value options.
        if (name != "--port" && name != "--bind" && name != "--today" && name != "--draws") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // An option given as the last argument, such as a lone "--port", has no value.
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The value is taken by advancing i, so in "--port --bind" the text "--bind" becomes the
        // port's value and is judged by the port's own rule.
        const std::string& value = args[++i];
        if (name == "--port") {
            const auto port = parseInteger(value);
            // A value with a blank in it is refused, whatever parseInteger makes of it.
            if (!port || *port < 0 || *port > 65535 || value.find(' ') != std::string::npos) {
                error = "--port needs a number from 0 to 65535, not \"" + value + "\"";
                return std::nullopt;
            }
            options.port = *port;
        } else if (name == "--bind") {
            if (value.empty()) {
                error = "--bind needs an address";
                return std::nullopt;
            }
            options.bind = value;
        } else if (name == "--today") {
            options.today = parseIsoDate(value);
            if (!options.today) {
                error = "--today needs a date yyyy-mm-dd, not \"" + value + "\"";
                return std::nullopt;
            }
        } else {
            // Only --draws is left here, since the check above admitted just four names; the file
            // is read later, in main.
            options.drawsFile = value;
        }
    }
    // With no arguments the defaults of ServerOptions come back unchanged.
    return options;
}

std::string serverUsage() {
    return "Usage: varo-results-server [--port N] [--bind ADDRESS] [--draws FILE]\n"
           "                           [--today yyyy-mm-dd]\n"
           "\n"
           "Answers GET /zahlen/lotto_neu.asp?Programm=Varo&Datum=yyyymmdd with the first\n"
           "draw dated on or after that day and at most six days later, as\n"
           "\"dd.mm.yyyy,n1,n2,n3,n4,n5,n6,z;\"; status 500 when there is none.\n"
           "\n"
           "  --port N        port to listen on (default 8045; 0 picks a free one)\n"
           "  --bind ADDRESS  address to listen on (default 127.0.0.1)\n"
           "  --draws FILE    the draws to serve, in Varo's export format, one line\n"
           "                  \"dd.mm.yyyy,n1,n2,n3,n4,n5,n6,z,s;\" per draw\n"
           "  --today DATE    the day taken as today (default: the system's date)\n"
           "\n"
           "Without --draws the server serves a built-in SAMPLE history: one draw every\n"
           "Sunday from 02.01.1955 up to today, GENERATED from the date. These are not\n"
           "real results.\n";
}

}  // namespace varo::server
