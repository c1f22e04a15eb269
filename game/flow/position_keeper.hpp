// position_keeper.hpp: keeps the snake's position in the player data after every released
// move, and puts it back when the game starts again on that level, so a relaunch (or a page
// reload) loses no move. Within one run every level start is fresh: a win, a failure, a
// restart and the debug panel all begin from the snake's start.
#pragma once

#include <cstdint>

#include "engine/core/scene_object.hpp"

namespace inkworm {

class PositionKeeper : public engine::Component {
  public:
    // The next level start is taken as the first of a new process (as a relaunch has it).
    static void ResetForNewProcess() { firstLevelOfProcess_ = true; }

    void Awake() override;

  private:
    void OnLevelLoaded(int level);
    void OnMoveReleased();
    void OnLevelEnded(int level, bool won);
    void Keep();

    std::int32_t level_ = 0;
    bool ended_ = false;  // won or failed: nothing of this level is kept any more
    static inline bool firstLevelOfProcess_ = true;
};

}  // namespace inkworm
