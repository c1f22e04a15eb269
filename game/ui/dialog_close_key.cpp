// dialog_close_key.cpp: finds the top dialog's close button and presses it on the pad's B.
#include "game/ui/dialog_close_key.hpp"

#include <functional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widgets.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

// Searches depth first and skips inactive objects with all their children, so a hidden button is
// not found. For a dialog named "Menu" it looks for "Menu_Close"; a match that is not interactable
// does not end the search.
engine::Button* DialogCloseKey::CloseButtonOf(const Dialog& dialog) {
    const std::string name = dialog.m_DialogName + std::string(kDialogCloseSuffix);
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

void DialogCloseKey::Update() {
    // The empty test comes first because back() on an empty vector is undefined.
    if (!engine::Input::KeyDown(engine::Key::PadB) || Dialog::activeDialogs.empty()) return;
    // CloseDialog takes a dialog off activeDialogs before any fade.
    if (const Dialog* top = Dialog::activeDialogs.back())
        if (engine::Button* close = CloseButtonOf(*top)) close->Click();
}

}  // namespace inkworm
