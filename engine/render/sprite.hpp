// sprite.hpp: a textured (or plain) rectangle in the world, with colour and opacity.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/tween.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Sprite : public Renderer {
  public:
    std::string texture;  // a TextureRegistry name; empty draws a plain rectangle
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 size{1, 1};  // world units before the object's scale
    int sortingOrder = 0;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    void Draw(const DrawContext& context, DrawSink& list) const override;
};

// Tweens of a sprite's opacity and colour, bound to the sprite.
Tween FadeSprite(Sprite& sprite, float alphaEnd, double seconds);
Tween TintSprite(Sprite& sprite, glm::vec4 colorEnd, double seconds);

}  // namespace engine
