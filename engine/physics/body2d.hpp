// body2d.hpp: a 2D body that moves its object by its velocity every frame (during Update).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Body2D : public Component {
  public:
    glm::vec2 velocity{0, 0};  // world units per second
    void Update() override;
};

}  // namespace engine
