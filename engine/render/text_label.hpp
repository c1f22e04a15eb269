// text_label.hpp: a line of text placed in the world.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/renderer.hpp"

namespace engine {

class TextLabel : public Renderer {
  public:
    std::string text;
    float fontSize = 0.5f;  // world units, before the object's scale
    glm::vec4 color{1, 1, 1, 1};
    float align = 0.5f;  // 0 left, 0.5 centre, 1 right
    int sortingOrder = 0;

    void Draw(const DrawContext& context, DrawList& list) const override;
};

}  // namespace engine
