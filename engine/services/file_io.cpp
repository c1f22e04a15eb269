// file_io.cpp: POSIX file access behind file_io.hpp (also what Emscripten's file system offers).
#include "engine/services/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Reads errno, so call it straight after the failed call, before any close or unlink can change
// it. It returns false so that callers can return its result.
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what) + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the rest goes round again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes (and flushes to disk when `durable`); on failure closes and removes `path`, keeping
// errno.
bool WriteAndClose(int fd, const std::string& path, std::string_view bytes, bool durable = true) {
    if (WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0) && ::close(fd) == 0) return true;
    const int why = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = why;
    return false;
}

}  // namespace

// Reads and replaces whole files through POSIX calls, reporting failure by return value and an
// optional reason. A write goes to a temporary file beside the target, is flushed, closed and then
// renamed over it; that order is what keeps the old content whole until the new is complete.
// ParentOf gives both the writer and MakeFolders the folder to work in.
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error,
                                         std::size_t maxBytes) {
    auto fail = [error](int fd, int why) -> std::optional<std::string> {
        if (fd >= 0) ::close(fd);
        if (error) *error = why;
        return std::nullopt;
    };
    // Non-blocking, so a FIFO in the file's place opens at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(fd, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(fd, errno);
    if (S_ISDIR(st.st_mode)) return fail(fd, EISDIR);
    if (!S_ISREG(st.st_mode)) return fail(fd, EINVAL);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return fail(fd, EFBIG);
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(fd, errno);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (out.size() > maxBytes) return fail(fd, EFBIG);
    }
    ::close(fd);
    return out;
}

std::string ReadErrorText(int error) {
    switch (error) {
        case EINVAL:
            return "not a regular file";
        case EFBIG:
            return "larger than any store the game writes";
        case EISDIR:
            return "a folder";
        default:
            return std::strerror(error);
    }
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    std::string parent = ParentOf(path);
    if (parent != path && parent != "." && parent != "/" && !MakeFolders(parent)) return false;
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    const int why = errno;
    if (why == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    errno = why;
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0 && WriteAndClose(fd, path, bytes);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         bool durable) {
    const std::string folder = ParentOf(path);
    if (!MakeFolders(folder)) return Fail(error, "cannot create folder " + folder);
    // The temporary file lives in the same folder so the rename never crosses file systems;
    // mkstemp makes it exclusively under a name nobody else has, so a folder or a link that
    // happens to carry a temporary's name is never written through.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + path);
    if (!WriteAndClose(fd, temp, bytes, durable)) return Fail(error, "cannot write " + temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        bool ok = Fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return ok;
    }
    if (!durable) return true;
    // The rename itself is only durable once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
