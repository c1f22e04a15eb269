// screen_fill.hpp: a plain colour covering the whole screen, drawn over everything in screen
// space (fades and dimmers). Group opacity above it applies, like any renderer's.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/renderer.hpp"

namespace engine {

class ScreenFill : public Renderer {
  public:
    glm::vec4 color{0, 0, 0, 1};
    // Overlay order; the default keeps it above any ordinary screen UI.
    int sortingOrder = 30000;

    void Draw(const DrawContext& context, DrawSink& list) const override;
};

}  // namespace engine
