// rank_reporter.cpp: the progress report, its answer and where it is sent.
#include "game/data/rank_reporter.hpp"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/services/json_text.hpp"
#include "engine/services/wall_clock.hpp"
#include "game/data/balance.hpp"
#include "game/data/player_data.hpp"
#include "game/data/remote_data_getter.hpp"
#include "game/util/sha1_tool.hpp"

namespace inkworm {
namespace {

// The request number of progress reports among RemoteDataGetter's requests.
constexpr std::int32_t kProgressRequest = 20;

}  // namespace

std::string RankReporter::ServiceUrl() {
    std::string url;
    // A variable that is set but empty counts as not set, so the balance value is used.
    if (const char* env = std::getenv("INKWORM_RANK_URL"); env && *env) {
        url = env;
    } else {
        url = Balance::RankUrl();
    }
#ifdef INKWORM_RANK_URL_DEFAULT
    if (url.empty()) url = INKWORM_RANK_URL_DEFAULT;
#endif
    // This must come before the trailing slashes are cut: a bare "/" would otherwise become empty
    // and turn ranking off. With a page, "/" becomes the origin plus "/", and the cut leaves the
    // origin alone, ready for "/v1/progress".
    if (!url.empty() && url.front() == '/') {
        const std::string origin = engine::Application::Facts().pageOrigin;
        url = origin.empty() ? std::string() : origin + url;
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string RankReporter::ProgressBody(const std::string& player, std::int32_t level) {
    // The hash takes the player id first and then the level as decimal text, the same two values
    // that the body carries.
    const std::vector<std::string> signed_{player, std::to_string(level)};
    nlohmann::json body = {
        {"player", player}, {"level", level}, {"sig", SHA1Tool::GetHash(signed_)}};
    return body.dump();
}

void RankReporter::ReportLevel(std::int32_t level) {
    // Both this check and the address check come before RankPlayerId is called, so no id is made
    // or stored while nothing can be sent.
    if (!PlayerData::ShareProgress()) return;
    const std::string base = ServiceUrl();
    if (base.empty()) return;
    ++inFlight_;
    RemoteDataGetter::Instance().PostJson(
        base + "/v1/progress", ProgressBody(PlayerData::RankPlayerId(), level), kProgressRequest,
        [](bool success, const std::string& text, std::int32_t) {
            // Counted down on success and failure alike, and before RanksChanged is raised, so
            // listeners no longer see this report in InFlight.
            --inFlight_;
            // Offline or refused: the last figures stay, the next win tries again.
            if (success && ApplyAnswer(text)) return;
            engine::Log::Info("rank: no figures from the service this time");
            lastFailed_ = true;
            RanksChanged.Raise();
        });
}

bool RankReporter::ApplyAnswer(const std::string& text) {
    auto json = engine::ParseJson(text, false);
    if (!json.is_object()) return false;
    auto all = json.find("allPlayers");
    auto ahead = json.find("playersAhead");
    if (all == json.end() || ahead == json.end() || !all->is_number_integer() ||
        !ahead->is_number_integer())
        return false;
    const auto a = all->get<std::int64_t>(), h = ahead->get<std::int64_t>();
    if (h < 1 || a < h) return false;
    // The stored figures are 32-bit; a count past that is held at the top, keeping H <= A.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // With A = 3000000000 and H = 2500000000, both are stored as 2147483647.
    PlayerData::SetAllPlayers(static_cast<std::int32_t>(std::min(a, kMax)));
    PlayerData::SetPlayersAhead(static_cast<std::int32_t>(std::min(h, kMax)));
    PlayerData::SetRanksTime(engine::WallClock::UnixSeconds());
    // The figures, their time and this flag are all set before the signal, so listeners read the
    // new state.
    lastFailed_ = false;
    RanksChanged.Raise();
    return true;
}

}  // namespace inkworm
