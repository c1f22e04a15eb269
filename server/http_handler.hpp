// http_handler.hpp: one request in, its answer out, with no socket in sight: the limits, the
// routing, CORS, the web files and the JSON. What needs the store comes back as the command
// to run; the answer for its result is built here too, so every answer passes one finish.
#pragma once

#include <string>
#include <variant>

#include "server/beast.hpp"
#include "server/http_server.hpp"
#include "server/rank_api.hpp"
#include "server/rank_service.hpp"

namespace inkworm::rank {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

struct HandlerContext {
    const HttpOptions& options;
    RateLimiter& addressLimiter;
    RateLimiter& playerLimiter;
    const RankService& service;  // asked whether its store can commit (/v1/health)
};

// An answer now, or the store's work to do first (then WriteAnswer / ReadAnswer).
using Handled = std::variant<HttpResponse, ProgressCommand, RankQuery>;

Handled HandleRequest(const HttpRequest& request, const std::string& address,
                      HandlerContext& context);
HttpResponse WriteAnswer(const HttpRequest& request, const HttpOptions& options, bool stored,
                         const RankAnswer& answer);
HttpResponse ReadAnswer(const HttpRequest& request, const HttpOptions& options,
                        RankService::ReadResult result, const RankAnswer& answer);
// An error for a request that could not be read whole (`request` holds what head arrived).
HttpResponse ErrorAnswer(const HttpRequest& request, const HttpOptions& options,
                         const ApiError& error, bool keepAlive);

// Whether an If-None-Match value matches `etag`: "*", or any tag of the list compared weakly
// (a W/ prefix on either side is ignored), as a GET's condition is judged.
bool IfNoneMatchMatches(std::string_view ifNoneMatch, std::string_view etag);

}  // namespace inkworm::rank
