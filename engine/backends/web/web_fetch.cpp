// web_fetch.cpp: WebRequest over Emscripten's fetch, with the same limits and answer rule as
// the desktop transport. Each fetch carries a Pending record as its user data until the
// answer (or failure) has been handed over.
// Serves: the web game's remote fetches
// Limits: the same limits and answer rule as the desktop transport; the browser's own redirect
//   and CORS rules apply
// Depends on: Emscripten's fetch (-sFETCH=1)
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "engine/backends/web/web_services.hpp"

namespace engine {
namespace {

struct Pending {
    std::shared_ptr<WebRequest> request;
    WebRequestLimits limits;
    emscripten_fetch_t* fetch = nullptr;
    long connectTimer = 0;
    double startedAt = 0;
    bool starting = true;  // emscripten_fetch has not returned yet
    bool closing = false;  // the fetch is being closed by us; its callbacks are ignored
};

// Closing a fetch that is still running does not stop the browser's request (and its late
// answer would land in freed memory), so the request itself is aborted first. Its abort
// finishes the request at once, after which no callback of the fetch runs again.
// clang-format off
EM_JS(void, js_abort_fetch, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});
// clang-format on

// The browser request's readyState (the fetch's own copy misses the early changes).
// clang-format off
EM_JS(int, js_fetch_state, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    return xhr ? xhr.readyState : 4;
});
// clang-format on

// A fetch that fails while it starts is closed here and its record freed by Start.
void Close(Pending* p, emscripten_fetch_t* fetch) {
    if (p->connectTimer) emscripten_clear_timeout(p->connectTimer);
    p->closing = true;
    emscripten_fetch_close(fetch);
    if (!p->starting) delete p;
}

// Ends a fetch that is still running as a failure.
void Abort(Pending* p, emscripten_fetch_t* fetch, std::string why) {
    js_abort_fetch(fetch->id);
    p->request->Finish(0, {}, std::move(why));
    Close(p, fetch);
}

void Done(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (p->closing) return;
    const long status = fetch->status;
    std::string body(fetch->data ? fetch->data : "", fetch->data ? fetch->numBytes : 0);
    std::string error;
    if (body.size() > p->limits.maxBodyBytes) {
        error = WebRequest::TooLargeError(p->limits.maxBodyBytes);
        body.clear();
    } else if (status == 0 &&
               emscripten_get_now() - p->startedAt >= p->limits.totalTimeout.count()) {
        error =
            "no complete answer within " + std::to_string(p->limits.totalTimeout.count()) + " ms";
    } else {
        error = WebRequest::StatusError(status);
    }
    p->request->Finish(status, std::move(body), std::move(error));
    Close(p, fetch);
}

void Progress(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    if (p->closing) return;
    // totalBytes is the announced length, dataOffset what has come so far.
    if (fetch->totalBytes > p->limits.maxBodyBytes || fetch->dataOffset > p->limits.maxBodyBytes)
        Abort(p, fetch, WebRequest::TooLargeError(p->limits.maxBodyBytes));
}

void ConnectCheck(void* user) {
    auto* p = static_cast<Pending*>(user);
    p->connectTimer = 0;
    if (js_fetch_state(p->fetch->id) < 2)  // 2: the answer's headers have arrived
        Abort(p, p->fetch,
              "no answer within " + std::to_string(p->limits.connectTimeout.count()) + " ms");
}

}  // namespace

void FetchTransport::Start(std::shared_ptr<WebRequest> request) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The body stays in the request, which Pending holds until the answer.
    static const char* const kJsonHeaders[] = {"Content-Type", "application/json", nullptr};
    if (request->isPost()) {
        std::strcpy(attr.requestMethod, "POST");
        attr.requestHeaders = kJsonHeaders;
        attr.requestData = request->body().data();
        attr.requestDataSize = request->body().size();
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    // REPLACE: always the network, never a copy kept in IndexedDB.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned>(limits_.totalTimeout.count());
    attr.onsuccess = Done;
    attr.onerror = Done;
    attr.onprogress = Progress;
    const std::string url = request->url();
    auto* p = new Pending{std::move(request), limits_};
    p->startedAt = emscripten_get_now();
    attr.userData = p;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    p->starting = false;
    if (p->closing) {  // answered already
        delete p;
        return;
    }
    p->fetch = fetch;
    p->connectTimer = emscripten_set_timeout(
        ConnectCheck, static_cast<double>(limits_.connectTimeout.count()), p);
}

}  // namespace engine
