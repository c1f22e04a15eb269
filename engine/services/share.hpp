// share.hpp: hands a plain-text message to the platform's share sheet. A backend that can
// share installs a handler; without one, sharing reports that it is not available.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Share {
  public:
    // Returns true once the share sheet was started; false with `error` set when it was not.
    using Handler = std::function<bool(const std::string& chooserTitle, const std::string& subject,
                                       const std::string& text, std::string& error)>;
    // `toClipboard`: the handler puts the text on the clipboard rather than opening a sheet
    // (the desktop), so the game can say where the text went.
    static void SetHandler(Handler handler, bool toClipboard = false);
    static bool IsAvailable();
    static bool CopiesToClipboard();
    static bool ShareText(const std::string& chooserTitle, const std::string& subject,
                          const std::string& text, std::string& error);
};

}  // namespace engine
