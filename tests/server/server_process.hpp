// server_process.hpp: what the rank service tests drive: the real inkworm-rank started as a
// child process on 127.0.0.1 and plain HTTP requests to it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rank_test {

// A child process; killed with SIGKILL if still running when destroyed.
class Child {
  public:
    // Starts `argv` (argv[0] a path). With `uid` set, the child drops to that user first.
    static std::unique_ptr<Child> Start(const std::vector<std::string>& argv, bool pipeStdout,
                                        std::optional<uid_t> uid = std::nullopt,
                                        std::optional<gid_t> gid = std::nullopt);
    ~Child();
    // The next line of its stdout; none when it closed or `timeout` passed.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void Signal(int signal);
    // Waits for the exit; the exit status (128 + signal when killed).
    int Wait();
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

struct HttpResult {
    int status = 0;  // 0: no answer (connection refused or dropped)
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
};

// One request on a fresh connection.
HttpResult Http(std::uint16_t port, const std::string& method, const std::string& target,
                const std::string& body = {},
                const std::map<std::string, std::string>& headers = {});

// A raw TCP connection to 127.0.0.1:port (blocking), for what a well-behaved client never does.
class RawConnection {
  public:
    // `from`: the local address to connect from (any of 127/8 is loopback), so one test can be
    // several clients.
    explicit RawConnection(std::uint16_t port, const std::string& from = {});
    ~RawConnection();
    bool connected() const { return fd_ >= 0; }
    bool Send(const std::string& bytes);
    // Reads until the peer closes or `timeout` passes; what arrived.
    std::string ReadUntilClosed(std::chrono::milliseconds timeout, bool* closed = nullptr);
    // Reads one whole answer (head and Content-Length body).
    std::string ReadAnswer(std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
};

// The inkworm-rank binary beside the test binaries.
std::string RankBinary();

// A running inkworm-rank; `extra` are the options after --listen and --db.
class RankServer {
  public:
    RankServer(const std::string& db, const std::vector<std::string>& extra = {});
    std::uint16_t port() const { return port_; }
    Child& process() { return *child_; }

  private:
    std::unique_ptr<Child> child_;
    std::uint16_t port_ = 0;
};

// A running inkworm-rank whose log (stderr) arrives with its stdout, so a test can read it;
// `wrapper` runs it (e.g. {"prlimit", "--nofile=128:128", "--"}).
class LoggedRankServer {
  public:
    LoggedRankServer(const std::string& db, const std::vector<std::string>& extra,
                     const std::vector<std::string>& wrapper = {});
    std::uint16_t port() const { return port_; }
    Child& process() { return *child_; }
    const std::string& log() const { return log_; }
    // Reads log lines until one holds `fragment`; false when the server stops talking first.
    bool WaitForLog(const std::string& fragment);

  private:
    std::unique_ptr<Child> child_;
    std::uint16_t port_ = 0;
    std::string log_;
};

// A fresh folder in the temporary directory, removed with all it holds when destroyed.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "inkworm-rank");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A signed progress body.
std::string ProgressBody(const std::string& player, long long level);
// A player id made from a number (32 hex digits).
std::string PlayerId(int n);

}  // namespace rank_test
