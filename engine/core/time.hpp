// time.hpp: game time, stepped by the backend through Engine::Step. Nothing else reads a clock.
#pragma once

#include <cstdint>

namespace engine {

class Time {
  public:
    // Seconds of game time since the engine started (the sum of every frame's delta).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble();
    // The current frame's delta in seconds.
    static float deltaTime();
    // Frames stepped so far; the first Step is frame 1.
    static std::int64_t frameCount();
    // Asks for a frame by game time `gameTime` although nothing else may be live then: for a
    // picture that changes on the clock without a tween or routine (a blinking cursor), so
    // an idle loop that waits for input still wakes for it.
    static void WakeAt(double gameTime);
};

}  // namespace engine
