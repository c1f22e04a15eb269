// two_copies_test.cpp: two copies of the game on one data folder, as real processes: neither
// a win nor any other save of one copy ever takes back what the other stored.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "engine/services/data_folder.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/data_store.hpp"
#include "game/data/player_data.hpp"
#include "tests/hardening/hardening_children.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace hardening {

void OpenStoreIn(const std::string& folder) {
    engine::DataFolder::Set(folder);
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(engine::Preferences::DefaultFilePath()));
}

// A copy that plays `rounds` levels: each round stores an entry of its own and then wins up to
// level `first` + round, every write a save of its own.
[[noreturn]] void RunCopy(const std::string& folder, const std::string& name, int first,
                          int rounds) {
    OpenStoreIn(folder);
    for (int round = 1; round <= rounds; ++round) {
        inkworm::DataStore::Instance().SetInt(name + std::to_string(round), round);
        inkworm::PlayerData::RaiseLevelNumber(first + round);
    }
    std::_Exit(engine::Preferences::LastSaveFailed() ? 1 : 0);
}

namespace {

pid_t SpawnCopy(const std::string& folder, const std::string& name, int first, int rounds) {
    std::vector<std::string> args = {
        SelfPath(), kCopyFlag, folder, name, std::to_string(first), std::to_string(rounds)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool Finished(pid_t pid) {
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A window left open on level 50 while another copy won 50 and 51: its own win of 50 must
// not take the stored level back, while its other changes land; only a deliberate choice
// lowers the level.
TEST(TwoCopies, AWindowLeftOpenNeverTakesBackWhatAnotherCopyWon) {
    services_test::TempFolder folder;
    OpenStoreIn(folder.Path());
    inkworm::PlayerData::SetLevelNumber(50);
    inkworm::PlayerData::SetIsMusicOn(true);

    ASSERT_TRUE(Finished(SpawnCopy(folder.Path(), "other", 50, 2)));  // stores 51, then 52

    inkworm::PlayerData::SetIsMusicOn(false);   // this window's newer switch
    inkworm::PlayerData::RaiseLevelNumber(51);  // this window wins its level 50
    engine::Preferences::Reload();              // what a relaunch finds
    EXPECT_EQ(inkworm::PlayerData::LevelNumber(), 52);
    EXPECT_FALSE(inkworm::PlayerData::IsMusicOn());
    EXPECT_EQ(inkworm::DataStore::Instance().GetInt("other2"), 2)
        << "the other copy's entries stay";

    inkworm::PlayerData::SetLevelNumber(40);
    engine::Preferences::Reload();
    EXPECT_EQ(inkworm::PlayerData::LevelNumber(), 40) << "a deliberate choice goes lower";
}

// Two copies saving as fast as they can at the same time, the bot at 60 beside a window at
// 50: every entry of both is stored, and the level is the higher one reached.
TEST(TwoCopies, SavingTogetherLosesNoEntryOfEitherAndKeepsTheHigherLevel) {
    services_test::TempFolder folder;
    const pid_t window = SpawnCopy(folder.Path(), "window", 50, 40);
    const pid_t bot = SpawnCopy(folder.Path(), "bot", 60, 40);
    ASSERT_TRUE(Finished(window));
    ASSERT_TRUE(Finished(bot));

    OpenStoreIn(folder.Path());
    EXPECT_EQ(inkworm::PlayerData::LevelNumber(), 100);
    for (int round = 1; round <= 40; ++round) {
        EXPECT_EQ(inkworm::DataStore::Instance().GetInt("window" + std::to_string(round)), round);
        EXPECT_EQ(inkworm::DataStore::Instance().GetInt("bot" + std::to_string(round)), round);
    }
}

}  // namespace
}  // namespace hardening
