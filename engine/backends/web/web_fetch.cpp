// web_fetch.cpp: WebRequest over Emscripten's fetch. The request object stays alive through
// the fetch's user data until the answer (or failure) has been handed over.
#include <emscripten/fetch.h>

#include <cstring>
#include <string>

#include "engine/backends/web/web_services.hpp"

namespace engine {
namespace {

void Done(emscripten_fetch_t* fetch) {
    auto* holder = static_cast<std::shared_ptr<WebRequest>*>(fetch->userData);
    const long status = fetch->status;
    std::string body(fetch->data ? fetch->data : "", fetch->data ? fetch->numBytes : 0);
    std::string error;
    if (status == 0) {
        error = "no response";
    } else if (status >= 400) {
        error = "HTTP " + std::to_string(status);
    }
    (*holder)->Finish(status, std::move(body), std::move(error));
    delete holder;
    emscripten_fetch_close(fetch);
}

}  // namespace

void FetchTransport::Start(std::shared_ptr<WebRequest> request) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = Done;
    attr.onerror = Done;
    const std::string url = request->url();
    attr.userData = new std::shared_ptr<WebRequest>(std::move(request));
    emscripten_fetch(&attr, url.c_str());
}

}  // namespace engine
