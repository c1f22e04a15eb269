// rank_api.hpp: the rank service's requests, checked and turned into commands, and its
// answers as JSON. Pure functions of their input: the HTTP layer and the fuzz target share them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace inkworm::rank {

// A player id: 32 lower-case hex digits (128 random bits made by the client).
bool IsPlayerId(std::string_view text);
// 40 lower-case hex digits.
bool IsSaltText(std::string_view text);

// The signature the client sends with a level: the game's salted digest of the player id
// followed by the level in decimal. It shows a figure was not edited on the way; the salt
// ships inside every client, so it is no secret and proves nothing more.
std::string ProgressSignature(std::string_view player, std::int32_t level, std::string_view salt);

// A failed request: the HTTP status and the message for {"error": ...}; a 405 names the
// methods the path takes (its Allow header).
struct ApiError {
    int status;
    std::string message;
    std::string allow = {};
};
struct ProgressCommand {
    std::string player;
    std::int32_t level;
};
struct RankQuery {
    std::string player;
};
struct HealthQuery {};
struct Preflight {};
// Not an API path: the static web files answer it (or a 404).
struct StaticPath {
    std::string path;
};

using ApiRequest =
    std::variant<ApiError, ProgressCommand, RankQuery, HealthQuery, Preflight, StaticPath>;

// The highest level the service stores. A level takes seconds to play at the very least (the
// pace's default is two), so this is months of play without a pause; it keeps the per-level
// counts within a fixed size whatever levels are posted.
inline constexpr std::int32_t kMaxLevel = 1 << 22;

// The largest request body the service reads.
inline constexpr std::size_t kMaxBodyBytes = 1024;

// Checks a request that arrived whole: method ("GET", "POST", ...), target (path and query) and
// body. Never throws.
ApiRequest ParseApiRequest(std::string_view method, std::string_view target, std::string_view body,
                           std::string_view salt);

// {"allPlayers":A,"playersAhead":H,"level":L}
std::string RankAnswerJson(std::int64_t allPlayers, std::int64_t playersAhead, std::int32_t level);
// {"error":"..."} with the message escaped for JSON.
std::string ErrorJson(std::string_view message);

}  // namespace inkworm::rank
