// save_crash_test.cpp: a child process saves player data in a loop and is killed with SIGKILL
// after a chosen number of completed saves, some of the kills just as a save begins; after
// every kill the store must read back whole, with the old or the new values, never be found
// damaged, and show every save the child reported finished.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/services/data_folder.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/player_data.hpp"
#include "tests/hardening/hardening_children.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace {

constexpr const char* kWriterFlag = "--save-writer";
constexpr int kStepsLength = 200;
// What the writer says on its pipe, one byte each: the store is open; a save begins; it is done.
constexpr char kReady = 'g', kBegun = 'b', kDone = 'd';
std::string g_self;

void UseStoreIn(const std::string& folder) {
    engine::DataFolder::Set(folder);
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(engine::Preferences::DefaultFilePath()));
}

void Say(int fd, char what) {
    (void)!::write(fd, &what, 1);
}

// The child: from the stored level on, each round writes Steps (kStepsLength copies of the
// round's number) and then LevelNumber, each a separate save, and reports each save's start and
// end on `reportFd`.
[[noreturn]] void RunWriter(const std::string& folder, int reportFd) {
    UseStoreIn(folder);
    std::int32_t round = inkworm::PlayerData::LevelNumber();
    Say(reportFd, kReady);
    for (;;) {
        ++round;
        Say(reportFd, kBegun);
        inkworm::PlayerData::SetSteps(std::vector<std::int32_t>(kStepsLength, round));
        Say(reportFd, kDone);
        Say(reportFd, kBegun);
        inkworm::PlayerData::SetLevelNumber(round);
        Say(reportFd, kDone);
    }
}

pid_t SpawnWriter(const std::string& folder, int reportFd) {
    const std::string fd = std::to_string(reportFd);
    std::vector<std::string> args = {g_self, kWriterFlag, folder, fd};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Reads the writer's reports until `until` comes for the `count`th time; false when the writer
// falls silent for a minute or ends. Counts the completed saves on the way.
bool WaitForReports(int fd, char until, int count, int& done) {
    for (int seen = 0; seen < count;) {
        pollfd p{fd, POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, 60000) != 1 || ::read(fd, &c, 1) != 1) return false;
        done += c == kDone;
        seen += c == until;
    }
    return true;
}

// Every save moves this count on by one: Steps of round r (one ahead of the level) and then the
// level r. A store without steps is where the player starts.
int SavesIn(std::int32_t level, const std::vector<std::int32_t>& steps) {
    return 2 * level + (!steps.empty() && steps.front() == level + 1);
}

TEST(SaveCrash, KilledWritersLeaveTheOldOrTheNewValuesEveryTime) {
    services_test::TempFolder folder;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> savesBeforeKill(2, 7);
    std::int32_t lastLevel = 1;  // the level of a new player
    int lastSaves = SavesIn(lastLevel, {});
    UseStoreIn(folder.Path());
    const std::string file = engine::Preferences::DefaultFilePath();

    for (int kill = 0; kill < 200; ++kill) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = SpawnWriter(folder.Path(), report[1]);
        ::close(report[1]);
        ASSERT_GT(child, 0);
        // The kill comes after a chosen number of completed saves: on every other kill the
        // moment the last of them is reported, otherwise as the save after it begins.
        const int saves = savesBeforeKill(random);
        const bool asOneBegins = kill % 2 == 1;
        int done = 0;
        const bool started = WaitForReports(report[0], kReady, 1, done);
        const bool reported = started && WaitForReports(report[0], kDone, saves, done) &&
                              (!asOneBegins || WaitForReports(report[0], kBegun, 1, done));
        ::kill(child, SIGKILL);
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer never opened the store (kill " << kill << ")";
        ASSERT_TRUE(reported) << "the writer stopped reporting its saves (kill " << kill << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own (status " << status << ", kill " << kill << ")";

        // Read it back as the next start of the game would.
        std::string text, why;
        engine::PreferenceMap map;
        ASSERT_TRUE(std::filesystem::exists(file)) << "kill " << kill << ": no store after saves";
        {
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
        ASSERT_EQ(steps.size(), static_cast<std::size_t>(kStepsLength)) << "kill " << kill;
        for (std::int32_t s : steps)
            ASSERT_EQ(s, steps.front()) << "kill " << kill << ": a torn array";
        // Steps is saved just before LevelNumber: the same round, or the next one begun.
        ASSERT_TRUE(steps.front() == level || steps.front() == level + 1)
            << "kill " << kill << ": steps " << steps.front() << ", level " << level;
        // Every save the writer finished is there. Its first save may only repeat the Steps
        // that the writer before it left without their level.
        const int nowSaves = SavesIn(level, steps);
        ASSERT_GE(nowSaves, lastSaves + done - 1)
            << "kill " << kill << ": " << done << " saves reported, the store shows "
            << nowSaves - lastSaves;
        lastLevel = level;
        lastSaves = nowSaves;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos)
            << "a store was found damaged and moved aside: " << entry.path();
}

}  // namespace

const std::string& hardening::SelfPath() {
    return g_self;
}

int main(int argc, char** argv) {
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 4 && std::strcmp(argv[1], kWriterFlag) == 0) RunWriter(argv[2], std::atoi(argv[3]));
    if (argc == 6 && std::strcmp(argv[1], hardening::kCopyFlag) == 0)
        hardening::RunCopy(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
