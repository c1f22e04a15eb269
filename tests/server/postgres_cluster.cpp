// postgres_cluster.cpp: initdb, pg_basebackup, postgres and pg_ctl run in temporary folders.
#include "tests/server/postgres_cluster.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace rank_test {
namespace {

using Clock = std::chrono::steady_clock;

// Finds the bin folder of one installed PostgreSQL, or none. Passing `ec` makes a missing
// /usr/lib/postgresql an empty loop rather than an exception, so a machine without PostgreSQL ends
// in the reason that Make writes to `why`.
std::optional<std::filesystem::path> PostgresBin() {
    std::error_code ec;
    std::optional<std::filesystem::path> best;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        auto bin = e.path() / "bin";
        // Both tools must be there, as a folder with client programs alone cannot make a cluster.
        // Paths compare as text, so .../16/bin replaces .../15/bin whatever order the directory
        // lists them in.
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "postgres"))
            if (!best || bin > *best) best = bin;
    }
    return best;
}

// The URL has no host part; `host` is a folder, which libpq takes as the place of a Unix socket.
// DatabaseOf cuts the name out of exactly this shape.
std::string AdminUrl(const std::filesystem::path& dir, const std::string& database) {
    return "postgresql:///" + database + "?host=" + dir.string() + "&user=inkworm";
}

}  // namespace

// Does what a primary and a standby share: finds the tools, makes the folder and picks the user.
// The data folder does not exist yet; Start or StartStandby fills it. On an early return the
// destructor removes what was made.
std::unique_ptr<PostgresCluster> PostgresCluster::Make(std::string& why) {
    auto bin = PostgresBin();
    if (!bin) {
        why =
            "PostgreSQL is not installed (/usr/lib/postgresql/*/bin/initdb is missing; "
            "scripts/deps installs the postgresql package)";
        return nullptr;
    }
    auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster());
    cluster->bin_ = *bin;
    // mkdtemp writes the final name over the X's in place. `dir_` is set only after it succeeds,
    // so a failed cluster has an empty `dir_` and the destructor deletes nothing.
    std::string dir = (std::filesystem::temp_directory_path() / "inkworm-pg-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        why = "cannot make a temporary folder";
        return nullptr;
    }
    cluster->dir_ = dir;
    if (geteuid() == 0) {
        // PostgreSQL will not run as root: the cluster belongs to "nobody".
        const passwd* pw = getpwnam("nobody");
        if (!pw) {
            why = "running as root and there is no user 'nobody' to run PostgreSQL as";
            return nullptr;
        }
        cluster->uid_ = pw->pw_uid;
        cluster->gid_ = pw->pw_gid;
        // mkdtemp leaves the folder open to its owner alone, so without this change of owner the
        // tools running as "nobody" could not enter it.
        if (chown(dir.c_str(), *cluster->uid_, *cluster->gid_) != 0) {
            why = "cannot hand the cluster folder to 'nobody'";
            return nullptr;
        }
    }
    return cluster;
}

// Runs one tool to its end as the cluster's user; success is exit status 0. `uid_` and `gid_` are
// empty unless the test runs as root.
bool PostgresCluster::Run(const std::vector<std::string>& argv) const {
    auto child = Child::Start(argv, true, uid_, gid_);
    // The tools talk on stdout; drain it so they never block on a full pipe.
    while (child->ReadLine(std::chrono::seconds(120))) {
    }
    return child->Wait() == 0;
}

// Starts postgres itself, not through pg_ctl, so `server_` is the postmaster: Processes finds the
// rest of the cluster by that pid. Returns once connections are accepted.
bool PostgresCluster::Serve(const std::vector<std::string>& settings, std::string& why) {
    // An empty listen_addresses turns TCP off and -k puts the socket in the cluster's own folder,
    // so several clusters can run at once without competing for a port.
    std::vector<std::string> argv{(bin_ / "postgres").string(),
                                  "-D",
                                  (dir_ / "data").string(),
                                  "-k",
                                  dir_.string(),
                                  "-c",
                                  "listen_addresses=",
                                  "-c",
                                  "max_connections=200",
                                  "-c",
                                  "shared_buffers=32MB"};
    // These follow the fixed settings, and PostgreSQL keeps the last value given for a name, so a
    // caller can override one of those above.
    for (const auto& s : settings) {
        argv.push_back("-c");
        argv.push_back(s);
    }
    server_ = Child::Start(argv, false, uid_, gid_);
    const std::string url = AdminUrl(dir_, "postgres");
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    // While it starts up or recovers, the server gives no answer or a rejection, and both mean try
    // again. Only PQPING_OK ends the wait well.
    while (PQping(url.c_str()) != PQPING_OK) {
        if (Clock::now() > deadline) {
            why = "PostgreSQL did not accept connections";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& why,
                                                        const std::vector<std::string>& settings) {
    auto cluster = Make(why);
    if (!cluster) return nullptr;
    // The superuser made here is the `user` that AdminUrl names, and trust authentication lets it
    // in without a password. Skipping the sync only saves time on a throwaway folder.
    if (!cluster->Run({(cluster->bin_ / "initdb").string(), "-D", (cluster->dir_ / "data").string(),
                       "-U", "inkworm", "--auth=trust", "-E", "UTF8", "--no-sync",
                       "--no-instructions"})) {
        why = "initdb failed";
        return nullptr;
    }
    if (!cluster->Serve(settings, why)) return nullptr;
    return cluster;
}

// The primary must be running, for its data is copied over its socket. A copy is needed instead of
// a second initdb because streaming works only between clusters with the same system identifier.
std::unique_ptr<PostgresCluster> PostgresCluster::StartStandby(PostgresCluster& primary,
                                                               const std::string& name,
                                                               std::string& why) {
    auto cluster = Make(why);
    if (!cluster) return nullptr;
    // -R leaves standby.signal and the primary's address: the copy starts as its standby.
    if (!cluster->Run({(cluster->bin_ / "pg_basebackup").string(), "-D",
                       (cluster->dir_ / "data").string(), "-h", primary.SocketDir(), "-U",
                       "inkworm", "-X", "stream", "-R", "-c", "fast", "--no-sync"})) {
        why = "pg_basebackup failed";
        return nullptr;
    }
    // A standby reports its cluster_name to the primary as its application name, and
    // synchronous_standby_names is matched against that. Its own list is emptied so that, once
    // promoted, its commits wait for no other standby.
    if (!cluster->Serve({"cluster_name=" + name, "synchronous_standby_names="}, why))
        return nullptr;
    return cluster;
}

// A cluster that a test hung with SIGSTOP could not act on SIGQUIT, hence SIGCONT first. Waiting
// before the removal keeps the server from writing into a folder that is being deleted. After Kill
// only the folder is left to remove.
PostgresCluster::~PostgresCluster() {
    if (server_) {
        SignalAll(SIGCONT);
        server_->Signal(SIGQUIT);  // immediate shutdown: the cluster is thrown away
        server_->Wait();
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

// The counter gives each call a new name within the cluster: rank1, then rank2.
std::string PostgresCluster::NewDatabase() {
    const std::string name = "rank" + std::to_string(++databases_);
    Query("postgres", "CREATE DATABASE " + name);
    return AdminUrl(dir_, name);
}

// Opens a connection for each call, so nothing stays connected between queries or across a Kill. A
// failed connection needs no check of its own: PQexec then yields a result whose status is an
// error, and `ok` is false. SQL nulls come out as empty strings.
PostgresCluster::Rows PostgresCluster::Query(const std::string& database,
                                             const std::string& sql) const {
    PGconn* c = PQconnectdb(AdminUrl(dir_, database).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    const auto status = PQresultStatus(r);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    Rows rows;
    for (int i = 0; ok && i < PQntuples(r); ++i) {
        auto& row = rows.emplace_back();
        for (int f = 0; f < PQnfields(r); ++f) row.emplace_back(PQgetvalue(r, i, f));
    }
    // Copied now because the message belongs to the connection, which PQfinish frees.
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error("PostgreSQL (" + sql + "): " + error);
    return rows;
}

std::vector<pid_t> PostgresCluster::Processes() const {
    // The postmaster and its children (backends, WAL writer, senders, receivers).
    std::vector<pid_t> pids;
    if (!server_) return pids;
    pids.push_back(server_->pid());
    DIR* proc = opendir("/proc");
    if (!proc) return pids;
    while (const dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        // Entries such as "self" or "meminfo" turn into 0 and are passed over.
        if (pid <= 0) continue;
        // Read with plain calls: a process may end between readdir and read, and a stream's
        // buffer throws on that failed read (ESRCH) whatever its exception mask says.
        const int file =
            open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        char buffer[1024];
        const ssize_t length = read(file, buffer, sizeof buffer);
        ::close(file);
        if (length <= 0) continue;
        const std::string text(buffer, static_cast<size_t>(length));
        // pid (comm) state ppid ...: comm may hold spaces, so read after the last ')'.
        const auto close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        // For "812 (postgres) S 700 ..." this reads 'S' and 700, so process 812 is listed when the
        // postmaster's pid is 700.
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == server_->pid())
            pids.push_back(pid);
    }
    closedir(proc);
    return pids;
}

void PostgresCluster::SignalAll(int signal) {
    // The postmaster first: stopped, it forks no one new; killed, its children are listed.
    const auto pids = Processes();
    for (pid_t pid : pids) kill(pid, signal);
}

// Resetting `server_` makes Processes return nothing and tells the destructor there is no one left
// to signal. The data folder stays until then.
void PostgresCluster::Kill() {
    SignalAll(SIGKILL);
    if (server_) server_->Wait();
    server_.reset();
}

// pg_ctl's success is not taken as the end: the server itself is asked until it says it has left
// recovery, where it would refuse writes. "f" is PostgreSQL's text for false.
bool PostgresCluster::Promote() {
    if (!Run({(bin_ / "pg_ctl").string(), "promote", "-w", "-t", "120", "-D",
              (dir_ / "data").string()}))
        return false;
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline) {
        if (Query("postgres", "SELECT pg_is_in_recovery()").at(0).at(0) == "f") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string DatabaseOf(const std::string& url) {
    const auto from = url.find(":///") + 4;
    return url.substr(from, url.find('?') - from);
}

}  // namespace rank_test
