// share_android.hpp: opens the system's share sheet for a plain-text message.
#pragma once

#include <string>

namespace inkworm {

class ShareAndroid {
  public:
    // The chooser's title, fixed and not translated.
    static constexpr const char* kChooserTitle = "Share Via";

    // Returns once the share sheet is started. Throws std::runtime_error where the platform
    // cannot share (desktop, tests) or when starting it failed.
    static void Share(const std::string& title, const std::string& body);
    static void Share(const std::string& body);
};

}  // namespace inkworm
