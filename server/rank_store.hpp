// rank_store.hpp: where players' levels are kept: one schema and one set of queries, run on
// SQLite (a file, the default) or PostgreSQL (a server, for more than one machine).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace inkworm::rank {

// The statements, written once for both engines ($1, $2 ... are positional parameters in
// both). Only the row lock differs: PostgreSQL takes it with FOR UPDATE, SQLite's write
// transaction already holds the whole file.
enum class Statement {
    PlayerLevel,     // $1 player -> level
    PlayersLevels,   // $1 array of players -> player, level (PostgreSQL only)
    PlayerForWrite,  // $1 player -> level, paced_ms (locked until commit)
    UpsertPlayer,    // $1 player, $2 level, $3 paced_ms
    AddToLevel,      // $1 level, $2 delta
    DropEmptyLevel,  // $1 level
    AllLevelCounts,  // -> level, players
    // PostgreSQL only: a whole batch in one statement (rank_store_postgres_batch.cpp).
    WriteLevels,      // arrays of players and levels, the clock and the pace -> what changed
    DropEmptyLevels,  // $1 array of levels: their rows go where no player is left
    Count
};
const char* StatementSql(Statement statement);
// A number the database returned as text; throws when it is not one.
std::int64_t DatabaseNumber(const std::string& text);
extern const char* const kPostgresWriteLevelsSql;
// The tables and the index; every statement above runs against them.
extern const char* const kSchemaSql[];

// One connection to the database. Parameters and columns travel as text (both engines convert
// to the column types). Not thread-safe: one thread uses a connection at a time.
class SqlConnection {
  public:
    using Rows = std::vector<std::vector<std::string>>;
    virtual ~SqlConnection() = default;
    virtual void Exec(const std::string& sql) = 0;
    // A statement without parameters and its rows (pragmas, maintenance).
    virtual Rows Query(const std::string& sql) = 0;
    virtual Rows Run(Statement statement, std::initializer_list<std::string_view> params) = 0;
    // Ends the open transaction; throws (the transaction still open, for ROLLBACK) where the
    // engine finds it must not commit.
    virtual void Commit() { Exec("COMMIT"); }
};

// How fast a level can rise: levels take time to play. A player may be `burst` levels ahead of
// that pace (a fresh id starts at level 1 plus the burst); beyond it the stored level is
// held back to what could have been played, and catches up as time passes.
struct LevelPace {
    double secondsPerLevel = 2.0;
    std::int32_t burst = 30;
    bool enabled = true;
};

struct StoredLevel {
    std::int32_t level;
    std::int64_t pacedMs;  // when the player would have reached `level` at full pace
};

// The level to store for a request of `requested` at `nowMs`; the pace clock moves with it.
// Never below the stored level: a stored level only rises.
StoredLevel NextStoredLevel(const std::optional<StoredLevel>& stored, std::int32_t requested,
                            std::int64_t nowMs, const LevelPace& pace);

// One write of a batch: the player and the level asked for, and what was stored.
struct LevelWrite {
    std::string player;
    std::int32_t requested = 0;
    std::int32_t stored = 0;
};

// A transaction the database chose to abort (a deadlock between servers, a serialization
// failure): nothing of it was stored, and running it again is the cure.
struct RetryableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class RankStore {
  public:
    // "sqlite:FILE" or a PostgreSQL URL ("postgresql://..." or "postgres://...").
    // `readers` connections serve reads. `timeout` bounds each round trip to a database server
    // (PostgreSQL: connecting, every statement). Throws std::runtime_error with a clear message.
    static std::unique_ptr<RankStore> Open(
        const std::string& db, int readers,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    static bool IsPostgresUrl(std::string_view db);

    // The stored level of `player`, none when unknown. Any thread.
    std::optional<std::int32_t> LevelOf(const std::string& player);
    // The stored levels of many players in one query (unknown ones are missing). Any thread;
    // only where BatchesReads.
    std::map<std::string, std::int32_t> LevelsOf(const std::vector<std::string>& players);
    // True where a read costs a round trip to a database server (PostgreSQL): reads are then
    // gathered and asked together. SQLite reads are in-process and go one by one.
    bool BatchesReads() const { return batchesReads_; }
    // Applies the writes in one transaction and commits it durably; fills each `stored` and the
    // change of players per level. Writer threads only (BatchesInFlight of them). Throws (rolled
    // back) on failure.
    void ApplyBatch(std::vector<LevelWrite>& writes, const LevelPace& pace, std::int64_t nowMs,
                    std::map<std::int32_t, std::int64_t>& levelDeltas);
    // Commits a transaction that changes no row but goes the whole way of a commit (on
    // PostgreSQL a commit record, flushed and, with a synchronous standby, replicated): whether
    // the store can take writes now. Writer thread only. Throws on failure.
    void ProbeCommit();
    // Every (level, players) row. Writer thread only.
    std::vector<std::pair<std::int32_t, std::int64_t>> LoadCounts();
    // Bulk load of players with known levels (the benchmark's seed). Writer thread only.
    void Seed(std::int64_t count,
              const std::function<std::pair<std::string, std::int32_t>(std::int64_t)>& player);

    using Factory = std::function<std::unique_ptr<SqlConnection>()>;
    // Writes a batch the engine's own way instead of statement by statement, with ApplyBatch's
    // contract; throws when nothing is known to be stored.
    using BatchWriter = std::function<void(SqlConnection& writer, std::vector<LevelWrite>& writes,
                                           const LevelPace& pace, std::int64_t nowMs,
                                           std::map<std::int32_t, std::int64_t>& levelDeltas)>;
    using Maintenance = std::function<void(SqlConnection&)>;
    // `writerSetup` runs once on the writer connection; `maintenance`, when set, runs every
    // `maintenancePeriod` on a connection of its own (SQLite's WAL checkpoint).
    RankStore(Factory factory, int readers, std::string beginSql, bool batchesReads = false,
              const std::string& writerSetup = {}, Maintenance maintenance = {},
              std::chrono::milliseconds maintenancePeriod = std::chrono::milliseconds(200));
    ~RankStore();
    // With a batch writer, `inFlight` batches may be written at once, each on a connection of
    // its own (the writer must be safe beside any other, as on several servers).
    void SetBatchWriter(BatchWriter writer, int inFlight) {
        batchWriter_ = std::move(writer);
        batchesInFlight_ = inFlight;
    }
    // How many threads may call ApplyBatch at once; 1 where the engine has one writer.
    int BatchesInFlight() const { return batchesInFlight_; }
    // The statement ProbeCommit runs, where BEGIN and COMMIT alone would commit nothing.
    void SetCommitProbe(std::string sql) { probeSql_ = std::move(sql); }
    RankStore(const RankStore&) = delete;
    RankStore& operator=(const RankStore&) = delete;

  private:
    std::unique_ptr<SqlConnection> TakeReader();
    void ReturnReader(std::unique_ptr<SqlConnection> reader);

    Factory factory_;
    std::string beginSql_;
    bool batchesReads_ = false;
    BatchWriter batchWriter_;
    int batchesInFlight_ = 1;
    std::mutex batchConnectionsMutex_;
    std::vector<std::unique_ptr<SqlConnection>> batchConnections_;
    std::string probeSql_;
    std::unique_ptr<SqlConnection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqlConnection>> readers_;

    std::mutex maintenanceMutex_;
    std::condition_variable maintenanceWake_;
    bool stopping_ = false;
    std::thread maintenance_;
};

// The SQLite store: WAL mode with synchronous=FULL (a commit is on disk when it returns, and
// readers never wait for the writer); the file may be created at start, never later.
std::unique_ptr<RankStore> OpenSqliteStore(const std::string& file, int readers);
// Every round trip of a PostgreSQL connection ends within `timeout` or throws; a connection
// that timed out is spent (every later call throws at once) and must be dropped.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url,
                                            std::chrono::milliseconds timeout);
std::unique_ptr<RankStore> OpenPostgresStore(const std::string& url, int readers,
                                             std::chrono::milliseconds timeout);
// One batch in one statement (RankStore::BatchWriter).
void WritePostgresBatch(SqlConnection& writer, std::vector<LevelWrite>& writes,
                        const LevelPace& pace, std::int64_t nowMs,
                        std::map<std::int32_t, std::int64_t>& levelDeltas);

}  // namespace inkworm::rank
