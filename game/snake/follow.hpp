// follow.hpp: keeps its object within a distance of another object, trailing behind it.
#pragma once

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

class Follow : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> follow;
    float maxDistance = 1;

    void Update() override;
};

}  // namespace inkworm
