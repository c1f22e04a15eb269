// rank_postgres_fault_test.cpp: real servers on a PostgreSQL that fails: hung whole (SIGSTOP),
// they answer 503 and say so on /v1/health, then recover on their own; a primary killed under
// load, its synchronous standby promoted: every acknowledged level is on the new primary and
// the servers reconnect by themselves, answering 503 (never a false 200) meanwhile.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/keep_alive_client.hpp"
#include "tests/server/postgres_cluster.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits for `condition`, however slow the machine, up to a cap no healthy run comes near.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::seconds cap = 120s) {
    const auto deadline = Clock::now() + cap;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(PostgresFaults, AHungDatabaseGets503sAndHealthSaysSoUntilItResumes) {
    std::string why;
    auto cluster = PostgresCluster::Start(why);
    if (!cluster) GTEST_SKIP() << why;
    const std::string url = cluster->NewDatabase();
    RankServer server(url, {"--address-limit", "off", "--player-limit", "off", "--level-pace",
                            "off", "--db-timeout-ms", "1000", "--counts-refresh-ms", "200"});
    KeepAliveClient client(server.port());
    ASSERT_EQ(client.Post(PlayerId(1), 5).status, 200);
    ASSERT_EQ(client.Health().status, 200);

    cluster->SignalAll(SIGSTOP);
    // Each of these would wait for ever without a deadline of the store's own.
    EXPECT_EQ(client.Post(PlayerId(2), 7).status, 503);
    EXPECT_EQ(client.Rank(PlayerId(1)).status, 503);
    HttpResult health = client.Health();
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("store unavailable"), std::string::npos) << health.body;

    cluster->SignalAll(SIGCONT);
    // The idle writer's probe finds the store again: nobody has to post for health to return.
    EXPECT_TRUE(WaitFor([&] { return client.Health().status == 200; }));
    EXPECT_EQ(client.Post(PlayerId(2), 8).status, 200);
    HttpResult rank = client.Rank(PlayerId(1));
    ASSERT_EQ(rank.status, 200);
    EXPECT_EQ(nlohmann::json::parse(rank.body)["level"], 5);
}

TEST(PostgresFaults, APromotedStandbyHasEveryAcknowledgedLevel) {
    std::string why;
    auto primary =
        PostgresCluster::Start(why, {"synchronous_standby_names=standby", "synchronous_commit=on"});
    if (!primary) GTEST_SKIP() << why;
    auto standby = PostgresCluster::StartStandby(*primary, "standby", why);
    ASSERT_TRUE(standby) << why;
    ASSERT_TRUE(WaitFor([&] {
        auto rows = primary->Query(
            "postgres", "SELECT count(*) FROM pg_stat_replication WHERE sync_state = 'sync'");
        return rows.at(0).at(0) == "1";
    })) << "the standby never became synchronous";
    const std::string database = DatabaseOf(primary->NewDatabase());
    // Both hosts; libpq takes the one that accepts writes.
    const std::string url = "postgresql:///" + database + "?host=" + primary->SocketDir() + "," +
                            standby->SocketDir() + "&user=inkworm&target_session_attrs=read-write";
    std::vector<std::unique_ptr<RankServer>> servers;
    for (int i = 0; i < 2; ++i)
        servers.push_back(std::make_unique<RankServer>(
            url, std::vector<std::string>{"--address-limit", "off", "--player-limit", "off",
                                          "--level-pace", "off", "--db-timeout-ms", "2000",
                                          "--counts-refresh-ms", "200"}));

    // Four clients, two per server, each raising players of its own by one level a post: the
    // highest level acknowledged per player is what the new primary must hold.
    constexpr int kClients = 4;
    constexpr int kPlayersPerClient = 16;
    std::atomic<bool> stop{false};
    std::atomic<long long> acknowledged{0};
    std::mutex mutex;
    std::map<std::string, long long> acked;
    // When the standby was promoted, and when each server first answered 200 after that.
    std::atomic<long long> promotedNs{0};
    std::vector<std::atomic<long long>> firstOkNs(servers.size());
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            const std::size_t serverIndex = static_cast<std::size_t>(c) % servers.size();
            KeepAliveClient client(servers[serverIndex]->port());
            std::vector<long long> level(kPlayersPerClient, 0);
            for (int i = 0; !stop.load(); ++i) {
                const int p = i % kPlayersPerClient;
                const std::string player = PlayerId(c * 1000 + p);
                HttpResult r = client.Post(player, level[static_cast<std::size_t>(p)] + 1);
                if (r.status == 200) {
                    const long long stored = nlohmann::json::parse(r.body)["level"];
                    level[static_cast<std::size_t>(p)] = stored;
                    std::lock_guard lock(mutex);
                    acked[player] = std::max(acked[player], stored);
                    long long none = 0;
                    if (promotedNs.load() != 0)
                        firstOkNs[serverIndex].compare_exchange_strong(
                            none, Clock::now().time_since_epoch().count());
                    ++acknowledged;
                } else {
                    EXPECT_EQ(r.status, 503) << r.body;
                    ++level[static_cast<std::size_t>(p)];  // asks higher next time all the same
                }
            }
        });

    const auto ackedBefore = [&](long long n) { return acknowledged.load() >= n; };
    ASSERT_TRUE(WaitFor([&] { return ackedBefore(400); }));
    const auto killed = Clock::now();
    primary->Kill();
    ASSERT_TRUE(standby->Promote());
    promotedNs = Clock::now().time_since_epoch().count();
    // Every server takes writes again on its own.
    for (std::size_t s = 0; s < servers.size(); ++s)
        EXPECT_TRUE(WaitFor([&] { return firstOkNs[s].load() != 0; }))
            << "server " << s << " never wrote to the new primary";
    const long long afterPromotion = acknowledged.load();
    WaitFor([&] { return acknowledged.load() >= afterPromotion + 200; }, 60s);
    stop = true;
    for (auto& t : clients) t.join();

    for (std::size_t s = 0; s < servers.size(); ++s) {
        if (firstOkNs[s].load() == 0) continue;
        const long long ms = (firstOkNs[s].load() - promotedNs.load()) / 1000000;
        // Informative: how soon a server commits again is a goal of the failover benchmark,
        // not of this test (a busy machine may take longer).
        RecordProperty("server" + std::to_string(s) + "_first_ok_after_promotion_ms",
                       static_cast<int>(ms));
        const long long sinceKill =
            (firstOkNs[s].load() - killed.time_since_epoch().count()) / 1000000;
        RecordProperty("server" + std::to_string(s) + "_first_ok_after_kill_ms",
                       static_cast<int>(sinceKill));
        std::printf("server %zu: first 200 %lld ms after the promotion, %lld ms after the kill\n",
                    s, ms, sinceKill);
    }
    std::map<std::string, long long> stored;
    for (const auto& row : standby->Query(database, "SELECT player, level FROM players"))
        stored[row[0]] = std::stoll(row[1]);
    for (const auto& [player, level] : acked)
        EXPECT_GE(stored[player], level) << player << " lost an acknowledged level";
}

}  // namespace
}  // namespace rank_test
