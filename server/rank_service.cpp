// rank_service.cpp: the writer threads. Each takes everything queued, commits it as one
// transaction, then answers each write; while it commits, the next batch gathers.
#include "server/rank_service.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"

namespace inkworm::rank {
namespace {

// Batches level writes and rank reads for the store, and works out places from counts kept in
// memory. SubmitLevel queues a write; a writer thread commits it with others, adds the resulting
// deltas to the counts, then calls back. RankAsync queues a read for the reader threads, or runs
// it at once when there are none. A gate keeps a reload of the counts apart from batches being
// committed.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t SteadyMs() {
    // Never 0, which marks "no call running".
    return 1 + std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count();
}

// Bounds one transaction, so a flood cannot make a single commit huge.
constexpr std::size_t kMaxBatch = 4096;

}  // namespace

// The counts are loaded before a thread starts, so the load needs no gate, and a failed load
// leaves the constructor as an exception. Writer 0 is the lead, which reloads the counts later;
// each writer has its own slot in busySinceMs_.
RankService::RankService(std::unique_ptr<RankStore> store, LevelPace pace,
                         std::chrono::milliseconds countsRefresh, int readThreads,
                         std::chrono::milliseconds stallBound)
    : store_(std::move(store)),
      pace_(pace),
      countsRefresh_(countsRefresh),
      stallBound_(stallBound) {
    ReloadCounts();
    const int writers = std::clamp(store_->BatchesInFlight(), 1, static_cast<int>(kMaxWriters));
    for (int i = 0; i < writers; ++i)
        writers_.emplace_back([this, i] { WriterLoop(i == 0, static_cast<std::size_t>(i)); });
    if (store_->BatchesReads())
        for (int i = 0; i < std::max(1, readThreads); ++i)
            readers_.emplace_back([this] { ReaderLoop(); });
}

// The flags are set under the mutexes the waits use, so a thread cannot check its condition, miss
// the notify and sleep on. Writers and readers empty their queues before they return, so requests
// already queued are still processed.
RankService::~RankService() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueReady_.notify_all();
    for (auto& w : writers_) w.join();
    {
        std::lock_guard lock(readMutex_);
        readersStopping_ = true;
    }
    readReady_.notify_all();
    for (auto& r : readers_) r.join();
}

void RankService::RankAsync(std::string player, ReadDone done) {
    if (readers_.empty()) {
        std::optional<RankAnswer> answer;
        try {
            // Only the read is inside the try, so an exception from done is not reported as a
            // failed read and done is not called twice.
            answer = Rank(player);
        } catch (const std::exception& e) {
            readFailures_.Write(std::string("rank: a read failed: ") + e.what());
            done(ReadResult::Failed, {});
            return;
        }
        done(answer ? ReadResult::Found : ReadResult::Unknown, answer.value_or(RankAnswer{}));
        return;
    }
    {
        std::lock_guard lock(readMutex_);
        reads_.push_back({std::move(player), std::move(done)});
    }
    readReady_.notify_one();
}

void RankService::ReaderLoop() {
    // Bounds one query, as kMaxBatch bounds a write transaction.
    constexpr std::size_t kMaxReads = 256;
    std::vector<PendingRead> batch;
    for (;;) {
        {
            std::unique_lock lock(readMutex_);
            readReady_.wait(lock, [&] { return readersStopping_ || !reads_.empty(); });
            if (reads_.empty()) return;
            const std::size_t n = std::min(reads_.size(), kMaxReads);
            batch.assign(std::make_move_iterator(reads_.begin()),
                         std::make_move_iterator(reads_.begin() + static_cast<long>(n)));
            reads_.erase(reads_.begin(), reads_.begin() + static_cast<long>(n));
        }
        std::vector<std::string> players;
        for (const auto& r : batch) players.push_back(r.player);
        std::map<std::string, std::int32_t> levels;
        // Tells a failed query from an empty result, which would otherwise make each player look
        // Unknown.
        bool ok = true;
        try {
            levels = store_->LevelsOf(players);
        } catch (const std::exception& e) {
            ok = false;
            readFailures_.Write(std::string("rank: a read of ") + std::to_string(players.size()) +
                                " players failed: " + e.what());
        }
        for (auto& r : batch) {
            auto it = levels.find(r.player);
            if (!ok)
                r.done(ReadResult::Failed, {});
            else if (it == levels.end())
                r.done(ReadResult::Unknown, {});
            else
                r.done(ReadResult::Found, AnswerFor(it->second));
        }
        batch.clear();
    }
}

void RankService::SubmitLevel(std::string player, std::int32_t level, Done done) {
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back({LevelWrite{std::move(player), level, 0}, std::move(done)});
    }
    queueReady_.notify_one();
}

std::optional<RankAnswer> RankService::Rank(const std::string& player) {
    auto level = store_->LevelOf(player);
    if (!level) return std::nullopt;
    return AnswerFor(*level);
}

RankAnswer RankService::AnswerFor(std::int32_t level) const {
    // One lock covers both figures, so they come from the same state of the counts. With players
    // on levels 9, 7 and 7, level 7 gives a total of 3 and a place of 2, shared by both.
    std::shared_lock lock(countsMutex_);
    return {counts_.Total(), counts_.PlayersAhead(level), level};
}

bool RankService::StoreHealthy() const {
    if (commitFailing_.load() || reloadFailing_.load()) return false;
    const std::int64_t now = SteadyMs();
    for (const auto& busy : busySinceMs_) {
        const std::int64_t since = busy.load();
        if (since != 0 && now - since >= stallBound_.count()) return false;
    }
    return true;
}

// Keeps the start time in the slot while the call runs, so StoreHealthy can see one that hangs.
// `failing` holds the latest outcome, so a later success clears it. With a null `what` the caller
// logs the error itself.
template <typename Call>
bool RankService::StoreCall(std::size_t slot, std::atomic<bool>& failing, const char* what,
                            Call call) {
    auto& busySinceMs = busySinceMs_[slot];
    busySinceMs.store(SteadyMs());
    bool ok = true;
    try {
        call();
    } catch (const std::exception& e) {
        ok = false;
        if (what) storeWarnings_.Write(std::string("rank: ") + what + ": " + e.what());
    }
    busySinceMs.store(0);
    failing.store(!ok);
    return ok;
}

// Batches may overlap each other but not a reload. Otherwise a batch could commit, be read by the
// reload and then add its delta again: 10 players on a level become 11 in the store but 12 in the
// counts.
void RankService::BeginBatch() {
    std::unique_lock lock(gateMutex_);
    gateChanged_.wait(lock, [this] { return !reloading_; });
    ++batchesInFlight_;
}

void RankService::EndBatch() {
    {
        std::lock_guard lock(gateMutex_);
        --batchesInFlight_;
    }
    gateChanged_.notify_all();
}

void RankService::BeginReload() {
    std::unique_lock lock(gateMutex_);
    // Set before the wait, so that new batches hold back while those in flight drain.
    reloading_ = true;
    gateChanged_.wait(lock, [this] { return batchesInFlight_ == 0; });
}

void RankService::EndReload() {
    {
        std::lock_guard lock(gateMutex_);
        reloading_ = false;
    }
    gateChanged_.notify_all();
}

void RankService::ReloadCounts() {
    // Loaded before the lock is taken: ranks are still answered from the old counts during the
    // query, and those counts stay if it throws.
    auto rows = store_->LoadCounts();
    std::unique_lock lock(countsMutex_);
    counts_.Clear();
    for (auto [level, players] : rows) counts_.Add(level, players);
}

void RankService::WriterLoop(bool lead, std::size_t slot) {
    auto lastReload = std::chrono::steady_clock::now();
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            auto ready = [&] { return stopping_ || !queue_.empty(); };
            // The lead also wakes after countsRefresh_ with no writes, so its batch may be empty.
            if (lead)
                queueReady_.wait_for(lock, countsRefresh_, ready);
            else
                queueReady_.wait(lock, ready);
            if (queue_.empty() && stopping_) return;
            const std::size_t n = std::min(queue_.size(), kMaxBatch);
            batch.assign(std::make_move_iterator(queue_.begin()),
                         std::make_move_iterator(queue_.begin() + static_cast<long>(n)));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
        }
        // Other servers may write to the same database: their players reach our counts here.
        if (lead && std::chrono::steady_clock::now() - lastReload >= countsRefresh_) {
            // Must come before this thread's BeginBatch, since BeginReload waits for the batches
            // in flight to reach 0 and would wait for its own.
            BeginReload();
            StoreCall(slot, reloadFailing_, "counts not reloaded", [this] { ReloadCounts(); });
            EndReload();
            // An idle writer still finds out whether the store can commit.
            if (!committedSinceReload_.exchange(false))
                StoreCall(slot, commitFailing_, "the store cannot commit",
                          [this] { store_->ProbeCommit(); });
            lastReload = std::chrono::steady_clock::now();
        }
        if (batch.empty()) continue;

        std::vector<LevelWrite> writes;
        writes.reserve(batch.size());
        for (auto& p : batch) writes.push_back(p.write);
        std::map<std::int32_t, std::int64_t> deltas;
        std::string error;
        BeginBatch();
        const bool ok = StoreCall(slot, commitFailing_, nullptr, [&] {
            try {
                store_->ApplyBatch(writes, pace_, NowMs(), deltas);
            } catch (const std::exception& e) {
                error = e.what();
                // Rethrown so that StoreCall marks the commit as failing; the text is kept for the
                // log line below, which adds the batch size.
                throw;
            }
        });
        if (!ok)
            writeFailures_.Write(std::string("rank: a batch of ") + std::to_string(writes.size()) +
                                 " writes failed: " + error);
        if (ok) {
            committedSinceReload_.store(true);
            // The counts change before EndBatch, so a waiting reload cannot slip in between the
            // commit and its deltas.
            std::unique_lock lock(countsMutex_);
            for (auto [level, delta] : deltas) counts_.Add(level, delta);
        }
        EndBatch();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Uses `stored` as it stands after the batch, not the level posted. The exclusive lock
            // above is released by now, as AnswerFor takes the same mutex.
            RankAnswer answer = ok ? AnswerFor(writes[i].stored) : RankAnswer{};
            // An exception leaving the thread function would end the process, and the rest of the
            // batch would get no answer.
            try {
                batch[i].done(ok, answer);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("rank: answering a write failed: ") + e.what());
            }
        }
        batch.clear();
    }
}

}  // namespace inkworm::rank
