// web_request.cpp: request bookkeeping and the URL check shared by every transport.
#include "engine/services/web_request.hpp"

#include <mutex>

namespace engine {
namespace {
// Checks a request, hands it to the installed transport and lets whichever thread completes it
// publish the result once. Get and PostJson both go through Start, which turns each refusal into a
// finished request, so callers handle every failure the same way. The mutex guards only the
// pointer, not the transport's work.
std::mutex g_transportMutex;
WebRequest::Transport* g_transport = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool WebRequest::IsFetchableUrl(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses the space, the control characters and DEL; bytes from 0x80 up pass.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    // A host must follow the scheme: "http:///x" and "http://?" name no server.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

// For example, 204 gives the empty text, 304 gives "HTTP status 304" and 0 gives "no response".
std::string WebRequest::StatusError(long status) {
    if (status >= 200 && status <= 299) return {};
    if (status <= 0) return "no response";
    return "HTTP status " + std::to_string(status);
}

std::string WebRequest::TooLargeError(std::size_t limit) {
    return "the response is larger than " + std::to_string(limit) + " bytes";
}

void WebRequest::SetTransport(Transport* transport) {
    std::lock_guard lock(g_transportMutex);
    g_transport = transport;
}

WebRequest::Transport* WebRequest::CurrentTransport() {
    std::lock_guard lock(g_transportMutex);
    return g_transport;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return Start(std::make_shared<WebRequest>(url));
}

std::shared_ptr<WebRequest> WebRequest::PostJson(const std::string& url, std::string jsonBody) {
    return Start(std::make_shared<WebRequest>(url, std::move(jsonBody)));
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request) {
    const std::string& url = request->url();
    if (!IsFetchableUrl(url)) {
        request->Finish(0, {}, "only http and https URLs are fetched");
        return request;
    }
    Transport* transport = CurrentTransport();
    if (!transport) {
        request->Finish(0, {}, "no web transport is installed");
        return request;
    }
    try {
        transport->Start(request);
    } catch (const std::exception& e) {
        // If the transport finished the request before throwing, that first result stands and this
        // call does nothing.
        request->Finish(0, {}, std::string("the request could not start: ") + e.what());
    }
    return request;
}

void WebRequest::Finish(long status, std::string text, std::string error) {
    // Two flags are needed: claimed_ picks a single winner, and done_ is set only after the fields
    // are written. Its release store pairs with the acquire load in isDone, so a reader that sees
    // true also sees the finished fields.
    if (claimed_.exchange(true, std::memory_order_acq_rel)) return;
    status_ = status;
    text_ = std::move(text);
    error_ = std::move(error);
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
