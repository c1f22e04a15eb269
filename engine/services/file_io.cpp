// file_io.cpp: POSIX file access behind file_io.hpp (also what Emscripten's file system offers).
#include "engine/services/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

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

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, int* error) {
    // The errno value arrives as a copy, so close cannot disturb it.
    auto fail = [error](int fd, int why) -> std::optional<std::string> {
        if (fd >= 0) ::close(fd);
        if (error) *error = why;
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(fd, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(fd, errno);
    // Opening a folder for reading succeeds, so it has to be caught here.
    if (S_ISDIR(st.st_mode)) return fail(fd, EISDIR);
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(fd, errno);
        }
        // The end is found by reading, not from st_size, so a file that grows meanwhile is still
        // read to its end.
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = ParentOf(path);
    // The result is not needed: if a parent could not be made, the mkdir below fails too.
    if (parent != path && parent != "." && parent != "/") MakeFolders(parent);
    // EEXIST counts as success, as another process may have made the folder since the stat. It
    // also covers "a/b/", whose parent "a/b" was made just above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string folder = ParentOf(path);
    if (!MakeFolders(folder)) return Fail(error, "cannot create folder " + folder);
    // The temporary file lives in the same folder so the rename never crosses file systems.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot create " + temp);
    // Without the fsync, the rename could reach the disk before the content does.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        bool ok = Fail(error, "cannot write " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return ok;
    }
    if (::close(fd) != 0) {
        bool ok = Fail(error, "cannot close " + temp);
        ::unlink(temp.c_str());
        return ok;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        bool ok = Fail(error, "cannot replace " + path);
        ::unlink(temp.c_str());
        return ok;
    }
    // The rename itself is only durable once the folder's entry is on disk.
    int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    // The new file is already in place, so a failure from here on does not change the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
