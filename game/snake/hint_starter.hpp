// hint_starter.hpp: starts the hint on the grid's object, one at a time; each hint of a level
// shows more of the way than the one before.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

class Grid;

// Sits on the grid's object from the first hint of a scene on; the scene load that ends the
// level takes it away, so the next level counts its hints afresh.
class HintStarter : public engine::Component {
  public:
    bool hintRunning = false;
    std::int32_t hintsShown = 0;

    void Awake() override;
    void OnDestroy() override;

    // True when a hint may start now: the board has a snake and no hint is playing.
    static bool CanStart(const Grid& grid);
    // Starts the hint when CanStart holds; true when it did.
    static bool TryStart(Grid& grid);

  private:
    void OnHintEnded() { hintRunning = false; }

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
