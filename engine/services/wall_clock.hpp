// wall_clock.hpp: the calendar time, for what the game keeps between runs and tells the player
// the age of (the last rank figures). Game time stays the engine's; this is never used to step
// anything. Tests set a source of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
  public:
    // Seconds since 1970-01-01 UTC.
    static std::int64_t UnixSeconds();
    // Replaces the system clock; an empty source brings it back.
    static void SetSource(std::function<std::int64_t()> source);
};

}  // namespace engine
