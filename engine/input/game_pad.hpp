// game_pad.hpp: a game pad's state, as a backend reads it, turned into the engine's pad keys
// (Key::PadA .. Key::PadShoulder). The left stick counts as the d-pad: a push past kStickPress
// holds that direction until it falls back under kStickRelease, so a stick resting near the
// line does not chatter; only the stronger axis counts, and one direction is held at a time.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/input_event.hpp"

namespace engine {

struct PadState {
    bool a = false, b = false, shoulder = false;
    bool left = false, right = false, up = false, down = false;  // the d-pad
    glm::vec2 stick{0, 0};  // the left stick, x right and y up, -1..1
};

class PadReader {
  public:
    static constexpr float kStickPress = 0.6f;
    static constexpr float kStickRelease = 0.3f;

    // Appends a KeyDown or KeyUp for every pad key that changed since the last state fed.
    void Feed(const PadState& state, std::vector<InputEvent>& events);

  private:
    static constexpr std::array<Key, 7> kKeys{Key::PadA,    Key::PadB,     Key::PadShoulder,
                                              Key::PadLeft, Key::PadRight, Key::PadUp,
                                              Key::PadDown};
    std::array<bool, 7> held_{};
    int stick_ = -1;  // the stick's held direction: 0 left, 1 right, 2 up, 3 down, -1 none
};

}  // namespace engine
