#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/SafeFile.h"

namespace varo::test {

// What goes wrong at the chosen file call.
enum class FaultKind {
    Eio,         // the call fails with EIO
    Enospc,      // the call fails with ENOSPC
    ShortWrite,  // a write stores half of its bytes, the call after it fails with ENOSPC
    Stop,        // the process ends before the call, as in a crash or a power cut
};

const char* faultName(FaultKind kind);

const char* callName(FileCall call);

// The errno the program sees for a fault that fails a call.
int faultErrno(FaultKind kind);

// Sees every system call of the safe-file module while it lives. Without a fault it only
// records them; with one, it strikes at call number `at` (counted from 1).
class FaultInjector : public FileCallHook {
  public:
    FaultInjector();
    FaultInjector(FaultKind kind, std::size_t at);
    ~FaultInjector() override;
    FaultInjector(const FaultInjector&) = delete;
    FaultInjector& operator=(const FaultInjector&) = delete;

    int before(FileCall call, std::size_t& bytes) override;

    const std::vector<FileCall>& calls() const { return calls_; }
    bool struck() const { return struck_; }

  private:
    std::optional<FaultKind> kind_;
    std::size_t at_ = 0;
    std::vector<FileCall> calls_;
    bool struck_ = false;
    bool failNext_ = false;
    FileCallHook* previous_;
};

// How a stopped operation ended.
enum class StopOutcome { Stopped, Finished, Crashed };

// Runs the operation in a child process that ends with _exit right before file call `at`:
// no destructor, no unwinding, no cleanup code runs, so the folder is left exactly as a
// crash at that point would leave it (the page cache survives a process's end).
StopOutcome runStoppedAt(std::size_t at, const std::function<void()>& operation);

// Every file under the folder by its relative path, with its bytes; folders as "<folder>".
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const std::string& folder);

// Makes the folder hold exactly these files (and the folders they need).
void restore(const std::string& folder, const Snapshot& files);

}  // namespace varo::test
