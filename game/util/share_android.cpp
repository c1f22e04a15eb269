// share_android.cpp: sharing goes through the engine's share service, which the Android
// and web backends provide.
#include "game/util/share_android.hpp"

#include <stdexcept>

#include "engine/services/share.hpp"

namespace inkworm {

void ShareAndroid::Share(const std::string& title, const std::string& body) {
    std::string error;
    if (!engine::Share::ShareText(kChooserTitle, title, body, error))
        throw std::runtime_error("Cannot share: " + error);
}

void ShareAndroid::Share(const std::string& body) {
    Share(std::string(), body);
}

}  // namespace inkworm
