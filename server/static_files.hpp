// static_files.hpp: the web build served from a folder: a request path mapped to a file inside
// it (never outside), its media type, a validator for revalidating caches, the build's
// precompressed twins of the file (name.br, name.gz beside it) for a client that takes their
// coding, and the content security policy the page runs under.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inkworm::rank {

struct StaticFile {
    std::string body;
    std::string contentType;
    std::string etag;             // quoted, from size and modification time
    std::string contentEncoding;  // "br" or "gzip" when body is the file's twin, else empty
};

// "text/html; charset=utf-8" for index.html, "application/wasm" for .wasm, ...;
// "application/octet-stream" for anything unknown.
std::string ContentTypeFor(std::string_view fileName);

// The codings of the build's twins ("br", "gzip") that an Accept-Encoding header takes, best
// first: by the client's q (a named coding's own, else that of "*"; none at q 0), and at equal
// q brotli, the smaller, first. "x-gzip" counts as gzip.
std::vector<std::string_view> TwinCodings(std::string_view acceptEncoding);

// The file for a request path below `root` ("/" is index.html). None for a path that is not
// a plain file inside `root`: "..", a NUL, a backslash, a folder, a link leading out. The first
// of `codings` (from TwinCodings) whose twin exists (same checks, not older than the file) is
// sent instead: the build compresses its page once, harder than a server could on each request.
std::optional<StaticFile> LoadStaticFile(const std::filesystem::path& root, std::string_view path,
                                         const std::vector<std::string_view>& codings = {});

// The Content-Security-Policy sent with the page: scripts and WebAssembly from its own origin
// only, requests only to it (the rank service that serves the page), no plugins, frames or
// forms. Its inline style sheet is the one thing allowed inline.
std::string_view PagePolicy();

}  // namespace inkworm::rank
