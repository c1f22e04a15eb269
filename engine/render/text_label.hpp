// text_label.hpp: text placed in the world: one line, or lines fitted to a box, with an
// optional outline that keeps it readable on any background.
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
    // With a box (world units, before the object's scale) the text breaks into lines that fit
    // it across and shrinks, down to `minFontSize`, until they fit it down too.
    glm::vec2 box{0, 0};
    float minFontSize = 0;
    // Drawn under the text, `outlineWidth` (a share of the font size) out in every direction;
    // transparent for none.
    glm::vec4 outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.06f;

    void Draw(const DrawContext& context, DrawSink& list) const override;
};

}  // namespace engine
