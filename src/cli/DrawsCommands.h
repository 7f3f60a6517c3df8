#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/DrawsOptions.h"

// The commands of varo-draws on the logic library: the same reader, merge, export and hit
// count as the window.
namespace varo::cli {

// Exit statuses.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusBadInput = 1;  // also: the window holds the history
inline constexpr int kStatusFileError = 2;

// The German message when the window holds the history.
inline constexpr const char* kWindowRunning =
    "Varo läuft gerade und hält die Ziehungsdatei; bitte zuerst das Programm beenden.";

struct CommandContext {
    std::string dataFolder;  // ends in '/'
    double today = 0.0;      // a whole-day serial; draws after it are rejected on import
    std::ostream& out;
    std::ostream& err;
};

int importDraws(const DrawsOptions& options, const CommandContext& context);
int exportDraws(const DrawsOptions& options, const CommandContext& context);
int listDraws(const DrawsOptions& options, const CommandContext& context);
int checkTips(const DrawsOptions& options, const CommandContext& context);
int backtestTipFile(const DrawsOptions& options, const CommandContext& context);

// The whole program after main: parses the arguments, finds the data folder (--data, or the
// window's rule for the folder of the program varo, which lies beside varo-draws) and runs the
// command. Returns the exit status.
int runDraws(const std::vector<std::string>& args, const std::string& programFolder, double today,
             std::ostream& out, std::ostream& err);

}  // namespace varo::cli
