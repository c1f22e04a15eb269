// dialog_close_key.cpp: what the back key and the pad's B do: close the top dialog, or on the
// bare board (back only) open the menu and the pause note.
#include "game/ui/dialog_close_key.hpp"

#include <functional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

engine::Button* DialogCloseKey::CloseButtonOf(const Dialog& dialog) {
    const std::string name = dialog.mDialogName + std::string(kDialogCloseSuffix);
    std::function<engine::Button*(engine::SceneObject&)> find =
        [&](engine::SceneObject& o) -> engine::Button* {
        if (!o.activeSelf()) return nullptr;
        if (o.name() == name)
            if (auto* b = o.GetComponent<engine::Button>(); b && b->interactable) return b;
        for (engine::SceneObject* child : o.children())
            if (engine::Button* b = find(*child)) return b;
        return nullptr;
    };
    return find(dialog.gameObject());
}

bool DialogCloseKey::CloseTopmost() {
    if (Dialog::activeDialogs.empty()) return false;
    Dialog* top = Dialog::activeDialogs.back();
    if (engine::Button* close = CloseButtonOf(*top))
        close->Click();
    else
        top->CloseDialog();
    return true;
}

void DialogCloseKey::Update() {
    // Key::Back is Escape: one key on every platform, as a desktop player expects of Escape.
    const bool back = engine::Input::KeyDown(engine::Key::Back);
    if (!back && !engine::Input::KeyDown(engine::Key::PadB)) return;
    if (CloseTopmost() || !back) return;
    // The pause note goes on top, where it is drawn: the next back closes it and shows the menu.
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("BackToMenu");
}

}  // namespace inkworm
