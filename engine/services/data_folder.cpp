// data_folder.cpp: where the game keeps what survives between runs.
#include "engine/services/data_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/services/file_io.hpp"

namespace engine {
namespace {

// Holds the folder given to Set for the whole process; empty means none was given, which is what
// Path tests first.
std::string& Override() {
    static std::string folder;
    return folder;
}

// Unset and empty variables both come back as empty text, so Path passes over either one to the
// next source.
std::string FromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Stops at one character so that the root "/" stays itself instead of becoming empty.
std::string TrimSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Compares whole segments between slashes: "/a/../b" is refused, while "/a..b" passes. The last
// segment sets start to size + 1, which ends the loop before substr could be given a position out
// of range.
bool ClimbsOut(std::string_view name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Worked out anew on each call, so a later Set or changed environment shows in the next path.
std::string DataFolder::Path() {
    if (!Override().empty()) return TrimSlash(Override());
    if (auto dir = FromEnv("INKWORM_DATA_DIR"); !dir.empty()) return TrimSlash(dir);
    if (auto xdg = FromEnv("XDG_DATA_HOME"); !xdg.empty()) return TrimSlash(xdg) + "/inkworm";
    if (auto home = FromEnv("HOME"); !home.empty())
        return TrimSlash(home) + "/.local/share/inkworm";
    return "inkworm-data";
}

void DataFolder::Set(std::string folder) {
    Override() = std::move(folder);
}

std::string DataFolder::Unusable(const std::string& folder) {
    if (folder.empty()) return "the folder name is empty";
    struct stat st {};
    // Tested before MakeFolders so that an existing file gets this plain reason rather than an
    // errno text.
    if (::stat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return "it is not a folder";
    if (!MakeFolders(folder))
        return std::string("it cannot be created (") + std::strerror(errno) + ")";
    // Creating or renaming a file in a folder needs search permission as well as write permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::string("it is not writable (") + std::strerror(errno) + ")";
    return {};
}

std::string DataFolder::EnvironmentUnusable() {
    // Read directly rather than through FromEnv, because here a variable set to nothing must be
    // told apart from an unset one.
    const char* env = std::getenv("INKWORM_DATA_DIR");
    if (!env) return {};
    if (!*env) return "INKWORM_DATA_DIR is set but empty";
    if (std::string why = Unusable(env); !why.empty())
        return std::string("INKWORM_DATA_DIR \"") + env + "\": " + why;
    return {};
}

std::string DataFolder::PathOf(std::string_view name) {
    if (ClimbsOut(name)) return {};
    std::string path = Path();
    // "balance.json" and "/balance.json" both lead to the same file.
    if (name.empty() || name.front() != '/') path += '/';
    path += name;
    return path;
}

std::optional<std::string> DataFolder::ReadFile(std::string_view name) {
    std::string path = PathOf(name);
    // Only a refused name gives an empty path, since an accepted one holds at least a slash.
    if (path.empty()) return std::nullopt;
    return ReadWholeFile(path);
}

bool DataFolder::Exists(std::string_view name) {
    std::string path = PathOf(name);
    return !path.empty() && FileExists(path);
}

}  // namespace engine
