// share.cpp: the share service's handler slot.
#include "engine/services/share.hpp"

namespace engine {
namespace {

// Keeps one handler and one clipboard flag, set together by SetHandler, and passes each ShareText
// call straight to that handler.
Share::Handler& TheHandler() {
    static Share::Handler handler;
    return handler;
}

}  // namespace

static bool& ToClipboard() {
    static bool toClipboard = false;
    return toClipboard;
}

void Share::SetHandler(Handler handler, bool toClipboard) {
    TheHandler() = std::move(handler);
    ToClipboard() = toClipboard;
}

// The flag counts only while a handler is installed, so SetHandler({}, true) still gives false.
bool Share::CopiesToClipboard() {
    return IsAvailable() && ToClipboard();
}

bool Share::IsAvailable() {
    return static_cast<bool>(TheHandler());
}

bool Share::ShareText(const std::string& chooserTitle, const std::string& subject,
                      const std::string& text, std::string& error) {
    if (!TheHandler()) {
        error = "sharing is not available on this platform";
        return false;
    }
    // From here the handler alone decides the result and whether error is filled.
    return TheHandler()(chooserTitle, subject, text, error);
}

}  // namespace engine
