// fuzz_rank_request.cpp: arbitrary bytes read as the rank service reads a request (the same
// HTTP parser and limits), then checked as it checks them. Whatever arrives, the answer is a
// command or an error with a status and a message, and error text stays valid JSON.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "server/beast.hpp"
#include "server/http_limits.hpp"
#include "server/rank_api.hpp"

namespace {
namespace http = boost::beast::http;
const std::string kSalt(40, 'a');
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    inkworm::rank::ApplyRequestLimits(parser);
    parser.eager(true);
    boost::beast::error_code ec;
    std::size_t used = 0;
    while (used < size && !ec && !parser.is_done())
        used += parser.put(boost::asio::buffer(data + used, size - used), ec);
    if (ec || !parser.is_done()) return 0;
    if (auto framing = inkworm::rank::FramingError(parser)) {
        FUZZ_CHECK(framing->status == 400 || framing->status == 501);
        return 0;
    }
    const auto& request = parser.get();
    const auto method = request.method_string();
    const auto target =
        inkworm::rank::OriginForm({request.target().data(), request.target().size()});
    FUZZ_CHECK(request.body().size() <= inkworm::rank::kMaxBodyBytes);
    auto parsed = inkworm::rank::ParseApiRequest({method.data(), method.size()}, target,
                                                 request.body(), kSalt);
    if (auto* error = std::get_if<inkworm::rank::ApiError>(&parsed)) {
        FUZZ_CHECK(error->status >= 400 && error->status < 500 && !error->message.empty());
        auto json = nlohmann::json::parse(inkworm::rank::ErrorJson(error->message), nullptr, false);
        FUZZ_CHECK(json.is_object() && json["error"] == error->message);
    } else if (auto* progress = std::get_if<inkworm::rank::ProgressCommand>(&parsed)) {
        FUZZ_CHECK(progress->level >= 1 && inkworm::rank::IsPlayerId(progress->player));
        FUZZ_CHECK(request.body().find(inkworm::rank::ProgressSignature(
                       progress->player, progress->level, kSalt)) != std::string::npos);
    } else if (auto* query = std::get_if<inkworm::rank::RankQuery>(&parsed)) {
        FUZZ_CHECK(inkworm::rank::IsPlayerId(query->player));
    }
    return 0;
}
