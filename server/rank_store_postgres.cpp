// rank_store_postgres.cpp: the PostgreSQL connection through libpq: the same statements,
// prepared once per connection, each round trip bounded in time so that a hung or vanished
// database server costs a timeout, never a thread stuck for ever.
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "server/rank_store.hpp"

namespace inkworm::rank {
namespace {

using Clock = std::chrono::steady_clock;

class PostgresConnection : public SqlConnection {
  public:
    PostgresConnection(const std::string& url, std::chrono::milliseconds timeout)
        : timeout_(timeout) {
        // libpq counts whole seconds, and no fewer than 2, per host of a multi-host URL.
        const std::string connectSeconds =
            std::to_string(std::max<long long>(2, (timeout.count() + 999) / 1000));
        const std::string userTimeoutMs = std::to_string(timeout.count());
        // Our defaults come first and the URL last, so anything the URL says wins. Keepalives
        // notice a peer that vanished while the connection was idle (a machine gone, no
        // reset); tcp_user_timeout one that stops acknowledging what was sent.
        const char* keys[] = {
            "connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
            "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
        const char* values[] = {connectSeconds.c_str(), "1",         "10",   "5", "3",
                                userTimeoutMs.c_str(),  url.c_str(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message names host and port, never the password.
            std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            throw std::runtime_error("cannot connect to PostgreSQL: " + message);
        }
        if (PQsetnonblocking(conn_, 1) != 0) {
            PQfinish(conn_);
            throw std::runtime_error("PostgreSQL: cannot make the connection non-blocking");
        }
        // A commit returns only once its WAL record is flushed (and, with a synchronous
        // standby, flushed there too): acknowledged is durable. The server-side bound stops
        // work nobody waits for any more; the client's own deadline is what answers.
        Exec(
            "SET synchronous_commit = on; SET client_min_messages = warning; "
            "SET statement_timeout = " +
            std::to_string(timeout.count()));
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    void Exec(const std::string& sql) override {
        PGresult* r = RoundTrip([&] { return PQsendQuery(conn_, sql.c_str()); }, sql);
        PQclear(r);
    }

    Rows Query(const std::string& sql) override {
        PGresult* r = RoundTrip([&] { return PQsendQuery(conn_, sql.c_str()); }, sql);
        Rows rows = Collect(r);
        PQclear(r);
        return rows;
    }

    Rows Run(Statement statement, std::initializer_list<std::string_view> params) override {
        const auto index = static_cast<std::size_t>(statement);
        // Appended, not "s" + text: GCC 12 misreads that at -O3 (-Wrestrict).
        std::string name = "s";
        name += std::to_string(index);
        if (!prepared_[index]) {
            std::string sql = StatementSql(statement);
            if (statement == Statement::PlayerForWrite) sql += " FOR UPDATE";
            PQclear(RoundTrip(
                [&] { return PQsendPrepare(conn_, name.c_str(), sql.c_str(), 0, nullptr); }, sql));
            prepared_[index] = true;
        }
        std::vector<std::string> copies(params.begin(), params.end());
        std::vector<const char*> values;
        for (const auto& c : copies) values.push_back(c.c_str());
        PGresult* r = RoundTrip(
            [&] {
                return PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(values.size()),
                                           values.data(), nullptr, nullptr, 0);
            },
            name);
        Rows rows = Collect(r);
        PQclear(r);
        return rows;
    }

  private:
    static Rows Collect(PGresult* r) {
        Rows rows;
        for (int i = 0; i < PQntuples(r); ++i) {
            auto& row = rows.emplace_back();
            // PQgetvalue gives an empty string for NULL, so the two look alike in the rows.
            for (int c = 0; c < PQnfields(r); ++c) row.emplace_back(PQgetvalue(r, i, c));
        }
        return rows;
    }

    // Sends with `send`, then waits for every result until the deadline; the first failed
    // result, else the last one. A connection that missed its deadline is never used again:
    // what the server does with the request is unknown, and it is not cancelled either (a
    // cancel that lands while a commit waits for a standby would acknowledge an unreplicated
    // commit); dropping the connection ends it.
    template <typename Send>
    PGresult* RoundTrip(Send send, const std::string& what) {
        if (spent_) throw std::runtime_error("PostgreSQL connection given up after a failure");
        const auto deadline = Clock::now() + timeout_;
        if (!send()) Fail(what);
        for (;;) {
            const int flushed = PQflush(conn_);
            if (flushed == 0) break;
            if (flushed < 0) Fail(what);
            Await(POLLIN | POLLOUT, deadline, what);
            if (!PQconsumeInput(conn_)) Fail(what);
        }
        PGresult* kept = nullptr;
        for (;;) {
            while (PQisBusy(conn_)) {
                Await(POLLIN, deadline, what);
                if (!PQconsumeInput(conn_)) {
                    PQclear(kept);
                    Fail(what);
                }
            }
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            if (!kept || (Ok(kept) && !Ok(r))) {
                PQclear(kept);
                kept = r;
            } else {
                PQclear(r);
            }
        }
        if (!kept) Fail(what);
        if (!Ok(kept)) Throw(kept, what);
        return kept;
    }

    static bool Ok(PGresult* r) {
        const auto status = PQresultStatus(r);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    void Await(short events, Clock::time_point deadline, const std::string& what) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{PQsocket(conn_), events, 0};
            const int n = poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (n > 0) return;
            if (n < 0 && errno == EINTR) continue;
            spent_ = true;
            throw std::runtime_error("PostgreSQL (" + what + "): no answer within " +
                                     std::to_string(timeout_.count()) + " ms");
        }
    }

    [[noreturn]] void Fail(const std::string& what) {
        spent_ = true;
        throw std::runtime_error("PostgreSQL (" + what + "): " + PQerrorMessage(conn_));
    }

    [[noreturn]] void Throw(PGresult* r, const std::string& what) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const std::string code = state ? state : "";
        std::string message = "PostgreSQL (" + what + "): " + PQresultErrorMessage(r);
        PQclear(r);
        if (PQstatus(conn_) != CONNECTION_OK) spent_ = true;
        // Deadlock and serialization failure: the transaction was rolled back whole.
        if (code == "40P01" || code == "40001") throw RetryableError(message);
        throw std::runtime_error(message);
    }

    PGconn* conn_ = nullptr;
    std::chrono::milliseconds timeout_;
    bool spent_ = false;
    std::array<bool, static_cast<std::size_t>(Statement::Count)> prepared_{};
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url,
                                            std::chrono::milliseconds timeout) {
    return std::make_unique<PostgresConnection>(url, timeout);
}

std::unique_ptr<RankStore> OpenPostgresStore(const std::string& url, int readers,
                                             std::chrono::milliseconds timeout) {
    auto store = std::make_unique<RankStore>([url, timeout] { return OpenPostgres(url, timeout); },
                                             readers, "BEGIN", true);
    // Batches side by side: some run their statements while others wait for their commits to be
    // flushed, and the commits share flushes. 1, 2 and 4 at once wrote 7,300, 11,100 and 12,300
    // posts/s (bench/rank_service.sh, 1,000,000 players, on a loaded machine).
    store->SetBatchWriter(WritePostgresBatch, 4);
    // A transaction id is a commit record to write, flush and replicate.
    store->SetCommitProbe("SELECT txid_current()");
    return store;
}

}  // namespace inkworm::rank
