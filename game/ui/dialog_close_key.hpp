// dialog_close_key.hpp: a game pad's B button presses the close button of the dialog on top,
// as a finger on its cross would (click sound included).
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace engine {
class Button;
}

namespace inkworm {

class Dialog;

// A dialog's close button is the button below it named after the dialog plus this.
inline constexpr std::string_view kDialogCloseSuffix = "_Close";

class DialogCloseKey : public engine::Component {
  public:
    // The close button of `dialog`, or nullptr when it has none that can be pressed now.
    static engine::Button* CloseButtonOf(const Dialog& dialog);
    void Update() override;
};

}  // namespace inkworm
