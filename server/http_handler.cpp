// http_handler.cpp: the request handler. Every answer leaves through Finish, which makes HEAD,
// 204 and 304 carry no body, so a keep-alive stream never holds bytes the client did not expect.
#include "server/http_handler.hpp"

#include <cmath>

#include "server/http_limits.hpp"
#include "server/static_files.hpp"

namespace inkworm::rank {
namespace {

namespace http = boost::beast::http;

// Boost 1.74's string_view is its own type, not std's.
std::string_view View(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

std::string AllowedOrigin(const HttpOptions& options, std::string_view origin) {
    for (const auto& allowed : options.allowedOrigins) {
        if (allowed == "*") return "*";
        if (!origin.empty() && allowed == origin) return allowed;
    }
    return {};
}

HttpResponse Base(const HttpRequest& request, const HttpOptions& options, http::status status,
                  bool keepAlive) {
    HttpResponse res{status, request.version()};
    res.set(http::field::server, "inkworm-rank");
    res.keep_alive(keepAlive);
    const std::string origin = AllowedOrigin(options, View(request[http::field::origin]));
    if (!origin.empty()) {
        res.set(http::field::access_control_allow_origin, origin);
        if (origin != "*") res.set(http::field::vary, "Origin");
    }
    return res;
}

// The length fields and the body as the request's method and the status want them: a HEAD
// answer names the length a GET would get and sends none of it; 204 and 304 have no body and
// name no length (a 304's Content-Length would describe the file, not this answer).
HttpResponse Finish(const HttpRequest& request, HttpResponse res) {
    if (res.result() == http::status::no_content || res.result() == http::status::not_modified) {
        res.body().clear();
        return res;
    }
    if (request.method() == http::verb::head) {
        res.content_length(res.body().size());
        res.body().clear();
        return res;
    }
    res.prepare_payload();
    return res;
}

HttpResponse Json(const HttpRequest& request, const HttpOptions& options, int status,
                  std::string body, bool keepAlive) {
    HttpResponse res = Base(request, options, static_cast<http::status>(status), keepAlive);
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store");
    res.body() = std::move(body);
    return Finish(request, std::move(res));
}

HttpResponse TooMany(const HttpRequest& request, const HttpOptions& options,
                     std::string_view message, RateLimiter::Clock::duration wait) {
    HttpResponse res = Json(request, options, 429, ErrorJson(message), request.keep_alive());
    const double seconds = std::chrono::duration<double>(wait).count();
    res.set(http::field::retry_after,
            std::to_string(std::max<long long>(1, static_cast<long long>(std::ceil(seconds)))));
    return res;
}

HttpResponse ServeFile(const HttpRequest& request, const HttpOptions& options,
                       const std::string& path) {
    const bool keepAlive = request.keep_alive();
    std::optional<StaticFile> file;
    if (!options.webDir.empty())
        file = LoadStaticFile(options.webDir, path,
                              TwinCodings(View(request[http::field::accept_encoding])));
    if (!file) return ErrorAnswer(request, options, {404, "not found"}, keepAlive);
    // The build's file names carry no content hash, so every file is revalidated; the
    // validator makes an unchanged file cost a 304 and no body. What is sent depends on
    // Accept-Encoding, which caches must know.
    auto fileHeaders = [&](HttpResponse& res) {
        res.set(http::field::etag, file->etag);
        res.set(http::field::cache_control, "no-cache");
        const std::string_view vary = View(res[http::field::vary]);
        res.set(http::field::vary, vary.empty() ? std::string("Accept-Encoding")
                                                : std::string(vary) + ", Accept-Encoding");
    };
    const auto condition = request.find(http::field::if_none_match);
    if (condition != request.end() && IfNoneMatchMatches(View(condition->value()), file->etag)) {
        HttpResponse res = Base(request, options, http::status::not_modified, keepAlive);
        fileHeaders(res);
        return Finish(request, std::move(res));
    }
    HttpResponse res = Base(request, options, http::status::ok, keepAlive);
    res.set(http::field::content_type, file->contentType);
    if (!file->contentEncoding.empty())
        res.set(http::field::content_encoding, file->contentEncoding);
    fileHeaders(res);
    res.set("X-Content-Type-Options", "nosniff");
    res.set("Content-Security-Policy", std::string(PagePolicy()));
    res.body() = std::move(file->body);
    return Finish(request, std::move(res));
}

HttpResponse PreflightAnswer(const HttpRequest& request, const HttpOptions& options) {
    HttpResponse res = Base(request, options, http::status::no_content, request.keep_alive());
    res.set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
    res.set(http::field::access_control_allow_headers, "Content-Type");
    res.set(http::field::access_control_max_age, "86400");
    return Finish(request, std::move(res));
}

}  // namespace

HttpResponse ErrorAnswer(const HttpRequest& request, const HttpOptions& options,
                         const ApiError& error, bool keepAlive) {
    HttpResponse res = Json(request, options, error.status, ErrorJson(error.message), keepAlive);
    if (!error.allow.empty()) res.set(http::field::allow, error.allow);
    return res;
}

Handled HandleRequest(const HttpRequest& request, const std::string& address,
                      HandlerContext& context) {
    const HttpOptions& options = context.options;
    const bool keepAlive = request.keep_alive();
    // HTTP/1.1 names its host exactly once; anything else is a broken or forged request.
    if (request.version() >= 11 && request.count(http::field::host) != 1)
        return ErrorAnswer(request, options, {400, "an HTTP/1.1 request needs one Host"},
                           keepAlive);
    ApiRequest parsed =
        ParseApiRequest(View(request.method_string()), OriginForm(View(request.target())),
                        request.body(), options.salt);
    const auto now = RateLimiter::Clock::now();
    RateLimiter::Clock::duration wait{};
    const bool api =
        !std::holds_alternative<StaticPath>(parsed) && !std::holds_alternative<Preflight>(parsed);
    if (api && !context.addressLimiter.Allow(address, now, &wait))
        return TooMany(request, options, "too many requests from this address", wait);
    if (auto* error = std::get_if<ApiError>(&parsed))
        return ErrorAnswer(request, options, *error, keepAlive);
    if (std::holds_alternative<Preflight>(parsed)) return PreflightAnswer(request, options);
    // Unhealthy while the store cannot commit, so that a balancer sends players elsewhere.
    if (std::holds_alternative<HealthQuery>(parsed))
        return context.service.StoreHealthy()
                   ? Json(request, options, 200, "{\"status\":\"ok\"}", keepAlive)
                   : Json(request, options, 503, "{\"status\":\"store unavailable\"}", keepAlive);
    // A read costs its sender, never the player it names: anyone may know an id, and reading
    // it must not spend the owner's posts.
    if (auto* query = std::get_if<RankQuery>(&parsed)) return std::move(*query);
    if (auto* progress = std::get_if<ProgressCommand>(&parsed)) {
        if (!context.playerLimiter.Allow(progress->player, now, &wait))
            return TooMany(request, options, "too many requests for this player", wait);
        return std::move(*progress);
    }
    return ServeFile(request, options, std::get<StaticPath>(parsed).path);
}

HttpResponse WriteAnswer(const HttpRequest& request, const HttpOptions& options, bool stored,
                         const RankAnswer& answer) {
    if (!stored)
        return ErrorAnswer(request, options, {503, "the level could not be stored"},
                           request.keep_alive());
    return Json(request, options, 200,
                RankAnswerJson(answer.allPlayers, answer.playersAhead, answer.level),
                request.keep_alive());
}

HttpResponse ReadAnswer(const HttpRequest& request, const HttpOptions& options,
                        RankService::ReadResult result, const RankAnswer& answer) {
    using R = RankService::ReadResult;
    if (result == R::Failed)
        return ErrorAnswer(request, options, {503, "the rank store is unavailable"},
                           request.keep_alive());
    if (result == R::Unknown)
        return ErrorAnswer(request, options, {404, "unknown player"}, request.keep_alive());
    return WriteAnswer(request, options, true, answer);
}

bool IfNoneMatchMatches(std::string_view ifNoneMatch, std::string_view etag) {
    auto opaque = [](std::string_view tag) {
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        return tag;
    };
    const std::string_view mine = opaque(etag);
    std::size_t at = 0;
    while (at < ifNoneMatch.size()) {
        const char c = ifNoneMatch[at];
        if (c == ' ' || c == '\t' || c == ',') {
            ++at;
            continue;
        }
        if (c == '*') return true;
        // One entity-tag: an optional W/, then a quoted string (which holds no quote).
        const std::size_t open = ifNoneMatch.find('"', at);
        if (open == std::string_view::npos) return false;
        const std::size_t close = ifNoneMatch.find('"', open + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view prefix = ifNoneMatch.substr(at, open - at);
        if (!prefix.empty() && prefix != "W/") return false;  // not a list of tags
        if (ifNoneMatch.substr(open, close + 1 - open) == mine) return true;
        at = close + 1;
    }
    return false;
}

}  // namespace inkworm::rank
