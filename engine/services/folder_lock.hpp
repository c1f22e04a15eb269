// folder_lock.hpp: an advisory lock on a folder, held for one read-change-write of a file in
// it, so two copies of the game on one data folder take turns instead of writing over each
// other.
#pragma once

#include <string>

namespace engine {

class FolderLock {
  public:
    // Takes the lock on `folder`, waiting for another holder for up to a few seconds.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held; empty when it is.
    const std::string& Why() const { return why_; }

  private:
    int fd_ = -1;
    std::string why_;
};

}  // namespace engine
