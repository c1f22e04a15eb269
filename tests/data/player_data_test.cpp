// player_data_test.cpp: the player's entries: fresh-install defaults, progress across a
// restart, and damaged entries that must not stop the game.
#include "game/data/player_data.hpp"

#include "engine/core/log.hpp"
#include "tests/data/data_fixture.hpp"

using inkworm::PlayerData;

namespace {

// Sets the player's values through PlayerData, restarts to read them back from the file, and
// plants damaged entries or a damaged file to see what the getters make of them. The fixture gives
// each test an empty store, so a value that was not written reads as its default.
// ExpectFreshDefaults holds those defaults for both a first start and a wiped store.
class PlayerDataTest : public data_test::StoreTest {};

// Several defaults differ from what DataStore gives for a missing name, which is 0 or false: music
// is on and the level is 1. PlayerData therefore has to supply them itself.
void ExpectFreshDefaults() {
    EXPECT_TRUE(PlayerData::IsMusicOn());
    EXPECT_TRUE(PlayerData::IsVibrationOn());
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
    EXPECT_TRUE(PlayerData::NeedRateUs());
    EXPECT_TRUE(PlayerData::NeedTutorial());
    EXPECT_TRUE(PlayerData::FirstRun());
    EXPECT_FALSE(PlayerData::IsHint());
    EXPECT_EQ(PlayerData::AllPlayers(), 1);
    EXPECT_EQ(PlayerData::PlayersAhead(), 0);
    EXPECT_EQ(PlayerData::Steps(), std::vector<std::int32_t>{});
    EXPECT_EQ(PlayerData::GetSteps(12), 0);
}

TEST_F(PlayerDataTest, FreshInstallGivesTheDefaults) {
    ExpectFreshDefaults();
}

TEST_F(PlayerDataTest, EveryValueSurvivesARestart) {
    // Each value set here differs from its default, so a write that was lost would show after the
    // restart.
    PlayerData::SetIsMusicOn(false);
    PlayerData::SetIsVibrationOn(false);
    PlayerData::SetLevelNumber(5);
    PlayerData::SetNeedRateUs(false);
    PlayerData::SetNeedTutorial(false);
    PlayerData::SetFirstRun(false);
    PlayerData::SetIsHint(true);
    PlayerData::SetAllPlayers(200);
    PlayerData::SetPlayersAhead(51);
    PlayerData::SetSteps(std::vector<std::int32_t>{4, 8});
    PlayerData::AddSteps(12, 40);
    Restart();
    EXPECT_FALSE(PlayerData::IsMusicOn());
    EXPECT_FALSE(PlayerData::IsVibrationOn());
    EXPECT_EQ(PlayerData::LevelNumber(), 5);
    EXPECT_FALSE(PlayerData::NeedRateUs());
    EXPECT_FALSE(PlayerData::NeedTutorial());
    EXPECT_FALSE(PlayerData::FirstRun());
    EXPECT_TRUE(PlayerData::IsHint());
    EXPECT_EQ(PlayerData::AllPlayers(), 200);
    EXPECT_EQ(PlayerData::PlayersAhead(), 51);
    EXPECT_EQ(PlayerData::Steps(), (std::vector<std::int32_t>{4, 8}));
    EXPECT_EQ(PlayerData::GetSteps(12), 40);
    // The level number is appended to the name, so level 12 has its own entry, Steps12, beside the
    // array in Steps.
    EXPECT_EQ(PlainText("Steps12"), "40");
    EXPECT_EQ(PlainText("Steps"), "4,8") << "per-level counts are separate from the array";

    PlayerData::SetSteps(std::nullopt);
    EXPECT_FALSE(inkworm::DataStore::Instance().ContainsKey("Steps"));
    // The debug panel's wipe brings every default back.
    engine::Preferences::DeleteAll();
    // Restart drops what is in memory and reads the file, so the wipe has to be on disk first.
    engine::Preferences::Save();
    Restart();
    ExpectFreshDefaults();
}

TEST_F(PlayerDataTest, ProgressSurvivesAStoreFileCutInHalf) {
    PlayerData::SetLevelNumber(9);
    const std::string file = StoreFile();
    const std::string whole = services_test::Slurp(file);
    services_test::Spit(file, whole.substr(0, whole.size() / 2));

    // The damage is reported while Restart reads the file, so the capture has to be in place
    // before it.
    engine::LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_EQ(PlayerData::LevelNumber(), 9) << "what the cut took comes from the spare copy";
    EXPECT_EQ(services_test::Slurp(file + ".1.corrupt"), whole.substr(0, whole.size() / 2))
        << "nothing deleted";
    // Saving must work again after the recovery: the next restart has to give the new 2, not the 9
    // from the spare copy.
    PlayerData::SetLevelNumber(2);
    Restart();
    EXPECT_EQ(PlayerData::LevelNumber(), 2);
}

TEST_F(PlayerDataTest, DamagedEntriesReadAsTheirDefaultAndAreLogged) {
    struct Case {
        const char* what;
        bool raw;  // stored as is, not scrambled (so not Base64)
        const char* stored;
    };
    const Case cases[] = {
        {"not Base64", true, "%%%"}, {"letters", false, "abc"}, {"empty", false, ""},
        {"zero", false, "0"},        {"negative", false, "-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.raw ? PutRaw("LevelNumber", c.stored) : PutPlain("LevelNumber", c.stored);
        c.raw ? PutRaw("AllPlayers", c.stored) : PutPlain("AllPlayers", c.stored);
        c.raw ? PutRaw("IsMusicOn", c.stored) : PutPlain("IsMusicOn", c.stored);
        // Created after the entries are planted, so that it catches what the reads below log.
        engine::LogCapture log;
        // 0 and -3 are readable numbers, but a level below 1 is treated like damage and gives 1
        // too.
        EXPECT_EQ(PlayerData::LevelNumber(), 1);
        EXPECT_TRUE(log.Contains("LevelNumber"));
        // A switch holding anything but "true" is off; only undecodable data falls back.
        EXPECT_EQ(PlayerData::IsMusicOn(), c.raw);
    }
    PutPlain("AllPlayers", "x1");
    EXPECT_EQ(PlayerData::AllPlayers(), 1);

    // One bad item discards the whole array: the result is empty, not 1 and 3.
    PutPlain("Steps", "1,x,3");
    engine::LogCapture log;
    EXPECT_EQ(PlayerData::Steps(), std::vector<std::int32_t>{});
    EXPECT_TRUE(log.Contains("Steps"));
    PutRaw("Steps7", "@@@@");
    EXPECT_EQ(PlayerData::GetSteps(7), 0);
}

TEST_F(PlayerDataTest, ExistingTextsOfTheRightKindAreReadAsStored) {
    // The default is on, but a stored text that can be decoded wins over it, and True in this
    // spelling counts as off.
    PutPlain("IsVibrationOn", "True");
    EXPECT_FALSE(PlayerData::IsVibrationOn());
    PutPlain("PlayersAhead", "0");
    EXPECT_EQ(PlayerData::PlayersAhead(), 0);
    PutPlain("Steps", "");
    EXPECT_EQ(PlayerData::Steps(), std::vector<std::int32_t>{});
}

}  // namespace
