#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line of varo-draws: what to do, on which file, with which options.
namespace varo::cli {

// Arguments beyond these bounds are no command line a person or a script writes.
inline constexpr std::size_t kMaxArguments = 32;
inline constexpr std::size_t kMaxArgumentBytes = 4096;

enum class Command { Help, Import, Export, List, Check, Backtest };
enum class ExportFormat { Varo, Csv };
enum class ReportFormat { Text, Csv, Json };

struct DrawsOptions {
    Command command = Command::Help;
    std::string file;  // import: the draw file; check and backtest: the tip file
    std::optional<std::string> dataFolder;
    std::optional<double> from;  // a whole-day serial
    bool replace = false;
    bool dryRun = false;
    bool skipBad = false;
    bool gaps = false;
    ExportFormat format = ExportFormat::Varo;
    ReportFormat reportFormat = ReportFormat::Text;
    bool rules = false;      // backtest: file is a settings file, the generator's rules are tried
    int draws = 520;         // backtest --rules: the last this many draws
    std::uint32_t seed = 0;  // backtest --rules: with each draw's date, the random state
};

// The arguments after the program's name; nothing and a German error text for anything
// unknown, missing, repeated or malformed. -h or --help anywhere before "--" asks for the help.
std::optional<DrawsOptions> parseDrawsOptions(const std::vector<std::string>& args,
                                              std::string& error);

// "dd.mm.yyyy" or "yyyy-mm-dd" of a real calendar day, as a whole-day serial.
std::optional<double> parseCommandLineDate(std::string_view text);

// The German usage text, ending in a newline.
std::string drawsUsage();

}  // namespace varo::cli
