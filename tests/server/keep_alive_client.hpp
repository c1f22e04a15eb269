// keep_alive_client.hpp: many requests to one server on one connection, as a busy client
// sends them; the connection is opened again whenever the server closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/server/server_process.hpp"

namespace rank_test {

class KeepAliveClient {
  public:
    explicit KeepAliveClient(std::uint16_t port) : port_(port) {}
    HttpResult Post(const std::string& player, long long level);
    HttpResult Rank(const std::string& player);
    HttpResult Health();

  private:
    HttpResult Send(const std::string& request);

    std::uint16_t port_;
    std::unique_ptr<RawConnection> connection_;
};

}  // namespace rank_test
