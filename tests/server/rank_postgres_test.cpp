// rank_postgres_test.cpp: the PostgreSQL batch statement on a real cluster: its pace is the
// pace rule's, and three real servers writing the same players at once keep every
// acknowledged level, counts equal to the rows and answers equal to the tables.
#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/rank_store.hpp"
#include "tests/server/keep_alive_client.hpp"
#include "tests/server/postgres_cluster.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;
using inkworm::rank::LevelPace;
using inkworm::rank::LevelWrite;
using inkworm::rank::NextStoredLevel;
using inkworm::rank::RankStore;
using inkworm::rank::StoredLevel;

long long Number(const std::string& text) {
    return std::stoll(text);
}

// The rows of level_counts, and the same counted from players: they must be equal.
void ExpectCountsMatchPlayers(const PostgresCluster& cluster, const std::string& database) {
    const auto counts = cluster.Query(
        database, "SELECT level, players FROM level_counts WHERE players <> 0 ORDER BY level");
    const auto counted = cluster.Query(
        database, "SELECT level, count(*) FROM players GROUP BY level ORDER BY level");
    EXPECT_EQ(counts, counted);
    EXPECT_EQ(
        cluster.Query(database, "SELECT count(*) FROM level_counts WHERE players <= 0").at(0).at(0),
        "0")
        << "rows of levels nobody is on";
}

TEST(PostgresStore, OneStatementPerBatchFollowsThePaceRule) {
    std::string why;
    auto cluster = PostgresCluster::Start(why);
    if (!cluster) GTEST_SKIP() << why;
    const std::string url = cluster->NewDatabase();
    const std::string database = DatabaseOf(url);
    auto store = RankStore::Open(url, 1);

    constexpr std::int64_t kNow = 1'700'000'000'000;
    // Fractional paces whose arithmetic lands on halves (1.5 ms) and on long fractions.
    const LevelPace paces[] = {
        {2.0, 30, true}, {0.0015, 3, true}, {0.3333, 7, true}, {0.0, 5, true}, {2.0, 30, false},
    };
    const std::optional<StoredLevel> storedCases[] = {
        std::nullopt,
        StoredLevel{10, kNow - 1'000'000},  // long ago: the whole burst is free
        StoredLevel{10, kNow},              // at full pace: no room
        StoredLevel{10, kNow - 3001},       // part of a burst
        StoredLevel{10, kNow + 5000},       // the clock stepped back since
        StoredLevel{50, kNow - 7},
    };
    const std::int32_t requests[] = {1, 11, 13, 40, 2147483647};

    int next = 0;
    for (const auto& pace : paces) {
        std::vector<LevelWrite> writes;
        std::map<std::string, std::optional<StoredLevel>> before;
        for (const auto& stored : storedCases)
            for (auto requested : requests) {
                const std::string player = PlayerId(++next);
                before[player] = stored;
                writes.push_back({player, requested, 0});
                if (stored) {
                    cluster->Query(database, "INSERT INTO players VALUES ('" + player + "', " +
                                                 std::to_string(stored->level) + ", " +
                                                 std::to_string(stored->pacedMs) + ")");
                    cluster->Query(database, "INSERT INTO level_counts VALUES (" +
                                                 std::to_string(stored->level) +
                                                 ", 1) ON CONFLICT (level) DO UPDATE SET players = "
                                                 "level_counts.players + 1");
                }
            }
        // The same player twice in one batch ends where the higher of the two leads.
        const std::string twice = PlayerId(++next);
        before[twice] = std::nullopt;
        writes.push_back({twice, 9, 0});
        writes.push_back({twice, 4, 0});

        std::map<std::int32_t, std::int64_t> deltas;
        store->ApplyBatch(writes, pace, kNow, deltas);

        const std::string label = std::to_string(pace.secondsPerLevel) + "/" +
                                  std::to_string(pace.burst) + (pace.enabled ? "" : " off");
        std::map<std::string, std::int32_t> requested;
        for (const auto& w : writes)
            requested[w.player] = std::max(requested[w.player], w.requested);
        for (const auto& w : writes) {
            const StoredLevel want =
                NextStoredLevel(before[w.player], requested[w.player], kNow, pace);
            const auto row = cluster->Query(
                database, "SELECT level, paced_ms FROM players WHERE player = '" + w.player + "'");
            ASSERT_EQ(row.size(), 1u) << label;
            EXPECT_EQ(Number(row[0][0]), want.level) << label << " asked " << w.requested;
            EXPECT_EQ(Number(row[0][1]), want.pacedMs) << label << " asked " << w.requested;
            EXPECT_EQ(w.stored, want.level) << label << " asked " << w.requested;
        }
        ExpectCountsMatchPlayers(*cluster, database);
    }
}

// What one post got back.
struct Acknowledged {
    int player;
    long long asked;
    int status;
    long long answered;
};

TEST(PostgresServers, ThreeServersOnOneDatabaseAgreeWithTheTables) {
    std::string why;
    auto cluster = PostgresCluster::Start(why);
    if (!cluster) GTEST_SKIP() << why;
    const std::string url = cluster->NewDatabase();
    const std::string database = DatabaseOf(url);
    std::vector<std::unique_ptr<RankServer>> servers;
    for (int i = 0; i < 3; ++i)
        servers.push_back(std::make_unique<RankServer>(
            url, std::vector<std::string>{"--address-limit", "off", "--player-limit", "off",
                                          "--level-pace", "off", "--counts-refresh-ms", "100"}));

    // Nine senders, three per server, post every player at the same moment (a barrier per
    // player), each with a level of its own: fresh players the first time round, rises and
    // falls the second.
    constexpr int kSenders = 9;
    constexpr int kPlayers = 150;
    constexpr int kRounds = 2;
    auto levelFor = [](int sender, int player, int round) {
        return 1 + (player * 7919 + sender * 104729 + round * 1299709) % 1000;
    };
    std::barrier together(kSenders);
    std::mutex resultsMutex;
    std::vector<Acknowledged> results;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s)
        senders.emplace_back([&, s] {
            KeepAliveClient client(servers[static_cast<std::size_t>(s % 3)]->port());
            std::vector<Acknowledged> mine;
            for (int round = 0; round < kRounds; ++round)
                for (int p = 0; p < kPlayers; ++p) {
                    together.arrive_and_wait();
                    const long long level = levelFor(s, p, round);
                    HttpResult r = client.Post(PlayerId(p), level);
                    long long answered = 0;
                    if (r.status == 200)
                        answered = nlohmann::json::parse(r.body)["level"].get<long long>();
                    mine.push_back({p, level, r.status, answered});
                }
            std::lock_guard lock(resultsMutex);
            results.insert(results.end(), mine.begin(), mine.end());
        });
    for (auto& t : senders) t.join();

    // Every post was acknowledged, and the stored level is the highest of them.
    std::map<int, long long> highest;
    int refused = 0;
    for (const auto& a : results) {
        if (a.status != 200) ++refused;
        highest[a.player] = std::max(highest[a.player], a.asked);
    }
    EXPECT_EQ(refused, 0);
    std::map<std::string, long long> table;
    for (const auto& row : cluster->Query(database, "SELECT player, level FROM players"))
        table[row[0]] = Number(row[1]);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kPlayers));
    for (const auto& [p, level] : highest) EXPECT_EQ(table[PlayerId(p)], level) << p;
    // Each answer is a level that was stored: at least the one asked, at most the last.
    for (const auto& a : results)
        if (a.status == 200) {
            EXPECT_GE(a.answered, a.asked) << a.player;
            EXPECT_LE(a.answered, table[PlayerId(a.player)]) << a.player;
        }
    ExpectCountsMatchPlayers(*cluster, database);

    // Each server's answers come to equal the tables once it has reloaded the counts that the
    // others changed (every 100 ms here): wait for that, however slow the machine.
    auto expected = [&](long long level) {
        long long above = 0;
        for (const auto& [player, l] : table) above += l > level;
        return std::make_pair(static_cast<long long>(table.size()), above + 1);
    };
    for (auto& server : servers) {
        KeepAliveClient client(server->port());
        int wrong = 0;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        do {
            wrong = 0;
            for (const auto& [player, level] : table) {
                HttpResult r = client.Rank(player);
                auto answer = nlohmann::json::parse(r.body, nullptr, false);
                const auto [all, ahead] = expected(level);
                if (r.status != 200 || answer["level"] != level || answer["allPlayers"] != all ||
                    answer["playersAhead"] != ahead)
                    ++wrong;
            }
            if (wrong) std::this_thread::sleep_for(100ms);
        } while (wrong && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(wrong, 0) << "server on port " << server->port();
    }
}

}  // namespace
}  // namespace rank_test
