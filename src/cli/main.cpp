// varo-draws: the draw history from the command line, for scripts.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/DrawsCommands.h"
#include "platform/SystemClock.h"

int main(int argc, char* argv[]) {
    std::ios::sync_with_stdio(false);
    // The folder of the real executable, links resolved, as the window takes its own: varo and
    // varo-draws lie side by side, so both come to the same data folder.
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", failure);
    const std::string programFolder = failure ? std::string() : self.parent_path().string();
    try {
        varo::SystemClock clock;
        return varo::cli::runDraws(std::vector<std::string>(argv + 1, argv + argc), programFolder,
                                   clock.today(), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "varo-draws: " << error.what() << '\n';
        return varo::cli::kStatusFileError;
    }
}
