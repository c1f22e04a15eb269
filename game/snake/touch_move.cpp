// touch_move.cpp: the touch steering of TouchMove.
#include "game/snake/touch_move.hpp"

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/body2d.hpp"

namespace inkworm {

// Steers a body sideways: a touch beginning left or right of the screen's middle sets its
// velocity, and lifting the finger stops it.
void TouchMove::Start() {
    rb = gameObject().GetComponent<engine::Body2D>();
    moveSpeed = 10;
}

void TouchMove::Update() {
    if (engine::Input::TouchCount() < 1 || !rb) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const int middle = engine::Screen::width() / 2;
    if (touch.phase == engine::TouchPhase::Began) {
        // A touch exactly on the middle, such as x = 540 on a 1080-wide screen, leaves the
        // velocity as it was.
        if (touch.position.x < static_cast<float>(middle))
            rb->velocity = {-moveSpeed, 0};
        else if (touch.position.x > static_cast<float>(middle))
            rb->velocity = {moveSpeed, 0};
    } else if (touch.phase == engine::TouchPhase::Ended) {
        rb->velocity = {0, 0};
    }
}

}  // namespace inkworm
