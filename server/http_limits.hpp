// http_limits.hpp: how every request is read: the size limits, the framing checks and the
// target's form, shared by the server and the fuzz target so that both parse exactly alike.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "server/beast.hpp"
#include "server/rank_api.hpp"

namespace inkworm::rank {

inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

template <class Parser>
void ApplyRequestLimits(Parser& parser) {
    parser.header_limit(kMaxHeaderBytes);
    parser.body_limit(kMaxBodyBytes);
}

// A request head whose body length cannot be trusted: a Transfer-Encoding that does not end in
// chunked (what follows would be read as another request), codings this server does not
// decode, or Transfer-Encoding beside Content-Length. The answer must close the connection.
template <class Parser>
std::optional<ApiError> FramingError(const Parser& parser) {
    namespace http = boost::beast::http;
    const auto& head = parser.get();
    if (head.count(http::field::transfer_encoding) == 0) return std::nullopt;
    if (!parser.chunked()) return ApiError{400, "Transfer-Encoding must end in chunked"};
    if (head.count(http::field::content_length))
        return ApiError{400, "Transfer-Encoding and Content-Length together"};
    std::size_t codings = 0;
    const auto fields = head.equal_range(http::field::transfer_encoding);
    for (auto field = fields.first; field != fields.second; ++field) {
        const http::token_list list(field->value());
        codings += static_cast<std::size_t>(std::distance(list.begin(), list.end()));
    }
    if (codings != 1) return ApiError{501, "only the chunked transfer coding is understood"};
    return std::nullopt;
}

// The path and query of a target: an absolute-form target ("http://host/v1/health", which a
// server must accept) loses its scheme and authority; any other target is returned as it is.
inline std::string_view OriginForm(std::string_view target) {
    auto startsWith = [&](std::string_view prefix) {
        if (target.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = target[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i])
                return false;
        }
        return true;
    };
    std::size_t scheme = 0;
    if (startsWith("http://")) scheme = 7;
    if (startsWith("https://")) scheme = 8;
    if (scheme == 0) return target;
    const std::size_t path = target.find_first_of("/?", scheme);
    if (path == std::string_view::npos) return "/";
    return target.substr(path);
}

}  // namespace inkworm::rank
