// ui_input.hpp: what the user interface does with the pointer, for code that must not react
// to a press that belongs to a button or a panel (the board under the dialogs).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/rect_box.hpp"

namespace engine {

class SceneObject;

class UiInput {
  public:
    // The topmost element under the point that catches the pointer (an image or text marked
    // as a raycast target, or a button), over every active canvas; nullptr when none.
    static SceneObject* Raycast(glm::vec2 screenPoint);
    static bool IsOverUi(glm::vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // Every element that catches the pointer with its frame (laid out afresh), in the order a
    // press finds them, so many points can be tested against one layout walk: TopAt(Catchers(),
    // p) is Raycast(p).
    struct Catcher {
        SceneObject* object = nullptr;
        UiFrame frame;
    };
    static std::vector<Catcher> Catchers();
    static SceneObject* TopAt(const std::vector<Catcher>& catchers, glm::vec2 screenPoint);
    // True when the pointer is over the interface now, or the press it is holding (or just
    // released) began over the interface: the rest of the game should leave that press alone.
    static bool PointerOverUi();
};

}  // namespace engine
