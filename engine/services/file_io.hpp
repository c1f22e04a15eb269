// file_io.hpp: whole-file reads and crash-safe whole-file writes for the engine's services
// and the game's savers (write a fresh temporary file, flush it to disk, rename it over the old).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// No file the game keeps comes near this; anything larger is not one of ours.
inline constexpr std::size_t kMaxReadBytes = 1u << 20;

// The whole of a regular file of at most `maxBytes`; nullopt otherwise, and then, when `error`
// is given, the reason as an errno value: ENOENT there is no such file, EISDIR a folder,
// EINVAL not a regular file (a FIFO, a device), EFBIG larger than `maxBytes`. Never waits on a
// FIFO and never reads more than `maxBytes` + 1 bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr,
                                         std::size_t maxBytes = kMaxReadBytes);
// The reason of ReadWholeFile's errno value in words for a log line.
std::string ReadErrorText(int error);

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the
// old content or the new one. Creates missing parent folders. The temporary file gets a fresh
// name of its own, so nothing already lying in the folder can be written through. On failure
// returns false, leaves the old file untouched and, when `error` is given, says why. With
// `durable` false nothing is flushed to disk: after a crash the file may be empty or old, never
// a mix (for a copy that only stands behind another, durable one).
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr, bool durable = true);

// Writes `bytes` to `path` only when no file of that name exists yet; false otherwise.
bool WriteNewFile(const std::string& path, std::string_view bytes);

// Creates the folder and its missing parents; true when it exists afterwards. On false errno
// holds the first real cause (a read-only parent reports EROFS or EACCES, not ENOENT).
bool MakeFolders(const std::string& path);

bool FileExists(const std::string& path);

// The folder part of a path ("." when it has none).
std::string ParentOf(const std::string& path);

}  // namespace engine
