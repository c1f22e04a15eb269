// renderer.hpp: the base of components that draw. The draw-list builder walks the active
// objects from the roots down and asks each enabled renderer for its items.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/render/draw_sink.hpp"

namespace engine {

// The object's world placement and the opacity of the groups above it.
struct DrawContext {
    glm::vec3 position{0, 0, 0};
    glm::vec3 scale{1, 1, 1};
    float rotationDegrees = 0;
    float opacity = 1;
};

class Renderer : public Component {
  public:
    Renderer() : Component(DrawRole::Renderer) {}
    // Appends to list.world (world units) or list.overlay (screen pixels).
    virtual void Draw(const DrawContext& context, DrawSink& list) const = 0;
};

// Multiplies the opacity of every renderer on its object and below (a UI canvas group can
// derive from it).
class OpacityGroup : public Component {
  public:
    OpacityGroup() : Component(DrawRole::OpacityGroup) {}
    float alpha = 1;

  protected:
    explicit OpacityGroup(DrawRole role) : Component(role) {}
};

}  // namespace engine
