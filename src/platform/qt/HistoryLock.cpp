#include "platform/qt/HistoryLock.h"

#include <QLockFile>
#include <QString>

#include "history/DrawHistoryFile.h"

namespace varo {

HistoryLock::HistoryLock(const std::string& dataFolder)
    : lock_(std::make_unique<QLockFile>(QString::fromStdString(dataFolder + kHistoryLockFile))) {
    // Like the window: a lock is stale only when the program that made it is gone.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) heldElsewhere_ = lock_->error() == QLockFile::LockFailedError;
}

HistoryLock::~HistoryLock() = default;

}  // namespace varo
