#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <utility>

namespace varo::test {

// Runs the operation on its own thread and returns (or rethrows) what it gives. When it has
// not finished within the timeout, the test fails and the FIFO is opened for reading and
// writing, which releases an open() blocked on it, and drained until the operation ends.
template <typename Operation>
auto runGuardedAgainstFifo(const std::string& fifo, Operation&& operation,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto done = std::async(std::launch::async, std::forward<Operation>(operation));
    if (done.wait_for(timeout) == std::future_status::timeout) {
        ADD_FAILURE() << "blocked on " << fifo;
        std::signal(SIGPIPE, SIG_IGN);
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        char buffer[4096];
        while (done.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
            if (fd >= 0 && ::read(fd, buffer, sizeof buffer) < 0) {
                // Nothing written yet: keep waiting.
            }
        }
        if (fd >= 0) ::close(fd);
    }
    return done.get();
}

}  // namespace varo::test
