// rank_store_sqlite.cpp: the SQLite connection: prepared statements, text in and out.
#include <sqlite3.h>

#include <array>
#include <stdexcept>

#include "server/rank_store.hpp"

namespace inkworm::rank {
namespace {

class SqliteConnection : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& file) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + file + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers work beside the writer. FULL: the WAL is synced at every commit, so an
        // acknowledged write survives a crash of the process and of the machine.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        // Reads of random players touch pages all over the file: mapping it lets every
        // connection share the operating system's cache instead of copying pages in.
        Exec("PRAGMA mmap_size=1073741824");
        Exec("PRAGMA cache_size=-16384");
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
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
        Rows rows = Collect(s);
        sqlite3_finalize(s);
        return rows;
    }

    Rows Run(Statement statement, std::initializer_list<std::string_view> params) override {
        sqlite3_stmt* s = Prepared(statement);
        int index = 1;
        for (auto p : params)
            sqlite3_bind_text(s, index++, p.data(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        Rows rows = Collect(s);
        sqlite3_clear_bindings(s);
        return rows;
    }

  private:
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

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Statement::Count)> statements_{};
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file) {
    return std::make_unique<SqliteConnection>(file);
}

}  // namespace inkworm::rank
