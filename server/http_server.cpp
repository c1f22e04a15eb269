// http_server.cpp: one session per connection on its own strand. A request is read whole
// under a deadline and checked by ParseApiRequest; writes wait for the writer's commit before
// they are answered, reads are answered at once.
#include "server/http_server.hpp"

#include <thread>

#include "engine/core/log.hpp"
#include "server/beast.hpp"
#include "server/http_limits.hpp"
#include "server/rank_api.hpp"
#include "server/static_files.hpp"

namespace inkworm::rank {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Response = http::response<http::string_body>;

// Boost 1.74's string_view is its own type, not std's.
std::string_view View(beast::string_view text) {
    // Wraps the same characters without copying, so the result is valid only while the message
    // that owns `text` is alive and unchanged.
    return {text.data(), text.size()};
}

// The state all sessions share. Members are built in declaration order: contexts reads
// options.threads and the acceptor needs contexts.front(), so reordering them breaks construction.
// Destruction runs backwards, so the acceptor goes before the context it runs on.
struct HttpServer::Impl {
    HttpOptions options;
    // Borrowed, not owned: it must stay alive until Run has returned and no session can call it
    // any more.
    RankService& service;
    // Before the contexts: sessions still queued in one count themselves out when it goes.
    std::atomic<std::size_t> open{0};
    // One context per thread, each connection kept on one of them: no queue is shared between
    // threads, so serving threads do not wait on each other's locks.
    std::vector<std::unique_ptr<net::io_context>> contexts;
    // Touched only by Accept, which is called once before the threads start and from then on runs
    // on the first context's thread, so it needs no lock.
    std::size_t nextContext = 0;
    tcp::acceptor acceptor;
    // Sessions on different contexts share both limiters, so Allow is called from several threads
    // at once.
    RateLimiter addressLimiter;
    RateLimiter playerLimiter;

    Impl(HttpOptions o, RankService& s)
        : options(std::move(o)),
          service(s),
          contexts(MakeContexts(options.threads)),
          acceptor(*contexts.front()),
          addressLimiter(options.perAddress),
          playerLimiter(options.perPlayer) {}

    void Accept();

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

// Returns the Access-Control-Allow-Origin value, or an empty string for no header. The first match
// in list order wins: with the list A, "*" a request from A gets A back and one from B gets "*".
std::string AllowedOrigin(const HttpOptions& options, std::string_view origin) {
    for (const auto& allowed : options.allowedOrigins) {
        if (allowed == "*") return "*";
        if (!origin.empty() && allowed == origin) return allowed;
    }
    return {};
}

// One connection, served as a loop: Read, OnRead, Handle, Send, then Read again. The pending
// handler holds the shared_ptr that keeps the session alive; once a step ends without starting
// another operation, the session is destroyed. Since Read follows only a finished Send, one
// request is in progress at a time and answers leave in request order.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, HttpServer::Impl& server)
        : stream_(std::move(socket)), server_(server) {
        // Counted on the accepting thread before the next accept is armed, so the check in Accept
        // already includes this session. Destructors run on other threads, hence the atomic.
        ++server_.open;
        beast::error_code ec;
        auto endpoint = stream_.socket().remote_endpoint(ec);
        // The peer may be gone already, and then no address can be had; such connections share the
        // one rate-limit key "unknown".
        address_ = ec ? "unknown" : endpoint.address().to_string();
    }
    ~Session() { --server_.open; }

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object. The dispatch moves the work from the accepting thread to the session's own context.
    void Start() {
        net::dispatch(stream_.get_executor(),
                      beast::bind_front_handler(&Session::Read, shared_from_this()));
    }

  private:
    void Read() {
        // A Beast parser handles a single message, so each request gets a new one. buffer_ is kept
        // instead, since it may already hold the first bytes of the next request.
        parser_.emplace();
        ApplyRequestLimits(*parser_);
        // The deadline belongs to the stream, not to one socket read, so it covers all the partial
        // reads that async_read makes for this request.
        stream_.expires_after(server_.options.requestTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset ||
            ec == net::error::eof) {
            // The client left, stayed idle or was too slow: nobody is waiting for an answer, so
            // none is sent.
            Close();
            return;
        }
        if (ec) {
            // Malformed HTTP, a head over 8 KiB or a body over 1 KiB: say so once and close,
            // since the rest of the stream cannot be trusted to start a request.
            std::string message = ec == http::error::body_limit
                                      ? "the body is larger than 1 KiB"
                                      : "the request is not valid HTTP: " + ec.message();
            Send(Error(400, message, false), false);
            return;
        }
        request_ = parser_->release();
        Handle();
    }

    // The part common to all session answers: version, keep-alive and CORS headers. It reads
    // request_, so call it while the request being answered is still there.
    Response Base(http::status status, bool keepAlive) {
        Response res{status, request_.version()};
        res.set(http::field::server, "inkworm-rank");
        res.keep_alive(keepAlive);
        const std::string origin =
            AllowedOrigin(server_.options, View(request_[http::field::origin]));
        if (!origin.empty()) {
            res.set(http::field::access_control_allow_origin, origin);
            // The header now differs by asking page, so a cache must keep the answers apart; with
            // "*" it is the same for everyone.
            if (origin != "*") res.set(http::field::vary, "Origin");
        }
        return res;
    }

    Response Json(int status, std::string body, bool keepAlive) {
        Response res = Base(static_cast<http::status>(status), keepAlive);
        res.set(http::field::content_type, "application/json");
        res.set(http::field::cache_control, "no-store");
        res.body() = std::move(body);
        // Sets Content-Length from the body, so the body has to be in place first.
        res.prepare_payload();
        return res;
    }

    Response Error(int status, std::string_view message, bool keepAlive) {
        return Json(status, ErrorJson(message), keepAlive);
    }

    // Answers one parsed request. Each branch must lead to exactly one Send, at once or from a
    // callback: without it the connection stalls, and with two the writes overlap.
    void Handle() {
        const bool keepAlive = request_.keep_alive();
        ApiRequest parsed = ParseApiRequest(View(request_.method_string()), View(request_.target()),
                                            request_.body(), server_.options.salt);
        const auto now = RateLimiter::Clock::now();
        // File requests and preflights are not counted. An ApiError is, so malformed API calls use
        // up the address's allowance just like good ones.
        const bool api = !std::holds_alternative<StaticPath>(parsed) &&
                         !std::holds_alternative<Preflight>(parsed);
        if (api && !server_.addressLimiter.Allow(address_, now)) {
            Send(Error(429, "too many requests from this address", keepAlive), keepAlive);
            return;
        }
        if (auto* error = std::get_if<ApiError>(&parsed)) {
            Send(Error(error->status, error->message, keepAlive), keepAlive);
        } else if (std::holds_alternative<Preflight>(parsed)) {
            Response res = Base(http::status::no_content, keepAlive);
            res.set(http::field::access_control_allow_methods, "GET, POST, OPTIONS");
            res.set(http::field::access_control_allow_headers, "Content-Type");
            res.set(http::field::access_control_max_age, "86400");
            res.prepare_payload();
            Send(std::move(res), keepAlive);
        } else if (std::holds_alternative<HealthQuery>(parsed)) {
            Send(Json(200, "{\"status\":\"ok\"}", keepAlive), keepAlive);
        } else if (auto* query = std::get_if<RankQuery>(&parsed)) {
            // Reads and progress posts use the same limiter and key, so they draw on one allowance
            // per player.
            if (!server_.playerLimiter.Allow(query->player, now)) {
                Send(Error(429, "too many requests for this player", keepAlive), keepAlive);
                return;
            }
            server_.service.RankAsync(
                query->player, [self = shared_from_this(), keepAlive](
                                   RankService::ReadResult result, const RankAnswer& answer) {
                    // Inline for SQLite (already on this session's thread); from a read thread
                    // for PostgreSQL. Either way the answer is written on the session's thread.
                    net::post(self->stream_.get_executor(), [self, result, answer, keepAlive] {
                        using R = RankService::ReadResult;
                        // Failed means the store gave no answer (503), while Unknown is a definite
                        // answer that there is no such player (404).
                        if (result == R::Failed)
                            self->Send(self->Error(503, "the rank store is unavailable", keepAlive),
                                       keepAlive);
                        else if (result == R::Unknown)
                            self->Send(self->Error(404, "unknown player", keepAlive), keepAlive);
                        else
                            self->Send(self->Json(200,
                                                  RankAnswerJson(answer.allPlayers,
                                                                 answer.playersAhead, answer.level),
                                                  keepAlive),
                                       keepAlive);
                    });
                });
        } else if (auto* progress = std::get_if<ProgressCommand>(&parsed)) {
            // A post whose signature does not match has already become an ApiError, so it does not
            // count against the player it names.
            if (!server_.playerLimiter.Allow(progress->player, now)) {
                Send(Error(429, "too many requests for this player", keepAlive), keepAlive);
                return;
            }
            // The answer waits for the commit: a 200 means the level is on disk.
            server_.service.SubmitLevel(
                progress->player, progress->level,
                [self = shared_from_this(), keepAlive](bool ok, const RankAnswer& answer) {
                    // The callback may run on another thread, and the stream must be used only
                    // from its own context. The captured `self` keeps the session alive until the
                    // commit is reported.
                    net::post(self->stream_.get_executor(), [self, ok, answer, keepAlive] {
                        self->Send(
                            ok ? self->Json(200,
                                            RankAnswerJson(answer.allPlayers, answer.playersAhead,
                                                           answer.level),
                                            keepAlive)
                               : self->Error(503, "the level could not be stored", keepAlive),
                            keepAlive);
                    });
                });
        } else if (auto* file = std::get_if<StaticPath>(&parsed)) {
            ServeFile(file->path, keepAlive);
        }
    }

    void ServeFile(const std::string& path, bool keepAlive) {
        std::optional<StaticFile> file;
        // Without a web directory `file` stays empty, and the request gets the same 404 as a
        // missing file.
        if (!server_.options.webDir.empty())
            file = LoadStaticFile(server_.options.webDir, path,
                                  AcceptsGzip(View(request_[http::field::accept_encoding])));
        if (!file) {
            Send(Error(404, "not found", keepAlive), keepAlive);
            return;
        }
        // The build's file names carry no content hash, so every file is revalidated; the
        // validator makes an unchanged file cost a 304 and no body. What is sent depends on
        // Accept-Encoding, which caches must know.
        auto fileHeaders = [&](Response& res) {
            res.set(http::field::etag, file->etag);
            res.set(http::field::cache_control, "no-cache");
            // `vary` points into res, and set replaces that very field, so the new value is built
            // as a separate string first. "Origin" set by Base becomes "Origin, Accept-Encoding".
            const std::string_view vary = View(res[http::field::vary]);
            res.set(http::field::vary, vary.empty() ? std::string("Accept-Encoding")
                                                    : std::string(vary) + ", Accept-Encoding");
        };
        if (View(request_[http::field::if_none_match]) == file->etag) {
            // The 304 repeats the validator and cache headers through fileHeaders, so it says the
            // same about the file as the 200 would.
            Response res = Base(http::status::not_modified, keepAlive);
            fileHeaders(res);
            res.prepare_payload();
            Send(std::move(res), keepAlive);
            return;
        }
        Response res = Base(http::status::ok, keepAlive);
        res.set(http::field::content_type, file->contentType);
        if (!file->contentEncoding.empty())
            res.set(http::field::content_encoding, file->contentEncoding);
        fileHeaders(res);
        res.set("X-Content-Type-Options", "nosniff");
        const bool head = request_.method() == http::verb::head;
        // For HEAD the body is left in `file`, because its size is still needed below.
        res.body() = head ? std::string() : std::move(file->body);
        if (head) {
            // HEAD announces the length a GET would have; prepare_payload would write 0 for the
            // empty body.
            res.content_length(file->body.size());
        } else {
            res.prepare_payload();
        }
        Send(std::move(res), keepAlive);
    }

    void Send(Response response, bool keepAlive) {
        // async_write only refers to the message, so the shared_ptr captured by the handler keeps
        // it alive until the write ends.
        auto res = std::make_shared<Response>(std::move(response));
        // A new deadline for the write: the time spent waiting for the service does not count
        // against it.
        stream_.expires_after(server_.options.requestTimeout);
        http::async_write(
            stream_, *res,
            [self = shared_from_this(), res, keepAlive](beast::error_code ec, std::size_t) {
                if (ec || !keepAlive) {
                    self->Close();
                    return;
                }
                self->Read();
            });
    }

    // Errors are ignored on purpose: the peer may have closed first, and the socket is given up
    // either way.
    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.socket().close(ec);
    }

    beast::tcp_stream stream_;
    HttpServer::Impl& server_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
};

}  // namespace

void HttpServer::Impl::Accept() {
    // The context is chosen before the accept, because the new socket is tied to it from birth.
    // With 4 contexts, successive accepts use 0, 1, 2, 3, 0.
    net::io_context& home = *contexts[nextContext++ % contexts.size()];
    acceptor.async_accept(home, [this](beast::error_code ec, tcp::socket socket) {
        // The acceptor was closed or cancelled, so no new accept is armed. Other errors fall
        // through to Accept below, and one failed connection does not end the listening.
        if (ec == net::error::operation_aborted) return;
        if (!ec) {
            if (open.load() >= options.maxConnections) {
                // Over the bound: a short answer and the door closes; nothing is queued.
                static const std::string kBusy =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                    "Content-Length: 32\r\nConnection: close\r\n\r\n"
                    "{\"error\":\"too many connections\"}";
                beast::error_code ignored;
                // This runs on the accepting thread, so a blocking write to a client that does not
                // read would hold up all new connections. The Content-Length of 32 must follow the
                // text: 10 + 20 + 2 characters.
                socket.non_blocking(true, ignored);
                socket.write_some(net::buffer(kBusy), ignored);
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
            } else {
                std::make_shared<Session>(std::move(socket), *this)->Start();
            }
        }
        Accept();
    });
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

// Blocks the calling thread, which serves the first context itself: with 4 threads, 3 more are
// started. Returns only after all of them are joined.
void HttpServer::Run(bool handleSignals) {
    net::signal_set signals(*impl_->contexts.front());
    if (handleSignals) {
        signals.add(SIGINT);
        signals.add(SIGTERM);
        signals.async_wait([this](beast::error_code, int) { Stop(); });
    }
    impl_->Accept();
    // Each context runs until Stop, even while it has no connection.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    // Without a guard, run() returns as soon as its context has no work, and connections assigned
    // to it later would never be served.
    for (auto& c : impl_->contexts) guards.push_back(net::make_work_guard(*c));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl_->contexts.size(); ++i)
        threads.emplace_back([this, i] { impl_->contexts[i]->run(); });
    impl_->contexts.front()->run();
    for (auto& t : threads) t.join();
}

// Does not wait for open requests: handlers still queued are not run but destroyed with their
// contexts. Asio allows stop from any thread.
void HttpServer::Stop() {
    for (auto& c : impl_->contexts) c->stop();
}

}  // namespace inkworm::rank
