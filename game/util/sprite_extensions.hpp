// sprite_extensions.hpp: changing a sprite's opacity while keeping its colour.
#pragma once

#include "engine/render/sprite.hpp"

namespace inkworm {

class SpriteExtensions {
  public:
    static void SetAlpha(engine::Sprite& sprite, float alpha) { sprite.color.a = alpha; }
    static void SetAlpha(engine::Sprite* sprite, float alpha) {
        if (sprite) SetAlpha(*sprite, alpha);
    }
};

}  // namespace inkworm
