// polyline.hpp: a thick line through a list of points (the snake's body), in world space.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

class Polyline : public Renderer {
  public:
    float width = 0.1f;
    glm::vec4 color{1, 1, 1, 1};
    int sortingOrder = 0;
    // Points are world positions; false reads them relative to the object's placement.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at (0, 0, 0).
    void SetPositionCount(int count);
    // Out-of-range indexes are logged as warnings and ignored.
    void SetPosition(int index, glm::vec3 point);
    glm::vec3 GetPosition(int index) const;
    const std::vector<glm::vec3>& positions() const { return points_; }

    void Draw(const DrawContext& context, DrawSink& list) const override;

  private:
    std::vector<glm::vec3> points_;
};

}  // namespace engine
