// file_io.hpp: whole-file reads and crash-safe whole-file writes for the engine's services
// and the game's savers (write a temporary file, flush it to disk, rename it over the old).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as bytes; nullopt when it cannot be opened or read, and then, when `error`
// is given, the reason as an errno value (ENOENT: there is no such file; EISDIR: a folder).
std::optional<std::string> ReadWholeFile(const std::string& path, int* error = nullptr);

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the
// old content or the new one. Creates missing parent folders. On failure returns false,
// leaves the old file untouched and, when `error` is given, says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

bool FileExists(const std::string& path);

}  // namespace engine
