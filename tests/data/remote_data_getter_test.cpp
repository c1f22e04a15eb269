// remote_data_getter_test.cpp: remote fetches against a small HTTP server that the test runs on
// 127.0.0.1: answers with their own numbers, every kind of failure, scene reloads, shutdown.
#include "game/data/remote_data_getter.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/backends/curl/web_request_curl.hpp"
#include "engine/backends/headless/headless_platform.hpp"
#include "engine/core/scenes.hpp"
#include "engine/services/web_request.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace std::chrono_literals;

// Paths: /text/W answers W; /held/W answers W once the test calls Release(); /missing is a 404;
// /big answers 4096 bytes; /hang reads the request and never answers; /redirect/URL sends a
// 302 to URL; /choices is a 300 with no place to go.
class LocalHttpServer {
  public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error("the test server cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : handlers_) t.join();
        ::close(listener_);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requestCount() const { return requests_; }
    // Lets every /held/ request answer.
    void Release() { released_ = true; }

  private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            handlers_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // Waits in short steps so that stopping the server never waits long.
    template <class Done>
    void PauseUntil(Done done, std::chrono::milliseconds atMost) {
        for (auto end = std::chrono::steady_clock::now() + atMost;
             !stop_ && !done() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(5ms);
    }
    void Serve(int fd) {
        std::string request;
        char buffer[1024];
        // However slowly the client's request comes in: a minute is a client that stopped.
        for (auto end = std::chrono::steady_clock::now() + 60s;
             request.find("\r\n\r\n") == std::string::npos && !stop_ &&
             std::chrono::steady_clock::now() < end;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++requests_;
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        int status = 200;
        std::string body;
        std::string headers;
        if (path.rfind("/text/", 0) == 0) {
            body = path.substr(6);
        } else if (path.rfind("/held/", 0) == 0) {
            PauseUntil([this] { return released_.load(); }, 60s);
            body = path.substr(6);
        } else if (path == "/big") {
            body.assign(4096, 'x');
        } else if (path == "/hang") {
            PauseUntil([] { return false; }, 60s);
        } else if (path.rfind("/redirect/", 0) == 0) {
            status = 302;
            headers = "\r\nLocation: " + path.substr(10);
        } else if (path == "/choices") {
            status = 300;
            body = "pick one";
        } else {
            status = 404;
            body = "no such page";
        }
        const char* reason = status == 200 ? " OK" : status == 404 ? " Not Found" : " Elsewhere";
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + reason + headers +
                                  "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        if (!stop_) ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
};

// A port on which nothing listens: bound once, then released.
int RefusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A port that accepts connections and never serves them: whether anyone has connected shows
// as a connection waiting to be accepted, which the kernel completes on its own.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("the silent listener cannot listen");
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    int port() const { return port_; }
    bool contacted() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

using Answer = std::tuple<bool, std::string, std::int32_t>;

class RemoteFetchTest : public ::testing::Test {
  protected:
    // Limits that only a request the server never answers reaches, however busy the machine.
    static engine::CurlWebOptions Options(std::chrono::milliseconds limit = 30s) {
        engine::CurlWebOptions o;
        o.connectTimeout = limit;
        o.totalTimeout = limit;
        o.maxBodyBytes = 1024;
        return o;
    }
    void Get(const std::string& url, std::int32_t id) {
        inkworm::RemoteDataGetter::Instance().Get(
            url, id, [this](bool ok, const std::string& text, std::int32_t n) {
                answers_.emplace_back(ok, text, n);
            });
    }
    // Steps frames in real time until `count` answers have come (a minute of waiting is a
    // request that never ends), then a few frames more so that a second answer to any request
    // would show.
    void WaitForAnswers(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (answers_.size() < count && std::chrono::steady_clock::now() < end) {
            h_.Step();
            std::this_thread::sleep_for(2ms);
        }
        for (int i = 0; i < 10; ++i) {
            h_.Step();
            std::this_thread::sleep_for(2ms);
        }
    }

    engine::HeadlessEngine h_;
    engine::CurlWebTransport transport_{Options()};
    LocalHttpServer server_;
    std::vector<Answer> answers_;
};

TEST_F(RemoteFetchTest, TwoRequestsAnswerOnceEachWithTheirOwnNumberInTheOrderTheyFinish) {
    Get(server_.Url("/held/first"), 1);
    Get(server_.Url("/text/second"), 2);
    EXPECT_TRUE(answers_.empty()) << "Get returns before any answer";
    WaitForAnswers(1);
    server_.Release();  // the first request finishes only now
    WaitForAnswers(2);
    EXPECT_EQ(answers_, (std::vector<Answer>{{true, "second", 2}, {true, "first", 1}}));
}

TEST_F(RemoteFetchTest, EveryFailureAnswersFalseOnceWithTheEmptyText) {
    const std::vector<std::string> urls = {
        server_.Url("/missing"),  // error status; its body is not passed on
        "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/",  // nobody listens
        server_.Url("/big"),                                        // larger than the body limit
        server_.Url("/choices"),  // a 3xx that was not followed is no answer
        server_.Url("/hang"),     // the total time limit ends it
    };
    for (std::size_t i = 0; i + 1 < urls.size(); ++i)
        Get(urls[i], static_cast<std::int32_t>(100 + i));
    {
        // A short limit for the request that nothing else can end; it ends this way on any
        // machine. Leaving the scope puts the long-limit transport back.
        engine::CurlWebTransport quick{Options(300ms)};
        Get(urls.back(), static_cast<std::int32_t>(100 + urls.size() - 1));
        WaitForAnswers(urls.size());
    }
    ASSERT_EQ(answers_.size(), urls.size());
    std::vector<std::int32_t> ids;
    for (const auto& [ok, text, id] : answers_) {
        EXPECT_FALSE(ok) << "request " << id;
        EXPECT_EQ(text, "") << "request " << id;
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{100, 101, 102, 103, 104}));
}

TEST_F(RemoteFetchTest, OnlyHttpAndHttpsUrlsAreFetchedAndARefusalStillAnswersOnceInALaterFrame) {
    const std::vector<std::string> refused = {
        "file:///etc/passwd",  "ftp://127.0.0.1/x",      "gopher://127.0.0.1/",
        "javascript:alert(1)", "http:///no-host",        "",
        "127.0.0.1/text/a",    server_.Url("/text/a b"), server_.Url("/text/a\nHost: evil"),
    };
    for (std::size_t i = 0; i < refused.size(); ++i) Get(refused[i], static_cast<std::int32_t>(i));
    EXPECT_TRUE(answers_.empty()) << "a refused URL answers after Get has returned";
    h_.Step();
    EXPECT_EQ(answers_.size(), refused.size()) << "refused at once: answered in the next frame";
    WaitForAnswers(refused.size());
    ASSERT_EQ(answers_.size(), refused.size());
    for (std::size_t i = 0; i < refused.size(); ++i)
        EXPECT_EQ(answers_[i], Answer(false, "", static_cast<std::int32_t>(i))) << refused[i];
    EXPECT_EQ(server_.requestCount(), 0);

    EXPECT_TRUE(engine::WebRequest::IsFetchableUrl("HTTPS://example.org"));
    EXPECT_TRUE(engine::WebRequest::IsFetchableUrl("http://h"));
}

TEST_F(RemoteFetchTest, ARedirectToAnotherSchemeFailsWithoutReachingIt) {
    SilentListener ftp;
    services_test::TempFolder folder;
    const std::string secret = folder / "secret.txt";
    services_test::Spit(secret, "not for the network");
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/x";
    Get(server_.Url("/redirect/" + ftpUrl), 1);
    Get(server_.Url("/redirect/file://" + secret), 2);
    WaitForAnswers(2);
    ASSERT_EQ(answers_.size(), 2u);
    for (const auto& [ok, text, id] : answers_) {
        EXPECT_FALSE(ok) << "request " << id;
        EXPECT_EQ(text, "") << "request " << id;
    }
    EXPECT_FALSE(ftp.contacted()) << "the transport connected to " << ftpUrl;
}

TEST_F(RemoteFetchTest, ARequestStartedBeforeASceneReloadAnswersAfterIt) {
    engine::Scenes::Register("RemoteFetchScene", [] { engine::SceneObject::Create("Scenery"); });
    h_.engine.LoadSceneNow("RemoteFetchScene");
    Get(server_.Url("/held/kept"), 7);
    engine::Scenes::Load("RemoteFetchScene");
    h_.Step();
    h_.engine.LoadSceneNow("RemoteFetchScene");
    server_.Release();  // the answer comes after both reloads
    WaitForAnswers(1);
    EXPECT_EQ(answers_, (std::vector<Answer>{{true, "kept", 7}}));
}

TEST_F(RemoteFetchTest, WithoutATransportARequestFailsAndShutdownFinishesPendingRequests) {
    std::shared_ptr<engine::WebRequest> pending;
    {
        engine::CurlWebTransport inner{
            engine::CurlWebOptions{}};  // 15 s: only cancelling ends it soon
        EXPECT_EQ(engine::WebRequest::CurrentTransport(), &inner);
        pending = engine::WebRequest::Get(server_.Url("/hang"));
        // Leaving the scope cancels the request and joins its worker.
    }
    EXPECT_EQ(engine::WebRequest::CurrentTransport(), &transport_)
        << "the previous transport is back";
    ASSERT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->error().empty());

    engine::WebRequest::SetTransport(nullptr);
    auto none = engine::WebRequest::Get(server_.Url("/text/a"));
    EXPECT_TRUE(none->isDone());
    EXPECT_FALSE(none->error().empty());
    engine::WebRequest::SetTransport(&transport_);
}

TEST_F(RemoteFetchTest, AServiceResponseCarriesStatusAndBody) {
    auto ok = engine::WebRequest::Get(server_.Url("/text/hello"));
    auto missing = engine::WebRequest::Get(server_.Url("/missing"));
    for (auto end = std::chrono::steady_clock::now() + 60s;
         (!ok->isDone() || !missing->isDone()) && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(ok->isDone() && missing->isDone());
    EXPECT_EQ(ok->responseCode(), 200);
    EXPECT_EQ(ok->text(), "hello");
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_NE(missing->error(), "");
}

}  // namespace
