// draw_items.hpp: hand-built draw list items for the renderer tests and the desktop bench.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/draw_list.hpp"

namespace test_support {

// A sprite of `texture` on a quad of `size` centred at `position`, rotated by `rotation`
// radians, drawn at sorting order `order`.
inline engine::DrawItem SpriteItem(const std::string& texture, glm::vec2 position, glm::vec2 size,
                                   int order = 0, float rotation = 0) {
    engine::DrawItem item;
    item.texture = texture;
    item.position = position;
    item.size = size;
    item.sortingOrder = order;
    item.rotation = rotation;
    return item;
}

// Appends SpriteItem(...) to the list's world items.
inline void AddSprite(engine::DrawList& list, const std::string& texture, glm::vec2 position,
                      glm::vec2 size, int order, float rotation = 0) {
    list.world.push_back(SpriteItem(texture, position, size, order, rotation));
}

}  // namespace test_support
