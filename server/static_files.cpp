// static_files.cpp: the path checks, the media types and the file read.
#include "server/static_files.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace inkworm::rank {

std::string ContentTypeFor(std::string_view fileName) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".data", "application/octet-stream"},
    };
    for (auto [ext, type] : kTypes)
        if (fileName.size() >= ext.size() && fileName.substr(fileName.size() - ext.size()) == ext)
            return std::string(type);
    return "application/octet-stream";
}

std::optional<StaticFile> LoadStaticFile(const std::filesystem::path& root, std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::string relative(path.substr(1));
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // Percent-escapes are not decoded: the web build's names need none, and refusing them
    // keeps "%2e%2e" from ever meaning "..".
    for (char c : relative)
        if (c == '\0' || c == '\\' || c == '%' || static_cast<unsigned char>(c) < 0x20)
            return std::nullopt;
    std::filesystem::path rel(relative);
    for (const auto& part : rel)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code ec;
    const auto base = std::filesystem::canonical(root, ec);
    if (ec) return std::nullopt;
    const auto file = std::filesystem::canonical(base / rel, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A link inside the folder may not lead out of it.
    auto [endBase, endFile] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (endBase != base.end()) return std::nullopt;

    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    StaticFile out;
    out.body = content.str();
    out.contentType = ContentTypeFor(file.filename().string());
    const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    out.etag = "\"" + std::to_string(out.body.size()) + "-" + std::to_string(stamp) + "\"";
    return out;
}

}  // namespace inkworm::rank
