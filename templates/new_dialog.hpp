// new_dialog.hpp: a skeleton for a new dialog: fades in sliding up, fades out, and opens and
// closes by its name (the scene object's name must equal m_DialogName).
#pragma once

#include "game/ui/dialog.hpp"

namespace inkworm {

class NewDialog : public PopUpDialog {
  public:
    // Bound to the dialog's button; a dialog closes itself when its job is done.
    void Confirm();
    bool confirmed = false;
};

}  // namespace inkworm
