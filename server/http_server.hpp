// http_server.hpp: the rank service's HTTP front (Boost.Beast on Asio): connections, each read
// under a deadline, bounds on open connections in all and per address, and a graceful stop.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/rank_service.hpp"
#include "server/rate_limiter.hpp"

namespace inkworm::rank {

struct HttpOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port (see HttpServer::port)
    int threads = 4;
    // Lowered at start to what the descriptor limit allows (said in the log).
    std::size_t maxConnections = 1000;
    // 0: an eighth of maxConnections, at most 64.
    std::size_t maxConnectionsPerAddress = 0;
    // After SIGTERM, requests in hand get this long to be answered before the server exits.
    std::chrono::milliseconds drainTimeout{5000};
    // A request must arrive whole within this time of the previous answer (or of connecting),
    // so a client that trickles bytes is dropped however steadily it sends.
    std::chrono::milliseconds requestTimeout{10000};
    std::string salt;
    // Origins whose pages may call the API; "*" allows any (the API uses no cookies).
    std::vector<std::string> allowedOrigins{"*"};
    std::filesystem::path webDir;  // empty: no files served
    RateLimit perAddress{20, 60};
    RateLimit perPlayer{4, 20};
};

class HttpServer {
  public:
    // Binds at once (throws when the address is taken). Serving starts with Run.
    HttpServer(HttpOptions options, RankService& service);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const;
    // Serves on `threads` threads until Stop (or SIGINT/SIGTERM when `handleSignals`).
    void Run(bool handleSignals);
    // Stops accepting, answers what is in hand (within drainTimeout), then Run returns.
    void Stop();
    // The bound on open connections after the descriptor limit is applied.
    std::size_t maxConnections() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace inkworm::rank
