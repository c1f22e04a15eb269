// static_files.hpp: the web build served from a folder: a request path mapped to a file inside
// it (never outside), its media type, and a validator for revalidating caches.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace inkworm::rank {

struct StaticFile {
    std::string body;
    std::string contentType;
    std::string etag;  // quoted, from size and modification time
};

// "text/html; charset=utf-8" for index.html, "application/wasm" for .wasm, ...;
// "application/octet-stream" for anything unknown.
std::string ContentTypeFor(std::string_view fileName);

// The file for a request path below `root` ("/" is index.html). None for a path that is not
// a plain file inside `root`: "..", a NUL, a backslash, a folder, a link leading out.
std::optional<StaticFile> LoadStaticFile(const std::filesystem::path& root, std::string_view path);

}  // namespace inkworm::rank
