// http_server.cpp: the acceptor and one session per connection on its own thread's context.
// A session is a loop of short steps: read a head, let a client that asked for it send its
// body, read the body, hand the request to HandleRequest (and the store when it says so),
// write the answer, and read again or close.
#include "server/http_server.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/log.hpp"
#include "server/beast.hpp"
#include "server/connection_table.hpp"
#include "server/descriptor_limit.hpp"
#include "server/http_handler.hpp"
#include "server/http_limits.hpp"
#include "server/log_limiter.hpp"

namespace inkworm::rank {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// Descriptors kept for everything but client connections: the store's connections and files,
// each thread's event descriptors, the log and the spare below.
std::size_t DescriptorReserve(int threads) {
    return 64 + 8 * static_cast<std::size_t>(std::max(1, threads));
}

// An eighth of the bound, at most 64; a small bound is not split further than 8.
std::size_t PerAddressDefault(std::size_t total) {
    return std::clamp<std::size_t>(total / 8, std::min<std::size_t>(total, 8), 64);
}

ConnectionTable::Limits TableLimits(const HttpOptions& options) {
    ConnectionTable::Limits limits;
    limits.total = options.maxConnections;
    limits.perAddress = options.maxConnectionsPerAddress
                            ? std::min(options.maxConnectionsPerAddress, options.maxConnections)
                            : PerAddressDefault(options.maxConnections);
    limits.highWater = options.maxConnections - options.maxConnections / 8;
    return limits;
}

// The bound on connections, lowered to what the descriptor limit allows.
HttpOptions FitToDescriptors(HttpOptions options) {
    const std::size_t limit = RaiseDescriptorLimit();
    const std::size_t reserve = DescriptorReserve(options.threads);
    const std::size_t allowed = ConnectionsAllowed(limit, reserve);
    if (allowed == 0)
        throw std::runtime_error("the open-file limit (" + std::to_string(limit) +
                                 ") leaves no room for connections: raise it (ulimit -n) past " +
                                 std::to_string(reserve));
    if (allowed < options.maxConnections) {
        engine::Log::Warning("rank: the open-file limit is " + std::to_string(limit) +
                             ": at most " + std::to_string(allowed) + " connections (not " +
                             std::to_string(options.maxConnections) + "), " +
                             std::to_string(reserve) + " descriptors kept for the store");
        options.maxConnections = allowed;
    }
    return options;
}

void RefuseAtOnce(int fd, std::string_view why) {
    // Over a bound: a short answer and the door closes; nothing is queued.
    const std::string body = "{\"error\":\"" + std::string(why) + "\"}";
    const std::string answer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Retry-After: 1\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    [[maybe_unused]] const auto sent = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_RDWR);
}

}  // namespace

struct HttpServer::Impl {
    HttpOptions options;
    RankService& service;
    // Before the contexts: sessions still queued in one give their slot back when it goes.
    RateLimiter addressLimiter;
    RateLimiter playerLimiter;
    ConnectionTable table;
    std::atomic<std::size_t> live{0};  // sessions alive, answering or waiting on the store
    std::atomic<bool> stopping{false};
    LogLimiter descriptorsLog{engine::LogLevel::Warning};
    // One context per thread, each connection kept on one of them: no queue is shared between
    // threads, so serving threads do not wait on each other's locks.
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::size_t nextContext = 0;
    tcp::acceptor acceptor;
    net::steady_timer acceptPause;
    net::steady_timer drainTimer;
    net::signal_set signals;
    // Held open so that, out of descriptors, one can be freed to answer a connection with a
    // 503 instead of leaving it in the queue for ever.
    int spare = -1;

    Impl(HttpOptions o, RankService& s)
        : options(FitToDescriptors(std::move(o))),
          service(s),
          addressLimiter(options.perAddress),
          playerLimiter(options.perPlayer),
          table(TableLimits(options)),
          contexts(MakeContexts(options.threads)),
          acceptor(*contexts.front()),
          acceptPause(*contexts.front()),
          drainTimer(*contexts.front()),
          signals(*contexts.front()),
          spare(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {}
    ~Impl() {
        if (spare >= 0) ::close(spare);
    }

    void Accept();
    void Admit(tcp::socket socket, net::io_context& home);
    void RefuseWithSpare();
    void BeginStop();
    void WaitForDrain(std::chrono::steady_clock::time_point deadline);

    static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int threads) {
        std::vector<std::unique_ptr<net::io_context>> out;
        // A count of 0 or less still makes one context, because the acceptor and Run both use
        // contexts.front(). The argument 1 tells Asio to expect a single thread in each context.
        for (int i = 0; i < std::max(1, threads); ++i)
            out.push_back(std::make_unique<net::io_context>(1));
        return out;
    }
};

namespace {

class Session : public ConnectionTable::Member, public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, HttpServer::Impl& server, net::io_context& home,
            std::unique_ptr<ConnectionTable::Slot> slot, std::string address)
        : stream_(std::move(socket)),
          server_(server),
          home_(home),
          slot_(std::move(slot)),
          address_(std::move(address)),
          context_{server.options, server.addressLimiter, server.playerLimiter, server.service} {
        ++server_.live;
    }
    ~Session() override { --server_.live; }

    void Start() {
        slot_->Join(weak_from_this());
        net::dispatch(stream_.get_executor(),
                      beast::bind_front_handler(&Session::DoRead, shared_from_this()));
    }

    void CloseIdle() override {
        net::post(stream_.get_executor(),
                  [self = shared_from_this()] { self->OnCloseIdle(false); });
    }
    void Drain() override {
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            self->draining_ = true;
            self->OnCloseIdle(true);
        });
    }

  private:
    void DoRead() {
        if (draining_ && !Arriving(true)) return DoClose();
        parser_.emplace();
        ApplyRequestLimits(*parser_);
        waiting_ = true;
        slot_->SetIdle(true);
        stream_.expires_after(server_.options.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    // Asked to make room or to stop: a connection with no request on its way closes now; one
    // whose request is arriving or in hand is answered first and closed after. Making room,
    // a head that has been trickling in does not count as arriving.
    // The wait is cancelled rather than the socket closed: a head the reactor has already read
    // but whose handler has not run yet still completes, and is answered.
    void OnCloseIdle(bool drain) {
        closeAfter_ = true;
        if (waiting_ && !Arriving(drain)) stream_.cancel();
    }

    bool Arriving(bool countPartialHead) {
        beast::error_code ec;
        return stream_.socket().available(ec) > 0 || (countPartialHead && buffer_.size() > 0);
    }

    bool ReadFailed(beast::error_code ec) {
        if (!ec) return false;
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset ||
            ec == net::error::eof || ec == net::error::bad_descriptor) {
            DoClose();
            return true;
        }
        // Malformed HTTP, a head over 8 KiB or a body over 1 KiB: say so once and close,
        // since the rest of the stream cannot be trusted to start a request.
        const std::string message = ec == http::error::body_limit
                                        ? "the body is larger than 1 KiB"
                                        : "the request is not valid HTTP: " + ec.message();
        DoWrite(ErrorAnswer(parser_->get(), server_.options, {400, message}, false));
        return true;
    }

    void OnHeader(beast::error_code ec, std::size_t) {
        waiting_ = false;
        slot_->SetIdle(false);
        if (ReadFailed(ec)) return;
        const auto& head = parser_->get();
        if (auto framing = FramingError(*parser_))
            return DoWrite(ErrorAnswer(head, server_.options, *framing, false));
        const auto expect = head[http::field::expect];
        if (expect.empty() || head.version() < 11 || parser_->is_done()) return DoReadBody();
        if (!beast::iequals(expect, "100-continue"))
            return DoWrite(
                ErrorAnswer(head, server_.options, {417, "only 100-continue is expected"}, false));
        DoContinue();
    }

    // The client waits for a word before it sends its body.
    void DoContinue() {
        auto res = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        http::async_write(stream_, *res,
                          [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                              if (ec) return self->DoClose();
                              self->DoReadBody();
                          });
    }

    void DoReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ReadFailed(ec)) return;
        request_ = parser_->release();
        Dispatch(HandleRequest(request_, address_, context_));
    }

    void Dispatch(Handled handled) {
        if (auto* res = std::get_if<HttpResponse>(&handled)) return DoWrite(std::move(*res));
        // The store answers on its own thread; the answer is written on this session's. The
        // guard keeps this context running until then, so a stop cannot drop the answer.
        auto back = [self = shared_from_this(), work = net::make_work_guard(home_)](auto make) {
            net::post(self->stream_.get_executor(),
                      [self, make = std::move(make)] { self->DoWrite(make(*self)); });
        };
        if (auto* progress = std::get_if<ProgressCommand>(&handled)) {
            // The answer waits for the commit: a 200 means the level is on disk.
            server_.service.SubmitLevel(std::move(progress->player), progress->level,
                                        [back](bool ok, const RankAnswer& answer) {
                                            back([ok, answer](Session& s) {
                                                return WriteAnswer(s.request_, s.server_.options,
                                                                   ok, answer);
                                            });
                                        });
            return;
        }
        auto& query = std::get<RankQuery>(handled);
        server_.service.RankAsync(std::move(query.player), [back](RankService::ReadResult result,
                                                                  const RankAnswer& answer) {
            back([result, answer](Session& s) {
                return ReadAnswer(s.request_, s.server_.options, result, answer);
            });
        });
    }

    void DoWrite(HttpResponse response) {
        if (closeAfter_) response.keep_alive(false);
        auto res = std::make_shared<HttpResponse>(std::move(response));
        stream_.expires_after(server_.options.requestTimeout);
        http::async_write(stream_, *res,
                          [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                              if (ec) return self->DoClose();
                              if (!res->keep_alive()) return self->DoLinger();
                              self->DoRead();
                          });
    }

    void DoClose() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.socket().close(ec);
    }

    // After a last answer: stop sending and read what the client still sends until it closes
    // (for a second at most), so that closing with unread bytes does not reset the connection
    // and destroy the answer before the client has read it.
    void DoLinger() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.expires_after(std::chrono::seconds(1));
        DoDiscard(std::make_shared<std::array<char, 1024>>());
    }

    void DoDiscard(const std::shared_ptr<std::array<char, 1024>>& discard) {
        stream_.async_read_some(net::buffer(*discard), [self = shared_from_this(), discard](
                                                           beast::error_code ec, std::size_t) {
            if (ec) return self->DoClose();
            self->DoDiscard(discard);
        });
    }

    beast::tcp_stream stream_;
    HttpServer::Impl& server_;
    net::io_context& home_;
    std::unique_ptr<ConnectionTable::Slot> slot_;
    std::string address_;
    HandlerContext context_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpRequest request_;
    bool waiting_ = false;     // for the head of the next request
    bool closeAfter_ = false;  // the answer in hand is the last
    bool draining_ = false;
};

}  // namespace

void HttpServer::Impl::Admit(tcp::socket socket, net::io_context& home) {
    beast::error_code ec;
    const auto endpoint = socket.remote_endpoint(ec);
    if (ec) return;  // gone already
    std::string address = endpoint.address().to_string();
    ConnectionTable::Refusal refusal{};
    auto slot = table.Admit(address, refusal);
    if (!slot) {
        RefuseAtOnce(socket.native_handle(), refusal == ConnectionTable::Refusal::AddressFull
                                                 ? "too many connections from this address"
                                                 : "too many connections");
        socket.close(ec);
        return;
    }
    auto session = std::make_shared<Session>(std::move(socket), *this, home, std::move(slot),
                                             std::move(address));
    session->Start();
    if (stopping) session->Drain();  // taken in the last moment before the stop
}

void HttpServer::Impl::RefuseWithSpare() {
    descriptorsLog.Write("rank: out of file descriptors: connections wait in the queue");
    if (spare < 0) return;
    ::close(spare);
    const int fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        RefuseAtOnce(fd, "too many connections");
        ::close(fd);
    }
    spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void HttpServer::Impl::Accept() {
    if (stopping) return;
    net::io_context& home = *contexts[nextContext++ % contexts.size()];
    acceptor.async_accept(home, [this, &home](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted) return;
        if (ec == net::error::no_descriptors || ec.value() == ENFILE || ec.value() == ENOBUFS ||
            ec.value() == ENOMEM) {
            // Accepting again at once would fail again at once: answer one from the spare,
            // then wait a moment for descriptors to come back.
            RefuseWithSpare();
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](beast::error_code waitError) {
                if (!waitError) Accept();
            });
            return;
        }
        if (!ec) Admit(std::move(socket), home);
        if (!stopping) Accept();
    });
}

void HttpServer::Impl::BeginStop() {
    if (stopping.exchange(true)) return;
    beast::error_code ec;
    signals.cancel(ec);
    acceptPause.cancel();
    // Connections the kernel completed but this server has not taken yet were made before the
    // stop: they are served like the rest rather than reset with the listening socket.
    acceptor.cancel(ec);
    acceptor.non_blocking(true, ec);
    for (;;) {
        net::io_context& home = *contexts[nextContext++ % contexts.size()];
        tcp::socket socket(home);
        acceptor.accept(socket, ec);
        if (ec) break;
        Admit(std::move(socket), home);
    }
    acceptor.close(ec);
    table.DrainAll();
    WaitForDrain(std::chrono::steady_clock::now() + options.drainTimeout);
}

void HttpServer::Impl::WaitForDrain(std::chrono::steady_clock::time_point deadline) {
    if (live == 0 || std::chrono::steady_clock::now() >= deadline) {
        if (live != 0)
            engine::Log::Warning("rank: stopping with " + std::to_string(live.load()) +
                                 " connections still open");
        for (auto& c : contexts) c->stop();
        return;
    }
    drainTimer.expires_after(std::chrono::milliseconds(10));
    drainTimer.async_wait([this, deadline](beast::error_code) { WaitForDrain(deadline); });
}

// The calls without an error_code throw, so a bad address or a taken port ends construction.
// make_address takes a numeric IP only; a name such as "localhost" throws.
HttpServer::HttpServer(HttpOptions options, RankService& service)
    : impl_(std::make_unique<Impl>(std::move(options), service)) {
    auto& acc = impl_->acceptor;
    const tcp::endpoint endpoint(net::ip::make_address(impl_->options.host), impl_->options.port);
    acc.open(endpoint.protocol());
    // Must come before bind to have an effect: it lets a restarted service take the port while old
    // connections linger in TIME_WAIT.
    acc.set_option(net::socket_base::reuse_address(true));
    acc.bind(endpoint);
    acc.listen(net::socket_base::max_listen_connections);
}

HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::port() const {
    // Asks the bound socket, not the options, so port 0 yields the number the system picked.
    return impl_->acceptor.local_endpoint().port();
}

std::size_t HttpServer::maxConnections() const {
    return impl_->options.maxConnections;
}

void HttpServer::Run(bool handleSignals) {
    if (handleSignals) {
        impl_->signals.add(SIGINT);
        impl_->signals.add(SIGTERM);
        impl_->signals.async_wait([this](beast::error_code ec, int) {
            if (!ec) impl_->BeginStop();
        });
    }
    impl_->Accept();
    // Each context runs until the stop has drained, even while it has no connection.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    for (auto& c : impl_->contexts) guards.push_back(net::make_work_guard(*c));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl_->contexts.size(); ++i)
        threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
    impl_->contexts.front()->run();
    for (auto& t : threads) t.join();
}

void HttpServer::Stop() {
    net::post(*impl_->contexts.front(), [this] { impl_->BeginStop(); });
}

}  // namespace inkworm::rank
