// rank_kill_test.cpp: a 200 is a promise. The real service on a real SQLite file is killed
// with SIGKILL again and again while clients post; every level it acknowledged must be in the
// file afterwards, and the file must open cleanly each time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;

constexpr int kKills = 200;
constexpr int kClients = 4;
constexpr int kPlayersPerClient = 8;

TEST(RankKill, AcknowledgedLevelsSurviveSigkill) {
    std::string dir = (std::filesystem::temp_directory_path() / "inkworm-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/ranks.db";
    const std::vector<std::string> options{"--address-limit", "off", "--player-limit", "off",
                                           "--level-pace",    "off"};

    // The highest level acknowledged per player; each client owns its players, so its levels
    // only rise and a later acknowledgement supersedes an earlier one.
    std::mutex ackedMutex;
    std::map<std::string, long long> acked;
    long long nextLevel[kClients * kPlayersPerClient];
    for (auto& l : nextLevel) l = 1;
    std::mt19937 random(20261224);
    long long totalAcks = 0;

    for (int round = 0; round < kKills; ++round) {
        RankServer server("sqlite:" + file, options);
        const auto port = server.port();
        std::atomic<bool> stop{false};
        std::atomic<int> acksThisRound{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                for (int i = 0; !stop.load(); ++i) {
                    const int slot = c * kPlayersPerClient + i % kPlayersPerClient;
                    const std::string player = PlayerId(slot + 1);
                    const long long level = nextLevel[slot]++;
                    HttpResult r = Http(port, "POST", "/v1/progress", ProgressBody(player, level));
                    if (r.status == 0) continue;  // the server is gone: nothing was promised
                    if (r.status != 200) {
                        ADD_FAILURE() << "status " << r.status << ": " << r.body;
                        return;
                    }
                    std::lock_guard lock(ackedMutex);
                    acked[player] = std::max(acked[player], level);
                    ++acksThisRound;
                }
            });
        }
        // Kill under load: once writes are flowing, at a moment that varies from round to round.
        while (acksThisRound.load() < 2) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        server.process().Signal(SIGKILL);
        EXPECT_EQ(server.process().Wait(), 128 + SIGKILL);
        stop = true;
        for (auto& t : clients) t.join();
        totalAcks += acksThisRound.load();
        if (HasFailure()) break;
    }
    EXPECT_GT(totalAcks, 2 * kKills);

    // The file opens cleanly, and holds every acknowledged level (or a higher one posted after).
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    auto scalarText = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    };
    EXPECT_EQ(scalarText("PRAGMA integrity_check"), "ok");
    std::map<std::string, long long> stored;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT player, level FROM players", -1, &s, nullptr),
              SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW)
        stored[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
            sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    for (const auto& [player, level] : acked) EXPECT_GE(stored[player], level) << player;
    // The per-level counts were committed with the levels: they agree with the players table.
    EXPECT_EQ(scalarText("SELECT count(*) FROM (SELECT level, count(*) AS n FROM players GROUP BY "
                         "level EXCEPT SELECT level, players FROM level_counts)"),
              "0");
    EXPECT_EQ(scalarText("SELECT (SELECT count(*) FROM players) - "
                         "(SELECT coalesce(sum(players), 0) FROM level_counts)"),
              "0");
    sqlite3_close(db);

    // And the service starts on it and answers from it.
    RankServer again("sqlite:" + file, options);
    const auto& [player, level] = *acked.begin();
    HttpResult r = Http(again.port(), "GET", "/v1/rank?player=" + player);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_GE(nlohmann::json::parse(r.body)["level"].get<long long>(), level);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace rank_test
