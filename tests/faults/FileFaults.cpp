/*
 * Test support for fault sweeps. A FaultInjector installs itself as the process-wide fileCallHook
 * and records every file call through before(). At a chosen 1-based call it returns an errno,
 * shortens a write or ends the process. runStoppedAt runs an operation in a forked child, so the
 * parent survives that exit and learns how the child ended. snapshot and restore read and rebuild
 * a folder as a map from names to bytes, so a test can reset the files before each run and compare
 * the results.
 */
#include "faults/FileFaults.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace varo::test {

namespace fs = std::filesystem;

namespace {

// Exit codes by which the child tells the parent whether the injector stopped it or the operation
// ran to its end.
constexpr int kStoppedExit = 71;
constexpr int kFinishedExit = 72;

}  // namespace

const char* faultName(FaultKind kind) {
    switch (kind) {
        case FaultKind::Eio:
            return "EIO";
        case FaultKind::Enospc:
            return "ENOSPC";
        case FaultKind::ShortWrite:
            return "short write";
        case FaultKind::Stop:
            return "stop";
    }
    return "?";
}

const char* callName(FileCall call) {
    static const char* const kNames[] = {"stat",     "lstat", "fstat",  "open",   "fcntl",
                                         "readlink", "pread", "pwrite", "fsync",  "ftruncate",
                                         "fchmod",   "close", "rename", "unlink", "mkdir"};
    // The table is indexed by the enum value, so its order must follow the order of FileCall.
    return kNames[static_cast<std::size_t>(call)];
}

int faultErrno(FaultKind kind) {
    return kind == FaultKind::Eio ? EIO : ENOSPC;
}

// Injectors nest: each one saves the hook it replaces and its destructor puts that hook back, so
// they must end in the reverse order of their creation.
FaultInjector::FaultInjector() : previous_(fileCallHook) {
    fileCallHook = this;
}

FaultInjector::FaultInjector(FaultKind kind, std::size_t at) : FaultInjector() {
    kind_ = kind;
    at_ = at;
}

FaultInjector::~FaultInjector() {
    fileCallHook = previous_;
}

int FaultInjector::before(FileCall call, std::size_t& bytes) {
    calls_.push_back(call);
    if (failNext_) {
        failNext_ = false;
        return ENOSPC;
    }
    // Without a kind the injector only counts calls; at_ is compared after this call is added, so
    // at = 1 strikes the first call.
    if (!kind_ || calls_.size() != at_) return 0;
    struck_ = true;
    switch (*kind_) {
        case FaultKind::Eio:
        case FaultKind::Enospc:
            return faultErrno(*kind_);
        case FaultKind::ShortWrite:
            if (call != FileCall::Write) {
                struck_ = false;
                return 0;
            }
            // The caller sees a partial write (10 bytes become 5), and the next call then fails
            // with ENOSPC, as on a disk that filled up.
            bytes /= 2;
            failNext_ = true;
            return 0;
        // _exit ends the process at once, without unwinding or flushing, much like a crash.
        case FaultKind::Stop:
            ::_exit(kStoppedExit);
    }
    return 0;
}

StopOutcome runStoppedAt(std::size_t at, const std::function<void()>& operation) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        {
            FaultInjector stop(FaultKind::Stop, at);
            try {
                operation();
            } catch (...) {
            }
        }
        ::_exit(kFinishedExit);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    // Death by a signal or any unknown exit code counts as a crash.
    if (!WIFEXITED(status)) return StopOutcome::Crashed;
    if (WEXITSTATUS(status) == kStoppedExit) return StopOutcome::Stopped;
    return WEXITSTATUS(status) == kFinishedExit ? StopOutcome::Finished : StopOutcome::Crashed;
}

Snapshot snapshot(const std::string& folder) {
    Snapshot files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            files[name] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

void restore(const std::string& folder, const Snapshot& files) {
    // Everything in the folder is removed first, so no file from an earlier run survives.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) {
        const fs::path path = fs::path(folder) / name;
        if (bytes == "<folder>") {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace varo::test
