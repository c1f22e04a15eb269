// new_dialog.cpp: the skeleton dialog's one button.
#include "templates/new_dialog.hpp"

namespace inkworm {

void NewDialog::Confirm() {
    confirmed = true;
    CloseDialog();
}

}  // namespace inkworm
