// touch_move.hpp: drives a 2D body left or right by which half of the screen a touch begins on.
#pragma once

#include "engine/core/scene_object.hpp"

namespace engine {
class Body2D;
}

namespace inkworm {

class TouchMove : public engine::Component {
  public:
    engine::Body2D* rb = nullptr;
    float moveSpeed = 0;

    void Start() override;
    void Update() override;
};

}  // namespace inkworm
