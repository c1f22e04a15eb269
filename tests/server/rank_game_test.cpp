// rank_game_test.cpp: the game and the rank service together: the flow bot (the whole game,
// headless, real HTTP) plays with INKWORM_RANK_URL set, and with the service down.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

struct BotRun {
    int exitStatus = -1;
    std::vector<std::string> lines;
    std::string Line(const std::string& prefix) const {
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) return l.substr(prefix.size());
        return {};
    }
};

// inkworm-autoplay --flow with the given service address and a save folder of its own.
BotRun RunFlowBot(const std::string& rankUrl, const std::string& dataDir, int to) {
    const std::string bot = std::string(INKWORM_BIN_DIR) + "/inkworm-autoplay";
    setenv("INKWORM_RANK_URL", rankUrl.c_str(), 1);
    auto child = Child::Start(
        {bot, "--flow", "--from", "1", "--to", std::to_string(to), "--data-dir", dataDir}, true);
    unsetenv("INKWORM_RANK_URL");
    BotRun run;
    while (auto line = child->ReadLine(std::chrono::seconds(300))) run.lines.push_back(*line);
    run.exitStatus = child->Wait();
    return run;
}

class RankGameTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = (std::filesystem::temp_directory_path() / "inkworm-rankgame-XXXXXX").string();
        ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(RankGameTest, TheFlowBotsWinsReachTheServiceAndItsFiguresTheDialog) {
    RankServer server("sqlite:" + dir_ + "/ranks.db");
    const auto port = server.port();
    // Four players will be above the bot's level 11, three below.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Http(port, "POST", "/v1/progress", ProgressBody(PlayerId(100 + i), 20)).status,
                  200);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Http(port, "POST", "/v1/progress", ProgressBody(PlayerId(200 + i), 5)).status,
                  200);

    const BotRun run = RunFlowBot("http://127.0.0.1:" + std::to_string(port), dir_ + "/save", 10);
    ASSERT_EQ(run.exitStatus, 0) << run.Line("won ");
    const std::string rankLine = run.Line("rank: player ");
    ASSERT_FALSE(rankLine.empty()) << "the bot printed no figures";
    const std::string player = rankLine.substr(0, rankLine.find(' '));
    ASSERT_EQ(player.size(), 32u) << rankLine;

    HttpResult rank = Http(port, "GET", "/v1/rank?player=" + player);
    ASSERT_EQ(rank.status, 200) << rank.body;
    auto answer = nlohmann::json::parse(rank.body);
    EXPECT_EQ(answer["level"], 11);
    EXPECT_EQ(answer["allPlayers"], 8);
    EXPECT_EQ(answer["playersAhead"], 5);
    // The game stored what the service said, and the open dialog shows it: 4 of 8 players are
    // ahead (50%), 4 players ahead.
    EXPECT_EQ(rankLine, player + " allPlayers 8 playersAhead 5");
    const std::string message = run.Line("rank: progress dialog: ");
    EXPECT_NE(message.find("50%"), std::string::npos) << message;
    EXPECT_EQ(message.back(), '4') << message;
}

TEST_F(RankGameTest, WithTheServiceDownTheGamePlaysOnAndKeepsItsFigures) {
    // A port held by a socket that never listens: a connection there is refused, and without
    // SO_REUSEADDR on it no other test's server running meanwhile can take the port.
    const int held = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::uint16_t port = ntohs(address.sin_port);
    const BotRun run = RunFlowBot("http://127.0.0.1:" + std::to_string(port), dir_ + "/save", 3);
    EXPECT_EQ(run.exitStatus, 0) << run.Line("won ");
    EXPECT_EQ(run.Line("won "), "3/3 levels");
    const std::string rankLine = run.Line("rank: player ");
    EXPECT_NE(rankLine.find("allPlayers 1 playersAhead 0"), std::string::npos) << rankLine;
    close(held);
}

}  // namespace
}  // namespace rank_test
