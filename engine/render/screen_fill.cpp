// screen_fill.cpp: the full-screen quad of ScreenFill.
#include "engine/render/screen_fill.hpp"

#include "engine/core/application.hpp"

namespace engine {

// Covers the overlay with one untextured quad, reading the screen size on every call so that a
// resize is followed; the object's own placement has no effect.
void ScreenFill::Draw(const DrawContext& context, DrawSink& list) const {
    const glm::vec2 screen(Screen::size());
    DrawItem& item = list.overlay.Add();
    item.kind = DrawItem::Kind::Sprite;
    item.sortingOrder = sortingOrder;
    item.color = {color.r, color.g, color.b, color.a * context.opacity};
    item.position = screen * 0.5f;
    item.size = screen;
}

}  // namespace engine
