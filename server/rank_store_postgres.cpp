// rank_store_postgres.cpp: the PostgreSQL connection through libpq: the same statements,
// prepared once per connection, with the row lock that several servers need.
#include <libpq-fe.h>

#include <array>
#include <stdexcept>

#include "server/rank_store.hpp"

namespace inkworm::rank {
namespace {

// Runs the rank store's SQL over one libpq connection, opened in the constructor and closed in the
// destructor. Exec, Query and Run all pass the server's result through Check, which throws on
// failure; Query and Run then copy it out with Collect before clearing it. Run prepares a
// statement at its first use and remembers that per connection.
class PostgresConnection : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) {
        conn_ = PQconnectdb(url.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message names host and port, never the password.
            std::string message = PQerrorMessage(conn_);
            // The message is copied first, since it belongs to the connection. The destructor does
            // not run when a constructor throws, so the connection is closed here.
            PQfinish(conn_);
            throw std::runtime_error("cannot connect to PostgreSQL: " + message);
        }
        // A commit returns only once its WAL record is flushed: acknowledged is durable.
        Exec("SET synchronous_commit = on");
        Exec("SET client_min_messages = warning");
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    void Exec(const std::string& sql) override {
        PGresult* r = PQexec(conn_, sql.c_str());
        Check(r, sql);
        PQclear(r);
    }

    Rows Query(const std::string& sql) override {
        PGresult* r = PQexec(conn_, sql.c_str());
        Check(r, sql);
        Rows rows = Collect(r);
        PQclear(r);
        return rows;
    }

    Rows Run(Statement statement, std::initializer_list<std::string_view> params) override {
        const auto index = static_cast<std::size_t>(statement);
        // Appended, not "s" + text: GCC 12 misreads that at -O3 (-Wrestrict).
        std::string name = "s";
        name += std::to_string(index);
        // Value 3 of the enum is prepared as "s3". The flag is set only after Check passes, so a
        // failed prepare is tried again next time.
        if (!prepared_[index]) {
            std::string sql = StatementSql(statement);
            // The row lock lasts until the transaction ends, so the read and the write it guards
            // belong in one transaction.
            if (statement == Statement::PlayerForWrite) sql += " FOR UPDATE";
            PGresult* r = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
            Check(r, sql);
            PQclear(r);
            prepared_[index] = true;
        }
        // libpq wants NUL-terminated strings, which a string_view does not promise. The copies
        // must outlive the call; there is room for four.
        std::array<std::string, 4> copies;
        std::array<const char*, 4> values{};
        int n = 0;
        for (auto p : params) {
            copies[static_cast<std::size_t>(n)] = std::string(p);
            values[static_cast<std::size_t>(n)] = copies[static_cast<std::size_t>(n)].c_str();
            ++n;
        }
        PGresult* r = PQexecPrepared(conn_, name.c_str(), n, values.data(), nullptr, nullptr, 0);
        Check(r, name);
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

    void Check(PGresult* r, const std::string& what) {
        const auto status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string message = PQresultErrorMessage(r);
        // The throw skips the caller's PQclear, so the result is freed here, once its message is
        // copied.
        PQclear(r);
        throw std::runtime_error("PostgreSQL (" + what + "): " + message);
    }

    PGconn* conn_ = nullptr;
    std::array<bool, static_cast<std::size_t>(Statement::Count)> prepared_{};
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace inkworm::rank
