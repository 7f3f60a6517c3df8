#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace varo {

// Holds the window's lock while varo-draws writes the history, so that a running window never
// has the history changed under it and a window started meanwhile does not open it. The lock
// of a program that was killed is taken over, as the window does.
class HistoryLock {
  public:
    // dataFolder ends in '/'. Tries once, without waiting.
    explicit HistoryLock(const std::string& dataFolder);
    ~HistoryLock();
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    // Another living program holds the lock. A lock that cannot be made at all (a folder
    // without write access) refuses nothing: then the history cannot be written either, and
    // the write reports that.
    bool heldElsewhere() const { return heldElsewhere_; }

  private:
    std::unique_ptr<QLockFile> lock_;
    bool heldElsewhere_ = false;
};

}  // namespace varo
