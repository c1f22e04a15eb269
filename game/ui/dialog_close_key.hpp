// dialog_close_key.hpp: the back key (the phone's back, Escape) and a game pad's B close the
// dialog on top, as a finger on its cross would (click sound included). On the bare board the
// back key opens the menu with the pause note over it.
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
    // Closes the dialog on top through its close button (or directly when it has none); false
    // when no dialog is open.
    static bool CloseTopmost();
    void Update() override;
};

}  // namespace inkworm
