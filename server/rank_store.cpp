// rank_store.cpp: the queries, the pace rule and the batch: one transaction per batch, so one
// durable commit acknowledges many writes.
#include "server/rank_store.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "server/log_limiter.hpp"

namespace inkworm::rank {
// Keeps one level per player and a count of players per level in a SQL database, changing both in
// one transaction so that they agree. Reads borrow a connection from a mutex-guarded pool and
// return it only after success. Writes pass through ApplyBatch, which hands them to an engine's
// own batch writer when one is set, or else runs them one by one on the shared writer connection,
// with NextStoredLevel deciding what each request may store. A connection dropped after a failure
// is replaced through the factory on next use. No lock guards the writer connection, so its
// callers must stay on one thread.
std::int64_t DatabaseNumber(const std::string& text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" parses as 12 but stops short of the end, and an empty
    // text or a value beyond 64 bits sets the error.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("the database returned a number that is not one: " + text);
    return value;
}

// The closing nullptr ends the constructor's loop, so new tables go before it. The statements run
// at each start, hence IF NOT EXISTS.
const char* const kSchemaSql[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    "player TEXT PRIMARY KEY, level INTEGER NOT NULL, paced_ms BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS level_counts ("
    "level INTEGER PRIMARY KEY, players BIGINT NOT NULL)",
    nullptr,
};

const char* StatementSql(Statement statement) {
    switch (statement) {
        case Statement::PlayerLevel:
            return "SELECT level FROM players WHERE player = $1";
        case Statement::PlayersLevels:
            return "SELECT player, level FROM players WHERE player = ANY($1::text[])";
        case Statement::PlayerForWrite:
            return "SELECT level, paced_ms FROM players WHERE player = $1";
        case Statement::UpsertPlayer:
            return "INSERT INTO players (player, level, paced_ms) VALUES ($1, $2, $3) "
                   "ON CONFLICT (player) DO UPDATE SET level = excluded.level, "
                   "paced_ms = excluded.paced_ms";
        // $2 is a change, not a total: a level with 10 players and a delta of -3 ends at 7, and a
        // level without a row starts from the delta.
        case Statement::AddToLevel:
            return "INSERT INTO level_counts (level, players) VALUES ($1, $2) "
                   "ON CONFLICT (level) DO UPDATE SET players = level_counts.players + "
                   "excluded.players";
        case Statement::DropEmptyLevel:
            return "DELETE FROM level_counts WHERE level = $1 AND players <= 0";
        case Statement::AllLevelCounts:
            return "SELECT level, players FROM level_counts";
        case Statement::WriteLevels:
            return kPostgresWriteLevelsSql;
        case Statement::DropEmptyLevels:
            return "DELETE FROM level_counts WHERE level = ANY($1::int[]) AND players <= 0";
        case Statement::Count:
            break;
    }
    return "";
}

StoredLevel NextStoredLevel(const std::optional<StoredLevel>& stored, std::int32_t requested,
                            std::int64_t nowMs, const LevelPace& pace) {
    // A fresh id is taken to be at level 1 with the whole burst ahead of it.
    const std::int32_t from = stored ? stored->level : 1;
    // Returning the stored value whole, clock included, lets ApplyBatch see that nothing changed
    // and skip the write.
    if (stored && requested <= stored->level) return *stored;
    if (!pace.enabled) return {std::max(requested, from), nowMs};
    // Example for the whole rule, at 2 s per level and a burst of 30: a fresh id asking for 50 has
    // its clock set 60,000 ms back, has room for 30 levels, and gets level 31 with the clock at
    // now. Asking for 50 again 10 s later, it has room for 5 and gets 36.
    const double msPerLevel = std::max(0.0, pace.secondsPerLevel * 1000.0);
    const auto burstMs = static_cast<std::int64_t>(pace.burst * msPerLevel);
    std::int64_t paced = stored ? stored->pacedMs : nowMs - burstMs;
    // Caps the saved-up time at one burst, so a player away for a month gains no more room than
    // one away for a minute at the default pace.
    paced = std::max(paced, nowMs - burstMs);
    std::int64_t allowed = static_cast<std::int64_t>(requested) - from;
    // At zero milliseconds per level there is no limit, and the division below must not run.
    if (msPerLevel > 0) {
        const auto room = static_cast<std::int64_t>(std::floor((nowMs - paced) / msPerLevel));
        // Room is negative when the stored clock lies ahead of nowMs, as it can between machines
        // whose clocks differ; it then counts as none.
        allowed = std::min(allowed, std::max<std::int64_t>(room, 0));
    }
    // A fresh id may ask for a level below 1, which makes allowed negative; it is stored at level
    // 1.
    if (!stored) allowed = std::max<std::int64_t>(allowed, 0);
    const auto level = static_cast<std::int32_t>(from + allowed);
    if (stored && level <= stored->level) return *stored;
    // The clock advances only by the levels granted, so time short of a full level still counts
    // toward the next one.
    paced += static_cast<std::int64_t>(std::llround(allowed * msPerLevel));
    return {level, paced};
}

RankStore::RankStore(Factory factory, int readers, std::string beginSql, bool batchesReads,
                     const std::string& writerSetup, Maintenance maintenance,
                     std::chrono::milliseconds maintenancePeriod)
    : factory_(std::move(factory)), beginSql_(std::move(beginSql)), batchesReads_(batchesReads) {
    writer_ = factory_();
    // The tables must exist before the readers open and before any prepared statement names them.
    for (int i = 0; kSchemaSql[i]; ++i) writer_->Exec(kSchemaSql[i]);
    if (!writerSetup.empty()) writer_->Exec(writerSetup);
    for (int i = 0; i < readers; ++i) readers_.push_back(factory_());
    if (!maintenance) return;
    maintenance_ = std::thread([this, step = std::move(maintenance), maintenancePeriod] {
        std::unique_ptr<SqlConnection> connection;
        std::unique_lock lock(maintenanceMutex_);
        // The wait returns false when the period runs out, which runs a step, and true once
        // stopping_ is set, which ends the loop without another step.
        while (!maintenanceWake_.wait_for(lock, maintenancePeriod, [this] { return stopping_; })) {
            // The step runs unlocked, so the destructor can set stopping_ meanwhile; it still
            // waits in join for the step to finish.
            lock.unlock();
            try {
                if (!connection) connection = factory_();
                step(*connection);
            } catch (const std::exception& e) {
                // The next period opens a new connection instead of retrying one that may be dead.
                connection.reset();
                // Every period while the store is down: once in a while is enough to read.
                static LogLimiter failures(engine::LogLevel::Warning);
                failures.Write(std::string("rank: store maintenance failed: ") + e.what());
            }
            lock.lock();
        }
    });
}

RankStore::~RankStore() {
    {
        std::lock_guard lock(maintenanceMutex_);
        stopping_ = true;
    }
    maintenanceWake_.notify_all();
    // The thread uses the factory and the mutex of this object, so it must end before the members
    // are destroyed. Without maintenance there is no thread to join.
    if (maintenance_.joinable()) maintenance_.join();
}

bool RankStore::IsPostgresUrl(std::string_view db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<RankStore> RankStore::Open(const std::string& db, int readers,
                                           std::chrono::milliseconds timeout) {
    if (db.starts_with("sqlite:")) {
        const std::string file = db.substr(7);
        if (file.empty()) throw std::runtime_error("--db sqlite: needs a file name");
        return OpenSqliteStore(file, readers);
    }
    if (IsPostgresUrl(db)) return OpenPostgresStore(db, readers, timeout);
    throw std::runtime_error("--db must be sqlite:FILE or a postgresql:// URL");
}

// The pool grows to the largest number of reads that ever ran at once, and refills here after
// LevelsOf has emptied it. The factory runs outside the lock, so a slow connect does not hold up
// other readers.
std::unique_ptr<SqlConnection> RankStore::TakeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            auto reader = std::move(readers_.back());
            readers_.pop_back();
            return reader;
        }
    }
    return factory_();  // more readers than the pool: open one more, kept afterwards
}

void RankStore::ReturnReader(std::unique_ptr<SqlConnection> reader) {
    std::lock_guard lock(readersMutex_);
    readers_.push_back(std::move(reader));
}

std::optional<std::int32_t> RankStore::LevelOf(const std::string& player) {
    // A read that throws drops its connection rather than returning it: the next opens afresh.
    auto reader = TakeReader();
    SqlConnection::Rows rows = reader->Run(Statement::PlayerLevel, {player});
    ReturnReader(std::move(reader));
    if (rows.empty()) return std::nullopt;
    return static_cast<std::int32_t>(DatabaseNumber(rows[0][0]));
}

std::map<std::string, std::int32_t> RankStore::LevelsOf(const std::vector<std::string>& players) {
    // An array literal: player ids are checked hex digits, so nothing in them needs quoting.
    std::string array = "{";
    // Two players a1 and b2 give {a1,b2}; an empty list gives {}, which matches no row.
    for (const auto& p : players) {
        if (array.size() > 1) array += ',';
        array += p;
    }
    array += '}';
    auto reader = TakeReader();
    SqlConnection::Rows rows;
    try {
        rows = reader->Run(Statement::PlayersLevels, {array});
    } catch (...) {
        // A database server that failed one connection (restarted, failed over) failed the
        // pooled ones too: they go with it, so the reads after it do not fail one by one.
        std::vector<std::unique_ptr<SqlConnection>> pooled;
        {
            // Only the swap happens under the lock; the old connections close when pooled goes out
            // of scope, after the lock is released.
            std::lock_guard lock(readersMutex_);
            pooled.swap(readers_);
        }
        throw;
    }
    ReturnReader(std::move(reader));
    std::map<std::string, std::int32_t> levels;
    for (const auto& row : rows) levels[row[0]] = static_cast<std::int32_t>(DatabaseNumber(row[1]));
    return levels;
}

// On failure levelDeltas is left empty, so no uncommitted change can reach the counts in memory.
// The stored fields may already be filled by then and mean something only after a normal return.
void RankStore::ApplyBatch(std::vector<LevelWrite>& writes, const LevelPace& pace,
                           std::int64_t nowMs, std::map<std::int32_t, std::int64_t>& levelDeltas) {
    levelDeltas.clear();
    if (batchWriter_) {
        std::unique_ptr<SqlConnection> connection;
        {
            std::lock_guard lock(batchConnectionsMutex_);
            if (!batchConnections_.empty()) {
                connection = std::move(batchConnections_.back());
                batchConnections_.pop_back();
            }
        }
        try {
            // Opened outside the lock, so one thread's connect does not block the other batches.
            if (!connection) connection = factory_();
            batchWriter_(*connection, writes, pace, nowMs, levelDeltas);
        } catch (...) {
            // Whatever failed, the connection goes: the next batch starts on a fresh one.
            levelDeltas.clear();
            throw;
        }
        std::lock_guard lock(batchConnectionsMutex_);
        batchConnections_.push_back(std::move(connection));
        return;
    }
    try {
        if (!writer_) writer_ = factory_();
        writer_->Exec(beginSql_);
        // Rows are locked in player order and counts changed in level order, so two servers
        // writing to one PostgreSQL database cannot deadlock each other.
        std::vector<std::size_t> order(writes.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // The sort is stable so that several writes for one player keep their order in the batch.
        // Each reads the row its predecessor wrote in this transaction.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return writes[a].player < writes[b].player;
        });
        for (std::size_t i : order) {
            LevelWrite& w = writes[i];
            auto rows = writer_->Run(Statement::PlayerForWrite, {w.player});
            std::optional<StoredLevel> stored;
            if (!rows.empty())
                stored = StoredLevel{static_cast<std::int32_t>(DatabaseNumber(rows[0][0])),
                                     DatabaseNumber(rows[0][1])};
            const StoredLevel next = NextStoredLevel(stored, w.requested, nowMs, pace);
            w.stored = next.level;
            // The requester still gets its answer through w.stored; only the row and the counts
            // are left alone.
            if (stored && next.level == stored->level && next.pacedMs == stored->pacedMs) continue;
            writer_->Run(Statement::UpsertPlayer,
                         {w.player, std::to_string(next.level), std::to_string(next.pacedMs)});
            // A move takes one player from the old level and adds one to the new; a new player
            // only adds.
            if (stored) --levelDeltas[stored->level];
            ++levelDeltas[next.level];
        }
        for (auto it = levelDeltas.begin(); it != levelDeltas.end();) {
            // Passing through a level cancels out: one player going 5 to 7 to 9 in a batch leaves
            // 5 at -1, 7 at 0 and 9 at +1, and 7 needs no statement.
            if (it->second == 0) {
                it = levelDeltas.erase(it);
                continue;
            }
            const std::string level = std::to_string(it->first);
            writer_->Run(Statement::AddToLevel, {level, std::to_string(it->second)});
            // Only a decrease can empty a level, so only then is its row checked for removal.
            if (it->second < 0) writer_->Run(Statement::DropEmptyLevel, {level});
            ++it;
        }
        writer_->Commit();
    } catch (...) {
        levelDeltas.clear();
        // The connection may be gone (a restarted database): drop it, the next batch reopens.
        try {
            // A rollback that succeeds shows the connection still works, and it is kept.
            if (writer_) writer_->Exec("ROLLBACK");
        } catch (...) {
            writer_.reset();
        }
        throw;
    }
}

void RankStore::ProbeCommit() {
    try {
        if (!writer_) writer_ = factory_();
        // Run outside a transaction block, this statement commits by itself.
        if (!probeSql_.empty()) {
            writer_->Exec(probeSql_);
        } else {
            writer_->Exec(beginSql_);
            writer_->Commit();
        }
    } catch (...) {
        writer_.reset();
        throw;
    }
}

// Rows come in no set order. Where a batch writer is set, ApplyBatch leaves writer_ alone, so this
// call and ProbeCommit can run on it beside batches in flight.
std::vector<std::pair<std::int32_t, std::int64_t>> RankStore::LoadCounts() {
    std::vector<std::pair<std::int32_t, std::int64_t>> counts;
    try {
        if (!writer_) writer_ = factory_();
        for (const auto& row : writer_->Run(Statement::AllLevelCounts, {}))
            counts.emplace_back(static_cast<std::int32_t>(DatabaseNumber(row[0])),
                                DatabaseNumber(row[1]));
    } catch (...) {
        writer_.reset();  // a lost or timed-out connection: the next call opens afresh
        throw;
    }
    return counts;
}

void RankStore::Seed(
    std::int64_t count,
    const std::function<std::pair<std::string, std::int32_t>(std::int64_t)>& player) {
    // Each chunk is a transaction of its own: 50,000 players go in as 20,000, 20,000 and 10,000,
    // and a failure leaves the earlier chunks stored.
    constexpr std::int64_t kChunk = 20000;
    if (batchWriter_) {
        // A chunk a statement; no pace, and a pace clock at 0 as below: long since played.
        const LevelPace unpaced{0.0, 0, false};
        for (std::int64_t start = 0; start < count; start += kChunk) {
            std::vector<LevelWrite> writes;
            for (std::int64_t i = start; i < std::min(count, start + kChunk); ++i) {
                auto [id, level] = player(i);
                writes.push_back({std::move(id), level, 0});
            }
            std::map<std::int32_t, std::int64_t> deltas;
            batchWriter_(*writer_, writes, unpaced, 0, deltas);
        }
        return;
    }
    for (std::int64_t start = 0; start < count; start += kChunk) {
        std::map<std::int32_t, std::int64_t> deltas;
        writer_->Exec(beginSql_);
        for (std::int64_t i = start; i < std::min(count, start + kChunk); ++i) {
            auto [id, level] = player(i);
            auto rows = writer_->Run(Statement::PlayerForWrite, {id});
            // Seeding over an existing player takes it off its old level first, so a repeated seed
            // does not count it twice.
            if (!rows.empty()) --deltas[static_cast<std::int32_t>(DatabaseNumber(rows[0][0]))];
            // The level is written as given, without NextStoredLevel, so here it can also fall.
            // The clock of 0 leaves the player a full burst at its next paced write.
            writer_->Run(Statement::UpsertPlayer, {id, std::to_string(level), "0"});
            ++deltas[level];
        }
        for (auto [level, delta] : deltas)
            if (delta != 0)
                writer_->Run(Statement::AddToLevel, {std::to_string(level), std::to_string(delta)});
        writer_->Exec("COMMIT");
    }
}

}  // namespace inkworm::rank
