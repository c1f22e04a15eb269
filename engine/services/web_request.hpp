// web_request.hpp: a GET of a URL's text, or a POST of a JSON body, that finishes in the
// background. A backend installs
// the transport that does the fetching (libcurl on desktop, Emscripten fetch on the web); the
// game only starts requests and looks each frame whether one has finished.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The limits every transport keeps, so that no request waits or grows without end. A browser
// does not say when its connection is made, so there the connect limit is the time until the
// answer's headers.
struct WebRequestLimits {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    // A larger body fails the request rather than filling memory.
    std::size_t maxBodyBytes = 8u << 20;
};

class WebRequest {
  public:
    // Does the fetching. Start may hand the request to another thread; whichever thread
    // finishes it calls Finish once.
    class Transport {
      public:
        virtual ~Transport() = default;
        virtual void Start(std::shared_ptr<WebRequest> request) = 0;
    };

    // Starts a plain GET (no headers or body of our own). Only http and https URLs are sent;
    // any other URL, or no transport, gives a request that has already failed. Main thread.
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    // Starts a POST of `jsonBody` sent as application/json; the same URL rule as Get.
    static std::shared_ptr<WebRequest> PostJson(const std::string& url, std::string jsonBody);

    // Replaces the transport (nullptr: none). The caller keeps ownership and must keep it
    // alive until it is replaced. Main thread.
    static void SetTransport(Transport* transport);
    static Transport* CurrentTransport();

    // An absolute http:// or https:// URL with a host and no spaces or control characters.
    static bool IsFetchableUrl(std::string_view url);

    // The answer rule of every transport, for a request that got a response: a status from
    // 200 to 299 is a success (the empty text); any other, including a 1xx or a 3xx that was
    // not followed, is a failure, described in the text.
    static std::string StatusError(long status);
    // The failure text of a body over the limit.
    static std::string TooLargeError(std::size_t limit);

    const std::string& url() const { return url_; }
    // "GET", or "POST" with a JSON body.
    bool isPost() const { return post_; }
    const std::string& body() const { return body_; }
    // Safe from any thread; the fields below may be read once it returned true.
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Empty on success; a short description of the failure otherwise (see StatusError).
    const std::string& error() const { return error_; }
    // The response body (also kept for error statuses; the caller decides whether to use it).
    const std::string& text() const { return text_; }
    // The HTTP status, 0 when no response arrived.
    long responseCode() const { return status_; }

    // Completes the request; only the first call counts. Any thread.
    void Finish(long status, std::string text, std::string error);

    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    WebRequest(std::string url, std::string jsonBody)
        : url_(std::move(url)), body_(std::move(jsonBody)), post_(true) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

  private:
    static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);

    std::string url_;
    std::string body_;
    bool post_ = false;
    std::string text_;
    std::string error_;
    long status_ = 0;
    std::atomic<bool> claimed_{false};
    std::atomic<bool> done_{false};
};

}  // namespace engine
