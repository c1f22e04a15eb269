// server_process.cpp: process start and stop, blocking sockets.
#include "tests/server/server_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "game/util/sha1_tool.hpp"
#include "server/rank_api.hpp"

namespace rank_test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait forever". With 0 it still looks
// once, so bytes that have already arrived are picked up even after the deadline.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 127 can be.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Forks and execs. A failed exec is not reported here: the caller still gets a Child, whose output
// closes without a line and whose Wait returns 127, or 126 when the change of user or group
// failed.
std::unique_ptr<Child> Child::Start(const std::vector<std::string>& argv, bool pipeStdout,
                                    std::optional<uid_t> uid, std::optional<gid_t> gid) {
    int fds[2] = {-1, -1};
    // O_CLOEXEC keeps both ends out of programs started later; a stray copy of the write end would
    // hold the pipe open after this child has gone. The copy dup2 makes as stdout does not carry
    // the flag, so it survives the exec.
    if (pipeStdout && pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (pipeStdout) dup2(fds[1], 1);
        // Groups go first: once setuid has given up root, setgroups and setgid would be refused.
        if (gid && (setgroups(0, nullptr) != 0 || setgid(*gid) != 0)) _exit(126);
        if (uid && setuid(*uid) != 0) _exit(126);
        execv(args[0], args.data());
        // Reached only when execv failed. _exit, not exit, so the copy of the test process runs no
        // exit handlers and flushes no inherited stdio buffers.
        _exit(127);
    }
    auto child = std::unique_ptr<Child>(new Child());
    child->pid_ = pid;
    if (pipeStdout) {
        // The parent must drop its write end, or reading would never see end of file when the
        // child exits.
        close(fds[1]);
        child->out_ = fds[0];
    }
    return child;
}

Child::~Child() {
    // The kill needs the Wait after it, or the dead child would stay a zombie for as long as the
    // tests run.
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
    if (out_ >= 0) close(out_);
}

// One read may bring several lines: after "a\nb\nc" this call returns "a", the next returns "b"
// from pending_ without polling, and "c" stays there until its newline comes. The deadline covers
// the whole call, not each read.
std::optional<std::string> Child::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (auto nl = pending_.find('\n'); nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, RemainingMs(deadline)) <= 0) return std::nullopt;
        char buffer[512];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

void Child::Signal(int signal) {
    // After the reaping the kernel may give the pid to another process, so nothing is sent any
    // more.
    if (!reaped_) kill(pid_, signal);
}

int Child::Wait() {
    if (reaped_) return -1;
    int status = 0;
    // A signal handled in the test process can interrupt waitpid; only that error is retried.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    // Killed by SIGKILL (9) gives 137, as a shell reports it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// A failed bind or connect does not throw; it leaves fd_ at -1, which connected() reports.
RawConnection::RawConnection(std::uint16_t port, const std::string& from) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!from.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // The local port stays 0, so the kernel picks a free one and only the address is fixed.
        if (inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
            bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; SIGPIPE would end the whole test process.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string RawConnection::ReadUntilClosed(std::chrono::milliseconds timeout, bool* closed) {
    const auto deadline = Clock::now() + timeout;
    std::string out;
    if (closed) *closed = false;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, RemainingMs(deadline)) <= 0) return out;
        char buffer[4096];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // A receive error, such as a reset, counts as closed too; only running out of time leaves
        // `closed` false.
        if (n <= 0) {
            if (closed) *closed = true;
            return out;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// For connections that stay open, where the end must be worked out from the head. On a timeout or
// a close it returns what came so far, so the result can be a partial answer.
std::string RawConnection::ReadAnswer(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string out;
    for (;;) {
        const auto headEnd = out.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            std::size_t length = 0;
            const std::string head = Lower(out.substr(0, headEnd));
            // 15 is the length of "content-length:"; stoul skips the space after it and stops at
            // the line's end. Without the header the body counts as empty.
            if (auto at = head.find("content-length:"); at != std::string::npos)
                length = std::stoul(head.substr(at + 15));
            // With headEnd at 40 and a length of 5, the answer is whole at 49 bytes: head, the
            // four bytes of the blank line, body.
            if (out.size() >= headEnd + 4 + length) return out;
        }
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, RemainingMs(deadline)) <= 0) return out;
        char buffer[4096];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// Asks the server to close the connection, so the end of the answer is simply the end of the
// stream. Each failure on the way returns with status still 0.
HttpResult Http(std::uint16_t port, const std::string& method, const std::string& target,
                const std::string& body, const std::map<std::string, std::string>& headers) {
    RawConnection c(port);
    HttpResult result;
    if (!c.connected()) return result;
    std::string request =
        method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + "Connection: close\r\n";
    for (const auto& [k, v] : headers) request += k + ": " + v + "\r\n";
    // A POST with an empty body still states a length of 0.
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    if (!c.Send(request)) return result;
    const std::string answer = c.ReadUntilClosed(std::chrono::seconds(60));
    const auto headEnd = answer.find("\r\n\r\n");
    // "HTTP/1.1 " is nine characters, so the three status digits start at index 9.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return result;
    result.status = std::stoi(answer.substr(9, 3));
    std::size_t line = answer.find("\r\n") + 2;
    while (line < headEnd) {
        const std::size_t end = answer.find("\r\n", line);
        const std::string h = answer.substr(line, end - line);
        if (auto colon = h.find(':'); colon != std::string::npos) {
            std::string value = h.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            result.headers[Lower(h.substr(0, colon))] = value;
        }
        // The last header ends at headEnd itself, so this step moves past it and ends the loop.
        line = end + 2;
    }
    result.body = answer.substr(headEnd + 4);
    return result;
}

std::string RankBinary() {
    return std::string(INKWORM_BIN_DIR) + "/inkworm-rank";
}

namespace {

// The port of a server's "listening" line; 0 for any other line.
std::uint16_t ListeningPort(const std::string& line) {
    const std::string prefix = "inkworm-rank: listening on http://127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return 0;
    return static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
}

}  // namespace

RankServer::RankServer(const std::string& db, const std::vector<std::string>& extra) {
    std::vector<std::string> argv{RankBinary(), "serve", "--listen", "127.0.0.1:0", "--db", db};
    // The store's deadline is a production default (5 s); a loaded machine must not fail a
    // healthy run on it, so the tests that are not about deadlines wait a minute.
    if (std::find(extra.begin(), extra.end(), "--db-timeout-ms") == extra.end())
        argv.insert(argv.end(), {"--db-timeout-ms", "60000"});
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_ = Child::Start(argv, true);
    // Generous: a loaded machine may take a while to start a process; nothing waits on speed.
    auto line = child_->ReadLine(std::chrono::seconds(60));
    // Here the first line of stdout has to be the listening line. Listening on port 0 lets the
    // kernel choose, and that line is how the test learns the port. On a throw, child_ is
    // destroyed and kills the process.
    if (!line || (port_ = ListeningPort(*line)) == 0)
        throw std::runtime_error("inkworm-rank did not start: " + line.value_or("(no output)"));
}

// Unlike RankServer, this adds no --db-timeout-ms of its own, and it accepts other lines before
// the listening one, keeping them in log_.
LoggedRankServer::LoggedRankServer(const std::string& db, const std::vector<std::string>& extra,
                                   const std::vector<std::string>& wrapper) {
    // sh joins stderr to stdout, then becomes the wrapper or the server itself.
    std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh"};
    argv.insert(argv.end(), wrapper.begin(), wrapper.end());
    for (const auto& a : {RankBinary(), std::string("serve"), std::string("--listen"),
                          std::string("127.0.0.1:0"), std::string("--db"), db})
        argv.push_back(a);
    argv.insert(argv.end(), extra.begin(), extra.end());
    child_ = Child::Start(argv, true);
    while (auto line = child_->ReadLine(std::chrono::seconds(60))) {
        log_ += *line + "\n";
        if ((port_ = ListeningPort(*line)) != 0) return;
    }
    throw std::runtime_error("inkworm-rank did not start: " + log_);
}

// Searches all of the log since the start, so a fragment that was already read returns at once.
// Each further line gets its own 60 seconds.
bool LoggedRankServer::WaitForLog(const std::string& fragment) {
    while (log_.find(fragment) == std::string::npos) {
        auto line = child_->ReadLine(std::chrono::seconds(60));
        if (!line) return false;
        log_ += *line + "\n";
    }
    return true;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string dir = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so path_ is taken from `dir` only afterwards.
    if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = dir;
}

TempFolder::~TempFolder() {
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the test run.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ProgressBody(const std::string& player, long long level) {
    // Only levels that fit the signature's 32-bit argument are signed; 2147483648 would turn
    // negative in the cast. Others carry 40 zeros, as long as a SHA-1 in hex, so tests can still
    // send such levels.
    const std::string sig =
        level >= 1 && level <= 2147483647
            ? inkworm::rank::ProgressSignature(player, static_cast<std::int32_t>(level),
                                               inkworm::SHA1Tool::SALT())
            : std::string(40, '0');
    return "{\"player\":\"" + player + "\",\"level\":" + std::to_string(level) + ",\"sig\":\"" +
           sig + "\"}";
}

std::string PlayerId(int n) {
    char buffer[40];
    // Zero-padded lower-case hex: 255 becomes thirty zeros and "ff". Different numbers give
    // different ids.
    std::snprintf(buffer, sizeof buffer, "%032x", n);
    return buffer;
}

}  // namespace rank_test
