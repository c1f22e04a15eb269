// keep_alive_client.cpp: requests written whole, answers read by their Content-Length.
#include "tests/server/keep_alive_client.hpp"

#include <chrono>

namespace rank_test {

HttpResult KeepAliveClient::Post(const std::string& player, long long level) {
    const std::string body = ProgressBody(player, level);
    return Send(
        "POST /v1/progress HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
        "application/json\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
}

HttpResult KeepAliveClient::Rank(const std::string& player) {
    return Send("GET /v1/rank?player=" + player + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

HttpResult KeepAliveClient::Health() {
    return Send("GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

HttpResult KeepAliveClient::Send(const std::string& request) {
    HttpResult result;
    // A kept connection the server closed meanwhile fails at once: one fresh try then.
    for (int attempt = 0; attempt < 2 && result.status == 0; ++attempt) {
        if (!connection_ || !connection_->connected())
            connection_ = std::make_unique<RawConnection>(port_);
        if (!connection_->connected() || !connection_->Send(request)) {
            connection_.reset();
            continue;
        }
        // Generous: an answer waits for a commit, or for the store's timeout.
        const std::string answer = connection_->ReadAnswer(std::chrono::seconds(120));
        const auto headEnd = answer.find("\r\n\r\n");
        if (answer.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) {
            connection_.reset();
            continue;
        }
        result.status = std::stoi(answer.substr(9, 3));
        result.body = answer.substr(headEnd + 4);
        if (answer.find("onnection: close") != std::string::npos) connection_.reset();
    }
    return result;
}

}  // namespace rank_test
