// level_resume.hpp: the level the player left comes back as it was: the level generator's
// carried colour count is kept with the level number, so a relaunch continues the run the
// player was in instead of starting a new one with other colours.
#pragma once

#include <cstdint>

namespace inkworm {

class LevelResume {
  public:
    // Before level `level` is generated: takes the colour count kept for it (when one is) and
    // keeps the one it is generated with, for a relaunch on it.
    static void BeforeLevel(std::int32_t level);
    // A win: stores `next` as the level reached and the colour count the run carries into it.
    static void Won(std::int32_t next);
};

}  // namespace inkworm
