// hint_starter.hpp: starts the hint on the grid's object, at most once per scene and only on
// a snake that still stands on its starting squares.
#pragma once

#include "engine/core/scene_object.hpp"

namespace inkworm {

class Grid;

// Sits on the grid's object from the first hint of a scene on; the scene load that ends the
// level takes it away, so the next scene may hint again.
class HintStarter : public engine::Component {
  public:
    bool hintStarted = false;

    // True when a hint may start now: the snake has made no head step and no hint ran here.
    static bool CanStart(const Grid& grid);
    // Starts the hint when CanStart holds; true when it did.
    static bool TryStart(Grid& grid);
};

}  // namespace inkworm
