// connection_limits_test.cpp: the real inkworm-rank under many connections: one address held
// to its share, the longest-idle connection closed for room near the bound, the bound fitted
// to the descriptor limit, and SIGTERM answering what is in hand before the exit. Clients bind
// to several loopback addresses (all of 127/8 is loopback) to be several clients.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kHealthKeepAlive = "GET /v1/health HTTP/1.1\r\nHost: x\r\n\r\n";

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

class ConnectionLimitsTest : public testing::Test {
  protected:
    std::string Db() const { return "sqlite:" + (dir_.path() / "r.db").string(); }

    // A connection from `from` that has been answered once, so the server holds it open.
    static std::unique_ptr<RawConnection> Held(std::uint16_t port, const std::string& from,
                                               int* status) {
        auto c = std::make_unique<RawConnection>(port, from);
        *status = c->connected() && c->Send(kHealthKeepAlive) ? StatusOf(c->ReadAnswer(60s)) : 0;
        return c;
    }

    TempFolder dir_{"inkworm-conn"};
};

TEST_F(ConnectionLimitsTest, OneAddressIsHeldToItsShareAndOthersAreServed) {
    RankServer server(Db(), {"--max-connections", "40", "--max-connections-per-address", "8",
                             "--address-limit", "off"});
    const auto port = server.port();
    std::vector<std::unique_ptr<RawConnection>> held;
    int served = 0;
    for (int i = 0; i < 20; ++i) {
        int status = 0;
        auto c = Held(port, "127.0.0.2", &status);
        // Past its share an address is refused at once (a 503, or a reset when the refusal
        // raced the request); never served.
        if (status == 200) {
            ++served;
            held.push_back(std::move(c));
        } else {
            EXPECT_TRUE(status == 503 || status == 0) << status;
        }
    }
    EXPECT_EQ(served, 8);
    // Another address is served while the first holds all it may.
    for (int i = 0; i < 5; ++i) {
        RawConnection other(port, "127.0.0.3");
        ASSERT_TRUE(other.connected());
        ASSERT_TRUE(other.Send(kHealthKeepAlive));
        EXPECT_EQ(StatusOf(other.ReadAnswer(60s)), 200);
    }
    // One of the first address's connections closes: its place comes back (the server sees
    // the close asynchronously).
    held.pop_back();
    int status = 0;
    for (int i = 0; i < 600 && status != 200; ++i) {
        Held(port, "127.0.0.2", &status);
        if (status != 200) std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(status, 200);
}

TEST_F(ConnectionLimitsTest, NearTheBoundTheLongestIdleConnectionMakesRoom) {
    // Eight places; from seven open on, each newcomer closes the connection idle longest.
    RankServer server(Db(), {"--max-connections", "8", "--max-connections-per-address", "8",
                             "--address-limit", "off"});
    const auto port = server.port();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 8; ++i) {
        int status = 0;
        held.push_back(Held(port, "127.0.0." + std::to_string(10 + i), &status));
        ASSERT_EQ(status, 200) << i;
    }
    // The eighth made room by closing the first.
    bool closed = false;
    EXPECT_EQ(held[0]->ReadUntilClosed(60s, &closed), "");
    EXPECT_TRUE(closed);
    // A newcomer is served, and the next-longest idle gives way to it.
    int status = 0;
    auto newcomer = Held(port, "127.0.0.30", &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(held[1]->ReadUntilClosed(60s, &closed), "");
    EXPECT_TRUE(closed);
    // The most recent of the held ones still serves.
    ASSERT_TRUE(held.back()->Send(kHealthKeepAlive));
    EXPECT_EQ(StatusOf(held.back()->ReadAnswer(60s)), 200);
}

TEST_F(ConnectionLimitsTest, TheBoundFitsTheDescriptorLimitAndEveryoneIsAnswered) {
    // 128 descriptors in all, hard limit too: the default bound of 1000 cannot hold. The
    // server says what it can hold and serves within it.
    LoggedRankServer server(Db(), {"--address-limit", "off"},
                            {"prlimit", "--nofile=128:128", "--"});
    const auto port = server.port();
    EXPECT_NE(server.log().find("open-file limit is 128: at most 32 connections (not 1000)"),
              std::string::npos)
        << server.log();
    // Five times the bound, more than the descriptors, from many addresses: every one is
    // answered, none left waiting.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 160; ++i) {
        int status = 0;
        held.push_back(Held(port, "127.0.1." + std::to_string(1 + i), &status));
        EXPECT_TRUE(status == 200 || status == 503) << i << ": " << status;
    }
    int status = 0;
    Held(port, "127.0.2.1", &status);
    EXPECT_EQ(status, 200);
}

// Clients post on keep-alive connections until the server closes them; SIGTERM arrives in
// the middle. Every request sent before the signal is answered, every 200 is stored, and the
// server exits cleanly.
TEST_F(ConnectionLimitsTest, SigtermAnswersWhatIsInHandAndEvery200IsStored) {
    auto server = std::make_unique<RankServer>(
        Db(), std::vector<std::string>{"--address-limit", "off", "--player-limit", "off",
                                       "--level-pace", "off"});
    const auto port = server->port();
    struct Sent {
        Clock::time_point at;
        int level;
        int status;
    };
    constexpr int kClients = 16;
    std::vector<std::vector<Sent>> sent(kClients);
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k)
        clients.emplace_back([&, k] {
            RawConnection c(port, "127.0.3." + std::to_string(1 + k));
            if (!c.connected()) return;
            for (int level = 2;; ++level) {
                const std::string body = ProgressBody(PlayerId(k), level);
                const std::string request =
                    "POST /v1/progress HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                    "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body;
                const auto at = Clock::now();
                if (!c.Send(request)) {
                    sent[k].push_back({at, level, 0});
                    return;
                }
                const std::string answer = c.ReadAnswer(60s);
                sent[k].push_back({at, level, StatusOf(answer)});
                ++answered;
                if (StatusOf(answer) == 0 || answer.find("Connection: close") != std::string::npos)
                    return;
            }
        });
    while (answered < 400) std::this_thread::sleep_for(1ms);
    const auto signalled = Clock::now();
    server->process().Signal(SIGTERM);
    for (auto& t : clients) t.join();
    EXPECT_EQ(server->process().Wait(), 0);

    RankServer again(Db(), {"--address-limit", "off", "--player-limit", "off"});
    for (int k = 0; k < kClients; ++k) {
        int highest = 0;
        for (const auto& s : sent[k]) {
            if (s.at < signalled) {
                EXPECT_NE(s.status, 0) << "client " << k << " level " << s.level;
            }
            EXPECT_TRUE(s.status == 0 || s.status == 200) << s.status;
            if (s.status == 200) highest = std::max(highest, s.level);
        }
        if (highest == 0) continue;
        HttpResult r = Http(again.port(), "GET", "/v1/rank?player=" + PlayerId(k));
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_GE(nlohmann::json::parse(r.body)["level"].get<int>(), highest) << "client " << k;
    }
}

}  // namespace
}  // namespace rank_test
