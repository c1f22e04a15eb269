// folder_lock.cpp: flock on the folder itself, so no lock file is left lying about and a lock
// dies with the process that held it.
#include "engine/services/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {

FolderLock::FolderLock(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why_ = "cannot open folder " + folder + ": " + std::strerror(errno);
        return;
    }
    // Another copy holds the lock only for the few milliseconds of one save; waiting longer
    // than this means it is stopped, and a failed save (tried again at the next) is better
    // than a frozen game.
    constexpr int kTries = 500;
    const timespec pause{0, 10'000'000};
    for (int i = 0; i < kTries; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        ::nanosleep(&pause, nullptr);
    }
    why_ = "cannot lock folder " + folder + ": " +
           (errno == EWOULDBLOCK ? std::string("another copy of the game holds it")
                                 : std::string(std::strerror(errno)));
    ::close(fd);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
