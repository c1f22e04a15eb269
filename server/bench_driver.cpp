// bench_driver.cpp: each connection sends one request, waits for the answer and sends the
// next, for a fixed time: at once (the peak) or when the next is due on its schedule (an
// offered rate); latencies are kept per connection and merged at the end.
#include "server/bench_driver.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/util/sha1_tool.hpp"
#include "server/beast.hpp"
#include "server/rank_api.hpp"

namespace inkworm::rank {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// Drives load against the rank service over HTTP and prints throughput and latency for each phase.
// RunBench parses the URL and calls RunPhase, which spreads Client objects over one io_context per
// thread and runs them until the deadline. A Client loops from Next to OnAnswer and back, with one
// request in flight at a time. Clients share only the Phase, whose counters are atomic; their
// latencies stay private until the threads are joined. Players and levels are computed from an
// index, so no list of them is needed.
struct Target {
    std::string host;
    std::string port;
};

bool ParseUrl(const std::string& url, Target& out) {
    const std::string prefix = "http://";
    if (url.rfind(prefix, 0) != 0) return false;
    std::string rest = url.substr(prefix.size());
    rest = rest.substr(0, rest.find('/'));
    const std::size_t colon = rest.rfind(':');
    out.host = colon == std::string::npos ? rest : rest.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : rest.substr(colon + 1);
    return !out.host.empty();
}

struct Phase {
    bool posts;
    bool health = false;
    const BenchOptions* options;
    Clock::time_point start, end;
    // Open loop: each connection sends on its own schedule, one request every `interval`;
    // zero: closed loop, the next request as soon as the answer is in.
    Clock::duration interval{};
    std::atomic<std::int64_t> ok{0}, failed{0};
    std::mutex mutex;
    std::string firstFailure;  // what went wrong first, said when nothing was answered

    void Failed(const std::string& what) {
        ++failed;
        std::lock_guard lock(mutex);
        if (firstFailure.empty()) firstFailure = what;
    }
};

class Client : public std::enable_shared_from_this<Client> {
  public:
    Client(net::io_context& io, const tcp::resolver::results_type& endpoints, Phase& phase,
           unsigned seed, Clock::time_point firstDue)
        : stream_(io),
          timer_(io),
          endpoints_(endpoints),
          phase_(phase),
          random_(seed),
          due_(firstDue) {}

    void Start() {
        stream_.async_connect(
            endpoints_, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                if (ec) {
                    self->phase_.Failed("cannot connect: " + ec.message());
                    return;
                }
                self->Next();
            });
    }

    std::vector<double> latenciesMs;

  private:
    // A request is timed from when it was due, not from when it left: on a connection held up
    // by a slow answer the requests due meanwhile wait, and their waiting is counted, as a
    // player's game would wait.
    void Next() {
        const auto now = Clock::now();
        if (phase_.interval == Clock::duration{}) due_ = std::max(now, phase_.start);
        if (due_ >= phase_.end) return;
        if (due_ > now) {
            timer_.expires_at(due_);
            timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (!ec) self->Send();
            });
            return;
        }
        Send();
    }

    void Send() {
        const auto index =
            static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(std::max<std::int64_t>(
                                                      1, phase_.options->players)));
        const std::string player = BenchPlayerId(index);
        request_ = {};
        request_.version(11);
        request_.set(http::field::host, "127.0.0.1");
        request_.keep_alive(true);
        if (phase_.health) {
            request_.method(http::verb::get);
            request_.target("/v1/health");
        } else if (phase_.posts) {
            // A level above the seeded one, so each post is a real write.
            const std::int32_t level =
                BenchPlayerLevel(index) + 1 + static_cast<std::int32_t>(random_() % 50);
            request_.method(http::verb::post);
            request_.target("/v1/progress");
            request_.set(http::field::content_type, "application/json");
            request_.body() = "{\"player\":\"" + player + "\",\"level\":" + std::to_string(level) +
                              ",\"sig\":\"" +
                              ProgressSignature(player, level, phase_.options->salt) + "\"}";
        } else {
            request_.method(http::verb::get);
            request_.target("/v1/rank?player=" + player);
        }
        request_.prepare_payload();
        http::async_write(
            stream_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec) {
                    self->phase_.Failed("cannot send a request: " + ec.message());
                    return;
                }
                self->response_ = {};
                http::async_read(
                    self->stream_, self->buffer_, self->response_,
                    [self](beast::error_code ec2, std::size_t) { self->OnAnswer(ec2); });
            });
    }

    void OnAnswer(beast::error_code ec) {
        if (ec) {
            phase_.Failed("no answer: " + ec.message());
            return;
        }
        latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - due_).count());
        if (response_.result() == http::status::ok)
            ++phase_.ok;
        else
            phase_.Failed("answered " + std::to_string(response_.result_int()));
        due_ += phase_.interval;
        Next();
    }

    beast::tcp_stream stream_;
    net::steady_timer timer_;
    tcp::resolver::results_type endpoints_;
    Phase& phase_;
    std::mt19937_64 random_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    Clock::time_point due_;
};

// Takes the element at the rounded-down position p * (n - 1), without interpolating: for 200
// values and p = 0.99 that is 197.01, so index 197 in sorted order. nth_element reorders the
// caller's vector but keeps its values, so it can be called again with another p.
double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// One run: closed loop when `rate` is 0, else `rate` requests a second offered in all. Returns
// the answers per second, 0 when none came.
double RunPhase(const BenchOptions& options, const Target& target, bool posts, bool health,
                double rate, double peak) {
    // One context per thread, like the server, so the driver's threads share no queue.
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int i = 0; i < std::max(1, options.threads); ++i)
        contexts.push_back(std::make_unique<net::io_context>(1));
    tcp::resolver resolver(*contexts.front());
    beast::error_code ec;
    auto endpoints = resolver.resolve(target.host, target.port, ec);
    if (ec) {
        std::fprintf(stderr, "bench: cannot resolve %s: %s\n", target.host.c_str(),
                     ec.message().c_str());
        return 0;
    }
    Phase phase;
    phase.posts = posts;
    phase.health = health;
    phase.options = &options;
    // Connections are made before the clock starts: the first requests are not late by them.
    phase.start = Clock::now() + std::chrono::milliseconds(200);
    phase.end = phase.start + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(options.seconds));
    const int connections = std::max(1, options.connections);
    if (rate > 0)
        phase.interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(connections / rate));
    std::vector<std::shared_ptr<Client>> clients;
    for (int i = 0; i < connections; ++i) {
        auto& io = *contexts[static_cast<std::size_t>(i) % contexts.size()];
        // Spread over one interval, so the offered load is even rather than in bursts.
        const auto firstDue = phase.start + phase.interval * i / connections;
        clients.push_back(std::make_shared<Client>(
            io, endpoints, phase,
            7919u * static_cast<unsigned>(i) + (posts ? 1 : 2) + (rate > 0 ? 3 : 0),
            rate > 0 ? firstDue : phase.start));
        clients.back()->Start();
    }
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < contexts.size(); ++i)
        threads.emplace_back([&contexts, i] { contexts[i]->run(); });
    contexts.front()->run();
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - phase.start).count();
    std::vector<double> all;
    for (auto& c : clients) all.insert(all.end(), c->latenciesMs.begin(), c->latenciesMs.end());
    const double p50 = Percentile(all, 0.50), p99 = Percentile(all, 0.99);
    const double max = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    const double okPerSecond = static_cast<double>(phase.ok.load()) / elapsed;
    char load[96];
    if (rate > 0)
        std::snprintf(load, sizeof load, "offered %.0f/s (%.0f%% of peak)", rate,
                      100.0 * rate / peak);
    else
        std::snprintf(load, sizeof load, "peak");
    std::printf(
        "%-6s %s players=%lld connections=%d: %.0f ok/s (%lld ok, %lld failed in %.1f s), "
        "p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        health  ? "health"
        : posts ? "posts"
                : "reads",
        load, static_cast<long long>(options.players), connections, okPerSecond,
        static_cast<long long>(phase.ok.load()), static_cast<long long>(phase.failed.load()),
        elapsed, p50, p99, max);
    std::fflush(stdout);
    if (phase.ok.load() == 0)
        std::fprintf(
            stderr, "bench: http://%s:%s answered no request with 200 (first: %s)\n",
            target.host.c_str(), target.port.c_str(),
            phase.firstFailure.empty() ? "no request was sent" : phase.firstFailure.c_str());
    return phase.ok.load() > 0 ? okPerSecond : 0;
}

// The peak, then the same requests offered at a fraction of it.
bool RunKind(const BenchOptions& options, const Target& target, bool posts, bool health) {
    const double peak = RunPhase(options, target, posts, health, 0, 0);
    if (peak <= 0) return false;
    if (options.openAt <= 0) return true;
    return RunPhase(options, target, posts, health, peak * options.openAt, peak) > 0;
}

}  // namespace

// The same index gives the same id on each call. Digest is used instead of SHA1, which would log
// each id and write the shared `hash` from several threads.
std::string BenchPlayerId(std::int64_t index) {
    return SHA1Tool::ToHex(SHA1Tool::Digest("bench player " + std::to_string(index))).substr(0, 32);
}

std::int32_t BenchPlayerLevel(std::int64_t index) {
    // A spread like a real game's: many players low, fewer high.
    const auto h = static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull;
    // The shift leaves 53 bits, which a double holds exactly, so u lies in [0, 1). Squaring it
    // favours low levels within 1 to 3000: index 0 gives u = 0 and level 1, index 1 gives u of
    // about 0.618 and level 1146.
    const double u = static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
    return 1 + static_cast<std::int32_t>(3000.0 * u * u);
}

int RunBench(const BenchOptions& options) {
    Target target;
    if (!ParseUrl(options.url, target)) {
        std::fprintf(stderr, "bench: --url must be http://HOST:PORT\n");
        return 1;
    }
    bool ok = true;
    if (options.phase == "health") return RunKind(options, target, false, true) ? 0 : 1;
    if (options.phase.empty() || options.phase == "posts")
        ok = RunKind(options, target, true, false) && ok;
    if (options.phase.empty() || options.phase == "reads")
        ok = RunKind(options, target, false, false) && ok;
    return ok ? 0 : 1;
}

}  // namespace inkworm::rank
