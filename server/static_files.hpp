// static_files.hpp: the web build served from a folder: a request path mapped to a file inside
// it (never outside), its media type, a validator for revalidating caches, and the build's
// gzip twin of the file (name.gz beside it) for a client that takes gzip.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace inkworm::rank {

struct StaticFile {
    std::string body;
    std::string contentType;
    std::string etag;             // quoted, from size and modification time
    std::string contentEncoding;  // "gzip" when body is the file's .gz twin, else empty
};

// "text/html; charset=utf-8" for index.html, "application/wasm" for .wasm, ...;
// "application/octet-stream" for anything unknown.
std::string ContentTypeFor(std::string_view fileName);

// Whether an Accept-Encoding header takes gzip: a "gzip" (or "x-gzip") coding, or else "*",
// whose q is not zero.
bool AcceptsGzip(std::string_view acceptEncoding);

// The file for a request path below `root` ("/" is index.html). None for a path that is not
// a plain file inside `root`: "..", a NUL, a backslash, a folder, a link leading out. With
// `gzipAccepted`, the file's twin name.gz (same checks, not older than the file) when there is
// one: the build compresses its page once, harder than a server could on each request.
std::optional<StaticFile> LoadStaticFile(const std::filesystem::path& root, std::string_view path,
                                         bool gzipAccepted = false);

}  // namespace inkworm::rank
