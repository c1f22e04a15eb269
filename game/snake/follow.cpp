// follow.cpp: the trailing step of Follow.
#include "game/snake/follow.hpp"

namespace inkworm {

void Follow::Update() {
    engine::SceneObject* leader = follow.get();
    if (!leader) return;
    const glm::vec3 self = gameObject().position(), target = leader->position();
    const float distance = glm::distance(self, target);
    // With maxDistance zero or more, this return also keeps a zero distance out of the division
    // below.
    if (distance <= maxDistance) return;
    const glm::vec3 away = (self - target) / distance;
    // Leader at (3, 0), self at (0, 0), maxDistance 1: away is (-1, 0), so the object lands on (2,
    // 0).
    gameObject().SetPosition(target + away * glm::vec3(maxDistance, maxDistance, maxDistance));
}

}  // namespace inkworm
