// web_request_curl.cpp: libcurl behind engine::WebRequest. The worker writes only into its own
// request and publishes it with WebRequest::Finish; the main thread never waits on it.
// Serves: CurlWebTransport
// Limits: a request cancelled at shutdown finishes as failed; only a 2xx answer counts as a
//   success
// Depends on: libcurl (curl/curl.h)
#include "engine/backends/curl/web_request_curl.hpp"

#include <curl/curl.h>

#include <string>

namespace engine {
namespace {

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > t.limit - t.body.size()) {
        t.tooLarge = true;
        return 0;  // anything but `bytes` makes curl stop with a write error
    }
    t.body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void Fetch(WebRequest& request, const CurlWebOptions& options, const std::atomic<bool>& cancel) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        request.Finish(0, {}, "curl could not start");
        return;
    }
    Transfer transfer;
    transfer.limit = options.maxBodyBytes;
    transfer.cancel = &cancel;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, request.url().c_str());
    // Redirects may not lead to file://, ftp:// or any other scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_slist* headers = nullptr;
    if (request.isPost()) {
        // POSTFIELDS is not copied: the request owns the body until Finish.
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body().c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body().size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals for timeouts are unsafe in threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    std::string error;
    if (transfer.tooLarge) {
        error = WebRequest::TooLargeError(options.maxBodyBytes);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        error = "cancelled";
    } else if (code != CURLE_OK) {
        error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else {
        error = WebRequest::StatusError(status);
    }
    if (!error.empty() && code != CURLE_OK) transfer.body.clear();
    request.Finish(status, std::move(transfer.body), std::move(error));
}

}  // namespace

CurlWebTransport::CurlWebTransport(CurlWebOptions options) : options_(options) {
    previous_ = WebRequest::CurrentTransport();
    WebRequest::SetTransport(this);
}

CurlWebTransport::~CurlWebTransport() {
    if (WebRequest::CurrentTransport() == this) WebRequest::SetTransport(previous_);
    cancel_.store(true);
    std::lock_guard lock(mutex_);
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    workers_.clear();
}

void CurlWebTransport::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished->load(std::memory_order_acquire)) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlWebTransport::Start(std::shared_ptr<WebRequest> request) {
    // Set up with the first request rather than at start: the library's set-up loads the TLS
    // libraries, milliseconds the first frame need not wait for. Before any worker exists, so
    // no transfer runs while it is set up.
    InitCurlOnce();
    std::lock_guard lock(mutex_);
    JoinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The worker owns a reference: a request the game has dropped still finishes safely.
    std::thread thread([request, finished, options = options_, this] {
        Fetch(*request, options, cancel_);
        finished->store(true, std::memory_order_release);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

std::size_t CurlWebTransport::workerCount() {
    std::lock_guard lock(mutex_);
    JoinFinished();
    return workers_.size();
}

}  // namespace engine
