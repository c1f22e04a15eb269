// static_files.cpp: the path checks, the media types and the file read.
#include "server/static_files.hpp"

#include <algorithm>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace inkworm::rank {

// Turns a request path into a file's bytes with the headers that describe them. LoadStaticFile
// first refuses suspicious spellings of the path, then lets FileInside resolve links and confirm
// that the result is still below the root. It prefers a fresh gzip twin when the caller allows
// one, a choice AcceptsGzip can make from the request header, and otherwise reads the file itself.
// No state is kept between calls, so a changed file shows at the next request.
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
    // The dot is part of the ending, so "app.mjs" does not match ".js". The size test keeps the
    // subtraction from wrapping on short names. Case counts: "A.PNG" gets the default.
    for (auto [ext, type] : kTypes)
        if (fileName.size() >= ext.size() && fileName.substr(fileName.size() - ext.size()) == ext)
            return std::string(type);
    return "application/octet-stream";
}

namespace {

// The q of a coding's parameters: 1 when absent, 0 when it cannot be read.
double Quality(const boost::beast::http::param_list& params) {
    for (const auto& [name, value] : params) {
        if (!boost::beast::iequals(name, "q")) continue;
        double q = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), q);
        // The whole value must be a number: "0.5" gives 0.5, but "0.5x" gives 0 and so refuses the
        // coding.
        return ec == std::errc() && end == value.data() + value.size() ? q : 0;
    }
    return 1;
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The comma-separated elements of a header's list.
std::vector<std::string_view> Elements(std::string_view list) {
    std::vector<std::string_view> out;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        out.push_back(list.substr(0, comma));
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return out;
}

// The canonical file for `rel` inside `base`, if it is a plain file that stays inside.
std::optional<std::filesystem::path> FileInside(const std::filesystem::path& base,
                                                const std::filesystem::path& rel) {
    std::error_code ec;
    // Resolves links and fails on a missing path. `base` must be canonical too, because the check
    // below compares whole path parts: /srv/web2 is not inside /srv/web, though the strings share
    // a prefix.
    const auto file = std::filesystem::canonical(base / rel, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A link inside the folder may not lead out of it.
    auto [endBase, endFile] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (endBase != base.end()) return std::nullopt;
    return file;
}

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string ValidatorFor(const std::string& body, std::filesystem::file_time_type stamp,
                         std::string_view marker) {
    // Appended piece by piece: GCC 12's -Wrestrict misreads `"x" + std::string` at -O3.
    std::string tag = "\"";
    tag += marker;
    tag += std::to_string(body.size());
    tag += '-';
    tag += std::to_string(stamp.time_since_epoch().count());
    tag += '"';
    return tag;
}

}  // namespace

std::vector<std::string_view> TwinCodings(std::string_view acceptEncoding) {
    std::optional<double> br, gzip, any;
    // Split at the commas here: Boost 1.74's ext_list hands an element without parameters the
    // parameters of the element before it ("br;q=0, gzip" would refuse gzip).
    for (std::string_view element : Elements(acceptEncoding)) {
        const std::size_t semicolon = std::min(element.find(';'), element.size());
        const std::string_view name = Trimmed(element.substr(0, semicolon));
        const boost::beast::string_view coding(name.data(), name.size());
        const boost::beast::http::param_list params(
            {element.data() + semicolon, element.size() - semicolon});
        if (coding.empty()) continue;
        if (boost::beast::iequals(coding, "br"))
            br = Quality(params);
        else if (boost::beast::iequals(coding, "gzip") || boost::beast::iequals(coding, "x-gzip"))
            gzip = Quality(params);
        else if (coding == "*")
            any = Quality(params);
    }
    const double qBr = br.value_or(any.value_or(0)), qGzip = gzip.value_or(any.value_or(0));
    std::vector<std::string_view> codings;
    if (qBr > 0 && qBr >= qGzip) codings.push_back("br");
    if (qGzip > 0) codings.push_back("gzip");
    if (qBr > 0 && qBr < qGzip) codings.push_back("br");
    return codings;
}

std::string_view PagePolicy() {
    return "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; "
           "img-src 'self'; manifest-src 'self'; worker-src 'self'; style-src 'self' "
           "'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::optional<StaticFile> LoadStaticFile(const std::filesystem::path& root, std::string_view path,
                                         const std::vector<std::string_view>& codings) {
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
    const auto file = FileInside(base, rel);
    if (!file) return std::nullopt;
    const auto stamp = std::filesystem::last_write_time(*file, ec);
    if (ec) return std::nullopt;

    StaticFile out;
    out.contentType = ContentTypeFor(file->filename().string());
    for (std::string_view coding : codings) {
        // A twin older than its file was left by an earlier build: it is never sent.
        const auto twin = FileInside(base, rel.string() + (coding == "br" ? ".br" : ".gz"));
        if (!twin) continue;
        const auto twinStamp = std::filesystem::last_write_time(*twin, ec);
        auto body = ec || twinStamp < stamp ? std::nullopt : ReadAll(*twin);
        if (!body) continue;
        out.body = std::move(*body);
        out.contentEncoding = std::string(coding);
        out.etag = ValidatorFor(out.body, twinStamp, coding == "br" ? "br-" : "gz-");
        return out;
    }
    auto body = ReadAll(*file);
    if (!body) return std::nullopt;
    out.body = std::move(*body);
    out.etag = ValidatorFor(out.body, stamp, "");
    return out;
}

}  // namespace inkworm::rank
