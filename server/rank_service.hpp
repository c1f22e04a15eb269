// rank_service.hpp: the rank service without HTTP: writes go to writer threads (one per batch
// the store can take at once) that commit them in batches (one durable commit acknowledges a
// whole batch), and ranks come from the per-level counts kept in memory beside the database's.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/log_limiter.hpp"
#include "server/rank_counts.hpp"
#include "server/rank_store.hpp"

namespace inkworm::rank {

struct RankAnswer {
    std::int64_t allPlayers = 0;
    std::int64_t playersAhead = 0;
    std::int32_t level = 0;
};

// Threads that ask a database server for gathered reads. Two: one query gathers the reads
// waiting while the other is out. More split them into more, smaller queries, each costing a
// round trip and a database process's turn: 8 threads read 17,000 players/s where 2 read
// 44,000 (1,000,000 players, bench/rank_service.sh on a loaded 15-core machine).
constexpr int kGatheredReadThreads = 2;

class RankService {
  public:
    // Called on a writer thread once the write is committed (ok) or failed to commit.
    using Done = std::function<void(bool ok, const RankAnswer& answer)>;
    enum class ReadResult { Found, Unknown, Failed };
    using ReadDone = std::function<void(ReadResult result, const RankAnswer& answer)>;

    // Loads the per-level counts and starts the writer. Throws when the store cannot be read.
    // `readThreads` ask the store for gathered reads where it batches them (PostgreSQL).
    // The store counts as failing while a call to it has taken longer than `stallBound`.
    RankService(std::unique_ptr<RankStore> store, LevelPace pace,
                std::chrono::milliseconds countsRefresh, int readThreads = 4,
                std::chrono::milliseconds stallBound = std::chrono::milliseconds(2500));
    ~RankService();
    RankService(const RankService&) = delete;
    RankService& operator=(const RankService&) = delete;

    // Queues a level; `done` runs once, after the commit that holds it.
    void SubmitLevel(std::string player, std::int32_t level, Done done);
    // The answer for a stored player, none when unknown. Any thread; throws on a store failure.
    std::optional<RankAnswer> Rank(const std::string& player);
    // The same, answered through `done`: at once where reads are in-process (SQLite), else on a
    // read thread that asks for every read waiting at that moment in one query.
    void RankAsync(std::string player, ReadDone done);
    // False while the store cannot commit: the last commit (a batch, or the probe an idle
    // writer makes every counts refresh) or counts reload failed, or one has been running for
    // longer than the stall bound. Any thread.
    bool StoreHealthy() const;

  private:
    struct Pending {
        LevelWrite write;
        Done done;
    };
    // `lead`: the one writer that also reloads the counts and probes the store.
    void WriterLoop(bool lead, std::size_t slot);
    void ReaderLoop();
    void ReloadCounts();
    // Runs one call to the store on writer thread `slot`, keeping the health marks.
    template <typename Call>
    bool StoreCall(std::size_t slot, std::atomic<bool>& failing, const char* what, Call call);
    // Batches in flight are counted; a reload of the counts waits until none is, so that no
    // batch's change is both in the reloaded counts and added after them.
    void BeginBatch();
    void EndBatch();
    void BeginReload();
    void EndReload();
    RankAnswer AnswerFor(std::int32_t level) const;

    std::unique_ptr<RankStore> store_;
    LevelPace pace_;
    std::chrono::milliseconds countsRefresh_;

    std::chrono::milliseconds stallBound_;
    static constexpr std::size_t kMaxWriters = 4;
    // Per writer thread: steady clock ms since its store call began; 0 when none is running.
    std::array<std::atomic<std::int64_t>, kMaxWriters> busySinceMs_{};
    std::atomic<bool> committedSinceReload_{false};
    // An outage fails every batch and read: a line per kind every few seconds says so.
    LogLimiter readFailures_{engine::LogLevel::Error};
    LogLimiter writeFailures_{engine::LogLevel::Error};
    LogLimiter storeWarnings_{engine::LogLevel::Warning};
    std::atomic<bool> commitFailing_{false};
    std::atomic<bool> reloadFailing_{false};

    mutable std::shared_mutex countsMutex_;
    RankCounts counts_;

    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::vector<Pending> queue_;
    bool stopping_ = false;
    std::vector<std::thread> writers_;

    std::mutex gateMutex_;
    std::condition_variable gateChanged_;
    int batchesInFlight_ = 0;
    bool reloading_ = false;

    struct PendingRead {
        std::string player;
        ReadDone done;
    };
    std::mutex readMutex_;
    std::condition_variable readReady_;
    std::vector<PendingRead> reads_;
    bool readersStopping_ = false;
    std::vector<std::thread> readers_;
};

}  // namespace inkworm::rank
