// full_disk.hpp: disks that refuse writes, for tests of saving: the file size limit, which
// fails every write past a few bytes as a full disk does, and a small tmpfs filled to the last
// page where the test may mount one.
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace services_test {

// While it lives, writes beyond `bytes` into any file fail with EFBIG.
class WriteLimit {
  public:
    explicit WriteLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~WriteLimit() { Lift(); }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &old_); }

  private:
    rlimit old_{};
};

// A 256 KiB tmpfs on `folder` (an empty folder the test made), when this process may mount.
class SmallDisk {
  public:
    explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

    // Fills the disk until a write fails for want of space.
    void Fill() {
        std::FILE* f = std::fopen((folder_ + "/filler").c_str(), "wb");
        if (!f) return;
        static const char block[4096] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void Free() { std::remove((folder_ + "/filler").c_str()); }

  private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace services_test
