// postgres_cluster.hpp: real PostgreSQL clusters for the rank service tests, each in a
// temporary folder and listening only on a socket there: a lone one, a primary with a
// synchronous standby made by pg_basebackup, and what a failing machine does to them.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/server/server_process.hpp"

namespace rank_test {

// Run as an unprivileged user when the test runs as root (PostgreSQL refuses root).
class PostgresCluster {
  public:
    using Rows = std::vector<std::vector<std::string>>;

    // None, with `why` set, when PostgreSQL's tools are not installed or it would not start.
    // `settings` are extra `name=value` server settings.
    static std::unique_ptr<PostgresCluster> Start(std::string& why,
                                                  const std::vector<std::string>& settings = {});
    // A standby of `primary` (pg_basebackup, then streaming), named `name` for the primary's
    // synchronous_standby_names.
    static std::unique_ptr<PostgresCluster> StartStandby(PostgresCluster& primary,
                                                         const std::string& name, std::string& why);
    ~PostgresCluster();

    // A fresh, empty database; its connection URL.
    std::string NewDatabase();
    // The folder of the cluster's socket (a URL's host).
    std::string SocketDir() const { return dir_.string(); }
    // SQL on `database` as its owner; the rows as text. Throws on a failure.
    Rows Query(const std::string& database, const std::string& sql) const;
    // A signal to every process of the cluster (SIGSTOP hangs it whole, SIGCONT resumes).
    void SignalAll(int signal);
    // SIGKILL to every process, as when the machine fails.
    void Kill();
    // Promotes a standby to a primary (pg_ctl promote) and waits until it takes writes.
    bool Promote();

  private:
    std::vector<pid_t> Processes() const;
    static std::unique_ptr<PostgresCluster> Make(std::string& why);
    bool Run(const std::vector<std::string>& argv) const;
    bool Serve(const std::vector<std::string>& settings, std::string& why);

    std::filesystem::path dir_;
    std::filesystem::path bin_;
    std::optional<uid_t> uid_;
    std::optional<gid_t> gid_;
    std::unique_ptr<Child> server_;
    int databases_ = 0;
};

// The database a URL of NewDatabase names.
std::string DatabaseOf(const std::string& url);

}  // namespace rank_test
