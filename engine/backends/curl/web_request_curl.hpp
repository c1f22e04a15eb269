// web_request_curl.hpp: the native web transport: each request runs libcurl on a worker thread
// of its own, with connect and total time limits so that no request waits forever.
// Serves: the desktop game, tests and tools (headless carries it) with remote fetches
// Limits: http and https only, at most 5 redirects, the time and body limits of
//   WebRequestLimits; one thread per request
// Depends on: libcurl, std::thread; engine/services/web_request.hpp
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/web_request.hpp"

namespace engine {

struct CurlWebOptions : WebRequestLimits {
    long maxRedirects = 5;
};

// Installs itself as the web transport for its lifetime. Destruction cancels the requests
// still running (they finish as failed) and joins every worker.
class CurlWebTransport : public WebRequest::Transport {
  public:
    explicit CurlWebTransport(CurlWebOptions options = {});
    ~CurlWebTransport() override;
    CurlWebTransport(const CurlWebTransport&) = delete;
    CurlWebTransport& operator=(const CurlWebTransport&) = delete;

    void Start(std::shared_ptr<WebRequest> request) override;
    // Workers not yet joined (finished ones are joined when the next request starts).
    std::size_t workerCount();

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    CurlWebOptions options_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::vector<Worker> workers_;
    WebRequest::Transport* previous_ = nullptr;
};

}  // namespace engine
