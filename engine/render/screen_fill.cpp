// screen_fill.cpp: the full-screen quad of ScreenFill.
#include "engine/render/screen_fill.hpp"

#include "engine/core/application.hpp"

namespace engine {

void ScreenFill::Draw(const DrawContext& context, DrawList& list) const {
    const glm::vec2 screen(Screen::size());
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.sortingOrder = sortingOrder;
    item.color = {color.r, color.g, color.b, color.a * context.opacity};
    item.position = screen * 0.5f;
    item.size = screen;
    list.overlay.push_back(std::move(item));
}

}  // namespace engine
