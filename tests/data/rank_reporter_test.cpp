// rank_reporter_test.cpp: what the game sends to the rank service and when: the anonymous id,
// the signed body, the address it goes to, and nothing at all without an address or consent.
#include "game/data/rank_reporter.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/backends/headless/headless_platform.hpp"
#include "game/data/balance.hpp"
#include "game/data/player_data.hpp"
#include "game/util/sha1_tool.hpp"
#include "tests/data/data_fixture.hpp"

namespace data_test {
namespace {

using inkworm::PlayerData;
using inkworm::RankReporter;

// Follows a progress report from the choice of address to the stored answer, without a real
// service. ServiceUrl picks the address, ProgressBody builds the signed text, ReportLevel starts a
// request that InFlight counts, and ApplyAnswer checks a reply before its figures reach
// PlayerData. The environment variable and the balance outlive a single test, so TearDown resets
// both before the base fixture cleans up.
class RankReporterTest : public StoreTest {
  protected:
    void TearDown() override {
        unsetenv("INKWORM_RANK_URL");
        inkworm::Balance::initData(inkworm::Balance::GetJsonString(true));
        StoreTest::TearDown();
    }
    // Fills in the other balance fields so that a test varies only the address. The address is
    // pasted into the JSON unescaped, so it must hold no quotes or backslashes. Inside this class
    // the plain name means this helper, so the game's class needs its namespace.
    void Balance(const std::string& rankUrl) {
        ASSERT_TRUE(inkworm::Balance::initData(
            R"({"InterstitialADSLevel":1,"InterstitialADSStep":1,"InterstitialADSLevel2":1,)"
            R"("RateUsLevel":1,"RateUsStep":1,"RankUrl":")" +
            rankUrl + "\"}"));
    }
};

TEST_F(RankReporterTest, ThePlayerIdIsRandomHexMadeOnceAndKept) {
    const std::string id = PlayerData::RankPlayerId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PlayerData::RankPlayerId(), id);
    Restart();
    EXPECT_EQ(PlayerData::RankPlayerId(), id) << "kept across runs";
    // A fresh install makes a new one; a damaged entry is replaced, not sent.
    std::set<std::string> ids{id};
    for (int i = 0; i < 8; ++i) {
        // Even rounds plant "XYZ" and odd rounds an empty text; neither is a valid id, so each
        // read has to make a new one.
        inkworm::DataStore::Instance().SetString("RankPlayerId", i % 2 ? "" : "XYZ");
        ids.insert(PlayerData::RankPlayerId());
    }
    // The first id and eight replacements, all different: a replacement is random, not derived
    // from the bad entry.
    EXPECT_EQ(ids.size(), 9u);
}

TEST_F(RankReporterTest, TheBodyCarriesTheGamesSignature) {
    const std::string player = "00112233445566778899aabbccddeeff";
    auto body = nlohmann::json::parse(RankReporter::ProgressBody(player, 42));
    EXPECT_EQ(body["player"], player);
    EXPECT_EQ(body["level"], 42);
    // The hash covers the player id and then the level as decimal text, although the body carries
    // the level as a number. Changing the order or the number's form changes the signature.
    EXPECT_EQ(body["sig"], inkworm::SHA1Tool::GetHash(std::vector<std::string>{player, "42"}));
}

TEST_F(RankReporterTest, TheAddressComesFromTheSettingThenTheBalance) {
    engine::HeadlessEngine headless;  // a platform without a page
    // A null env means the variable is unset. A set variable wins over the balance, and a trailing
    // slash is dropped from either.
    struct Case {
        const char* env;
        const char* balance;
        const char* expected;
    } cases[] = {
        {nullptr, "", ""},
        {nullptr, "https://ranks.example/", "https://ranks.example"},
        {"http://127.0.0.1:9/", "https://ranks.example", "http://127.0.0.1:9"},
        {nullptr, "/", ""},  // the page's own server, and there is no page here
    };
    for (const auto& c : cases) {
        if (c.env)
            setenv("INKWORM_RANK_URL", c.env, 1);
        else
            unsetenv("INKWORM_RANK_URL");
        Balance(c.balance);
        EXPECT_EQ(RankReporter::ServiceUrl(), c.expected) << (c.env ? c.env : "") << c.balance;
    }
    engine::PlatformFacts page;
    page.isWeb = true;
    page.pageOrigin = "https://game.example";
    // With a web page as the platform, the same "/" that gave no address above now stands for the
    // page's origin.
    headless.platform.SetFacts(page);
    unsetenv("INKWORM_RANK_URL");
    Balance("/");
    EXPECT_EQ(RankReporter::ServiceUrl(), "https://game.example");
}

TEST_F(RankReporterTest, NothingIsSentWithoutAnAddressOrWithTheSwitchOff) {
    engine::HeadlessEngine headless;
    Balance("");
    RankReporter::ReportLevel(3);
    EXPECT_EQ(RankReporter::InFlight(), 0);
    setenv("INKWORM_RANK_URL", "http://127.0.0.1:9", 1);
    PlayerData::SetShareProgress(false);
    RankReporter::ReportLevel(3);
    EXPECT_EQ(RankReporter::InFlight(), 0);
    // Switched on, a report goes out; with no transport here it fails, and the figures stay.
    PlayerData::SetShareProgress(true);
    RankReporter::ReportLevel(3);
    EXPECT_EQ(RankReporter::InFlight(), 1);
    // The request finishes only as the engine steps. The limit of five makes a request that never
    // ends fail the next check, not hang the test.
    for (int i = 0; i < 5 && RankReporter::InFlight() > 0; ++i) headless.Step();
    EXPECT_EQ(RankReporter::InFlight(), 0);
    EXPECT_EQ(PlayerData::AllPlayers(), 1);
    EXPECT_EQ(PlayerData::PlayersAhead(), 0);
}

TEST_F(RankReporterTest, OnlyAPlausibleAnswerIsStored) {
    int changes = 0;
    const int id = RankReporter::RanksChanged.Subscribe([&changes] { ++changes; });
    // Both figures must be present as integers, with playersAhead from 1 up to allPlayers: 0 of 5
    // and 6 of 5 are refused, 3 of 300 passes. Extra fields such as level do no harm.
    const char* refused[] = {
        "",
        "[]",
        "{}",
        R"({"allPlayers":5})",
        R"({"allPlayers":"5","playersAhead":1})",
        R"({"allPlayers":5,"playersAhead":0})",
        R"({"allPlayers":5,"playersAhead":6})",
        R"({"allPlayers":5.5,"playersAhead":1})",
        R"({"allPlayers":-5,"playersAhead":-9})",
    };
    for (const char* text : refused) EXPECT_FALSE(RankReporter::ApplyAnswer(text)) << text;
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(PlayerData::AllPlayers(), 1);
    EXPECT_TRUE(RankReporter::ApplyAnswer(R"({"allPlayers":300,"playersAhead":3,"level":9})"));
    EXPECT_EQ(PlayerData::AllPlayers(), 300);
    EXPECT_EQ(PlayerData::PlayersAhead(), 3);
    EXPECT_TRUE(
        RankReporter::ApplyAnswer(R"({"allPlayers":5000000000,"playersAhead":4000000000})"));
    // Figures beyond an int are capped at its maximum, not wrapped or refused, so both end up
    // equal here.
    EXPECT_EQ(PlayerData::AllPlayers(), 2147483647);
    EXPECT_EQ(PlayerData::PlayersAhead(), 2147483647);
    EXPECT_EQ(changes, 2);
    // The handler refers to a local counter while the event outlives this test, so it must be
    // removed before returning.
    RankReporter::RanksChanged.Unsubscribe(id);
}

}  // namespace
}  // namespace data_test
