// game_pad.cpp: the stick's directions with their hysteresis and the pad's key events.
#include "engine/input/game_pad.hpp"

#include <cmath>

namespace engine {

void PadReader::Feed(const PadState& s, std::vector<InputEvent>& events) {
    // left, right, up, down: each with its push along its own axis.
    const std::array<float, 4> push{-s.stick.x, s.stick.x, s.stick.y, -s.stick.y};
    const bool horizontal = std::fabs(s.stick.x) >= std::fabs(s.stick.y);
    int candidate = -1;  // the stronger axis's direction, once pushed far enough
    for (int d = 0; d < 4; ++d)
        if ((d < 2) == horizontal && push[static_cast<std::size_t>(d)] >= kStickPress)
            candidate = d;
    // One direction at a time: a push past the threshold on the stronger axis takes over;
    // otherwise the held one stays until it falls under the release threshold.
    const bool takesOver = candidate >= 0 && candidate != stick_;
    const bool released = stick_ >= 0 && push[static_cast<std::size_t>(stick_)] < kStickRelease;
    if (takesOver || released) stick_ = candidate;
    const std::array<bool, 7> now{s.a,
                                  s.b,
                                  s.shoulder,
                                  s.left || stick_ == 0,
                                  s.right || stick_ == 1,
                                  s.up || stick_ == 2,
                                  s.down || stick_ == 3};
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (now[k] == held_[k]) continue;
        InputEvent e;
        e.type = now[k] ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = kKeys[k];
        events.push_back(e);
        held_[k] = now[k];
    }
}

}  // namespace engine
