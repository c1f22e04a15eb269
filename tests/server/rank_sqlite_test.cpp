// rank_sqlite_test.cpp: the SQLite file under the server: its WAL held to a bound under writes
// that never pause, no shared-memory file to lose, and a file deleted or replaced under a
// running server noticed, answered with 503s and never created anew.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <thread>

#include "server/rank_store.hpp"
#include "tests/server/server_process.hpp"

namespace rank_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class RankSqliteTest : public testing::Test {
  protected:
    std::uintmax_t WalBytes() const {
        std::error_code ec;
        const auto size = fs::file_size(file_ + "-wal", ec);
        return ec ? 0 : size;
    }

    TempFolder dir_{"inkworm-sqlite"};
    std::string file_ = (dir_.path() / "r.db").string();
};

TEST_F(RankSqliteTest, TheWalStaysUnderItsBoundWhileWritesNeverPause) {
    using namespace inkworm::rank;
    auto store = RankStore::Open("sqlite:" + file_, 1);
    const LevelPace pace{0, 0, false};
    // Batch after batch with no pause between them: each adds fresh players at random places
    // in the index, so each writes pages all over the file. Together they write several times
    // the bound into the WAL; a reader reads beside them all along.
    constexpr std::uintmax_t kBound = 64u << 20;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) store->LevelOf(PlayerId(7));
    });
    std::uintmax_t largest = 0;
    int player = 0;
    for (int batch = 0; batch < 40; ++batch) {
        std::vector<LevelWrite> writes;
        for (int i = 0; i < 4096; ++i) {
            // Spread over the id space (hashing the counter), as real random ids are.
            const unsigned id = static_cast<unsigned>(player++) * 2654435761u;
            writes.push_back({PlayerId(static_cast<int>(id >> 1)), 1 + i % 500, 0});
        }
        std::map<std::int32_t, std::int64_t> deltas;
        store->ApplyBatch(writes, pace, 0, deltas);
        largest = std::max(largest, WalBytes());
    }
    done = true;
    reader.join();
    EXPECT_LE(largest, kBound);
    EXPECT_GT(largest, 0u);
    // The WAL index is in the process's memory: there is no shared-memory file to lose.
    EXPECT_FALSE(fs::exists(file_ + "-shm"));
}

int PostStatus(std::uint16_t port, int player, int level) {
    return Http(port, "POST", "/v1/progress", ProgressBody(PlayerId(player), level),
                {{"Content-Type", "application/json"}})
        .status;
}

TEST_F(RankSqliteTest, AFileDeletedOrReplacedUnderTheServerIsNoticedAndNeverCreatedAnew) {
    struct Case {
        const char* what;
        void (*change)(const std::string& file);
    } cases[] = {
        {"deleted",
         [](const std::string& file) {
             fs::remove(file);
             fs::remove(file + "-wal");
         }},
        {"replaced by another file",
         [](const std::string& file) {
             std::ofstream(file + ".new") << "";
             fs::rename(file + ".new", file);
         }},
    };
    for (const auto& c : cases) {
        for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry);
        LoggedRankServer server("sqlite:" + file_, {"--address-limit", "off", "--player-limit",
                                                    "off", "--level-pace", "off"});
        for (int i = 0; i < 20; ++i) ASSERT_EQ(PostStatus(server.port(), i, 5), 200) << c.what;
        c.change(file_);
        // Nothing more is acknowledged: a 200 now would be a level nobody can read again.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(PostStatus(server.port(), 100 + i, 5), 503) << c.what;
        EXPECT_EQ(Http(server.port(), "GET", "/v1/rank?player=" + PlayerId(1)).status, 503)
            << c.what;
        EXPECT_TRUE(server.WaitForLog("was removed or replaced while the server ran")) << c.what;
        EXPECT_EQ(Http(server.port(), "GET", "/v1/health").status, 503) << c.what;
        // The checkpoint's connection fails and tries again, by then without leave to create
        // the file: no database appears at the path, and the new file is left alone.
        EXPECT_TRUE(server.WaitForLog("store maintenance failed")) << c.what;
        if (std::string(c.what) == "deleted")
            EXPECT_FALSE(fs::exists(file_)) << "a database was created at the path";
        else
            EXPECT_EQ(fs::file_size(file_), 0u) << "the replacing file was written to";
        server.process().Signal(SIGKILL);
        server.process().Wait();
    }
}

}  // namespace
}  // namespace rank_test
