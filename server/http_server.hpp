// http_server.hpp: the rank service's HTTP front (Boost.Beast on Asio): the API, CORS, the
// optional web build, rate limits, a bound on open connections and deadlines for slow clients.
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
    std::size_t maxConnections = 1000;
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
    void Stop();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace inkworm::rank
