// rank_api.cpp: request checks. Every rule that keeps bad input out lives here, so the fuzz
// target reaches all of them.
#include "server/rank_api.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/util/sha1_tool.hpp"

namespace inkworm::rank {
namespace {

// Turns the raw text of a request into one checked command or an ApiError, and builds the JSON
// that goes back. ParseApiRequest picks the path first and the method second, then hands the query
// to QueryValue or the body to ParseProgress. Both routes pass through IsPlayerId, so a command
// that names a player holds a well-formed id. Parsing works on views into the caller's buffers,
// and commands copy what they keep into their own strings.
bool IsLowerHex(std::string_view text, std::size_t size) {
    if (text.size() != size) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The value of `key` in a query string ("a=1&b=2"); no percent-decoding is needed because a
// valid player id holds only hex digits, and anything else fails the id check.
std::string_view QueryValue(std::string_view query, std::string_view key) {
    // The first pair with the key wins. A pair without '=' is skipped, and a missing key gives the
    // same empty view as an empty value.
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        std::size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == key) return pair.substr(eq + 1);
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// The order of the checks matters: the type checks must come before get_ref, which throws on a
// mismatch, and the signature is computed only once the id, the level and the form of "sig" have
// passed.
ApiRequest ParseProgress(std::string_view body, std::string_view salt) {
    if (body.size() > kMaxBodyBytes) return ApiError{400, "the body is larger than 1 KiB"};
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) return ApiError{400, "the body is not JSON"};
    if (!json.is_object()) return ApiError{400, "the body is not a JSON object"};
    auto player = json.find("player");
    auto level = json.find("level");
    auto sig = json.find("sig");
    if (player == json.end() || !player->is_string())
        return ApiError{400, "\"player\" must be a string"};
    // 5.0 parses as a float and is refused here, as is an integer too large for 64 bits.
    if (level == json.end() || !level->is_number_integer())
        return ApiError{400, "\"level\" must be an integer"};
    if (sig == json.end() || !sig->is_string()) return ApiError{400, "\"sig\" must be a string"};
    const auto& id = player->get_ref<const std::string&>();
    if (!IsPlayerId(id)) return ApiError{400, "\"player\" must be 32 lower-case hex digits"};
    // Unsigned and signed JSON integers both land here; anything outside 1..kMaxLevel is refused.
    constexpr std::int64_t kMax = kMaxLevel;
    std::int64_t number = 0;
    if (level->is_number_unsigned()) {
        const auto u = level->get<std::uint64_t>();
        // A value above the limit becomes 0, which the range check below refuses: 4194305 gives 0.
        number = u > static_cast<std::uint64_t>(kMax) ? 0 : static_cast<std::int64_t>(u);
    } else {
        number = level->get<std::int64_t>();
    }
    if (number < 1 || number > kMax)
        return ApiError{400, "\"level\" must be between 1 and " + std::to_string(kMaxLevel)};
    const auto value = static_cast<std::int32_t>(number);
    const auto& signature = sig->get_ref<const std::string&>();
    if (!IsLowerHex(signature, 40))
        return ApiError{400, "\"sig\" must be 40 lower-case hex digits"};
    if (signature != ProgressSignature(id, value, salt))
        return ApiError{400, "\"sig\" does not match the player and level"};
    return ProgressCommand{id, value};
}

void AppendEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
}

}  // namespace

bool IsPlayerId(std::string_view text) {
    return IsLowerHex(text, 32);
}

bool IsSaltText(std::string_view text) {
    return IsLowerHex(text, 40);
}

// For level 12 the text hashed is the id followed by "12". The hex form of that digest, not its
// raw bytes, goes into the salted digest, and the client must do the same for the two to match.
std::string ProgressSignature(std::string_view player, std::int32_t level, std::string_view salt) {
    std::string joined(player);
    joined += std::to_string(level);
    return SHA1Tool::SaltedDigest(SHA1Tool::ToHex(SHA1Tool::Digest(joined)), salt);
}

ApiRequest ParseApiRequest(std::string_view method, std::string_view target, std::string_view body,
                           std::string_view salt) {
    std::string_view path = target.substr(0, target.find('?'));
    std::string_view query;
    if (std::size_t q = target.find('?'); q != std::string_view::npos) query = target.substr(q + 1);
    const bool api = path.substr(0, 4) == "/v1/";
    // HEAD is GET without the body wherever GET is served.
    const bool get = method == "GET" || method == "HEAD";
    // Answered before the path is matched, so an unknown path under /v1/ also gets a Preflight and
    // not a 404.
    if (api && method == "OPTIONS") return Preflight{};
    if (path == "/v1/progress") {
        if (method != "POST") return ApiError{405, "use POST for /v1/progress", "POST, OPTIONS"};
        return ParseProgress(body, salt);
    }
    if (path == "/v1/rank") {
        if (!get) return ApiError{405, "use GET for /v1/rank", "GET, HEAD, OPTIONS"};
        std::string_view player = QueryValue(query, "player");
        if (!IsPlayerId(player)) return ApiError{400, "player must be 32 lower-case hex digits"};
        return RankQuery{std::string(player)};
    }
    if (path == "/v1/health") {
        if (!get) return ApiError{405, "use GET for /v1/health", "GET, HEAD, OPTIONS"};
        return HealthQuery{};
    }
    if (api) return ApiError{404, "no such API path"};
    if (!get) return ApiError{405, "only GET serves files", "GET, HEAD"};
    return StaticPath{std::string(path)};
}

std::string RankAnswerJson(std::int64_t allPlayers, std::int64_t playersAhead, std::int32_t level) {
    // Only integers go in, so nothing needs escaping.
    return "{\"allPlayers\":" + std::to_string(allPlayers) +
           ",\"playersAhead\":" + std::to_string(playersAhead) +
           ",\"level\":" + std::to_string(level) + "}";
}

std::string ErrorJson(std::string_view message) {
    std::string out = "{\"error\":\"";
    AppendEscaped(out, message);
    out += "\"}";
    return out;
}

}  // namespace inkworm::rank
