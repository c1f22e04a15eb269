// rank_core_test.cpp: the service's parts that need no server: request checks, the signature
// the game makes, the per-level counts, the level pace and the rate limiter.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "engine/core/log.hpp"
#include "game/util/sha1_tool.hpp"
#include "server/log_limiter.hpp"
#include "server/rank_api.hpp"
#include "server/rank_counts.hpp"
#include "server/rank_store.hpp"
#include "server/rate_limiter.hpp"
#include "server/static_files.hpp"

namespace inkworm::rank {
namespace {

// Calls the service's functions directly with fixed inputs and compares the answers, with no
// socket or database in between. Code that depends on time takes the moment as an argument, so the
// tests step through seconds or an hour without waiting. The signature test ties the server's hash
// to the game's, and the request test then relies on that same function to sign its body.
// LogLimiter, RankCounts and RateLimiter keep state between calls, so the order of calls inside
// their tests matters, while no such object is shared between tests.
const std::string kPlayer = "00112233445566778899aabbccddeeff";

TEST(RankApi, TheServersSignatureIsTheGamesSaltedHash) {
    for (std::int32_t level : {1, 11, 2147483647}) {
        // The hash covers the player id and then the level as decimal text, so a change to that
        // order or format on one side alone breaks the match.
        const std::vector<std::string> values{kPlayer, std::to_string(level)};
        EXPECT_EQ(ProgressSignature(kPlayer, level, SHA1Tool::SALT()), SHA1Tool::GetHash(values));
    }
    // The salt has to take part in the result: the same player and level under another salt must
    // give another signature.
    EXPECT_NE(ProgressSignature(kPlayer, 5, SHA1Tool::SALT()),
              ProgressSignature(kPlayer, 5, std::string(40, '0')));
}

TEST(RankApi, RequestsBecomeCommandsOrErrors) {
    const std::string salt = SHA1Tool::SALT();
    // The signature is made over the same player and level 12 that the JSON carries; changing one
    // without the other turns this into a refused request.
    const std::string body = R"({"player":")" + kPlayer + R"(","level":12,"sig":")" +
                             ProgressSignature(kPlayer, 12, salt) + "\"}";
    auto progress = ParseApiRequest("POST", "/v1/progress", body, salt);
    ASSERT_TRUE(std::holds_alternative<ProgressCommand>(progress));
    EXPECT_EQ(std::get<ProgressCommand>(progress).level, 12);

    // The player is found by its name in the query, not by its position: x=1 comes first and is
    // passed over.
    auto rank = ParseApiRequest("GET", "/v1/rank?x=1&player=" + kPlayer, "", salt);
    ASSERT_TRUE(std::holds_alternative<RankQuery>(rank));
    EXPECT_EQ(std::get<RankQuery>(rank).player, kPlayer);

    EXPECT_TRUE(
        std::holds_alternative<HealthQuery>(ParseApiRequest("GET", "/v1/health", "", salt)));
    EXPECT_TRUE(
        std::holds_alternative<Preflight>(ParseApiRequest("OPTIONS", "/v1/rank", "", salt)));
    EXPECT_TRUE(
        std::holds_alternative<StaticPath>(ParseApiRequest("GET", "/inkworm.js", "", salt)));

    // The same body signed with another salt is refused: the signature marks edited figures.
    auto other = ParseApiRequest("POST", "/v1/progress", body, std::string(40, '1'));
    ASSERT_TRUE(std::holds_alternative<ApiError>(other));
    EXPECT_EQ(std::get<ApiError>(other).status, 400);
}

TEST(RankApi, ErrorTextIsValidJson) {
    EXPECT_EQ(ErrorJson("a \"b\"\n\\"), R"({"error":"a \"b\"\u000a\\"})");
}

TEST(LogLimiter, ALineRepeatedInAnOutageIsWrittenOncePerPeriodWithTheCountHeldBack) {
    engine::LogCapture capture;
    LogLimiter limiter(engine::LogLevel::Error, std::chrono::seconds(10));
    const auto t = LogLimiter::Clock::time_point{} + std::chrono::hours(1);
    // The last of these calls falls at 39999 * 75 us, just under 3 s, so the whole burst lies
    // inside one 10 s period: one line is written and 39999 are held back.
    for (int i = 0; i < 40000; ++i)
        limiter.Write("a batch failed", t + std::chrono::microseconds(i * 75));
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1);
    // Exactly 10 s after the first line the period is over, so this call is written and carries
    // the held-back count, which then starts again from zero.
    limiter.Write("a batch failed", t + std::chrono::seconds(10));
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(capture.Lines().back().text,
              "a batch failed (39999 more of this kind held back in the last 10 s)");
    // Past a quiet period the next line goes out at once, with nothing to add.
    limiter.Write("a batch failed", t + std::chrono::seconds(60));
    EXPECT_EQ(capture.Lines().back().text, "a batch failed");
}

TEST(RankCounts, PlayersAboveMatchACountByHand) {
    // Levels on both sides of the 256-level blocks and at the very top of the range; one
    // stored above the range (before it was bounded) counts as the top level.
    const std::int32_t top = kMaxLevel;
    const std::vector<std::int32_t> levels = {1,    1,    2,    255,     256, 257,
                                              8191, 9000, 9000, top - 1, top, 2147483647};
    RankCounts counts;
    for (auto l : levels) counts.Add(l, 1);
    std::mt19937 random(3);
    std::vector<std::int32_t> probes = {0, 1, 2, 255, 256, 257, 9000, top - 2, top - 1, top};
    // The fixed seed gives the same probes in each run, and levels 0 to 9999 spread them over
    // about forty blocks.
    for (int i = 0; i < 200; ++i) probes.push_back(static_cast<std::int32_t>(random() % 10000));
    for (auto probe : probes) {
        std::int64_t above = 0;
        // The plain count caps a level at top before comparing, so 2147483647 is not above a probe
        // of top.
        for (auto l : levels) above += std::min(l, top) > probe;
        EXPECT_EQ(counts.Above(probe), above) << probe;
    }
    EXPECT_EQ(counts.Total(), static_cast<std::int64_t>(levels.size()));
    // A negative count takes players away. With both at 9000 gone, those above 8999 are top - 1,
    // top and the capped 2147483647.
    counts.Add(9000, -2);
    EXPECT_EQ(counts.Above(8999), 3);
    // The probe of top found nobody above it, yet PlayersAhead gives 1: this figure is one more
    // than the number of players above.
    EXPECT_EQ(counts.PlayersAhead(top), 1);
}

TEST(LevelPace, TheStoredLevelOnlyRisesAndAtThePace) {
    const LevelPace pace{2.0, 10, true};  // 2 s a level, 10 levels ahead at most
    const std::int64_t t = 1'000'000'000;
    // Times are in milliseconds. Ten seconds at 2 s a level give 5 levels, so 40 may rise to 45;
    // an hour would give 1800, but the cap of 10 stops it at 50. A fresh id counts from level 1,
    // hence 11.
    struct Case {
        const char* what;
        std::optional<StoredLevel> stored;
        std::int32_t requested;
        std::int64_t now;
        std::int32_t expected;
    } cases[] = {
        {"fresh id within the burst", std::nullopt, 11, t, 11},
        {"fresh id past the burst", std::nullopt, 500, t, 11},
        {"lower level keeps the stored one", StoredLevel{40, t}, 3, t, 40},
        {"no time passed since reaching the pace", StoredLevel{40, t}, 45, t, 40},
        {"ten seconds give five levels", StoredLevel{40, t}, 100, t + 10'000, 45},
        {"a long pause refills only the burst", StoredLevel{40, t}, 100, t + 3'600'000, 50},
        {"a small step within the room", StoredLevel{40, t - 20'000}, 42, t, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextStoredLevel(c.stored, c.requested, c.now, pace).level, c.expected) << c.what;
    // The burst is spent: rising in steps does not get past the pace either.
    StoredLevel s = NextStoredLevel(std::nullopt, 1, t, pace);
    // The clock stands still, so ten of the fifty steps succeed and the rest leave the level at
    // 11. Each result is passed back in because the room left travels in the StoredLevel.
    for (int i = 0; i < 50; ++i) s = NextStoredLevel(s, s.level + 1, t, pace);
    EXPECT_EQ(s.level, 11);
    // With the last field false the pace is off and the requested 500 is taken at once.
    EXPECT_EQ(NextStoredLevel(std::nullopt, 500, t, LevelPace{2.0, 10, false}).level, 500);
}

TEST(RateLimiter, BucketsRefillWithTime) {
    RateLimit limit;
    // "2/3" means two tokens a second and a bucket of three. A new key starts full, so three calls
    // pass at one instant and the fourth fails; half a second later 0.5 * 2 gives one token.
    ASSERT_TRUE(ParseRateLimit("2/3", limit));
    RateLimiter limiter(limit);
    const auto t = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t));
    EXPECT_FALSE(limiter.Allow("a", t));
    EXPECT_TRUE(limiter.Allow("b", t));  // another key has its own bucket
    EXPECT_TRUE(limiter.Allow("a", t + std::chrono::milliseconds(500)));  // one token back
    EXPECT_FALSE(limiter.Allow("a", t + std::chrono::milliseconds(500)));
    // Refused are a missing half, text, a zero burst, a negative rate and trailing characters.
    for (const char* bad : {"", "5", "x/3", "2/0", "-1/3", "2/3x"})
        EXPECT_FALSE(ParseRateLimit(bad, limit)) << bad;
    ASSERT_TRUE(ParseRateLimit("off", limit));
    RateLimiter off(limit);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a", t));
}

TEST(RateLimiter, ForgetsKeysPastItsBound) {
    // One token per key, and 1000 s to regain it, so refills play no part here. With a bound of 4,
    // a key not seen before must still get through after the first four.
    RateLimiter limiter(RateLimit{0.001, 1}, 4);
    const auto t = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(limiter.Allow("k" + std::to_string(i), t));
}

TEST(StaticFiles, TypesOfTheWebBuild) {
    // Browsers compile WebAssembly while it streams in only when it is served under this exact
    // type.
    EXPECT_EQ(ContentTypeFor("inkworm.wasm"), "application/wasm");
    EXPECT_EQ(ContentTypeFor("sw.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(ContentTypeFor("icon-192.png"), "image/png");
    EXPECT_EQ(ContentTypeFor("noextension"), "application/octet-stream");
}

TEST(StaticFiles, AcceptEncodingOrdersTheTwinsByQualityThenSize) {
    using Codings = std::vector<std::string_view>;
    // A coding without q counts as 1, so "*;q=0.5, gzip" puts gzip before br. Names match whole
    // and in any letter case, and q=0 or an unreadable q drops the coding.
    const std::pair<std::string_view, Codings> cases[] = {
        {"gzip, deflate, br", {"br", "gzip"}},
        {"br;q=1.0, GZIP;q=0.5", {"br", "gzip"}},
        {"gzip;q=1, br;q=0.5", {"gzip", "br"}},
        {"BR;Q=0.8, gzip;q=0.8", {"br", "gzip"}},  // equal q: the smaller twin first
        {" x-gzip ", {"gzip"}},
        {"*", {"br", "gzip"}},
        {"*;q=0.5, gzip", {"gzip", "br"}},
        {"", {}},
        {"deflate, identity", {}},
        {"br;q=0, gzip", {"gzip"}},
        {"gzip;q=0", {}},
        {"gzip;q=0.000", {}},
        {"gzip;q=nonsense, br;q=", {}},
        {"*;q=0.1, gzip;q=0", {"br"}},  // the named coding wins over the wildcard
        {"gzip;q=0, br;q=0, *", {}},
        {"identity, *;q=0", {}},
        {"gzipped, brotli", {}},
    };
    for (const auto& [header, codings] : cases) EXPECT_EQ(TwinCodings(header), codings) << header;
}

}  // namespace
}  // namespace inkworm::rank
