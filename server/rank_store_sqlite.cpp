// rank_store_sqlite.cpp: the SQLite store: prepared statements, text in and out; one process
// owns the file, whose WAL is held to a bound, and which must stay the file opened at start.
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/log.hpp"
#include "server/log_limiter.hpp"
#include "server/rank_store.hpp"

namespace inkworm::rank {
namespace {

// Past this many frames in the WAL (24 MB of 4 KB pages), the commit that went past it tries to
// start the WAL afresh; past the second (32 MB) it waits until it can. One batch (at most 4096
// writes, two pages each) on top, the WAL stays under the 64 MB journal_size_limit.
constexpr int kRestartFrames = 6144;
constexpr int kMustRestartFrames = 8192;

// The database file as opened at start. Every connection checks that the path still names
// it: a file deleted or replaced under the server would otherwise take acknowledged writes
// into an inode nobody can open again, and a new connection would create an empty database
// at the path.
class SqliteFile {
  public:
    explicit SqliteFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // Called once the first connection has opened (and perhaps created) the file.
    void Remember() {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0)
            throw std::runtime_error("cannot stat " + path_ + " after opening it");
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    // Throws once the path no longer names the file opened at start; then for good.
    void Check() {
        if (!lost_) {
            struct stat st {};
            if (::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
                return;
            lost_ = true;
        }
        static LogLimiter log(engine::LogLevel::Error);
        log.Write("rank: " + path_ +
                  " was removed or replaced while the server ran: nothing is stored until it "
                  "is put back and the server restarted");
        throw std::runtime_error(path_ + " is no longer the database this server opened");
    }
    bool lost() const { return lost_; }

  private:
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::atomic<bool> lost_{false};
};

class SqliteConnection : public SqlConnection {
  public:
    SqliteConnection(std::shared_ptr<SqliteFile> file, bool create) : file_(std::move(file)) {
        // unix-excl: the file is locked against other processes, and the WAL index lives in
        // this process's memory instead of a shared-memory file (which, truncated or unwritable,
        // would end the process with SIGBUS); connections of this process still share it.
        const int flags =
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file_->path().c_str(), &db_, flags, "unix-excl") != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + file_->path() + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers work beside the writer. FULL: the WAL is synced at every commit, so an
        // acknowledged write survives a crash of the process and of the machine.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA journal_size_limit=67108864");
        // Reads of random players touch pages all over the file: mapping it lets every
        // connection share the operating system's cache instead of copying pages in.
        Exec("PRAGMA mmap_size=1073741824");
        Exec("PRAGMA cache_size=-16384");
        // In place of SQLite's own checkpoint after commits (see OnWalCommit).
        sqlite3_wal_hook(db_, &SqliteConnection::OnWalCommit, nullptr);
    }
    ~SqliteConnection() override {
        for (auto* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void Exec(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + message);
        }
    }

    Rows Query(const std::string& sql) override {
        file_->Check();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
        Rows rows = Collect(s);
        sqlite3_finalize(s);
        return rows;
    }

    Rows Run(Statement statement, std::initializer_list<std::string_view> params) override {
        // A read of a lost file would answer from a database nobody can open again.
        if (file_->lost()) file_->Check();
        sqlite3_stmt* s = Prepared(statement);
        int index = 1;
        for (auto p : params)
            sqlite3_bind_text(s, index++, p.data(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        Rows rows = Collect(s);
        sqlite3_clear_bindings(s);
        return rows;
    }

    void Commit() override {
        file_->Check();
        Exec("COMMIT");
    }

  private:
    // After each commit, with the WAL's length. The side connection's passive checkpoints
    // move the WAL into the file, but under writes that never pause the WAL is never empty
    // when a commit begins, so it would grow without end: past the bound the writer, which
    // has just released its lock, waits for the readers and starts the WAL afresh.
    // The restart is busy at once while the side connection is checkpointing: past the second
    // bound the writer waits that out (a few seconds at most, then writes on and says so).
    static int OnWalCommit(void*, sqlite3* db, const char* name, int frames) {
        if (frames < kRestartFrames) return SQLITE_OK;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
                   SQLITE_BUSY &&
               frames >= kMustRestartFrames) {
            if (std::chrono::steady_clock::now() > giveUp) {
                static LogLimiter log(engine::LogLevel::Warning);
                log.Write("rank: the SQLite WAL could not be restarted for 5 s: it grows on");
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return SQLITE_OK;
    }

    // Steps the statement to its end and resets it; throws on an error.
    Rows Collect(sqlite3_stmt* s) {
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* text = sqlite3_column_text(s, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
        return rows;
    }

    sqlite3_stmt* Prepared(Statement statement) {
        auto& s = statements_[static_cast<std::size_t>(statement)];
        if (!s && sqlite3_prepare_v3(db_, StatementSql(statement), -1, SQLITE_PREPARE_PERSISTENT,
                                     &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
        return s;
    }

    std::shared_ptr<SqliteFile> file_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Statement::Count)> statements_{};
};

}  // namespace

std::unique_ptr<RankStore> OpenSqliteStore(const std::string& file, int readers) {
    auto shared = std::make_shared<SqliteFile>(file);
    // The first connection (the writer's, made by the store's constructor) may create the
    // file; every later one, opened while serving, must find it.
    auto factory = [shared, opened = std::make_shared<bool>(false)] {
        const bool first = !*opened;
        if (!first) shared->Check();
        auto connection = std::make_unique<SqliteConnection>(shared, first);
        if (first) {
            shared->Remember();
            *opened = true;
        }
        return connection;
    };
    // The writer never checkpoints but past the WAL's bound: a commit then costs one sync of
    // the WAL and nothing more, and a checkpoint beside it moves the WAL into the file. Every
    // 50 ms, so that what is left for the writer's restart is small (without the restart the
    // WAL passed 150 MB in 10 s of posts, and the p99 at 80% of the peak was worse still).
    auto checkpoint = [](SqlConnection& c) { c.Query("PRAGMA wal_checkpoint(PASSIVE)"); };
    return std::make_unique<RankStore>(std::move(factory), readers, "BEGIN IMMEDIATE", false,
                                       std::string{}, checkpoint, std::chrono::milliseconds(50));
}

}  // namespace inkworm::rank
