// box_collider.hpp: 2D box colliders on their object's layer, and the ray cast that finds them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

// An axis-aligned box of `size` (scaled by the object's world scale) around the object's
// world position plus `offset`; rotation is ignored.
class BoxCollider2D : public Component {
  public:
    glm::vec2 size{1, 1};
    glm::vec2 offset{0, 0};

    void Awake() override;
    void OnDestroy() override;
    ~BoxCollider2D() override;

    glm::vec2 WorldCenter() const;
    glm::vec2 WorldHalfSize() const;
    bool OverlapPoint(glm::vec2 point) const;

    static const std::vector<BoxCollider2D*>& All();

  private:
    bool registered_ = false;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    SceneObject* object = nullptr;
    glm::vec2 point{0, 0};
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

constexpr int kAllLayers = ~0;

class Physics2D {
  public:
    // The nearest enabled collider on an active object whose layer bit is in `layerMask`, hit
    // by the ray from `origin` along `direction` within `distance`. A zero direction tests
    // the point `origin` itself. A ray starting inside a box hits it at distance 0.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = 1e30f,
                                int layerMask = kAllLayers);
};

}  // namespace engine
