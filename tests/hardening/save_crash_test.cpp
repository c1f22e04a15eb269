// save_crash_test.cpp: a child process saves player data in a loop and is killed with SIGKILL
// at random moments; after every kill the store must read back whole, with the old or the new
// values, and never be found damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/data_folder.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/player_data.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace {

constexpr const char* kWriterFlag = "--save-writer";
constexpr int kStepsLength = 200;
std::string g_self;

void UseStoreIn(const std::string& folder) {
    engine::DataFolder::Set(folder);
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(engine::Preferences::DefaultFilePath()));
}

// The child: from the stored level on, each round writes Steps (kStepsLength copies of the
// round's number) and then LevelNumber, each a separate save. Says "go" on `readyFd` once the
// store is open, so that the parent's kill falls inside the writing.
[[noreturn]] void RunWriter(const std::string& folder, int readyFd) {
    UseStoreIn(folder);
    std::int32_t round = inkworm::PlayerData::LevelNumber();
    (void)!::write(readyFd, "g", 1);
    for (;;) {
        ++round;
        inkworm::PlayerData::SetSteps(std::vector<std::int32_t>(kStepsLength, round));
        inkworm::PlayerData::SetLevelNumber(round);
    }
}

pid_t SpawnWriter(const std::string& folder, int readyFd) {
    const std::string fd = std::to_string(readyFd);
    std::vector<std::string> args = {g_self, kWriterFlag, folder, fd};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

TEST(SaveCrash, KilledWritersLeaveTheOldOrTheNewValuesEveryTime) {
    services_test::TempFolder folder;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    std::int32_t lastLevel = 1;  // the level of a new player
    UseStoreIn(folder.Path());
    const std::string file = engine::Preferences::DefaultFilePath();
    int killedWhileWriting = 0;

    for (int kill = 0; kill < 200; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = SpawnWriter(folder.Path(), ready[1]);
        ::close(ready[1]);
        ASSERT_GT(child, 0);
        pollfd p{ready[0], POLLIN, 0};
        const bool started = ::poll(&p, 1, 10000) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer never opened the store (kill " << kill << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own (status " << status << ", kill " << kill << ")";

        // Read it back as the next start of the game would.
        std::string text, why;
        engine::PreferenceMap map;
        if (std::filesystem::exists(file)) {
            std::FILE* f = std::fopen(file.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                text.append(buffer, n);
            std::fclose(f);
            ASSERT_TRUE(engine::FilePreferenceBackend::Parse(text, map, why))
                << "kill " << kill << " left a damaged store: " << why;
        }
        UseStoreIn(folder.Path());
        const std::int32_t level = inkworm::PlayerData::LevelNumber();
        const std::vector<std::int32_t> steps = inkworm::PlayerData::Steps();
        ASSERT_GE(level, lastLevel) << "kill " << kill << " lost saved progress";
        if (steps.empty()) {
            ASSERT_EQ(level, 1) << "kill " << kill << ": a level without its steps";
        } else {
            ASSERT_EQ(steps.size(), static_cast<std::size_t>(kStepsLength)) << "kill " << kill;
            for (std::int32_t s : steps)
                ASSERT_EQ(s, steps.front()) << "kill " << kill << ": a torn array";
            // Steps is saved just before LevelNumber: the same round, or the next one begun.
            ASSERT_TRUE(steps.front() == level || steps.front() == level + 1)
                << "kill " << kill << ": steps " << steps.front() << ", level " << level;
        }
        killedWhileWriting += level > lastLevel;
        lastLevel = level;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos)
            << "a store was found damaged and moved aside: " << entry.path();
    // Most kills must land after some writes, or the test proves little.
    EXPECT_GT(killedWhileWriting, 100);
}

}  // namespace

int main(int argc, char** argv) {
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 4 && std::strcmp(argv[1], kWriterFlag) == 0) RunWriter(argv[2], std::atoi(argv[3]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
